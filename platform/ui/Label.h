#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/gfx/AttributedString.h"
#include "platform/ui/gfx/Font.h"
#include "platform/ui/gfx/TextMeasurer.h"
#include "platform/ui/View.h"

namespace ui {

class CachedTextLayout;

// A view that shows text: plain (font, colour, alignment) or attributed (whose runs
// override those), on a number of lines (0 = as many as needed) with a line-break mode.
// Sizes come from the current TextMeasurer; drawing keeps the last layout.
class Label : public View {
public:
    Label();
    explicit Label(const Rect& frame);
    ~Label() override;

    const std::string& text() const { return m_text; }
    // Clears any attributed text.
    void setText(const std::string& text);
    const std::optional<AttributedString>& attributedText() const { return m_attributed; }
    void setAttributedText(const std::optional<AttributedString>& text);

    const Font& font() const { return m_font; }
    void setFont(const Font& font);
    const Color& textColor() const { return m_textColor; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);
    // The text's own shadow (the layer shadow is View's).
    const Color& textShadowColor() const { return m_shadowColor; }
    void setTextShadowColor(const Color& color);
    Size textShadowOffset() const { return m_shadowOffset; }
    void setTextShadowOffset(Size offset);
    const Color& highlightedTextColor() const { return m_highlightedTextColor; }
    void setHighlightedTextColor(const Color& color);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Width at which a multi-line label wraps for its intrinsic size (0: none).
    double preferredMaxLayoutWidth() const { return m_preferredMaxLayoutWidth; }
    void setPreferredMaxLayoutWidth(double width);

    // Where the text sits in the bounds with a line limit: full width, the text's height,
    // at the top. Subclasses move it (top alignment).
    virtual Rect textRectForBounds(const Rect& bounds, int numberOfLines) const;
    // Draws the text in the rectangle, vertically centred in it.
    virtual void drawTextInRect(GraphicsContext& ctx, const Rect& rect);

    void draw(GraphicsContext& ctx, const Rect& rect) override;
    Size sizeThatFits(const Size& size) const override;
    Size intrinsicContentSize() const override;
    double intrinsicHeightForWidth(double width) const override;

    // The text with the label's own attributes as defaults, as measured and drawn.
    AttributedString effectiveText() const;
    TextAttributes defaultAttributes() const;
    // The lines shown at the current bounds (through the current measurer).
    TextLayoutResult visibleLayout() const;

private:
    void textChanged();
    TextLayoutResult measure(double width, double height) const;
    std::string m_text;
    std::optional<AttributedString> m_attributed;
    Font m_font = Font::system(17);
    Color m_textColor = Color::black();
    Color m_highlightedTextColor = Color::clear();
    TextAlignment m_alignment = TextAlignment::Natural;
    int m_numberOfLines = 1;
    LineBreakMode m_lineBreakMode = LineBreakMode::TruncateTail;
    Color m_shadowColor = Color::clear();
    Size m_shadowOffset{0, -1};
    bool m_highlighted = false;
    bool m_enabled = true;
    double m_preferredMaxLayoutWidth = 0;
    std::unique_ptr<CachedTextLayout> m_cache;
    // last intrinsic measurement: (width bound, result)
    mutable std::optional<std::pair<double, Size>> m_intrinsicCache;
    mutable const TextMeasurer* m_intrinsicMeasurer = nullptr;
};

} // namespace ui
