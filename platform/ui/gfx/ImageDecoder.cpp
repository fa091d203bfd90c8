/*
 * Turns encoded picture bytes into premultiplied native ARGB images, choosing a decoder from the
 * leading bytes: libpng for PNG, libjpeg for JPEG with stb_image as a fallback, stb_image for GIF
 * and libwebp for WebP. Each decoder checks the declared size against a pixel budget before any
 * large allocation, and multi-frame GIF and WebP files become animated images with per-frame
 * delays. A PixelBound asks for a smaller still picture: JPEG and WebP scale while decoding, and
 * Cairo downscales whatever remains, while animated pictures keep their size. libpng and libjpeg
 * report errors by longjmp, so each setjmp lives in a small step function that holds no C++
 * objects.
 */
#include "platform/ui/gfx/ImageDecoder.h"

#include <algorithm>
#include <bit>
#include <cairo.h>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>
// after jpeglib.h, which it needs
#include <jerror.h>
#include <stb/stb_image.h>
#include <webp/decode.h>
#include <webp/demux.h>

#include "platform/ui/gfx/Image.h"
#include "platform/ui/gfx/ImageCairo.h"

namespace ui {

namespace {

bool startsWith(std::string_view b, std::string_view magic)
{
    return b.size() >= magic.size() && b.substr(0, magic.size()) == magic;
}

// Reads a big-endian 32-bit value at `at`; the caller must already have checked that four bytes
// are there.
uint32_t readBE32(std::string_view b, size_t at)
{
    auto u = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + k])); };
    return (u(0) << 24) | (u(1) << 16) | (u(2) << 8) | u(3);
}

// Each side must be 1 to 32767, and all frames share the area budget, so four frames each get a
// quarter of kMaxAnimationPixels. The products are 64-bit, so they cannot overflow.
bool sizeAllowed(int64_t w, int64_t h, int64_t frames = 1)
{
    int64_t budget = frames > 1 ? ImageDecoder::kMaxAnimationPixels : ImageDecoder::kMaxPixels;
    return w > 0 && h > 0 && w <= 32767 && h <= 32767 && frames >= 1 && w * h <= budget / frames;
}

// Converts RGBA bytes to one premultiplied word, alpha in the top byte and red, green, blue below.
// (c × a + 127) / 255 rounds: c = 255 and a = 128 give 128.
uint32_t premultiply(const unsigned char* rgba)
{
    uint32_t a = rgba[3];
    auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (pm(rgba[0]) << 16) | (pm(rgba[1]) << 8) | pm(rgba[2]);
}

// Expects w × h RGBA quadruplets whose size the caller has already checked.
std::shared_ptr<Image> fromRgba(const unsigned char* rgba, int w, int h, double scale)
{
    auto img = Image::create(w, h, scale);
    uint32_t* out = img->mutableData();
    size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    for (size_t i = 0; i < n; ++i)
        out[i] = premultiply(rgba + i * 4);
    return img;
}

// The picture drawn smaller, to the exact pixel size, with Cairo's downscaling filter.
std::shared_ptr<Image> reduceTo(const std::shared_ptr<Image>& src, PixelBound size)
{
    // Animated pictures, and ones already within the size on both sides, come back as the same
    // object, not a copy.
    if (!src || src->isAnimated() || (size.width >= src->pixelWidth() && size.height >= src->pixelHeight()))
        return src;
    auto out = Image::create(size.width, size.height, src->scale());
    cairo_surface_t* from = imagecairo::surfaceOf(*src);
    cairo_surface_t* to = imagecairo::surfaceOf(*out);
    cairo_t* cr = cairo_create(to);
    cairo_scale(cr, static_cast<double>(size.width) / src->pixelWidth(),
                static_cast<double>(size.height) / src->pixelHeight());
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    // The source operator replaces the fresh image's pixels instead of blending onto them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(to);
    cairo_surface_destroy(to);
    cairo_surface_destroy(from);
    // The reduced image still reports the size the file declared.
    out->setSourcePixelSize(src->sourcePixelWidth(), src->sourcePixelHeight());
    return out;
}

