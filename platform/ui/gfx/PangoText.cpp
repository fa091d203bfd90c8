#include "platform/ui/gfx/PangoText.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <tuple>

namespace ui::pangotext {

namespace {

bool fileExists(const char* path)
{
    struct stat st;
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// The pinned font files (Debian's fonts-noto-cjk, fonts-noto-cjk-extra, fonts-noto-core).
const char* const kFontFiles[] = {
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "/usr/share/fonts/opentype/noto/NotoSansCJK-Medium.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Medium.ttf",     "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
};
// Their folders, whose fontconfig caches the system keeps.
const char* const kFontDirs[] = {"/usr/share/fonts/opentype/noto", "/usr/share/fonts/truetype/noto"};
// Fonts that draw what the pinned ones lack: every script of Debian's Noto TrueType fonts
// (fonts-noto-core) and colour emoji (fonts-noto-color-emoji), both in the second folder.
// They join the fonts on offer only once a text has a character the pinned fonts lack
// (fallbackWanted): until then fontconfig sorts a handful of faces for each font asked
// for, not some three hundred, and a start that draws only Chinese and Latin text never
// pays for them.
const char* const kFallbackGlobs[] = {"/usr/share/fonts/truetype/noto/*"};

std::atomic<bool>& fallbackWanted()
{
    static std::atomic<bool> wanted{false};
    return wanted;
}

// The CJK collections hold ten faces each; of them only the simplified Chinese ones are used.
const char* const kRejectedFamilies[] = {
    "Noto Sans CJK JP",      "Noto Sans CJK KR",      "Noto Sans CJK TC",
    "Noto Sans CJK HK",      "Noto Sans Mono CJK JP", "Noto Sans Mono CJK KR",
    "Noto Sans Mono CJK SC", "Noto Sans Mono CJK TC", "Noto Sans Mono CJK HK",
};

// The pinned files and the fallback fonts, less the unused faces of the CJK collections:
// every face of a folder's cache is offered, these rules keep the ones in use.
std::string selectionRules(bool withFallback)
{
    std::string xml = "<fontconfig>"
                      "<cachedir>/var/cache/fontconfig</cachedir><cachedir prefix=\"xdg\">fontconfig</cachedir>"
                      "<selectfont><rejectfont><glob>*</glob>";
    for (const char* family : kRejectedFamilies)
        xml += std::string("<pattern><patelt name=\"family\"><string>") + family + "</string></patelt></pattern>";
    xml += "</rejectfont><acceptfont>";
    for (const char* f : kFontFiles)
        xml += std::string("<glob>") + f + "</glob>";
    if (withFallback)
        for (const char* g : kFallbackGlobs)
            xml += std::string("<glob>") + g + "</glob>";
    xml += "</acceptfont></selectfont>";
    // A bitmap face (the colour emoji has one strike, 109 pixels high) is drawn at its
    // strike's size unless its pattern says to scale it: the factor from the strike to the
    // size asked for goes into the font's matrix, so an emoji stands as tall as its text.
    xml += "<match target=\"font\"><test name=\"outline\" compare=\"eq\"><bool>false</bool></test>"
           "<edit name=\"pixelsizefixupfactor\" mode=\"assign\"><divide><name target=\"pattern\">pixelsize</name>"
           "<name target=\"font\">pixelsize</name></divide></edit></match>"
           "<match target=\"font\"><test name=\"outline\" compare=\"eq\"><bool>false</bool></test>"
           "<test name=\"pixelsizefixupfactor\" compare=\"not_eq\"><double>1.0</double></test>"
           "<edit name=\"matrix\" mode=\"assign\"><times><name>matrix</name><matrix>"
           "<name>pixelsizefixupfactor</name><double>0</double><double>0</double><name>pixelsizefixupfactor</name>"
           "</matrix></times></edit>"
           "<edit name=\"size\" mode=\"assign\"><divide><name>size</name><name>pixelsizefixupfactor</name>"
           "</divide></edit></match>";
    // Pango asks for an emoji run, a whole sequence with its joiners and modifiers, in the
    // family "emoji": that is the colour face, before any text-style symbol font holding
    // the sequence's first character (which would draw a skin-tone modifier as its own box).
    xml += "<alias binding=\"same\"><family>emoji</family><prefer><family>Noto Color Emoji</family></prefer></alias>";
    return xml + "</fontconfig>";
}

FcConfig* makeConfig(bool withFallback)
{
    {
        FcConfig* c = FcConfigCreate();
        std::string rules = selectionRules(withFallback);
        FcConfigParseAndLoadFromMemory(c, reinterpret_cast<const FcChar8*>(rules.c_str()), FcFalse);
        // Reading the folders' caches takes a few milliseconds; without a current cache
        // fontconfig would scan every font of both folders, so the pinned files are read
        // directly instead (a few hundred milliseconds, every face of the collections).
        bool cached = true;
        for (const char* dir : kFontDirs) {
            FcCache* cache = FcDirCacheLoad(reinterpret_cast<const FcChar8*>(dir), c, nullptr);
            if (!cache) {
                cached = false;
                break;
            }
            FcDirCacheUnload(cache);
        }
        if (cached) {
            for (const char* dir : kFontDirs)
                FcConfigAppFontAddDir(c, reinterpret_cast<const FcChar8*>(dir));
        } else {
            for (const char* f : kFontFiles)
                if (fileExists(f))
                    FcConfigAppFontAddFile(c, reinterpret_cast<const FcChar8*>(f));
        }
        return c;
    }
}

// The pinned fonts alone, or with the fallback fonts.
FcConfig* projectConfig(bool withFallback)
{
    static FcConfig* pinned = makeConfig(false);
    if (!withFallback)
        return pinned;
    static FcConfig* full = makeConfig(true);
    return full;
}

struct ThreadText {
    PangoFontMap* map = nullptr;
    PangoContext* ctx = nullptr;
    bool withFallback = false;
    std::map<std::tuple<std::string, int, double>, FontMetrics> metrics;
    ThreadText()
    {
        map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        withFallback = fallbackWanted().load(std::memory_order_acquire);
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), projectConfig(withFallback));
        ctx = pango_font_map_create_context(map);
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(ctx, o);
        cairo_font_options_destroy(o);
        pango_context_set_round_glyph_positions(ctx, FALSE);
        PangoLanguage* zh = pango_language_from_string("zh-cn");
        pango_context_set_language(ctx, zh);
    }
    ~ThreadText()
    {
        g_object_unref(ctx);
        g_object_unref(map);
    }
};

// A text context made ahead on a helper thread (its fonts found, opened and shaped once);
// the first thread to lay out text takes it instead of making its own.
struct PreparedText {
    std::mutex mutex;
    std::condition_variable done;
    bool making = false;
    std::unique_ptr<ThreadText> text;
};

PreparedText& preparedText()
{
    // never destroyed: the helper may still run while the process exits
    static PreparedText* prepared = new PreparedText;
    return *prepared;
}

std::unique_ptr<ThreadText> takeOrMakeText()
{
    PreparedText& p = preparedText();
    {
        std::unique_lock<std::mutex> lock(p.mutex);
        // the helper is well ahead of any text; a stuck one is not waited for long
        p.done.wait_for(lock, std::chrono::seconds(2), [&p] { return !p.making; });
        if (p.text)
            return std::move(p.text);
    }
    return std::make_unique<ThreadText>();
}

// The thread's text context, its fonts widened to the fallback fonts once they are wanted.
ThreadText& thread()
{
    thread_local std::unique_ptr<ThreadText> own = takeOrMakeText();
    ThreadText& t = *own;
    if (!t.withFallback && fallbackWanted().load(std::memory_order_acquire)) {
        t.withFallback = true;
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(t.map), projectConfig(true));
        pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(t.map));
        pango_context_changed(t.ctx);
        t.metrics.clear();
    }
    return t;
}

