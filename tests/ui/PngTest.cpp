// PNG pictures of every colour type and depth decode to the pixels Cairo's own reader gives,
// screen-sized pictures are written and read back whole, and large pixel blocks come zeroed.
#include <gtest/gtest.h>

#include <cairo.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/ui/gfx/Image.h"

using namespace ui;

namespace {

// Describes one variant for makePng: colour type and bit depth as libpng constants, and whether
// rows are Adam7 interlaced.
struct PngKind {
    const char* name;
    int colourType;
    int depth;
    bool interlaced;
    bool transparency; // a tRNS chunk: palette alphas, or one transparent grey or colour
};

// libpng write callback: appends each piece of output to the std::string that makePng passes as
// the io pointer.
void appendBytes(png_structp png, png_bytep data, size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Output goes to memory, so there is nothing to flush.
void noFlush(png_structp) { }

// A 13 x 7 picture of the kind, its samples a fixed pattern over the whole range.
std::string makePng(const PngKind& kind)
{
    // 13 columns do not fill whole bytes at depths below 8; for example, 13 one-bit samples use 2
    // bytes with 3 bits left over.
    const int w = 13, h = 7;
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp to here; the structs are freed and an empty string is
    // returned, which the test treats as failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "";
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, w, h, kind.depth, kind.colourType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The number of sample values at this depth, for example 16 at depth 4 and 65536 at depth 16;
    // palettes get exactly this many entries.
    const int levels = 1 << kind.depth;
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_color> palette(static_cast<size_t>(levels));
        std::vector<png_byte> alphas(static_cast<size_t>(levels));
        for (int i = 0; i < levels; ++i) {
            palette[static_cast<size_t>(i)] = {static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11),
                                               static_cast<png_byte>(i * 91)};
            alphas[static_cast<size_t>(i)] = static_cast<png_byte>(i * 53);
        }
        png_set_PLTE(png, info, palette.data(), levels);
        // One alpha per palette entry.
        if (kind.transparency)
            png_set_tRNS(png, info, alphas.data(), levels, nullptr);
    } else if (kind.transparency) {
        png_color_16 value{};
        // The top value of the range is the transparent one; the sample pattern makes sure it
        // occurs.
        value.gray = static_cast<png_uint_16>(levels - 1);
        value.red = value.green = value.blue = static_cast<png_uint_16>(levels - 1);
        png_set_tRNS(png, info, nullptr, 0, &value);
    }
    png_write_info(png, info);
    // Samples are stored low byte first below; png_set_swap has libpng swap them into PNG's
    // big-endian order.
    if (kind.depth == 16)
        png_set_swap(png);
    // After png_write_info this is the channel count of the colour type: 1 for grey or palette, 2
    // for grey with alpha, 3 for RGB, 4 for RGBA.
    const int channels = png_get_channels(png, info);
    const int samples = w * channels;
    std::vector<std::vector<png_byte>> rows(h);
    std::vector<png_bytep> pointers(h);
    for (int y = 0; y < h; ++y) {
        std::vector<png_byte>& row = rows[static_cast<size_t>(y)];
        // Two bytes per sample leaves room for depth 16; lower depths use less, and the rest stays
        // zero, so the bits ORed in below start clean.
        row.assign(static_cast<size_t>(samples) * 2 + 8, 0);
        for (int s = 0; s < samples; ++s) {
            // every third sample of a row at the top of the range, so tRNS values occur
            const unsigned v = s % 3 == 0 && y % 2 == 0 ? levels - 1 : (s * 29 + y * 71) % levels;
            if (kind.depth == 16) {
                row[static_cast<size_t>(s) * 2] = static_cast<png_byte>(v & 0xff);
                row[static_cast<size_t>(s) * 2 + 1] = static_cast<png_byte>(v >> 8);
            } else if (kind.depth == 8) {
                row[static_cast<size_t>(s)] = static_cast<png_byte>(v);
            } else {
                const int perByte = 8 / kind.depth;
                // Samples pack from the most significant bits; at depth 2 there are four per byte,
                // so sample 5 goes to byte 1 at shift (4 - 1 - 1) * 2 = 4.
                const int shift = (perByte - 1 - s % perByte) * kind.depth;
                row[static_cast<size_t>(s / perByte)] |= static_cast<png_byte>(v << shift);
            }
        }
        pointers[static_cast<size_t>(y)] = row.data();
    }
    // Rows are handed over whole; libpng splits them into interlace passes when needed.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

struct Source {
    // Bytes already handed to Cairo.
    const std::string* bytes;
    size_t at;
};

cairo_status_t readSource(void* closure, unsigned char* data, unsigned int length)
{
    auto* s = static_cast<Source*>(closure);
    // at never passes size(), so the subtraction is the count of bytes remaining; a request beyond
    // them fails the read.
    if (s->bytes->size() - s->at < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, s->bytes->data() + s->at, length);
    s->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// Cairo's reading of the file, as premultiplied ARGB words (opaque when it gave RGB24).
std::vector<uint32_t> cairoPixels(const std::string& bytes, int* w, int* h)
{
    Source source{&bytes, 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readSource, &source);
    std::vector<uint32_t> out;
    // On failure out stays empty and w, h are left as they were, which the caller's size check
    // catches.
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        *w = cairo_image_surface_get_width(s);
        *h = cairo_image_surface_get_height(s);
        // RGB24 leaves the top byte unused, so it is forced to 0xff to compare as an opaque ARGB
        // word.
        const bool rgb = cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24;
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < *h; ++y)
            for (int x = 0; x < *w; ++x) {
                // Rows are stride bytes apart, which may be more than 4 * width.
                uint32_t p = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride)[x];
                out.push_back(rgb ? p | 0xff000000u : p);
            }
    }
    cairo_surface_destroy(s);
    return out;
}

} // namespace

