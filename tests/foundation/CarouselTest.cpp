/*
 * Tests VTDisplayer, a strip of three image slots that pages through an endless loop of items from
 * its data source, and OVDisplayer with its top and bottom focus bars. FakeFeed is both source and
 * delegate: it paints item i as a remembered one-colour image and logs each load, display and tap,
 * so a slot's picture reveals which item it holds. The Carousel fixture turns pages by setting the
 * strip's offset, and its subclass hosts the carousel on a headless screen for timers, drags and
 * taps. FocusBars opens the model store to make feed, topic and ad rows for the badge checks and a
 * rendered snapshot of the whole carousel.
 */
#include "app/foundation/FocusBadge.h"
#include "app/foundation/ImageViewDisplayer.h"
#include "app/foundation/OVDisplayer.h"
#include "app/foundation/OVFocusBottomView.h"
#include "app/foundation/OVFocusTopView.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/TZLabel.h"
#include "app/foundation/VTDisplayer.h"
#include "app/foundation/VTDisplayerDataSource.h"
#include "app/foundation/VTDisplayerDelegate.h"
#include "app/foundation/VTPageControl.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/FMRecommendHeader.h"
#include "app/model/ModelInstall.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVHomeTopicInfo.h"
#include "app/model/OrvelDB.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Files.h"
#include "platform/store/Store.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/base/RunLoop.h"
#include "tests/foundation/FoundationTest.h"
#include "tests/support/Pictures.h"

#include <map>

namespace {

// Item i's picture is a one-colour image the source remembers, so a slot's picture
// tells which item it shows.
class FakeFeed : public VTDisplayerDataSource, public VTDisplayerDelegate {
public:
    // A load as the source saw it: the slot number the offered view carried, or -1, and the item
    // index asked for.
    struct Load {
        int slot;
        int64_t index;
        bool operator==(const Load&) const = default;
    };

    explicit FakeFeed(int64_t count)
        : count(count)
    {
    }

    int64_t numberOfImagesInDisplayer(VTDisplayer&) override { return count; }
    void displayerLoadImage(VTDisplayer&, std::shared_ptr<ui::ImageView>& view, int64_t index) override
    {
        // The slot is read from ImageViewDisplayer::imgIndex on the offered view before the
        // picture is set.
        loads.push_back({ImageViewDisplayer::imgIndex(*view).value_or(-1), index});
        view->setImage(picture(index));
        // what the owner does with its copy of the reference is its own business
        view = nullptr;
    }
    void displayerDidDisplayImageWithIndex(VTDisplayer&, int64_t index) override { shown.push_back(index); }
    void displayerDidSelectedImageAtIndex(VTDisplayer&, int64_t index) override { tapped.push_back(index); }

    // Makes item index's image on first use and caches it, so every later call returns the same
    // object; itemOf compares these by pointer.
    std::shared_ptr<ui::Image> picture(int64_t index)
    {
        auto& p = pictures[index];
        if (!p)
            p = ui::Image::fromColor(ui::Color::rgba255(double(index * 40 % 256), 90, 200), {4, 4});
        return p;
    }
    // The item a picture belongs to; -1 for none.
    int64_t itemOf(const std::shared_ptr<ui::Image>& image) const
    {
        // Linear scan by pointer; an image not made by picture gives -1.
        for (const auto& [index, p] : pictures) {
            if (p == image)
                return index;
        }
        return -1;
    }

    // Public so a test can change the count between reloads.
    int64_t count;
    std::vector<Load> loads;
    std::vector<int64_t> shown;
    std::vector<int64_t> tapped;
    std::map<int64_t, std::shared_ptr<ui::Image>> pictures;
};

class Carousel : public FoundationTest {
protected:
    // Every Carousel test gets a fresh OrvelLayoutSize for the current profile in the shared
    // state.
    void SetUp() override
    {
        FoundationTest::SetUp();
        state->autoLayoutSize = std::make_shared<OrvelLayoutSize>(base::DeviceProfile::current());
    }

