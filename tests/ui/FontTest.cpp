#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "platform/ui/gfx/Font.h"
#include "platform/ui/gfx/GraphicsContext.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/gfx/PangoText.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/TextMeasurer.h"

using namespace ui;

namespace {

// The family Pango really loads for a font (not just the one asked for).
std::string loadedFamily(const Font& font)
{
    PangoFontDescription* d = pangotext::describe(font);
    PangoFont* f = pango_context_load_font(pangotext::context(), d);
    pango_font_description_free(d);
    if (!f)
        return "";
    PangoFontDescription* real = pango_font_describe(f);
    std::string family = pango_font_description_get_family(real);
    PangoWeight weight = pango_font_description_get_weight(real);
    pango_font_description_free(real);
    g_object_unref(f);
    return family + "/" + std::to_string(static_cast<int>(weight));
}

} // namespace

TEST(Font, NamesMapToPinnedFamiliesAndWeights)
{
    struct Case {
        Font font;
        std::string family;
        FontWeight weight;
    } cases[] = {
        {Font::system(16), "Noto Sans CJK SC", FontWeight::Regular},
        {Font::systemMedium(16), "Noto Sans CJK SC", FontWeight::Medium},
        {Font::named("AvenirNext-Medium", 15), Font::latinFamily(FontWeight::Medium), FontWeight::Medium},
        {Font::named("Helvetica", 10), "Noto Sans", FontWeight::Regular},
        {Font::named("Helvetica-Bold", 10), "Noto Sans", FontWeight::Bold},
        {Font::named("PingFangSC-Regular", 12), "Noto Sans CJK SC", FontWeight::Regular},
        {Font::named("NoSuchFont", 12), "Noto Sans CJK SC", FontWeight::Regular},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font.fontName());
        EXPECT_EQ(c.font.family(), c.family);
        EXPECT_EQ(c.font.weight(), c.weight);
        // the project's font setup really has that face
        std::string loaded = loadedFamily(c.font);
        EXPECT_EQ(loaded, c.family + "/" + std::to_string(static_cast<int>(c.weight)));
    }
    EXPECT_DOUBLE_EQ(Font::named("AvenirNext-Medium", 15).pointSize(), 15);
    EXPECT_EQ(Font::system(12).withSize(14), Font::system(14));
}

TEST(Font, MetricsAreConsistent)
{
    Font f = Font::system(16);
    EXPECT_DOUBLE_EQ(f.pointSize(), 16);
    EXPECT_GT(f.ascender(), 10);
    EXPECT_LT(f.descender(), 0);
    EXPECT_GE(f.lineHeight(), f.ascender() - f.descender() - 0.01);
    EXPECT_LT(f.lineHeight(), 16 * 1.6);
    EXPECT_NEAR(Font::system(32).lineHeight(), 2 * f.lineHeight(), 0.1);
}

TEST(Font, PangoMeasuresWithThePinnedFont)
{
    auto& m = *TextMeasurer::pango();
    Font f = Font::system(16);
    // CJK ideographs of this family advance exactly one em
    Size one = m.singleLineSize("视频新闻", f);
    EXPECT_NEAR(one.width, 64, 0.5);
    EXPECT_NEAR(one.height, f.lineHeight(), 0.5);
    // 20 ideographs at 100 points wide: six a line
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "澜";
    EXPECT_EQ(m.lineCount(text, f, 100), 4);
    Size box = m.boundingSize(text, f, {100, 1e9});
    EXPECT_NEAR(box.width, 96, 0.5);
    EXPECT_NEAR(box.height, 4 * f.lineHeight(), 0.5);
    // only whole lines that fit the height are kept
    Size cut = m.boundingSize(text, f, {100, f.lineHeight() * 2.5});
    EXPECT_NEAR(cut.height, 2 * f.lineHeight(), 0.5);
    // a one-line tail truncation keeps one line and says so
    TextLayoutOptions o;
    o.width = 100;
    o.maxLines = 1;
    o.lineBreakMode = LineBreakMode::TruncateTail;
    auto r = m.layout(text, f, o);
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(r.totalLines, 4);
    EXPECT_NEAR(r.size.height, f.lineHeight(), 0.5);
    EXPECT_LE(r.size.width, 100);
}