std::shared_ptr<Image> fitBound(const std::shared_ptr<Image>& img, PixelBound bound)
{
    // Without a bound, or for an animated picture, returns the input; otherwise reducedSize picks
    // the target and reduceTo draws it.
    if (!img || bound.isNone() || img->isAnimated())
        return img;
    return reduceTo(img, ImageDecoder::reducedSize(img->pixelWidth(), img->pixelHeight(), bound));
}

// PNG through libpng straight into the picture's pixels (no intermediate surface), with the
// conversions Cairo's own PNG reader makes: palette, grey and 16-bit channels to 8-bit RGBA,
// transparency chunks to alpha, interlacing resolved, no gamma applied.
struct PngSource {
    // The whole file; libpng reads it through pngRead.
    std::string_view bytes;
    // Bytes consumed so far, never past bytes.size(), so the subtraction in pngRead cannot wrap.
    size_t at = 0;
};

void pngRead(png_structp png, png_bytep out, size_t length)
{
    // A read past the end raises a libpng error, which jumps back to the active setjmp instead of
    // returning short data.
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (source->bytes.size() - source->at < length)
        png_error(png, "cut short");
    std::memcpy(out, source->bytes.data() + source->at, length);
    source->at += length;
}

// Bad input is common and expected: nothing is printed, the decode just fails.
[[noreturn]] void pngError(png_structp png, png_const_charp)
{
    // Jumps back to the setjmp in pngStart or pngRows; libpng requires its error handler not to
    // return.
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) { }

// Cairo's premultiplication, so pictures come out as its reader made them.
inline uint32_t multiplyAlpha(uint32_t alpha, uint32_t colour)
{
    // Divides a × c by 255 with rounding and no division: for a = 128 and c = 255, t = 32768 and
    // (32768 + 128) >> 8 = 128.
    const uint32_t t = alpha * colour + 0x80;
    return (t + (t >> 8)) >> 8;
}

// A row of RGBA bytes, in place, as premultiplied native ARGB words.
void premultiplyRow(unsigned char* row, int width)
{
    // Writing word x in place is sound because its four bytes were just read for pixel x, and
    // earlier pixels are never read again.
    auto* out = reinterpret_cast<uint32_t*>(row);
    for (int x = 0; x < width; ++x) {
        const unsigned char* p = row + static_cast<size_t>(x) * 4;
        const uint32_t r = p[0], g = p[1], b = p[2], a = p[3];
        // Fully transparent pixels become zero, and opaque ones skip the multiply.
        if (a == 0)
            out[x] = 0;
        else if (a == 0xff)
            out[x] = 0xff000000u | (r << 16) | (g << 8) | b;
        else
            out[x] = (a << 24) | (multiplyAlpha(a, r) << 16) | (multiplyAlpha(a, g) << 8) | multiplyAlpha(a, b);
    }
}

