// A keyword chip with emoji, as a history or hot-word chip shows a typed keyword: the emoji
// at the chip's text size, inside its outline, on both phones.
#include <algorithm>

#include "app/search/OVSearchKeyCell.h"
#include "app/search/SearchLook.h"
#include "platform/ui/Button.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "tests/cells/CellsTest.h"

namespace {

class EmojiChipTest : public CellsTest {
protected:
    ui::ScopedTextMeasurer realText{ui::TextMeasurer::pango()};
};

// The box (in points) of the strongly coloured pixels: emoji, not the chip's grey text and
// outline.
ui::Rect colourBox(const ui::Image& img)
{
    int x0 = img.pixelWidth(), y0 = img.pixelHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.pixelHeight(); ++y)
        for (int x = 0; x < img.pixelWidth(); ++x) {
            const ui::Color c = img.colorAt(x, y);
            if (c.a > 0.5 && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.3) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    if (x1 < 0)
        return {};
    const double s = img.scale();
    return ui::Rect(x0 / s, y0 / s, (x1 - x0 + 1) / s, (y1 - y0 + 1) / s);
}

} // namespace

TEST_F(EmojiChipTest, EmojiInAKeywordChipOnBothPhones)
{
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        const double scale = base::DeviceProfile::current().scale;
        auto chip = std::make_shared<OVSearchKeyCell>(
            ui::Rect(0, 0, SearchLook::screenW() * 0.5, SearchLook::key("search_item_Height")));
        chip->setKeyWord(std::string("美食😋点赞👍🏽"));
        chip->layoutIfNeeded();
        auto img = ui::Renderer::renderToImage(*chip, scale);
        ASSERT_TRUE(img);
        const ui::Rect ink = colourBox(*img);
        ASSERT_GT(ink.width(), 0) << "no emoji drawn";
        const auto button = chip->keyWordBotton();
        const ui::Font font = button->titleLabel()->font();
        EXPECT_LE(ink.height(), font.lineHeight());
        const ui::Rect outline = button->convertRectTo(button->bounds(), chip.get());
        EXPECT_TRUE(outline.contains(ink.origin));
        EXPECT_TRUE(outline.contains(ui::Point{ink.maxX(), ink.maxY()}));
        // two pictures and the two characters between them: well under five ems
        EXPECT_LE(ink.width(), 5 * font.pointSize());
        EXPECT_TRUE(ui::snapshot(*chip, testsupport::snapshotFile(std::string("search-emoji-chip-") + mode), scale));
    }
}
