#pragma once

// Looking at drawn pictures the way a person would: is the artwork there, which colour is
// where, where the ink of a text or an icon falls. Regions are in pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/ui/ImageLoader.h"
#include "platform/ui/gfx/Geometry.h"
#include "platform/ui/gfx/Image.h"

namespace testsupport {

// Whether every picture asked of the shared loader has arrived or failed: each view holds
// its picture, or keeps its placeholder. Settle the window before each look, so that rows
// laid out just now have asked for theirs.
inline bool picturesLoaded()
{
    return ui::ImageLoader::shared().pendingDownloads() == 0;
}

// A picture of the application package. A missing one fails the test, so that comparing a
// view's picture with it cannot pass with no picture on either side.
inline std::shared_ptr<ui::Image> artwork(const std::string& name)
{
    auto image = ui::Image::named(name);
    EXPECT_TRUE(image) << "no artwork \"" << name << "\" in " << ui::Image::resourceRoot();
    return image;
}

// A rectangle in points on a picture drawn at `scale`, as whole pixels inside the picture.
struct PixelRect {
    int x0, y0, x1, y1; // x1, y1 exclusive
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

inline PixelRect pixelsOf(const ui::Image& image, const ui::Rect& points)
{
    const double s = image.scale();
    PixelRect r{static_cast<int>(std::floor(points.minX() * s)), static_cast<int>(std::floor(points.minY() * s)),
                static_cast<int>(std::ceil(points.maxX() * s)), static_cast<int>(std::ceil(points.maxY() * s))};
    r.x0 = std::clamp(r.x0, 0, image.pixelWidth());
    r.x1 = std::clamp(r.x1, 0, image.pixelWidth());
    r.y0 = std::clamp(r.y0, 0, image.pixelHeight());
    r.y1 = std::clamp(r.y1, 0, image.pixelHeight());
    return r;
}

// 0–255 channels of a pixel.
struct Rgb255 {
    int r, g, b;
};

inline Rgb255 rgbAt(const ui::Image& image, int x, int y)
{
    const ui::Color c = image.colorAt(x, y);
    auto to255 = [](double v) { return static_cast<int>(std::lround(v * 255)); };
    return {to255(c.r), to255(c.g), to255(c.b)};
}

// The pixels of a region that differ from its ground colour: how many, where, and the
// colour of the one farthest from the ground (the core of a text's strokes).
struct Ink {
    int count = 0;
    PixelRect box{0, 0, 0, 0};
    Rgb255 strongest{0, 0, 0};
};

inline Ink inkIn(const ui::Image& image, const PixelRect& region, Rgb255 ground, int tolerance = 24)
{
    Ink ink;
    int farthest = -1;
    for (int y = region.y0; y < region.y1; ++y) {
        for (int x = region.x0; x < region.x1; ++x) {
            const Rgb255 p = rgbAt(image, x, y);
            const int d = std::max({std::abs(p.r - ground.r), std::abs(p.g - ground.g), std::abs(p.b - ground.b)});
            if (d <= tolerance)
                continue;
            if (ink.count++ == 0)
                ink.box = {x, y, x + 1, y + 1};
            ink.box = {std::min(ink.box.x0, x), std::min(ink.box.y0, y), std::max(ink.box.x1, x + 1),
                       std::max(ink.box.y1, y + 1)};
            if (d > farthest) {
                farthest = d;
                ink.strongest = p;
            }
        }
    }
    return ink;
}

// The box (in points) of the strongly coloured pixels: colour emoji and artwork, not black or
// grey text and lines. An empty rectangle when there are none.
inline ui::Rect colourBox(const ui::Image& img)
{
    int x0 = img.pixelWidth(), y0 = img.pixelHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.pixelHeight(); ++y)
        for (int x = 0; x < img.pixelWidth(); ++x) {
            const ui::Color c = img.colorAt(x, y);
            if (c.a > 0.5 && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.3) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    if (x1 < 0)
        return {};
    const double s = img.scale();
    return ui::Rect(x0 / s, y0 / s, (x1 - x0 + 1) / s, (y1 - y0 + 1) / s);
}

// Whether a colour is within `tolerance` of another on every channel.
inline bool near(Rgb255 a, Rgb255 b, int tolerance = 8)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

} // namespace testsupport
