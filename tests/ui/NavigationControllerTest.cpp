/*
 * Tests NavigationController through a test screen host. The areas covered are bar titles, back
 * buttons and bar button item layout, how content frames leave out the navigation and tab bars,
 * hiding the tab bar for pushed screens, the edge-drag pop and an app-owned pan used in its place,
 * layer transitions, and animated bar hiding. Each test builds RecordingController screens with
 * make, and these screens share one log of appearance calls. It then sets the root through
 * ScreenTest and drives touches and time with host->tap, host->drag, host->settle and wait. Last,
 * it checks frames, stack contents and the log.
 */
#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Transition.h"
#include "tests/ui/ViewControllerTestSupport.h"

using namespace ui;
using uitest::RecordingController;

namespace {

using Log = std::vector<std::string>;

// The app's kind of navigation controller: its own push and pop.
class CountingNavigation : public NavigationController {
public:
    using NavigationController::NavigationController;
    // Every pop that reaches this virtual raises pops before the base class does the pop,
    // including the bar's back button in BarShowsTitleBackButtonAndItems, so a test can tell that
    // the app's override was used.
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated) override
    {
        ++pops;
        return NavigationController::popViewControllerAnimated(animated);
    }
    // Counts pops since construction; nothing resets it.
    int pops = 0;
};

class NavigationTest : public uitest::ScreenTest {
public:
    // Shared with every controller make creates, so one vector records the calls of all screens in
    // order; tests clear it to look at a single step.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    // The title is set to the name so the navigation bar's title label shows it, and log entries
    // carry the same name.
    std::shared_ptr<RecordingController> make(const std::string& name)
    {
        auto c = std::make_shared<RecordingController>(name, log);
        c->setTitle(name);
        return c;
    }
};

TEST_F(NavigationTest, BarShowsTitleBackButtonAndItems)
{
    auto a = make("首页");
    auto nav = std::make_shared<CountingNavigation>(a);
    setRoot(nav);
    auto bar = nav->navigationBar();
    // The bar sits below a 20-point status bar, so its bottom edge is at 64, the content offset
    // the other tests expect.
    EXPECT_EQ(bar->frame(), Rect(0, 20, 375, 44));
    EXPECT_EQ(bar->titleLabel()->text(), "首页");
    // The root screen has nothing to go back to.
    EXPECT_FALSE(bar->isBackButtonShown());

    auto b = make("详情");
    nav->pushViewController(b, false);
    host->settle();
    EXPECT_EQ(bar->titleLabel()->text(), "详情");
    ASSERT_TRUE(bar->isBackButtonShown());
    // Even with a back button on the left, the title stays centred on the 375-wide bar, within one
    // point of 187.5.
    EXPECT_NEAR(bar->titleLabel()->frame().midX(), 187.5, 1);

    // the app's usual items: a negative fixed space pulls its custom view to the edge
    auto custom = std::make_shared<View>(Rect(0, 0, 40, 30));
    // Hiding the back button frees the left side for the custom items set next.
    b->navigationItem()->setHidesBackButton(true);
    b->navigationItem()->setLeftBarButtonItems({BarButtonItem::fixedSpace(-20), BarButtonItem::withCustomView(custom)});
    int shares = 0;
    b->navigationItem()->setRightBarButtonItem(
        BarButtonItem::withTitle("分享", BarButtonItemStyle::Plain, [&](BarButtonItem&) { ++shares; }));
    host->settle();
    EXPECT_FALSE(bar->isBackButtonShown());
    // The -20 fixed space shifts the custom view 20 points left of the edge margin; its y of 7
    // centres a 30-tall view in the 44-tall bar, (44 - 30) / 2.
    EXPECT_EQ(custom->frame(), Rect(bar->edgeMargin() - 20, 7, 40, 30));
    auto share = bar->viewForItem(b->navigationItem()->rightBarButtonItem().get());
    ASSERT_TRUE(share);
    // The right item's view ends one edge margin in from the bar's right side.
    EXPECT_NEAR(share->frame().maxX(), 375 - bar->edgeMargin(), 0.5);
    // The tap has to reach the item's action closure, which counts shares by reference.
    host->tap(centerOf(*share));
    EXPECT_EQ(shares, 1);

    // the back button pops through the app's own pop
    b->navigationItem()->setHidesBackButton(false);
    // An empty list of left items lets the back button show again.
    b->navigationItem()->setLeftBarButtonItems({});
    host->settle();
    ASSERT_TRUE(bar->isBackButtonShown());
    host->tap(centerOf(*bar->backButton()));
    // One second lets the pop finish before the stack is checked.
    wait(1);
    EXPECT_EQ(nav->pops, 1);
    EXPECT_EQ(nav->topViewController(), a);
    // Once popped, b no longer reports a navigation controller.
    EXPECT_EQ(b->navigationController(), nullptr);
}

