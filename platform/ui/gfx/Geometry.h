/*
 * Plain value types for layout and drawing: points, sizes, edge insets, rectangles and RGBA
 * colours. Rect derives every edge and midpoint from its origin and size. Its hit and overlap
 * tests treat a rectangle as half-open, so shared edges belong to only one side.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace ui {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
    // A side of zero or less makes the size empty. Negative sizes are reported as empty and are
    // never normalised.
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(double x, double y, double w, double h)
        : origin{x, y}
        , size{w, h}
    {
    }
    Rect(Point o, Size s)
        : origin(o)
        , size(s)
    {
    }
    bool operator==(const Rect&) const = default;

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    bool isEmpty() const { return size.isEmpty(); }
    // A point on maxX or maxY is outside, so two rectangles that touch never both contain it.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    // An empty rectangle intersects nothing. The strict comparisons mean that rectangles which
    // only share an edge do not intersect.
    bool intersects(const Rect& r) const
    {
        return !isEmpty() && !r.isEmpty() && r.minX() < maxX() && minX() < r.maxX() && r.minY() < maxY()
            && minY() < r.maxY();
    }
    // Returns the default zero rectangle when there is no overlap. For example, (0,0,10,10) and
    // (10,0,5,5) give x0 = x1 = 10, so the result is Rect().
    Rect intersection(const Rect& r) const
    {
        double x0 = std::fmax(minX(), r.minX()), y0 = std::fmax(minY(), r.minY());
        double x1 = std::fmin(maxX(), r.maxX()), y1 = std::fmin(maxY(), r.maxY());
        if (x1 <= x0 || y1 <= y0)
            return Rect();
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // Insets larger than the rectangle give a negative width or height, which isEmpty then
    // reports.
    Rect inset(const EdgeInsets& e) const
    {
        return Rect(origin.x + e.left, origin.y + e.top, size.width - e.left - e.right, size.height - e.top - e.bottom);
    }
    Rect offsetBy(double dx, double dy) const { return Rect(origin.x + dx, origin.y + dy, size.width, size.height); }
};

// Colour with components in 0...1.
struct Color {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 0;
    bool operator==(const Color&) const = default;

    // Reads 0xRRGGBB and ignores any higher byte. For example, 0x3366FF gives r = 0x33/255 = 0.2,
    // g = 0.4 and b = 1.0, and the alpha comes from the separate argument.
    static Color rgb(uint32_t hex, double alpha = 1.0)
    {
        return Color{((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, alpha};
    }
    static Color rgba255(double r, double g, double b, double a = 1.0)
    {
        return Color{r / 255.0, g / 255.0, b / 255.0, a};
    }
    static Color white(double w = 1.0, double a = 1.0) { return Color{w, w, w, a}; }
    static Color black() { return Color{0, 0, 0, 1}; }
    static Color clear() { return Color{0, 0, 0, 0}; }
    // Only alpha decides whether a colour is clear, and the drawing calls skip clear colours
    // entirely.
    bool isClear() const { return a <= 0; }
    Color withAlpha(double alpha) const { return Color{r, g, b, alpha}; }
};

} // namespace ui
