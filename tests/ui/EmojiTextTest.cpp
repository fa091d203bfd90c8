// Emoji as a phone draws them: at the size of the text around them, a whole sequence
// (skin tone, joined family, flag, keycap) as one picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/ui/Button.h"
#include "platform/ui/gfx/Font.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/gfx/PangoText.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TextField.h"
#include "tests/support/Pictures.h"

using namespace ui;
using testsupport::colourBox;

// An emoji is drawn within its text's line height wherever text is shown: a label, a text
// field, a chip (a rounded outlined button) and a two-line feed title. Each view is well
// over two lines tall, so a glyph drawn at the colour font's own size would show.
TEST(EmojiText, EmojiStandWithinTheTextsLine)
{
    struct Case {
        const char* name;
        Font font;
        std::function<std::shared_ptr<View>(const Font&)> make;
    };
    const Case cases[] = {
        {"label", Font::system(16),
         [](const Font& f) {
             auto label = View::make<Label>(Rect(0, 0, 240, 80));
             label->setFont(f);
             label->setText("新视频😀来了");
             return label;
         }},
        {"text field", Font::system(15),
         [](const Font& f) {
             auto field = View::make<TextField>(Rect(0, 0, 240, 80));
             field->setFont(f);
             field->setText("搜索😀");
             return field;
         }},
        {"chip", Font::system(14),
         [](const Font& f) {
             auto chip = View::make<Button>(Rect(0, 0, 160, 60));
             chip->setCornerRadius(15);
             chip->setBorderWidth(0.5);
             chip->setBorderColor(Color::rgba255(200, 200, 200));
             chip->titleLabel()->setFont(f);
             chip->setTitleColor(Color::black());
             chip->setTitle(std::string("美食😋"));
             return chip;
         }},
        {"feed title", Font::system(17),
         [](const Font& f) {
             auto title = View::make<Label>(Rect(0, 0, 240, 100));
             title->setFont(f);
             title->setNumberOfLines(2);
             title->setText("春节回家😀团圆饭");
             return title;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = c.make(c.font);
        view->layoutIfNeeded();
        auto img = Renderer::renderToImage(*view, 2);
        ASSERT_TRUE(img);
        const Rect ink = colourBox(*img);
        ASSERT_GT(ink.width(), 0) << "no emoji drawn";
        EXPECT_LE(ink.height(), c.font.lineHeight());
        // about an em wide, as the text's own characters are
        EXPECT_LE(ink.width(), c.font.pointSize() * 1.3);
        EXPECT_GE(ink.width(), c.font.pointSize() * 0.7);
    }
}

// A sequence of code points that makes one emoji is shaped as one glyph of the colour font:
// a skin tone is no brown square beside its hand, a joined family no row of its members.
TEST(EmojiText, EmojiSequencesAreOneGlyph)
{
    const std::pair<const char*, std::string> sequences[] = {
        {"skin tone", "👍🏽"},
        {"joined family", "👨\u200d👩\u200d👧\u200d👦"},
        {"couple with heart", "👩\u200d❤️\u200d👨"},
        {"skin-toned job", "👩🏽\u200d💻"},
        {"flag", "🇨🇳"},
        {"keycap", "1️⃣"},
        {"heart with presentation selector", "❤️"},
    };
    TextAttributes defaults;
    defaults.font = Font::system(16);
    for (const auto& [name, emoji] : sequences) {
        SCOPED_TRACE(name);
        const std::string text = "视频" + emoji + "新闻";
        PangoLayout* layout = pangotext::build(AttributedString(text), defaults, {}, nullptr);
        const int start = int(std::string("视频").size()), end = start + int(emoji.size());
        int glyphs = 0, runs = 0;
        std::string family;
        PangoLayoutIter* it = pango_layout_get_iter(layout);
        do {
            PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
            if (!run || run->item->offset + run->item->length <= start || run->item->offset >= end)
                continue;
            ++runs;
            glyphs += run->glyphs->num_glyphs;
            PangoFontDescription* d = pango_font_describe(run->item->analysis.font);
            family = pango_font_description_get_family(d);
            pango_font_description_free(d);
            EXPECT_EQ(run->item->offset, start);
            EXPECT_EQ(run->item->offset + run->item->length, end);
        } while (pango_layout_iter_next_run(it));
        pango_layout_iter_free(it);
        EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout), 0);
        g_object_unref(layout);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(glyphs, 1);
        EXPECT_EQ(family, "Noto Color Emoji");
    }
}