// The header and the conversions; false when libpng failed or the picture is not allowed.
// Touches libpng only through plain values, so a longjmp out of it skips no destructor.
bool pngStart(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height, bool& interlaced)
{
    // setjmp returns nonzero when pngError jumps back here after any libpng failure.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    // The size is checked again against libpng's parsed header, which is what the buffer is sized
    // from.
    if (!sizeAllowed(width, height))
        return false;
    if (colour == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (depth == 16)
        png_set_strip_16(png);
    if (depth < 8)
        png_set_packing(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Rows without alpha get an opaque fourth byte after the colour bytes, so every colour type
    // ends as 8-bit RGBA.
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    interlaced = interlace != PNG_INTERLACE_NONE;
    // Interlace handling makes libpng run the passes itself and hand back whole rows.
    if (interlaced)
        png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Rows must come out at exactly four bytes per pixel, the layout of the picture's buffer.
    return png_get_rowbytes(png, info) == static_cast<size_t>(width) * 4;
}

// The rows into `pixels` (width × 4 bytes each), premultiplied, and the file's end.
bool pngRows(png_structp png, unsigned char* pixels, png_uint_32 width, png_uint_32 height, bool interlaced,
             png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const size_t stride = static_cast<size_t>(width) * 4;
    // Each pass refills the interlaced rows, so premultiplying waits until the last pass has
    // filled every row.
    if (interlaced) {
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = pixels + y * stride;
        png_read_image(png, rows);
        for (png_uint_32 y = 0; y < height; ++y)
            premultiplyRow(rows[y], static_cast<int>(width));
    } else {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_bytep row = pixels + y * stride;
            png_read_row(png, row, nullptr);
            premultiplyRow(row, static_cast<int>(width));
        }
    }
    // Reading the end also checks the trailing chunks; a failure there jumps back, and the picture
    // is dropped.
    png_read_end(png, nullptr);
    return true;
}

std::shared_ptr<Image> decodePng(std::string_view bytes, double scale)
{
    // IHDR comes first: check the size before libpng allocates anything.
    if (bytes.size() < 33 || bytes.substr(12, 4) != "IHDR")
        return nullptr;
    // Width and height sit at bytes 16 and 20, after the 8-byte signature and IHDR's length and
    // type. 33 bytes is the signature plus a whole IHDR chunk with its CRC.
    if (!sizeAllowed(readBE32(bytes, 16), readBE32(bytes, 20)))
        return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png)
        return nullptr;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    // source lives on this frame and is reached through libpng's io pointer, so it must outlive
    // every libpng call below.
    PngSource source{bytes, 0};
    png_set_read_fn(png, &source, pngRead);
    png_uint_32 width = 0, height = 0;
    bool interlaced = false;
    std::shared_ptr<Image> img;
    if (pngStart(png, info, width, height, interlaced)) {
        img = Image::create(static_cast<int>(width), static_cast<int>(height), scale);
        // The row-pointer array lives here, outside the setjmp step, and is only needed for
        // interlaced reading.
        std::vector<png_bytep> rows(interlaced ? height : 0);
        if (!pngRows(png, reinterpret_cast<unsigned char*>(img->mutableData()), width, height, interlaced, rows.data()))
            img.reset();
    }
    // Frees libpng's state on both the success and the failure paths.
    png_destroy_read_struct(&png, &info, nullptr);
    return img;
}

std::shared_ptr<Image> decodeJpegStb(std::string_view bytes, double scale);

// base must come first so the error-manager pointer libjpeg hands back can be cast to the whole
// struct. jump is the current step's return point, and cutShort records a truncated file.
struct JpegFailure {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool cutShort = false;
};

void jpegFail(j_common_ptr info)
{
    // Replaces libjpeg's default exit; control returns to whichever step last called setjmp.
    std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

// Warnings are not printed; a file that ends before its picture does is an error, as for
// the other formats.
void jpegMessage(j_common_ptr info, int level)
{
    // A negative level is a warning; only the premature-end warning is recorded, and the rest are
    // dropped.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<JpegFailure*>(info->err)->cutShort = true;
}

// The steps below touch libjpeg only through plain values, so a longjmp out of them skips
// no destructor. Each returns false when libjpeg failed; the caller destroys the state.
bool jpegStart(jpeg_decompress_struct& info, JpegFailure& failure, std::string_view bytes, PixelBound bound,
               bool& unsupported, PixelBound& want)
{
    if (setjmp(failure.jump))
        return false;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    // The declared size is checked before decompression allocates its buffers.
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !sizeAllowed(info.image_width, info.image_height))
        return false;
    // Other colour spaces, such as CMYK, set unsupported so the caller can try stb_image.
    if (info.jpeg_color_space != JCS_GRAYSCALE && info.jpeg_color_space != JCS_YCbCr
        && info.jpeg_color_space != JCS_RGB) {
        unsupported = true;
        return false;
    }
    const int sw = static_cast<int>(info.image_width), sh = static_cast<int>(info.image_height);
    want = ImageDecoder::reducedSize(sw, sh, bound);
    // libjpeg decodes at 1/2, 1/4 or 1/8 of the size for the cost of the smaller picture;
    // the rest of a reduction is Cairo's
    unsigned denom = 1;
    // Halves while both sides stay at or above the wanted size, down to 1/8. For 4000 × 3000
    // wanting 500 × 375, 2000, 1000 and 500 all qualify, so denom = 8 and libjpeg delivers 500 ×
    // 375.
    while (denom < 8 && sw / static_cast<int>(denom * 2) >= want.width
           && sh / static_cast<int>(denom * 2) >= want.height)
        denom *= 2;
    info.scale_num = 1;
    info.scale_denom = denom;
    // BGRA bytes on a little-endian machine and ARGB on a big-endian one both lay out a native
    // word with alpha on top.
    info.out_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    // The output size is libjpeg's after scaling; anything but four bytes per pixel is refused.
    return info.output_components == 4 && info.output_width > 0 && info.output_height > 0;
}

