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
#include "tests/support/Pictures.h"

namespace {

class EmojiChipTest : public CellsTest {
protected:
    ui::ScopedTextMeasurer realText{ui::TextMeasurer::pango()};
};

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
        const ui::Rect ink = testsupport::colourBox(*img);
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
