#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/OrvelBaseViewController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

class OVCurrentLiveScheduleInfo;
namespace base {
class TimerSource;
}
namespace ui {
class Label;
}

// One programme of a day bill: its start, its title and, while it is on air, a red
// "直播中" mark; the colours follow its play state.
class OVLivePlayBillCell : public ui::TableViewCell {
public:
    // 0 over, 1 on air, 2 upcoming.
    enum PlayState : unsigned { PlayStateOver = 0, PlayStateOnAir = 1, PlayStateUpcoming = 2 };

    OVLivePlayBillCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~OVLivePlayBillCell() override;

    std::shared_ptr<OVCurrentLiveScheduleInfo> liveInfo() const { return m_liveInfo; }
    // Another programme refills the row; the same one only works its state out again.
    void setLiveInfo(const std::shared_ptr<OVCurrentLiveScheduleInfo>& info);
    unsigned playState() const { return m_playState; }
    void setPlayState(unsigned state);
    // The state of a programme now, on the server's clock.
    static unsigned getBillPlayState(const OVCurrentLiveScheduleInfo& info);
    void updateConstraints() override;

    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::Label> stateLabel;
    std::shared_ptr<ui::View> lineView;

private:
    void makeNameConstraints();
    std::shared_ptr<OVCurrentLiveScheduleInfo> m_liveInfo;
    unsigned m_playState = PlayStateOver;
};

// The programmes of one day, one row each.
class OVLiveBillTableView : public ui::TableView, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "Live_billCell";

    static std::shared_ptr<OVLiveBillTableView> make(const ui::Rect& frame);
    explicit OVLiveBillTableView(const ui::Rect& frame);
    ~OVLiveBillTableView() override;

    std::vector<std::shared_ptr<OVCurrentLiveScheduleInfo>> billsArray;
    double cellHeight = 0;

    using ui::TableView::cellForRowAtIndexPath;
    using ui::TableView::numberOfRowsInSection;
    int numberOfRowsInSection(ui::TableView& view, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& view,
                                                             const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& view, const ui::IndexPath& indexPath) override;
};

// One day of a live channel's programmes, a page of the programme bill panel: it loads the
// day with a waiting and a failure view, lists it, and on today's page marks, selects and
// publishes the programme on air, again every minute while the page lives.
class OVLiveDayBillViewController : public OrvelBaseViewController {
public:
    using DayBlock = std::function<void()>;

    OVLiveDayBillViewController();
    ~OVLiveDayBillViewController() override;

    // "1" today, "2" tomorrow, "3" the day after.
    std::string day;
    std::string channelId;
    // The loaded programmes; nothing until a load brings at least one.
    std::optional<std::vector<std::shared_ptr<OVCurrentLiveScheduleInfo>>> liveBills;
    DayBlock dayBlock;

    std::shared_ptr<OVLiveBillTableView> billTableView();
    // Keeps the callback (never called) and loads the day, unless a load is under way.
    void requestBillDataBlock(DayBlock block);
    void requestLivingChannelBillOfDay();
    void autoFocusBillTableViewToCurrentBill();
    bool isLoading() const { return m_loading; }
    // Whether the minute refocus runs (today's page after a load).
    bool hasRefocusTimer() const { return m_timer != nullptr; }

    void viewDidLoad() override;
    void freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView& view) override;

    // Seconds between the refocus timer's ticks, and ticks per refocus.
    static constexpr double kTickSeconds = 1;
    static constexpr int kTicksPerRefocus = 60;

private:
    void afterRequestLiveChannelBillsOfday(const std::string& day,
                                           const std::vector<std::shared_ptr<OVCurrentLiveScheduleInfo>>& list);
    void startTime();

    std::shared_ptr<OVLiveBillTableView> m_billTableView;
    std::unique_ptr<base::TimerSource> m_timer;
    bool m_loading = false;
};
