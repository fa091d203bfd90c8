#pragma once

#include <cmath>

#include "platform/ui/gfx/Geometry.h"

namespace ui {

// 2D affine transform in the phone platform's layout: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    bool operator==(const AffineTransform&) const = default;

    static AffineTransform identity() { return {}; }
    static AffineTransform rotation(double radians)
    {
        double s = std::sin(radians), co = std::cos(radians);
        // snap the quarter turns used for full screen so frames stay exact
        if (std::fabs(s) < 1e-12)
            s = 0;
        if (std::fabs(co) < 1e-12)
            co = 0;
        return {co, s, -s, co, 0, 0};
    }
    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }

    bool isIdentity() const { return *this == AffineTransform{}; }

    // this, then t
    AffineTransform concat(const AffineTransform& t) const
    {
        return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
                c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
    }
    AffineTransform rotated(double radians) const { return rotation(radians).concat(*this); }
    AffineTransform scaled(double sx, double sy) const { return scale(sx, sy).concat(*this); }
    AffineTransform translated(double x, double y) const { return translation(x, y).concat(*this); }

    double determinant() const { return a * d - b * c; }
    // The inverse, or the identity when the transform is not invertible.
    AffineTransform inverted() const
    {
        double det = determinant();
        if (std::fabs(det) < 1e-12)
            return {};
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Size applyToSize(Size s) const
    {
        return {std::fabs(a * s.width + c * s.height), std::fabs(b * s.width + d * s.height)};
    }
    // Bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const
    {
        Point p[4] = {apply(r.origin), apply(Point{r.maxX(), r.minY()}), apply(Point{r.minX(), r.maxY()}),
                      apply(Point{r.maxX(), r.maxY()})};
        double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::fmin(x0, q.x);
            x1 = std::fmax(x1, q.x);
            y0 = std::fmin(y0, q.y);
            y1 = std::fmax(y1, q.y);
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // The rotation angle in radians (atan2 of the first column).
    double rotationAngle() const { return std::atan2(b, a); }
};

} // namespace ui
