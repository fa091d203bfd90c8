// The navigation controller and the navigation half of every screen: pushes and pops
// with their transitions, swipe-back, back on a presented screen, the pictures kept per
// level, recognising together, running requests and observers.
#include "tests/shell/ShellTest.h"

#include "app/shell/OVNavController.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/net/Request.h"
#include "platform/net/SessionConfig.h"
#include "platform/net/Task.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/support/Pictures.h"

using namespace shelltest;

namespace {

// Each test starts with a single blue root screen inside an OVNavController that is the window's
// root. It settles once so the stack's views exist before any push.
class NavigationTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The colour lets the snapshot test tell the root from a pushed screen by pixel.
        root = coloured(ui::Color(0.2, 0.4, 0.9, 1));
        nav = std::make_shared<OVNavController>(root);
        host->window()->setRootViewController(nav);
        host->settle();
    }

    static std::shared_ptr<ui::ViewController> coloured(const ui::Color& colour)
    {
        auto c = ui::ViewController::make();
        c->view()->setBackgroundColor(colour);
        return c;
    }

    // Pushes n plain screens without animation.
    void pushPlain(int n)
    {
        // The pushes are not animated, and one settle afterwards lays them all out.
        for (int i = 0; i < n; ++i)
            nav->pushViewController(screen(), false);
        host->settle();
    }

    // A swipe from x 20 to 20 + distance along y 300.
    void swipe(double distance)
    {
        // Began at x 20, Changed at the halfway point, Ended at 20 + distance; for example,
        // distance 100 ends at x 120. The wait of kSwipeDuration plus 0.01 lets the snap-back or
        // the pop finish.
        nav->didHandlePanGesture(ui::GestureRecognizerState::Began, ui::Point(20, 300));
        nav->didHandlePanGesture(ui::GestureRecognizerState::Changed, ui::Point(20 + distance / 2, 300));
        nav->didHandlePanGesture(ui::GestureRecognizerState::Ended, ui::Point(20 + distance, 300));
        host->advance(OVNavController::kSwipeDuration + 0.01);
    }

    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<OVNavController> nav;
};

// A pending operation that only notes whether it was cancelled.
class NotedTask : public net::Task {
public:
    // The base task gets a fresh session config and an empty request; only cancel is overridden,
    // to note the call.
    NotedTask()
        : net::Task(std::make_shared<net::SessionConfig>(), net::Request())
    {
    }
    void cancel() override { cancelled = true; }
    bool cancelled = false;
};

} // namespace

TEST_F(NavigationTest, FromTopPushesOncePerTapWithAMoveIn)
{
    auto first = screen();
    auto second = screen();
    // The static push is called on the root screen and reaches the navigation controller holding
    // it.
    ViewControllerBase::pushViewController(*root, first, true);
    // A second tap before the move-in ends pushes nothing.
    ViewControllerBase::pushViewController(*root, second, true);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    auto transition = ui::Transition::running(*nav->view());
    ASSERT_TRUE(transition);
    EXPECT_EQ(transition->type, ui::TransitionType::MoveIn);
    EXPECT_EQ(transition->subtype, ui::TransitionSubtype::FromRight);
    EXPECT_DOUBLE_EQ(transition->duration, 0.3);
    EXPECT_EQ(transition->timing, ui::TimingFunction::Linear);
    // isButtonClick is set during the push, and the test expects both flags to clear once 0.35 s
    // has passed, beyond the 0.3 s transition.
    EXPECT_TRUE(app->isButtonClick);
    host->advance(0.05);
    EXPECT_TRUE(app->isAnimation);
    host->advance(0.3);
    EXPECT_FALSE(app->isButtonClick);
    EXPECT_FALSE(app->isAnimation);
    // Every screen above the root hides the tab bar.
    EXPECT_TRUE(first->hidesBottomBarWhenPushed());
    EXPECT_FALSE(root->hidesBottomBarWhenPushed());

    // Pushing the screen already on top does nothing and blocks nothing.
    ViewControllerBase::pushViewController(*first, first, true);
    EXPECT_FALSE(app->isButtonClick);
    // The ignored self-push left isButtonClick false, so this push goes through.
    ViewControllerBase::pushViewController(*first, second, false);
    host->advance(1);
    EXPECT_EQ(nav->topViewController(), second);
}