bool jpegRows(jpeg_decompress_struct& info, JpegFailure& failure, unsigned char* pixels)
{
    if (setjmp(failure.jump))
        return false;
    const size_t stride = static_cast<size_t>(info.output_width) * 4;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + static_cast<size_t>(info.output_scanline) * stride;
        // A truncated file only raises a warning, so cutShort is checked after every row as well
        // as at the end.
        if (jpeg_read_scanlines(&info, &row, 1) != 1 || failure.cutShort)
            return false;
    }
    jpeg_finish_decompress(&info);
    return !failure.cutShort;
}

// Nothing for what libjpeg cannot turn into BGRA (CMYK): `unsupported` then says so.
std::shared_ptr<Image> decodeJpegScaled(std::string_view bytes, double scale, PixelBound bound, bool& unsupported)
{
    // Zero-initialised so the image size reads as 0 if jpegStart fails before the header.
    jpeg_decompress_struct info{};
    JpegFailure failure{};
    // The handlers go in before jpeg_create_decompress, which can already report errors.
    info.err = jpeg_std_error(&failure.base);
    failure.base.error_exit = jpegFail;
    failure.base.emit_message = jpegMessage;
    jpeg_create_decompress(&info);
    PixelBound want;
    std::shared_ptr<Image> img;
    if (jpegStart(info, failure, bytes, bound, unsupported, want)) {
        img = Image::create(static_cast<int>(info.output_width), static_cast<int>(info.output_height), scale);
        if (!jpegRows(info, failure, reinterpret_cast<unsigned char*>(img->mutableData())))
            img.reset();
    }
    // The declared size is read before the state is destroyed.
    const int sw = static_cast<int>(info.image_width), sh = static_cast<int>(info.image_height);
    jpeg_destroy_decompress(&info);
    if (!img)
        return nullptr;
    img->setSourcePixelSize(sw, sh);
    // reduceTo finishes any reduction that the 1/2^n decode did not reach.
    auto out = reduceTo(img, want);
    out->setSourcePixelSize(sw, sh);
    return out;
}

std::shared_ptr<Image> decodeJpeg(std::string_view bytes, double scale, PixelBound bound)
{
    // Both decoders take the length in narrower types, so larger inputs are refused.
    if (bytes.size() > static_cast<size_t>(INT32_MAX))
        return nullptr;
    bool unsupported = false;
    auto scaled = decodeJpegScaled(bytes, scale, bound, unsupported);
    // Only an unsupported colour space falls back to stb_image; any other failure returns null.
    if (!unsupported)
        return scaled;
    // stb_image cannot scale while decoding, so the bound is applied afterwards.
    return fitBound(decodeJpegStb(bytes, scale), bound);
}

