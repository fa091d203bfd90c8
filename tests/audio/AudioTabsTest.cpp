// The audio player page's tabs, rows and tool bar on their own: the states the page reports,
// retries and loads asked of the delegate, the tabs and the pager, the programme row, the
// column row closing up, and the tool bar's buttons.
#include <memory>
#include <string>
#include <vector>

#include "app/audio/ColumnInfoCell.h"
#include "app/audio/ColumnVideoCell.h"
#include "app/audio/FMPlayerToolView.h"
#include "app/audio/OVFMAudioViewController.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/OVWaitingView.h"
#include "app/model/FMColumnInfo.h"
#include "app/model/FMResourceInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TopMessage.h"
#include "tests/playing/PlayingTest.h"
#include "platform/net/Reachability.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

// Records each action-log event in events in place of sending it, so the tests can compare the
// exact sequence of event values the page sends.
class RecordingTabs : public OVFMAudioViewController {
public:
    std::vector<long> events;

protected:
    void sendActionLogEventType(long event) override { events.push_back(event); }
};

// A delegate that records each request the tabs make as a string: "list <direction>" for a list
// request, "info" for a column-info request.
class RecordingOwner : public FMAudioTabsDelegate {
public:
    std::vector<std::string> calls;
    void requestVideoRelateListWithDirection(long direction) override
    {
        // The direction goes in as a decimal number, so a load-more asked with direction 2 records
        // "list 2".
        calls.push_back("list " + std::to_string(direction));
    }
    void requestAudioFMColumnInfo() override { calls.push_back("info"); }
};

// Each test starts from one tabs view: frame at y 231, the screen's width, 436 high, two tab
// titles and the recording owner as delegate, with the network reported as WiFi.
class AudioTabsTest : public PlayingTest {
protected:
    void SetUp() override
    {
        PlayingTest::SetUp();
        state->reachability = net::Reachability::forInternet();
        online(true);
        host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current());
        owner = std::make_shared<RecordingOwner>();
        // Building the view already sends one event, 159, which the first test expects as the only
        // entry.
        tabs = OVFMAudioViewController::initWithFrame<RecordingTabs>(ui::Rect(0, 231, screenWidth(), 436),
                                                                     {"选集", "详情"}, owner);
    }

    // The top message is reset so a notice from an offline step cannot carry into the next test;
    // the reachability override is cleared so later tests see the real state.
    void TearDown() override
    {
        ui::TopMessage::reset();
        tabs.reset();
        host.reset();
        net::Reachability::setOverride(std::nullopt);
        PlayingTest::TearDown();
    }

    void online(bool on)
    {
        // true maps to ReachableViaWiFi and false to NotReachable; there is no other state between
        // them.
        net::Reachability::setOverride(on ? net::Reachability::ReachableViaWiFi : net::Reachability::NotReachable);
    }

    // Which one of waiting view, failure view and table shows on a page.
    std::string shown(size_t page)
    {
        // Every visible view is collected, so two showing at once gives "waiting+table" and fails
        // a check that expects a single word; none showing gives an empty string.
        std::vector<std::string> out;
        if (!tabs->waitViewArray[page]->isHidden())
            out.push_back("waiting");
        if (!tabs->loadFailViewArray[page]->isHidden())
            out.push_back("failed");
        // Page 0 is the programme list table; any other index reads the detail table.
        auto table = page == 0 ? tabs->tableViewRelate : tabs->tableViewDetail;
        if (!table->isHidden())
            out.push_back("table");
        std::string text;
        for (const auto& s : out)
            text += (text.empty() ? "" : "+") + s;
        return text;
    }

    // Creates a programme row in the database context with only its title set.
    static std::shared_ptr<FMResourceInfo> audio(const std::string& title)
    {
        auto row = OrvelDB::context().create<FMResourceInfo>(FMResourceInfo::kEntityName);
        row->setTitle(title);
        return row;
    }

    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<RecordingOwner> owner;
    std::shared_ptr<RecordingTabs> tabs;
};

