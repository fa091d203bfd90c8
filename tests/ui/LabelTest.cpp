/*
 * Checks Label layout with a fixed text measurer, so every width and height is an exact number.
 * The cases cover wrapping and truncation modes, the bounds height capping the line count,
 * intrinsic and fitting sizes, a subclass hook that places the text rect, and attributed text.
 * AttributedString ranges count UTF-16 units and map onto UTF-8 byte runs. Each LabelTest holds a
 * ScopedTextMeasurer that keeps the fixed measurer in effect for the whole test.
 */
#include <gtest/gtest.h>

#include "platform/ui/gfx/AttributedString.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/TextMeasurer.h"

using namespace ui;

namespace {

// Fixed metrics: a Latin character is 5 points wide at 10 points, a CJK one 10, a line 12 high.
class LabelTest : public ::testing::Test {
protected:
    ScopedTextMeasurer fixed{std::make_shared<FixedTextMeasurer>(0.5, 1.2)};
};

// One layout case. A line limit of 0 lets the text take as many lines as it needs, as the
// untruncated CJK case shows.
struct Wrap {
    std::string text;
    double width;
    int lines;
    LineBreakMode mode;
    std::vector<std::string> shown;
    bool truncated;
};

} // namespace

TEST_F(LabelTest, LinesAfterWrappingAndTruncation)
{
    const auto tail = LineBreakMode::TruncateTail;
    // At 50 points, ten Latin characters or five CJK fit on a line. The ellipsis takes one Latin
    // slot, leaving nine letters or four CJK (40 + 5). At 30 points six Latin characters fit: word
    // wrap still splits "defghij" because it is wider than the line, and Clip truncates without an
    // ellipsis. In the mixed case, 20 + 35 = 55 fits in 60.
    Wrap cases[] = {
        {"hello world foo", 50, 0, LineBreakMode::WordWrap, {"hello", "world foo"}, false},
        {"abcdefghijklmnop", 50, 1, tail, {"abcdefghi\u2026"}, true},
        {"abcdefghij", 50, 1, tail, {"abcdefghij"}, false},
        {"一二三四五六七八", 50, 1, tail, {"一二三四\u2026"}, true},
        {"一二三四五六七八九十一二", 50, 2, tail, {"一二三四五", "六七八九\u2026"}, true},
        {"一二三四五六七八九十一二", 50, 0, tail, {"一二三四五", "六七八九十", "一二"}, false},
        {"abc defghij", 30, 0, LineBreakMode::CharWrap, {"abc de", "fghij"}, false},
        {"abc defghij", 30, 0, LineBreakMode::WordWrap, {"abc", "defghi", "j"}, false},
        {"abc defghij", 30, 2, LineBreakMode::Clip, {"abc", "defghi"}, true},
        {"abcdefghijklmnop", 50, 1, LineBreakMode::TruncateHead, {"\u2026hijklmnop"}, true},
        {"abcdefghijklmnop", 50, 1, LineBreakMode::TruncateMiddle, {"abcd\u2026lmnop"}, true},
        {"中文English混排", 60, 0, LineBreakMode::WordWrap, {"中文English", "混排"}, false},
        {"one\ntwo", 100, 0, LineBreakMode::WordWrap, {"one", "two"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " @" + std::to_string(c.width));
        auto label = View::make<Label>(Rect(0, 0, c.width, 200));
        label->setFont(Font::system(10));
        label->setNumberOfLines(c.lines);
        label->setLineBreakMode(c.mode);
        label->setText(c.text);
        auto r = label->visibleLayout();
        EXPECT_EQ(r.lines, c.shown);
        EXPECT_EQ(r.truncated, c.truncated);
        // Each shown line adds 12 to the height.
        EXPECT_DOUBLE_EQ(r.size.height, 12.0 * c.shown.size());
    }
}

TEST_F(LabelTest, HeightOfBoundsLimitsTheLines)
{
    // Fifteen CJK make three lines of five at this width, but 30 points hold only 24 of the 36.
    // The second line is truncated and totalLines still reports 3.
    auto label = View::make<Label>(Rect(0, 0, 50, 30)); // room for two lines of 12
    label->setFont(Font::system(10));
    label->setNumberOfLines(0);
    label->setText("一二三四五六七八九十一二三四五");
    auto r = label->visibleLayout();
    EXPECT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.totalLines, 3);
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(r.lines.back(), "六七八九\u2026");
}

TEST_F(LabelTest, SizesFollowTextAndLimits)
{
    auto label = View::make<Label>();
    label->setFont(Font::system(10));
    EXPECT_EQ(label->intrinsicContentSize(), (Size{0, 0}));
    label->setText("abcd");
    // Four letters at 5 each make 20 wide; one line makes 12 high.
    EXPECT_EQ(label->intrinsicContentSize(), (Size{20, 12}));
    label->setText("abcd efgh ijkl");
    // Fourteen characters at 5 each make 70.
    EXPECT_EQ(label->intrinsicContentSize(), (Size{70, 12}));
    // multi-line: the preferred width wraps it
    label->setNumberOfLines(0);
    label->setPreferredMaxLayoutWidth(45);
    // At 45, "abcd efgh" (nine characters) fills the first line exactly and "ijkl" goes to the
    // next, giving 2 lines and a height of 24.
    EXPECT_EQ(label->intrinsicContentSize(), (Size{45, 24}));
    // At 25, each four-letter word takes its own 20-point line, giving 3 lines and a height of 36.
    EXPECT_EQ(label->sizeThatFits({25, 0}), (Size{20, 36}));
    label->setNumberOfLines(2);
    EXPECT_EQ(label->sizeThatFits({45, 0}), (Size{45, 24}));
    // fractional widths round up to whole points
    label->setFont(Font::system(9));
    label->setNumberOfLines(1);
    label->setText("abc");
    // "abc" at 4.5 each is 13.5, rounded up to 14; the 10.8 line height is rounded up to 11.
    EXPECT_EQ(label->sizeThatFits({0, 0}), (Size{14, 11}));
}

