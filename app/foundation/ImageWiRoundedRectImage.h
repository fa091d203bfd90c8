#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/gfx/Geometry.h"

namespace ui {
class Image;
}

// Package pictures and small drawn images.
namespace ImageWiRoundedRectImage {

// The package's PNG "<name>.png" read afresh (not cached), the screen's @2x or @3x
// form first; nothing when there is none.
std::shared_ptr<ui::Image> readImageFromFile(std::string_view name);
// The image drawn into a width × height pixel bitmap, clipped to corners of the
// radius (a plain rectangle for 0).
std::shared_ptr<ui::Image> createRoundedRectImage(const std::shared_ptr<ui::Image>& image, int width, int height,
                                                  int radius);
// The size (points, scale 1) filled with the colour, a one-point grey line along its bottom.
std::shared_ptr<ui::Image> imageWithColor(const ui::Color& color, ui::Size size);
// A fully transparent image of the size (points, scale 1).
std::shared_ptr<ui::Image> clearColorImageWithSize(ui::Size size);

} // namespace ImageWiRoundedRectImage