constexpr double kUnit = PANGO_SCALE;

int toPango(double points)
{
    return static_cast<int>(std::lround(points * kUnit));
}

guint16 channel(double v)
{
    return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535));
}

PangoWeight pangoWeight(FontWeight w)
{
    switch (w) {
    case FontWeight::Medium: return PANGO_WEIGHT_MEDIUM;
    case FontWeight::Bold: return PANGO_WEIGHT_BOLD;
    default: return PANGO_WEIGHT_NORMAL;
    }
}

void insert(PangoAttrList* list, PangoAttribute* a, size_t start, size_t end)
{
    a->start_index = static_cast<guint>(start);
    a->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, a);
}

void addRunAttributes(PangoAttrList* list, const TextAttributes& a, size_t start, size_t end)
{
    if (a.font) {
        PangoFontDescription* d = describe(*a.font);
        insert(list, pango_attr_font_desc_new(d), start, end);
        pango_font_description_free(d);
    }
    if (a.color) {
        const Color& c = *a.color;
        insert(list, pango_attr_foreground_new(channel(c.r), channel(c.g), channel(c.b)), start, end);
        // Pango reads alpha 0 as "unset", so a clear colour gets the smallest alpha there is.
        if (c.a < 1)
            insert(list, pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(c.a))), start, end);
    }
    if (a.backgroundColor && !a.backgroundColor->isClear()) {
        const Color& c = *a.backgroundColor;
        insert(list, pango_attr_background_new(channel(c.r), channel(c.g), channel(c.b)), start, end);
        if (c.a < 1)
            insert(list, pango_attr_background_alpha_new(std::max<guint16>(1, channel(c.a))), start, end);
    }
    if (a.baselineOffset && *a.baselineOffset != 0)
        insert(list, pango_attr_rise_new(toPango(*a.baselineOffset)), start, end);
    if (a.kern && *a.kern != 0)
        insert(list, pango_attr_letter_spacing_new(toPango(*a.kern)), start, end);
    if (a.paragraph) {
        const ParagraphStyle& p = *a.paragraph;
        if (p.minimumLineHeight > 0 && p.minimumLineHeight == p.maximumLineHeight)
            insert(list, pango_attr_line_height_new_absolute(toPango(p.minimumLineHeight)), start, end);
        else if (p.lineHeightMultiple > 0 && p.lineHeightMultiple < 10)
            insert(list, pango_attr_line_height_new(p.lineHeightMultiple), start, end);
    }
}

