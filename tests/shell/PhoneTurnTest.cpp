// The window's R key turns the phone in the hand: the app's screens answer the turn as a
// device turn. The tabs and the base screens keep portrait; a full-screen screen that
// allows landscape (as the players' full-screen pages do) turns, and turns back.
#include "tests/shell/ShellTest.h"

#include "app/shell/OVNavController.h"
#include "app/shell/OrvelBaseViewController.h"
#include "app/shell/PhoneTurn.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

using namespace shelltest;

namespace {

// A full-screen screen that follows the device into landscape and back.
class TurningScreen : public ui::ViewController {
public:
    bool shouldAutorotate() const override { return true; }
    unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskAllButUpsideDown; }
};

class PhoneTurnTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        base::NotificationCenter::defaultCenter().addObserver(this, ui::kDidChangeStatusBarOrientationNotification,
                                                              nullptr,
                                                              [this](const base::Notification&) { ++interfaceTurns; });
        openTabs();
    }
    // The app's tab root in the window.
    void openTabs()
    {
        app->softUpdateCheck = [] {};
        app->setRootViewController();
        host->settle();
        tabs = std::dynamic_pointer_cast<ui::TabBarController>(host->window()->rootViewController());
        ASSERT_TRUE(tabs);
        interfaceTurns = 0;
    }
    void TearDown() override
    {
        base::NotificationCenter::defaultCenter().removeObserver(this);
        ui::Orientation::shared().reset();
        tabs.reset();
        ShellTest::TearDown();
    }

    static ui::InterfaceOrientation shown() { return ui::Orientation::shared().statusBarOrientation(); }

    std::shared_ptr<ui::TabBarController> tabs;
    int interfaceTurns = 0;
};

} // namespace

TEST_F(PhoneTurnTest, APortraitScreenStaysUpright)
{
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController());
    ASSERT_TRUE(nav);
    auto page = OrvelBaseViewController::initWithBackItem();
    nav->pushViewController(page, false);
    host->settle();
    const ui::Rect upright(0, 0, 375, 667);

    EXPECT_EQ(turnPhone(), ui::DeviceOrientation::LandscapeLeft);
    host->settle();
    EXPECT_EQ(shown(), ui::InterfaceOrientation::Portrait);
    EXPECT_EQ(interfaceTurns, 0);
    EXPECT_EQ(ui::Screen::main().bounds(), upright);
    EXPECT_EQ(host->window()->bounds(), upright);
    EXPECT_EQ(page->view()->window(), host->window().get());
    EXPECT_EQ(page->view()->frame().width(), 375);

    // and back: nothing moved either way
    EXPECT_EQ(turnPhone(), ui::DeviceOrientation::Portrait);
    host->settle();
    EXPECT_EQ(shown(), ui::InterfaceOrientation::Portrait);
    EXPECT_EQ(interfaceTurns, 0);
}

TEST_F(PhoneTurnTest, AFullScreenScreenTurnsWithThePhoneAndBack)
{
    for (const char* mode : {"750x1334", "640x960"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        openTabs();
        auto player = ui::ViewController::make<TurningScreen>();
        player->view()->setBackgroundColor(ui::Color::black());
        tabs->presentViewController(player, false);
        host->settle();
        const ui::Rect portrait = ui::Screen::main().bounds();
        const ui::Rect landscape(0, 0, portrait.height(), portrait.width());

        turnPhone();
        host->settle();
        // the home button on the right: the interface turns to the matching landscape
        EXPECT_EQ(shown(), ui::InterfaceOrientation::LandscapeRight);
        EXPECT_EQ(interfaceTurns, 1);
        EXPECT_EQ(ui::Screen::main().bounds(), landscape);
        EXPECT_EQ(host->window()->bounds(), landscape);
        EXPECT_EQ(player->view()->frame(), landscape);

        turnPhone();
        host->settle();
        EXPECT_EQ(shown(), ui::InterfaceOrientation::Portrait);
        EXPECT_EQ(interfaceTurns, 2);
        EXPECT_EQ(host->window()->bounds(), portrait);
        EXPECT_EQ(player->view()->frame(), portrait);
        tabs->dismissViewController(false);
        host->settle();
    }
}
