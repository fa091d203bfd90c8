// The base screen: back, the login guard, the screen's alert, the title's font per
// phone, the placeholders and recognising together.
#include "tests/shell/ShellTest.h"

#include "app/foundation/OVWaitingView.h"
#include "app/shell/OVNavController.h"
#include "app/shell/OrvelBaseViewController.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

using namespace shelltest;

namespace {

class BaseScreenTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The handler captures the fixture, so it is cleared before the shell is torn down; each
        // call counts one notice to the login guard in loginCancels.
        OrvelBaseViewController::setLoginCancelHandler([this] { ++loginCancels; });
    }

    void TearDown() override
    {
        OrvelBaseViewController::setLoginCancelHandler(nullptr);
        ShellTest::TearDown();
    }

    // A navigation controller in the window holding `depth` base screens.
    std::vector<std::shared_ptr<OrvelBaseViewController>> stack(size_t depth)
    {
        // Builds `depth` back-item screens, the first as the navigation root and the rest pushed
        // without animation, then settles so every view is laid out. `depth` must be at least 1,
        // since front() is used.
        std::vector<std::shared_ptr<OrvelBaseViewController>> screens;
        for (size_t i = 0; i < depth; ++i)
            screens.push_back(OrvelBaseViewController::initWithBackItem());
        nav = std::make_shared<OVNavController>(screens.front());
        host->window()->setRootViewController(nav);
        for (size_t i = 1; i < depth; ++i)
            nav->pushViewController(screens[i], false);
        // Without settling, the screens' views and bar items would not yet be in place for the
        // checks.
        host->settle();
        return screens;
    }

    std::shared_ptr<OVNavController> nav;
    int loginCancels = 0;
};

} // namespace

TEST_F(BaseScreenTest, BackLeavesOneLevelAndSaysSo)
{
    auto screens = stack(3);
    OVLogsObject::currentPage("my_setup");
    // Two left items, the first a spacer 20 points wide going the other way, which pulls the 38x38
    // back button towards the edge.
    auto items = screens[2]->navigationItem()->leftBarButtonItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_DOUBLE_EQ(items[0]->width(), -20);
    EXPECT_EQ(screens[2]->backButton()->frame(), ui::Rect(0, 1, 38, 38));
    screens[2]->backButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // Read straight after the tap, while the slide is still running; after advance() it would be
    // gone.
    auto transition = ui::Transition::running(*nav->view());
    ASSERT_TRUE(transition);
    EXPECT_EQ(transition->subtype, ui::TransitionSubtype::FromLeft);
    // Half a second finishes the slide, so the stack has gone from 3 screens to 2.
    host->advance(0.5);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    // The back action is named after the page set as current above, giving "back@my_setup".
    EXPECT_EQ(actions(), std::vector<std::string>{"back@my_setup"});
    // Told by the tap and again when the slide takes the screen off.
    EXPECT_EQ(loginCancels, 2);
    // A swipe-back tells the login guard too, and records no back tap.
    nav->didHandlePanGesture(ui::GestureRecognizerState::Began, ui::Point(20, 300));
    nav->didHandlePanGesture(ui::GestureRecognizerState::Ended, ui::Point(200, 300));
    host->advance(0.5);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(loginCancels, 3);
    EXPECT_TRUE(actions().empty());
}

TEST_F(BaseScreenTest, LeavingClosesTheAlertAndTheKeyboard)
{
    auto screens = stack(2);
    EXPECT_TRUE(ViewControllerBase::isViewShow(*screens[1]));
    auto alert = ui::AlertView::make("标题", "内容", {}, "取消", {"确定"});
    alert->show();
    host->settle();
    // The alert is only closed on leaving because it is set as the screen's own alert.
    screens[1]->baseAlertView = alert;
    nav->popViewControllerAnimated(false);
    // One second is more than the pop needs, so the appearance changes have all run.
    host->advance(1);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_FALSE(ViewControllerBase::isViewShow(*screens[1]));
    EXPECT_TRUE(ViewControllerBase::isViewShow(*screens[0]));
    // The uncovered root screen carries the base defaults: portrait only, no autorotation, a white
    // background.
    EXPECT_EQ(screens[0]->supportedInterfaceOrientations(), ui::InterfaceOrientationMaskPortrait);
    EXPECT_FALSE(screens[0]->shouldAutorotate());
    EXPECT_EQ(screens[0]->view()->backgroundColor(), ui::Color::white());
}

TEST_F(BaseScreenTest, TitleFontFollowsThePhone)
{
    // The title's point size per profile: 18 on 1242x2208, 17 on 750x1334 and 1125x2001, 16 on
    // 640x1136. The frame and colour are the same on each.
    const std::pair<const char*, double> cases[] = {
        {"1242x2208", 18}, {"750x1334", 17}, {"1125x2001", 17}, {"640x1136", 16}};
    for (const auto& [mode, size] : cases) {
        useProfile(mode);
        auto page = OrvelBaseViewController::initWithBackItem();
        auto title = page->titleLabel();
        EXPECT_DOUBLE_EQ(title->font().pointSize(), size) << mode;
        EXPECT_EQ(title->frame(), ui::Rect(160, 4, 100, 50));
        // 38/255 is about 0.149 in each channel, a dark grey.
        EXPECT_EQ(title->textColor(), ui::Color(38 / 255.0, 38 / 255.0, 38 / 255.0, 1));
    }
}

TEST_F(BaseScreenTest, PlaceholdersComeToTheFrontAndGo)
{
    auto page = stack(1)[0];
    // Both placeholders sit below a later plain view, so the checks that they come last prove that
    // showing brings them to the front.
    page->view()->addSubview(page->loadFailView());
    page->view()->addSubview(page->waitingView());
    page->view()->addSubview(std::make_shared<ui::View>());
    EXPECT_TRUE(page->loadFailView()->isHidden());
    page->showLoadFailViewForRetry();
    EXPECT_FALSE(page->loadFailView()->isHidden());
    EXPECT_EQ(page->view()->subviews().back(), page->loadFailView());
    page->hiddenLoadFailView();
    page->showWaitingView();
    EXPECT_EQ(page->view()->subviews().back(), page->waitingView());
    page->hiddenWaitingView();
    // The fail view was hidden before the waiting view was shown, and it stays hidden.
    EXPECT_TRUE(page->loadFailView()->isHidden());
    EXPECT_TRUE(page->waitingView()->isHidden());
}

TEST_F(BaseScreenTest, RecognisesTogetherWithListsUnlessTold)
{
    // No window is needed: the answer depends only on where the other recognizer is attached.
    auto page = OrvelBaseViewController::initWithBackItem();
    auto own = std::make_shared<ui::PanGestureRecognizer>();
    auto inTable = std::make_shared<ui::PanGestureRecognizer>();
    auto inView = std::make_shared<ui::PanGestureRecognizer>();
    auto table = std::make_shared<ui::TableView>(ui::Rect(0, 0, 10, 10));
    table->addGestureRecognizer(inTable);
    auto plain = std::make_shared<ui::View>();
    plain->addGestureRecognizer(inView);
    // A recognizer on a table view runs together with the page's own pan. One on a plain view does
    // not, and isGestureNoThrough turns off the table case too.
    EXPECT_TRUE(page->gestureRecognizerShouldRecognizeSimultaneously(*own, *inTable));
    EXPECT_FALSE(page->gestureRecognizerShouldRecognizeSimultaneously(*own, *inView));
    page->isGestureNoThrough = true;
    EXPECT_FALSE(page->gestureRecognizerShouldRecognizeSimultaneously(*own, *inTable));
}
