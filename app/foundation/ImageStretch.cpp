/*
 * Builds stretchable and rescaled images for the current device. The stretch helper reads the
 * system version from DeviceProfile to choose between plain insets and a cap-width form.
 * imageToScale redraws through ImageContext::draw. fitImageForAllDevice chooses by
 * currentDeviceResolutionHeight, which is the point height times the scale.
 */
#include "app/foundation/ImageStretch.h"

#include <algorithm>
#include <cmath>

#include "app/foundation/ImageContext.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/gfx/GraphicsContext.h"
#include "platform/ui/gfx/Image.h"

namespace ImageStretch {

std::shared_ptr<ui::Image> stretchableImageWithWithCapInsets(const std::shared_ptr<ui::Image>& image,
                                                             const ui::EdgeInsets& capInsets)
{
    if (!image)
        return nullptr;
    const std::string& version = base::DeviceProfile::current().systemVersion;
    // Only a version string starting with '4' takes the cap-width path. An empty version passes
    // the insets through unchanged.
    if (version.empty() || version.front() != '4')
        return image->resizable(capInsets);
    // Cap widths: what is left of the one stretched point makes the far caps; a zero
    // cap stretches the whole side.
    ui::Size size = image->size();
    ui::EdgeInsets caps;
    caps.left = std::max(0.0, capInsets.left);
    caps.top = std::max(0.0, capInsets.top);
    // Example: a 30-point-wide image with left 10 gets right 30 − 10 − 1 = 19, which leaves
    // exactly one stretched column. Results below zero clamp to 0.
    caps.right = caps.left > 0 ? std::max(0.0, size.width - caps.left - 1) : 0;
    caps.bottom = caps.top > 0 ? std::max(0.0, size.height - caps.top - 1) : 0;
    return image->resizable(caps);
}

std::shared_ptr<ui::Image> imageToScale(const std::shared_ptr<ui::Image>& image, double factor)
{
    if (!image || !(factor > 0))
        return nullptr;
    ui::Size size = image->size();
    ui::Size scaled{size.width * factor, size.height * factor};
    const double scale = image->scale();
    // The 1e-6 stops float noise from adding a pixel. A product that comes out as 21.0000001 still
    // gives 21 pixels, not 22.
    int pw = static_cast<int>(std::ceil(scaled.width * scale - 1e-6));
    int ph = static_cast<int>(std::ceil(scaled.height * scale - 1e-6));
    return ImageContext::draw(pw, ph, scale, [&](ui::GraphicsContext& ctx) {
        ctx.drawImage(*image, ui::Rect(0, 0, scaled.width, scaled.height));
    });
}

double currentDeviceResolutionHeight()
{
    const base::DeviceProfile& p = base::DeviceProfile::current();
    return p.pointHeight * p.scale;
}

std::shared_ptr<ui::Image> fitImageForAllDevice(const std::shared_ptr<ui::Image>& image)
{
    if (!image)
        return nullptr;
    double height = currentDeviceResolutionHeight();
    // These are exact comparisons. Every other height returns the very same image object.
    if (height == 480)
        return imageToScale(image, 0.5);
    if (height == 960)
        return image->withScale(image->scale()); // a new image over the same pixels
    return image;
}

} // namespace ImageStretch
