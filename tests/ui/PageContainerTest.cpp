/*
 * Tests PageContainer, a horizontal pager with a title menu, and PageContainerController, which
 * shows child view controllers as its pages. Channels is both data source and delegate. It builds
 * menu buttons and ChannelPage views, taking them from the container's reuse queues first and
 * counting only new ones, and it logs appear, disappear and tap events in a short text form that
 * joined() drains. The fixture builds a 320 x 568 container over ten channels and reloads it, so
 * each test starts on page 0. The tests check that the menu selection and slider follow swipes,
 * taps and switchToIndex, that reload keeps a valid index, and that page controllers get
 * appearance calls.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/PageContainer.h"
#include "platform/ui/PageContainerController.h"
#include "tests/ui/ScrollTestSupport.h"

using namespace ui;

namespace {

// A page of a channel.
class ChannelPage : public View {
public:
    // Overwritten by pageAtIndex each time the page is handed out, so a reused page always names
    // its current channel.
    std::string channel;
};

class Channels : public PageContainerDataSource, public PageContainerDelegate {
public:
    std::vector<std::string> names;
    // Only newly built objects count; anything taken from a reuse queue does not.
    int pagesMade = 0, itemsMade = 0;
    std::vector<std::string> log;

    std::vector<std::string> menuTitles(PageContainer&) override { return names; }
    std::shared_ptr<View> menuItemAtIndex(PageContainer& c, int) override
    {
        if (auto item = c.dequeueReusableMenuItem("itemIdentifier"))
            return item;
        itemsMade++;
        auto button = std::make_shared<Button>();
        button->setTitleColor(Color::rgba255(54, 54, 54));
        // Selected titles get a colour of their own; the tests check selection through isSelected.
        button->setTitleColor(Color::rgba255(245, 67, 67), ControlStateSelected);
        PageContainer::setReuseIdentifier(*button, "itemIdentifier");
        return button;
    }
    std::shared_ptr<base::Object> pageAtIndex(PageContainer& c, int index) override
    {
        // The static cast relies on only ChannelPages being queued under this identifier.
        auto page = std::static_pointer_cast<ChannelPage>(c.dequeueReusablePage("channel.identifier"));
        if (!page) {
            pagesMade++;
            page = std::make_shared<ChannelPage>();
            PageContainer::setReuseIdentifier(*page, "channel.identifier");
        }
        // index is used unchecked, so it must be below names.size().
        page->channel = names[size_t(index)];
        return page;
    }
    void pageDidAppear(PageContainer&, base::Object& page, int index) override
    {
        // Appear entries read "+channel@index", disappear entries "-channel" and taps "tapN", the
        // forms the tests compare against.
        log.push_back("+" + static_cast<ChannelPage&>(page).channel + "@" + std::to_string(index));
    }
    void pageDidDisappear(PageContainer&, base::Object& page, int) override
    {
        log.push_back("-" + static_cast<ChannelPage&>(page).channel);
    }
    void menuItemSelected(PageContainer&, View&, int index) override { log.push_back("tap" + std::to_string(index)); }
};

class PageContainerTest : public uitest::ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        // 320 x 568, with a 64-point header, leaves 504 for the pages.
        container = std::make_shared<PageContainer>(Rect(0, 0, 320, 568));
        channels = std::make_shared<Channels>();
        for (int i = 0; i < 10; ++i)
            channels->names.push_back("频道" + std::to_string(i));
        container->setDataSource(channels);
        container->setDelegate(channels);
        container->setMenuBelowStatusBar(true);
        container->titleMenu()->setMenuInsets(EdgeInsets{0, 0, 0, 15});
        container->setRightMenuItem(std::make_shared<View>(Rect(0, 0, 34, 44)));
        root->addSubview(container);
        // reloadData comes last, after the data source, delegate and menu layout are set; it shows
        // page 0 and logs its appearance.
        container->reloadData();
    }
    // Joins the log with single spaces and empties it, so each check sees only events since the
    // previous call.
    std::string joined()
    {
        std::string s;
        for (auto& e : channels->log)
            s += (s.empty() ? "" : " ") + e;
        channels->log.clear();
        return s;
    }
    std::shared_ptr<Button> item(int i)
    {
        // The cast holds because menuItemAtIndex only ever returns Buttons.
        return std::static_pointer_cast<Button>(container->titleMenu()->itemAtIndex(i));
    }

    std::shared_ptr<PageContainer> container;
    std::shared_ptr<Channels> channels;
};

TEST_F(PageContainerTest, SwipesAndTapsKeepMenuAndPagesInStep)
{
    // the menu sits under the status bar, the pages under the menu
    EXPECT_EQ(container->headerView()->frame(), Rect(0, 0, 320, 64));
    // 568 - 64 = 504 of height for the page scroll view.
    EXPECT_EQ(container->pageScrollView()->frame(), Rect(0, 64, 320, 504));
    // This first appearance comes from reloadData in SetUp.
    EXPECT_EQ(joined(), "+频道0@0");
    EXPECT_TRUE(item(0)->isSelected());
    EXPECT_EQ(item(0)->currentTitle(), "频道0");

    // a swipe to the left shows the next page; the old one is reported gone first
    dragAndRest(Point{300, 300}, Point{100, 300});
    advance(2);
    EXPECT_EQ(container->currentIndex(), 1);
    EXPECT_EQ(joined(), "-频道0 +频道1@1");
    EXPECT_TRUE(item(1)->isSelected());
    EXPECT_FALSE(item(0)->isSelected());

    // a tap on a title: reported, then its page shows
    Rect f = container->titleMenu()->itemFrame(2);
    // The tap lands 22 points below the header's first 20, in the title row.
    tap(Point{f.midX(), 20 + 22});
    advance(2);
    EXPECT_EQ(container->currentIndex(), 2);
    // The tap is reported before the page change it causes.
    EXPECT_EQ(joined(), "tap2 -频道1 +频道2@2");
    EXPECT_TRUE(item(2)->isSelected());
    EXPECT_EQ(container->titleMenu()->slider()->frame().midX(), f.midX());
    auto page = std::static_pointer_cast<ChannelPage>(container->currentPage());
    EXPECT_EQ(page->channel, "频道2");
    // Pages lie side by side in the scroll content, so page 2 starts at 2 * 320 = 640.
    EXPECT_EQ(page->frame(), Rect(2 * 320, 0, 320, 504));

    // the current title again: only reported
    tap(Point{f.midX(), 42});
    advance(2);
    // Tapping the current title changes no page, so nothing appears or disappears.
    EXPECT_EQ(joined(), "tap2");

    // a far page from code: the menu scrolls its title into view
    container->switchToIndex(6, true);
    advance(2);
    EXPECT_EQ(joined(), "-频道2 +频道6@6");
    f = container->titleMenu()->itemFrame(6);
    // After scrolling, title 6 lies inside the 320-wide visible part of the strip, and the strip
    // is no longer at offset 0.
    double shown = container->titleMenu()->strip()->contentOffset().x;
    EXPECT_GT(shown, 0);
    EXPECT_GE(f.minX() - shown, 0);
    EXPECT_LE(f.maxX() - shown, 320);

    // pages are reused: only those on screen at once were ever made
    EXPECT_LE(channels->pagesMade, 3);

    // from code
    container->switchToIndex(9, false);
    // Without animation the switch is logged at once, with no advance needed.
    EXPECT_EQ(joined(), "-频道6 +频道9@9");
    // 42 is past the last index, 9, so the index stays at 9.
    container->switchToIndex(42, true);
    advance(2);
    EXPECT_EQ(container->currentIndex(), 9);
}

TEST_F(PageContainerTest, SliderFollowsADraggedPage)
{
    double a = container->titleMenu()->slider()->frame().midX();
    double b = container->titleMenu()->itemFrame(1).midX();
    // The touch is still down after this call and is lifted by touchUp below, so the slider can be
    // read mid-drag.
    drag(Point{300, 300}, Point{140, 300}, 0.5, 20, false);
    double mid = container->titleMenu()->slider()->frame().midX();
    EXPECT_GT(mid, a + 5);
    // The 5-point margins make sure the slider is between the two titles rather than at either
    // one.
    EXPECT_LT(mid, b - 5);
    // Lifts touch 1 and lets the page finish moving.
    TouchDispatcher::shared().touchUp(1, Point{140, 300});
    advance(2);
}

TEST_F(PageContainerTest, ReloadReusesItemsAndKeepsTheIndex)
{
    container->switchToIndex(4, false);
    // Drops the switch's log entries.
    joined();
    int made = channels->itemsMade;
    // Three titles remain, so index 4 is now out of range.
    channels->names.resize(3);
    container->reloadData();
    EXPECT_EQ(channels->itemsMade, made) << "menu items come back from the reuse queue";
    EXPECT_EQ(container->numberOfPages(), 3);
    // The current index is clamped to the last page, 2.
    EXPECT_EQ(container->currentIndex(), 2);
    EXPECT_EQ(joined(), "-频道4 +频道2@2");
    // Three pages of 320 make a content width of 960.
    EXPECT_EQ(container->pageScrollView()->contentSize().width, 960);
    channels->names.clear();
    container->reloadData();
    // With no titles there is no current page; only the old page's disappearance is logged.
    EXPECT_EQ(container->currentPage(), nullptr);
    EXPECT_EQ(joined(), "-频道2");
}

} // namespace

namespace {

// A page that is a screen of its own.
class ChannelScreen : public ViewController {
public:
    std::string channel;
    // Points into HomePager's log; pageAtIndex sets it before the page is shown, and every
    // appearance override dereferences it.
    std::vector<std::string>* log = nullptr;
    void viewWillAppear(bool) override { log->push_back("will+" + channel); }
    void viewDidAppear(bool) override { log->push_back("did+" + channel); }
    void viewWillDisappear(bool) override { log->push_back("will-" + channel); }
    void viewDidDisappear(bool) override { log->push_back("did-" + channel); }
};

class HomePager : public PageContainerController {
public:
    std::vector<std::string> names{"推荐", "娱乐", "资讯", "体育"};
    std::vector<std::string> log;
    int made = 0;

    void viewDidLoad() override
    {
        // Configured before reloadData so the first layout already places the menu below the
        // status bar.
        container()->setMenuBelowStatusBar(true);
        reloadData();
    }
    std::vector<std::string> menuTitles(PageContainer&) override { return names; }
    std::shared_ptr<View> menuItemAtIndex(PageContainer& c, int) override
    {
        if (auto item = c.dequeueReusableMenuItem("itemIdentifier"))
            return item;
        auto b = std::make_shared<Button>();
        PageContainer::setReuseIdentifier(*b, "itemIdentifier");
        return b;
    }
    std::shared_ptr<base::Object> pageAtIndex(PageContainer& c, int index) override
    {
        // Same reliance as in Channels: only ChannelScreens are queued under this identifier.
        auto page = std::static_pointer_cast<ChannelScreen>(c.dequeueReusablePage("channel.identifier"));
        if (!page) {
            made++;
            page = std::make_shared<ChannelScreen>();
            page->log = &log;
            PageContainer::setReuseIdentifier(*page, "channel.identifier");
        }
        page->channel = names[size_t(index)];
        return page;
    }
    void pageDidAppear(PageContainer& c, base::Object& page, int index) override
    {
        // The "shown" entry is logged after the base class's handling, and the expected log has
        // the page's did+ call before it.
        PageContainerController::pageDidAppear(c, page, index);
        log.push_back("shown" + std::to_string(index));
    }
};

TEST_F(PageContainerTest, PagesThatAreScreensGetTheirAppearanceCalls)
{
    // The fixture's container is taken out so only the pager's container is on screen.
    container->removeFromSuperview();
    auto pager = std::make_shared<HomePager>();
    window->setRootViewController(pager);
    // Layout and advance(1) let the pager load its view, whose viewDidLoad reloads data and shows
    // the first page.
    window->layoutIfNeeded();
    advance(1);
    auto current = pager->currentViewController();
    ASSERT_TRUE(current);
    // The visible page is a child of the pager.
    EXPECT_EQ(current->parentViewController(), pager.get());
    EXPECT_TRUE(current->isViewVisible());
    auto has = [&](const std::string& e) {
        return std::find(pager->log.begin(), pager->log.end(), e) != pager->log.end();
    };
    EXPECT_TRUE(has("did+推荐"));

    pager->log.clear();
    pager->switchToIndex(2, false);
    // A non-animated switch completes the old page's will and did disappear calls, then the new
    // page's will and did appear calls, then pageDidAppear's entry.
    EXPECT_EQ(pager->log, (std::vector<std::string>{"will-推荐", "did-推荐", "will+资讯", "did+资讯", "shown2"}));
    // Only the visible page is kept as a child controller.
    EXPECT_EQ(pager->childViewControllers().size(), 1u);
    // Pages are reused, so no more than two are ever built.
    EXPECT_LE(pager->made, 2);
    EXPECT_FALSE(current->isViewVisible());
}

} // namespace
