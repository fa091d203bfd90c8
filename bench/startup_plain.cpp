// The anchor of bench/startup_bench: a plain Cairo+Pango program, linked with nothing else,
// that draws a red picture of the given size with the name centred in the system's CJK font
// and writes it as a PNG.
//
//   startup_plain WIDTH HEIGHT SCALE OUT.png
#include <cstdlib>

#include <pango/pangocairo.h>

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    const double scale = std::atof(argv[3]);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0xd8 / 255.0, 0x26 / 255.0, 0x2c / 255.0);
    cairo_paint(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* d = pango_font_description_from_string("Noto Sans CJK SC Medium");
    pango_font_description_set_absolute_size(d, 32 * scale * PANGO_SCALE);
    pango_layout_set_font_description(layout, d);
    pango_layout_set_text(layout, "澜屿视频", -1);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    cairo_move_to(cr, (width - w) / 2.0, (height - h) / 2.0);
    cairo_set_source_rgb(cr, 1, 1, 1);
    pango_cairo_show_layout(cr, layout);
    cairo_surface_flush(surface);
    const bool ok = cairo_surface_write_to_png(surface, argv[4]) == CAIRO_STATUS_SUCCESS;
    pango_font_description_free(d);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return ok ? 0 : 1;
}
