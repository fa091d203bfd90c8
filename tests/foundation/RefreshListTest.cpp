/*
 * Checks the app's pull-to-refresh header and load-more footer on tables and collections, the red
 * progress circle in the header, the lights-off masks both components show on notification, and
 * the helper deciding when scrolling hides the navigation bar. RefreshLists shows a screen-sized
 * table in a headless window, fakes network reachability and counts the delegate calls that pulls
 * and end-of-list scrolls produce. Touches and scrolls go through the host, and time passes only
 * when the host advances. Each check therefore follows a settle or an advance whose length decides
 * which animations and requests have completed.
 */
#include <cmath>
#include <filesystem>

#include "app/foundation/OVCollectionView.h"
#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/OVRefreshHeader.h"
#include "app/foundation/OVTableView.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/RefreshCircleView.h"
#include "app/foundation/ScrollViewNavHelper.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/gfx/TextMeasurer.h"
#include "platform/ui/Window.h"
#include "tests/foundation/FoundationTest.h"
#include "tests/support/Pictures.h"

namespace {

using ui::RefreshState;

// Implements both request interfaces so one counter serves tables and collections: pulls counts
// refresh requests, mores next-page requests.
class CountingRequests : public OVTableRequestDelegate, public OVCollectionRequestDelegate {
public:
    void refreshPullingloadData() override { pulls++; }
    void refreshMoreloadData() override { mores++; }
    int pulls = 0;
    int mores = 0;
};

// A delegate that implements neither method.
class SilentRequests : public OVTableRequestDelegate { };

// Hands out thirty reused cells of the registered "row" class, giving the table content to scroll
// to its end.
class Rows : public ui::TableViewDataSource {
public:
    int numberOfRowsInSection(ui::TableView&, int) override { return rows; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override
    {
        return table.dequeueReusableCell("row", ip);
    }
    int rows = 30;
};

// The label is held weakly; an expired one yields a marker string, so a failing comparison shows
// it instead of dereferencing null.
std::string text(const std::weak_ptr<ui::Label>& label)
{
    auto l = label.lock();
    return l ? l->text() : "<no label>";
}

// A screen-sized list in a headless window on a 750×1334 phone with a reachable network.
class RefreshLists : public FoundationTest {
protected:
    void SetUp() override
    {
        FoundationTest::SetUp();
        // Made before the layout table is replaced, the host gives later components the 750x1334
        // sizes in a 375 by 667 point window.
        host = std::make_unique<ui::HeadlessHost>(*base::DeviceProfile::named("750x1334"));
        state->autoLayoutSize = std::make_shared<OrvelLayoutSize>();
        setNetwork(true);
        requests = std::make_shared<CountingRequests>();
        rows = std::make_shared<Rows>();
    }
    void TearDown() override
    {
        // The table goes before the host that shows it, and the reachability monitor is dropped so
        // the next test makes its own.
        table.reset();
        host.reset();
        state->reachability.reset();
        FoundationTest::TearDown();
    }
    void setNetwork(bool reachable)
    {
        // The override decides what reachability reports; the monitor is created once and kept for
        // the test.
        net::Reachability::setOverride(reachable ? net::Reachability::ReachableViaWiFi
                                                 : net::Reachability::NotReachable);
        if (!state->reachability)
            state->reachability = net::Reachability::forInternet();
    }
    void showTable(std::shared_ptr<OVTableView> t)
    {
        table = std::move(t);
        // The cell class is registered before the data source and reload, since cells are dequeued
        // by that identifier; settle then lays out the list and its components.
        table->registerClass<ui::TableViewCell>("row");
        table->setDataSource(rows);
        host->setRootView(table);
        table->reloadData();
        host->settle();
    }
    // A finger pulls the list down far and holds it there.
    void pullAndHold()
    {
        // Ten moves of 30 points, 0.04 s apart, carry the finger from y 150 to 450 without lifting
        // it; tests release at 450, the last position.
        host->touchDown({187, 150});
        for (int i = 1; i <= 10; ++i) {
            host->advance(0.04);
            host->touchMove({187, 150 + 30.0 * i});
        }
    }
    void scrollToEnd()
    {
        // Jumping to the maximum offset brings the footer into view, which the tests expect to
        // start its load.
        table->setContentOffset(table->maximumContentOffset());
        host->settle();
    }

    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<CountingRequests> requests;
    std::shared_ptr<Rows> rows;
    std::shared_ptr<OVTableView> table;
};

TEST_F(RefreshLists, HeaderThroughAPullARefreshAndItsEnd)
{
    showTable(OVTableView::initWithFrame(host->window()->bounds(), ui::TableViewStyle::Plain,
                                         std::weak_ptr<OVTableRequestDelegate>(requests)));
    // A table made with a delegate gets both components; headerView and refreshHeader are one
    // object.
    auto header = table->headerView;
    ASSERT_TRUE(header);
    EXPECT_EQ(table->refreshHeader(), header);
    EXPECT_EQ(header->height(), 55);
    EXPECT_EQ(text(header->label), "下拉刷新");
    EXPECT_EQ(header->circleview->progress(), 0);

    // Held 300 points down, far past the 55-point header, the pull switches to pulling and starts
    // the arc.
    pullAndHold();
    EXPECT_EQ(header->state(), RefreshState::Pulling);
    EXPECT_EQ(text(header->label), "松开刷新");
    EXPECT_GT(header->circleview->progress(), 0);

    // Release starts the refresh: a full circle and a spin of 2π per second, repeated 1000 times
    // and cumulative so each turn continues from the last.
    host->touchUp({187, 450});
    EXPECT_EQ(header->state(), RefreshState::Refreshing);
    EXPECT_EQ(text(header->label), "正在加载");
    EXPECT_EQ(header->circleview->progress(), 1);
    auto spin = header->circleview->animationForKey("rotationAnimation");
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->keyPath, "transform.rotation.z");
    EXPECT_NEAR(spin->toValue, 2 * M_PI, 1e-6);
    EXPECT_EQ(spin->duration, 1);
    EXPECT_EQ(spin->repeatCount, 1000);
    EXPECT_TRUE(spin->cumulative);
    // Requests are counted only after a second has run.
    host->advance(1);
    EXPECT_EQ(requests->pulls, 1);
    EXPECT_EQ(requests->mores, 0);

