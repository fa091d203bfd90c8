/*
 * Draws a 100×40 captcha in memory with cairo and returns the PNG bytes. The picture has a light
 * background and six random dark lines, then each character of the code in bold 24-point type with
 * its own random colour, a small vertical jitter and a slight tilt.
 */
#include "sandbox/AccountCaptcha.h"

#include <cairo.h>

#include <random>

namespace sandbox {

namespace {

// cairo's write callback: each chunk is appended to the std::string given as closure, so the whole
// PNG builds up there.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::string captchaPng(const std::string& code)
{
    const int width = 100;
    const int height = 40;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.92);
    cairo_paint(cr);

    // Seeded from random_device, so noise and jitter differ on every call.
    std::mt19937 random(std::random_device{}());
    std::uniform_real_distribution<double> unit(0, 1);
    cairo_set_line_width(cr, 1);
    for (int i = 0; i < 6; ++i) {
        cairo_set_source_rgb(cr, unit(random) * 0.6, unit(random) * 0.6, unit(random) * 0.6);
        cairo_move_to(cr, unit(random) * width, unit(random) * height);
        cairo_line_to(cr, unit(random) * width, unit(random) * height);
        cairo_stroke(cr);
    }
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 24);
    for (size_t i = 0; i < code.size(); ++i) {
        // save and restore keep each glyph's rotation and colour from reaching the next one.
        cairo_save(cr);
        cairo_set_source_rgb(cr, 0.1 + unit(random) * 0.4, 0.1 + unit(random) * 0.3, 0.3 + unit(random) * 0.4);
        // Glyphs start 10 points from the left, 21 apart, so the fifth one starts at x 94 of the
        // 100-point width. The baseline varies between 29 and 33.
        cairo_move_to(cr, 10 + 21.0 * static_cast<double>(i), 29 + unit(random) * 4);
        // The tilt stays within ±0.25 radians.
        cairo_rotate(cr, (unit(random) - 0.5) * 0.5);
        // One byte per glyph, drawn as a one-character C string.
        char digit[2] = {code[i], '\0'};
        cairo_show_text(cr, digit);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    std::string png;
    cairo_surface_write_to_png_stream(surface, appendBytes, &png);
    cairo_surface_destroy(surface);
    return png;
}

} // namespace sandbox
