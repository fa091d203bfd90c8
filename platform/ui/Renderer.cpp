/*
 * Renders a view tree into an image. render() sizes a pixel buffer from the root's bounds and
 * scale, reuses the previous buffer when no caller still holds it, then draws the root through
 * drawLayer and adds the window status bar. drawView places each subview by its center, transform
 * and rotation, and skips off-screen views whose subviews cannot reach out. drawLayer paints the
 * shadow, background, clipped content and subviews (recursing through drawView), and then the
 * border. A translucent parent is grouped in a transparency layer. A shadow is the layer redrawn
 * into its own image, blurred and filled as a mask.
 */
#include "platform/ui/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/Clock.h"
#include "platform/base/DateFormat.h"
#include "platform/ui/gfx/GraphicsContext.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// Declared ahead because drawShadow and drawLayer call each other.
void drawLayer(GraphicsContext& ctx, View& view, bool withShadow);

bool hasShadow(const View& v)
{
    // A shadow shows only with both a positive opacity and a colour that is not fully transparent.
    return v.shadowOpacity() > 0 && v.shadowColor().a > 0;
}

// The layer's own shape, blurred, in the shadow colour under the layer.
void drawShadow(GraphicsContext& ctx, View& view)
{
    const Rect& b = view.bounds();
    if (b.width() <= 0 || b.height() <= 0)
        return;
    double s = ctx.scale();
    double radius = std::max(0.0, view.shadowRadius());
    // Margin around the shape for the blur to spread into; a radius of 3 gives 7 points on each
    // side.
    double pad = std::ceil(radius * 2) + 1;
    int pw = static_cast<int>(std::ceil((b.width() + 2 * pad) * s));
    int ph = static_cast<int>(std::ceil((b.height() + 2 * pad) * s));
    // The shape image is skipped when it would be empty or exceed 16 million pixels.
    if (pw <= 0 || ph <= 0 || static_cast<int64_t>(pw) * ph > 16 * 1000 * 1000)
        return;
    Image shape(pw, ph, s);
    shape.drawOver([&](GraphicsContext& sub) {
        sub.translate(pad, pad);
        double alpha = view.alpha();
        view.setAlpha(1); // the shadow's own strength comes from its opacity
        // withShadow is false so the shape does not draw a shadow of its own.
        drawLayer(sub, view, false);
        view.setAlpha(alpha);
    });
    int d = static_cast<int>(std::lround(radius * s));
    if (d > 1)
        shape.boxBlur(d | 1);
    Color c = view.shadowColor();
    c.a *= std::clamp(view.shadowOpacity(), 0.0, 1.0) * view.alpha();
    // The mask starts pad before the layer's origin, so it is moved back by pad and then by the
    // shadow offset.
    ctx.fillMask(shape, Point{-pad + view.shadowOffset().width, -pad + view.shadowOffset().height}, c);
}