TEST_F(NavigationTest, ContentLeavesOutTheBarsItDoesNotExtendUnder)
{
    auto tab = std::make_shared<TabBarController>();
    auto a = make("A");
    auto nav = std::make_shared<NavigationController>(a);
    tab->setViewControllers({nav});
    setRoot(tab);
    // Cases run in order against the same a and nav, so each one sets all three inputs rather than
    // relying on the case before it.
    struct Case {
        const char* name;
        unsigned edges;
        bool translucent;
        bool barHidden;
        Rect frame;
    } cases[] = {
        {"under both bars", RectEdgeAll, true, false, Rect(0, 0, 375, 667)},
        {"no extended edges", RectEdgeNone, true, false, Rect(0, 64, 375, 554)},
        {"opaque navigation bar", RectEdgeAll, false, false, Rect(0, 64, 375, 603)},
        {"navigation bar hidden", RectEdgeNone, true, true, Rect(0, 0, 375, 618)},
    };
    // Worked frames, with the bar at 20..64 and the 49-tall tab bar at 618..667: no extended edges
    // gives y 64 and height 667 - 64 - 49 = 554; an opaque bar still starts content at 64, but it
    // runs to the bottom, 667 - 64 = 603; a hidden bar starts content at 0 and stops it at the tab
    // bar, 618.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        a->setEdgesForExtendedLayout(c.edges);
        nav->navigationBar()->setTranslucent(c.translucent);
        nav->setNavigationBarHidden(c.barHidden, false);
        // settle applies layout after all three settings have changed and before the frame is
        // read.
        host->settle();
        EXPECT_EQ(a->view()->frame(), c.frame);
    }
}

TEST_F(NavigationTest, PushedScreenCanHideTheTabBarUntilPopped)
{
    auto tab = std::make_shared<TabBarController>();
    auto a = make("A");
    auto nav = std::make_shared<NavigationController>(a);
    tab->setViewControllers({nav, make("B")});
    setRoot(tab);
    EXPECT_TRUE(tab->isTabBarShown());
    // 618 is 667 minus the 49-point tab bar.
    EXPECT_EQ(tab->tabBar()->frame(), Rect(0, 618, 375, 49));

    auto detail = make("detail");
    detail->setHidesBottomBarWhenPushed(true);
    detail->setEdgesForExtendedLayout(RectEdgeNone);
    nav->pushViewController(detail, false);
    host->settle();
    EXPECT_FALSE(tab->isTabBarShown());
    EXPECT_TRUE(tab->tabBar()->isHidden());
    // With no extended edges the detail starts below the 64-point bar and, with the tab bar gone,
    // runs to the bottom: 667 - 64 = 603.
    EXPECT_EQ(detail->view()->frame(), Rect(0, 64, 375, 603));
    // still hidden for a screen pushed after it
    nav->pushViewController(make("more"), false);
    EXPECT_FALSE(tab->isTabBarShown());
    // Popping back to the root, which did not ask to hide it, brings the tab bar back and unhides
    // its view.
    nav->popToRootViewControllerAnimated(false);
    EXPECT_TRUE(tab->isTabBarShown());
    EXPECT_FALSE(tab->tabBar()->isHidden());
}