TEST_F(NavigationTest, PopsRevealFromTheLeftOrTheBottom)
{
    pushPlain(3);
    // The stack starts at 4. One pop from the left leaves 3, one from the bottom leaves 2, and the
    // pop to root leaves 1.
    struct Case {
        bool toRoot;
        bool fromBottom;
        ui::TransitionSubtype subtype;
        size_t left;
    } cases[] = {
        {false, false, ui::TransitionSubtype::FromLeft, 3},
        {false, true, ui::TransitionSubtype::FromBottom, 2},
        {true, false, ui::TransitionSubtype::FromLeft, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        ViewControllerBase::popToRootViewController(*nav->topViewController(), c.toRoot, c.fromBottom);
        auto transition = ui::Transition::running(*nav->view());
        ASSERT_TRUE(transition);
        EXPECT_EQ(transition->type, ui::TransitionType::Reveal);
        EXPECT_EQ(transition->subtype, c.subtype);
        host->advance(0.5);
        EXPECT_EQ(nav->viewControllers().size(), c.left);
        // One picture is kept for each level below the top, so the count is always one less than
        // the stack.
        EXPECT_EQ(nav->mScreenShots.size(), c.left - 1);
        EXPECT_DOUBLE_EQ(nav->view()->frame().x(), 0);
    }
}

// The top screen slides off over 0.4 s and only then leaves the stack.
TEST_F(NavigationTest, AnimatedPopSlidesThenPops)
{
    pushPlain(1);
    // An animated pop returns nothing at once and first slides the view to x 375, the screen
    // width. The screen leaves the stack between 0.39 and 0.41 s.
    EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_DOUBLE_EQ(nav->view()->frame().x(), 375);
    host->advance(0.39);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    host->advance(0.02);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_DOUBLE_EQ(nav->view()->frame().x(), 0);
    EXPECT_TRUE(nav->mBgView->isHidden());
    // Nothing happens on the root.
    EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr);
    host->advance(0.5);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(NavigationTest, SwipeBackPastItsThresholdPops)
{
    struct Case {
        double distance;
        size_t left;
    } cases[] = {{100, 2}, {101, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        // This tops the stack back up to two screens: one push before the 100 case, none before
        // the 101 case.
        pushPlain(static_cast<int>(2 - nav->viewControllers().size()));
        swipe(c.distance);
        EXPECT_EQ(nav->viewControllers().size(), c.left);
        EXPECT_DOUBLE_EQ(nav->view()->frame().x(), 0);
        EXPECT_TRUE(nav->mBgView->isHidden());
        EXPECT_FALSE(nav->mIsMoving);
    }
}

TEST_F(NavigationTest, SwipeMovesWithinTheScreenAndOnlyWhereAllowed)
{
    pushPlain(1);
    // The swipe starts at x 100, away from the edge, and the background holding the picture shows
    // at once.
    nav->didHandlePanGesture(ui::GestureRecognizerState::Began, ui::Point(100, 300));
    EXPECT_FALSE(nav->mBgView->isHidden());
    // The picture below follows at 0.65 of the finger.
    nav->didHandlePanGesture(ui::GestureRecognizerState::Changed, ui::Point(200, 300));
    EXPECT_DOUBLE_EQ(nav->view()->frame().x(), 100);
    EXPECT_DOUBLE_EQ(nav->mLastScreenShotView->frame().x(), 0.65 * 100 - 0.65 * 375);
    // The view is clamped: a finger left of its start gives x 0, and one past the edge gives 375.
    nav->didHandlePanGesture(ui::GestureRecognizerState::Changed, ui::Point(40, 300));
    EXPECT_DOUBLE_EQ(nav->view()->frame().x(), 0);
    nav->didHandlePanGesture(ui::GestureRecognizerState::Changed, ui::Point(900, 300));
    EXPECT_DOUBLE_EQ(nav->view()->frame().x(), 375);
    // A cancelled swipe slides back within 0.31 s and keeps the screen on the stack.
    nav->didHandlePanGesture(ui::GestureRecognizerState::Cancelled, ui::Point(900, 300));
    host->advance(0.31);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_DOUBLE_EQ(nav->view()->frame().x(), 0);

    // Switched off, or on a tab's root, nothing moves.
    nav->ov_canDragBack = false;
    nav->didHandlePanGesture(ui::GestureRecognizerState::Began, ui::Point(20, 300));
    nav->didHandlePanGesture(ui::GestureRecognizerState::Changed, ui::Point(300, 300));
    EXPECT_DOUBLE_EQ(nav->view()->frame().x(), 0);
    nav->ov_canDragBack = true;
    // This leaves only the root, where a swipe must move nothing and not start moving.
    nav->popViewControllerAnimated(false);
    nav->didHandlePanGesture(ui::GestureRecognizerState::Began, ui::Point(20, 300));
    nav->didHandlePanGesture(ui::GestureRecognizerState::Changed, ui::Point(300, 300));
    EXPECT_DOUBLE_EQ(nav->view()->frame().x(), 0);
    EXPECT_FALSE(nav->mIsMoving);
}

// A finger dragged across the window takes the screen off, wherever it starts.
TEST_F(NavigationTest, DragInTheWindowSwipesBack)
{
    pushPlain(1);
    // A 190-point drag in 12 steps over 0.3 s pops; the 70-point drag below does not.
    host->drag(ui::Point(150, 500), ui::Point(340, 500), 12, 0.3);
    host->advance(0.5);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    pushPlain(1);
    host->drag(ui::Point(150, 500), ui::Point(220, 500), 12, 0.3);
    host->advance(0.5);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(NavigationTest, BackOnAPresentedScreenDismissesIt)
{
    pushPlain(1);
    // A pushed screen is no full player; one presented over the tab is.
    EXPECT_FALSE(app->isShowingFullPlayer(*nav));
    // root now names the pushed screen, which presents a second navigation controller.
    root = nav->topViewController();
    auto presentedRoot = screen();
    auto presented = std::make_shared<OVNavController>(presentedRoot);
    root->presentViewController(presented, false);
    host->settle();
    ASSERT_EQ(root->presentedViewController(), presented);
    EXPECT_TRUE(app->isShowingFullPlayer(*nav));
    auto pushed = screen();
    presented->pushViewController(pushed, false);
    host->settle();
    // Back on a pushed screen pops it inside the presented controller. Back on that controller's
    // root dismisses the whole presentation.
    ViewControllerBase::backAction(*pushed);
    host->advance(0.5);
    EXPECT_EQ(presented->viewControllers().size(), 1u);
    EXPECT_EQ(root->presentedViewController(), presented);
    ViewControllerBase::backAction(*presentedRoot);
    host->advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

// One picture per level below the top, whichever way levels go.
TEST_F(NavigationTest, PicturesFollowTheStack)
{
    // Three pushes give 3 pictures and the pop to root gives 0. Two pushes then one pop leave 1;
    // two more pushes and a pop to index 1 give a stack of 2, so again 1.
    pushPlain(3);
    EXPECT_EQ(nav->mScreenShots.size(), 3u);
    nav->popToRootViewControllerAnimated(false);
    EXPECT_EQ(nav->mScreenShots.size(), 0u);
    pushPlain(2);
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(nav->mScreenShots.size(), 1u);
    auto middle = nav->viewControllers()[1];
    pushPlain(2);
    nav->popToViewController(middle, false);
    EXPECT_EQ(nav->mScreenShots.size(), 1u);
    // A controller not on the stack changes nothing.
    EXPECT_TRUE(nav->popToViewController(screen(), false).empty());
    EXPECT_EQ(nav->mScreenShots.size(), 1u);
}

TEST_F(NavigationTest, SwipeRecognisesTogetherOnlyWithAListAtItsLeftEdge)
{
    auto table = std::make_shared<ui::TableView>(ui::Rect(0, 0, 300, 300));
    auto collection = std::make_shared<ui::CollectionView>(ui::Rect(0, 0, 300, 300),
                                                           std::make_shared<ui::CollectionViewFlowLayout>());
    auto atEdge = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, 300, 300));
    // The content is wider than the frame, so it can scroll sideways. atEdge is at offset 0 and
    // recognises together; scrolled, at 40, does not. The table and collection do not even at
    // offset 0.
    atEdge->setContentSize(ui::Size(900, 300));
    auto scrolled = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, 300, 300));
    scrolled->setContentSize(ui::Size(900, 300));
    scrolled->setContentOffset(ui::Point(40, 0));
    auto plain = std::make_shared<ui::View>(ui::Rect(0, 0, 300, 300));
    const std::pair<std::shared_ptr<ui::View>, bool> cases[] = {
        {table, false}, {collection, false}, {atEdge, true}, {scrolled, false}, {plain, false},
    };
    for (const auto& [view, together] : cases) {
        // A fresh pan recognizer is attached to each view, so the answer depends only on that
        // view.
        auto other = std::make_shared<ui::PanGestureRecognizer>();
        view->addGestureRecognizer(other);
        EXPECT_EQ(nav->gestureRecognizerShouldRecognizeSimultaneously(*nav->recognizer, *other), together);
    }
}

