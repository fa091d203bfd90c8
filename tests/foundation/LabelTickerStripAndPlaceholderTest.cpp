/*
 * Tests four small views: TZLabel vertical alignment, OVWebTitleView's scrolling title and its
 * timer lifetime, OVHorizontalView building items from a delegate and reporting taps, and
 * OVWeMediaNoDataView centring its placeholder. A final test renders them all on two screens and
 * checks where the ink falls in the saved picture. SmallViews starts each test on 750x1334 and
 * puts a matching OrvelLayoutSize table in the shared state, so sizeForKey lookups follow the
 * chosen screen. MeasuredViews adds a fixed text measurer so text widths and heights come out
 * exact. Time moves only through advance.
 */
#include "app/foundation/OVHorizontalView.h"
#include "app/foundation/OVHorizontalViewDelegate.h"
#include "app/foundation/OVScrollContentView.h"
#include "app/foundation/OVWeMediaNoDataView.h"
#include "app/foundation/OVWebTitleView.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/TZLabel.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Files.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/gfx/TextMeasurer.h"
#include "tests/foundation/FoundationTest.h"
#include "tests/support/Pictures.h"

namespace {

class SmallViews : public FoundationTest {
protected:
    void SetUp() override
    {
        FoundationTest::SetUp();
        // Every test starts on 750x1334 unless it switches screen itself.
        useProfile("750x1334");
    }
    // Sets both the device profile and a new table built from it. The table keeps the values of
    // the screen it was made for, so switching only the profile would leave stale sizes.
    void useProfile(const char* mode)
    {
        base::DeviceProfile profile = *base::DeviceProfile::named(mode);
        base::DeviceProfile::setCurrent(profile);
        state->autoLayoutSize = std::make_shared<OrvelLayoutSize>(profile);
    }
};

// Fixed metrics: a Latin character is half the font size wide, a line 1.2 × the size.
class MeasuredViews : public SmallViews {
protected:
    // Kept as a member so the fixed measurer is in place for the whole test.
    ui::ScopedTextMeasurer measurer{std::make_shared<ui::FixedTextMeasurer>()};
};

TEST_F(MeasuredViews, LabelTextSitsAtTheChosenEdge)
{
    // Bounds are 200 high starting at y = 10, and two 10-point lines are 24 high. Alignment 0
    // gives y = 10, 1 gives 10 + 88 = 98, and 2 gives 10 + 176 = 186. The unknown value 7 lands
    // where 1 does.
    struct {
        int alignment;
        double y;
    } cases[] = {{0, 10}, {1, 10 + (200 - 24) / 2.0}, {2, 10 + 200 - 24}, {7, 10 + (200 - 24) / 2.0}};
    for (auto c : cases) {
        SCOPED_TRACE(c.alignment);
        TZLabel label(ui::Rect(0, 0, 100, 200));
        // A fresh label starts with alignment 1.
        EXPECT_EQ(label.verticalAlignment(), 1);
        label.setFont(ui::Font::system(10));
        label.setNumberOfLines(0);
        // At 5 points a character this text needs more than 100 points, so it wraps. The 2 passed
        // below limits the rect to two lines of 12 points each.
        label.setText("first line second line");
        label.setVerticalAlignment(c.alignment);
        ui::Rect r = label.textRectForBounds(ui::Rect(0, 10, 100, 200), 2);
        EXPECT_EQ(r.height(), 24);
        EXPECT_EQ(r.y(), c.y);
    }
}

TEST_F(MeasuredViews, TickerScrollsOnlyATitleWiderThanTheView)
{
    // "abcdefghij" at 18 points is 90 points wide
    OVWebTitleView title(ui::Rect(0, 0, 200, 44));
    // Ten characters at 9 points each exactly fill 90 points, so the title fits and does not
    // scroll.
    title.resetFrame(ui::Rect(0, 0, 90, 44), "abcdefghij");
    EXPECT_FALSE(title.needFlow());
    EXPECT_EQ(title.frame(), ui::Rect(0, 0, 90, 44));
    advance(1);
    EXPECT_EQ(title.copyPositions(90), std::vector<double>{0});

    // One point narrower than the text, so scrolling starts.
    title.resetFrame(ui::Rect(0, 0, 89, 44), "abcdefghij");
    EXPECT_TRUE(title.needFlow());
    EXPECT_EQ(title.textSize().width, 90);
    // 25 points a second
    advance(1.02);
    EXPECT_EQ(title.XOffset(), -25);
    EXPECT_EQ(title.frame(), ui::Rect(0, 0, 89, 44));
    // the second copy follows 50 points behind and takes over without a jump
    advance(0.04 * 64);
    // The second copy starts the text width plus 50 behind the first: −89 + 90 + 50 = 51.
    EXPECT_EQ(title.copyPositions(89), (std::vector<double>{-89, 51}));
    advance(0.04);
    // Once the first copy has gone past, only the second remains, now at 50.
    EXPECT_EQ(title.copyPositions(89), std::vector<double>{50});
    advance(0.04);
    // Each 0.04-second step moves the text one point left.
    EXPECT_EQ(title.copyPositions(89), std::vector<double>{49});

    // a fitting title after a scrolling one stands still from the left
    title.resetFrame(ui::Rect(0, 0, 89, 44), "abc");
    EXPECT_FALSE(title.needFlow());
    advance(1);
    EXPECT_EQ(title.copyPositions(89), std::vector<double>{0});

    // cancelRun freezes the offset wherever it is.
    title.cancelRun();
    double x = title.XOffset();
    advance(1);
    EXPECT_EQ(title.XOffset(), x);

    // no text: nothing drawn, nothing scrolls
    OVWebTitleView empty(ui::Rect(0, 0, 89, 44));
    empty.resetFrame(ui::Rect(0, 0, 89, 44), "");
    EXPECT_FALSE(empty.needFlow());
    // An empty title gives no copies at all.
    EXPECT_TRUE(empty.copyPositions(89).empty());
}

TEST_F(MeasuredViews, ARunningTickerLetGoStopsCalling)
{
    // Counting the timers first means only the ticker's own timer is compared.
    const size_t idleTimers = base::RunLoop::main().pendingTimers();
    auto title = std::make_shared<OVWebTitleView>(ui::Rect(0, 0, 40, 44));
    title->resetFrame(ui::Rect(0, 0, 40, 44), "a long page title");
    ASSERT_TRUE(title->needFlow());
    ASSERT_GT(base::RunLoop::main().pendingTimers(), idleTimers);
    std::weak_ptr<OVWebTitleView> weak = title;
    // Dropping the only strong reference destroys the view, so its running timer must not keep it
    // alive.
    title.reset();
    EXPECT_TRUE(weak.expired());
    // its step timer went with it
    EXPECT_EQ(base::RunLoop::main().pendingTimers(), idleTimers);
}

// Test delegate for four 60×80 items. It records every fill and selection call, and its count can
// change to test an empty reload.
struct Channels : OVHorizontalViewDelegate {
    uint64_t count = 4;
    std::vector<int> filled;
    std::vector<int> selected;
    int buttonTaps = 0;
    uint64_t numberOfHorizontalScroll() override { return count; }
    ui::Size horizontalContentViewSizeWitIndex(int) override { return {60, 80}; }
    void horizontalContentView(OVScrollContentView& view, int index) override
    {
        filled.push_back(index);
        view.setContent("", "频道" + std::to_string(index));
    }
    void horizontalViewDidSelect(OVHorizontalView&, int index) override { selected.push_back(index); }
    void horizontalViewButtonSelect(OVHorizontalView&) override { ++buttonTaps; }
};

// Collects only the item views, in subview order, and skips any other subviews of the strip.
std::vector<std::shared_ptr<OVScrollContentView>> items(const OVHorizontalView& strip)
{
    std::vector<std::shared_ptr<OVScrollContentView>> out;
    for (const auto& v : strip.subviews()) {
        if (auto item = std::dynamic_pointer_cast<OVScrollContentView>(v))
            out.push_back(item);
    }
    return out;
}

TEST_F(SmallViews, StripBuildsItsItemsFromTheDelegateAndReportsTaps)
{
    ui::HeadlessHost host(base::DeviceProfile::current());
    auto root = std::make_shared<ui::View>();
    host.setRootView(root);
    auto strip = std::make_shared<OVHorizontalView>(ui::Rect(0, 100, 375, 90));
    root->addSubview(strip);
    auto channels = std::make_shared<Channels>();

    // no delegate: nothing happens
    strip->reloadHorizontalView();
    EXPECT_TRUE(items(*strip).empty());

    strip->setControllerDelegate(channels);
    strip->setPadding(10);
    strip->setTopPadding(5);
    strip->reloadHorizontalView();
    // Reloading twice still leaves four items, although the delegate fills each one twice (eight
    // entries below).
    strip->reloadHorizontalView();
    auto built = items(*strip);
    ASSERT_EQ(built.size(), 4u);
    EXPECT_EQ(strip->itemCount(), 4u);
    for (int i = 0; i < 4; ++i) {
        // The first item starts at the padding (10) and each later one 70 further on (60 wide plus
        // a 10 gap), all at the top padding of 5.
        EXPECT_EQ(built[size_t(i)]->frame(), ui::Rect(10 + 70 * i, 5, 60, 80));
        EXPECT_EQ(built[size_t(i)]->tag(), i);
        EXPECT_EQ(built[size_t(i)]->label()->text(), "频道" + std::to_string(i));
        EXPECT_EQ(built[size_t(i)]->imageView()->image(), testsupport::artwork("home_wemedia_default"));
    }
    // The content width is the last item's right edge, 10 + 210 + 60 = 280, plus the padding of
    // 10, giving 290. The height is the strip's 90.
    EXPECT_EQ(strip->contentSize(), (ui::Size{290, 90}));
    EXPECT_EQ(channels->filled, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3}));

    host.settle();
    // The centre of item 2: x = 10 + 140 + 30, y = the strip's top 100 + top padding 5 + half the
    // 80 height.
    host.tap({10 + 140 + 30, 100 + 5 + 40});
    EXPECT_EQ(channels->selected, std::vector<int>{2});

    // the "all" button wired to the strip
    auto all = std::make_shared<ui::Button>(ui::Rect(300, 20, 60, 30));
    root->addSubview(all);
    std::weak_ptr<OVHorizontalView> weakStrip = strip;
    // The action captures the strip weakly, so the button does not keep it alive.
    all->addTarget(
        [weakStrip](ui::Control&) {
            if (auto s = weakStrip.lock())
                s->buttonTapAction();
        },
        ui::ControlEventTouchUpInside);
    // Lands inside the button's 300–360 × 20–50 frame.
    host.tap({330, 35});
    EXPECT_EQ(channels->buttonTaps, 1);

    // With a count of zero, a reload removes the existing items.
    channels->count = 0;
    strip->reloadHorizontalView();
    EXPECT_TRUE(items(*strip).empty());
}