TEST_F(NavigationTest, EdgeDragPopsOrSnapsBack)
{
    auto a = make("A");
    auto nav = std::make_shared<NavigationController>(a);
    setRoot(nav);
    // The popping drag crosses more than half the 375-point width (5 to 300). The short one moves
    // 55 points in a full second and snaps back, so its log shows the transition begun, then
    // reversed, with did calls only for the reversed pair. A drag starting at x 100 is not an edge
    // drag and logs nothing.
    struct Case {
        const char* name;
        Point from, to;
        double seconds;
        bool pops;
        Log calls;
    } cases[] = {
        {"past half the width",
         {5, 300},
         {300, 300},
         0.5,
         true,
         {"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}},
        {"short and slow",
         {5, 300},
         {60, 300},
         1.0,
         false,
         {"B.willDisappear", "A.willAppear", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}},
        {"not from the edge", {100, 300}, {370, 300}, 0.5, false, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round pushes a fresh B and ends with popToRoot, so every case starts from the stack
        // [A, B].
        nav->pushViewController(make("B"), false);
        host->settle();
        // Clearing after settle keeps the push's own appearance calls out of the comparison.
        log->clear();
        host->drag(c.from, c.to, 10, c.seconds);
        wait(1);
        EXPECT_EQ(nav->viewControllers().size(), c.pops ? 1u : 2u);
        EXPECT_EQ(*log, c.calls);
        if (!c.pops) {
            // A B that snapped back, or was never moved, is left at x 0, fully in place.
            EXPECT_EQ(nav->topViewController()->view()->frame().x(), 0);
        }
        nav->popToRootViewControllerAnimated(false);
    }
}

TEST_F(NavigationTest, AppCanTakeTheDragOver)
{
    auto a = make("A");
    auto nav = std::make_shared<NavigationController>(a);
    setRoot(nav);
    nav->pushViewController(make("B"), false);
    host->settle();
    // With the built-in edge pop off, only the app's pan below reacts to the drag.
    nav->interactivePopGestureRecognizer()->setEnabled(false);

    // the app's own full-screen pan, whose target is another object
    struct Target : base::Object {
        std::vector<GestureRecognizerState> states;
        double lastX = 0;
    };
    auto target = std::make_shared<Target>();
    auto pan = std::make_shared<PanGestureRecognizer>();
    pan->addTarget(target, [t = target.get(), n = nav.get()](GestureRecognizer& g) {
        t->states.push_back(g.state());
        // Translation is measured in nav's view coordinates, so a drag from x 100 to 250 ends at
        // 150.
        t->lastX = static_cast<PanGestureRecognizer&>(g).translationInView(n->view().get()).x;
        // Only a finished pan of more than 100 points pops, so the 150-point drag below takes B
        // off the stack.
        if (g.state() == GestureRecognizerState::Ended && t->lastX > 100)
            n->popViewControllerAnimated(false);
    });
    nav->view()->addGestureRecognizer(pan);
    host->drag({100, 300}, {250, 300}, 5, 0.3);
    // Began and Ended with at least one state between them.
    ASSERT_GE(target->states.size(), 3u);
    EXPECT_EQ(target->states.front(), GestureRecognizerState::Began);
    EXPECT_EQ(target->states.back(), GestureRecognizerState::Ended);
    EXPECT_DOUBLE_EQ(target->lastX, 150);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(NavigationTest, LayerTransitionReportsStartAndStop)
{
    auto nav = std::make_shared<NavigationController>(make("A"));
    setRoot(nav);
    Log events;
    // Linear timing makes progress proportional to elapsed time.
    auto moveIn = Transition::make(TransitionType::MoveIn, TransitionSubtype::FromRight, 0.3, TimingFunction::Linear);
    moveIn->onStart = [&] { events.push_back("start"); };
    moveIn->onStop = [&](bool finished) { events.push_back(finished ? "stop" : "stop-unfinished"); };
    Transition::add(*nav->view(), moveIn);
    nav->pushViewController(make("B"), false);
    EXPECT_TRUE(events.empty()) << "the start comes on the next turn of the loop";
    wait(0);
    EXPECT_EQ(events, Log{"start"});
    wait(0.2);
    // At 0.2 s into a 0.3 s linear transition, progress is 0.2 / 0.3, about 0.667.
    EXPECT_NEAR(moveIn->progress(), 0.2 / 0.3, 1e-6);
    wait(0.1);
    // After the full 0.3 s, onStop gets finished = true.
    EXPECT_EQ(events, (Log{"start", "stop"}));
    EXPECT_FALSE(Transition::running(*nav->view()));

    // a new transition under the same key stops the running one unfinished
    events.clear();
    auto reveal = Transition::make(TransitionType::Reveal, TransitionSubtype::FromLeft, 0.3);
    reveal->onStop = [&](bool finished) { events.push_back(finished ? "reveal-stop" : "reveal-unfinished"); };
    // moveIn is added right after reveal on the same view, so reveal's onStop gets false before
    // moveIn's start is reported; moveIn's closures still push into events, which they capture by
    // reference.
    Transition::add(*nav->view(), reveal);
    Transition::add(*nav->view(), moveIn);
    nav->popViewControllerAnimated(false);
    wait(1);
    // wait(1) outlasts the 0.3 s moveIn, so its stop comes finished.
    EXPECT_EQ(events, (Log{"reveal-unfinished", "start", "stop"}));
}

TEST_F(NavigationTest, BarHidesWithAnimation)
{
    auto a = make("A");
    // With no extended edges, the content's y follows the bar: 64 when shown, 0 when hidden.
    a->setEdgesForExtendedLayout(RectEdgeNone);
    auto nav = std::make_shared<NavigationController>(a);
    setRoot(nav);
    nav->setNavigationBarHidden(true, true);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_EQ(a->view()->frame().y(), 0) << "content moves at once";
    EXPECT_FALSE(nav->navigationBar()->isHidden()) << "the bar slides away first";
    // The bar's view is hidden only once the slide's duration has passed.
    wait(NavigationController::kHideShowBarDuration);
    EXPECT_TRUE(nav->navigationBar()->isHidden());
    // Showing without animation unhides the bar at once.
    nav->setNavigationBarHidden(false, false);
    EXPECT_FALSE(nav->navigationBar()->isHidden());
    EXPECT_EQ(a->view()->frame().y(), 64);
}

} // namespace