TEST_F(NavigationTest, RunningRequestsAndObservers)
{
    auto page = screen();
    auto a = std::make_shared<NotedTask>();
    auto b = std::make_shared<NotedTask>();
    ViewControllerBase::addOperation(*page, a);
    // A null operation is not stored, so the count stays at 2.
    ViewControllerBase::addOperation(*page, nullptr);
    ViewControllerBase::addOperation(*page, b);
    EXPECT_EQ(ViewControllerBase::operationArray(*page).size(), 2u);
    // Clearing cancels every stored task and then empties the list.
    ViewControllerBase::clearOperationArray(*page);
    EXPECT_TRUE(a->cancelled && b->cancelled);
    EXPECT_TRUE(ViewControllerBase::operationArray(*page).empty());

    auto& center = base::NotificationCenter::defaultCenter();
    ViewControllerBase::addNotificationCenter(*page);
    // The second call adds no observer, so a single background notice toggles the flag once.
    ViewControllerBase::addNotificationCenter(*page); // once, not twice
    EXPECT_EQ(center.observerCount(kApplicationDidEnterBackgroundNotification), 1u);
    center.post(kApplicationDidEnterBackgroundNotification);
    EXPECT_TRUE(ViewControllerBase::isBackground(*page));
    center.post(kApplicationWillEnterForegroundNotification);
    EXPECT_FALSE(ViewControllerBase::isBackground(*page));
    ViewControllerBase::removeNotificationCenter(*page);
    center.post(kApplicationDidEnterBackgroundNotification);
    // After removal, the background notice no longer reaches the screen.
    EXPECT_FALSE(ViewControllerBase::isBackground(*page));

    // Wi-Fi and the mobile network reach the screen; the loss of the network does not.
    struct Watcher : ui::ViewController, ViewControllerBase::Observer {
        void showNetworkChangeAlert(const base::Notification& n) override { seen.push_back(n.name); }
        std::vector<std::string> seen;
    };
    auto watcher = ui::ViewController::make<Watcher>();
    // Only the Wi-Fi and mobile network notices reach showNetworkChangeAlert; the no-network
    // notice posted between them is not delivered.
    ViewControllerBase::registerNetStatusNotification(*watcher);
    center.post(ViewControllerBase::kNetworkChangedReachableViaWIFINotification);
    center.post(kNetworkChangedReachableViaNoNetNotification);
    center.post(ViewControllerBase::kNetworkChangedReachableViaWWANNotification);
    EXPECT_EQ(watcher->seen,
              (std::vector<std::string>{"NetworkChangedReachableViaWIFI", "NetworkChangedReachableViaWWAN"}));
}

