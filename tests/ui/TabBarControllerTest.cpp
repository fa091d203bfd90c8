/*
 * Tests TabBarController holding three navigation controllers, each wrapping a titled root view
 * controller, shown on the ScreenTest host. Taps on the bar's buttons go through the delegate's
 * should and did calls, while selection from code calls neither. Tapping the current tab takes its
 * stack back to the root, a hidden bar gives its height to the content, and replacing the
 * controllers keeps the selected one. The test delegate logs each call with the title and the
 * tab's selectedIndex at that moment, so the log shows whether the index had changed yet.
 */
#include <gtest/gtest.h>

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "tests/ui/ViewControllerTestSupport.h"

using namespace ui;

namespace {

using Log = std::vector<std::string>;

struct TabBarControllerTestDelegate : TabBarControllerDelegate {
    Log calls;
    bool allow = true;
    bool tabBarControllerShouldSelect(TabBarController& tab, ViewController& vc) override
    {
        // At "should" time selectedIndex is still the old index.
        calls.push_back("should " + vc.title() + " from " + std::to_string(tab.selectedIndex()));
        // Returning false vetoes the tap's selection.
        return allow;
    }
    void tabBarControllerDidSelect(TabBarController& tab, ViewController& vc) override
    {
        calls.push_back("did " + vc.title() + " at " + std::to_string(tab.selectedIndex()));
    }
};

class TabBarTest : public uitest::ScreenTest {
public:
    std::shared_ptr<TabBarController> tab = std::make_shared<TabBarController>();
    std::shared_ptr<TabBarControllerTestDelegate> delegate = std::make_shared<TabBarControllerTestDelegate>();
    std::vector<std::shared_ptr<NavigationController>> navs;

    void SetUp() override
    {
        ScreenTest::SetUp();
        std::vector<std::shared_ptr<ViewController>> list;
        for (const char* name : {"首页", "新闻", "直播"}) {
            auto root = std::make_shared<ViewController>();
            root->setTitle(name);
            auto nav = std::make_shared<NavigationController>(root);
            nav->setTitle(name);
            navs.push_back(nav);
            list.push_back(nav);
        }
        tab->setViewControllers(list);
        tab->setDelegate(delegate);
        setRoot(tab);
    }
    // Taps the centre of that tab's button through the host, so selection goes through hit testing
    // as a finger would.
    void tapTab(size_t index) { host->tap(centerOf(*tab->tabBar()->buttonAt(index))); }
};

TEST_F(TabBarTest, TapsAskAndTellTheDelegateCodeDoesNot)
{
    EXPECT_EQ(tab->selectedIndex(), 0);
    EXPECT_EQ(tab->tabBar()->items().size(), 3u);
    EXPECT_EQ(tab->tabBar()->items()[1]->title(), "新闻");

    tapTab(1);
    EXPECT_EQ(tab->selectedIndex(), 1);
    EXPECT_EQ(tab->tabBar()->selectedItem(), navs[1]->tabBarItem());
    // "should" sees the old index 0, and "did" sees the new index 1.
    EXPECT_EQ(delegate->calls, (Log{"should 新闻 from 0", "did 新闻 at 1"}));

    delegate->calls.clear();
    tab->setSelectedIndex(2);
    // Selection from code changes the tab silently; neither delegate call is made.
    tab->setSelectedViewController(navs[0]);
    EXPECT_EQ(tab->selectedIndex(), 0);
    EXPECT_TRUE(delegate->calls.empty());

    delegate->allow = false;
    tapTab(2);
    EXPECT_EQ(tab->selectedIndex(), 0);
    EXPECT_EQ(delegate->calls, (Log{"should 直播 from 0"}));
    // After a vetoed tap, tab 0's view stays in the tab's view, and tab 2's view, if loaded at
    // all, has no superview.
    EXPECT_EQ(navs[0]->view()->superview(), tab->view()) << "the shown tab's view stays";
    EXPECT_EQ(navs[2]->viewIfLoaded()->superview(), nullptr);
}

TEST_F(TabBarTest, TappingTheSelectedTabTakesItsStackBackToTheRoot)
{
    navs[0]->pushViewController(std::make_shared<ViewController>(), false);
    host->settle();
    // Tapping the selected tab still asks and tells the delegate, with index 0 both times, and
    // pops the pushed controller.
    tapTab(0);
    // Gives the pop time to finish before the stack is checked.
    wait(1);
    EXPECT_EQ(navs[0]->viewControllers().size(), 1u);
    EXPECT_EQ(delegate->calls, (Log{"should 首页 from 0", "did 首页 at 0"}));
}

TEST_F(TabBarTest, HiddenBarGivesItsPlaceToTheContent)
{
    auto root = navs[0]->topViewController();
    root->setEdgesForExtendedLayout(RectEdgeNone);
    host->settle();
    // With no extended edges, the root view starts under the 64-point top bar and is 554 high,
    // ending at 618. With the bar hidden it grows to 603 and ends at 667, taking the bar's 49
    // points.
    EXPECT_EQ(root->view()->frame(), Rect(0, 64, 375, 554));
    // the app hides the bar itself (full screen) and lays a band of its own over it
    tab->tabBar()->setHidden(true);
    host->settle();
    EXPECT_EQ(root->view()->frame(), Rect(0, 64, 375, 603));
    tab->tabBar()->setHidden(false);
    auto band = std::make_shared<View>(Rect(0, -5, 375, 5));
    // The band sits just above the bar, at y = -5 in the bar's coordinates.
    tab->tabBar()->addSubview(band);
    tab->tabBar()->items()[1]->setBadgeValue("3");
    host->settle();
    EXPECT_EQ(root->view()->frame(), Rect(0, 64, 375, 554));
    // A badge change lays out the bar again, and the app's band must still be its last subview.
    EXPECT_EQ(tab->tabBar()->subviews().back(), band) << "the app's band stays over the buttons";
}

TEST_F(TabBarTest, ReplacingTheControllersKeepsTheSelectedOne)
{
    tab->setSelectedIndex(2);
    auto extra = std::make_shared<ViewController>();
    tab->setViewControllers({navs[2], extra});
    // navs[2] is first in the new list, so the selection follows it to index 0.
    EXPECT_EQ(tab->selectedIndex(), 0);
    EXPECT_EQ(tab->selectedViewController(), navs[2]);
    // A controller dropped from the list loses its parent, while the added one gets the tab bar
    // controller.
    EXPECT_EQ(navs[0]->parent(), nullptr);
    EXPECT_EQ(extra->tabBarController(), tab);
    // An index past the end is ignored and the selection stays at 0.
    tab->setSelectedIndex(7);
    EXPECT_EQ(tab->selectedIndex(), 0);
}

} // namespace
