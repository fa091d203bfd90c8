#include "app/foundation/OVHorizontalView.h"
#include "app/foundation/OVHorizontalViewDelegate.h"
#include "app/foundation/OVScrollContentView.h"
#include "app/foundation/OVWeMediaNoDataView.h"
#include "app/foundation/OVWebTitleView.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/TZLabel.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Files.h"
#include "platform/ui/Button.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/gfx/TextMeasurer.h"
#include "tests/foundation/FoundationTest.h"

namespace {

class SmallViews : public FoundationTest {
protected:
    void SetUp() override
    {
        FoundationTest::SetUp();
        useProfile("750x1334");
    }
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
    ui::ScopedTextMeasurer measurer{std::make_shared<ui::FixedTextMeasurer>()};
};

TEST_F(MeasuredViews, LabelTextSitsAtTheChosenEdge)
{
    struct {
        int alignment;
        double y;
    } cases[] = {{0, 10}, {1, 10 + (200 - 24) / 2.0}, {2, 10 + 200 - 24}, {7, 10 + (200 - 24) / 2.0}};
    for (auto c : cases) {
        SCOPED_TRACE(c.alignment);
        TZLabel label(ui::Rect(0, 0, 100, 200));
        EXPECT_EQ(label.verticalAlignment(), 1);
        label.setFont(ui::Font::system(10));
        label.setNumberOfLines(0);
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
    title.resetFrame(ui::Rect(0, 0, 90, 44), "abcdefghij");
    EXPECT_FALSE(title.needFlow());
    EXPECT_EQ(title.frame(), ui::Rect(0, 0, 90, 44));
    advance(1);
    EXPECT_EQ(title.copyPositions(90), std::vector<double>{0});

    title.resetFrame(ui::Rect(0, 0, 89, 44), "abcdefghij");
    EXPECT_TRUE(title.needFlow());
    EXPECT_EQ(title.textSize().width, 90);
    // 25 points a second
    advance(1.02);
    EXPECT_EQ(title.XOffset(), -25);
    EXPECT_EQ(title.frame(), ui::Rect(0, 0, 89, 44));
    // the second copy follows 50 points behind and takes over without a jump
    advance(0.04 * 64);
    EXPECT_EQ(title.copyPositions(89), (std::vector<double>{-89, 51}));
    advance(0.04);
    EXPECT_EQ(title.copyPositions(89), std::vector<double>{50});
    advance(0.04);
    EXPECT_EQ(title.copyPositions(89), std::vector<double>{49});

    // a fitting title after a scrolling one stands still from the left
    title.resetFrame(ui::Rect(0, 0, 89, 44), "abc");
    EXPECT_FALSE(title.needFlow());
    advance(1);
    EXPECT_EQ(title.copyPositions(89), std::vector<double>{0});

    title.cancelRun();
    double x = title.XOffset();
    advance(1);
    EXPECT_EQ(title.XOffset(), x);

    // no text: nothing drawn, nothing scrolls
    OVWebTitleView empty(ui::Rect(0, 0, 89, 44));
    empty.resetFrame(ui::Rect(0, 0, 89, 44), "");
    EXPECT_FALSE(empty.needFlow());
    EXPECT_TRUE(empty.copyPositions(89).empty());
}

TEST_F(MeasuredViews, ARunningTickerLetGoStopsCalling)
{
    auto title = std::make_shared<OVWebTitleView>(ui::Rect(0, 0, 40, 44));
    title->resetFrame(ui::Rect(0, 0, 40, 44), "a long page title");
    ASSERT_TRUE(title->needFlow());
    std::weak_ptr<OVWebTitleView> weak = title;
    title.reset();
    EXPECT_TRUE(weak.expired());
    advance(1);
}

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
    strip->reloadHorizontalView();
    auto built = items(*strip);
    ASSERT_EQ(built.size(), 4u);
    EXPECT_EQ(strip->itemCount(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(built[size_t(i)]->frame(), ui::Rect(10 + 70 * i, 5, 60, 80));
        EXPECT_EQ(built[size_t(i)]->tag(), i);
        EXPECT_EQ(built[size_t(i)]->label()->text(), "频道" + std::to_string(i));
        EXPECT_EQ(built[size_t(i)]->imageView()->image(), ui::Image::named("home_wemedia_default"));
    }
    EXPECT_EQ(strip->contentSize(), (ui::Size{290, 90}));
    EXPECT_EQ(channels->filled, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3}));

    host.settle();
    host.tap({10 + 140 + 30, 100 + 5 + 40});
    EXPECT_EQ(channels->selected, std::vector<int>{2});

    // the "all" button wired to the strip
    auto all = std::make_shared<ui::Button>(ui::Rect(300, 20, 60, 30));
    root->addSubview(all);
    std::weak_ptr<OVHorizontalView> weakStrip = strip;
    all->addTarget(
        [weakStrip](ui::Control&) {
            if (auto s = weakStrip.lock())
                s->buttonTapAction();
        },
        ui::ControlEventTouchUpInside);
    host.tap({330, 35});
    EXPECT_EQ(channels->buttonTaps, 1);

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
        OVWeMediaNoDataView view(ui::Rect(0, 0, 320, header + 200));
        view.layoutIfNeeded();
        ui::Rect icon = view.iconImage()->frame();
        ui::Rect line = view.textLabel()->frame();
        const double size = std::string(mode) == "1242x2208" ? 18 : std::string(mode) == "750x1334" ? 17 : 16;
        EXPECT_EQ(view.textLabel()->font().pointSize(), size);
        EXPECT_EQ(icon.size,
                  (ui::Size{OrvelLayoutSize::sizeForKey("Common_wemedia_nodata_width"),
                            OrvelLayoutSize::sizeForKey("Common_wemedia_nodata_hidth")}));
        EXPECT_NEAR(icon.midX(), 160, 1e-9);
        EXPECT_NEAR(line.midX(), 160, 1e-9);
        EXPECT_NEAR(line.y(), icon.maxY() + gap, 1e-9);
        EXPECT_NEAR(line.height(), size, 1e-9);
        // as much room above the icon as below the line, within the upper 200 points
        EXPECT_NEAR(icon.y(), 200 - line.maxY(), 1e-9);
        EXPECT_EQ(view.textLabel()->text(), "还没有发布过任何视频哦");
    }
}

TEST_F(SmallViews, PicturesOnBothScreens)
{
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
        advance(2);
        ticker->cancelRun();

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
        EXPECT_TRUE(ui::snapshot(*page, path, profile.scale));
    }
}

} // namespace