TEST_F(AudioTabsTest, BuiltWaitingOnBothPagesWithTheListTabSelected)
{
    // Nothing but construction has run, so the single 159 is the construction event.
    EXPECT_EQ(tabs->events, (std::vector<long>{159}));
    EXPECT_EQ(shown(0), "waiting");
    EXPECT_EQ(shown(1), "waiting");
    ASSERT_EQ(tabs->buttonArray.size(), 2u);
    EXPECT_TRUE(tabs->buttonArray[0]->isSelected());
    EXPECT_FALSE(tabs->buttonArray[1]->isSelected());
    // The line under the tabs sits under the first of the two buttons: x 0, y 42, half the screen
    // wide, 2 high.
    expectSameRect(tabs->lineView->frame(), ui::Rect(0, 42, screenWidth() / 2, 2));
    // Only the programme list has a load-more footer; neither table has a pull header.
    EXPECT_FALSE(tabs->tableViewRelate->refreshHeader());
    EXPECT_TRUE(tabs->tableViewRelate->refreshFooter());
    EXPECT_FALSE(tabs->tableViewDetail->refreshHeader());
    EXPECT_FALSE(tabs->tableViewDetail->refreshFooter());
    // The failure view is 49 shorter than the 436-high page.
    EXPECT_EQ(tabs->loadFailViewArray[0]->frame().height(), 436 - 49);
}

