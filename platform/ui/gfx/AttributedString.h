#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/gfx/Font.h"
#include "platform/ui/gfx/Geometry.h"

namespace ui {

enum class TextAlignment { Left, Center, Right, Justified, Natural };

enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

struct ParagraphStyle {
    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
    double lineSpacing = 0;
    double lineHeightMultiple = 0;
    double minimumLineHeight = 0;
    double maximumLineHeight = 0;
    double firstLineHeadIndent = 0;
    double headIndent = 0;
    bool operator==(const ParagraphStyle&) const = default;
};

// A range counted in UTF-16 code units, as the phone's strings count them.
struct TextRange {
    size_t location = 0;
    size_t length = 0;
    bool operator==(const TextRange&) const = default;
};

// The attributes in force on a piece of text; unset ones fall back to the owner's
// defaults (a label's font, colour and alignment).
struct TextAttributes {
    std::optional<Color> color;
    std::optional<Color> backgroundColor;
    std::optional<Font> font;
    std::optional<ParagraphStyle> paragraph;
    std::optional<double> baselineOffset;
    std::optional<double> kern;
    bool operator==(const TextAttributes&) const = default;
    // Fills what this one leaves unset from `base`.
    TextAttributes over(const TextAttributes& base) const;
};

// Text with attributes on ranges. Ranges are given in UTF-16 units; a range that
// reaches past the end is clipped, and one that splits a surrogate pair is widened
// to the whole character.
class AttributedString {
public:
    struct Run {
        size_t byteStart = 0; // UTF-8 byte offsets into text()
        size_t byteEnd = 0;
        TextAttributes attributes;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, const TextAttributes& attributes = {});

    const std::string& text() const { return m_text; }
    // Length in UTF-16 units.
    size_t length() const;
    bool empty() const { return m_text.empty(); }

    // Each call layers its attributes over what the range already has.
    void addAttributes(TextRange range, const TextAttributes& attributes);
    void setColor(TextRange range, const Color& color);
    void setFont(TextRange range, const Font& font);
    void setParagraphStyle(TextRange range, const ParagraphStyle& style);
    void setBaselineOffset(TextRange range, double offset);
    void append(const AttributedString& other);

    // The attributes at a UTF-16 index (empty past the end).
    TextAttributes attributesAt(size_t utf16Index) const;
    // Maximal runs of equal attributes covering the whole text, in byte offsets.
    std::vector<Run> runs() const;
    // The paragraph style of the first character, which lays out the whole text.
    ParagraphStyle paragraphStyle() const;

    bool operator==(const AttributedString&) const = default;

private:
    struct Span {
        size_t byteStart;
        size_t byteEnd;
        TextAttributes attributes;
        bool operator==(const Span&) const = default;
    };
    std::string m_text;
    std::vector<Span> m_spans; // applied in order, later ones win
};

namespace text {
// Byte offset in a UTF-8 text of a UTF-16 index (clipped to the end). A position
// inside a surrogate pair moves to the start of the character, or to its end when
// roundUp is set.
size_t byteOffsetOfUtf16(const std::string& utf8, size_t utf16Index, bool roundUp = false);
size_t utf16Length(const std::string& utf8);
// Decodes one code point at byte offset i and advances i; malformed bytes read as U+FFFD.
char32_t nextCodePoint(const std::string& utf8, size_t& i);
// East Asian wide or full-width character, or an emoji: two cells in a fixed-width layout.
bool isWide(char32_t c);
} // namespace text

} // namespace ui
