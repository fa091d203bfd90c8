#pragma once

#include <functional>
#include <memory>

namespace ui {
class GraphicsContext;
class Image;
} // namespace ui

// A new transparent image of the pixel size and scale, drawn by `draw` in points;
// nothing for an empty size.
namespace ImageContext {

std::shared_ptr<ui::Image> draw(int pixelWidth, int pixelHeight, double scale,
                                const std::function<void(ui::GraphicsContext&)>& draw);

} // namespace ImageContext
