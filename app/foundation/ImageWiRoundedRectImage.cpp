/*
 * Loads package PNGs by name and draws small scale-1 images through ImageContext::draw.
 * readImageFromFile tries two places in turn: the AppBundle path, then a path confined to the
 * images folder under the image resource root. At each place it prefers an @Nx file for the
 * rounded screen scale. The drawing helpers turn point sizes into whole pixels with the local
 * pixels helper.
 */
#include "app/foundation/ImageWiRoundedRectImage.h"

#include <cmath>
#include <string>

#include "app/foundation/AppBundle.h"
#include "app/foundation/ImageContext.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Files.h"
#include "platform/ui/gfx/GraphicsContext.h"
#include "platform/ui/gfx/Image.h"

namespace ImageWiRoundedRectImage {

namespace {

int pixels(double points)
{
    // Rounds up with a small tolerance. 20.3 points become 21 pixels, while 20.0000001 stays 20.
    return static_cast<int>(std::ceil(points - 1e-6));
}

} // namespace

std::shared_ptr<ui::Image> readImageFromFile(std::string_view name)
{
    auto plain = AppBundle::resourcePath(name, "png");
    // Without an AppBundle path, the images folder is not searched either.
    if (!plain)
        return nullptr;
    // Package artwork sits at the top of the package or in its images folder.
    auto images =
        base::fs::confinedPath(base::fs::join(ui::Image::resourceRoot(), "images"), std::string(name) + ".png");
    const int scale = static_cast<int>(std::lround(base::DeviceProfile::current().scale));
    for (const auto& path : {plain, images}) {
        if (!path)
            continue;
        if (scale > 1) {
            std::string sized = path->substr(0, path->size() - 4) + "@" + std::to_string(scale) + "x.png";
            if (base::fs::isFile(sized) && base::fs::isFile(*path))
                if (auto image = ui::Image::fromFile(sized, scale))
                    return image;
        }
        if (base::fs::isFile(*path))
            return ui::Image::fromFile(*path, 1);
    }
    return nullptr;
}

std::shared_ptr<ui::Image> createRoundedRectImage(const std::shared_ptr<ui::Image>& image, int width, int height,
                                                  int radius)
{
    if (!image)
        return nullptr;
    // The bitmap is exactly width × height pixels at scale 1, so the image is stretched to fill
    // it. A non-positive size gives null through ImageContext.
    return ImageContext::draw(width, height, 1, [&](ui::GraphicsContext& ctx) {
        ui::Rect rect(0, 0, width, height);
        if (radius > 0)
            ctx.clipToRoundedRect(rect, radius);
        else
            ctx.clipToRect(rect);
        ctx.drawImage(*image, rect);
    });
}

std::shared_ptr<ui::Image> imageWithColor(const ui::Color& color, ui::Size size)
{
    return ImageContext::draw(pixels(size.width), pixels(size.height), 1, [&](ui::GraphicsContext& ctx) {
        ctx.fillRect(ui::Rect(0, 0, size.width, size.height), color);
        // Drawn after the fill, so the grey line covers the colour's bottom point.
        ctx.fillRect(ui::Rect(0, size.height - 1, size.width, 1), ui::Color::rgba255(188, 188, 188));
    });
}

std::shared_ptr<ui::Image> clearColorImageWithSize(ui::Size size)
{
    return ImageContext::draw(pixels(size.width), pixels(size.height), 1, nullptr);
}

} // namespace ImageWiRoundedRectImage
