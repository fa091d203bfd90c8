/*
 * Draws onto a cairo context: shapes, recorded paths, images (plain, nine-slice or placed by
 * content mode), text laid out through Pango, raw ARGB pixels and masks. GraphicsContext keeps an
 * alpha stack that save and restore push and pop alongside cairo's own state, and colours and
 * paints use the top value through alpha(). Path only records elements; tracePath replays them
 * into cairo when a fill, stroke or clip needs them. Unrotated images go through blitImage, which
 * copies pixels directly and keeps resized copies in a per-thread LRU cache.
 */
#include "platform/ui/gfx/GraphicsContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <numbers>

#include "platform/ui/gfx/Image.h"
#include "platform/ui/gfx/ImageCairo.h"
#include "platform/ui/gfx/PangoText.h"

namespace ui {

// Content with a zero or negative side returns the bounds unchanged. For example, content of
// 200x100 in bounds (0,0,100,100) gives sx = 0.5 and sy = 1. Fit picks 0.5, giving 100x50 at y =
// 25. Fill picks 1, giving 200x100 at x = -50, which spills past the bounds.
Rect contentModeRect(ContentMode mode, Size content, const Rect& b)
{
    double w = content.width, h = content.height;
    if (w <= 0 || h <= 0)
        return b;
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw: return b;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        double sx = b.width() / w, sy = b.height() / h;
        double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        double rw = w * s, rh = h * s;
        return Rect(b.midX() - rw / 2, b.midY() - rh / 2, rw, rh);
    }
    // These modes keep the content at its own size and only choose where to place it, so content
    // larger than the bounds overflows them.
    case ContentMode::Center: return Rect(b.midX() - w / 2, b.midY() - h / 2, w, h);
    case ContentMode::Top: return Rect(b.midX() - w / 2, b.minY(), w, h);
    case ContentMode::Bottom: return Rect(b.midX() - w / 2, b.maxY() - h, w, h);
    case ContentMode::Left: return Rect(b.minX(), b.midY() - h / 2, w, h);
    case ContentMode::Right: return Rect(b.maxX() - w, b.midY() - h / 2, w, h);
    case ContentMode::TopLeft: return Rect(b.minX(), b.minY(), w, h);
    case ContentMode::TopRight: return Rect(b.maxX() - w, b.minY(), w, h);
    case ContentMode::BottomLeft: return Rect(b.minX(), b.maxY() - h, w, h);
    case ContentMode::BottomRight: return Rect(b.maxX() - w, b.maxY() - h, w, h);
    }
    return b;
}

// --- Path ---

void Path::moveTo(Point p)
{
    // Elements are only recorded here, each with up to six numbers and a flag. tracePath turns
    // them into cairo calls in the order they were added.
    m_elements.push_back({Element::Move, {p.x, p.y, 0, 0, 0, 0}, false});
}

void Path::lineTo(Point p)
{
    m_elements.push_back({Element::Line, {p.x, p.y, 0, 0, 0, 0}, false});
}

void Path::curveTo(Point c1, Point c2, Point p)
{
    m_elements.push_back({Element::Curve, {c1.x, c1.y, c2.x, c2.y, p.x, p.y}, false});
}

void Path::addArc(Point c, double radius, double a0, double a1, bool clockwise)
{
    // The angles are stored as given. The flag later chooses cairo_arc (increasing angle) when
    // clockwise is set, and cairo_arc_negative when it is not.
    m_elements.push_back({Element::Arc, {c.x, c.y, radius, a0, a1, 0}, clockwise});
}

void Path::addRect(const Rect& r)
{
    m_elements.push_back({Element::RectK, {r.x(), r.y(), r.width(), r.height(), 0, 0}, false});
}

void Path::addRoundedRect(const Rect& r, double radius)
{
    m_elements.push_back({Element::RoundedRect, {r.x(), r.y(), r.width(), r.height(), radius, 0}, false});
}