    // the same state again changes nothing: no new request, the spin is not restarted
    header->setState(RefreshState::Refreshing);
    host->advance(1);
    EXPECT_EQ(requests->pulls, 1);
    EXPECT_EQ(header->circleview->animationForKey("rotationAnimation"), spin);

    // A second after ending, the list has slid back: idle text, no arc, no spin, top inset 0, and
    // no new request.
    header->endRefreshing();
    host->advance(1);
    EXPECT_EQ(header->state(), RefreshState::Idle);
    EXPECT_EQ(text(header->label), "下拉刷新");
    // the arc shrank away as the list slid back
    EXPECT_NEAR(header->circleview->progress(), 0, 1e-6);
    EXPECT_TRUE(header->circleview->animationKeys().empty());
    EXPECT_NEAR(table->contentInset().top, 0, 1e-9);
    EXPECT_EQ(requests->pulls, 1);
}

TEST_F(RefreshLists, ArcGrowsFromHalfToOneAndAHalfHeights)
{
    // The pulling percent is the pull as a fraction of the header's height.
    auto header = ui::RefreshComponent::make<OVRefreshHeader>();
    // Progress is the percent less one half, kept within 0 and 1: 1.25 gives 0.75, 0.4 gives 0 and
    // 3.0 gives 1. The percent itself is kept unclamped, so 3.0 reads back as 3.0.
    struct {
        double percent;
        float progress;
    } cases[] = {{0.4, 0}, {0.5, 0}, {1.0, 0.5f}, {1.25, 0.75f}, {1.5, 1}, {3.0, 1}};
    for (auto c : cases) {
        header->setPullingPercent(c.percent);
        EXPECT_FLOAT_EQ(header->circleview->progress(), c.progress) << c.percent;
        EXPECT_EQ(header->pullingPercent(), c.percent);
    }
}

// Red pixels of the circle drawn at a progress, split into left and right halves.
std::pair<int, int> redPixels(float progress)
{
    // A 28-point circle at scale 4 is 112 pixels square. Pixels count as red when mostly opaque
    // with red above 200 and green below 120, and they are split at column 56.
    auto circle = std::make_shared<RefreshCircleView>(ui::Rect(0, 0, 28, 28));
    circle->setProgress(progress);
    auto img = ui::Renderer::renderToImage(*circle, 4);
    int left = 0, right = 0;
    for (int y = 0; y < img->pixelHeight(); ++y)
        for (int x = 0; x < img->pixelWidth(); ++x) {
            // Alpha is the top byte of the packed pixel, then red, then green.
            uint32_t p = img->pixel(x, y);
            int a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff;
            if (a > 128 && r > 200 && g < 120)
                (x < img->pixelWidth() / 2 ? left : right)++;
        }
    return {left, right};
}

TEST_F(RefreshLists, CircleDrawsItsArcClockwiseFromTheTop)
{
    auto [dotL, dotR] = redPixels(0);
    auto [halfL, halfR] = redPixels(0.5f);
    auto [wholeL, wholeR] = redPixels(1);
    const int dot = dotL + dotR, half = halfL + halfR, whole = wholeL + wholeR;
    EXPECT_GT(dot, 0);
    EXPECT_LT(dot, 260) << "no arc at progress 0, only the dot (16 pixels across)";
    // The half arc must add well beyond the dot, and the pixels added at half progress must be
    // about half those added at full, within 0.1.
    EXPECT_GT(half, dot * 3);
    EXPECT_NEAR(double(half - dot) / (whole - dot), 0.5, 0.1);
    // half of the arc runs clockwise from one o'clock: down the right side
    EXPECT_GT(halfR, halfL * 3);
    // The full circle is near even between halves, within a quarter.
    EXPECT_NEAR(double(wholeL) / wholeR, 1.0, 0.25);
}

TEST_F(RefreshLists, FooterStates)
{
    // A fixed measurer makes label widths independent of installed fonts, which the icon position
    // check relies on.
    ui::ScopedTextMeasurer measurer{std::make_shared<ui::FixedTextMeasurer>()};
    struct {
        bool network;
        const char* idle;
    } made[] = {{false, "请求失败，请重试"}, {true, "上拉加载"}};
    // The footer picks its idle text from reachability when made: failure text offline, pull-up
    // text online. Its icon starts hidden and its label is 16 points either way.
    for (auto m : made) {
        setNetwork(m.network);
        auto footer = ui::RefreshComponent::make<OVRefreshFooter>();
        EXPECT_EQ(text(footer->label), m.idle);
        EXPECT_TRUE(footer->loading.lock()->isHidden());
        EXPECT_EQ(footer->loading.lock()->image(), testsupport::artwork("up_loading_icon"));
        EXPECT_EQ(footer->label.lock()->font().pointSize(), 16);
    }

    setNetwork(true);
    showTable(OVTableView::initWithFrame(host->window()->bounds(), std::weak_ptr<OVTableRequestDelegate>(requests)));
    auto footer = table->footerView;
    auto icon = footer->loading.lock();
    EXPECT_EQ(footer->height(), OrvelLayoutSize::sizeForKey("Refresh_footer_height"));

    // reaching the end asks for the next page
    scrollToEnd();
    EXPECT_EQ(footer->state(), RefreshState::Refreshing);
    EXPECT_EQ(text(footer->label), "正在加载中…");
    EXPECT_FALSE(icon->isHidden());
    EXPECT_TRUE(icon->animationForKey("rotationAnimation"));
    host->advance(1);
    EXPECT_EQ(requests->mores, 1);
    EXPECT_EQ(requests->pulls, 0);
    // the icon stands the padding left of the centred text (five wide characters of 16
    // points and an ellipsis of 8)
    table->layoutIfNeeded();
    const double padding = OrvelLayoutSize::sizeForKey("Refresh_footer_padding");
    // With 375 points of width and 88 of text, the text starts at 187.5 - 44 = 143.5; the 14-point
    // icon ends the padding before that, at 129.5 - padding.
    EXPECT_NEAR(icon->frame().origin.x, 375.0 / 2 - 88.0 / 2 - 14 - padding, 1e-9);
    EXPECT_EQ(icon->frame().size, (ui::Size{14, 14}));
    EXPECT_NEAR(icon->center().y, footer->bounds().height() / 2, 1e-9);

    // back to idle while offline
    setNetwork(false);
    // Ending offline brings back the failure text, hides the icon and stops its spin.
    footer->endRefreshing();
    EXPECT_EQ(text(footer->label), "请求失败，请重试");
    EXPECT_TRUE(icon->isHidden());
    EXPECT_TRUE(icon->animationKeys().empty());

    // No more data, reached here from a refresh, shows its own text and keeps the icon hidden and
    // still.
    footer->setState(RefreshState::Refreshing);
    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->state(), RefreshState::NoMoreData);
    EXPECT_EQ(text(footer->label), "没有更多内容了");
    EXPECT_TRUE(icon->isHidden());
    EXPECT_TRUE(icon->animationKeys().empty());
    // will-refresh changes nothing shown
    footer->setState(RefreshState::WillRefresh);
    EXPECT_EQ(text(footer->label), "没有更多内容了");

