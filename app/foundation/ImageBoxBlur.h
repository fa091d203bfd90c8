#pragma once

#include <memory>
#include <optional>

#include "platform/ui/gfx/Geometry.h"

namespace ui {
class Image;
}

// Blurred backgrounds of the player controls and the self-media header.
namespace ImageBoxBlur {

// Radius 8, white at alpha 0.1 laid over, colours kept.
std::shared_ptr<ui::Image> imgWithBlur(const std::shared_ptr<ui::Image>& image);
std::shared_ptr<ui::Image> imgWithLightAlpha(const std::shared_ptr<ui::Image>& image, double alpha, double radius,
                                             double colorSaturationFactor);
// Three box passes of the radius (in points), the saturation change, then the tint
// over it; the mask limits where the blur shows. Without a blur a saturation change
// is not drawn: the result is the image, tinted.
std::shared_ptr<ui::Image> imgBluredWithRadius(const std::shared_ptr<ui::Image>& image, double radius,
                                               std::optional<ui::Color> tintColor, double saturationDeltaFactor,
                                               const std::shared_ptr<ui::Image>& maskImage);

} // namespace ImageBoxBlur
