#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

class VQDataRateView;

// What the definition chooser reports (the control layer). Every method may be left out.
class VQDataRateViewDelegate {
public:
    virtual ~VQDataRateViewDelegate() = default;
    // The row of the definition in use was tapped.
    virtual void dataRateDidNotChanged(VQDataRateView&) { }
    // Another definition was chosen and stored.
    virtual void dataRateDidChanged(VQDataRateView&) { }
    // The title of the definition in use may have changed.
    virtual void updateRateBottomTitle(VQDataRateView&) { }
};

// One row of the chooser: the definition's title and a button over the whole row that
// takes the tap (translucent red while pressed).
class VQDataRateCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ItemListCell";
    VQDataRateCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

    bool showLine() const { return m_showLine; }
    void setShowLine(bool show);

    std::string useType;
    std::shared_ptr<ui::Button> button;
    std::shared_ptr<ui::ImageView> lineView;
    // The chooser.
    VQDataRateView* delegate = nullptr;

private:
    void cellPressHandler();
    bool m_showLine = false;
};

// The panel in which the user picks the definition of the item that plays: one row for
// each definition the item offers, the one in use in red. A tap on another row stores the
// choice ("defaultUsetype" and "userChangeUseType" on demand, "defaultLiveUseType" live)
// and reports it.
class VQDataRateView : public ui::View {
public:
    VQDataRateView();
    ~VQDataRateView() override;

    const std::vector<std::string>& dataRateList() const { return m_dataRateList; }
    // Takes the keys offered (nothing for none) and reloads.
    void setDataRateList(const std::optional<std::vector<std::string>>& list);
    // Places the list for its row count, reports the title and reloads the rows.
    void reloadDataRate();
    // A row's tap.
    void changeVideoRate(const std::string& key);
    // The title of the definition in use; live: "自动" for a key outside the four,
    // on demand: "" for a key outside the three.
    std::string getCurrentRateTitle(bool isLive);

    // The chosen on-demand and live keys (the player sets and reads them too).
    std::string currentUseType;
    std::string liveUseType;
    const std::vector<std::string>& dataRateKeys() const { return m_dataRateKeys; }
    const std::map<std::string, std::string>& dataRateDict() const { return m_dataRateDict; }
    bool isLiveMode() const { return m_live; }

    std::weak_ptr<VQDataRateViewDelegate> delegate;
    std::shared_ptr<ui::TableView> tableView;

    static constexpr double kRowHeight = 60;

private:
    class Source;
    friend class Source;
    void updateRateInfo();
    void updateConstraintsForTableView();
    std::shared_ptr<VQDataRateCell> cellForRow(ui::TableView& table, int row);

    std::shared_ptr<Source> m_source;
    std::vector<std::string> m_dataRateList;
    std::vector<std::string> m_dataRateKeys;
    std::map<std::string, std::string> m_dataRateDict;
    bool m_live = false;
};

// The title of a definition key of the mode ("" when it names none of the mode's).
std::string definitionTitle(const std::string& key, bool isLive);