TEST(Png, EveryKindDecodesToThePixelsOfCairosReader)
{
    const PngKind kinds[] = {
        {"rgb 8", PNG_COLOR_TYPE_RGB, 8, false, false},
        {"rgb 8 with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"rgb 16", PNG_COLOR_TYPE_RGB, 16, false, false},
        {"rgba 8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
        {"rgba 16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false},
        {"grey 1", PNG_COLOR_TYPE_GRAY, 1, false, false},
        {"grey 2 with a transparent grey", PNG_COLOR_TYPE_GRAY, 2, false, true},
        {"grey 4", PNG_COLOR_TYPE_GRAY, 4, false, false},
        {"grey 8", PNG_COLOR_TYPE_GRAY, 8, false, false},
        {"grey 16", PNG_COLOR_TYPE_GRAY, 16, false, false},
        {"grey and alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
        {"grey and alpha 16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false},
        {"palette 1", PNG_COLOR_TYPE_PALETTE, 1, false, false},
        {"palette 4 with alphas", PNG_COLOR_TYPE_PALETTE, 4, false, true},
        {"palette 8 with alphas", PNG_COLOR_TYPE_PALETTE, 8, false, true},
        {"rgba 8 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false},
        {"palette 2 interlaced", PNG_COLOR_TYPE_PALETTE, 2, true, true},
        {"grey 16 interlaced", PNG_COLOR_TYPE_GRAY, 16, true, false},
    };
    for (const PngKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string bytes = makePng(kind);
        ASSERT_FALSE(bytes.empty());
        int w = 0, h = 0;
        const std::vector<uint32_t> want = cairoPixels(bytes, &w, &h);
        // Cairo must have read all 13 x 7 pixels for the comparison to mean anything.
        ASSERT_EQ(want.size(), 13u * 7u);
        // The pixel size has to match Cairo's; scale 2 is only recorded.
        auto img = Image::decode(bytes, 2);
        ASSERT_TRUE(img);
        ASSERT_EQ(img->pixelWidth(), w);
        ASSERT_EQ(img->pixelHeight(), h);
        EXPECT_EQ(img->scale(), 2);
        for (size_t i = 0; i < want.size(); ++i)
            ASSERT_EQ(img->data()[i], want[i]) << "pixel " << i % 13 << "," << i / 13;
        // the file without its end chunk, or cut inside its data, is refused as Cairo refused it
        const size_t end = bytes.rfind("IEND");
        ASSERT_NE(end, std::string::npos);
        EXPECT_FALSE(Image::decode(bytes.substr(0, end - 4)));
        // Two thirds of the file ends inside the image data.
        EXPECT_FALSE(Image::decode(bytes.substr(0, bytes.size() * 2 / 3)));
    }
}

// A screen-sized picture (its pixels in a block of their own) is written row by row and
// read back whole; a translucent one comes back within a step of rounding.
TEST(Png, ScreenSizedPicturesReadBackAsWritten)
{
    // The process id in the name keeps concurrent runs from sharing files.
    const std::string dir = ::testing::TempDir() + "/png-screen-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    for (bool opaque : {true, false}) {
        SCOPED_TRACE(opaque ? "opaque" : "translucent");
        auto img = Image::create(750, 1334, 2);
        uint32_t* px = img->mutableData();
        for (int y = 0; y < 1334; ++y)
            for (int x = 0; x < 750; ++x) {
                // Alpha takes every value. Colour channels are scaled by a / 255, so each stays at
                // or below alpha, as premultiplied pixels must. For example, x = 10, y = 3 gives a
                // = 73 and r = 30 * 73 / 255 = 8.
                const uint32_t a = opaque ? 255 : (x * 7 + y) % 256;
                const uint32_t r = (x * 3) % 256 * a / 255, g = (y * 5) % 256 * a / 255, b = (x ^ y) % 256 * a / 255;
                px[static_cast<size_t>(y) * 750 + x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
        const std::string path = dir + (opaque ? "/opaque.png" : "/translucent.png");
        ASSERT_TRUE(img->writePng(path));
        auto back = Image::fromFile(path);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->pixelWidth(), 750);
        ASSERT_EQ(back->pixelHeight(), 1334);
        int worst = 0;
        for (size_t i = 0; i < 750u * 1334u; ++i) {
            const uint32_t want = px[i], got = back->data()[i];
            // Alpha must come back exactly; only colour channels may differ.
            ASSERT_EQ(got >> 24, want >> 24) << "pixel " << i;
            for (int shift : {16, 8, 0})
                worst = std::max(
                    worst,
                    std::abs(static_cast<int>((got >> shift) & 0xff) - static_cast<int>((want >> shift) & 0xff)));
        }
        // Opaque colours come back exactly; translucent ones may be off by 1.
        EXPECT_LE(worst, opaque ? 0 : 1);
    }
    std::filesystem::remove_all(dir);
}

// Pixel blocks on both sides of the large-block size come zeroed and hold what is written;
// large ones start on a 2 MB boundary.
TEST(Png, PixelBlocksComeZeroedAndHoldTheirPixels)
{
    // Sizes just below, at and just above 2 MB, plus whole RGBA pictures of 750 * 1334 * 4 =
    // 4,002,000 bytes and 1242 * 2208 * 4 = 10,969,344 bytes.
    const size_t sizes[] = {4,
                            4096,
                            (size_t(2) << 20) - 4,
                            size_t(2) << 20,
                            (size_t(2) << 20) + 4,
                            size_t(750) * 1334 * 4,
                            size_t(1242) * 2208 * 4,
                            size_t(3) << 20};
    for (size_t bytes : sizes) {
        SCOPED_TRACE(bytes);
        auto* block = static_cast<unsigned char*>(detail::allocatePixels(bytes));
        ASSERT_NE(block, nullptr);
        // Only blocks of 2 MB or more must be aligned to a 2 MB boundary.
        if (bytes >= (size_t(2) << 20)) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % (size_t(2) << 20), 0u);
        }
        // Sampling every 997th byte, plus the last one, keeps the check short on multi-megabyte
        // blocks.
        for (size_t i = 0; i < bytes; i += 997)
            ASSERT_EQ(block[i], 0) << i;
        EXPECT_EQ(block[bytes - 1], 0);
        // Filling the block shows that every byte up to bytes - 1 can be written.
        std::memset(block, 0xab, bytes);
        EXPECT_EQ(block[bytes - 1], 0xab);
        // freePixels takes the size back along with the pointer.
        detail::freePixels(block, bytes);
    }
    // a picture made again after one was let go is transparent again
    for (int round = 0; round < 2; ++round) {
        // At 1242 * 2208 * 4 bytes this is a large block. Each round fills it with ones, so the
        // second round checks that a new picture of the same size starts at zero rather than
        // holding the first round's pixels.
        auto img = Image::create(1242, 2208, 3);
        EXPECT_EQ(img->pixel(0, 0), 0u);
        EXPECT_EQ(img->pixel(1241, 2207), 0u);
        std::fill(img->mutableData(), img->mutableData() + 1242 * 2208, 0xffffffffu);
    }
}
