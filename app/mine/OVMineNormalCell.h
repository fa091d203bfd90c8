#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class OVMineRowObject;
namespace ui {
class ImageView;
class Label;
} // namespace ui

// The plain menu row: picture (with a mask over a picture from an address), title, arrow,
// a top hairline indented on the rows after a section's first and a bottom hairline on
// its last. The settings row and the subscriptions strip build on it.
class OVMineNormalCell : public ui::TableViewCell {
public:
    explicit OVMineNormalCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                              const std::string& reuseIdentifier = "");

    std::shared_ptr<OVMineRowObject> cellObject() const { return m_cellObject; }
    // The same row object again is not shown anew.
    virtual void setCellObject(const std::shared_ptr<OVMineRowObject>& row);
    bool isPart() const { return m_isPart; }
    void setIsPart(bool part);
    bool isShowBtLine() const { return m_isShowBtLine; }
    void setIsShowBtLine(bool show);

    std::shared_ptr<ui::ImageView> iconImgView;
    std::shared_ptr<ui::ImageView> maskImgView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::ImageView> accessoryImgView;
    std::shared_ptr<ui::View> lineView;
    std::shared_ptr<ui::View> btLineView;

    void updateConstraints() override;

private:
    void addSubViewsContraits();

    std::shared_ptr<OVMineRowObject> m_cellObject;
    bool m_isPart = false;
    bool m_isShowBtLine = false;
};
