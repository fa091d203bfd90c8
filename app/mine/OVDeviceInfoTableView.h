#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"

class OVMineRowObject;
namespace ui {
class Label;
}

// One line of the device table: its text wrapped between 20-point sides, 10 points above
// and below.
class OVDeviceInfoCell : public ui::TableViewCell {
public:
    explicit OVDeviceInfoCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                              const std::string& reuseIdentifier = "settting_deviceInfo");

    const std::string& devieInfo() const { return m_devieInfo; }
    void setDevieInfo(const std::string& info);
    std::shared_ptr<ui::Label> infoLabel;

    // 14 points on the 1242×2208 mode, 12 elsewhere (the rows are measured in it too).
    static ui::Font infoFont();

private:
    std::string m_devieInfo;
};

// Lines of text, one per row, each row as tall as its wrapped text; only shows.
class OVDeviceInfoTableView : public ui::TableView, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    using ui::TableView::cellForRowAtIndexPath;
    using ui::TableView::numberOfRowsInSection;
    static std::shared_ptr<OVDeviceInfoTableView> initWithFrame(const ui::Rect& frame, ui::TableViewStyle style);

    // Only each row's rowName is read; the owner reloads after setting.
    std::vector<std::shared_ptr<OVMineRowObject>> infosArray;

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;

    // A row's height for its text: the wrapped text within the screen width less 40,
    // plus 20.
    static double rowHeight(const std::string& text);

private:
    OVDeviceInfoTableView(const ui::Rect& frame, ui::TableViewStyle style);
};
