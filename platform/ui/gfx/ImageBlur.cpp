/*
 * Blurs, desaturates and tints an image at the screen's pixel density. Pixels are native 32-bit
 * premultiplied words, handled one byte per channel. A blur is three box passes, each run over
 * rows and then columns, and saturation is a 3×3 matrix over the colour bytes. Image::blurred
 * scales the picture to device pixels and passes the effect back and forth between two scratch
 * images. It then paints the unblurred picture, the blurred copy (optionally through a stretched
 * mask) and a tint onto one output image.
 */
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/base/DeviceProfile.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/gfx/ImageCairo.h"

namespace ui {

namespace {

// Stretches src to fill dst exactly, with separate x and y factors. Pad extension repeats the edge
// pixels, so filtering at the borders does not pull in transparency. dst is flushed before its
// surface is destroyed so the drawing lands in the image's memory.
void drawScaled(const Image& src, Image& dst)
{
    cairo_surface_t* d = imagecairo::surfaceOf(dst);
    cairo_surface_t* s = imagecairo::surfaceOf(src);
    cairo_t* cr = cairo_create(d);
    cairo_scale(cr, static_cast<double>(dst.pixelWidth()) / src.pixelWidth(),
                static_cast<double>(dst.pixelHeight()) / src.pixelHeight());
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    cairo_surface_flush(d);
    cairo_surface_destroy(d);
}

// One-dimensional box of width d (odd) over n values with stride step, edges extended.
void boxLine(const uint32_t* src, uint32_t* dst, int n, int step, int d)
{
    // Keeps a running sum per channel. The window starts centred on index 0, with out-of-range
    // indices clamped to the ends; each step drops the leftmost sample and adds the next one, so
    // each output costs the same whatever d is.
    int r = d / 2;
    uint32_t sum[4] = {0, 0, 0, 0};
    auto at = [&](int i) { return src[static_cast<ptrdiff_t>(std::clamp(i, 0, n - 1)) * step]; };
    // Subtraction adds the unsigned wrap of -1 times the byte; modular arithmetic brings the sum
    // back to its true non-negative total.
    auto add = [&](uint32_t p, int sign) {
        for (int c = 0; c < 4; ++c)
            sum[c] += static_cast<uint32_t>(sign) * ((p >> (c * 8)) & 0xff);
    };
    for (int i = -r; i <= r; ++i)
        add(at(i), 1);
    // Adding half of d before dividing rounds to nearest: with d = 3 over 10, 11 and 13, (34 + 1)
    // / 3 = 11.
    uint32_t half = static_cast<uint32_t>(d) / 2;
    for (int i = 0; i < n; ++i) {
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c)
            out |= ((sum[c] + half) / static_cast<uint32_t>(d)) << (c * 8);
        dst[static_cast<ptrdiff_t>(i) * step] = out;
        add(at(i - r), -1);
        add(at(i + r + 1), 1);
    }
}

// A d × d box convolution: rows, then columns.
void boxPass(const uint32_t* src, uint32_t* dst, int w, int h, int d, std::vector<uint32_t>& tmp)
{
    // Rows go into tmp and columns come out of it, so tmp must be separate from src and dst;
    // reusing it across calls avoids reallocating.
    tmp.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        boxLine(src + static_cast<size_t>(y) * w, tmp.data() + static_cast<size_t>(y) * w, w, 1, d);
    for (int x = 0; x < w; ++x)
        boxLine(tmp.data() + x, dst + x, h, w, d);
}

// The saturation matrix over B, G, R (Rec. 709 luma), entries × 256 and rounded.
void saturate(const uint32_t* src, uint32_t* dst, size_t n, double s)
{
    // Rows are the input channels B, G, R and columns the output ones. s = 1 gives the identity,
    // and s = 0 puts the same luma weights 0.0722, 0.7152, 0.2126 in every column.
    const double m[3][3] = {
        {0.0722 + 0.9278 * s, 0.0722 - 0.0722 * s, 0.0722 - 0.0722 * s},
        {0.7152 - 0.7152 * s, 0.7152 + 0.2848 * s, 0.7152 - 0.7152 * s},
        {0.2126 - 0.2126 * s, 0.2126 - 0.2126 * s, 0.2126 + 0.7873 * s},
    };
    // Fixed-point weights in steps of 1/256: at s = 1, k[0][0] = lround(256) = 256 and the
    // off-diagonal weights are 0.
    int k[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            k[i][j] = static_cast<int>(std::lround(m[i][j] * 256));
    for (size_t p = 0; p < n; ++p) {
        uint32_t px = src[p];
        // Byte 0 of the native word is blue, byte 1 green, byte 2 red and byte 3 alpha, matching
        // the matrix rows.
        int in[3] = {static_cast<int>(px & 0xff), static_cast<int>((px >> 8) & 0xff),
                     static_cast<int>((px >> 16) & 0xff)};
        int a = static_cast<int>(px >> 24);
        uint32_t out = static_cast<uint32_t>(a) << 24;
        for (int j = 0; j < 3; ++j) {
            // Each output channel sums the three inputs with its column of weights; s above 1
            // gives negative weights, so v can fall below 0 or rise above alpha.
            int v = (in[0] * k[0][j] + in[1] * k[1][j] + in[2] * k[2][j]) / 256;
            // stays a valid premultiplied value
            out |= static_cast<uint32_t>(std::clamp(v, 0, a)) << (j * 8);
        }
        dst[p] = out;
    }
}

} // namespace

// Blurs in place: image to other, back to image, then to other and copied back, so after three
// passes the result is in image.
void imagecairo::boxBlur(Image& image, int d)
{
    int w = image.pixelWidth(), h = image.pixelHeight();
    if (w <= 0 || h <= 0 || d <= 1)
        return;
    // d | 1 makes an even width odd (4 becomes 5), and the cap keeps the window no wider than
    // twice the longer side plus one.
    d = std::min(d | 1, 2 * std::max(w, h) + 1);
    std::vector<uint32_t> other(static_cast<size_t>(w) * h), tmp;
    boxPass(image.data(), other.data(), w, h, d, tmp);
    boxPass(other.data(), image.mutableData(), w, h, d, tmp);
    boxPass(image.data(), other.data(), w, h, d, tmp);
    std::copy(other.begin(), other.end(), image.mutableData());
}

// Returns a new picture at device pixels and leaves the receiver unchanged.
std::shared_ptr<Image> Image::blurred(double radius, std::optional<Color> tint, double saturation,
                                      const std::shared_ptr<Image>& mask) const
{
    if (m_width <= 0 || m_height <= 0)
        return nullptr;
    // A radius within 2^-23 of zero, or a saturation within 2^-23 of 1, counts as no effect; NaN
    // or infinite values are ignored too.
    const double eps = std::ldexp(1.0, -23);
    double screen = base::DeviceProfile::current().scale;
    // A zero, negative or NaN device scale falls back to 1.
    if (!(screen > 0))
        screen = 1;
    Size pts = size();
    // The output size is the size in points times the device scale, at least one pixel a side.
    int w = std::max(1, static_cast<int>(std::lround(pts.width * screen)));
    int h = std::max(1, static_cast<int>(std::lround(pts.height * screen)));
    bool blur = radius > eps && std::isfinite(radius);
    bool sat = std::fabs(saturation - 1) > eps && std::isfinite(saturation);

    std::shared_ptr<Image> effect;
    if (blur || sat) {
        auto first = create(w, h, screen);
        auto second = create(w, h, screen);
        drawScaled(*this, *first);
        Image* latest = first.get();
        Image* other = second.get();
        if (blur) {
            double r = radius * screen;
            // Gives the width of three box passes that approximate a Gaussian of radius r. For
            // radius 10 at scale 2, r = 20 and 20 × 3 × 2.5066 / 4 + 0.5 = 38.1, so d = 38, made
            // odd as 39.
            int d = static_cast<int>(std::floor(r * 3 * std::sqrt(2 * std::numbers::pi) / 4 + 0.5));
            d = std::clamp(d, 1, 2 * std::max(w, h) + 1);
            if (d % 2 == 0)
                d += 1;
            std::vector<uint32_t> tmp;
            // The passes go first to second, second to first, then first to second, so the blurred
            // result ends in second and first is free for the next step.
            boxPass(first->data(), second->mutableData(), w, h, d, tmp);
            boxPass(second->data(), first->mutableData(), w, h, d, tmp);
            boxPass(first->data(), second->mutableData(), w, h, d, tmp);
            latest = second.get();
            other = first.get();
        }
        if (sat) {
            // Reads whichever image holds the latest result and writes the other; the swap makes
            // latest name the result again.
            saturate(latest->data(), other->mutableData(), static_cast<size_t>(w) * h, saturation);
            std::swap(latest, other);
        }
        // effect keeps its image alive after first and second go out of scope.
        effect = latest == first.get() ? first : second;
    }

    auto out = create(w, h, screen);
    // The unblurred picture is the base, and the effect and tint are drawn over it with Cairo's
    // default over operator.
    drawScaled(*this, *out);
    cairo_surface_t* dst = imagecairo::surfaceOf(*out);
    cairo_t* cr = cairo_create(dst);
    if (blur && effect) {
        cairo_surface_t* e = imagecairo::surfaceOf(*effect);
        cairo_set_source_surface(cr, e, 0, 0);
        // A mask with no pixels counts as absent, and the effect is painted whole.
        if (mask && mask->pixelWidth() > 0 && mask->pixelHeight() > 0) {
            cairo_surface_t* m = imagecairo::surfaceOf(*mask);
            cairo_pattern_t* mp = cairo_pattern_create_for_surface(m);
            cairo_matrix_t mm;
            // The pattern matrix maps output pixels to mask pixels, stretching the mask over the
            // output: a 100-pixel-wide mask on a 200-pixel output gives 0.5, so output x = 200
            // reads mask x = 100.
            cairo_matrix_init_scale(&mm, static_cast<double>(mask->pixelWidth()) / w,
                                    static_cast<double>(mask->pixelHeight()) / h);
            cairo_pattern_set_matrix(mp, &mm);
            cairo_mask(cr, mp);
            cairo_pattern_destroy(mp);
            cairo_surface_destroy(m);
        } else {
            cairo_paint(cr);
        }
        cairo_surface_destroy(e);
    }
    // A tint with zero alpha is skipped; otherwise it covers the whole output at its own alpha.
    if (tint && tint->a > 0) {
        cairo_set_source_rgba(cr, tint->r, tint->g, tint->b, tint->a);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    // Flushing before the surface is dropped puts Cairo's drawing into the image's pixels.
    cairo_surface_flush(dst);
    cairo_surface_destroy(dst);
    return out;
}

} // namespace ui