    // Each call replaces feed, so slots and the logs always refer to the carousel made last.
    std::shared_ptr<VTDisplayer> make(int64_t count, double width = 375, double height = 240)
    {
        feed = std::make_shared<FakeFeed>(count);
        auto d = std::make_shared<VTDisplayer>(ui::Rect(0, 0, width, height));
        d->setDataSource(feed);
        d->setDelegate(feed);
        return d;
    }

    // Items shown by the left, middle and right slots.
    std::vector<int64_t> slots(const VTDisplayer& d) const
    {
        // -2 marks a slot with no view, apart from -1 for a view whose picture is none of feed's.
        std::vector<int64_t> out;
        for (int slot = 0; slot < 3; ++slot) {
            auto view = d.queryImageWithIndex(slot);
            out.push_back(view ? feed->itemOf(view->image()) : -2);
        }
        return out;
    }

    // What a finger or the timer does: the strip reaches the next or the previous page.
    static void turn(VTDisplayer& d, bool forward)
    {
        // Offset 2 × width is the right page and 0 the left; after either the carousel is expected
        // back on its middle page at width.
        auto strip = d.displayer();
        strip->setContentOffset(ui::Point{forward ? 2 * strip->frame().width() : 0, 0});
    }

    // Remainder kept non-negative: wrap(-1, 5) = ((-1 % 5) + 5) % 5 = 4.
    static int64_t wrap(int64_t i, int64_t n) { return ((i % n) + n) % n; }