// Scripts the pinned fonts lack fall back to Debian's Noto fonts, emoji to the colour font:
// nothing is drawn as a box.
TEST(Font, EveryScriptFindsAFont)
{
    auto& m = *TextMeasurer::pango();
    const std::pair<const char*, std::string> texts[] = {
        {"Chinese and Latin", "澜屿视频 Lanyu 2026"},
        {"Arabic", "مرحبا بالعالم"},
        {"Hebrew", "שלום עולם"},
        {"Devanagari", "नमस्ते दुनिया"},
        {"Thai", "สวัสดีชาวโลก"},
        {"Armenian", "Բարեւ աշխարհ"},
        {"Georgian", "გამარჯობა"},
        {"emoji", "新视频 😀👍🏽🇨🇳❤️"},
        {"combining marks", "Z\u0351\u036b\u0343\u036a\u0302\u036b\u033d\u034f\u0334\u0319\u0324\u031e\u0349"},
    };
    TextLayoutOptions o;
    for (const auto& [name, text] : texts) {
        SCOPED_TRACE(name);
        auto r = m.layout(text, Font::system(16), o);
        EXPECT_EQ(r.missingGlyphs, 0);
        EXPECT_GT(r.size.width, 0);
    }
}

// An emoji is drawn in its colours, not as a grey outline.
TEST(Font, EmojiAreDrawnInColour)
{
    auto label = View::make<Label>(Rect(0, 0, 60, 30));
    label->setFont(Font::system(20));
    label->setTextColor(Color::black());
    label->setText("😀");
    auto img = Image::draw({60, 30}, 2, [&](GraphicsContext& ctx) { label->draw(ctx, label->bounds()); });
    ASSERT_TRUE(img);
    int coloured = 0;
    for (int y = 0; y < img->pixelHeight(); ++y)
        for (int x = 0; x < img->pixelWidth(); ++x) {
            Color c = img->colorAt(x, y);
            if (c.a > 0.5 && c.r > 0.6 && c.b < 0.4)
                ++coloured;
        }
    EXPECT_GT(coloured, 50); // the yellow face
}

// Text stays inside its own box: marks stacked above and below a line are cut at the
// label's edges (and at the rectangle text is drawn in), so they never draw over the row
// above or the line under it.
TEST(Font, StackedMarksStayInsideTheirLabel)
{
    std::string zalgo = "H";
    for (int i = 0; i < 30; ++i)
        zalgo += "\u0351\u036b\u0343\u0319\u0324\u031e";
    zalgo += "i";
    const Font font = Font::system(14);
    const std::pair<const char*, std::function<void(GraphicsContext&)>> drawers[] = {
        {"label",
         [&](GraphicsContext& ctx) {
             auto label = View::make<Label>(Rect(0, 20, 100, 20));
             label->setFont(font);
             label->setTextColor(Color::black());
             label->setText(zalgo);
             ctx.translate(0, 20);
             label->draw(ctx, label->bounds());
         }},
        {"drawn text", [&](GraphicsContext& ctx) { ctx.drawText(zalgo, font, Color::black(), Rect(0, 20, 100, 20)); }},
    };
    for (const auto& [name, draw] : drawers) {
        SCOPED_TRACE(name);
        auto img = Image::draw({100, 60}, 2, draw);
        ASSERT_TRUE(img);
        int above = 0, inside = 0, below = 0;
        for (int y = 0; y < img->pixelHeight(); ++y)
            for (int x = 0; x < img->pixelWidth(); ++x)
                if (img->colorAt(x, y).a > 0.1)
                    ++(y < 40 ? above : y < 80 ? inside : below);
        EXPECT_GT(inside, 0);
        EXPECT_EQ(above, 0);
        EXPECT_EQ(below, 0);
    }
}

// The text context made ahead on a helper thread measures exactly as one a thread makes for
// itself: the thread taking it first and the one making its own afterwards agree.
TEST(Font, ThePreparedTextContextMeasuresAsAThreadsOwn)
{
    Font::prepareInBackground();
    const auto pango = TextMeasurer::pango();
    auto measure = [&pango] {
        std::vector<double> out;
        for (const Font& font : {Font::system(13), Font::systemMedium(17), Font::named("AvenirNext-Medium", 15)}) {
            const FontMetrics m = pango->metrics(font);
            out.insert(out.end(), {m.ascender, m.descender, m.lineHeight});
            for (const char* text :
                 {"\u8df3\u8fc7 5", "\u6f9c\u5c7f\u89c6\u9891\u00b7\u770b\u89c1\u66f4\u5927\u7684\u4e16\u754c",
                  "Latin text, 0123456789"}) {
                const Size one = pango->singleLineSize(text, font);
                const Size boxed = pango->boundingSize(text, font, {60, 200});
                out.insert(out.end(), {one.width, one.height, boxed.width, boxed.height});
            }
        }
        return out;
    };
    std::vector<double> taken, own;
    std::thread([&] { taken = measure(); }).join();
    std::thread([&] { own = measure(); }).join();
    ASSERT_EQ(taken.size(), own.size());
    for (size_t i = 0; i < taken.size(); ++i)
        EXPECT_DOUBLE_EQ(taken[i], own[i]) << "value " << i;
    EXPECT_GT(own[0], 0);
}