void Path::addEllipse(const Rect& r)
{
    m_elements.push_back({Element::Ellipse, {r.x(), r.y(), r.width(), r.height(), 0, 0}, false});
}

void Path::close()
{
    m_elements.push_back({Element::Close, {0, 0, 0, 0, 0, 0}, false});
}

namespace {

// The radius is clamped to half the shorter side so the corner arcs never overlap. For example,
// 40x20 with radius 15 draws with radius 10, making a full pill shape. A radius of zero or less
// draws a plain rectangle. The corners are traced starting from the top right.
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r)
{
    r = std::clamp(r, 0.0, std::min(w, h) / 2);
    if (r <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    const double pi = std::numbers::pi;
    // Starting a new sub-path stops the first arc from being joined to the current point with a
    // stray line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

// Traces a unit circle under a scaled matrix. The path is kept in device space, so restoring the
// matrix afterwards leaves later stroke widths unaffected by the scale. An empty rectangle adds
// nothing to the path.
void ellipsePath(cairo_t* cr, const Rect& r)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, r.midX(), r.midY());
    cairo_scale(cr, r.width() / 2, r.height() / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// sx and sy are user units per image pixel, and (tx, ty) is where pixel (0,0) lands. The pattern
// matrix maps user space to the image, so it shifts by -t and then scales by 1/s. For example, 100
// px drawn 50 wide at x = 10 maps user x = 35 to (35 - 10) / 0.5 = pixel 50.
void setImageSource(cairo_t* cr, cairo_surface_t* s, double sx, double sy, double tx, double ty)
{
    cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
    cairo_matrix_t m;
    // user → image pixels
    cairo_matrix_init_scale(&m, 1 / sx, 1 / sy);
    cairo_matrix_translate(&m, -tx, -ty);
    cairo_pattern_set_matrix(p, &m);
    // PAD repeats the edge pixels, so filtering at the rectangle's border doesn't blend in
    // transparency.
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    // a big reduction needs real filtering; otherwise bilinear is plenty and fast
    cairo_pattern_set_filter(p, (sx < 0.5 || sy < 0.5) ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so the local one can be released here.
    cairo_pattern_destroy(p);
}

// Pictures drawn smaller or larger than their pixels are resampled once and kept, so a
// frame only copies pixels: a scaling paint costs many times a plain one.
class ScaledImages {
public:
    // Entries are keyed by the image's pixel owner, held weakly so the cache never keeps the
    // original alive, and by the target pixel size. A hit moves the entry to the front. A miss
    // resamples into a scale-1 image, puts it at the front, then evicts from the back while there
    // are more than 96 entries or more than 48 MiB. The newest entry is kept even if it alone is
    // over the byte limit.
    std::shared_ptr<Image> get(const Image& image, int w, int h)
    {
        auto owner = image.pixelOwner();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->w == w && it->h == h && it->owner.lock() == owner) {
                // splice relinks the node without copying, so `it` still points at the moved
                // entry.
                m_entries.splice(m_entries.begin(), m_entries, it);
                return it->scaled;
            }
        }
        auto scaled = Image::create(w, h, 1);
        cairo_surface_t* dst = imagecairo::surfaceOf(*scaled);
        cairo_surface_t* src = imagecairo::surfaceOf(image);
        cairo_t* cr = cairo_create(dst);
        // This scale maps the whole source onto exactly w by h pixels.
        cairo_scale(cr, static_cast<double>(w) / image.pixelWidth(), static_cast<double>(h) / image.pixelHeight());
        cairo_set_source_surface(cr, src, 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(src);
        // The surfaces from surfaceOf are references that are released here, after flushing the
        // written pixels.
        cairo_surface_flush(dst);
        cairo_surface_destroy(dst);
        m_entries.push_front({owner, w, h, scaled});
        m_bytes += scaled->byteCost();
        while (m_entries.size() > 1 && (m_entries.size() > 96 || m_bytes > (48u << 20))) {
            m_bytes -= m_entries.back().scaled->byteCost();
            m_entries.pop_back();
        }
        return scaled;
    }

private:
    struct Entry {
        std::weak_ptr<const void> owner;
        int w, h;
        std::shared_ptr<Image> scaled;
    };
    std::list<Entry> m_entries;
    size_t m_bytes = 0;
};

ScaledImages& scaledImages()
{
    // thread_local gives each drawing thread its own cache, so the cache has no locks and entries
    // are never shared between threads.
    thread_local ScaledImages cache;
    return cache;
}

// Draws an image by a plain pixel copy when the context is not rotated or skewed; false
// when it cannot.
bool blitImage(cairo_t* cr, const Image& image, const Rect& rect, double alpha)
{
    // Only an axis-aligned, unflipped matrix qualifies: no shear and both scales positive.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0)
        return false;
    double x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    double dw = x1 - x0, dh = y1 - y0;
    // The device size is rounded to whole pixels; for example, a 50-point rectangle at scale 2
    // becomes 100 pixels. Targets over four million pixels fall back to the filtered paint rather
    // than caching a huge copy.
    int w = static_cast<int>(std::lround(dw)), h = static_cast<int>(std::lround(dh));
    // placed on whole device pixels (off by half a pixel at most)
    if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > 4 * 1000 * 1000)
        return false;
    std::shared_ptr<Image> keep;
    const Image* src = &image;
    // A resized copy is needed only when the sizes differ. `keep` holds it alive until the paint
    // below finishes.
    if (w != image.pixelWidth() || h != image.pixelHeight()) {
        keep = scaledImages().get(image, w, h);
        src = keep.get();
    }
    cairo_surface_t* s = imagecairo::surfaceOf(*src);
    cairo_save(cr);
    // The identity matrix makes the surface paint pixel for pixel at the rounded device position.
    cairo_identity_matrix(cr);
    double px = std::round(x0), py = std::round(y0);
    cairo_set_source_surface(cr, s, px, py);
    cairo_rectangle(cr, px, py, w, h);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_surface_destroy(s);
    return true;
}

} // namespace

