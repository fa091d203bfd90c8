#pragma once

#include <string>
#include <vector>

#include "platform/ui/AffineTransform.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TextMeasurer.h"
#include "platform/ui/View.h"

typedef struct _cairo cairo_t;

namespace ui {

class Image;

// Where content of a size goes inside bounds for a content mode.
Rect contentModeRect(ContentMode mode, Size content, const Rect& bounds);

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

// Drawing in points on a Cairo context; views get one in draw(). It does not own the
// Cairo context. An alpha set here multiplies everything drawn after it until restore().
class GraphicsContext {
public:
    GraphicsContext(cairo_t* cairo, double scale);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    cairo_t* cairo() const { return m_cr; }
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

    // Text laid out in the rectangle's width from its top (lines past the height or the
    // limit dropped, the last one truncated by the mode).
    void drawText(const std::string& text, const Font& font, const Color& color, const Rect& rect,
                  TextAlignment alignment = TextAlignment::Left, int maxLines = 0,
                  LineBreakMode mode = LineBreakMode::TruncateTail);
    void drawText(const AttributedString& text, const TextAttributes& defaults, const Rect& rect,
                  const TextLayoutOptions& options);

    // Everything drawn until the matching end is composited at once with the alpha.
    void beginTransparencyLayer();
    void endTransparencyLayer(double alpha);

private:
    void setColor(const Color& c);
    void tracePath(const Path& p);
    cairo_t* m_cr;
    double m_scale;
    std::vector<double> m_alpha{1.0};
};

} // namespace ui