namespace {

// Top alignment, as a vertically aligned label subclass does it.
class TopLabel : public Label {
public:
    Rect textRectForBounds(const Rect& bounds, int lines) const override
    {
        // Keeps the base size and x, and moves the top to the bounds' top edge.
        Rect r = Label::textRectForBounds(bounds, lines);
        r.origin.y = bounds.y();
        return r;
    }
    void drawTextInRect(GraphicsContext& ctx, const Rect& rect) override
    {
        // Draws in the rect from the overridden hook, so the drawing follows the top placement.
        Label::drawTextInRect(ctx, textRectForBounds(rect, numberOfLines()));
    }
};

} // namespace

TEST_F(LabelTest, TextRectHookPlacesText)
{
    auto label = View::make<TopLabel>();
    label->setFrame(Rect(0, 0, 100, 80));
    label->setFont(Font::system(10));
    label->setNumberOfLines(0);
    label->setText("abc");
    EXPECT_EQ(label->textRectForBounds(label->bounds(), 0), Rect(0, 0, 100, 12));
    label->setText(std::string(50, 'x')); // 250 points: three lines
    // Fifty characters at 5 each make 250 points, which needs three 100-point lines, 36 high; a
    // limit of 2 cuts the height to 24.
    EXPECT_EQ(label->textRectForBounds(label->bounds(), 0), Rect(0, 0, 100, 36));
    EXPECT_EQ(label->textRectForBounds(label->bounds(), 2), Rect(0, 0, 100, 24));
}

TEST(AttributedString, RangesAroundAnEmoji)
{
    // "a😀b": the emoji is two UTF-16 units and four UTF-8 bytes
    AttributedString s("a\U0001F600b");
    // Counts UTF-16 units: 1 + 2 + 1 = 4.
    EXPECT_EQ(s.length(), 4u);
    const Color red = Color::rgb(0xF54343);
    // The range is a start and a length, so {1, 2} covers both units of the emoji and not the
    // letters.
    s.setColor({1, 2}, red);
    EXPECT_FALSE(s.attributesAt(0).color);
    EXPECT_EQ(s.attributesAt(1).color, red);
    EXPECT_EQ(s.attributesAt(2).color, red);
    EXPECT_FALSE(s.attributesAt(3).color);
    auto runs = s.runs();
    ASSERT_EQ(runs.size(), 3u);
    // The red run covers the emoji's four UTF-8 bytes, from 1 up to 5.
    EXPECT_EQ(runs[1].byteStart, 1u);
    EXPECT_EQ(runs[1].byteEnd, 5u);

    // a range that splits the pair covers the whole character; one past the end is clipped
    AttributedString t("a\U0001F600b");
    // The range ends inside the pair, so it grows to the whole emoji; the run ends at byte 5.
    t.setColor({0, 2}, red);
    // The range starts at "b" and is clipped at the end, so the text splits into two runs.
    t.setFont({3, 10}, Font::system(20));
    runs = t.runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].byteEnd, 5u);
    EXPECT_EQ(runs[0].attributes.color, red);
    EXPECT_EQ(runs[1].attributes.font, Font::system(20));
    EXPECT_EQ(runs[1].byteEnd, t.text().size());
    // Start 9 lies past the length of 4, so no run changes.
    t.setColor({9, 3}, red); // wholly past the end: nothing
    EXPECT_EQ(t.runs().size(), 2u);
}

TEST_F(LabelTest, AttributedRunsMeasureWithTheirFonts)
{
    // the notice line style: a prefix in the label's colour, the number in red, a clear lead
    AttributedString s("点击登录");
    s.setColor({0, 2}, Color::clear());
    s.setColor({2, 2}, Color::rgb(0xF54343));
    s.setFont({2, 2}, Font::system(20));
    ParagraphStyle p;
    p.alignment = TextAlignment::Center;
    s.setParagraphStyle({0, 4}, p);
    auto label = View::make<Label>(Rect(0, 0, 200, 40));
    label->setFont(Font::system(10));
    label->setAttributedText(s);
    EXPECT_EQ(label->text(), "点击登录");
    // two CJK at 10 (10 each) and two at 20 (20 each); the line is as high as its largest font
    EXPECT_EQ(label->intrinsicContentSize(), (Size{60, 24}));
    label->setText("plain");
    // Setting plain text drops the attributed text; five letters give 25 by 12.
    EXPECT_FALSE(label->attributedText());
    EXPECT_EQ(label->intrinsicContentSize(), (Size{25, 12}));
}