    // Pulling shows the loading text and the icon, but unlike refreshing it starts no spin.
    footer->setState(RefreshState::Pulling);
    EXPECT_EQ(text(footer->label), "正在加载中…");
    EXPECT_FALSE(icon->isHidden());
    EXPECT_TRUE(icon->animationKeys().empty());
}

TEST_F(RefreshLists, TextSizesByScreen)
{
    // Header text is 12 points on 1242x2208 and 14 on every other profile tried, "none" included;
    // footer text is 16 on all.
    struct {
        const char* mode;
        double header;
    } cases[] = {{"1242x2208", 12}, {"750x1334", 14}, {"1125x2001", 14}, {"640x1136", 14}, {"none", 14}};
    for (auto c : cases) {
        base::DeviceProfile::setCurrent(*base::DeviceProfile::named(c.mode));
        auto header = ui::RefreshComponent::make<OVRefreshHeader>();
        auto footer = ui::RefreshComponent::make<OVRefreshFooter>();
        EXPECT_EQ(header->label.lock()->font().pointSize(), c.header) << c.mode;
        EXPECT_EQ(footer->label.lock()->font().pointSize(), 16) << c.mode;
    }
}

TEST_F(RefreshLists, MasksAnswerTheLightsOffNotifications)
{
    showTable(OVTableView::initWithFrame(host->window()->bounds(), ui::TableViewStyle::Plain,
                                         std::weak_ptr<OVTableRequestDelegate>(requests)));
    auto headerMask = table->headerView->maskView;
    auto footerMask = table->footerView->maskView;
    // The header mask is one screen tall and ends at the header's bottom: its top is 55 - 667 =
    // -612. The footer mask starts at the footer's top.
    EXPECT_EQ(headerMask->frame(), ui::Rect(0, 55 - 667, 375, 667));
    EXPECT_EQ(footerMask->frame(), ui::Rect(0, 0, 375, 667));
    EXPECT_EQ(headerMask->backgroundColor(), ui::Color::black());
    auto& center = base::NotificationCenter::defaultCenter();
    auto expectMasks = [&](bool hidden, double alpha, const char* when) {
        for (auto& m : {headerMask, footerMask}) {
            EXPECT_EQ(m->isHidden(), hidden) << when;
            EXPECT_NEAR(m->alpha(), alpha, 1e-9) << when;
        }
    };
    expectMasks(true, 0, "at first");

    // lights-off setting off: nothing happens
    settings().setBool("closelight", false);
    // The setting is read when the notification arrives; with it off, even a second later the
    // masks stay hidden.
    center.post("showMaskView");
    host->advance(1);
    expectMasks(true, 0, "show with the setting off");

    settings().setBool("closelight", true);
    center.post("showMaskView");
    // A show unhides the masks at once and sets alpha 0.9 as the target of an animation that ends
    // within 0.6 s.
    expectMasks(false, 0.9, "show");
    EXPECT_TRUE(ui::animation::isAnimating(*headerMask, ui::AnimatedProperty::Alpha));
    host->advance(0.6);
    EXPECT_FALSE(ui::animation::isAnimating(*headerMask, ui::AnimatedProperty::Alpha));

    // A hide sets alpha 0 at once but hides the views only when the fade ends, 0.3 s later.
    center.post("hiddenMaskView");
    expectMasks(false, 0, "fading out");
    host->advance(0.3);
    expectMasks(true, 0, "faded out");

    // a show during the fade-out keeps the masks up
    center.post("showMaskView");
    // A show posted 0.1 s into a fade-out must win, so the fade's end must not hide the masks: a
    // second later they stand at 0.9.
    host->advance(0.6);
    center.post("hiddenMaskView");
    host->advance(0.1);
    center.post("showMaskView");
    host->advance(1);
    expectMasks(false, 0.9, "shown again while fading out");

    // released components stop listening
    table.reset();
    // With the table and root view gone and the host settled, no observers remain for either name,
    // and the posts after must reach none.
    host->setRootView(std::make_shared<ui::View>());
    host->settle();
    EXPECT_EQ(center.observerCount("showMaskView"), 0u);
    EXPECT_EQ(center.observerCount("hiddenMaskView"), 0u);
    center.post("showMaskView");
    center.post("hiddenMaskView");
}