// --- GraphicsContext ---

CachedTextLayout::CachedTextLayout()
    : m_cache(std::make_unique<pangotext::LayoutCache>())
{
}

CachedTextLayout::~CachedTextLayout() = default;

// drawTextLayout draws the cache's current layout and does nothing when there is none, so a layout
// call comes first.
TextLayoutResult CachedTextLayout::layout(const AttributedString& text, const TextAttributes& defaults,
                                          const TextLayoutOptions& options)
{
    TextLayoutResult r;
    m_cache->get(text, defaults, options, &r);
    return r;
}

GraphicsContext::GraphicsContext(cairo_t* cairo, double scale)
    : m_cr(cairo)
    , m_scale(scale > 0 ? scale : 1)
{
}

GraphicsContext::~GraphicsContext() = default;

void GraphicsContext::save()
{
    cairo_save(m_cr);
    // The alpha stack pushes a copy of the top value, so a setAlpha made after save is undone by
    // the matching restore.
    m_alpha.push_back(m_alpha.back());
}

void GraphicsContext::restore()
{
    cairo_restore(m_cr);
    // The bottom alpha entry is never popped, so alpha() always has a value even after an extra
    // restore. Cairo still receives its restore call.
    if (m_alpha.size() > 1)
        m_alpha.pop_back();
}

void GraphicsContext::translate(double dx, double dy)
{
    cairo_translate(m_cr, dx, dy);
}

void GraphicsContext::rotate(double radians)
{
    cairo_rotate(m_cr, radians);
}

void GraphicsContext::scaleBy(double sx, double sy)
{
    // A zero factor would make the matrix singular and put cairo into an error state, so such a
    // call is ignored.
    if (sx != 0 && sy != 0)
        cairo_scale(m_cr, sx, sy);
}

void GraphicsContext::concat(const AffineTransform& t)
{
    // Identity transforms are skipped as no-ops, and nearly singular ones (determinant magnitude
    // under 1e-12) are skipped to avoid the same singular-matrix error.
    if (t.isIdentity() || std::fabs(t.determinant()) < 1e-12)
        return;
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(m_cr, &m);
}