    std::shared_ptr<FakeFeed> feed;
};

// Reload results by count. With 0 items nothing loads, scrolling stays on and no timer runs. With
// 1 only the middle slot loads, and scrolling and the dots are off. With 2 or more the left,
// middle and right slots load items n-1, 0 and 1, so for 2 items both neighbours are item 1, and
// the timer runs.
TEST_F(Carousel, ReloadShowsItemZeroWithNeighbours)
{
    struct {
        int64_t count;
        std::vector<FakeFeed::Load> loads;
        std::vector<int64_t> slots;
        std::vector<int64_t> shown;
        bool scrolls, dotsHidden, timer;
    } cases[] = {
        {0, {}, {-1, -1, -1}, {}, true, false, false},
        {1, {{1, 0}}, {-1, 0, -1}, {0}, false, true, false},
        {2, {{0, 1}, {1, 0}, {2, 1}}, {1, 0, 1}, {0}, true, false, true},
        {3, {{0, 2}, {1, 0}, {2, 1}}, {2, 0, 1}, {0}, true, false, true},
        {5, {{0, 4}, {1, 0}, {2, 1}}, {4, 0, 1}, {0}, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        auto d = make(c.count);
        d->reloadImages();
        EXPECT_EQ(feed->loads, c.loads);
        EXPECT_EQ(slots(*d), c.slots);
        EXPECT_EQ(feed->shown, c.shown);
        EXPECT_EQ(d->currentIndex(), 0);
        EXPECT_EQ(d->imageCount(), c.count);
        EXPECT_EQ(d->displayer()->isScrollEnabled(), c.scrolls);
        EXPECT_EQ(d->pageControl()->numberOfPages(), c.count);
        EXPECT_EQ(d->pageControl()->isHidden(), c.dotsHidden);
        EXPECT_EQ(d->isAutoRunning(), c.timer);
        // Three image views exist whatever the count, and the strip starts on its middle page at
        // 375 with three pages of content.
        EXPECT_EQ(d->imageList().size(), 3u);
        EXPECT_EQ(d->displayer()->contentOffset().x, 375);
        EXPECT_EQ(d->displayer()->contentSize().width, 3 * 375);
    }
}

TEST_F(Carousel, ReloadStartsOverFromItemZero)
{
    auto d = make(5);
    d->reloadImages();
    // Two forward turns leave index 2, so the return to 0 is visible; the smaller count also
    // changes the neighbours to 2 and 1.
    turn(*d, true);
    turn(*d, true);
    ASSERT_EQ(d->currentIndex(), 2);
    feed->count = 3;
    d->reloadImages();
    EXPECT_EQ(d->currentIndex(), 0);
    EXPECT_EQ(slots(*d), (std::vector<int64_t>{2, 0, 1}));
    EXPECT_EQ(d->pageControl()->currentPage(), 0);
    EXPECT_EQ(d->pageControl()->numberOfPages(), 3);
}

// Turning pages both ways, around the end and back: the slots always show the
// neighbours of the current item and each turn costs at most one load (none for 2 or 3).
TEST_F(Carousel, PagesWrapEndlesslyBothWays)
{
    // Each n turns forward 2n+1 times, then back 3n+2 times, crossing the end in both directions
    // more than once.
    for (int64_t n : {2, 3, 4, 5}) {
        SCOPED_TRACE(n);
        auto d = make(n);
        d->reloadImages();
        std::vector<bool> moves;
        for (int i = 0; i < 2 * n + 1; ++i)
            moves.push_back(true);
        for (int i = 0; i < 3 * n + 2; ++i)
            moves.push_back(false);
        int64_t expected = 0;
        for (bool forward : moves) {
            feed->loads.clear();
            feed->shown.clear();
            turn(*d, forward);
            // expected takes the same modular step the carousel must take.
            expected = wrap(expected + (forward ? 1 : -1), n);
            ASSERT_EQ(d->currentIndex(), expected);
            EXPECT_EQ(d->pageControl()->currentPage(), expected);
            EXPECT_EQ(slots(*d), (std::vector<int64_t>{wrap(expected - 1, n), expected, wrap(expected + 1, n)}));
            EXPECT_EQ(feed->shown, std::vector<int64_t>{expected});
            // With 2 or 3 items the recycled view already holds the needed item, so no load
            // happens; with more, the slot ahead (2 going forward, 0 going back) loads the item
            // beyond the new current one.
            if (n <= 3) {
                EXPECT_TRUE(feed->loads.empty());
            } else {
                // For example n = 5, going forward to 3: one load of item 4 into slot 2.
                std::vector<FakeFeed::Load> one{{forward ? 2 : 0, wrap(expected + (forward ? 1 : -1), n)}};
                EXPECT_EQ(feed->loads, one);
            }
            // the strip is back on its middle page with the three views side by side
            EXPECT_EQ(d->displayer()->contentOffset().x, 375);
            for (int slot = 0; slot < 3; ++slot)
                EXPECT_EQ(d->queryImageWithIndex(slot)->frame().x(), 375 * slot);
        }
    }
}

// From item 4, a forward turn to 0 loads item 1 into slot 2, and a backward turn to 4 loads item 3
// into slot 0, so crossing the end costs one load like any other turn.
TEST_F(Carousel, FiveItemsWrapWithOneLoadIntoTheRecycledView)
{
    auto d = make(5);
    d->reloadImages();
    for (int i = 0; i < 4; ++i)
        turn(*d, true);
    ASSERT_EQ(d->currentIndex(), 4);
    feed->loads.clear();
    turn(*d, true);
    EXPECT_EQ(d->currentIndex(), 0);
    EXPECT_EQ(feed->loads, (std::vector<FakeFeed::Load>{{2, 1}}));
    feed->loads.clear();
    turn(*d, false);
    EXPECT_EQ(d->currentIndex(), 4);
    EXPECT_EQ(feed->loads, (std::vector<FakeFeed::Load>{{0, 3}}));
}

TEST_F(Carousel, InBetweenOffsetsAndSmallListsTurnNothing)
{
    auto d = make(5);
    d->reloadImages();
    // Offsets 700 and 10 are neither 0 nor 750, so no turn happens and the index stays 0.
    d->displayer()->setContentOffset(ui::Point{700, 0});
    d->displayer()->setContentOffset(ui::Point{10, 0});
    EXPECT_EQ(d->currentIndex(), 0);
    // With 0 or 1 items a turn must not move the index; the only load allowed is the reload's one
    // load for a single item.
    for (int64_t n : {0, 1}) {
        auto small = make(n);
        small->reloadImages();
        turn(*small, true);
        turn(*small, false);
        EXPECT_EQ(small->currentIndex(), 0) << n;
        EXPECT_TRUE(feed->loads.size() <= 1) << n;
    }
}

class CarouselOnScreen : public Carousel {
protected:
    // Adds a headless host and a root view so timers, drags and taps run as on a screen.
    void SetUp() override
    {
        Carousel::SetUp();
        host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current());
        root = std::make_shared<ui::View>();
        host->setRootView(root);
    }
    void TearDown() override
    {
        host.reset();
        Carousel::TearDown();
    }
    // Adds the carousel to the root, reloads and settles, the state every on-screen test starts
    // from.
    std::shared_ptr<VTDisplayer> place(int64_t count)
    {
        auto d = make(count);
        root->addSubview(d);
        d->reloadImages();
        host->settle();
        return d;
    }

    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<ui::View> root;
};

TEST_F(CarouselOnScreen, AdvancesEveryFiveSecondsAndWraps)
{
    auto d = place(3);
    // At 4.9 s no turn yet; by 5.4 s the 5-second timer has fired and the 0.3 s slide has ended
    // back on the middle page.
    host->advance(4.9);
    EXPECT_EQ(d->currentIndex(), 0);
    // the timer fires at 5 s and the strip slides one page in 0.3 s
    host->advance(0.5);
    EXPECT_EQ(d->currentIndex(), 1);
    EXPECT_EQ(d->displayer()->contentOffset().x, 375);
    host->advance(5);
    EXPECT_EQ(d->currentIndex(), 2);
    host->advance(5);
    // After three periods the index wraps to 0 with neighbours 2 and 1, and the display log holds
    // each item once plus the return to 0.
    EXPECT_EQ(d->currentIndex(), 0);
    EXPECT_EQ(slots(*d), (std::vector<int64_t>{2, 0, 1}));
    EXPECT_EQ(feed->shown, (std::vector<int64_t>{0, 1, 2, 0}));
    // stopAutoMode ends the timer, so 30 more seconds turn nothing.
    d->stopAutoMode();
    host->advance(30);
    EXPECT_EQ(d->currentIndex(), 0);
}

TEST_F(CarouselOnScreen, FingerTurnsPagesAndHoldsOffTheTimer)
{
    auto d = place(4);
    // Three seconds in, a 240-point drag to the left over 0.2 s turns forward.
    host->advance(3);
    // a drag to the left turns forward once the strip settles on the right page
    host->drag({300, 120}, {60, 120}, 10, 0.2);
    host->advance(1);
    EXPECT_EQ(d->currentIndex(), 1);
    EXPECT_EQ(slots(*d), (std::vector<int64_t>{0, 1, 2}));
    EXPECT_TRUE(d->isAutoRunning());
    // no automatic turn 5 s after the reload: the drag restarted the period
    host->advance(3.5);
    EXPECT_EQ(d->currentIndex(), 1);
    // At 3 + 1 + 3.5 = 7.5 s there is no turn; the next one comes 5 s after the drag, by 9 s.
    host->advance(1.5);
    EXPECT_EQ(d->currentIndex(), 2);
    // and to the right, backwards around the start
    host->drag({60, 120}, {300, 120}, 10, 0.2);
    host->advance(1);
    host->drag({60, 120}, {300, 120}, 10, 0.2);
    host->advance(1);
    host->drag({60, 120}, {300, 120}, 10, 0.2);
    host->advance(1);
    // Three backward drags from 2 pass 1 and 0 and wrap to 3, with neighbours 2 and 0.
    EXPECT_EQ(d->currentIndex(), 3);
    EXPECT_EQ(slots(*d), (std::vector<int64_t>{2, 3, 0}));
}

// Taps report the current item: 0 at the start, 2 after two forward turns, 3 after three backward
// turns from 2; a single-item carousel placed on top still reports its item 0.
TEST_F(CarouselOnScreen, TapsReportTheItemOnScreen)
{
    auto d = place(4);
    host->tap({100, 100});
    turn(*d, true);
    turn(*d, true);
    host->tap({100, 100});
    turn(*d, false);
    turn(*d, false);
    turn(*d, false);
    host->tap({200, 50});
    EXPECT_EQ(feed->tapped, (std::vector<int64_t>{0, 2, 3}));

    auto single = place(1);
    feed->tapped.clear();
    host->tap({100, 100});
    EXPECT_EQ(feed->tapped, std::vector<int64_t>{0});
}

TEST_F(CarouselOnScreen, NoOrOneItemDoesNothing)
{
    // With 0 or 1 items neither the timer nor a drag loads, displays or turns; a tap reports only
    // when there is an item. Each carousel is removed at the end so the next pass's taps reach
    // only the new one.
    for (int64_t n : {0, 1}) {
        SCOPED_TRACE(n);
        auto d = place(n);
        auto loads = feed->loads;
        auto shown = feed->shown;
        host->advance(30);
        host->drag({300, 120}, {60, 120}, 10, 0.2);
        host->advance(2);
        host->tap({100, 100});
        EXPECT_FALSE(d->isAutoRunning());
        EXPECT_EQ(d->currentIndex(), 0);
        EXPECT_EQ(feed->loads, loads);
        EXPECT_EQ(feed->shown, shown);
        EXPECT_EQ(feed->tapped, n == 0 ? std::vector<int64_t>{} : std::vector<int64_t>{0});
        d->removeFromSuperview();
    }
}

TEST_F(CarouselOnScreen, AGoneFeedOrCarouselStopsQuietly)
{
    // The first half checks that the timer still turns with a delegate that implements nothing and
    // that feed then hears of no display.
    auto d = place(3);
    // a delegate that answers neither optional method hears nothing; the source is still asked
    struct Silent : VTDisplayerDelegate { };
    auto silent = std::make_shared<Silent>();
    // After this the timer turn still reaches index 1, but the display log keeps only the reload's
    // 0.
    d->setDelegate(silent);
    host->advance(5.5);
    EXPECT_EQ(d->currentIndex(), 1);
    EXPECT_EQ(feed->shown, std::vector<int64_t>{0});

    // the source gone: counts as no items
    feed.reset();
    // With the source released, the reload counts zero items and no timer runs.
    d->reloadImages();
    EXPECT_EQ(d->imageCount(), 0);
    EXPECT_FALSE(d->isAutoRunning());

    // a running carousel let go by its owner ends, and its timer with it
    const size_t idleTimers = base::RunLoop::main().pendingTimers();
    auto again = make(3);
    std::weak_ptr<VTDisplayer> weak = again;
    again->reloadImages();
    ASSERT_TRUE(again->isAutoRunning());
    ASSERT_GT(base::RunLoop::main().pendingTimers(), idleTimers);
    const auto shown = feed->shown;
    again.reset();
    // The weak pointer expiring shows that nothing, its timer included, keeps the carousel alive.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(base::RunLoop::main().pendingTimers(), idleTimers);
    host->advance(20);
    EXPECT_EQ(feed->shown, shown);
}

// Opens the model store and installs the model before each test so rows can be made; TearDown
// clears the current FocusBadge and closes the store before the base teardown.
class FocusBars : public Carousel {
protected:
    void SetUp() override
    {
        Carousel::SetUp();
        std::string error;
        db = OrvelDB::open(&error);
        ASSERT_TRUE(db) << error;
        installModel();
    }
    void TearDown() override
    {
        FocusBadge::setCurrent(nullptr);
        db.reset();
        store::Store::closeDefault();
        Carousel::TearDown();
    }
    // Creates an entity row of type T through the store context under that type's entity name.
    template <class T> std::shared_ptr<T> row() { return OrvelDB::context().create<T>(T::kEntityName); }
    std::shared_ptr<OVHomeInfo> feedItem(const std::string& tag, const std::string& memberType)
    {
        auto item = row<OVHomeInfo>();
        item->setTag(tag);
        item->setMemberType(memberType);
        return item;
    }
    std::shared_ptr<OVHomeTopicInfo> topic(const std::string& tag, const std::string& memberType)
    {
        auto item = row<OVHomeTopicInfo>();
        item->setTag(tag);
        item->setMemberType(memberType);
        return item;
    }
    std::shared_ptr<ADNormalInfo> ad(bool showIcon, const std::string& iconText)
    {
        auto item = row<ADNormalInfo>();
        item->setShowIcon(showIcon);
        item->setIconText(iconText);
        return item;
    }