TEST_F(RefreshLists, SwitchingHeaderAndFooterOffAndOn)
{
    showTable(OVTableView::initWithFrame(host->window()->bounds(), ui::TableViewStyle::Plain,
                                         std::weak_ptr<OVTableRequestDelegate>(requests)));
    auto header = table->headerView;
    pullAndHold();
    host->touchUp({187, 450});
    host->advance(1);
    ASSERT_EQ(header->state(), RefreshState::Refreshing);
    ASSERT_EQ(requests->pulls, 1);

    // off during a refresh: the refresh ends first and the list gives the room back
    table->setHeaderViewIsHidden(true);
    // Hiding the header mid-refresh ends the refresh at once, detaches it and clears the refresh
    // inset.
    EXPECT_EQ(header->state(), RefreshState::Idle);
    EXPECT_EQ(table->refreshHeader(), nullptr);
    EXPECT_EQ(header->superview(), nullptr);
    EXPECT_EQ(table->contentInset().top, 0);
    // on again: the same header, and nobody is asked to load
    table->setHeaderViewIsHidden(false);
    // Shown again, the same header returns in its idle text and no load is requested.
    host->advance(1);
    EXPECT_EQ(table->refreshHeader(), header);
    EXPECT_EQ(table->headerView, header);
    EXPECT_EQ(text(header->label), "下拉刷新");
    EXPECT_EQ(requests->pulls, 1);

    // off ends the footer's state too, no more data included; on again shows the same footer
    table->footerView->endRefreshingWithNoMoreData();
    // Hiding the footer resets even no more data to idle, so once shown again its no-more-data
    // text is gone.
    table->setFooterViewIsHidden(true);
    EXPECT_EQ(table->refreshFooter(), nullptr);
    EXPECT_EQ(table->footerView->state(), RefreshState::Idle);
    table->setFooterViewIsHidden(false);
    EXPECT_EQ(table->refreshFooter(), table->footerView);
    EXPECT_NE(text(table->footerView->label), "没有更多内容了");
}

