// A day bill page: the play states of its rows, the today page's minute refocus, and
// loading without network, with an empty schedule and with a programme on air.
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVWaitingView.h"
#include "app/live/OVLiveBillController.h"
#include "app/live/OVLiveDayBillViewController.h"
#include "app/live/OVLiveViewController.h"
#include "app/model/OVCurrentLiveScheduleInfo.h"
#include "app/player/PlayItemInfo.h"
#include "platform/base/DateFormat.h"
#include "platform/ui/Label.h"
#include "tests/live/LiveTest.h"

namespace {

class DayBillTest : public LiveTest {
protected:
    std::shared_ptr<OVLiveDayBillViewController> page(const std::string& day, const std::string& channelId)
    {
        auto p = ui::ViewController::make<OVLiveDayBillViewController>();
        p->day = day;
        p->channelId = channelId;
        p->loadViewIfNeeded();
        return p;
    }

    // Loads through the sandbox and waits for the answer.
    void load(const std::shared_ptr<OVLiveDayBillViewController>& p)
    {
        p->requestBillDataBlock(nullptr);
        ASSERT_TRUE(waitFor([&] { return !p->isLoading(); }));
    }

    static std::shared_ptr<OVCurrentLiveScheduleInfo> programme(const std::string& title, const std::string& start,
                                                                const std::string& end)
    {
        auto p = std::make_shared<OVCurrentLiveScheduleInfo>();
        p->programTitle = title;
        p->startTime = start;
        p->endTime = end;
        return p;
    }

    // The rows of the page's list, laid out.
    static std::vector<std::shared_ptr<OVLivePlayBillCell>> rows(OVLiveDayBillViewController& p)
    {
        auto table = p.billTableView();
        table->layoutIfNeeded();
        std::vector<std::shared_ptr<OVLivePlayBillCell>> out;
        for (int i = 0; i < table->numberOfRowsInSection(0); ++i) {
            table->scrollToRowAtIndexPath({0, i}, ui::TableViewScrollPosition::None, false);
            table->layoutIfNeeded();
            out.push_back(std::dynamic_pointer_cast<OVLivePlayBillCell>(table->cellForRowAtIndexPath({0, i})));
        }
        return out;
    }

    const ui::Color red = ui::Color::rgba255(245, 67, 67);
    const ui::Color nearBlack = ui::Color::rgba255(38, 38, 38);
    const ui::Color grey = ui::Color::rgba255(153, 153, 153);
};

} // namespace

// A programme from 10:00 to 11:00 at moments around it (the server's clock): on air only
// strictly inside; the colours and the mark follow.
TEST_F(DayBillTest, PlayStatesAtTheStartInsideAndEnd)
{
    const auto show = programme("午间新闻", "2024-03-05 10:00:00", "2024-03-05 11:00:00");
    const double start = base::dateFromComponents(2024, 3, 5, 10, 0, 0);
    const double end = start + 3600;
    struct Case {
        double now;
        unsigned state;
    } cases[] = {{start - 1, 2}, {start, 0}, {start + 1, 1}, {start + 1800, 1}, {end, 0}, {end + 1, 0}};
    OVLivePlayBillCell cell(ui::TableViewCellStyle::Default, OVLiveBillTableView::kCellIdentifier);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now - start);
        clock->setNow(c.now);
        EXPECT_EQ(OVLivePlayBillCell::getBillPlayState(*show), c.state);
        cell.setLiveInfo(show); // the same programme: only the state is worked out again
        EXPECT_EQ(cell.playState(), c.state);
        EXPECT_EQ(cell.stateLabel->isHidden(), c.state != 1);
        const ui::Color color = c.state == 1 ? red : c.state == 2 ? nearBlack : grey;
        EXPECT_EQ(cell.timeLabel->textColor(), color);
        EXPECT_EQ(cell.nameLabel->textColor(), color);
    }
    // The server's clock an hour behind the device: 10:30 on the device is 09:30 there.
    clock->setNow(start + 1800);
    base::Settings::standard().setDouble("timeDifference", 3600);
    EXPECT_EQ(OVLivePlayBillCell::getBillPlayState(*show), 2u);
    // Unreadable times count as 1970: over.
    EXPECT_EQ(OVLivePlayBillCell::getBillPlayState(*programme("?", "soon", "later")), 0u);
}

