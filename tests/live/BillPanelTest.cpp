// The programme bill panel: its day titles, its first showing, paging between days, and
// closing itself.
#include "app/live/OVLiveBillController.h"
#include "app/live/OVLiveDayBillViewController.h"
#include "platform/base/DateFormat.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/live/LiveTest.h"

namespace {

class BillPanelTest : public LiveTest {
protected:
    void SetUp() override
    {
        LiveTest::SetUp();
        host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current());
    }
    void TearDown() override
    {
        if (panel && panel->liveBillWindow()) {
            panel->hiddenBillViewAnimation();
            advance(0.3);
        }
        panel.reset();
        host.reset();
        ui::animation::reset();
        LiveTest::TearDown();
    }

    // Shows the panel for the first stored channel, as the live tab does.
    void show()
    {
        panel = ui::ViewController::make<OVLiveBillController>();
        panel->closeBlock = [this] { ++closes; };
        panel->setLiveChannelInfo(channel("lanyu-news", "澜屿资讯台", 0));
        panel->relodCurrentLiveBillView();
        panel->showBillViewAnimaiton();
        panel->view()->setHidden(false);
        host->settle();
    }

    std::vector<std::string> selectedTitles() const
    {
        std::vector<std::string> out;
        for (const auto& item : panel->liveBillView()->titleItemViews())
            if (item->isSelected())
                out.push_back(item->titleForState(ui::ControlStateNormal).value_or(""));
        return out;
    }

    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<OVLiveBillController> panel;
    int closes = 0;
};

} // namespace

// Titles follow the server's clock and the device's language: at 00:30 on a Tuesday with
// the server an hour behind, the server is still on Monday.
TEST_F(BillPanelTest, DayTitlesOnTheServersClock)
{
    const double tuesday = base::dateFromComponents(2024, 3, 5, 0, 30, 0, "Asia/Shanghai");
    ASSERT_EQ(base::formatDate(tuesday, "EEE", "Asia/Shanghai", "en_US"), "Tue");
    clock->setNow(tuesday);
    struct Case {
        const char* locale;
        double difference;
        std::vector<std::string> titles;
    } cases[] = {
        {"zh_CN", 0, {"今天", "周三", "周四"}},
        {"zh_CN", 3600, {"今天", "周二", "周三"}},
        {"en_US", 0, {"今天", "Wed", "Thu"}},
        {"en_US", 3600, {"今天", "Tue", "Wed"}},
    };
    OVLiveBillController controller;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.difference));
        clock->setLocale(c.locale);
        base::Settings::standard().setDouble("timeDifference", c.difference);
        controller.generatLiveDayData();
        EXPECT_EQ(controller.menuList, c.titles);
        EXPECT_EQ(controller.daysDic[c.titles[0]], "1");
        EXPECT_EQ(controller.daysDic[c.titles[1]], "2");
        EXPECT_EQ(controller.daysDic[c.titles[2]], "3");
    }
}

// The first showing slides the bill up in 0.25 s to just under the player, with "今天"
// selected and the red line under it; today's page loads at once, the others when shown.
TEST_F(BillPanelTest, FirstShowing)
{
    startSandbox();
    show();
    auto bill = panel->liveBillView();
    ASSERT_TRUE(panel->liveBillWindow());
    EXPECT_FALSE(panel->liveBillWindow()->isHidden());
    EXPECT_EQ(bill->frame().y(), OVLiveBillController::shownTop());
    EXPECT_EQ(bill->frame().height(),
              base::DeviceProfile::current().pointHeight - key("BigVideoPicCell_pic_height") - 64);
    EXPECT_TRUE(ui::animation::isAnimating(*bill, ui::AnimatedProperty::Position));
    advance(0.24);
    EXPECT_TRUE(ui::animation::isAnimating(*bill, ui::AnimatedProperty::Position));
    advance(0.02);
    EXPECT_FALSE(ui::animation::isAnimating(*bill, ui::AnimatedProperty::Position));

    ASSERT_EQ(bill->titleItemViews().size(), 3u);
    EXPECT_EQ(selectedTitles(), std::vector<std::string>{"今天"});
    EXPECT_EQ(bill->scrollLineView()->frame().x(), 0);
    EXPECT_EQ(bill->titleHeight, key("LivePlay_bill_headHeight"));
    EXPECT_EQ(bill->closeButton()->frame(),
              ui::Rect(bill->bounds().width() - bill->titleHeight, 0, bill->titleHeight, bill->titleHeight));
    ASSERT_EQ(panel->billControllers.size(), 3u);
    EXPECT_EQ(panel->billControllers[0]->day, "1");
    EXPECT_EQ(panel->billControllers[1]->day, "2");
    EXPECT_EQ(panel->billControllers[2]->day, "3");
    EXPECT_EQ(panel->dayBillVC, panel->billControllers[0]);
    ASSERT_TRUE(waitFor([&] { return panel->billControllers[0]->liveBills.has_value(); }));
    EXPECT_EQ(billRequests(), std::vector<std::string>{"lanyu-news/1"});

    // A tap on the third title pages there in 0.25 s and loads that day.
    bill->titleItemViews()[2]->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(selectedTitles(), std::vector<std::string>{panel->menuList[2]});
    EXPECT_EQ(bill->contentView()->contentOffset().x, 2 * bill->bounds().width());
    EXPECT_NEAR(bill->scrollLineView()->frame().x(), 2 * OVLiveBillView::titleItemWidth(), 0.01);
    ASSERT_TRUE(waitFor([&] { return panel->billControllers[2]->liveBills.has_value(); }));
    EXPECT_EQ(billRequests(), (std::vector<std::string>{"lanyu-news/1", "lanyu-news/3"}));
    // Tapping the selected title does nothing.
    bill->titleItemViews()[2]->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(billRequests().size(), 2u);
}