TEST_F(SmallViews, EmptyPlaceholderCentresItsGroupAboveTheHeader)
{
    for (const char* mode : {"750x1334", "1242x2208", "640x1136"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        const double header = OrvelLayoutSize::sizeForKey("Sub_header_height");
        const double gap = OrvelLayoutSize::sizeForKey("Common_wemedia_title_top");
        // The view is the header height plus 200 points tall, so the group is centred within the
        // top 200.
        OVWeMediaNoDataView view(ui::Rect(0, 0, 320, header + 200));
        view.layoutIfNeeded();
        ui::Rect icon = view.iconImage()->frame();
        ui::Rect line = view.textLabel()->frame();
        // The label's font size follows the screen: 18 on 1242x2208, 17 on 750x1334, 16 on
        // 640x1136.
        const double size = std::string(mode) == "1242x2208" ? 18 : std::string(mode) == "750x1334" ? 17 : 16;
        EXPECT_EQ(view.textLabel()->font().pointSize(), size);
        EXPECT_EQ(icon.size,
                  (ui::Size{OrvelLayoutSize::sizeForKey("Common_wemedia_nodata_width"),
                            OrvelLayoutSize::sizeForKey("Common_wemedia_nodata_hidth")}));
        EXPECT_NEAR(icon.midX(), 160, 1e-9);
        EXPECT_NEAR(line.midX(), 160, 1e-9);
        // The text line starts the table's gap below the icon.
        EXPECT_NEAR(line.y(), icon.maxY() + gap, 1e-9);
        EXPECT_NEAR(line.height(), size, 1e-9);
        // as much room above the icon as below the line, within the upper 200 points
        EXPECT_NEAR(icon.y(), 200 - line.maxY(), 1e-9);
        EXPECT_EQ(view.textLabel()->text(), "还没有发布过任何视频哦");
    }
}

TEST_F(SmallViews, PicturesOnBothScreens)
{
    // Snapshots go to a folder set at build time, which is created if needed.
    base::fs::createDirectories(LANYU_SNAPSHOT_DIR);
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        const base::DeviceProfile& profile = base::DeviceProfile::current();
        const double width = profile.pointWidth;
        auto page = std::make_shared<ui::View>(ui::Rect(0, 0, width, 560));
        page->setBackgroundColor(ui::Color::white(0.96));

        auto title = std::make_shared<OVWebTitleView>(ui::Rect(60, 10, width - 120, 30));
        title->resetFrame(ui::Rect(60, 10, width - 120, 30), "澜屿视频");
        title->setBackgroundColor(ui::Color::white());
        page->addSubview(title);
        auto ticker = std::make_shared<OVWebTitleView>(ui::Rect(60, 50, width - 120, 30));
        ticker->resetFrame(ui::Rect(60, 50, width - 120, 30), "一段很长很长的网页标题，放不下时像跑马灯一样向左滚动");
        ticker->setBackgroundColor(ui::Color::white());
        page->addSubview(ticker);
        // After two seconds of scrolling the ticker is stopped, so the saved picture shows it at a
        // fixed offset.
        advance(2);
        ticker->cancelRun();

        // Larger items than Channels gives, so the placeholder picture has room to show.
        struct RoomyChannels : Channels {
            ui::Size horizontalContentViewSizeWitIndex(int) override { return {70, 104}; }
        };
        auto channels = std::make_shared<RoomyChannels>();
        auto strip = std::make_shared<OVHorizontalView>(ui::Rect(0, 90, width, 106));
        strip->setBackgroundColor(ui::Color::white());
        strip->setControllerDelegate(channels);
        strip->setPadding(8);
        page->addSubview(strip);
        strip->reloadHorizontalView();

        const char* names[] = {"顶部", "居中", "底部"};
        for (int a = 0; a < 3; ++a) {
            // Three labels side by side, each a third of the width less 6, with alignments 0, 1
            // and 2 in order.
            auto label = std::make_shared<TZLabel>(ui::Rect(10 + a * (width - 20) / 3, 204, (width - 20) / 3 - 6, 90));
            label->setBackgroundColor(ui::Color::rgba255(230, 238, 250));
            label->setNumberOfLines(2);
            label->setFont(ui::Font::system(14));
            label->setText(std::string(names[a]) + "对齐的两行文字示例");
            label->setVerticalAlignment(a);
            page->addSubview(label);
        }

        auto empty = std::make_shared<OVWeMediaNoDataView>(
            ui::Rect(0, 300, width, 200 + OrvelLayoutSize::sizeForKey("Sub_header_height")));
        page->addSubview(empty);
        page->layoutIfNeeded();

        std::string path = std::string(LANYU_SNAPSHOT_DIR) + "/small-views-" + mode + ".png";
        // Renders at the screen's scale, so the pixel checks below multiply their point tolerances
        // by s.
        EXPECT_TRUE(ui::snapshot(*page, path, profile.scale));

        // Looked at as a person would.
        using testsupport::Rgb255;
        auto img = ui::Image::fromFile(path, profile.scale);
        ASSERT_TRUE(img);
        const Rgb255 white{255, 255, 255};
        // Converts a view's bounds into page coordinates, so they can be mapped to pixels in the
        // saved image.
        auto on = [&](const ui::View& v) { return v.convertRectTo(v.bounds(), page.get()); };
        // Measures the pixels in a view's area that differ from the given background colour.
        auto inkOf = [&](const ui::View& v, Rgb255 ground) {
            return testsupport::inkIn(*img, testsupport::pixelsOf(*img, on(v)), ground);
        };
        const double s = profile.scale;
        // the short title stands still from the bar's left edge, centred in its height, in
        // dark grey; the long one runs on to the bar's right edge
        const auto titleInk = inkOf(*title, white);
        const auto titleArea = testsupport::pixelsOf(*img, on(*title));
        ASSERT_GT(titleInk.count, 0);
        EXPECT_TRUE(testsupport::near(titleInk.strongest, {54, 54, 54}, 14));
        EXPECT_LE(titleInk.box.x0 - titleArea.x0, 2 * s);
        EXPECT_LT(titleInk.box.x1, titleArea.x1 - 20 * s);
        EXPECT_NEAR(titleInk.box.y0 - titleArea.y0, titleArea.y1 - titleInk.box.y1, 4 * s);
        const auto tickerInk = inkOf(*ticker, white);
        // The scrolling title's ink reaches within 2 points of its bar's right edge.
        EXPECT_GE(tickerInk.box.x1, testsupport::pixelsOf(*img, on(*ticker)).x1 - 2 * s);
        // every strip item shows the self-media placeholder picture
        for (const auto& item : items(*strip))
            EXPECT_GT(inkOf(*item->imageView(), white).count, 0);
        // the labels' two lines sit at the top, in the middle and at the bottom of their boxes
        const Rgb255 labelGround{230, 238, 250};
        int a = 0;
        // Subviews are walked in the order they were added, so a lines up with names.
        for (const auto& v : page->subviews()) {
            auto label = std::dynamic_pointer_cast<TZLabel>(v);
            if (!label)
                continue;
            SCOPED_TRACE(names[a]);
            const auto box = testsupport::pixelsOf(*img, on(*label));
            const auto ink = inkOf(*label, labelGround);
            ASSERT_GT(ink.count, 0);
            const double above = ink.box.y0 - box.y0, below = box.y1 - ink.box.y1;
            if (a == 0)
                EXPECT_LT(above, 6 * s);
            else if (a == 1)
                EXPECT_NEAR(above, below, 6 * s);
            else
                EXPECT_LT(below, 6 * s);
            ++a;
        }
        EXPECT_EQ(a, 3);
        // the empty page: its picture, and its grey line centred below it
        EXPECT_GT(inkOf(*empty->iconImage(), white).count, 0);
        const auto emptyInk = inkOf(*empty->textLabel(), white);
        ASSERT_GT(emptyInk.count, 0);
        EXPECT_TRUE(testsupport::near(emptyInk.strongest, {153, 153, 153}, 14));
        // The empty view spans the whole page width, so its centred line leaves equal margins on
        // both image edges.
        EXPECT_NEAR(emptyInk.box.x0, img->pixelWidth() - emptyInk.box.x1, 2 * s);
    }
}

} // namespace