// Titles lose a remark in either kind of parenthesis; the start shows as hours and minutes.
TEST_F(DayBillTest, RowTexts)
{
    struct Case {
        const char* title;
        const char* start;
        const char* shownTitle;
        const char* shownTime;
    } cases[] = {{"澜屿早新闻(重播)", "2024-03-05 06:00:00", "澜屿早新闻", "06:00"},
                 {"午间财经（直播）", "2024-03-05 12:30:00.000", "午间财经", "12:30"},
                 {"体育(上)（下）", "2024-03-05 19:05:00", "体育", "19:05"},
                 {"晚间剧场", "2024/03/05 21:45:00", "晚间剧场", "21:45"}};
    OVLivePlayBillCell cell(ui::TableViewCellStyle::Default, OVLiveBillTableView::kCellIdentifier);
    for (const auto& c : cases) {
        cell.setLiveInfo(programme(c.title, c.start, "2024-03-05 23:00:00"));
        EXPECT_EQ(cell.nameLabel->text(), c.shownTitle);
        EXPECT_EQ(cell.timeLabel->text(), c.shownTime);
    }
}

// The today page marks the programme on air, selects it and gives its title to the play
// context; the tomorrow page shows every programme as upcoming.
TEST_F(DayBillTest, TodayAndTomorrowPages)
{
    startSandbox();
    PlayItemInfo::shareObject()->liveTitle = "earlier";
    auto today = page("1", "lanyu-news");
    load(today);
    ASSERT_TRUE(today->liveBills);
    ASSERT_FALSE(today->liveBills->empty());
    EXPECT_TRUE(today->hasRefocusTimer());
    int onAir = -1;
    for (size_t i = 0; i < today->liveBills->size(); ++i)
        if (OVLivePlayBillCell::getBillPlayState(*(*today->liveBills)[i]) == 1)
            onAir = static_cast<int>(i);
    ASSERT_GE(onAir, 0);
    EXPECT_EQ(PlayItemInfo::shareObject()->liveTitle, (*today->liveBills)[static_cast<size_t>(onAir)]->programTitle);
    EXPECT_EQ(today->billTableView()->indexPathForSelectedRow(), ui::IndexPath(0, onAir));
    auto todayRows = rows(*today);
    for (int i = 0; i < static_cast<int>(todayRows.size()); ++i) {
        ASSERT_TRUE(todayRows[i]);
        EXPECT_EQ(todayRows[i]->playState(), i < onAir ? 0u : i == onAir ? 1u : 2u) << i;
    }

    auto tomorrow = page("2", "lanyu-news");
    load(tomorrow);
    ASSERT_TRUE(tomorrow->liveBills);
    EXPECT_FALSE(tomorrow->hasRefocusTimer());
    for (const auto& row : rows(*tomorrow)) {
        ASSERT_TRUE(row);
        EXPECT_EQ(row->playState(), 2u);
        EXPECT_EQ(row->timeLabel->textColor(), nearBlack);
        EXPECT_TRUE(row->stateLabel->isHidden());
    }
    EXPECT_EQ(billRequests(), (std::vector<std::string>{"lanyu-news/1", "lanyu-news/2"}));
}

// The today page refocuses 59 seconds after its list came and every 60 seconds after, on or
// off screen, until the page goes.
TEST_F(DayBillTest, RefocusEveryMinuteUntilThePageGoes)
{
    startSandbox();
    auto today = page("1", "lanyu-news");
    load(today);
    ASSERT_TRUE(today->liveBills);
    auto& title = PlayItemInfo::shareObject()->liveTitle;
    const std::string onAir = title;
    ASSERT_FALSE(onAir.empty());

    auto refocusedWithin = [&](double seconds) {
        title = "cleared";
        advance(seconds);
        return waitFor([&] { return title != "cleared"; }, 0.5);
    };
    EXPECT_FALSE(refocusedWithin(58));
    EXPECT_TRUE(refocusedWithin(1)); // 59 s after the load
    EXPECT_EQ(title, onAir);
    EXPECT_FALSE(refocusedWithin(59));
    EXPECT_TRUE(refocusedWithin(1)); // 119 s

    // The page goes: its timer stops with it.
    std::weak_ptr<OVLiveDayBillViewController> gone = today;
    const size_t timers = base::RunLoop::main().pendingTimers();
    today.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(base::RunLoop::main().pendingTimers(), timers - 1);
    EXPECT_FALSE(refocusedWithin(120));
}