std::shared_ptr<Image> decodeJpegStb(std::string_view bytes, double scale)
{
    if (bytes.size() > static_cast<size_t>(INT32_MAX))
        return nullptr;
    auto* buf = reinterpret_cast<const stbi_uc*>(bytes.data());
    int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, comp = 0;
    // The header is read first, so an oversized picture is refused before stb_image allocates it;
    // the loaded size is checked again below.
    if (!stbi_info_from_memory(buf, len, &w, &h, &comp) || !sizeAllowed(w, h))
        return nullptr;
    stbi_uc* rgba = stbi_load_from_memory(buf, len, &w, &h, &comp, 4);
    if (!rgba)
        return nullptr;
    auto img = sizeAllowed(w, h) ? fromRgba(rgba, w, h, scale) : nullptr;
    stbi_image_free(rgba);
    return img;
}

// Frames a GIF holds, by walking its blocks (-1 when the structure is broken). The
// decoder builds every frame at once, so the count is checked against the limit first.
int64_t gifFrameCount(std::string_view b)
{
    // Byte 10 is the header's packed field. With its top bit set, a global colour table of 3 ×
    // 2^(n+1) bytes follows, n being the low three bits: 7 gives 768.
    auto byte = [&](size_t at) { return static_cast<unsigned char>(b[at]); };
    // The walk starts after the six-byte signature and the seven-byte screen descriptor.
    size_t at = 13;
    if (b.size() < at)
        return -1;
    if (byte(10) & 0x80)
        at += 3u * (1u << ((byte(10) & 0x07) + 1));
    // Data sub-blocks are length-prefixed and end with a zero length; false when the bytes run out
    // first.
    auto skipSubBlocks = [&]() {
        while (at < b.size()) {
            size_t len = byte(at);
            at += 1 + len;
            if (len == 0)
                return true;
        }
        return false;
    };
    int64_t frames = 0;
    while (at < b.size()) {
        unsigned char tag = byte(at);
        // 0x3B is the trailer and ends the count.
        if (tag == 0x3B)
            break;
        // 0x21 starts an extension: the introducer and label are skipped, then its sub-blocks.
        if (tag == 0x21) {
            at += 2;
            if (!skipSubBlocks())
                return frames > 0 ? frames : -1;
        } else if (tag == 0x2C) {
            // 0x2C starts a 10-byte image descriptor with its packed field last; a local colour
            // table, sized like the global one, may follow.
            if (at + 10 > b.size())
                return -1;
            unsigned char packed = byte(at + 9);
            at += 10;
            if (packed & 0x80)
                at += 3u * (1u << ((packed & 0x07) + 1));
            at += 1; // LZW code size
            // The frame is counted before its data is walked, so a file cut inside its last frame
            // still reports that frame.
            ++frames;
            if (!skipSubBlocks())
                return frames;
        } else {
            // Any other byte ends the walk.
            return frames > 0 ? frames : -1;
        }
    }
    return frames;
}

std::shared_ptr<Image> decodeGif(std::string_view bytes, double scale)
{
    // Thirteen bytes cover the header, and stb_image takes the length as an int.
    if (bytes.size() < 13 || bytes.size() > static_cast<size_t>(INT32_MAX))
        return nullptr;
    // logical screen size from the header
    auto u16 = [&](size_t at) {
        return static_cast<int>(static_cast<unsigned char>(bytes[at])
                                | (static_cast<unsigned char>(bytes[at + 1]) << 8));
    };
    // The frame count and the logical screen size (little-endian at bytes 6 and 8) are checked
    // before stb_image builds every frame at once.
    int64_t count = gifFrameCount(bytes);
    if (count <= 0 || !sizeAllowed(u16(6), u16(8), count))
        return nullptr;
    int* delays = nullptr;
    int w = 0, h = 0, frames = 0, comp = 0;
    stbi_uc* data = stbi_load_gif_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &delays, &w, &h, &frames, &comp, 4);
    std::shared_ptr<Image> result;
    // stb_image's own frame count and size are checked again before its buffer is read.
    if (data && frames > 0 && sizeAllowed(w, h, frames)) {
        // Frames lie one after another, each w × h × 4 bytes.
        size_t frameBytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        if (frames == 1) {
            result = fromRgba(data, w, h, scale);
        } else {
            std::vector<std::shared_ptr<Image>> list;
            std::vector<double> secs;
            for (int i = 0; i < frames; ++i) {
                list.push_back(fromRgba(data + frameBytes * static_cast<size_t>(i), w, h, scale));
                // Delays are in milliseconds; a missing delay array counts as 0, so those frames
                // play at 100 ms.
                int ms = delays ? delays[i] : 0;
                // as browsers do: a delay of 10 ms or less plays at 100 ms
                secs.push_back(ms <= 10 ? 0.1 : ms / 1000.0);
            }
            result = Image::animated(std::move(list), std::move(secs));
        }
    }
    if (data)
        stbi_image_free(data);
    if (delays)
        stbi_image_free(delays);
    return result;
}

