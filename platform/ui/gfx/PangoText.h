#pragma once

// Private to the gfx library: the project's Pango setup (pinned fonts) and the text
// layout shared by measurement and drawing.

#include <pango/pangocairo.h>

#include "platform/ui/gfx/AttributedString.h"
#include "platform/ui/gfx/TextMeasurer.h"

namespace ui::pangotext {

// This thread's Pango context on the project's font map (hinting off, so a text
// measures the same at every scale).
PangoContext* context();
// A new description of a font; the caller frees it.
PangoFontDescription* describe(const Font& font);
FontMetrics metrics(const Font& font);

// Lays out a text by the options: wraps at the width, keeps the lines that fit the
// height and the line limit, ellipsizes the last kept line when the mode truncates.
// The returned layout is owned by the caller (g_object_unref).
PangoLayout* build(const AttributedString& text, const TextAttributes& defaults, const TextLayoutOptions& options,
                   TextLayoutResult* result);

// A layout kept between draws while its inputs stay the same.
class LayoutCache {
public:
    LayoutCache() = default;
    ~LayoutCache();
    LayoutCache(const LayoutCache&) = delete;
    LayoutCache& operator=(const LayoutCache&) = delete;
    PangoLayout* get(const AttributedString& text, const TextAttributes& defaults, const TextLayoutOptions& options,
                     TextLayoutResult* result = nullptr);
    // The layout of the last get(); nullptr before one.
    PangoLayout* current() const { return m_layout; }
    void clear();

private:
    PangoLayout* m_layout = nullptr;
    AttributedString m_text;
    TextAttributes m_defaults;
    TextLayoutOptions m_options;
    TextLayoutResult m_result;
};

} // namespace ui::pangotext