// A swipe from today towards tomorrow keeps "今天" selected on every step until the offset
// reaches the second page; then the second day is chosen and loads.
TEST_F(BillPanelTest, SwipeReselectsTodayUntilTheSecondPage)
{
    startSandbox();
    show();
    auto bill = panel->liveBillView();
    ASSERT_TRUE(waitFor([&] { return panel->billControllers[0]->liveBills.has_value(); }));
    const double W = bill->bounds().width();
    for (double part : {0.1, 0.5, 0.9, 0.999}) {
        bill->contentView()->setContentOffset({W * part, 0});
        EXPECT_EQ(bill->selectIndex(), 0) << part;
        EXPECT_EQ(selectedTitles(), std::vector<std::string>{"今天"}) << part;
    }
    EXPECT_EQ(billRequests(), std::vector<std::string>{"lanyu-news/1"});
    bill->contentView()->setContentOffset({W, 0});
    EXPECT_EQ(bill->selectIndex(), 1);
    EXPECT_EQ(selectedTitles(), std::vector<std::string>{panel->menuList[1]});
    EXPECT_EQ(panel->dayBillVC, panel->billControllers[1]);
    ASSERT_TRUE(waitFor([&] { return panel->billControllers[1]->liveBills.has_value(); }));
    EXPECT_EQ(billRequests(), (std::vector<std::string>{"lanyu-news/1", "lanyu-news/2"}));
    // back below the second page: today again
    bill->contentView()->setContentOffset({W * 0.8, 0});
    EXPECT_EQ(bill->selectIndex(), 0);
}

// The panel reports both of its own closes; the close button also records "live_epg_close".
// The window goes when the slide down ends; hiding without a window changes nothing.
TEST_F(BillPanelTest, ClosesItselfAndSaysSo)
{
    show();
    setOnline(false); // statistics stay in the store
    actions();
    panel->closeButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(actions(), std::vector<std::string>{"live_epg_close"});
    EXPECT_EQ(panel->liveBillView()->frame().y(), base::DeviceProfile::current().pointHeight);
    advance(0.25);
    EXPECT_FALSE(panel->liveBillWindow());
    panel->hiddenBillViewAnimation();
    EXPECT_EQ(closes, 1);

    // Shown again, a touch on the dimmed area (over the player) closes it without a record.
    show();
    host->tap({100, 40});
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(actions().empty());
    advance(0.25);
    EXPECT_FALSE(panel->liveBillWindow());
}

// The dimmed backdrop goes with the bill: once the panel is told to close, the screen under
// it shows as it was before the showing, over the player and where the bill stood.
TEST_F(BillPanelTest, TheBackdropGoesWithTheBill)
{
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 375, 667));
    root->setBackgroundColor(ui::Color::rgba255(200, 220, 240));
    host->setRootView(root);
    host->settle();
    const ui::Point player(100, 40), bill(100, 600);
    auto colours = [&] {
        host->settle();
        auto screen = ui::HeadlessHost::renderScreen(1);
        EXPECT_TRUE(screen);
        return screen ? std::vector<ui::Color>{screen->colorAt(int(player.x), int(player.y)),
                                               screen->colorAt(int(bill.x), int(bill.y))}
                      : std::vector<ui::Color>{};
    };
    const auto before = colours();
    for (const char* path : {"owner", "close button"}) {
        SCOPED_TRACE(path);
        show();
        advance(0.3);
        const auto shown = colours();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_NE(shown[0], before[0]); // dimmed over the player
        EXPECT_NE(shown[1], before[1]); // the bill
        if (std::string(path) == "owner")
            panel->hiddenBillViewAnimation();
        else
            panel->closeButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        EXPECT_EQ(colours(), before);
        EXPECT_TRUE(panel->liveBillWindow()); // the window itself goes when the slide ends
        advance(0.25);
        EXPECT_FALSE(panel->liveBillWindow());
        EXPECT_EQ(colours(), before);
    }
}