// Every report: page, state, direction and last page, with the network up or down.
TEST_F(AudioTabsTest, TheResetReport)
{
    // index is the page reported on, state the reported state; list, details and footer are the
    // expected looks of page 0, page 1 and the list's footer.
    struct Case {
        long index, state, direction;
        bool last, network;
        std::string list, details, footer;
    };
    // From the rows: state 1 shows the table, state 2 the failure view, 0 and 3 keep waiting;
    // index 2 touches neither page.
    const std::vector<Case> cases = {
        {0, 0, 0, false, true, "waiting", "waiting", "idle"},   {0, 1, 0, false, true, "table", "waiting", "idle"},
        {0, 1, 2, true, true, "table", "waiting", "no more"},   {0, 2, 1, true, true, "failed 1", "waiting", "no more"},
        {0, 2, 0, false, false, "failed 0", "waiting", "idle"}, {0, 3, 0, true, true, "waiting", "waiting", "no more"},
        {1, 1, 0, false, true, "waiting", "table", "idle"},     {1, 2, 0, false, true, "waiting", "failed 1", "idle"},
        {1, 3, 0, false, true, "waiting", "waiting", "idle"},   {2, 1, 0, true, true, "waiting", "waiting", "idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + "/" + std::to_string(c.state) + "/" + std::to_string(c.direction));
        // A fresh view per case, so views shown by an earlier case cannot carry over.
        tabs = OVFMAudioViewController::initWithFrame<RecordingTabs>(ui::Rect(0, 231, screenWidth(), 436),
                                                                     {"选集", "详情"}, owner);
        online(c.network);
        // The footer is put into refreshing first, so the check sees whether the report ends it;
        // for index 0 it becomes idle, or "no more" when last is true, and for other indexes it
        // stays refreshing.
        tabs->tableViewRelate->footerView->beginRefreshing();
        tabs->resetNetworkStateViewWith(c.state, c.index, c.last, c.direction);
        auto look = [&](size_t page) {
            std::string text = shown(page);
            // The failure view's title tells the two failures apart: " 0" for the no-network text,
            // " 1" for any other.
            if (text == "failed")
                text += " "
                    + std::string(tabs->loadFailViewArray[page]->titleLabel->text() == "无网络连接，请点击屏幕重试"
                                      ? "0"
                                      : "1");
            return text;
        };
        EXPECT_EQ(look(0), c.list);
        EXPECT_EQ(look(1), c.details);
        const auto footer = tabs->tableViewRelate->footerView->state();
        EXPECT_EQ(footer == ui::RefreshState::NoMoreData ? "no more"
                      : footer == ui::RefreshState::Idle ? "idle"
                                                         : "refreshing",
                  c.index == 0 ? c.footer : "refreshing");
        // The network goes back up so the next case's construction runs online.
        online(true);
    }
}

// Retry, refresh and load more: asked of the delegate only with a network and when nothing
// of the kind runs; offline the notice, and the failure view half a second after a retry.
TEST_F(AudioTabsTest, RetriesAndLoads)
{
    // A retry from the list's failure view shows waiting and asks for the list with direction 0;
    // the retry on the detail page asks for the column info.
    tabs->resetNetworkStateViewWith(2, 0, true, 0);
    tabs->freshCurrentRequestByOVLoadDataFailView(*tabs->loadFailViewArray[0]);
    EXPECT_EQ(shown(0), "waiting");
    tabs->resetNetworkStateViewWith(2, 1, false, 0);
    tabs->freshCurrentRequestByOVLoadDataFailView(*tabs->loadFailViewArray[1]);
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"list 0", "info"}));

    owner->calls.clear();
    online(false);
    // Offline, a retry still shows waiting at once and raises the no-network notice.
    tabs->freshCurrentRequestByOVLoadDataFailView(*tabs->loadFailViewArray[0]);
    EXPECT_EQ(shown(0), "waiting");
    ASSERT_TRUE(ui::TopMessage::current());
    EXPECT_EQ(ui::TopMessage::current()->text(), OVFMAudioViewController::kNoNetworkNotice);
    // The failure view waits: still waiting at 0.4 seconds, shown by 0.6 with the no-network
    // title.
    advance(0.4);
    EXPECT_EQ(shown(0), "waiting");
    advance(0.2);
    EXPECT_EQ(shown(0), "failed");
    EXPECT_EQ(tabs->loadFailViewArray[0]->titleLabel->text(), "无网络连接，请点击屏幕重试");
    // Offline, load-more and pull ask the delegate nothing.
    tabs->refreshMoreloadData();
    tabs->refreshPullingloadData();
    EXPECT_TRUE(owner->calls.empty());

    online(true);
    tabs->events.clear();
    // The second load-more and second pull are not passed on because isLoadingMore and
    // isRefreshing stay set, yet each call still records its event: 178 per load-more, 177 per
    // pull.
    tabs->refreshMoreloadData();
    tabs->refreshMoreloadData();
    tabs->refreshPullingloadData();
    tabs->refreshPullingloadData();
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"list 2", "list 1"}));
    EXPECT_EQ(tabs->events, (std::vector<long>{178, 178, 177, 177}));
    EXPECT_TRUE(tabs->isLoadingMore);
    EXPECT_TRUE(tabs->isRefreshing);

    // with no delegate the page still changes, and asks nothing
    owner.reset();
    // Clearing the flag lets the next load-more run; without a delegate it sets the flag again,
    // and the retry still turns page 1 to waiting.
    tabs->setIsLoadingMore(false);
    tabs->refreshMoreloadData();
    tabs->freshCurrentRequestByOVLoadDataFailView(*tabs->loadFailViewArray[1]);
    EXPECT_TRUE(tabs->isLoadingMore);
    EXPECT_EQ(shown(1), "waiting");
}