void GraphicsContext::setAlpha(double alpha)
{
    // The value is clamped to 0...1 and replaces the current level rather than multiplying the
    // level saved below it.
    m_alpha.back() = std::clamp(alpha, 0.0, 1.0);
}

void GraphicsContext::clipToRect(const Rect& r)
{
    cairo_rectangle(m_cr, r.x(), r.y(), r.width(), r.height());
    cairo_clip(m_cr);
}

void GraphicsContext::clipToRoundedRect(const Rect& r, double radius)
{
    roundedRectPath(m_cr, r.x(), r.y(), r.width(), r.height(), radius);
    cairo_clip(m_cr);
}

void GraphicsContext::clipToPath(const Path& p)
{
    tracePath(p);
    cairo_clip(m_cr);
}

Rect GraphicsContext::clipBounds() const
{
    double x0, y0, x1, y1;
    // The extents are in the current user coordinates, so the result moves with any translate or
    // scale applied since the clip was set.
    cairo_clip_extents(m_cr, &x0, &y0, &x1, &y1);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void GraphicsContext::setColor(const Color& c)
{
    // For example, a colour with alpha 0.5 under setAlpha(0.4) paints at 0.2.
    cairo_set_source_rgba(m_cr, c.r, c.g, c.b, c.a * alpha());
}

void GraphicsContext::fillRect(const Rect& r, const Color& c)
{
    if (c.isClear())
        return;
    setColor(c);
    cairo_rectangle(m_cr, r.x(), r.y(), r.width(), r.height());
    cairo_fill(m_cr);
}

void GraphicsContext::strokeRect(const Rect& r, const Color& c, double lineWidth)
{
    if (c.isClear() || lineWidth <= 0)
        return;
    setColor(c);
    cairo_set_line_width(m_cr, lineWidth);
    cairo_rectangle(m_cr, r.x(), r.y(), r.width(), r.height());
    cairo_stroke(m_cr);
}

void GraphicsContext::fillRoundedRect(const Rect& r, double radius, const Color& c)
{
    if (c.isClear())
        return;
    setColor(c);
    roundedRectPath(m_cr, r.x(), r.y(), r.width(), r.height(), radius);
    cairo_fill(m_cr);
}

void GraphicsContext::strokeRoundedRect(const Rect& r, double radius, const Color& c, double lineWidth)
{
    if (c.isClear() || lineWidth <= 0)
        return;
    setColor(c);
    cairo_set_line_width(m_cr, lineWidth);
    roundedRectPath(m_cr, r.x(), r.y(), r.width(), r.height(), radius);
    cairo_stroke(m_cr);
}

void GraphicsContext::fillEllipse(const Rect& r, const Color& c)
{
    if (c.isClear())
        return;
    setColor(c);
    ellipsePath(m_cr, r);
    cairo_fill(m_cr);
}

void GraphicsContext::strokeEllipse(const Rect& r, const Color& c, double lineWidth)
{
    if (c.isClear() || lineWidth <= 0)
        return;
    setColor(c);
    cairo_set_line_width(m_cr, lineWidth);
    ellipsePath(m_cr, r);
    cairo_stroke(m_cr);
}

void GraphicsContext::tracePath(const Path& p)
{
    // Starting a new path discards anything left over, so elements from an earlier call are not
    // filled again.
    cairo_new_path(m_cr);
    for (const auto& e : p.elements()) {
        const double* v = e.v;
        switch (e.kind) {
        case Path::Element::Move: cairo_move_to(m_cr, v[0], v[1]); break;
        case Path::Element::Line: cairo_line_to(m_cr, v[0], v[1]); break;
        case Path::Element::Curve: cairo_curve_to(m_cr, v[0], v[1], v[2], v[3], v[4], v[5]); break;
        case Path::Element::Arc:
            if (e.flag)
                cairo_arc(m_cr, v[0], v[1], v[2], v[3], v[4]);
            else
                cairo_arc_negative(m_cr, v[0], v[1], v[2], v[3], v[4]);
            break;
        case Path::Element::Close: cairo_close_path(m_cr); break;
        case Path::Element::RectK: cairo_rectangle(m_cr, v[0], v[1], v[2], v[3]); break;
        case Path::Element::RoundedRect: roundedRectPath(m_cr, v[0], v[1], v[2], v[3], v[4]); break;
        case Path::Element::Ellipse: ellipsePath(m_cr, Rect(v[0], v[1], v[2], v[3])); break;
        }
    }
}

void GraphicsContext::fillPath(const Path& p, const Color& c)
{
    if (c.isClear() || p.empty())
        return;
    setColor(c);
    tracePath(p);
    cairo_fill(m_cr);
}

void GraphicsContext::strokePath(const Path& p, const Color& c, double lineWidth, bool roundCaps)
{
    if (c.isClear() || p.empty() || lineWidth <= 0)
        return;
    setColor(c);
    cairo_set_line_width(m_cr, lineWidth);
    cairo_set_line_cap(m_cr, roundCaps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    tracePath(p);
    cairo_stroke(m_cr);
    // The cap is reset to butt so that later strokes, which don't set a cap, don't inherit round
    // caps.
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_BUTT);
}

void GraphicsContext::drawLine(Point from, Point to, const Color& c, double lineWidth)
{
    Path p;
    p.moveTo(from);
    p.lineTo(to);
    strokePath(p, c, lineWidth);
}

void GraphicsContext::drawImage(const Image& image, const Rect& rect)
{
    int pw = image.pixelWidth(), ph = image.pixelHeight();
    // Non-resizable images first try the pixel copy. Otherwise they take a filtered paint that
    // stretches the image's pixels over rect, clipped to rect. The surface reference is released
    // on every return path.
    if (pw <= 0 || ph <= 0 || rect.width() <= 0 || rect.height() <= 0 || alpha() <= 0)
        return;
    cairo_surface_t* s = imagecairo::surfaceOf(image);
    double is = image.scale();
    if (!image.isResizable()) {
        if (blitImage(m_cr, image, rect, alpha())) {
            cairo_surface_destroy(s);
            return;
        }
        cairo_save(m_cr);
        setImageSource(m_cr, s, rect.width() / pw, rect.height() / ph, rect.x(), rect.y());
        cairo_rectangle(m_cr, rect.x(), rect.y(), rect.width(), rect.height());
        cairo_clip(m_cr);
        cairo_paint_with_alpha(m_cr, alpha());
        cairo_restore(m_cr);
        cairo_surface_destroy(s);
        return;
    }
    // Nine slices: caps in points keep their size (shrunk together when the rectangle is
    // smaller than the caps), the middle stretches.
    EdgeInsets c = image.capInsets();
    Size src = image.size();
    auto clampPair = [](double& a, double& b, double limit) {
        a = std::max(0.0, a);
        b = std::max(0.0, b);
        if (a + b > limit && a + b > 0) {
            double k = limit / (a + b);
            a *= k;
            b *= k;
        }
    };
    // Caps are clamped first to the image's point size, then copied and clamped again to the
    // destination. For example, caps of 10 and 10 drawn 15 wide give k = 0.75, so each becomes 7.5
    // and the empty middle column is skipped.
    clampPair(c.left, c.right, src.width);
    clampPair(c.top, c.bottom, src.height);
    double dl = c.left, dr = c.right, dt = c.top, db = c.bottom;
    clampPair(dl, dr, rect.width());
    clampPair(dt, db, rect.height());
    double sx[4] = {0, c.left, src.width - c.right, src.width};
    double sy[4] = {0, c.top, src.height - c.bottom, src.height};
    double dx[4] = {rect.x(), rect.x() + dl, rect.maxX() - dr, rect.maxX()};
    double dy[4] = {rect.y(), rect.y() + dt, rect.maxY() - db, rect.maxY()};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            double sw = sx[i + 1] - sx[i], sh = sy[j + 1] - sy[j];
            double dw = dx[i + 1] - dx[i], dh = dy[j + 1] - dy[j];
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
                continue;
            // Slice positions in points are multiplied by the image scale; for example, a left cap
            // of 10 at scale 2 starts the middle column at pixel 20. Each slice is at least one
            // pixel and is trimmed to the image's edge.
            int px = static_cast<int>(std::lround(sx[i] * is)), py = static_cast<int>(std::lround(sy[j] * is));
            int pw2 = std::max(1, static_cast<int>(std::lround(sw * is)));
            int ph2 = std::max(1, static_cast<int>(std::lround(sh * is)));
            pw2 = std::min(pw2, pw - px);
            ph2 = std::min(ph2, ph - py);
            if (pw2 <= 0 || ph2 <= 0)
                continue;
            // Each slice is a view onto the same pixels and is scaled on its own, so the caps keep
            // their size while the middle stretches.
            cairo_surface_t* sub = cairo_surface_create_for_rectangle(s, px, py, pw2, ph2);
            cairo_save(m_cr);
            setImageSource(m_cr, sub, dw / pw2, dh / ph2, dx[i], dy[j]);
            cairo_rectangle(m_cr, dx[i], dy[j], dw, dh);
            cairo_clip(m_cr);
            cairo_paint_with_alpha(m_cr, alpha());
            cairo_restore(m_cr);
            cairo_surface_destroy(sub);
        }
    }
    cairo_surface_destroy(s);
}