// A swipe halfway: the screen below shows at its parallax place on the left.
TEST_F(NavigationTest, SnapshotOfASwipeHalfway)
{
    // The stack is rebuilt after each useProfile so its views are laid out at that profile's
    // width.
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        root = coloured(ui::Color(0.2, 0.4, 0.9, 1));
        nav = std::make_shared<OVNavController>(root);
        host->window()->setRootViewController(nav);
        host->settle();
        nav->pushViewController(coloured(ui::Color(0.95, 0.6, 0.1, 1)), false);
        host->settle();
        const double w = base::DeviceProfile::current().pointWidth;
        nav->didHandlePanGesture(ui::GestureRecognizerState::Began, ui::Point(10, 300));
        // The finger moves w / 2, so the dragged screen's left edge sits at mid-screen.
        nav->didHandlePanGesture(ui::GestureRecognizerState::Changed, ui::Point(10 + w / 2, 300));
        host->settle();
        const std::string file = snapshotFile(std::string("shell-swipe-halfway-") + mode);
        EXPECT_TRUE(ui::snapshot(*host->window(), file));
        auto picture = ui::HeadlessHost::renderScreen();
        ASSERT_TRUE(picture);
        const double s = picture->scale();
        // The points are sampled at a quarter and three quarters of the width and y 600, scaled to
        // pixels. With w 375 and scale 2 that is x 187 and 562, y 1200.
        const auto left = testsupport::rgbAt(*picture, int(w * 0.25 * s), int(600 * s));
        const auto right = testsupport::rgbAt(*picture, int(w * 0.75 * s), int(600 * s));
        EXPECT_LT(left.r, 100);
        EXPECT_GT(left.b, 180); // the blue screen below
        EXPECT_GT(right.r, 200);
        EXPECT_LT(right.b, 80); // the orange screen being dragged
        // The swipe is cancelled and the slide-back awaited, so the next profile starts from a
        // still stack.
        nav->didHandlePanGesture(ui::GestureRecognizerState::Cancelled, ui::Point(10 + w / 2, 300));
        host->advance(0.5);
    }
}
