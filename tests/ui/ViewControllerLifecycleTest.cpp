/*
 * Checks the order in which view controllers hear load, appear and disappear calls as navigation
 * stacks push and pop, tab bars switch, controllers present and dismiss, children come and go and
 * the window's root changes. Every controller is a RecordingController writing "name.call" into
 * one shared log, and the fixture keeps each one by name so later steps and checks can reach it.
 * Table rows run arrange, clear the log, run act, let a second pass and compare the whole log. The
 * single tests below also check the timing inside animations and requests that are refused or have
 * nothing to act on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "tests/ui/ViewControllerTestSupport.h"

using namespace ui;
using uitest::RecordingController;

namespace {

using Log = std::vector<std::string>;

class LifecycleTest : public uitest::ScreenTest {
public:
    // Shared with every controller make() creates, so one vector holds the calls of all of them,
    // interleaved in the order they happened.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    // Keyed by the name given to make(); making a second controller with the same name replaces
    // the entry, so names should stay unique within a test.
    std::map<std::string, std::shared_ptr<RecordingController>> vc;

    std::shared_ptr<RecordingController> make(const std::string& name)
    {
        auto c = std::make_shared<RecordingController>(name, log);
        vc[name] = c;
        return c;
    }
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<TabBarController> tab;

    // A navigation controller as the window's root, holding the named controllers.
    void navWith(std::initializer_list<const char*> names)
    {
        nav = std::make_shared<NavigationController>();
        NavigationController::ControllerList list;
        for (auto n : names)
            list.push_back(make(n));
        // The stack is set before the navigation controller goes on screen, so only its top
        // controller loads and is told it appears.
        nav->setViewControllers(list);
        setRoot(nav);
    }
};

// One row of the order table: arrange builds the starting screen, act does the step under test,
// and expected is the whole log that step alone must produce.
struct ViewControllerLifecycleTestCase {
    const char* name;
    std::function<void(LifecycleTest&)> arrange;
    std::function<void(LifecycleTest&)> act;
    Log expected;
};

// Lets gtest print a case by its name in failure messages instead of dumping the object's bytes.
void PrintTo(const ViewControllerLifecycleTestCase& c, std::ostream* os)
{
    *os << c.name;
}

class LifecycleOrder : public LifecycleTest, public ::testing::WithParamInterface<ViewControllerLifecycleTestCase> { };

TEST_P(LifecycleOrder, CallsComeInOrder)
{
    const ViewControllerLifecycleTestCase& c = GetParam();
    c.arrange(*this);
    // Drops what arrange logged, which is why Push expects B.didLoad but no A.didLoad.
    log->clear();
    c.act(*this);
    // One second lets animated and unanimated steps alike run to the end, so each row expects a
    // complete log whatever its animation flag.
    wait(1); // animations and their completions
    EXPECT_EQ(*log, c.expected);
}

const ViewControllerLifecycleTestCase kCases[] = {
    {"Push",
     [](LifecycleTest& t) { t.navWith({"A"}); },
     [](LifecycleTest& t) { t.nav->pushViewController(t.make("B"), false); },
     {"B.didLoad", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}},
    {"PushAnimated",
     [](LifecycleTest& t) { t.navWith({"A"}); },
     [](LifecycleTest& t) { t.nav->pushViewController(t.make("B"), true); },
     {"B.didLoad", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}},
    {"Pop",
     [](LifecycleTest& t) {
         // A sits under B and was never shown, so its view first loads when the pop uncovers it;
         // hence A.didLoad leads this row's log.
         t.navWith({"A", "B"});
     },
     [](LifecycleTest& t) { t.nav->popViewControllerAnimated(true); },
     {"A.didLoad", "B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}},
    {"PopAfterBothShown",
     [](LifecycleTest& t) {
         t.navWith({"A"});
         t.nav->pushViewController(t.make("B"), false);
     },
     [](LifecycleTest& t) { t.nav->popViewControllerAnimated(false); },
     {"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}},
    {"PopToRoot",
     [](LifecycleTest& t) {
         t.navWith({"A"});
         t.nav->pushViewController(t.make("B"), false);
         // B sits between A and C and is not on screen during the pop to root, so it gets no calls
         // at all.
         t.nav->pushViewController(t.make("C"), false);
     },
     [](LifecycleTest& t) { t.nav->popToRootViewControllerAnimated(true); },
     {"C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"}},
    {"TabSwitch",
     [](LifecycleTest& t) {
         t.tab = std::make_shared<TabBarController>();
         // X's view loads only when its tab is selected, as the X.didLoad in this row's log shows.
         t.tab->setViewControllers({t.make("A"), t.make("X")});
         t.setRoot(t.tab);
     },
     [](LifecycleTest& t) { t.tab->setSelectedIndex(1); },
     {"X.didLoad", "A.willDisappear", "X.willAppear", "A.didDisappear", "X.didAppear"}},
    {"TabSwitchThroughNavigation",
     [](LifecycleTest& t) {
         t.tab = std::make_shared<TabBarController>();
         t.tab->setViewControllers({std::make_shared<NavigationController>(t.make("A")),
                                    std::make_shared<NavigationController>(t.make("X"))});
         t.setRoot(t.tab);
         // Switching here loads and shows X during arrange, so the switch back logs no didLoad for
         // either controller.
         t.tab->setSelectedIndex(1);
     },
     [](LifecycleTest& t) { t.tab->setSelectedIndex(0); },
     {"X.willDisappear", "A.willAppear", "X.didDisappear", "A.didAppear"}},
    {"Present",
     [](LifecycleTest& t) { t.setRoot(t.make("A")); },
     [](LifecycleTest& t) {
         // Presenting covers A: A's didDisappear comes only after P has appeared, and the
         // completion runs last.
         t.vc["A"]->presentViewController(t.make("P"), true, [&t] { t.log->push_back("completion"); });
     },
     {"P.didLoad", "A.willDisappear", "P.willAppear", "P.didAppear", "A.didDisappear", "completion"}},
    {"Dismiss",
     [](LifecycleTest& t) {
         t.setRoot(t.make("A"));
         // Dismissal mirrors presenting: A fully appears before P hears didDisappear, then the
         // completion runs.
         t.vc["A"]->presentViewController(t.make("P"), false);
     },
     [](LifecycleTest& t) { t.vc["P"]->dismissViewController(true, [&t] { t.log->push_back("completion"); }); },
     {"P.willDisappear", "A.willAppear", "A.didAppear", "P.didDisappear", "completion"}},
    {"PresentFromInsideNavigation",
     [](LifecycleTest& t) { t.navWith({"A"}); },
     [](LifecycleTest& t) {
         auto presented = std::make_shared<NavigationController>(t.make("P"));
         t.vc["A"]->presentViewController(presented, false);
     },
     {"P.didLoad", "A.willDisappear", "P.willAppear", "P.didAppear", "A.didDisappear"}},
    {"DismissFromInsidePresentedNavigation",
     [](LifecycleTest& t) {
         t.navWith({"A"});
         t.vc["A"]->presentViewController(std::make_shared<NavigationController>(t.make("P")), false);
     },
     [](LifecycleTest& t) { t.vc["P"]->dismissViewController(false); },
     {"P.willDisappear", "A.willAppear", "A.didAppear", "P.didDisappear"}},
    {"RootSwap",
     [](LifecycleTest& t) { t.setRoot(t.make("A")); },
     [](LifecycleTest& t) { t.setRoot(t.make("B")); },
     {"B.didLoad", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}},
};

// Each instance is named after its row's name string, so those names must be unique and made only
// of letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Controllers, LifecycleOrder, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ViewControllerLifecycleTestCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(LifecycleTest, AnimatedPushTellsDidOnlyWhenTheAnimationEnds)
{
    navWith({"A"});
    log->clear();
    nav->pushViewController(make("B"), true);
    // Right after an animated push only the will-calls have run, yet the stack already reports B
    // as its top.
    EXPECT_EQ(*log, (Log{"B.didLoad", "A.willDisappear", "B.willAppear"}));
    EXPECT_TRUE(nav->isTransitioning());
    EXPECT_EQ(nav->topViewController(), vc["B"]);
    wait(NavigationController::kTransitionDuration);
    EXPECT_EQ(log->size(), 5u);
    EXPECT_FALSE(nav->isTransitioning());
    // A stays loaded, but once the transition ends its view no longer has a superview.
    EXPECT_EQ(vc["A"]->viewIfLoaded()->superview(), nullptr) << "the covered view leaves the screen";
}

TEST_F(LifecycleTest, PushDuringAnimationCompletesTheEarlierOneFirst)
{
    navWith({"A"});
    log->clear();
    nav->pushViewController(make("B"), true);
    // A second animated push while B's animation runs first finishes that transition, delivering
    // A.didDisappear and B.didAppear before any of C's calls.
    nav->pushViewController(make("C"), true);
    EXPECT_EQ(*log,
              (Log{"B.didLoad", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear", "C.didLoad",
                   "B.willDisappear", "C.willAppear"}));
    wait(1);
    EXPECT_EQ(log->back(), "C.didAppear");
    EXPECT_EQ(nav->viewControllers().size(), 3u);
}

TEST_F(LifecycleTest, ViewLoadsOnFirstAccessOnly)
{
    auto a = make("A");
    EXPECT_FALSE(a->isViewLoaded());
    auto v = a->view();
    EXPECT_EQ(*log, (Log{"A.didLoad"}));
    // view() loads only on its first call; later calls return the same view and log nothing more.
    EXPECT_EQ(a->view(), v);
    EXPECT_EQ(log->size(), 1u);
    EXPECT_EQ(v->owningResponder().get(), a.get());
}

TEST_F(LifecycleTest, ControllersOffScreenAreNotTold)
{
    // a stack changed before its navigation controller shows says nothing; showing it
    // tells the top one only
    auto n = std::make_shared<NavigationController>(make("A"));
    // Pushed while the navigation controller is off screen, so neither controller loads or logs.
    n->pushViewController(make("B"), false);
    EXPECT_TRUE(log->empty());
    setRoot(n);
    EXPECT_EQ(*log, (Log{"B.didLoad", "B.willAppear", "B.didAppear"}));
    // A belongs to n although it was never loaded.
    EXPECT_EQ(vc["A"]->navigationController(), n);
}

TEST_F(LifecycleTest, OverFullScreenPresentationLeavesThePresenterShown)
{
    setRoot(make("A"));
    auto p = make("P");
    // With OverFullScreen the presenter stays visible under P, so A gets no disappear or appear
    // calls on present or dismiss.
    p->setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    log->clear();
    vc["A"]->presentViewController(p, false);
    p->dismissViewController(false);
    EXPECT_EQ(*log, (Log{"P.didLoad", "P.willAppear", "P.didAppear", "P.willDisappear", "P.didDisappear"}));
}

TEST_F(LifecycleTest, PresentingTwiceIsRefusedAndDismissingNothingCompletes)
{
    setRoot(make("A"));
    auto p = make("P");
    vc["A"]->presentViewController(p, false);
    bool second = false;
    // A already presents P, so this second request is refused and its completion has not run.
    vc["A"]->presentViewController(make("Q"), false, [&] { second = true; });
    EXPECT_FALSE(second);
    EXPECT_EQ(vc["A"]->presentedViewController(), p);
    EXPECT_EQ(p->presentingViewController(), vc["A"]);
    p->dismissViewController(false);
    EXPECT_EQ(vc["A"]->presentedViewController(), nullptr);
    bool completed = false;
    // A presents nothing now; dismissing still calls the completion at once.
    vc["A"]->dismissViewController(false, [&] { completed = true; });
    EXPECT_TRUE(completed);
}

TEST_F(LifecycleTest, ChildControllersFollowTheirParent)
{
    auto parent = make("Parent");
    setRoot(parent);
    auto child = make("Child");
    log->clear();
    // Manual containment in the order it needs: add the child, put its view into the parent's
    // view, then tell it it moved.
    parent->addChildViewController(child);
    parent->view()->addSubview(child->view());
    child->didMoveToParentViewController(parent.get());
    EXPECT_EQ(*log, (Log{"Child.didLoad", "Child.willAppear", "Child.didAppear"}));
    log->clear();
    parent->presentViewController(make("P"), false);
    // Presenting over the parent passes each call on to the child right after the parent's own.
    EXPECT_EQ(*log,
              (Log{"P.didLoad", "Parent.willDisappear", "Child.willDisappear", "P.willAppear", "P.didAppear",
                   "Parent.didDisappear", "Child.didDisappear"}));
    EXPECT_EQ(child->parent(), parent);
    log->clear();
    vc["P"]->dismissViewController(false);
    // Removal runs in the reverse order: announce, take the view out, then unlink; taking out the
    // visible view gives the child its disappear calls.
    child->willMoveToParentViewController(nullptr);
    child->view()->removeFromSuperview();
    child->removeFromParentViewController();
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_TRUE(parent->childViewControllers().empty());
    EXPECT_EQ(*log,
              (Log{"P.willDisappear", "Parent.willAppear", "Child.willAppear", "Parent.didAppear", "Child.didAppear",
                   "P.didDisappear", "Child.willDisappear", "Child.didDisappear"}));
}

} // namespace
