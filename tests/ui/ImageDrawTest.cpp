/*
 * These tests draw through GraphicsContext into images and check the pixels as premultiplied ARGB
 * words, where 0 is transparent. They cover how point rectangles land on pixels at each scale,
 * refusal of empty sizes and bad scales, drawing over an existing image with alpha, drawing raw
 * pixel buffers scaled into a rectangle, and faded and darkened copies keeping caps. A final round
 * trip writes PNG files and reads them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/ui/gfx/GraphicsContext.h"
#include "platform/ui/gfx/Image.h"

using namespace ui;

namespace {

// Opaque red as a premultiplied ARGB word.
constexpr uint32_t kRed = 0xFFFF0000u;

// Whether the pixel is the colour, or (false) left transparent.
void expectPixel(const Image& img, int x, int y, uint32_t want)
{
    EXPECT_EQ(img.pixel(x, y), want) << "at " << x << "," << y << " of " << img.pixelWidth() << "x" << img.pixelHeight()
                                     << " @" << img.scale();
}

} // namespace

TEST(ImageDraw, RectLandsOnThePixelsOfItsPointsAtEachScale)
{
    struct Case {
        Size size;
        double scale;
        int pixelWidth, pixelHeight;
    };
    // whole and fractional point sizes; pixels round up
    for (const Case& c : std::vector<Case>{
             {{10, 5}, 1, 10, 5},
             {{10, 5}, 2, 20, 10},
             {{10, 5}, 3, 30, 15},
             {{10.25, 5.5}, 2, 21, 11},
             {{6.1, 5}, 3, 19, 15},
         }) {
        auto img = Image::draw(c.size, c.scale, [](GraphicsContext& ctx) {
            EXPECT_DOUBLE_EQ(ctx.alpha(), 1);
            ctx.fillRect(Rect(2, 1, 3, 2), Color::rgb(0xFF0000));
        });
        ASSERT_TRUE(img);
        EXPECT_EQ(img->pixelWidth(), c.pixelWidth);
        EXPECT_EQ(img->pixelHeight(), c.pixelHeight);
        EXPECT_EQ(img->scale(), c.scale);
        // The scales here are whole numbers, so the rectangle's edges fall on whole pixels.
        int s = static_cast<int>(c.scale);
        // the rectangle's first and last pixels, and the ones just outside each edge
        expectPixel(*img, 2 * s, 1 * s, kRed);
        expectPixel(*img, 5 * s - 1, 3 * s - 1, kRed);
        expectPixel(*img, 2 * s - 1, 1 * s, 0);
        expectPixel(*img, 5 * s, 1 * s, 0);
        expectPixel(*img, 2 * s, 1 * s - 1, 0);
        expectPixel(*img, 2 * s, 3 * s, 0);
        expectPixel(*img, 0, 0, 0);
    }
}

TEST(ImageDraw, EmptySizeOrBadScaleGivesNothing)
{
    int calls = 0;
    auto count = [&](GraphicsContext&) { ++calls; };
    double nan = std::numeric_limits<double>::quiet_NaN();
    // Each pair is refused: a zero or negative width or height, a zero, negative or NaN scale, a
    // NaN size, or a width of 1e9 points.
    for (auto [size, scale] : std::vector<std::pair<Size, double>>{{{0, 5}, 2},
                                                                   {{5, 0}, 2},
                                                                   {{-1, 5}, 1},
                                                                   {{5, 5}, 0},
                                                                   {{5, 5}, -2},
                                                                   {{5, 5}, nan},
                                                                   {{nan, 5}, 1},
                                                                   {{1e9, 1}, 1}})
        EXPECT_EQ(Image::draw(size, scale, count), nullptr) << size.width << "x" << size.height << " @" << scale;
    // A refused size or scale never calls the drawing function.
    EXPECT_EQ(calls, 0);
    // no drawing function: a transparent image of the size
    auto blank = Image::draw({2, 2}, 2, nullptr);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->pixelWidth(), 4);
    expectPixel(*blank, 3, 3, 0);
}

TEST(ImageDraw, DrawOverKeepsWhatIsThereAndAppliesTheAlpha)
{
    // 4 x 4 points at scale 2 give 8 x 8 blue pixels; the red fill covers the left 2 points,
    // pixels 0 to 3.
    auto img = Image::fromColor(Color::rgb(0x0000FF), {4, 4}, 2);
    img->drawOver([](GraphicsContext& ctx) {
        ctx.setAlpha(0.5);
        ctx.fillRect(Rect(0, 0, 2, 4), Color::rgb(0xFF0000));
    });
    // Red at alpha 0.5 over blue leaves 0.5 red and 0.5 blue.
    Color mixed = img->colorAt(1, 1);
    EXPECT_NEAR(mixed.r, 0.5, 0.01);
    EXPECT_NEAR(mixed.b, 0.5, 0.01);
    // Pixel 4 lies just right of the filled area and stays blue.
    expectPixel(*img, 4, 0, 0xFF0000FFu);
}

TEST(ImageDraw, PixelsHeldElsewhereScaleIntoTheRectangle)
{
    // 2 × 1 pixels (red, blue) with padding at the end of the row
    std::vector<uint32_t> row{0xFFFF0000u, 0xFF0000FFu, 0x12345678u};
    // The rows are 12 bytes apart: two 4-byte pixels and one word of padding.
    auto* bytes = reinterpret_cast<const unsigned char*>(row.data());
    auto img = Image::draw({8, 4}, 1, [&](GraphicsContext& ctx) {
        // Two source pixels stretched over x 2 to 6 put red on 2 to 3 and blue on 4 to 5, with x 1
        // and 6 outside.
        ctx.drawPixels(bytes, 2, 1, 12, Rect(2, 0, 4, 4));
        // A stride of 4 bytes is shorter than two 4-byte pixels, so this call draws nothing.
        ctx.drawPixels(bytes, 2, 1, 4, Rect(0, 0, 8, 4)); // a stride shorter than the row: nothing
        ctx.drawPixels(nullptr, 2, 1, 12, Rect(0, 0, 8, 4));
    });
    ASSERT_TRUE(img);
    expectPixel(*img, 2, 1, kRed);
    expectPixel(*img, 5, 2, 0xFF0000FFu);
    expectPixel(*img, 1, 1, 0);
    expectPixel(*img, 6, 1, 0);
}

TEST(ImageDraw, FadedAndDarkenedCopiesKeepCapsAndTransparency)
{
    // White over the left half of 4 x 2 pixels; the right half stays transparent.
    auto src = Image::draw({4, 2}, 1, [](GraphicsContext& ctx) { ctx.fillRect(Rect(0, 0, 2, 2), Color::white()); });
    ASSERT_TRUE(src);
    auto stretch = src->resizable({0, 1, 0, 1});
    auto faded = stretch->faded(0.5);
    auto dark = stretch->darkened(0.5);
    // Both copies keep the cap insets but own new pixels, and transparent pixels stay 0.
    for (const auto& img : {faded, dark}) {
        EXPECT_TRUE(img->isResizable());
        EXPECT_EQ(img->capInsets(), (EdgeInsets{0, 1, 0, 1}));
        EXPECT_NE(img->data(), src->data());
        expectPixel(*img, 3, 1, 0); // transparent stays transparent
    }
    Color f = faded->colorAt(0, 0), d = dark->colorAt(0, 0);
    // Fading halves alpha and keeps the colour; darkening halves the colour and keeps alpha.
    EXPECT_NEAR(f.a, 0.5, 0.01);
    EXPECT_NEAR(f.r, 1, 0.01);
    EXPECT_NEAR(d.a, 1, 0.01);
    EXPECT_NEAR(d.r, 0.5, 0.01);
    expectPixel(*src, 0, 0, 0xFFFFFFFFu); // the source is untouched
}

// Pictures written as PNG files read back as they were: opaque ones exactly, translucent ones
// within the rounding of taking the premultiplied colour apart, transparent ones as nothing;
// a file that cannot be written leaves nothing behind.
TEST(ImageDraw, WrittenPngFilesReadBackAsDrawn)
{
    // The process id in the folder name keeps parallel test runs apart.
    const std::string dir = ::testing::TempDir() + "/png-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        std::vector<uint32_t> pixels; // premultiplied ARGB, 3 x 2
    };
    const Case cases[] = {
        {"opaque", {0xFFD8262Cu, 0xFF000000u, 0xFFFFFFFFu, 0xFF102030u, 0xFF7F7F7Fu, 0xFF010203u}},
        {"translucent", {0x80400000u, 0x01010101u, 0xFEFE0000u, 0x00000000u, 0x40101010u, 0xFF00FF00u}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto img = Image::create(3, 2);
        std::copy(c.pixels.begin(), c.pixels.end(), img->mutableData());
        const std::string path = dir + "/" + c.name + ".png";
        ASSERT_TRUE(img->writePng(path));
        EXPECT_FALSE(std::filesystem::exists(path + ".part"));
        auto back = Image::fromFile(path);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->pixelWidth(), 3);
        ASSERT_EQ(back->pixelHeight(), 2);
        for (int i = 0; i < 6; ++i) {
            const uint32_t want = c.pixels[static_cast<size_t>(i)], got = back->data()[i];
            // Alpha must come back exactly. Colour channels must match exactly when opaque and
            // within 1 otherwise, from rounding when the premultiplied values are taken apart.
            EXPECT_EQ(got >> 24, want >> 24) << "pixel " << i;
            for (int shift : {16, 8, 0})
                EXPECT_NEAR(static_cast<int>((got >> shift) & 0xff), static_cast<int>((want >> shift) & 0xff),
                            (want >> 24) == 0xff ? 0 : 1)
                    << "pixel " << i << " shift " << shift;
        }
    }
    // Writing into a folder that does not exist fails, and the folder is not created.
    EXPECT_FALSE(Image::create(3, 2)->writePng(dir + "/missing/folder.png"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/missing"));
    std::filesystem::remove_all(dir);
}
