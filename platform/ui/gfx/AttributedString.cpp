/*
 * Handles UTF-8 text whose positions are given in UTF-16 units, with attributes stored as
 * byte-range spans. The helpers decode code points, count UTF-16 units and map a UTF-16 index to a
 * byte offset, so callers' ranges can be turned into byte spans. Spans can overlap and are kept in
 * insertion order. When attributes are read back, later spans are layered over earlier ones, and
 * runs() cuts the text at every span edge and merges neighbours with equal attributes.
 */
#include "platform/ui/gfx/AttributedString.h"

#include <algorithm>

namespace ui {

namespace text {

// Decodes one code point at byte i and advances i past it. Any invalid lead byte, truncated
// sequence or bad continuation byte yields U+FFFD and advances i by one byte, so decoding resumes
// at the next byte.
char32_t nextCodePoint(const std::string& s, size_t& i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The last continuation byte would be at i + extra, so it must lie inside the string.
    if (i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + k);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// Code points from U+10000 up take a surrogate pair. For example, "a" followed by U+1F600 gives 1
// + 2 = 3 units.
size_t utf16Length(const std::string& utf8)
{
    size_t n = 0;
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = nextCodePoint(utf8, i);
        n += c >= 0x10000 ? 2 : 1;
    }
    return n;
}

// Walks code points until utf16Index units are covered and returns the byte offset reached, or the
// string's size if the index is past the end. For "a" followed by U+1F600, index 2 falls inside
// the pair: this returns byte 5 when roundUp is set and byte 1 otherwise.
size_t byteOffsetOfUtf16(const std::string& utf8, size_t utf16Index, bool roundUp)
{
    size_t units = 0;
    size_t i = 0;
    while (i < utf8.size() && units < utf16Index) {
        size_t start = i;
        char32_t c = nextCodePoint(utf8, i);
        size_t w = c >= 0x10000 ? 2 : 1;
        if (units + w > utf16Index) // inside a surrogate pair
            return roundUp ? i : start;
        units += w;
    }
    return i;
}

// True only for code points in the listed Unicode ranges, such as CJK ideographs, Hangul
// syllables, fullwidth forms and the high emoji planes.
bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF)
        || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF)
        || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
        || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF)
        || (c >= 0x20000 && c <= 0x3FFFD);
}

} // namespace text

// Each field that is set in this object replaces the same field of base; unset fields keep base's
// value.
TextAttributes TextAttributes::over(const TextAttributes& base) const
{
    TextAttributes r = base;
    if (color)
        r.color = color;
    if (backgroundColor)
        r.backgroundColor = backgroundColor;
    if (font)
        r.font = font;
    if (paragraph)
        r.paragraph = paragraph;
    if (baselineOffset)
        r.baselineOffset = baselineOffset;
    if (kern)
        r.kern = kern;
    return r;
}

AttributedString::AttributedString(std::string text, const TextAttributes& attributes)
    : m_text(std::move(text))
{
    // Empty text or default attributes add no span.
    if (!m_text.empty() && !(attributes == TextAttributes{}))
        m_spans.push_back({0, m_text.size(), attributes});
}

size_t AttributedString::length() const
{
    return text::utf16Length(m_text);
}

void AttributedString::addAttributes(TextRange range, const TextAttributes& attributes)
{
    size_t begin = text::byteOffsetOfUtf16(m_text, range.location, false);
    size_t end = text::byteOffsetOfUtf16(m_text, range.location + range.length, true);
    // A range that is empty, or that narrows to no whole code point after rounding, adds nothing.
    if (range.length == 0 || begin >= end)
        return;
    m_spans.push_back({begin, end, attributes});
}

void AttributedString::setColor(TextRange range, const Color& color)
{
    TextAttributes a;
    a.color = color;
    addAttributes(range, a);
}

void AttributedString::setFont(TextRange range, const Font& font)
{
    TextAttributes a;
    a.font = font;
    addAttributes(range, a);
}

void AttributedString::setParagraphStyle(TextRange range, const ParagraphStyle& style)
{
    TextAttributes a;
    a.paragraph = style;
    addAttributes(range, a);
}

void AttributedString::setBaselineOffset(TextRange range, double offset)
{
    TextAttributes a;
    a.baselineOffset = offset;
    addAttributes(range, a);
}

void AttributedString::append(const AttributedString& other)
{
    // The other string's spans are byte offsets, so they are shifted by this text's byte length.
    size_t shift = m_text.size();
    m_text += other.m_text;
    for (const Span& s : other.m_spans)
        m_spans.push_back({s.byteStart + shift, s.byteEnd + shift, s.attributes});
}

TextAttributes AttributedString::attributesAt(size_t utf16Index) const
{
    // An index at or past the end gives default attributes. Otherwise every span covering the byte
    // is layered in order, so a later span wins for the fields it sets.
    size_t at = text::byteOffsetOfUtf16(m_text, utf16Index, false);
    TextAttributes r;
    if (at >= m_text.size())
        return r;
    for (const Span& s : m_spans)
        if (at >= s.byteStart && at < s.byteEnd)
            r = s.attributes.over(r);
    return r;
}

std::vector<AttributedString::Run> AttributedString::runs() const
{
    std::vector<Run> out;
    if (m_text.empty())
        return out;
    // The cuts are every span edge plus the text's ends. Sorting and removing duplicates gives the
    // boundaries of pieces in which no span starts or ends.
    std::vector<size_t> cuts{0, m_text.size()};
    for (const Span& s : m_spans) {
        cuts.push_back(s.byteStart);
        cuts.push_back(s.byteEnd);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        size_t a = cuts[k], b = cuts[k + 1];
        TextAttributes attrs;
        for (const Span& s : m_spans)
            if (a >= s.byteStart && a < s.byteEnd)
                attrs = s.attributes.over(attrs);
        // A piece whose attributes equal those of the previous run extends that run. For example,
        // spans [0,5) and [3,8) over 8 bytes cut at 0, 3, 5 and 8 into three runs.
        if (!out.empty() && out.back().attributes == attrs && out.back().byteEnd == a)
            out.back().byteEnd = b;
        else
            out.push_back({a, b, attrs});
    }
    return out;
}

ParagraphStyle AttributedString::paragraphStyle() const
{
    // The paragraph style of the whole string is taken from its first character.
    return attributesAt(0).paragraph.value_or(ParagraphStyle{});
}

} // namespace ui