// The layer with its origin at the context's origin (top-left of its bounds).
void drawLayer(GraphicsContext& ctx, View& view, bool withShadow)
{
    const Rect& b = view.bounds();
    Rect box(0, 0, b.width(), b.height());
    double alpha = std::clamp(view.alpha(), 0.0, 1.0);
    if (withShadow && hasShadow(view))
        drawShadow(ctx, view);
    // A view with subviews is composited as one when translucent, so its parts do not
    // show through each other.
    bool group = alpha < 1 && !view.subviews().empty();
    // The alpha inherited from ancestors; without a group, the view's own alpha multiplies it.
    double outer = ctx.alpha();
    if (group) {
        // Inside a group the parts draw at full strength, and the whole layer is faded once by
        // outer * alpha when it ends.
        ctx.beginTransparencyLayer();
        ctx.setAlpha(1);
    } else {
        ctx.save();
        ctx.setAlpha(outer * alpha);
    }
    double radius = view.cornerRadius();
    // The background is filled before the clip, so it shows whether or not clipsToBounds is set.
    ctx.fillRoundedRect(box, radius, view.backgroundColor());

    // A separate save scopes the clip and the bounds translation to the content, so the border
    // below is drawn unclipped in box coordinates.
    ctx.save();
    if (view.clipsToBounds())
        ctx.clipToRoundedRect(box, radius);
    // Moving by minus the bounds origin puts content at that origin at the top-left, which lets
    // bounds act as a scroll offset.
    ctx.translate(-b.x(), -b.y());
    view.draw(ctx, b);
    for (const auto& sub : view.subviews())
        Renderer::drawView(ctx, *sub);
    ctx.restore();

    if (view.borderWidth() > 0 && !view.borderColor().isClear()) {
        double w = view.borderWidth();
        // The stroke is inset by half its width so it stays inside the box: width 2 on a 100x40
        // box gives (1, 1, 98, 38), and the corner radius shrinks by 1.
        Rect inner(w / 2, w / 2, b.width() - w, b.height() - w);
        if (inner.width() > 0 && inner.height() > 0)
            ctx.strokeRoundedRect(inner, std::max(0.0, radius - w / 2), view.borderColor(), w);
        else
            ctx.fillRoundedRect(box, radius, view.borderColor());
    }
    if (group)
        ctx.endTransparencyLayer(outer * alpha);
    else
        ctx.restore();
}

// The status bar's texts, laid out again only when they change; the clock is formatted
// once a second.
struct StatusBarText {
    CachedTextLayout clock;
    CachedTextLayout battery;
    // -1 matches no real second, so the first draw always formats the clock.
    double clockSecond = -1;
    std::string clockText;
};

void drawCachedText(GraphicsContext& ctx, CachedTextLayout& cache, const std::string& text, const Font& font,
                    const Color& color, const Rect& rect, TextAlignment alignment)
{
    TextAttributes d;
    d.font = font;
    d.color = color;
    ParagraphStyle p;
    p.alignment = alignment;
    d.paragraph = p;
    TextLayoutOptions o;
    o.width = rect.width();
    o.height = rect.height();
    o.maxLines = 1;
    o.lineBreakMode = LineBreakMode::TruncateTail;
    cache.layout(AttributedString(text), d, o);
    ctx.drawTextLayout(cache, rect.origin, ctx.clipBounds());
}

// Whether the root's own background covers every pixel of an image of its bounds, so
// that what the buffer held before cannot show.
bool coversImage(const View& root, double scale)
{
    if (root.isHidden() || root.alpha() < 1 || root.backgroundColor().a < 1 || root.cornerRadius() > 0)
        return false;
    // A fractional pixel size leaves a partly covered edge row, where old pixels would show
    // through.
    auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    return whole(root.bounds().width() * scale) && whole(root.bounds().height() * scale);
}

} // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::drawView(GraphicsContext& ctx, View& view)
{
    if (view.isHidden() || view.alpha() <= 0.004)
        return;
    const Rect& b = view.bounds();
    Point c = view.center();
    ctx.save();
    // The transform and rotation act about the center: move there, apply them, then step back by
    // half the size so the origin is the top-left.
    ctx.translate(c.x, c.y);
    ctx.concat(view.transform());
    double spin = view.presentationRotation();
    if (spin != 0)
        ctx.rotate(spin);
    ctx.translate(-b.width() / 2, -b.height() / 2);
    // Off-screen views are skipped, unless a subview may reach out of them.
    bool contained = view.clipsToBounds() || view.subviews().empty();
    // Culling applies only to contained views without a shadow, since a shadow reaches outside the
    // bounds.
    if (contained && !hasShadow(view) && !Rect(0, 0, b.width(), b.height()).intersects(ctx.clipBounds())) {
        ctx.restore();
        return;
    }
    drawLayer(ctx, view, true);
    ctx.restore();
}