// A still WebP under a bound that reduces it: libwebp scales while decoding.
std::shared_ptr<Image> decodeWebpScaled(std::string_view bytes, double scale, int w, int h, PixelBound want)
{
    WebPDecoderConfig config;
    // Initialising the config leaves every unset option at libwebp's default.
    if (!WebPInitDecoderConfig(&config))
        return nullptr;
    config.options.use_scaling = 1;
    config.options.scaled_width = want.width;
    config.options.scaled_height = want.height;
    config.output.colorspace = std::endian::native == std::endian::little ? MODE_bgrA : MODE_Argb;
    auto img = Image::create(want.width, want.height, scale);
    // Decoding writes straight into the image's buffer at the wanted size and stride, so nothing
    // is copied afterwards.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = reinterpret_cast<uint8_t*>(img->mutableData());
    config.output.u.RGBA.stride = want.width * 4;
    config.output.u.RGBA.size = static_cast<size_t>(want.width) * static_cast<size_t>(want.height) * 4;
    VP8StatusCode status = WebPDecode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);
    // On failure, the partly written image is dropped.
    if (status != VP8_STATUS_OK)
        return nullptr;
    img->setSourcePixelSize(w, h);
    return img;
}

std::shared_ptr<Image> decodeWebp(std::string_view bytes, double scale, PixelBound bound)
{
    WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    int w = 0, h = 0;
    // The dimensions come from the bitstream header and are checked before decoding.
    if (!WebPGetInfo(data.bytes, data.size, &w, &h) || !sizeAllowed(w, h))
        return nullptr;
    WebPBitstreamFeatures features;
    // Only a still picture that the bound actually reduces takes the scaled path; everything else
    // goes through the animation decoder, which returns a still as one frame.
    if (!bound.isNone() && WebPGetFeatures(data.bytes, data.size, &features) == VP8_STATUS_OK
        && !features.has_animation) {
        PixelBound want = ImageDecoder::reducedSize(w, h, bound);
        if (want.width < w || want.height < h)
            return decodeWebpScaled(bytes, scale, w, h, want);
    }
    WebPAnimDecoderOptions opts;
    if (!WebPAnimDecoderOptionsInit(&opts))
        return nullptr;
    // premultiplied B,G,R,A bytes are Cairo's ARGB32 on a little-endian machine
    opts.color_mode = std::endian::native == std::endian::little ? MODE_bgrA : MODE_Argb;
    opts.use_threads = 0;
    WebPAnimDecoder* dec = WebPAnimDecoderNew(&data, &opts);
    if (!dec)
        return nullptr;
    WebPAnimInfo info;
    std::shared_ptr<Image> result;
    // The canvas size and frame count are checked against the shared budget before any frame is
    // decoded.
    if (WebPAnimDecoderGetInfo(dec, &info) && sizeAllowed(info.canvas_width, info.canvas_height, info.frame_count)) {
        int cw = static_cast<int>(info.canvas_width), ch = static_cast<int>(info.canvas_height);
        std::vector<std::shared_ptr<Image>> frames;
        std::vector<double> delays;
        int prev = 0;
        bool ok = true;
        while (WebPAnimDecoderHasMoreFrames(dec)) {
            uint8_t* buf = nullptr;
            int ts = 0;
            if (!WebPAnimDecoderGetNext(dec, &buf, &ts)) {
                ok = false;
                break;
            }
            auto img = Image::create(cw, ch, scale);
            // Each composited canvas is copied into an image of its own.
            std::memcpy(img->mutableData(), buf, static_cast<size_t>(cw) * static_cast<size_t>(ch) * 4);
            frames.push_back(std::move(img));
            // Timestamps are cumulative milliseconds, so each delay is the difference from the
            // previous one: 100, 150 and 160 give 100 ms, 50 ms and 10 ms, and the last plays at
            // 100 ms.
            int ms = ts - prev;
            prev = ts;
            delays.push_back(ms <= 10 ? 0.1 : ms / 1000.0);
        }
        // A frame that fails to decode discards the whole result; a single frame gives a still
        // picture.
        if (ok && frames.size() == 1)
            result = frames.front();
        else if (ok && frames.size() > 1)
            result = Image::animated(std::move(frames), std::move(delays));
    }
    WebPAnimDecoderDelete(dec);
    return result;
}

} // namespace

