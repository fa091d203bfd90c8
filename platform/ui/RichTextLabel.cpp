/*
 * Finds mentions, topics, links, phone numbers and e-mail addresses in a label's text, draws them
 * in the highlight colour and maps taps back to them. findSpans walks the text once as code
 * points. At each position it tries every enabled kind, jumps past any match, and then turns
 * character indexes into UTF-16 ranges and UTF-8 substrings. parse reruns it and rebuilds the
 * attributed text whenever the text or a setting changes. The touch handlers remember which span a
 * single touch went down on and tell the delegate only when the lift lands on that same span.
 */
#include "platform/ui/RichTextLabel.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Touch.h"

namespace ui {

namespace {

// One character of the text: its code point, where it starts in UTF-8 bytes and in
// UTF-16 units.
struct Char {
    char32_t c;
    size_t byte;
    size_t unit;
};

// Each character keeps both offsets because spans are reported in UTF-16 units but cut from the
// UTF-8 string; a code point above U+FFFF takes two units, so for "a😀b" the units are 0, 1 and 3.
std::vector<Char> charsOf(const std::string& text)
{
    std::vector<Char> chars;
    size_t unit = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        const char32_t c = text::nextCodePoint(text, i);
        chars.push_back({c, start, unit});
        unit += c > 0xFFFF ? 2 : 1;
    }
    return chars;
}

bool isAsciiAlnum(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSpace(char32_t c)
{
    // Besides ASCII blanks this accepts the ideographic space, the no-break space and the Unicode
    // line and paragraph separators.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x3000 || c == 0xA0 || c == 0x2028 || c == 0x2029;
}

// Punctuation that ends a name: ASCII punctuation but "_" and "-", and the common
// full-width marks.
bool endsName(char32_t c)
{
    if (isSpace(c))
        return true;
    // So "@a_b-c." yields the name "a_b-c", stopping at the dot.
    if (c < 0x80)
        return !isAsciiAlnum(c) && c != '_' && c != '-';
    static constexpr char32_t kWide[] = {U'，', U'。', U'：', U'；', U'！', U'？', U'、', U'（', U'）', U'【',
                                         U'】', U'“',  U'”',  U'‘',  U'’',  U'《', U'》', U'…',  U'＠', U'＃'};
    return std::find(std::begin(kWide), std::end(kWide), c) != std::end(kWide);
}

bool isEmailLocal(char32_t c)
{
    return isAsciiAlnum(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
}

bool isDomainChar(char32_t c)
{
    return isAsciiAlnum(c) || c == '.' || c == '-';
}

bool isUrlChar(char32_t c)
{
    return c > ' ' && c < 0x7F && c != '"' && c != '<' && c != '>' && c != '\\' && c != '^' && c != '`' && c != '{'
        && c != '|' && c != '}';
}

// Only ASCII capitals in the text are folded, so `word` must be given in lowercase; a word running
// past the end never matches.
bool startsWith(const std::vector<Char>& chars, size_t at, std::u32string_view word)
{
    if (at + word.size() > chars.size())
        return false;
    for (size_t k = 0; k < word.size(); ++k) {
        char32_t c = chars[at + k].c;
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        if (c != word[k])
            return false;
    }
    return true;
}

struct Found {
    RichTextSpan::Kind kind;
    size_t first; // character indexes, end exclusive
    size_t end;
};

// A link from `at` ("http://", "https://" or "www."); the end, or `at` when none.
size_t linkEnd(const std::vector<Char>& chars, size_t at)
{
    if (at > 0 && (isAsciiAlnum(chars[at - 1].c) || chars[at - 1].c == '.'))
        return at;
    size_t prefix = 0;
    if (startsWith(chars, at, U"https://"))
        prefix = 8;
    else if (startsWith(chars, at, U"http://"))
        prefix = 7;
    else if (startsWith(chars, at, U"www."))
        prefix = 4;
    else
        return at;
    size_t end = at + prefix;
    while (end < chars.size() && isUrlChar(chars[end].c))
        ++end;
    // a closing full stop or comma belongs to the sentence
    while (end > at + prefix && (chars[end - 1].c == '.' || chars[end - 1].c == ',' || chars[end - 1].c == ')'))
        --end;
    return end > at + prefix ? end : at;
}

// An address whose "@" is at `at`; the first and end characters, or nothing.
bool emailAround(const std::vector<Char>& chars, size_t at, size_t from, size_t& first, size_t& end)
{
    first = at;
    // The local part reaches back no further than `from`, so it never takes characters of a span
    // already found.
    while (first > from && isEmailLocal(chars[first - 1].c))
        --first;
    if (first == at)
        return false;
    end = at + 1;
    while (end < chars.size() && isDomainChar(chars[end].c))
        ++end;
    while (end > at + 1 && (chars[end - 1].c == '.' || chars[end - 1].c == '-'))
        --end;
    size_t lastDot = end;
    while (lastDot > at + 1 && chars[lastDot - 1].c != '.')
        --lastDot;
    // a dot with a name before it and two or more letters after it
    if (lastDot <= at + 2)
        return false;
    for (size_t k = lastDot; k < end; ++k)
        if (!((chars[k].c >= 'a' && chars[k].c <= 'z') || (chars[k].c >= 'A' && chars[k].c <= 'Z')))
            return false;
    return end - lastDot >= 2;
}

// A phone number from `at`: 7 to 15 digits with "-" or blanks between groups and an
// optional leading "+"; the end, or `at` when none.
size_t phoneEnd(const std::vector<Char>& chars, size_t at)
{
    // Starting inside a run of letters, digits or after a "+" would match the tail of a longer
    // token, so no number starts there.
    if (at > 0 && (isAsciiAlnum(chars[at - 1].c) || chars[at - 1].c == '+'))
        return at;
    size_t k = at;
    if (chars[k].c == '+')
        ++k;
    int digits = 0;
    size_t end = at;
    while (k < chars.size()) {
        const char32_t c = chars[k].c;
        if (c >= '0' && c <= '9') {
            ++digits;
            // `end` moves only past digits, so a trailing separator is never included.
            end = ++k;
        } else if ((c == '-' || c == ' ') && k + 1 < chars.size() && chars[k + 1].c >= '0' && chars[k + 1].c <= '9'
                   && digits > 0) {
            ++k;
        } else {
            break;
        }
    }
    // Digits are counted, not characters: "+86 138-0000-0000" has 13 digits and passes.
    if (digits < 7 || digits > 15)
        return at;
    // A digit run running straight into a letter or digit, as in "1234567a", is not a number.
    if (end < chars.size() && isAsciiAlnum(chars[end].c))
        return at;
    return end;
}

} // namespace

RichTextLabel::RichTextLabel()
{
    setUserInteractionEnabled(true);
}

RichTextLabel::~RichTextLabel() = default;

std::vector<RichTextSpan> RichTextLabel::findSpans(const std::string& text, bool mentions, bool topics, bool links,
                                                   bool phones, bool emails)
{
    // At each position the kinds are tried in a fixed order (link, then at an "@" e-mail before
    // mention, then topic, then phone), and the first match wins.
    const std::vector<Char> chars = charsOf(text);
    std::vector<Found> found;
    // where the last span ended: spans never overlap, the earlier one wins
    size_t from = 0;
    for (size_t i = 0; i < chars.size();) {
        const char32_t c = chars[i].c;
        if (links) {
            const size_t end = linkEnd(chars, i);
            if (end > i) {
                found.push_back({RichTextSpan::Kind::Link, i, end});
                from = i = end;
                continue;
            }
        }
        if (c == '@') {
            size_t first = 0, end = 0;
            if (emails && emailAround(chars, i, from, first, end)) {
                // the local part before the "@" was passed over as plain text
                found.push_back({RichTextSpan::Kind::Email, first, end});
                from = i = end;
                continue;
            }
            // Without this, "a@b" that fails as an address would still yield the mention "@b".
            const bool afterAddressChar = i > 0 && isEmailLocal(chars[i - 1].c);
            if (mentions && !afterAddressChar) {
                size_t end = i + 1;
                while (end < chars.size() && !endsName(chars[end].c))
                    ++end;
                // A lone "@" followed at once by a name-ending character is no mention.
                if (end > i + 1) {
                    found.push_back({RichTextSpan::Kind::Mention, i, end});
                    from = i = end;
                    continue;
                }
            }
        }
        if (c == '#' && topics) {
            size_t end = i + 1;
            // A topic needs a closing "#" on the same line and some non-blank text between:
            // "#tag#" gives a span with both marks, while "##" and "# #" give none.
            while (end < chars.size() && chars[end].c != '#' && chars[end].c != '\n' && chars[end].c != '\r')
                ++end;
            bool blank = true;
            for (size_t k = i + 1; k < end && blank; ++k)
                blank = isSpace(chars[k].c);
            if (end < chars.size() && chars[end].c == '#' && !blank) {
                found.push_back({RichTextSpan::Kind::Topic, i, end + 1});
                from = i = end + 1;
                continue;
            }
        }
        if (phones && ((c >= '0' && c <= '9') || c == '+')) {
            const size_t end = phoneEnd(chars, i);
            if (end > i) {
                found.push_back({RichTextSpan::Kind::PhoneNumber, i, end});
                from = i = end;
                continue;
            }
        }
        ++i;
    }

    std::vector<RichTextSpan> spans;
    for (const Found& f : found) {
        // A span reaching the end of the text has no next character to read offsets from, so the
        // text's own lengths close it.
        const size_t byteEnd = f.end < chars.size() ? chars[f.end].byte : text.size();
        const size_t unitEnd = f.end < chars.size() ? chars[f.end].unit : text::utf16Length(text);
        RichTextSpan span;
        span.kind = f.kind;
        span.range = {chars[f.first].unit, unitEnd - chars[f.first].unit};
        span.text = text.substr(chars[f.first].byte, byteEnd - chars[f.first].byte);
        spans.push_back(std::move(span));
    }
    return spans;
}

void RichTextLabel::setText(const std::string& text)
{
    m_source = text;
    // A pressed index would point into the old span list, which parse replaces.
    m_pressed = -1;
    parse();
}

void RichTextLabel::parse()
{
    // Alignment and line break mode are read here, so changing them later has no effect until the
    // next parse.
    m_spans = findSpans(m_source, m_mentions, m_topics, m_links, m_phones, m_emails);
    AttributedString shown(m_source);
    ParagraphStyle paragraph;
    paragraph.alignment = textAlignment();
    paragraph.lineBreakMode = lineBreakMode();
    paragraph.lineHeightMultiple = m_lineHeightMultiple;
    paragraph.lineSpacing = m_lineSpacing;
    // The paragraph covers the whole text first; each span then gets the highlight colour over its
    // UTF-16 range.
    shown.setParagraphStyle({0, shown.length()}, paragraph);
    for (const RichTextSpan& span : m_spans)
        shown.setColor(span.range, m_highlight);
    setAttributedText(shown);
}

void RichTextLabel::setDetectsMentions(bool on)
{
    // Each setter stores its value and parses again at once, so spans and colours follow
    // immediately.
    m_mentions = on;
    parse();
}

void RichTextLabel::setDetectsTopics(bool on)
{
    m_topics = on;
    parse();
}

void RichTextLabel::setDetectsLinks(bool on)
{
    m_links = on;
    parse();
}

void RichTextLabel::setDetectsPhoneNumbers(bool on)
{
    m_phones = on;
    parse();
}

void RichTextLabel::setDetectsEmails(bool on)
{
    m_emails = on;
    parse();
}

void RichTextLabel::setHighlightColor(const Color& color)
{
    m_highlight = color;
    parse();
}

void RichTextLabel::setLineHeightMultiple(double multiple)
{
    m_lineHeightMultiple = multiple;
    parse();
}

void RichTextLabel::setLineSpacing(double spacing)
{
    m_lineSpacing = spacing;
    parse();
}

size_t RichTextLabel::byteAtPoint(Point p) const
{
    const TextLayoutResult layout = visibleLayout();
    // Only the layout's line strings and total size are known; the drawn position is rebuilt from
    // them.
    if (layout.lines.empty() || layout.size.height <= 0)
        return std::string::npos;
    // drawn vertically centred in the bounds, lines of equal pitch
    const double top = (bounds().height() - layout.size.height) / 2;
    const double pitch = layout.size.height / static_cast<double>(layout.lines.size());
    if (p.y < top || p.y >= top + layout.size.height)
        return std::string::npos;
    // The clamp keeps a point at the bottom edge on the last line despite rounding.
    const size_t lineIndex = std::min(layout.lines.size() - 1, static_cast<size_t>((p.y - top) / pitch));

    // find each shown line in the text, in order, to know where the touched one starts
    size_t cursor = 0;
    size_t lineStart = 0;
    std::string line;
    // Each line is searched from where the previous one ended, so a line repeated in the text maps
    // to its occurrence in order.
    for (size_t k = 0; k <= lineIndex; ++k) {
        line = layout.lines[k];
        static const std::string kEllipsis = "…";
        // A truncated line ends in an ellipsis the source lacks; it is stripped only when the line
        // is not found as it stands, so a real "…" in the text stays.
        if (line.size() >= kEllipsis.size()
            && line.compare(line.size() - kEllipsis.size(), kEllipsis.size(), kEllipsis) == 0
            && m_source.find(line, cursor) == std::string::npos)
            line.resize(line.size() - kEllipsis.size());
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        // An empty line has nothing to search for and sits at the cursor.
        const size_t at = line.empty() ? cursor : m_source.find(line, cursor);
        if (at == std::string::npos)
            return std::string::npos;
        lineStart = at;
        cursor = at + line.size();
    }

    const TextMeasurer& measurer = TextMeasurer::current();
    // Left alignment starts the line at x = 0; centre and right alignment offset it by the spare
    // width.
    const double lineWidth = measurer.singleLineSize(line, font()).width;
    double x0 = 0;
    if (textAlignment() == TextAlignment::Center)
        x0 = (bounds().width() - lineWidth) / 2;
    else if (textAlignment() == TextAlignment::Right)
        x0 = bounds().width() - lineWidth;
    if (p.x < x0 || p.x >= x0 + lineWidth)
        return std::string::npos;
    // Prefixes grow by one code point and the first whose width passes the touch wins: if "a" is 8
    // wide and "ab" 16, x = 10 returns the byte of "b".
    for (size_t i = 0; i < line.size();) {
        const size_t start = i;
        text::nextCodePoint(line, i);
        if (measurer.singleLineSize(line.substr(0, i), font()).width + x0 > p.x)
            return lineStart + start;
    }
    return std::string::npos;
}

const RichTextSpan* RichTextLabel::spanAtPoint(Point p) const
{
    const size_t byte = byteAtPoint(p);
    if (byte == std::string::npos)
        return nullptr;
    // The byte offset is turned into UTF-16 units to compare with span ranges, whose end is
    // exclusive.
    const size_t unit = text::utf16Length(m_source.substr(0, byte));
    for (const RichTextSpan& span : m_spans)
        if (unit >= span.range.location && unit < span.range.location + span.range.length)
            return &span;
    return nullptr;
}

void RichTextLabel::touchesBegan(const TouchSet& touches, const Event& event)
{
    m_pressed = -1;
    // Only a single-finger touch can press a span.
    if (touches.size() == 1) {
        if (const RichTextSpan* span = spanAtPoint(touches.front()->locationInView(this)))
            m_pressed = static_cast<int>(span - m_spans.data());
    }
    // Touches off every span go on to Label, so views beneath still receive them.
    if (m_pressed < 0)
        Label::touchesBegan(touches, event);
}

void RichTextLabel::touchesMoved(const TouchSet& touches, const Event& event)
{
    // While a span is pressed, moves are kept from Label.
    if (m_pressed < 0)
        Label::touchesMoved(touches, event);
}

void RichTextLabel::touchesEnded(const TouchSet& touches, const Event& event)
{
    if (m_pressed < 0) {
        Label::touchesEnded(touches, event);
        return;
    }
    const int pressed = m_pressed;
    // Cleared first, so a lift that lands off the pressed span ends the press without a report.
    m_pressed = -1;
    const RichTextSpan* span = touches.empty() ? nullptr : spanAtPoint(touches.front()->locationInView(this));
    if (!span || span - m_spans.data() != pressed)
        return;
    // The delegate may call setText, which replaces m_spans, so it gets a copy rather than the
    // pointer.
    const RichTextSpan selected = *span;
    if (auto d = delegate.lock())
        d->richTextLabelDidSelectSpan(*this, selected);
}

void RichTextLabel::touchesCancelled(const TouchSet& touches, const Event& event)
{
    // The pressed span is dropped in either case, so the next touch starts clean.
    if (m_pressed < 0)
        Label::touchesCancelled(touches, event);
    m_pressed = -1;
}

} // namespace ui
