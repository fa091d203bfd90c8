// The end of the channel menu bar and the self-media strip of a column channel.
#include <cfloat>
#include <cmath>

#include "app/foundation/OVHorizontalView.h"
#include "app/foundation/OVHorizontalViewDelegate.h"
#include "app/foundation/OVScrollContentView.h"
#include "app/home/OVChNavMaskView.h"
#include "app/home/OVHomeWeMediaView.h"
#include "platform/ui/Button.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/cells/CellsTest.h"

namespace {

using BarEndTest = CellsTest;
using WeMediaStripTest = CellsTest;

// The home pager's frame: 62 × 44 at the right end of a 375-point menu bar.
constexpr double kBarWidth = 375;
const ui::Rect kEndFrame(kBarWidth - 62, 0, 62, 44);

// Where the backdrop, the button and the red dot lie, and that the dot waits to be told.
TEST_F(BarEndTest, PiecesAndTheRedDot)
{
    auto end = std::make_shared<OVChNavMaskView>(kEndFrame);
    end->layoutIfNeeded();
    EXPECT_EQ(end->slurView()->frame(), ui::Rect(0, 0, 72, 44));
    EXPECT_EQ(end->enterIconBut()->frame(), ui::Rect(26, 0, 36, 44));
    EXPECT_EQ(end->redDotView()->frame(), ui::Rect(51, 9, 6, 6));
    EXPECT_EQ(end->redDotView()->backgroundColor(), ui::Color::rgba255(245, 67, 67));
    // the button's picture fills the 16 × 16 points inside its insets
    EXPECT_EQ(end->enterIconBut()->imageView()->frame(), ui::Rect(10, 14, 16, 16));
    // the dot lies above the button, the button above the backdrop
    EXPECT_EQ(end->subviews().back(), end->redDotView());

    EXPECT_TRUE(end->redDotView()->isHidden());
    end->showChanelUpdateRedDotViewOrNot(true);
    EXPECT_FALSE(end->redDotView()->isHidden());
    end->showChanelUpdateRedDotViewOrNot(false);
    EXPECT_TRUE(end->redDotView()->isHidden());
}

// A tap on the backdrop reaches the channel title under it; a tap on the button fires
// the owner's action and nothing below.
TEST_F(BarEndTest, TouchesPassThroughExceptOnTheButton)
{
    ui::HeadlessHost host;
    auto bar = std::make_shared<ui::View>(ui::Rect(0, 0, kBarWidth, 44));
    host.setRootView(bar);
    auto title = std::make_shared<ui::Button>(ui::Rect(250, 0, 110, 44));
    bar->addSubview(title);
    auto end = std::make_shared<OVChNavMaskView>(kEndFrame);
    bar->addSubview(end);
    bar->layoutIfNeeded();
    int titleTaps = 0, editTaps = 0;
    title->addTarget([&](ui::Control&) { ++titleTaps; }, ui::ControlEventTouchUpInside);
    end->enterIconBut()->addTarget([&](ui::Control&) { ++editTaps; }, ui::ControlEventTouchUpInside);

    const double left = kEndFrame.x();
    host.tap({left + 10, 22}); // on the backdrop, over the title
    host.tap({left + 30, 40}); // the button's bottom left
    host.tap({left + 61, 2}); // the button's top right, by the dot
    EXPECT_EQ(titleTaps, 1);
    EXPECT_EQ(editTaps, 2);

    struct Case {
        ui::Point point;
        bool button;
    };
    const Case cases[] = {{{0, 0}, false},  {{25.9, 22}, false}, {{26, 22}, true}, {{61.9, 43.9}, true},
                          {{54, 12}, true}, {{62, 22}, false},   {{40, 44}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(end->hitTest(c.point, nullptr), c.button ? end->enterIconBut() : nullptr);
    }
}

// Counts the taps the strip reports.
struct StripOwner : OVHorizontalViewDelegate {
    uint64_t numberOfHorizontalScroll() override { return 3; }
    ui::Size horizontalContentViewSizeWitIndex(int) override { return {60, 80}; }
    void horizontalContentView(OVScrollContentView& view, int index) override
    {
        view.setContent("", "栏目" + std::to_string(index));
    }
    void horizontalViewButtonSelect(OVHorizontalView&) override { ++barTaps; }
    int barTaps = 0;
};

// The bar at the bottom, its text by screen with the arrow 1 point after it, and the two
// lines, each 0.5 high and as wide as the block.
TEST_F(WeMediaStripTest, BarTextArrowAndLines)
{
    struct Case {
        const char* profile;
        double font;
    };
    for (const Case& c : {Case{"1242x2208", 16}, Case{"750x1334", 14}, Case{"640x1136", 14}}) {
        SCOPED_TRACE(c.profile);
        useProfile(c.profile);
        const double width = base::DeviceProfile::current().pointWidth;
        const double height = key("Column_height");
        auto owner = std::make_shared<StripOwner>();
        auto block = std::make_shared<OVHomeWeMediaView>(ui::Rect(0, 0, width, height), owner);
        block->layoutIfNeeded();
        block->button->layoutIfNeeded();

        const double bar = key("Home_new_toast");
        expectSameRect(block->button->frame(), ui::Rect(0, height - bar, width, bar));
        expectSameRect(block->lineView->frame(), ui::Rect(0, height - bar - 0.5, width, 0.5));
        expectSameRect(block->bottomLineView->frame(), ui::Rect(0, height - 0.5, width, 0.5));
        EXPECT_EQ(block->button->titleForState(ui::ControlStateNormal), "查看全部栏目");
        EXPECT_EQ(block->button->titleLabel()->font().pointSize(), c.font);
        EXPECT_EQ(block->button->currentTitleColor(), ui::Color::rgba255(89, 140, 203));
        const ui::Rect text = block->button->titleLabel()->frame();
        const ui::Rect arrow = block->button->imageView()->frame();
        EXPECT_NEAR(arrow.x(), text.maxX() + 1, 0.5);
        EXPECT_EQ(arrow.size, ui::Size(16, 16));
        // the strip keeps the block's size from its top left corner
        EXPECT_EQ(block->horizontalView->frame(), ui::Rect(0, 0, width, height));
    }
}

// A tap on the bar reaches the strip's delegate; with the delegate gone it does nothing.
TEST_F(WeMediaStripTest, TapsReachTheStripsDelegate)
{
    ui::HeadlessHost host;
    auto owner = std::make_shared<StripOwner>();
    const double height = key("Column_height");
    auto page = std::make_shared<ui::View>();
    host.setRootView(page);
    auto block = std::make_shared<OVHomeWeMediaView>(ui::Rect(0, 0, 375, height), owner);
    page->addSubview(block);
    block->horizontalView->reloadHorizontalView();
    block->layoutIfNeeded();
    EXPECT_EQ(block->horizontalView->itemCount(), 3u);

    host.tap({187, height - 2});
    EXPECT_EQ(owner->barTaps, 1);
    owner.reset();
    host.tap({187, height - 2}); // the delegate is gone
}

} // namespace