// The tab buttons and the pager: the same tab does nothing; the pager's index follows the
// offset's whole pages.
TEST_F(AudioTabsTest, TabsAndPager)
{
    const double w = screenWidth();
    tabs->events.clear();
    // Tapping the tab that is already selected records no event and leaves the pager at offset 0.
    tabs->selectChannelButton(*tabs->buttonArray[0]);
    EXPECT_TRUE(tabs->events.empty());
    EXPECT_EQ(tabs->tableScrollView->contentOffset().x, 0);

    // The second tab scrolls the pager by one screen width and moves the line to half the width.
    tabs->selectChannelButton(*tabs->buttonArray[1]);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(tabs->tableScrollView->contentOffset().x, w);
    EXPECT_TRUE(tabs->buttonArray[1]->isSelected());
    EXPECT_FALSE(tabs->buttonArray[0]->isSelected());
    EXPECT_NEAR(tabs->lineView->frame().x(), w / 2, 1e-9);

    // The index is the offset's whole pages: w - 1 still gives page 0.
    tabs->tableScrollView->setContentOffset(ui::Point(w - 1, 0));
    EXPECT_EQ(tabs->currentIndex(), 0);
    // The line moves at half the offset's rate: offset w/2 puts it at w/4.
    tabs->tableScrollView->setContentOffset(ui::Point(w / 2, 0));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_NEAR(tabs->lineView->frame().x(), w / 4, 1e-9);
    tabs->tableScrollView->setContentOffset(ui::Point(w, 0));
    EXPECT_EQ(tabs->currentIndex(), 1);
    // 160 for the second tab, 159 when the offset falls back to page 0, 160 on returning to page
    // 1; moves within a page record nothing.
    EXPECT_EQ(tabs->events, (std::vector<long>{160, 159, 160}));
}

// The programme rows: titles, the playing row in red, a reused row turning back.
TEST_F(AudioTabsTest, ProgrammeRows)
{
    // State 1 on page 0 shows the list table before any rows arrive.
    tabs->resetNetworkStateViewWith(1, 0, false, 0);
    tabs->setAudioList({audio("第一期"), audio(""), audio("第三期")});
    tabs->setPlayingIndex(2);
    tabs->focusFMPlayingInfoInTable();
    auto& table = *tabs->tableViewRelate;
    // The playing row's title is red; every other row's is dark.
    const ui::Color red = ui::Color::rgba255(245, 67, 67);
    const ui::Color black = ui::Color::rgba255(38, 38, 38);
    struct Row {
        std::string title;
        ui::Color colour;
    };
    const std::vector<Row> rows = {{"第一期", black}, {"", black}, {"第三期", red}};
    for (size_t i = 0; i < rows.size(); ++i) {
        // Cells come from the data source itself, section 0, one row per programme.
        auto cell = std::dynamic_pointer_cast<ColumnVideoCell>(
            tabs->cellForRowAtIndexPath(table, ui::IndexPath(0, static_cast<int>(i))));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->videoTitleLabel->text(), rows[i].title);
        EXPECT_EQ(cell->videoTitleLabel->textColor(), rows[i].colour);
    }
    // A lone cell checks reuse: clearing its programme empties the title but keeps the red, which
    // only setIsPlaying changes.
    ColumnVideoCell cell(ui::TableViewCellStyle::Default, ColumnVideoCell::kIdentifier);
    cell.SetAudioInfo(audio("旧"));
    cell.setIsPlaying(true);
    cell.SetAudioInfo(nullptr);
    EXPECT_EQ(cell.videoTitleLabel->text(), "");
    EXPECT_EQ(cell.videoTitleLabel->textColor(), red);
    cell.setIsPlaying(false);
    EXPECT_EQ(cell.videoTitleLabel->textColor(), black);

    long picked = -1;
    // The select block gets the tapped row's index.
    tabs->setFmSelectBlock([&](long row) { picked = row; });
    tabs->didSelectRowAtIndexPath(table, ui::IndexPath(0, 1));
    EXPECT_EQ(picked, 1);
}

