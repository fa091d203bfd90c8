#include "app/foundation/ImageContext.h"

#include <cairo.h>

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"

namespace ImageContext {

std::shared_ptr<ui::Image> draw(int pixelWidth, int pixelHeight, double scale,
                                const std::function<void(ui::GraphicsContext&)>& draw)
{
    if (pixelWidth <= 0 || pixelHeight <= 0 || !(scale > 0))
        return nullptr;
    auto image = ui::Image::create(pixelWidth, pixelHeight, scale);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image->mutableData()), CAIRO_FORMAT_ARGB32,
                                            pixelWidth, pixelHeight, image->stride());
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    {
        ui::GraphicsContext ctx(cr, scale);
        if (draw)
            draw(ctx);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return image;
}

} // namespace ImageContext