// Without network: the no-network look and no request; a retry tap without network flashes
// the waiting view for 0.3 s. An empty schedule shows the load-failed look, keeps no list,
// and the next report loads again; a report while loading does not.
TEST_F(DayBillTest, NoNetworkAndEmptySchedule)
{
    startSandbox();
    setOnline(false);
    auto p = page("1", "lanyu-news");
    p->requestBillDataBlock(nullptr);
    EXPECT_FALSE(p->loadFailView()->isHidden());
    EXPECT_EQ(p->loadFailView()->titleLabel->text(), "无网络连接，请点击屏幕重试");
    EXPECT_TRUE(p->waitingView()->isHidden());
    p->freshCurrentRequestByOVLoadDataFailView(*p->loadFailView());
    EXPECT_FALSE(p->waitingView()->isHidden());
    advance(0.29);
    EXPECT_FALSE(p->waitingView()->isHidden());
    advance(0.01);
    EXPECT_TRUE(p->waitingView()->isHidden());
    EXPECT_FALSE(p->loadFailView()->isHidden());
    EXPECT_TRUE(billRequests().empty());

    setOnline(true);
    auto empty = page("1", "no-such-channel");
    empty->requestBillDataBlock(nullptr);
    EXPECT_TRUE(empty->loadFailView()->isHidden());
    EXPECT_FALSE(empty->waitingView()->isHidden());
    empty->requestBillDataBlock(nullptr); // reported again while loading
    ASSERT_TRUE(waitFor([&] { return !empty->isLoading(); }));
    EXPECT_TRUE(empty->waitingView()->isHidden());
    EXPECT_FALSE(empty->loadFailView()->isHidden());
    EXPECT_EQ(empty->loadFailView()->titleLabel->text(), "加载数据失败，请点击屏幕重试");
    EXPECT_FALSE(empty->liveBills);
    EXPECT_FALSE(empty->hasRefocusTimer());
    EXPECT_EQ(billRequests().size(), 1u);
    empty->requestBillDataBlock(nullptr);
    ASSERT_TRUE(waitFor([&] { return !empty->isLoading(); }));
    EXPECT_EQ(billRequests().size(), 2u);
}

// The publisher writes programme times on its own clock (UTC+8): read so, the programme on
// air, the share title and the day titles are the same in every device zone. The moment is
// 00:30 on Tuesday 5 March at the publisher, still Monday in UTC and in New York; read in
// the device's zone, nothing would be on air there and the days would be off by one.
TEST_F(DayBillTest, ProgrammesAndDaysOnThePublishersClockInEveryZone)
{
    const double now = base::dateFromComponents(2024, 3, 5, 0, 30, 0, "Asia/Shanghai");
    const std::vector<std::shared_ptr<OVCurrentLiveScheduleInfo>> bills = {
        programme("晚间剧场", "2024-03-04 22:00:00", "2024-03-05 00:00:00"),
        programme("午夜新闻", "2024-03-05 00:00:00", "2024-03-05 01:00:00"),
        programme("凌晨重播", "2024/03/05 01:00:00", "2024/03/05 06:00:00"),
    };
    auto& title = PlayItemInfo::shareObject()->liveTitle;
    for (const char* zone : {"Asia/Shanghai", "UTC", "America/New_York"}) {
        SCOPED_TRACE(zone);
        clock->setTimeZone(zone);
        clock->setNow(now);
        std::vector<unsigned> states;
        for (const auto& bill : bills)
            states.push_back(OVLivePlayBillCell::getBillPlayState(*bill));
        EXPECT_EQ(states, (std::vector<unsigned>{0, 1, 2}));

        auto today = page("1", "lanyu-news");
        today->liveBills = bills;
        today->billTableView()->billsArray = bills;
        title = "earlier";
        today->autoFocusBillTableViewToCurrentBill();
        EXPECT_EQ(today->billTableView()->indexPathForSelectedRow(), ui::IndexPath(0, 1));
        EXPECT_EQ(title, "午夜新闻");
        auto shown = rows(*today);
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[1]->timeLabel->text(), "00:00"); // the time as written
        EXPECT_FALSE(shown[1]->stateLabel->isHidden());

        auto tab = ui::ViewController::make<OVLiveViewController>();
        tab->currentLiveBills = bills;
        title = "earlier";
        tab->getCurrentLiveBillForShare();
        EXPECT_EQ(title, "午夜新闻");

        OVLiveBillController panel;
        panel.generatLiveDayData();
        EXPECT_EQ(panel.menuList, (std::vector<std::string>{"今天", "周三", "周四"}));
    }
}