void GraphicsContext::drawImage(const Image& image, const Rect& bounds, ContentMode mode)
{
    // A resizable image stretched over the full bounds is drawn as nine slices. In every other
    // case contentModeRect places the image at its point size first.
    if (image.isResizable() && (mode == ContentMode::ScaleToFill || mode == ContentMode::Redraw)) {
        drawImage(image, bounds);
        return;
    }
    drawImage(image, contentModeRect(mode, image.size(), bounds));
}

void GraphicsContext::drawText(const std::string& text, const Font& font, const Color& color, const Rect& rect,
                               TextAlignment alignment, int maxLines, LineBreakMode mode)
{
    // The font, colour and alignment become the defaults for the whole text, and the box size
    // becomes the layout's width and height limits.
    TextAttributes d;
    d.font = font;
    d.color = color;
    ParagraphStyle p;
    p.alignment = alignment;
    d.paragraph = p;
    TextLayoutOptions o;
    o.width = rect.width();
    o.height = rect.height();
    o.maxLines = maxLines;
    o.lineBreakMode = mode;
    drawText(AttributedString(text), d, rect, o);
}

void GraphicsContext::drawText(const AttributedString& text, const TextAttributes& defaults, const Rect& rect,
                               const TextLayoutOptions& options)
{
    if (text.empty() || alpha() <= 0)
        return;
    TextLayoutResult laid;
    // build returns a layout that is released by the g_object_unref at the end, and fills laid
    // with the laid-out size used for the clip below.
    PangoLayout* layout = pangotext::build(text, defaults, options, &laid);
    cairo_save(m_cr);
    // The text stays in its box (never shorter than its kept lines): marks stacked above or
    // below a line never reach a neighbour.
    cairo_rectangle(m_cr, rect.x(), rect.y(), rect.width(), std::max(rect.height(), laid.size.height));
    cairo_clip(m_cr);
    // Under partial alpha the text is drawn into a group and painted once, so overlapping glyphs
    // don't darken where they cross.
    bool group = alpha() < 1;
    if (group)
        cairo_push_group(m_cr);
    // Colours set in the layout's attributes override this source; it only affects text that has
    // no colour of its own.
    cairo_set_source_rgb(m_cr, 0, 0, 0);
    cairo_move_to(m_cr, rect.x(), rect.y());
    pango_cairo_show_layout(m_cr, layout);
    if (group) {
        cairo_pop_group_to_source(m_cr);
        cairo_paint_with_alpha(m_cr, alpha());
    }
    cairo_restore(m_cr);
    g_object_unref(layout);
}