TEST_F(RefreshLists, ComponentsMadeBySwitchesServeTheDelegateOfTheMoment)
{
    // a table made without components: a footer appears for the current delegate
    auto later = std::make_shared<CountingRequests>();
    // A table built with only a frame has no components until a switch turns one on.
    showTable(std::make_shared<OVTableView>(host->window()->bounds()));
    EXPECT_EQ(table->refreshFooter(), nullptr);
    // The footer made by the switch takes the delegate set just before it, which then gets the
    // next-page request.
    table->controllerDelegate = later;
    table->setFooterViewIsHidden(false);
    ASSERT_TRUE(table->footerView);
    EXPECT_EQ(table->refreshFooter(), table->footerView);
    scrollToEnd();
    host->advance(1);
    EXPECT_EQ(later->mores, 1);

    // with no delegate, or one that answers nothing, a pull calls no one
    table->controllerDelegate.reset();
    // With the delegate cleared, the header made now still refreshes, yet nobody is asked to load.
    table->setHeaderViewIsHidden(false);
    ASSERT_TRUE(table->headerView);
    table->setContentOffset({0, 0});
    pullAndHold();
    host->touchUp({187, 450});
    host->advance(1);
    EXPECT_EQ(table->headerView->state(), RefreshState::Refreshing);
    EXPECT_EQ(later->pulls, 0);

    // A delegate that answers nothing: a pull and an end-of-list scroll must both pass, and
    // nothing more is asserted.
    auto silent = std::make_shared<SilentRequests>();
    showTable(OVTableView::initWithFrame(host->window()->bounds(), std::weak_ptr<OVTableRequestDelegate>(silent)));
    pullAndHold();
    host->touchUp({187, 450});
    scrollToEnd();
    host->advance(1);

    // a component's target is fixed when it is made
    auto video = std::make_shared<OVTableView>(host->window()->bounds());
    // This footer keeps the delegate it was given, so replacing controllerDelegate later does not
    // retarget it: requests gets the page and later stays at one.
    video->addFooterPullMoreViewWithTableRequestDelegate(requests);
    EXPECT_EQ(video->controllerDelegate.lock(), requests);
    video->controllerDelegate = later;
    showTable(video);
    scrollToEnd();
    host->advance(1);
    EXPECT_EQ(requests->mores, 1);
    EXPECT_EQ(later->mores, 1);
}

