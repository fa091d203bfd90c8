/*
 * Wraps bitmap creation so that callers supply only a pixel size, a scale and a drawing callback.
 */
#include "app/foundation/ImageContext.h"

#include "platform/ui/gfx/GraphicsContext.h"
#include "platform/ui/gfx/Image.h"

namespace ImageContext {

std::shared_ptr<ui::Image> draw(int pixelWidth, int pixelHeight, double scale,
                                const std::function<void(ui::GraphicsContext&)>& draw)
{
    // A scale of NaN fails the > test, so it returns null too.
    if (pixelWidth <= 0 || pixelHeight <= 0 || !(scale > 0))
        return nullptr;
    auto image = ui::Image::create(pixelWidth, pixelHeight, scale);
    image->drawOver(draw);
    return image;
}

} // namespace ImageContext
