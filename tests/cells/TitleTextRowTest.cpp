// A feed row's title as hostile but well-formed titles come: emoji and emoji sequences at
// the title's size, and stacked marks kept inside the title's own box.
#include <algorithm>
#include <cmath>

#include "app/cells/OrvelNormalCell.h"
#include "app/foundation/TZLabel.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "tests/cells/CellsTest.h"

namespace {

// The pixel box (x0, y0, x1, y1; x1 < 0 when none) of the strongly coloured pixels inside a
// box: emoji, not the row's grey and black texts.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};

PixelBox colourBox(const ui::Image& img, const ui::Rect& within)
{
    const double s = img.scale();
    PixelBox b{img.pixelWidth(), img.pixelHeight(), -1, -1};
    const int left = std::max(0, int(within.x() * s)), top = std::max(0, int(within.y() * s));
    const int right = std::min(img.pixelWidth(), int(std::ceil(within.maxX() * s)));
    const int bottom = std::min(img.pixelHeight(), int(std::ceil(within.maxY() * s)));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const ui::Color c = img.colorAt(x, y);
            if (c.a > 0.5 && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.3) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
        }
    return b;
}

// How many separate stretches of columns hold strongly coloured pixels inside the box (a
// gap under three points, inside one picture, splits none).
int colouredColumnRuns(const ui::Image& img, const ui::Rect& within)
{
    const double s = img.scale();
    int runs = 0, gap = 1 << 20;
    for (int x = std::max(0, int(within.x() * s)); x < std::min(img.pixelWidth(), int(within.maxX() * s)); ++x) {
        const bool coloured = colourBox(img, ui::Rect(x / s, within.y(), 1 / s, within.height())).x1 >= 0;
        if (coloured && gap >= 3 * s)
            ++runs;
        gap = coloured ? 0 : gap + 1;
    }
    return runs;
}

class TitleTextRowTest : public CellsTest {
protected:
    std::shared_ptr<OrvelNormalCell> row(const std::string& title)
    {
        auto cell =
            std::make_shared<OrvelNormalCell>(ui::TableViewCellStyle::Default, OrvelNormalCell::kReuseIdentifier);
        cell->setBackgroundColor(ui::Color::white());
        cell->setCellObjectModel(
            item({{"infoId", "t1"}, {"title", title}, {"we_name", "澜屿新闻"}, {"playTime", "12345"}}), nullptr, false);
        layOut(*cell, key("NormalCell_height"));
        return cell;
    }
    ui::ScopedTextMeasurer realText{ui::TextMeasurer::pango()};
};

} // namespace

// Emoji in a title stand within the title's line, and a skin-toned emoji and a joined
// sequence draw as one picture each: the coloured ink is one line high, in three pieces.
TEST_F(TitleTextRowTest, EmojiTitleDrawsAtTheTitlesSizeOnBothPhones)
{
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        const double scale = base::DeviceProfile::current().scale;
        auto cell = row("回家😀点赞👍🏽彩虹🏳️\u200d🌈");
        auto img = ui::Renderer::renderToImage(*cell, scale);
        ASSERT_TRUE(img);
        const ui::Rect title = frameIn(*cell->titleLabel, *cell);
        const PixelBox ink = colourBox(*img, title);
        ASSERT_GE(ink.x1, 0) << "no emoji drawn";
        const double lineHeight = cell->titleLabel->font().lineHeight();
        EXPECT_LE((ink.y1 - ink.y0 + 1) / scale, lineHeight);
        // three pictures side by side: no modifier or family member of its own
        EXPECT_EQ(colouredColumnRuns(*img, title), 3);
        EXPECT_TRUE(ui::snapshot(*cell, testsupport::snapshotFile(std::string("cells-emoji-title-") + mode), scale));
    }
}

// Marks stacked on a title, above and below its letters, draw nothing outside the title's
// box: every pixel outside it is as the row with a plain title draws it.
TEST_F(TitleTextRowTest, StackedMarksStayInsideTheTitle)
{
    std::string marks = "标题";
    for (int i = 0; i < 40; ++i)
        marks += "\u0351\u036b\u0343\u0319\u0324\u031e";
    marks += "Zalgo";
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        const double scale = base::DeviceProfile::current().scale;
        auto plainRow = row("标题Zalgo");
        auto marked = row(marks);
        auto plain = ui::Renderer::renderToImage(*plainRow, scale);
        auto drawn = ui::Renderer::renderToImage(*marked, scale);
        ASSERT_TRUE(plain && drawn);
        ASSERT_EQ(plain->pixelWidth(), drawn->pixelWidth());
        ASSERT_EQ(plain->pixelHeight(), drawn->pixelHeight());
        const ui::Rect title = frameIn(*marked->titleLabel, *marked);
        int outside = 0, inside = 0;
        for (int y = 0; y < drawn->pixelHeight(); ++y)
            for (int x = 0; x < drawn->pixelWidth(); ++x) {
                if (plain->colorAt(x, y) == drawn->colorAt(x, y))
                    continue;
                // a pixel the title's edge passes through may be partly covered
                ++(title.intersects(ui::Rect(x / scale, y / scale, 1 / scale, 1 / scale)) ? inside : outside);
            }
        EXPECT_GT(inside, 0);
        EXPECT_EQ(outside, 0);
        EXPECT_TRUE(ui::snapshot(*marked, testsupport::snapshotFile(std::string("cells-marks-title-") + mode), scale));
    }
}
