/*
 * Three thin layers over the platform blur. imgWithBlur fixes a light-white preset, and
 * imgWithLightAlpha turns an alpha into a white tint. imgBluredWithRadius decides whether any blur
 * happens before passing everything to Image::blurred.
 */
#include "app/foundation/ImageBoxBlur.h"

#include <cmath>
#include <limits>

#include "platform/ui/gfx/Image.h"

namespace ImageBoxBlur {

std::shared_ptr<ui::Image> imgWithBlur(const std::shared_ptr<ui::Image>& image)
{
    return imgWithLightAlpha(image, 0.1, 8, 1.0);
}

std::shared_ptr<ui::Image> imgWithLightAlpha(const std::shared_ptr<ui::Image>& image, double alpha, double radius,
                                             double colorSaturationFactor)
{
    return imgBluredWithRadius(image, radius, ui::Color::white(1, alpha), colorSaturationFactor, nullptr);
}

std::shared_ptr<ui::Image> imgBluredWithRadius(const std::shared_ptr<ui::Image>& image, double radius,
                                               std::optional<ui::Color> tintColor, double saturationDeltaFactor,
                                               const std::shared_ptr<ui::Image>& maskImage)
{
    if (!image)
        return nullptr;
    // A radius at or below float epsilon counts as no blur, and saturation is then forced to 1.
    // For example, radius 1e-9 with factor 1.8 reaches blurred as radius 0 and saturation 1.
    const double epsilon = std::numeric_limits<float>::epsilon();
    bool blur = radius > epsilon;
    double saturation = blur ? saturationDeltaFactor : 1;
    return image->blurred(blur ? radius : 0, tintColor, saturation, maskImage);
}

} // namespace ImageBoxBlur