ImageFormat ImageDecoder::sniff(std::string_view b)
{
    // Matches fixed leading signatures; WebP needs twelve bytes, with its form type at bytes 8 to
    // 11.
    if (startsWith(b, "\x89PNG\r\n\x1a\n"))
        return ImageFormat::Png;
    if (startsWith(b, "\xff\xd8\xff"))
        return ImageFormat::Jpeg;
    if (startsWith(b, "GIF87a") || startsWith(b, "GIF89a"))
        return ImageFormat::Gif;
    if (b.size() >= 12 && startsWith(b, "RIFF") && b.substr(8, 4) == "WEBP")
        return ImageFormat::WebP;
    return ImageFormat::Unknown;
}

PixelBound ImageDecoder::reducedSize(int w, int h, PixelBound bound)
{
    // Nothing shrinks unless both sides exceed the bound; no bound or an empty size returns the
    // size unchanged.
    if (bound.isNone() || w <= 0 || h <= 0 || (w <= bound.width || h <= bound.height))
        return {w, h};
    // the larger of the two ratios keeps both sides at or above the bound
    double f = std::max(static_cast<double>(bound.width) / w, static_cast<double>(bound.height) / h);
    // For 4000 × 3000 under 500 × 500, f = max(0.125, 0.1667) = 0.1667, giving 667 × 500. The 1e-9
    // stops a product like 500.0000001 rounding up to 501, and the clamps keep each side from 1 to
    // the original.
    int rw = std::clamp(static_cast<int>(std::ceil(w * f - 1e-9)), 1, w);
    int rh = std::clamp(static_cast<int>(std::ceil(h * f - 1e-9)), 1, h);
    return {rw, rh};
}

std::shared_ptr<Image> ImageDecoder::decode(std::string_view bytes, double scale, PixelBound bound)
{
    // A zero, negative or NaN scale becomes 1.
    if (!(scale > 0))
        scale = 1;
    switch (sniff(bytes)) {
    // PNG and GIF decode at full size and are reduced afterwards, while JPEG applies the bound
    // itself. A WebP that is already reduced has one side at the bound, so fitBound finds nothing
    // more to cut.
    case ImageFormat::Png: return fitBound(decodePng(bytes, scale), bound);
    case ImageFormat::Jpeg: return decodeJpeg(bytes, scale, bound);
    case ImageFormat::Gif: return fitBound(decodeGif(bytes, scale), bound);
    case ImageFormat::WebP: return fitBound(decodeWebp(bytes, scale, bound), bound);
    default: return nullptr;
    }
}

} // namespace ui