TEST_F(RefreshLists, ListsAndTheirColours)
{
    const ui::Color grey = ui::Color::rgba255(238, 238, 238);
    // Grouped tables get no separators and plain ones single lines. Both, with their components,
    // get the light grey ground, and the constructor's delegate becomes controllerDelegate.
    auto grouped = OVTableView::initWithFrame(ui::Rect(0, 0, 375, 667), ui::TableViewStyle::Grouped,
                                              std::weak_ptr<OVTableRequestDelegate>(requests));
    EXPECT_EQ(grouped->style(), ui::TableViewStyle::Grouped);
    EXPECT_EQ(grouped->separatorStyle(), ui::TableViewCellSeparatorStyle::None);
    auto plain = OVTableView::initWithFrame(ui::Rect(0, 0, 375, 667), std::weak_ptr<OVTableRequestDelegate>(requests));
    EXPECT_EQ(plain->style(), ui::TableViewStyle::Plain);
    EXPECT_EQ(plain->separatorStyle(), ui::TableViewCellSeparatorStyle::SingleLine);
    for (auto& t : {grouped, plain}) {
        EXPECT_EQ(t->backgroundColor(), grey);
        EXPECT_EQ(t->headerView->backgroundColor(), grey);
        EXPECT_EQ(t->footerView->backgroundColor(), grey);
        EXPECT_EQ(t->refreshHeader(), t->headerView);
        EXPECT_EQ(t->refreshFooter(), t->footerView);
        EXPECT_EQ(t->controllerDelegate.lock(), requests);
    }

    // the collection wires the same components and sets no colours
    auto collection =
        OVCollectionView::initWithFrame(ui::Rect(0, 0, 375, 667), std::make_shared<ui::CollectionViewFlowLayout>(),
                                        std::weak_ptr<OVCollectionRequestDelegate>(requests));
    ASSERT_TRUE(collection->headerView && collection->footerView);
    EXPECT_EQ(collection->refreshHeader(), collection->headerView);
    EXPECT_EQ(collection->refreshFooter(), collection->footerView);
    EXPECT_EQ(collection->headerView->backgroundColor(), ui::Color::clear());
    EXPECT_EQ(collection->footerView->backgroundColor(), ui::Color::clear());
    host->setRootView(collection);
    // Refreshing begun without a pull reaches the delegate once; hiding ends it and showing again
    // asks for nothing.
    collection->headerView->beginRefreshing();
    host->advance(1);
    EXPECT_EQ(requests->pulls, 1);
    collection->setHeaderViewIsHidden(true);
    EXPECT_EQ(collection->headerView->state(), RefreshState::Idle);
    EXPECT_EQ(collection->refreshHeader(), nullptr);
    collection->setHeaderViewIsHidden(false);
    host->advance(1);
    EXPECT_EQ(requests->pulls, 1);
}