PangoAlignment pangoAlignment(TextAlignment a)
{
    switch (a) {
    case TextAlignment::Center: return PANGO_ALIGN_CENTER;
    case TextAlignment::Right: return PANGO_ALIGN_RIGHT;
    default: return PANGO_ALIGN_LEFT;
    }
}

PangoEllipsizeMode ellipsizeFor(LineBreakMode m)
{
    switch (m) {
    case LineBreakMode::TruncateHead: return PANGO_ELLIPSIZE_START;
    case LineBreakMode::TruncateMiddle: return PANGO_ELLIPSIZE_MIDDLE;
    case LineBreakMode::TruncateTail: return PANGO_ELLIPSIZE_END;
    default: return PANGO_ELLIPSIZE_NONE;
    }
}

// Bottom (in points) of each line, and the widest of the first n.
void lineExtents(PangoLayout* layout, std::vector<double>& bottoms, std::vector<double>& widths)
{
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        bottoms.push_back((logical.y + logical.height) / kUnit);
        widths.push_back(logical.width / kUnit);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
}

} // namespace

PangoContext* context()
{
    return thread().ctx;
}

PangoFontDescription* describe(const Font& font)
{
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, font.family().c_str());
    pango_font_description_set_weight(d, pangoWeight(font.weight()));
    pango_font_description_set_absolute_size(d, std::max(1.0, font.pointSize()) * kUnit);
    return d;
}