void Renderer::drawStatusBar(GraphicsContext& ctx, View& view)
{
    auto* window = dynamic_cast<Window*>(&view);
    if (!window || window->statusBarHidden())
        return;
    double w = view.bounds().width();
    Color ink = window->statusBarStyle() == StatusBarStyle::LightContent ? Color::white() : Color::black();
    ctx.save();
    // signal dots
    for (int i = 0; i < 5; ++i)
        ctx.fillEllipse(Rect(6 + i * 6.5, 7, 5.5, 5.5), ink);
    // time, centred
    thread_local StatusBarText text;
    double now = base::Clock::current().now();
    double second = std::floor(now);
    // The text is reformatted only when the whole second changes; times 12.3 and 12.9 share second
    // 12.
    if (second != text.clockSecond) {
        text.clockSecond = second;
        text.clockText = base::formatDate(now, "HH:mm");
    }
    drawCachedText(ctx, text.clock, text.clockText, Font::systemMedium(12), ink, Rect(0, 2, w, 16),
                   TextAlignment::Center);
    // battery: outline, charge and nub
    Rect body(w - 31, 5.5, 22, 10);
    ctx.strokeRoundedRect(body, 2.5, ink, 1);
    ctx.fillRoundedRect(Rect(body.x() + 2, body.y() + 2, body.width() - 4, body.height() - 4), 1, ink);
    ctx.fillRoundedRect(Rect(body.maxX() + 1, body.y() + 3, 1.5, 4), 0.75, ink);
    drawCachedText(ctx, text.battery, "100%", Font::system(11), ink, Rect(w - 68, 3, 34, 15), TextAlignment::Right);
    ctx.restore();
}

std::shared_ptr<Image> Renderer::render(View& root, double scale)
{
    // Written as a negation so that NaN also falls back to the screen's scale.
    if (!(scale > 0))
        scale = Screen::main().scale();
    root.layoutIfNeeded();
    const Rect& b = root.bounds();
    // The small subtraction keeps a tiny float overshoot, such as 960.0000000001, from adding a
    // whole pixel column.
    int pw = static_cast<int>(std::ceil(b.width() * scale - 1e-6));
    int ph = static_cast<int>(std::ceil(b.height() * scale - 1e-6));
    if (pw <= 0 || ph <= 0)
        return nullptr;
    std::shared_ptr<Image> img;
    // Reuse happens only when nothing outside holds the last image (use count 1) and its size and
    // scale match, so an image already handed out is never drawn over.
    if (m_last && m_last.use_count() == 1 && m_last->pixelWidth() == pw && m_last->pixelHeight() == ph
        && m_last->scale() == scale) {
        img = m_last;
        // A reused buffer is cleared unless the root's own background will overwrite every pixel.
        if (!coversImage(root, scale))
            std::memset(img->mutableData(), 0, static_cast<size_t>(pw) * ph * 4);
    } else {
        img = Image::create(pw, ph, scale);
    }
    img->drawOver([&](GraphicsContext& ctx) {
        if (!root.isHidden()) {
            ctx.save();
            ctx.translate(0, 0);
            // The root goes through drawLayer rather than drawView, so its center, transform and
            // rotation are ignored and its bounds start at the image's top-left.
            drawLayer(ctx, root, true);
            ctx.restore();
        }
        // This returns at once unless the root is a Window.
        drawStatusBar(ctx, root);
    });
    m_last = img;
    return img;
}

std::shared_ptr<Image> Renderer::renderToImage(View& root, double scale)
{
    // One renderer per thread, so a reused buffer is never shared across threads.
    thread_local Renderer renderer;
    return renderer.render(root, scale);
}

bool snapshot(View& view, const std::string& pngPath, double scale)
{
    auto img = Renderer::renderToImage(view, scale);
    // False both when there is nothing to render (empty bounds) and when the write fails.
    return img && img->writePng(pngPath);
}

} // namespace ui
