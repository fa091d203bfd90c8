#pragma once

// Private to the gfx library: Cairo views of images.

#include <cairo.h>

#include <memory>

#include "platform/ui/gfx/Image.h"

namespace ui::imagecairo {

// A surface over the image's pixels (no copy); the caller destroys it, and the image
// must outlive it.
cairo_surface_t* surfaceOf(const Image& image);
// An image made from a surface's pixels (copied; any format).
std::shared_ptr<Image> fromSurface(cairo_surface_t* surface, double scale);

} // namespace ui::imagecairo

namespace ui::imagecairo {
// Three box passes of width d (odd) over all four channels, edges extended.
void boxBlur(Image& image, int d);
} // namespace ui::imagecairo