FontMetrics metrics(const Font& font)
{
    ThreadText& t = thread();
    auto key = std::make_tuple(font.family(), static_cast<int>(font.weight()), font.pointSize());
    auto found = t.metrics.find(key);
    if (found != t.metrics.end())
        return found->second;
    PangoFontDescription* d = describe(font);
    PangoFontMetrics* m = pango_context_get_metrics(t.ctx, d, pango_context_get_language(t.ctx));
    FontMetrics r;
    r.ascender = pango_font_metrics_get_ascent(m) / kUnit;
    r.descender = -pango_font_metrics_get_descent(m) / kUnit;
    int height = pango_font_metrics_get_height(m);
    r.lineHeight = height > 0 ? height / kUnit : r.ascender - r.descender;
    pango_font_metrics_unref(m);
    pango_font_description_free(d);
    t.metrics.emplace(key, r);
    return r;
}

PangoLayout* build(const AttributedString& text, const TextAttributes& defaults, const TextLayoutOptions& options,
                   TextLayoutResult* result)
{
    PangoLayout* layout = pango_layout_new(context());
    const std::string& raw = text.text();
    bool valid = g_utf8_validate(raw.data(), static_cast<gssize>(raw.size()), nullptr);
    if (valid) {
        pango_layout_set_text(layout, raw.c_str(), static_cast<int>(raw.size()));
    } else {
        // Bad bytes from outside: show what can be shown, without the ranges.
        gchar* fixed = g_utf8_make_valid(raw.data(), static_cast<gssize>(raw.size()));
        pango_layout_set_text(layout, fixed, -1);
        g_free(fixed);
    }

    TextAttributes base = defaults;
    if (!base.font)
        base.font = Font::system(17);
    PangoFontDescription* d = describe(*base.font);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);

    PangoAttrList* attrs = pango_attr_list_new();
    auto runs = text.runs();
    if (runs.empty() && !text.empty())
        runs.push_back({0, text.text().size(), {}});
    if (!valid)
        runs = {{0, std::string(pango_layout_get_text(layout)).size(), {}}};
    for (const auto& run : runs)
        addRunAttributes(attrs, run.attributes.over(base), run.byteStart, run.byteEnd);
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);

    ParagraphStyle para = text.empty() ? base.paragraph.value_or(ParagraphStyle{})
                                       : text.attributesAt(0).over(base).paragraph.value_or(ParagraphStyle{});
    pango_layout_set_alignment(layout, pangoAlignment(para.alignment));
    pango_layout_set_justify(layout, para.alignment == TextAlignment::Justified);
    if (para.lineSpacing > 0)
        pango_layout_set_spacing(layout, toPango(para.lineSpacing));
    if (para.firstLineHeadIndent != 0)
        pango_layout_set_indent(layout, toPango(para.firstLineHeadIndent));

    bool bounded = options.width > 0;
    pango_layout_set_width(layout, bounded ? toPango(options.width) : -1);
    pango_layout_set_wrap(layout,
                          options.lineBreakMode == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);

    std::vector<double> bottoms, widths;
    lineExtents(layout, bottoms, widths);
    int total = static_cast<int>(bottoms.size());
    int keep = total;
    if (options.maxLines > 0)
        keep = std::min(keep, options.maxLines);
    if (options.height > 0) {
        int fit = 0;
        while (fit < total && bottoms[fit] <= options.height + 0.01)
            ++fit;
        keep = std::min(keep, std::max(fit, 1));
    }
    bool truncated = keep < total;
    PangoEllipsizeMode ell = ellipsizeFor(options.lineBreakMode);
    if (truncated && ell != PANGO_ELLIPSIZE_NONE && bounded) {
        pango_layout_set_ellipsize(layout, ell);
        pango_layout_set_height(layout, -keep);
        bottoms.clear();
        widths.clear();
        lineExtents(layout, bottoms, widths);
        keep = std::min<int>(keep, static_cast<int>(bottoms.size()));
    }
    // A character the pinned fonts lack: the fallback fonts join, and the text is laid out again.
    if (!thread().withFallback && pango_layout_get_unknown_glyphs_count(layout) > 0) {
        fallbackWanted().store(true, std::memory_order_release);
        g_object_unref(layout);
        return build(text, defaults, options, result);
    }
    if (result) {
        result->totalLines = text.empty() ? 0 : total;
        result->truncated = truncated;
        result->missingGlyphs = pango_layout_get_unknown_glyphs_count(layout);
        double w = 0;
        for (int i = 0; i < keep; ++i)
            w = std::max(w, widths[i]);
        result->size = text.empty() ? Size{0, 0} : Size{w, keep > 0 ? bottoms[keep - 1] : 0};
        result->lines.clear();
        if (!text.empty()) {
            const char* s = pango_layout_get_text(layout);
            for (int i = 0; i < keep; ++i) {
                PangoLayoutLine* line = pango_layout_get_line_readonly(layout, i);
                if (!line)
                    break;
                std::string part(s + line->start_index, static_cast<size_t>(line->length));
                while (!part.empty() && (part.back() == '\n' || part.back() == '\r' || part.back() == ' '))
                    part.pop_back();
                result->lines.push_back(part);
            }
            if (truncated && ell != PANGO_ELLIPSIZE_NONE && !result->lines.empty())
                result->lines.back() += "\u2026";
        }
    }
    return layout;
}

