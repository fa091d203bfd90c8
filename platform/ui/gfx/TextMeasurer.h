#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gfx/AttributedString.h"
#include "platform/ui/gfx/Font.h"
#include "platform/ui/gfx/Geometry.h"

namespace ui {

struct TextLayoutOptions {
    double width = 0; // <= 0: unbounded (one line per paragraph)
    double height = 0; // <= 0: unbounded; else only whole lines that fit are kept (at least one)
    int maxLines = 0; // 0: no limit
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
};

struct TextLayoutResult {
    Size size; // bounding size of the kept lines, not rounded
    std::vector<std::string> lines; // the kept lines as shown, with "…" where truncated
    int totalLines = 0; // lines the whole text takes at that width
    bool truncated = false; // some text is not shown
    int missingGlyphs = 0; // characters no font has, drawn as boxes
};

// Measurement behind labels and the app's text-size helpers. Pango by default; a
// fixed-metrics measurer makes layout formulas testable.
class TextMeasurer {
public:
    virtual ~TextMeasurer();
    virtual FontMetrics metrics(const Font& font) const = 0;
    // `defaults` supplies what the string's runs leave unset (font at least).
    virtual TextLayoutResult layout(const AttributedString& text, const TextAttributes& defaults,
                                    const TextLayoutOptions& options) const = 0;

    TextLayoutResult layout(const std::string& text, const Font& font, const TextLayoutOptions& options) const;
    // Bounding size within a box (line-fragment origin, last visible line truncated), not rounded.
    Size boundingSize(const std::string& text, const Font& font, Size box,
                      LineBreakMode mode = LineBreakMode::WordWrap) const;
    // Size on one line.
    Size singleLineSize(const std::string& text, const Font& font) const;
    // Lines the text takes at a width (unbounded height).
    int lineCount(const std::string& text, const Font& font, double width) const;

    // The process-wide measurer (Pango unless a test installed another).
    static TextMeasurer& current();
    static std::shared_ptr<TextMeasurer> currentShared();
    static void setCurrent(std::shared_ptr<TextMeasurer> measurer);
    static std::shared_ptr<TextMeasurer> pango();
};

// Each character is `charWidth` × the font size wide (wide CJK characters and emoji
// twice that), each line `lineHeightFactor` × the font size high (plus the paragraph's
// line spacing). Word wrap breaks at spaces and around wide characters.
class FixedTextMeasurer : public TextMeasurer {
public:
    explicit FixedTextMeasurer(double charWidth = 0.5, double lineHeightFactor = 1.2);
    FontMetrics metrics(const Font& font) const override;
    TextLayoutResult layout(const AttributedString& text, const TextAttributes& defaults,
                            const TextLayoutOptions& options) const override;

private:
    double m_charWidth;
    double m_lineHeightFactor;
};

// Installs a measurer for a scope and restores the previous one.
class ScopedTextMeasurer {
public:
    explicit ScopedTextMeasurer(std::shared_ptr<TextMeasurer> measurer);
    ~ScopedTextMeasurer();
    ScopedTextMeasurer(const ScopedTextMeasurer&) = delete;
    ScopedTextMeasurer& operator=(const ScopedTextMeasurer&) = delete;

private:
    std::shared_ptr<TextMeasurer> m_previous;
};

} // namespace ui
