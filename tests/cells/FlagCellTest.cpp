// The marker row of a mixed channel.
#include "app/cells/OrvelFlagCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/Label.h"
#include "tests/cells/CellsTest.h"

namespace {

using FlagCellTest = CellsTest;

// A bar as wide as the portrait screen and as high as the marker height, its text and
// bottom line by screen class; the line lies inside the bar along its bottom edge.
TEST_F(FlagCellTest, BarTextAndLineByScreen)
{
    struct Case {
        const char* profile;
        double font;
        double line;
    };
    const Case cases[] = {{"1242x2208", 16, 0.3}, {"750x1334", 14, 0.5}, {"640x1136", 14, 0.5}, {"none", 14, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        useProfile(c.profile);
        auto row = std::make_shared<OrvelFlagCell>(ui::TableViewCellStyle::Default, OrvelFlagCell::kReuseIdentifier);
        layOut(*row, key("Flag_toast_height"));
        const double width =
            std::min(base::DeviceProfile::current().pointWidth, base::DeviceProfile::current().pointHeight);
        const double height = key("Flag_toast_height");
        EXPECT_EQ(row->cellButton->frame(), ui::Rect(0, 0, width, height));
        EXPECT_EQ(row->bottomLineView->frame(), ui::Rect(0, height - c.line, width, c.line));
        EXPECT_EQ(row->bottomLineView->superview(), row->cellButton);
        EXPECT_EQ(row->cellButton->titleLabel()->font().pointSize(), c.font);
        EXPECT_EQ(row->cellButton->backgroundColor(), ui::Color::rgba255(245, 245, 245));
        EXPECT_EQ(row->bottomLineView->backgroundColor(), ui::Color::rgba255(226, 226, 226));
        for (unsigned state : {ui::ControlStateNormal, ui::ControlStateHighlighted}) {
            EXPECT_EQ(row->cellButton->titleForState(state), "上次看到这里，点击刷新");
            EXPECT_EQ(row->cellButton->titleColorForState(state), ui::Color::rgba255(89, 140, 203));
        }
    }
}

// A tap anywhere on the bar reaches the action the list page attached.
TEST_F(FlagCellTest, TapReachesTheOwnersAction)
{
    ui::HeadlessHost host;
    auto page = std::make_shared<ui::View>();
    host.setRootView(page);
    auto row = std::make_shared<OrvelFlagCell>(ui::TableViewCellStyle::Default, OrvelFlagCell::kReuseIdentifier);
    layOut(*row, key("Flag_toast_height"));
    page->addSubview(row);
    int refreshes = 0;
    row->cellButton->addTarget([&](ui::Control&) { ++refreshes; }, ui::ControlEventTouchUpInside);
    host.tap({5, 5});
    host.tap({370, key("Flag_toast_height") - 1});
    EXPECT_EQ(refreshes, 2);
}

} // namespace
