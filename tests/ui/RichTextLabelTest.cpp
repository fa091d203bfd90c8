#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gfx/TextMeasurer.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/Touch.h"
#include "tests/support/TestEnv.h"

using namespace ui;
using Kind = RichTextSpan::Kind;

namespace {

struct Expected {
    Kind kind;
    size_t location;
    size_t length;
    std::string text;
};

std::vector<Expected> found(const std::string& text, bool mentions, bool topics, bool links, bool phones, bool emails)
{
    std::vector<Expected> out;
    for (const auto& s : RichTextLabel::findSpans(text, mentions, topics, links, phones, emails))
        out.push_back({s.kind, s.range.location, s.range.length, s.text});
    return out;
}

bool operator==(const Expected& a, const Expected& b)
{
    return a.kind == b.kind && a.location == b.location && a.length == b.length && a.text == b.text;
}

void PrintTo(const Expected& e, std::ostream* os)
{
    *os << "{" << static_cast<int>(e.kind) << " " << e.location << "+" << e.length << " \"" << e.text << "\"}";
}

TEST(RichTextLabelTest, FindsOnlyTheKindsThatAreOn)
{
    struct Case {
        const char* text;
        bool mentions, topics, links, phones, emails;
        std::vector<Expected> spans;
    };
    const std::vector<Case> cases = {
        {"回复 @小明 看 #新闻# 吧",
         true,
         true,
         false,
         false,
         false,
         {{Kind::Mention, 3, 3, "@小明"}, {Kind::Topic, 9, 4, "#新闻#"}}},
        {"回复 @小明 看 #新闻# 吧", false, false, true, true, true, {}},
        // the reply prefix: a name ends at the colon
        {"//@Tom:hi", true, true, false, false, false, {{Kind::Mention, 2, 4, "@Tom"}}},
        // an "@" inside an address is no mention, with or without address detection
        {"mail a.b@lanyu.cn now", true, true, false, false, false, {}},
        {"mail a.b@lanyu.cn now", true, true, false, false, true, {{Kind::Email, 5, 12, "a.b@lanyu.cn"}}},
        {"see https://lanyu.cn/v?id=1.",
         false,
         false,
         true,
         false,
         false,
         {{Kind::Link, 4, 23, "https://lanyu.cn/v?id=1"}}},
        {"call 138-0013-8000 now, not 123456",
         false,
         false,
         false,
         true,
         false,
         {{Kind::PhoneNumber, 5, 13, "138-0013-8000"}}},
        // a topic needs its closing sign and some text, a mention some name
        {"@ ## # # #open", true, true, false, false, false, {}},
        // ranges count UTF-16 units: the emoji takes two
        {"😀@a #b#", true, true, false, false, false, {{Kind::Mention, 2, 2, "@a"}, {Kind::Topic, 5, 3, "#b#"}}},
        // a topic does not run over a line end, and a blank one is none
        {"#one\ntwo# #three#", false, true, false, false, false, {{Kind::Topic, 10, 7, "#three#"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(found(c.text, c.mentions, c.topics, c.links, c.phones, c.emails), c.spans) << c.text;
}

TEST(RichTextLabelTest, DrawsSpansInTheHighlightColourOnly)
{
    RichTextLabel label;
    label.setDetectsMentions(true);
    label.setLineSpacing(3);
    label.setText("hi @you there");
    ASSERT_EQ(label.spans().size(), 1u);
    const auto& shown = *label.attributedText();
    EXPECT_EQ(shown.text(), "hi @you there");
    EXPECT_EQ(shown.attributesAt(4).color, label.highlightColor());
    EXPECT_FALSE(shown.attributesAt(1).color.has_value());
    EXPECT_FALSE(shown.attributesAt(8).color.has_value());
    EXPECT_EQ(shown.attributesAt(0).paragraph->lineSpacing, 3);

    // turning the kind off takes the highlight away
    label.setDetectsMentions(false);
    EXPECT_TRUE(label.spans().empty());
    EXPECT_FALSE(label.attributedText()->attributesAt(4).color.has_value());
}

// Records the span taps it is told of.
struct SpanLog : RichTextLabelDelegate {
    void richTextLabelDidSelectSpan(RichTextLabel&, const RichTextSpan& span) override { taps.push_back(span.text); }
    std::vector<std::string> taps;
};

// Counts the touches that reach it.
struct Backdrop : View {
    void touchesBegan(const TouchSet&, const Event&) override { ++began; }
    int began = 0;
};

class RichTextTapTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        host = std::make_unique<HeadlessHost>();
        backdrop = std::make_shared<Backdrop>();
        host->setRootView(backdrop);
        // one line of text 10 points high: Latin characters 5 points wide
        label = std::make_shared<RichTextLabel>();
        label->setFont(Font::system(10));
        label->setDetectsMentions(true);
        label->setDetectsTopics(true);
        label->setText("ab @cd ef #gh#");
        label->setFrame(Rect(0, 100, 200, 12));
        backdrop->addSubview(label);
        log = std::make_shared<SpanLog>();
        label->delegate = log;
    }

    std::unique_ptr<HeadlessHost> host;
    std::shared_ptr<Backdrop> backdrop;
    std::shared_ptr<RichTextLabel> label;
    std::shared_ptr<SpanLog> log;
    ScopedTextMeasurer measurer{std::make_shared<FixedTextMeasurer>()};
};

TEST_F(RichTextTapTest, ReportsTapsOnSpansAndPassesTheRestOn)
{
    host->tap({22, 106}); // "c"
    host->tap({62, 106}); // "g"
    EXPECT_EQ(log->taps, (std::vector<std::string>{"@cd", "#gh#"}));
    EXPECT_EQ(backdrop->began, 0);

    host->tap({2, 106}); // "a": plain text goes to the view under the label
    host->tap({190, 106}); // past the end of the text
    EXPECT_EQ(log->taps.size(), 2u);
    EXPECT_EQ(backdrop->began, 2);

    // down on one span and up off it reports nothing
    host->touchDown({22, 106});
    host->touchUp({2, 106});
    EXPECT_EQ(log->taps.size(), 2u);

    // a delegate that went away is not called
    log.reset();
    host->tap({22, 106});
}

TEST_F(RichTextTapTest, FindsSpansOnWrappedLines)
{
    // 40 points wide: "ab @cd " then "ef #gh#" on the second line
    label->setNumberOfLines(0);
    label->setFrame(Rect(0, 100, 40, 24));
    host->tap({17, 118}); // "#" of the topic on line two: "ef " is 15 points
    EXPECT_EQ(log->taps, (std::vector<std::string>{"#gh#"}));
}

} // namespace
