#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gfx/AffineTransform.h"
#include "platform/ui/gfx/AttributedString.h"
#include "platform/ui/gfx/ContentMode.h"
#include "platform/ui/gfx/Geometry.h"
#include "platform/ui/gfx/TextMeasurer.h"

typedef struct _cairo cairo_t;

namespace ui {

class Image;

namespace pangotext {
class LayoutCache;
}

// A text laid out once and drawn again while its text, attributes and options stay the same.
class CachedTextLayout {
public:
    CachedTextLayout();
    ~CachedTextLayout();
    CachedTextLayout(const CachedTextLayout&) = delete;
    CachedTextLayout& operator=(const CachedTextLayout&) = delete;

    // Lays the text out by the options (again only when an input changed).
    TextLayoutResult layout(const AttributedString& text, const TextAttributes& defaults,
                            const TextLayoutOptions& options);

private:
    friend class GraphicsContext;
    std::unique_ptr<pangotext::LayoutCache> m_cache;
};

// A figure to fill or stroke, in points.
class Path {
public:
    void moveTo(Point p);
    void lineTo(Point p);
    void curveTo(Point c1, Point c2, Point p);
    // Angles in radians, clockwise on screen when `clockwise` is set.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise = true);
    void addRect(const Rect& r);
    void addRoundedRect(const Rect& r, double radius);
    void addEllipse(const Rect& r);
    void close();
    bool empty() const { return m_elements.empty(); }

    struct Element {
        enum Kind { Move, Line, Curve, Arc, Close, RectK, RoundedRect, Ellipse } kind;
        double v[6];
        bool flag;
    };
    const std::vector<Element>& elements() const { return m_elements; }

private:
    std::vector<Element> m_elements;
};

// Drawing in points into an image's pixels (Image::draw, Image::drawOver); views get one
// in draw(). An alpha set here multiplies everything drawn after it until restore().
class GraphicsContext {
public:
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    // Device pixels per point.
    double scale() const { return m_scale; }

    void save();
    void restore();
    void translate(double dx, double dy);
    void rotate(double radians);
    void scaleBy(double sx, double sy);
    void concat(const AffineTransform& t);

    double alpha() const { return m_alpha.back(); }
    void setAlpha(double alpha);

    void clipToRect(const Rect& r);
    void clipToRoundedRect(const Rect& r, double radius);
    void clipToPath(const Path& p);
    // The visible area in current coordinates.
    Rect clipBounds() const;

    void fillRect(const Rect& r, const Color& c);
    void strokeRect(const Rect& r, const Color& c, double lineWidth);
    void fillRoundedRect(const Rect& r, double radius, const Color& c);
    void strokeRoundedRect(const Rect& r, double radius, const Color& c, double lineWidth);
    void fillEllipse(const Rect& r, const Color& c);
    void strokeEllipse(const Rect& r, const Color& c, double lineWidth);
    void fillPath(const Path& p, const Color& c);
    void strokePath(const Path& p, const Color& c, double lineWidth, bool roundCaps = false);
    void drawLine(Point from, Point to, const Color& c, double lineWidth);

    // Stretched to the rectangle; a resizable image keeps its caps (nine slices).
    void drawImage(const Image& image, const Rect& rect);
    void drawImage(const Image& image, const Rect& bounds, ContentMode mode);
    // Pixels held elsewhere (premultiplied ARGB32 in an image's layout, rows `stride` bytes
    // apart), scaled smoothly to the rectangle with their edges extended. The caller keeps
    // them alive for the call.
    void drawPixels(const unsigned char* argb, int width, int height, int stride, const Rect& rect);
    // The colour wherever the mask is opaque, the mask at its own scale with its top-left at
    // the point.
    void fillMask(const Image& mask, Point origin, const Color& color);

    // Text laid out in the rectangle's width from its top (lines past the height or the
    // limit dropped, the last one truncated by the mode), clipped to the rectangle (never
    // shorter than the kept lines).
    void drawText(const std::string& text, const Font& font, const Color& color, const Rect& rect,
                  TextAlignment alignment = TextAlignment::Left, int maxLines = 0,
                  LineBreakMode mode = LineBreakMode::TruncateTail);
    void drawText(const AttributedString& text, const TextAttributes& defaults, const Rect& rect,
                  const TextLayoutOptions& options);
    // The last layout of the cache with its top-left at the point, clipped to the rectangle;
    // a shadow colour draws the text's shape in it first, moved by the offset.
    void drawTextLayout(const CachedTextLayout& text, Point origin, const Rect& clip, const Color& shadowColor = {},
                        Size shadowOffset = {});

    // Everything drawn until the matching end is composited at once with the alpha.
    void beginTransparencyLayer();
    void endTransparencyLayer(double alpha);

private:
    friend class Image;
    // Draws on the Cairo context (not owned) whose user space is scaled to points.
    GraphicsContext(cairo_t* cairo, double scale);
    void setColor(const Color& c);
    void tracePath(const Path& p);
    cairo_t* m_cr;
    double m_scale;
    std::vector<double> m_alpha{1.0};
};

} // namespace ui
