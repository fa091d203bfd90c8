#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"

namespace ui {

class RichTextLabel;

// A part of a rich-text label's text that it found and shows highlighted.
struct RichTextSpan {
    enum class Kind { Mention, Topic, Link, PhoneNumber, Email };
    Kind kind = Kind::Mention;
    TextRange range; // UTF-16 units of the text
    std::string text; // the span as it stands in the text ("@name", "#topic#", ...)
    bool operator==(const RichTextSpan&) const = default;
};

// Told of taps on the highlighted spans. The default does nothing.
class RichTextLabelDelegate {
public:
    virtual ~RichTextLabelDelegate() = default;
    virtual void richTextLabelDidSelectSpan(RichTextLabel& /*label*/, const RichTextSpan& /*span*/) { }
};

// A label that parses its text for mentions ("@" and a name), topics (a text between two
// "#"), links, phone numbers and e-mail addresses, each kind only when its detection is on,
// draws what it finds in the highlight colour, and reports a tap on a span to its delegate.
// Touches off the spans go on to the views under it as with any label. Detection is off
// for every kind until turned on. The paragraph (alignment, line breaks, line height
// multiple and spacing) is taken when the text is parsed: set alignment before the text.
class RichTextLabel : public Label {
public:
    RichTextLabel();
    ~RichTextLabel() override;

    // Parses the text and shows it (hides Label::setText, which would drop the spans).
    void setText(const std::string& text);
    const std::string& text() const { return Label::text(); }

    bool detectsMentions() const { return m_mentions; }
    void setDetectsMentions(bool on);
    bool detectsTopics() const { return m_topics; }
    void setDetectsTopics(bool on);
    bool detectsLinks() const { return m_links; }
    void setDetectsLinks(bool on);
    bool detectsPhoneNumbers() const { return m_phones; }
    void setDetectsPhoneNumbers(bool on);
    bool detectsEmails() const { return m_emails; }
    void setDetectsEmails(bool on);

    const Color& highlightColor() const { return m_highlight; }
    void setHighlightColor(const Color& color);
    // Line height as a multiple of the font's (0: the font's own) and the gap between lines.
    double lineHeightMultiple() const { return m_lineHeightMultiple; }
    void setLineHeightMultiple(double multiple);
    double lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(double spacing);

    // Not owned: a delegate that went away is not called.
    std::weak_ptr<RichTextLabelDelegate> delegate;

    // The spans found in the text, in text order.
    const std::vector<RichTextSpan>& spans() const { return m_spans; }
    // The span under a point of the label's bounds, as drawn now; nullptr when none.
    const RichTextSpan* spanAtPoint(Point p) const;
    // The spans of a text with the given kinds on, in text order, never overlapping.
    static std::vector<RichTextSpan> findSpans(const std::string& text, bool mentions, bool topics, bool links,
                                               bool phones, bool emails);

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

private:
    void parse();
    // The UTF-8 byte offset of the character drawn under the point; npos when none.
    size_t byteAtPoint(Point p) const;

    std::string m_source;
    std::vector<RichTextSpan> m_spans;
    bool m_mentions = false;
    bool m_topics = false;
    bool m_links = false;
    bool m_phones = false;
    bool m_emails = false;
    Color m_highlight = Color::rgba255(64, 116, 188);
    double m_lineHeightMultiple = 0;
    double m_lineSpacing = 0;
    // The span a touch went down on (index into m_spans), while that touch lasts.
    int m_pressed = -1;
};

} // namespace ui