LayoutCache::~LayoutCache()
{
    clear();
}

void LayoutCache::clear()
{
    if (m_layout)
        g_object_unref(m_layout);
    m_layout = nullptr;
}

PangoLayout* LayoutCache::get(const AttributedString& text, const TextAttributes& defaults,
                              const TextLayoutOptions& options, TextLayoutResult* result)
{
    bool same = m_layout && m_text == text && m_defaults == defaults && m_options.width == options.width
        && m_options.height == options.height && m_options.maxLines == options.maxLines
        && m_options.lineBreakMode == options.lineBreakMode;
    if (!same) {
        clear();
        m_layout = build(text, defaults, options, &m_result);
        m_text = text;
        m_defaults = defaults;
        m_options = options;
    }
    if (result)
        *result = m_result;
    return m_layout;
}

} // namespace ui::pangotext

namespace ui::pangotext {

namespace {

// Lays out a sample in the system fonts, so their faces are opened and a first text shaped.
void warm(ThreadText& text)
{
    for (const Font& font : {Font::system(14), Font::systemMedium(14)}) {
        PangoLayout* layout = pango_layout_new(text.ctx);
        PangoFontDescription* d = describe(font);
        pango_layout_set_font_description(layout, d);
        pango_layout_set_text(layout, "\u8df3\u8fc7 0123456789 \u6f9c\u5c7f\u89c6\u9891 Aa", -1);
        int width = 0, height = 0;
        pango_layout_get_pixel_size(layout, &width, &height);
        pango_font_description_free(d);
        g_object_unref(layout);
    }
}

} // namespace

} // namespace ui::pangotext

void ui::Font::prepareInBackground()
{
    using namespace ui::pangotext;
    PreparedText& p = preparedText();
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        static bool started = false;
        if (started)
            return;
        started = true;
        p.making = true;
    }
    std::thread([&p] {
        // the system's configuration, which Pango waits for before a first layout
        FcInit();
        auto text = std::make_unique<ThreadText>();
        warm(*text);
        {
            std::lock_guard<std::mutex> lock(p.mutex);
            p.text = std::move(text);
            p.making = false;
        }
        p.done.notify_all();
    }).detach();
}