// The column row: detail lines close up under the name; the year from a creation time of
// ten characters or more that reads as a number; the introduction or "暂无介绍".
TEST_F(AudioTabsTest, TheColumnRowClosesUp)
{
    struct Case {
        const char* name;
        std::string compere, comfrom, createTime, tags, details;
        std::vector<std::string> lines;
        std::string intro;
    };
    // A ten-character numeric time gives the year 2016; nine characters, or text that is not a
    // number, give no date line.
    const std::vector<Case> cases = {
        {"everything",
         "晨曦",
         "澜屿",
         "1451606400",
         "音乐",
         "简介",
         {"主持人: 晨曦", "来    源: 澜屿", "时    间: 2016", "类    型: 音乐"},
         "介    绍: 简介"},
        {"no host", "", "澜屿", "", "", "", {"来    源: 澜屿"}, "介    绍: 暂无介绍"},
        {"date and type only",
         "",
         "",
         "1451606400",
         "音乐",
         "",
         {"时    间: 2016", "类    型: 音乐"},
         "介    绍: 暂无介绍"},
        {"nine characters", "", "", "145160640", "", "", {}, "介    绍: 暂无介绍"},
        {"not a number", "", "", "2016-01-01", "", "", {}, "介    绍: 暂无介绍"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto info = OrvelDB::context().create<FMColumnInfo>(FMColumnInfo::kEntityName);
        info->setProgramName("早安澜屿");
        info->setCompere(c.compere);
        info->setComfrom(c.comfrom);
        info->setCreateTime(c.createTime);
        info->setTags(c.tags);
        info->setProgramDetails(c.details);
        auto cell = std::make_shared<ColumnInfoCell>(ui::TableViewCellStyle::Default, ColumnInfoCell::kIdentifier);
        cell->setFMColumnInfo(info);
        // The cell is laid out at the height the controller computes for this column.
        layOut(*cell, OVFMAudioViewController::columnRowHeight(info));
        std::vector<std::string> lines;
        // Starting from the name label's bottom, each visible detail line must begin 24 scaled
        // units below the previous visible one, so hidden lines leave no gap.
        double y = cell->columnNameLabel->frame().maxY();
        for (const auto& label : {cell->vjNameLabel, cell->channelLabel, cell->dateLabel, cell->typeLabel}) {
            if (label->isHidden())
                continue;
            lines.push_back(label->text());
            EXPECT_NEAR(label->frame().y(), y + GeneralUtils::autoSaleUIWithValue(24, 0, true), 1e-6);
            y = label->frame().maxY();
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(cell->introLabel->text(), c.intro);
        // the hairline hangs from the logo whatever the lines do
        EXPECT_NEAR(cell->StyIeLines->frame().y(),
                    cell->logoImageView->frame().maxY() + GeneralUtils::autoSaleUIWithValue(66, 0, true), 1e-6);
        // With no introduction the row height is fixed: 667 - 295, that is 372.
        if (c.details.empty()) {
            EXPECT_EQ(OVFMAudioViewController::columnRowHeight(info), 667 - 295);
        }
    }
}

// The tool bar: the side buttons at the same gap from the middle one, their selected looks.
TEST_F(AudioTabsTest, TheToolBar)
{
    // The same checks run under both device profiles.
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        // The bar's height and its layout height both come from the key player_tool_hg.
        auto bar = FMPlayerToolView::initWithFrame(ui::Rect(0, 0, screenWidth(), key("player_tool_hg")));
        layOut(*bar, key("player_tool_hg"));
        const ui::Rect mid = bar->collectButton()->frame();
        const ui::Rect left = bar->downLoadButton()->frame();
        const ui::Rect right = bar->shareButton()->frame();
        // The middle button is centred, and both side buttons stand gap() away from it.
        EXPECT_NEAR(mid.midX(), screenWidth() / 2, 1e-6);
        EXPECT_NEAR(mid.minX() - left.maxX(), FMPlayerToolView::gap(), 1e-6);
        EXPECT_NEAR(right.minX() - mid.maxX(), FMPlayerToolView::gap(), 1e-6);
        // The hairline is 0.3 high on 1242x2208 and 0.5 on 750x1334.
        EXPECT_NEAR(bar->lineView()->frame().height(), std::string(mode) == "1242x2208" ? 0.3 : 0.5, 1e-9);
        EXPECT_FALSE(bar->downLoadButton()->isSelected());
        // A selected download button shows the image set for the highlighted state.
        bar->downLoadButton()->setSelected(true);
        EXPECT_EQ(bar->downLoadButton()->currentImage(),
                  bar->downLoadButton()->imageForState(ui::ControlStateHighlighted));
    }
}

} // namespace