void GraphicsContext::drawTextLayout(const CachedTextLayout& text, Point origin, const Rect& clip,
                                     const Color& shadowColor, Size shadowOffset)
{
    PangoLayout* layout = text.m_cache->current();
    if (!layout)
        return;
    cairo_t* cr = m_cr;
    cairo_save(cr);
    cairo_rectangle(cr, clip.x(), clip.y(), clip.width(), clip.height());
    cairo_clip(cr);
    // A clear shadow colour or a zero offset means no shadow is drawn. The shadow layer uses only
    // the glyphs' coverage as a mask in the shadow colour. The outer group applies alpha() to the
    // shadow and the text together.
    bool shadow = !shadowColor.isClear() && (shadowOffset.width != 0 || shadowOffset.height != 0);
    bool group = alpha() < 1;
    if (group)
        cairo_push_group(cr);
    if (shadow) {
        // the text's own shape in the shadow colour, offset
        cairo_push_group(cr);
        cairo_move_to(cr, origin.x + shadowOffset.width, origin.y + shadowOffset.height);
        pango_cairo_show_layout(cr, layout);
        cairo_pattern_t* shape = cairo_pop_group(cr);
        cairo_set_source_rgba(cr, shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a);
        cairo_mask(cr, shape);
        cairo_pattern_destroy(shape);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, origin.x, origin.y);
    pango_cairo_show_layout(cr, layout);
    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha());
    }
    cairo_restore(cr);
}