    std::shared_ptr<store::Store> db;
};

// Badge by item. Feed items show their tag, else a word for their kind such as 直播 for live, and
// hide for a plain video. Ads are blue and show their icon text or 广告, hiding without an icon.
// Topics show only when tagged, and the audio banner hides.
TEST_F(FocusBars, BadgeFollowsTheKindOfItem)
{
    const ui::Color red = ui::Color::rgba255(245, 67, 67);
    const ui::Color blue = ui::Color::rgba255(89, 140, 203);
    struct {
        const char* what;
        std::shared_ptr<base::Object> item;
        bool hidden;
        const char* text;
        ui::Color color;
    } cases[] = {
        {"feed item with a tag", feedItem("独家", "video"), false, "独家", red},
        {"feed item without a tag: by kind", feedItem("", "live"), false, "直播", red},
        {"plain video without a tag", feedItem("", "video"), true, "", red},
        {"ad with its icon text", ad(true, "推广"), false, "推广", blue},
        {"ad without icon text", ad(true, ""), false, "广告", blue},
        {"ad without an icon", ad(false, "推广"), true, "推广", blue},
        {"topic with a tag", topic("专题", "cmpptopic"), false, "专题", red},
        {"topic without a tag stays hidden", topic("", "live"), true, "直播", red},
        {"audio banner", row<FMRecommendHeader>(), true, "广告", red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OVFocusBottomView bar(ui::Rect(0, 0, 375, 38));
        // a hidden blue badge from the item before must not leak into the next one
        bar.setFocusInfo(ad(false, ""));
        bar.setFocusInfo(c.item);
        const auto& badge = *bar.typeLabel();
        EXPECT_EQ(bar.focusInfo(), c.item);
        EXPECT_EQ(badge.isHidden(), c.hidden);
        EXPECT_EQ(badge.text(), c.text);
        EXPECT_EQ(badge.textColor(), c.color);
        EXPECT_EQ(badge.borderColor(), c.color);
    }
    // anything else leaves the badge as it was
    OVFocusBottomView bar(ui::Rect(0, 0, 375, 38));
    bar.setFocusInfo(ad(true, "推广"));
    // A plain object is none of the known kinds, so the badge keeps the ad's text, colour and
    // visibility.
    bar.setFocusInfo(std::make_shared<base::Object>());
    EXPECT_EQ(bar.typeLabel()->text(), "推广");
    EXPECT_EQ(bar.typeLabel()->textColor(), blue);
    EXPECT_FALSE(bar.typeLabel()->isHidden());
    // and so does every item while the model has not installed its description
    FocusBadge::setCurrent(nullptr);
    bar.setFocusInfo(feedItem("独家", "video"));
    EXPECT_EQ(bar.typeLabel()->text(), "推广");
    EXPECT_EQ(bar.typeLabel()->textColor(), blue);
}

// The home feed's part: the item's picture in the offered view, its title on top and
// its badge below whenever it is shown.
class PictureFeed : public FakeFeed {
public:
    PictureFeed(std::vector<std::shared_ptr<base::Object>> items, std::vector<std::string> titles)
        : FakeFeed(int64_t(items.size()))
        , items(std::move(items))
        , titles(std::move(titles))
    {
        // The first item shows a real photo from the fixtures; the others keep their one-colour
        // pictures.
        photo = ui::Image::fromFile(testsupport::sourceDir() + "/tests/foundation/fixtures/focus_picture.jpg");
    }
    // Unlike FakeFeed's load, this one keeps no log and leaves the view reference as it is.
    void displayerLoadImage(VTDisplayer&, std::shared_ptr<ui::ImageView>& view, int64_t index) override
    {
        view->setImage(index == 0 ? photo : picture(index));
    }
    void displayerDidDisplayImageWithIndex(VTDisplayer& d, int64_t index) override
    {
        // The cast holds only because this source is set on an OVDisplayer in these tests.
        auto& carousel = static_cast<OVDisplayer&>(d);
        carousel.topView()->setText(titles[size_t(index)]);
        carousel.bottomView()->setFocusInfo(items[size_t(index)]);
    }
    std::vector<std::shared_ptr<base::Object>> items;
    std::vector<std::string> titles;
    std::shared_ptr<ui::Image> photo;
};

TEST_F(FocusBars, CarouselPageOnBothScreens)
{
    base::fs::createDirectories(LANYU_SNAPSHOT_DIR);
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        base::DeviceProfile profile = *base::DeviceProfile::named(mode);
        // Both the current profile and the layout sizes are switched per mode, so width, heights
        // and fonts follow that screen.
        base::DeviceProfile::setCurrent(profile);
        state->autoLayoutSize = std::make_shared<OrvelLayoutSize>(profile);
        const double width = profile.pointWidth;
        const double height = OrvelLayoutSize::sizeForKey("Home_displayer");

        auto source = std::make_shared<PictureFeed>(
            std::vector<std::shared_ptr<base::Object>>{feedItem("", "live"), ad(true, ""), topic("专题", "")},
            std::vector<std::string>{"江心屿夜色：两岸灯火倒映在瓯江上，游船缓缓驶过古塔", "广告", "专题"});
        ASSERT_TRUE(source->photo);
        auto carousel = std::make_shared<OVDisplayer>(ui::Rect(0, 0, width, height));
        carousel->setDataSource(source);
        carousel->setDelegate(source);
        carousel->reloadImages();
        carousel->layoutIfNeeded();

        // bars over the picture, dots 4 points across and 6 apart, centred, hanging
        // below a line above the bottom bar's bottom
        auto bottom = carousel->bottomView();
        EXPECT_EQ(carousel->topView()->frame(),
                  ui::Rect(0, 0, width, OrvelLayoutSize::sizeForKey("Shadow_top_height")));
        EXPECT_EQ(bottom->frame().maxY(), height);
        auto dots = carousel->pageControl();
        ASSERT_EQ(dots->subviews().size(), 3u);
        // lift is the distance of the dots' top edge above the carousel's bottom: the offset key
        // plus 10.
        const double lift = OrvelLayoutSize::sizeForKey("Displayer_page_bottom_offset") + 10;
        EXPECT_DOUBLE_EQ(dots->frame().y(), height - lift);
        for (size_t i = 0; i < 3; ++i) {
            ui::Rect dot = dots->subviews()[i]->frame();
            // Three dots at a 10-point pitch span 3 × 10 - 6 = 24 points; on a 375-wide screen
            // they start at (375 - 24) / 2 = 175.5, then 185.5 and 195.5.
            EXPECT_DOUBLE_EQ(dot.x(), (width - 3 * 10 + 6) / 2 + 10 * double(i));
            EXPECT_EQ(dot.size, (ui::Size{4, 4}));
            EXPECT_EQ(dot.y(), 0);
        }
        EXPECT_EQ(carousel->topView()->titleLabel()->text(), "江心屿夜色：两岸灯火倒映在瓯江上，游船缓缓驶过古塔");
        EXPECT_EQ(bottom->typeLabel()->text(), "直播");
        // The title is 17 points on 750x1334 and 18 on 1242x2208.
        EXPECT_EQ(carousel->topView()->titleLabel()->font().pointSize(), std::string(mode) == "750x1334" ? 17 : 18);

        std::string path = std::string(LANYU_SNAPSHOT_DIR) + "/carousel-" + mode + ".png";
        EXPECT_TRUE(ui::snapshot(*carousel, path, profile.scale));

        // what a person sees: the white title in the top bar, the red "直播" badge at the
        // bottom right, the current dot white and the others dimmer, the grey line at the foot
        auto picture = ui::Renderer::renderToImage(*carousel, profile.scale);
        ASSERT_TRUE(picture);
        using testsupport::near;
        using testsupport::pixelsOf;
        using testsupport::rgbAt;
        // pixels of a region within tolerance of a colour: how many, and the lowest row they reach
        struct Near {
            int count = 0;
            int bottom = 0;
        };
        // bottom is one past the lowest matching pixel row, or 0 when nothing matches.
        auto nearIn = [&](const ui::Rect& points, testsupport::Rgb255 colour, int tolerance) {
            auto r = pixelsOf(*picture, points);
            Near n;
            for (int y = r.y0; y < r.y1; ++y) {
                for (int x = r.x0; x < r.x1; ++x) {
                    if (near(rgbAt(*picture, x, y), colour, tolerance)) {
                        ++n.count;
                        n.bottom = y + 1;
                    }
                }
            }
            return n;
        };
        auto countNear = [&](const ui::Rect& points, testsupport::Rgb255 colour, int tolerance) {
            return nearIn(points, colour, tolerance).count;
        };
        auto inCarousel = [&](const ui::View& v) { return v.convertRectTo(v.bounds(), carousel.get()); };
        const ui::Rect title = inCarousel(*carousel->topView()->titleLabel());
        // More than 200 near-white pixels must fall inside the title label's frame.
        EXPECT_GT(countNear(title, {255, 255, 255}, 20), 200);
        // the title's strokes lie in the top bar's band, well above the middle of the picture
        EXPECT_LT(nearIn(title, {255, 255, 255}, 20).bottom, int(height * 0.3 * profile.scale));
        const ui::Rect badge = inCarousel(*bottom->typeLabel());
        // The badge starts past 80% of the width and holds over 20 red pixels; the bottom bar left
        // of that, except its last 2 points, holds none.
        EXPECT_GT(badge.minX(), width * 0.8);
        EXPECT_GT(countNear(badge, {245, 67, 67}, 40), 20);
        EXPECT_EQ(
            countNear(ui::Rect(0, bottom->frame().y(), width * 0.8, bottom->frame().height() - 2), {245, 67, 67}, 40),
            0);
        auto centre = [&](size_t i) {
            ui::Rect dot = inCarousel(*dots->subviews()[i]);
            // Samples the pixel under a dot's midpoint.
            return rgbAt(*picture, int((dot.midX()) * profile.scale), int((dot.midY()) * profile.scale));
        };
        // The current dot is within 2 of white, and the other two have red between 120 and 240.
        EXPECT_TRUE(near(centre(0), {255, 255, 255}, 2)) << centre(0).r << "," << centre(0).g << "," << centre(0).b;
        for (size_t i : {1, 2}) {
            auto dim = centre(i);
            EXPECT_LT(dim.r, 240);
            EXPECT_GT(dim.r, 120); // white at 0.6 over the dark bottom bar
        }
        const ui::Rect line = inCarousel(*bottom->lineView());
        // At least 80% of the line's pixels must be within 3 of grey 226.
        EXPECT_GT(countNear(line, {226, 226, 226}, 3),
                  int(line.width() * line.height() * profile.scale * profile.scale * 0.8));
        // The timer is stopped before the next mode's carousel is built.
        carousel->stopAutoMode();
    }
}

} // namespace