TEST_F(RefreshLists, NavigationBarHidesWhenScrollingDown)
{
    // A 600-point view over 1000 points of content scrolls down at most 400.
    auto sv = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, 375, 600));
    sv->setContentSize({375, 1000});
    struct {
        double y;
        bool hide;
        double remembered;
    } steps[] = {{0, false, 0},    {100, true, 100}, {50, false, 50},  {60, true, 60},
                 {500, true, 400}, {450, true, 400}, {-20, false, -20}};
    // Moving down past the remembered offset hides the bar and moving up shows it; each new offset
    // is remembered. From 0 to 100 hides, to 50 shows, to 60 hides. Past the bottom 400 stays
    // remembered and the bar stays hidden, also at 450 after 500. Above the top, -20 is kept as is
    // and the bar shows.
    for (auto s : steps) {
        sv->setContentOffset({0, s.y});
        EXPECT_EQ(ScrollViewNavHelper::shouldHideNavigationBar(*sv), s.hide) << s.y;
        EXPECT_EQ(ScrollViewNavHelper::oldOffsetY(*sv), s.remembered) << s.y;
    }
}

// Snapshots of the header at three pulls and of the footer, looked at as a person would:
// the red circle's arc grows with the pull above the grey state text, the footer's grey
// text stands centred without its icon, and the lights-off mask darkens the footer.
TEST_F(RefreshLists, Snapshots)
{
    using testsupport::Rgb255;
    const Rgb255 red{245, 67, 67}, grey{153, 153, 153};
    const std::string dir = LANYU_SNAPSHOT_DIR;
    std::filesystem::create_directories(dir);
    // Renders the whole host screen, writes it as a PNG and returns it for the pixel checks.
    auto shoot = [](const std::string& path) {
        auto img = ui::HeadlessHost::renderScreen();
        EXPECT_TRUE(img && img->writePng(path)) << path;
        return img;
    };
    // A view's bounds in window coordinates, where the screenshot's pixels are taken.
    auto onScreen = [](const ui::View& v) { return v.convertRectTo(v.bounds(), nullptr); };
    // the pixels of a region near a colour
    auto countNear = [](const ui::Image& img, const testsupport::PixelRect& r, Rgb255 colour, int tolerance) {
        // Counts pixels of the region whose colour is near the given one within the tolerance.
        int n = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                n += testsupport::near(testsupport::rgbAt(img, x, y), colour, tolerance);
        return n;
    };
    // Lights-off is on before the table is built, so the masks answer the show posted at the end.
    settings().setBool("closelight", true);
    showTable(OVTableView::initWithFrame(host->window()->bounds(), ui::TableViewStyle::Plain,
                                         std::weak_ptr<OVTableRequestDelegate>(requests)));
    auto header = table->headerView;
    // the header pulled into view at 40, 100 and 150 % of its height
    struct {
        double percent;
        const char* name;
    } pulls[] = {{0.4, "0"}, {1.0, "100"}, {1.5, "150"}};
    int lastRed = 0;
    for (auto p : pulls) {
        SCOPED_TRACE(p.name);
        // The offset only places the header on screen, by at least its 55 points and 82.5 at 150
        // %; the pull itself is set directly.
        table->setContentOffset({0, -55 * std::max(p.percent, 1.0)});
        header->setPullingPercent(p.percent);
        host->settle();
        auto img = shoot(dir + "/refresh-header-" + p.name + ".png");
        ASSERT_TRUE(img);
        const ui::Rect circle = onScreen(*header->circleview);
        const int redPixels = countNear(*img, testsupport::pixelsOf(*img, circle), red, 40);
        // The count must rise strictly: 0.4 shows the dot alone, 1.0 half the arc, 1.5 all of it.
        EXPECT_GT(redPixels, lastRed) << "the arc grows with the pull (the dot alone at first)";
        lastRed = redPixels;
        // no red outside the circle's square
        const ui::Rect headerRect = onScreen(*header);
        // From just below the circle's square to the header's bottom there must be no red.
        EXPECT_EQ(countNear(*img,
                            testsupport::pixelsOf(*img,
                                                  {headerRect.minX(), circle.maxY() + 1, headerRect.width(),
                                                   headerRect.maxY() - circle.maxY() - 1}),
                            red, 40),
                  0);
        // the state text in grey, centred under the circle
        auto label = header->label.lock();
        ASSERT_TRUE(label);
        // The ground is sampled two pixels from the left just below the circle, and the label's
        // ink is measured against it.
        const Rgb255 ground = testsupport::rgbAt(*img, 2, static_cast<int>((circle.maxY() + 2) * img->scale()));
        const auto ink = testsupport::inkIn(*img, testsupport::pixelsOf(*img, onScreen(*label)), ground);
        ASSERT_GT(ink.count, 0);
        EXPECT_TRUE(testsupport::near(ink.strongest, grey, 14));
        // The ink's centre lies within two points of the circle's centre, both in pixels.
        EXPECT_NEAR((ink.box.x0 + ink.box.x1) / 2.0, circle.midX() * img->scale(), 2 * img->scale());
    }

    scrollToEnd();
    table->footerView->endRefreshingWithNoMoreData();
    host->settle();
    auto footerShot = shoot(dir + "/refresh-footer-no-more.png");
    ASSERT_TRUE(footerShot);
    const ui::Rect footer = onScreen(*table->footerView);
    const Rgb255 ground = testsupport::rgbAt(*footerShot, 2, static_cast<int>(footer.midY() * footerShot->scale()));
    const auto ink = testsupport::inkIn(*footerShot, testsupport::pixelsOf(*footerShot, footer), ground);
    ASSERT_GT(ink.count, 0);
    EXPECT_TRUE(testsupport::near(ink.strongest, grey, 14));
    // only the text, centred: the icon is hidden
    EXPECT_NEAR(ink.box.x0, footerShot->pixelWidth() - ink.box.x1, 2 * footerShot->scale());
    // The ink width may differ from the label's measured width in pixels by 10 % plus 4 pixels.
    const double textWidth = table->footerView->label.lock()->intrinsicContentSize().width * footerShot->scale();
    EXPECT_NEAR(ink.box.x1 - ink.box.x0, textWidth, textWidth * 0.1 + 4);

    base::NotificationCenter::defaultCenter().post("showMaskView");
    host->advance(1);
    auto masked = shoot(dir + "/refresh-footer-masked.png");
    ASSERT_TRUE(masked);
    // black at 0.9 over the footer's ground
    const Rgb255 dimmed = testsupport::rgbAt(*masked, 2, static_cast<int>(footer.midY() * masked->scale()));
    // Black at 0.9 over the ground leaves a tenth of each channel, compared after integer division
    // within 6.
    EXPECT_TRUE(testsupport::near(dimmed, {ground.r / 10, ground.g / 10, ground.b / 10}, 6))
        << dimmed.r << "," << dimmed.g << "," << dimmed.b;
}

} // namespace