void GraphicsContext::drawPixels(const unsigned char* argb, int width, int height, int stride, const Rect& rect)
{
    // The pixels are wrapped without copying, so the buffer only has to live until this call
    // returns, when the surface is destroyed. Each row must hold at least width * 4 bytes.
    if (!argb || width <= 0 || height <= 0 || stride < width * 4 || rect.width() <= 0 || rect.height() <= 0)
        return;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(const_cast<unsigned char*>(argb),
                                                                   CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    cairo_save(m_cr);
    cairo_translate(m_cr, rect.x(), rect.y());
    cairo_scale(m_cr, rect.width() / width, rect.height() / height);
    cairo_set_source_surface(m_cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(m_cr), CAIRO_EXTEND_PAD);
    // This rectangle is in the scaled space, so on screen it covers exactly rect.
    cairo_rectangle(m_cr, 0, 0, width, height);
    cairo_clip(m_cr);
    cairo_paint_with_alpha(m_cr, alpha());
    cairo_restore(m_cr);
    cairo_surface_destroy(surface);
}

void GraphicsContext::fillMask(const Image& mask, Point origin, const Color& color)
{
    if (mask.pixelWidth() <= 0 || mask.pixelHeight() <= 0)
        return;
    cairo_save(m_cr);
    setColor(color);
    cairo_surface_t* surface = imagecairo::surfaceOf(mask);
    cairo_translate(m_cr, origin.x, origin.y);
    // The mask is shrunk by its scale so that its pixels cover its point size, with origin at its
    // top-left. The colour, with alpha() applied, is painted wherever the mask has coverage.
    cairo_scale(m_cr, 1 / mask.scale(), 1 / mask.scale());
    cairo_mask_surface(m_cr, surface, 0, 0);
    cairo_surface_destroy(surface);
    cairo_restore(m_cr);
}

void GraphicsContext::beginTransparencyLayer()
{
    // Pairs with endTransparencyLayer, and the calls must balance. Drawing between them collects
    // in a group, which is painted once at the given alpha before the saved state comes back.
    save();
    cairo_push_group(m_cr);
}

void GraphicsContext::endTransparencyLayer(double a)
{
    cairo_pop_group_to_source(m_cr);
    cairo_paint_with_alpha(m_cr, std::clamp(a, 0.0, 1.0));
    restore();
}

} // namespace ui
