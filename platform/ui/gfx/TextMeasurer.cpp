/*
 * Measures text in one of two ways: a Pango-backed measurer that hands each request to
 * pangotext::build, and a fixed-metrics measurer that gives every character a width proportional
 * to its point size and wraps by word on its own. A process-wide current measurer sits in a
 * mutex-guarded slot that starts as the shared Pango one. setCurrent with null puts that back, and
 * ScopedTextMeasurer swaps in another measurer for a scope. The convenience calls fill
 * TextLayoutOptions and go through the virtual layout, so a replaced measurer serves them too.
 */
#include "platform/ui/gfx/TextMeasurer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <mutex>

#include "platform/ui/gfx/PangoText.h"

namespace ui {

namespace {

class PangoTextMeasurer : public TextMeasurer {
public:
    FontMetrics metrics(const Font& font) const override { return pangotext::metrics(font); }
    TextLayoutResult layout(const AttributedString& text, const TextAttributes& defaults,
                            const TextLayoutOptions& options) const override
    {
        TextLayoutResult r;
        // build hands the layout's ownership to the caller; only the filled result is wanted here,
        // so the layout is released at once.
        PangoLayout* l = pangotext::build(text, defaults, options, &r);
        g_object_unref(l);
        return r;
    }
};

std::mutex& currentMutex()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<TextMeasurer>& currentSlot()
{
    // Made on first use, and read or replaced only under currentMutex by currentShared and
    // setCurrent.
    static std::shared_ptr<TextMeasurer> slot = TextMeasurer::pango();
    return slot;
}

// Widths from the phone's "greatest float" and 0 both mean unbounded.
double bound(double v)
{
    // NaN fails both comparisons but not isfinite, so it also becomes 0; 320 stays 320, while 1e7
    // and above become 0.
    return (v <= 0 || v >= 1e7 || !std::isfinite(v)) ? 0 : v;
}

} // namespace

TextMeasurer::~TextMeasurer() = default;

std::shared_ptr<TextMeasurer> TextMeasurer::pango()
{
    // One instance for the process, so every call and every setCurrent(nullptr) yields the same
    // measurer.
    static std::shared_ptr<TextMeasurer> p = std::make_shared<PangoTextMeasurer>();
    return p;
}

TextMeasurer& TextMeasurer::current()
{
    return *currentShared();
}

std::shared_ptr<TextMeasurer> TextMeasurer::currentShared()
{
    std::lock_guard<std::mutex> lock(currentMutex());
    // A copy taken under the lock, so the caller keeps its own reference even if another thread
    // replaces the slot right after.
    return currentSlot();
}

void TextMeasurer::setCurrent(std::shared_ptr<TextMeasurer> measurer)
{
    std::lock_guard<std::mutex> lock(currentMutex());
    // Null falls back to the Pango measurer, so the slot never holds null.
    currentSlot() = measurer ? std::move(measurer) : pango();
}

TextLayoutResult TextMeasurer::layout(const std::string& text, const Font& font, const TextLayoutOptions& options) const
{
    TextAttributes defaults;
    defaults.font = font;
    return layout(AttributedString(text), defaults, options);
}

Size TextMeasurer::boundingSize(const std::string& text, const Font& font, Size box, LineBreakMode mode) const
{
    TextLayoutOptions o;
    o.width = bound(box.width);
    o.height = bound(box.height);
    o.lineBreakMode = mode;
    return layout(text, font, o).size;
}

Size TextMeasurer::singleLineSize(const std::string& text, const Font& font) const
{
    TextLayoutOptions o;
    return layout(text, font, o).size;
}

int TextMeasurer::lineCount(const std::string& text, const Font& font, double width) const
{
    TextLayoutOptions o;
    o.width = bound(width);
    // totalLines counts every wrapped line, not only those a height or line limit would keep.
    return layout(text, font, o).totalLines;
}

ScopedTextMeasurer::ScopedTextMeasurer(std::shared_ptr<TextMeasurer> measurer)
    : m_previous(TextMeasurer::currentShared())
{
    TextMeasurer::setCurrent(std::move(measurer));
}

ScopedTextMeasurer::~ScopedTextMeasurer()
{
    TextMeasurer::setCurrent(m_previous);
}

// --- fixed metrics ---

FixedTextMeasurer::FixedTextMeasurer(double charWidth, double lineHeightFactor)
    : m_charWidth(charWidth)
    , m_lineHeightFactor(lineHeightFactor)
{
}

FontMetrics FixedTextMeasurer::metrics(const Font& font) const
{
    FontMetrics m;
    // Example: size 10 and factor 1.2 give line height 12, ascender 10 and descender -2, so
    // ascender minus descender equals the line height.
    m.lineHeight = font.pointSize() * m_lineHeightFactor;
    m.ascender = font.pointSize();
    m.descender = m.ascender - m.lineHeight;
    return m;
}

namespace {

// One code point: its UTF-8 bytes, its width in points, and the point size of its font, which sets
// the height of the line it lands on.
struct Glyph {
    std::string bytes;
    char32_t cp;
    double width;
    double size;
};

struct Line {
    size_t begin; // glyph indices
    size_t end;
};

double widthOf(const std::vector<Glyph>& g, size_t a, size_t b)
{
    double w = 0;
    for (size_t i = a; i < b; ++i)
        w += g[i].width;
    return w;
}

bool isSpace(char32_t c)
{
    return c == ' ' || c == '\t';
}

// Where a line may end after glyph i (word wrap).
bool breakAfter(const std::vector<Glyph>& g, size_t i)
{
    // The last glyph always allows a break.
    if (i + 1 >= g.size())
        return true;
    // A wide character allows a break on either side, so wide text wraps between any two
    // characters while Latin words wrap only after spaces.
    return isSpace(g[i].cp) || text::isWide(g[i].cp) || text::isWide(g[i + 1].cp);
}

} // namespace

TextLayoutResult FixedTextMeasurer::layout(const AttributedString& text, const TextAttributes& defaults,
                                           const TextLayoutOptions& options) const
{
    TextLayoutResult r;
    if (text.empty())
        return r;
    TextAttributes base = defaults;
    if (!base.font)
        base.font = Font::system(17);
    // One paragraph style for the whole text, taken from its first character.
    ParagraphStyle para = text.attributesAt(0).over(base).paragraph.value_or(ParagraphStyle{});

    // Glyphs with their widths; a newline ends a paragraph and is kept as a zero-width mark.
    std::vector<Glyph> glyphs;
    // Only bytes covered by a run become glyphs.
    for (const auto& run : text.runs()) {
        Font f = run.attributes.over(base).font.value_or(*base.font);
        for (size_t i = run.byteStart; i < run.byteEnd;) {
            size_t start = i;
            char32_t c = text::nextCodePoint(text.text(), i);
            // Example: size 10 and char width 0.5 give 5 for a Latin letter, 10 for a wide
            // character and 0 for a newline.
            double w = c == '\n' ? 0 : f.pointSize() * m_charWidth * (text::isWide(c) ? 2 : 1);
            glyphs.push_back({text.text().substr(start, i - start), c, w, f.pointSize()});
        }
    }

    double width = options.width > 0 ? options.width : 0;
    std::vector<Line> lines;
    size_t pos = 0;
    // The <= lets a text ending in a newline get a final empty line: "a\n" yields lines {0,1} and
    // {2,2}.
    while (pos <= glyphs.size()) {
        size_t paraEnd = pos;
        while (paraEnd < glyphs.size() && glyphs[paraEnd].cp != '\n')
            ++paraEnd;
        size_t s = pos;
        // An empty paragraph still takes one line.
        if (s == paraEnd)
            lines.push_back({s, s});
        while (s < paraEnd) {
            if (width <= 0) {
                lines.push_back({s, paraEnd});
                break;
            }
            // longest run from s that fits, trailing spaces hanging past the edge
            size_t e = s;
            double w = 0;
            // Example: width 20, 5 per glyph, "abcd efgh": e passes a to d (20), then the space
            // (25, allowed because spaces hang), then stops at e. The break check keeps e at 5,
            // and the shown line becomes "abcd", width 20.
            while (e < paraEnd && (w + glyphs[e].width <= width + 1e-9 || isSpace(glyphs[e].cp))) {
                w += glyphs[e].width;
                ++e;
            }
            if (e == s)
                e = s + 1; // one glyph wider than the line still takes a line
            if (e < paraEnd && options.lineBreakMode != LineBreakMode::CharWrap) {
                size_t b = e;
                // Back off to the last break opportunity so a word is not split.
                while (b > s && !breakAfter(glyphs, b - 1))
                    --b;
                if (b > s)
                    e = b; // else a word longer than the line breaks by character
            }
            lines.push_back({s, e});
            s = e;
        }
        if (paraEnd >= glyphs.size())
            break;
        pos = paraEnd + 1;
    }

    // A fixed line height when minimum equals maximum; otherwise the tallest glyph times the
    // factor. An empty line uses its newline's size, or the base font at the end of the text.
    auto lineHeight = [&](const Line& l) {
        if (para.minimumLineHeight > 0 && para.minimumLineHeight == para.maximumLineHeight)
            return para.minimumLineHeight;
        double size = 0;
        for (size_t i = l.begin; i < l.end; ++i)
            size = std::max(size, glyphs[i].size);
        if (size == 0)
            size = l.begin < glyphs.size() ? glyphs[l.begin].size : base.font->pointSize();
        return size * m_lineHeightFactor;
    };

    int total = static_cast<int>(lines.size());
    int keep = total;
    if (options.maxLines > 0)
        keep = std::min(keep, options.maxLines);
    // Example: height 25, lines of 12, spacing 0: bottoms 12 and 24 fit, 36 does not, so two lines
    // are kept; at least one is always kept.
    if (options.height > 0) {
        int fit = 0;
        double y = 0;
        for (const Line& l : lines) {
            double bottom = y + lineHeight(l);
            if (bottom > options.height + 0.01)
                break;
            ++fit;
            y = bottom + para.lineSpacing;
        }
        keep = std::min(keep, std::max(fit, 1));
    }
    r.totalLines = total;
    r.truncated = keep < total;

    auto join = [&](size_t a, size_t b) {
        std::string s;
        for (size_t i = a; i < b; ++i)
            if (glyphs[i].cp != '\n')
                s += glyphs[i].bytes;
        return s;
    };
    auto visibleWidth = [&](size_t a, size_t b) {
        while (b > a && isSpace(glyphs[b - 1].cp))
            --b;
        return widthOf(glyphs, a, b);
    };

    double maxW = 0, height = 0;
    for (int i = 0; i < keep; ++i) {
        const Line& l = lines[i];
        std::string shown = join(l.begin, l.end);
        double w = visibleWidth(l.begin, l.end);
        bool last = i == keep - 1;
        LineBreakMode mode = options.lineBreakMode;
        bool ellipsize = mode == LineBreakMode::TruncateTail || mode == LineBreakMode::TruncateHead
            || mode == LineBreakMode::TruncateMiddle;
        // The ellipsis goes only on the last kept line, when lines were dropped, the mode
        // truncates and the width is bounded; its width is taken as that line's first glyph size
        // times the char width.
        if (last && r.truncated && ellipsize && width > 0) {
            double dot = glyphs[l.begin].size * m_charWidth;
            size_t restEnd = glyphs.size();
            // Fills from the line's start across the dropped lines' text up to the next newline,
            // then drops trailing spaces.
            if (mode == LineBreakMode::TruncateTail) {
                // as much of the rest of the text as fits before the ellipsis
                size_t e = l.begin;
                double acc = 0;
                while (e < restEnd && glyphs[e].cp != '\n' && acc + glyphs[e].width + dot <= width + 1e-9)
                    acc += glyphs[e++].width;
                while (e > l.begin && isSpace(glyphs[e - 1].cp))
                    acc -= glyphs[--e].width;
                shown = join(l.begin, e) + "\u2026";
                w = acc + dot;
            } else if (mode == LineBreakMode::TruncateHead) {
                size_t b = restEnd;
                double acc = 0;
                while (b > l.begin && glyphs[b - 1].cp != '\n' && acc + glyphs[b - 1].width + dot <= width + 1e-9)
                    acc += glyphs[--b].width;
                shown = "\u2026" + join(b, restEnd);
                w = acc + dot;
            } else {
                // The left part gets up to half the room; the right part gets whatever the left
                // leaves over.
                double room = width - dot;
                size_t e = l.begin, b = restEnd;
                double left = 0, right = 0;
                while (e < b && left + glyphs[e].width <= room / 2 + 1e-9)
                    left += glyphs[e++].width;
                while (b > e && right + glyphs[b - 1].width <= room - left + 1e-9)
                    right += glyphs[--b].width;
                shown = join(l.begin, e) + "\u2026" + join(b, restEnd);
                w = left + right + dot;
            }
        }
        while (!shown.empty() && (shown.back() == ' ' || shown.back() == '\t'))
            shown.pop_back();
        r.lines.push_back(shown);
        maxW = std::max(maxW, w);
        // Line spacing is added only between lines, never before the first.
        height += lineHeight(l) + (i > 0 ? para.lineSpacing : 0);
    }
    r.size = {maxW, height};
    return r;
}

} // namespace ui
