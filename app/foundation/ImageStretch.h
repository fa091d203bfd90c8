#pragma once

#include <memory>

#include "platform/ui/gfx/Geometry.h"

namespace ui {
class Image;
}

// Stretchable and rescaled forms of images.
namespace ImageStretch {

// The stretchable form with the insets as caps; on a system 4 the older cap-width
// form: the left and top caps, one point stretched, the rest kept as right and bottom.
std::shared_ptr<ui::Image> stretchableImageWithWithCapInsets(const std::shared_ptr<ui::Image>& image,
                                                             const ui::EdgeInsets& capInsets);
// The image redrawn at factor × its size (points), at its own pixel scale.
std::shared_ptr<ui::Image> imageToScale(const std::shared_ptr<ui::Image>& image, double factor);
// The main screen's height in pixels.
double currentDeviceResolutionHeight();
// On a 480-pixel-high screen the image at half size, on a 960-pixel-high one a copy,
// elsewhere the image itself.
std::shared_ptr<ui::Image> fitImageForAllDevice(const std::shared_ptr<ui::Image>& image);

} // namespace ImageStretch
