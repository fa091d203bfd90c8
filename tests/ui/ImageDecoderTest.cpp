/*
 * These tests feed pictures generated by the imagetest helpers to ImageDecoder and Image::decode,
 * so every expected size and colour is known in advance. They check format sniffing, decoded size
 * and colour per format, premultiplied alpha, GIF frames with their delays, refusal of cut,
 * corrupt or oversized input, the animation pixel budget, and reduction of large pictures to a
 * bound. Further Image tests cover solid-colour images, resizable caps sharing pixels, blur with
 * tint and saturation, and named artwork from resources.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/DeviceProfile.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/gfx/ImageDecoder.h"
#include "tests/ui/ImageTestSupport.h"

using namespace ui;
using imagetest::Rgba;

namespace {

// Color channels run from 0 to 1 and are scaled by 255 to compare with Rgba bytes. Colour channels
// use the caller's tolerance (6 for lossy JPEG), while alpha is always held to 1.
void expectColor(const Image& img, int x, int y, Rgba want, double tolerance)
{
    Color c = img.colorAt(x, y);
    EXPECT_NEAR(c.r * 255, want.r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(c.g * 255, want.g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(c.b * 255, want.b, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(c.a * 255, want.a, 1) << "at " << x << "," << y;
}

} // namespace

TEST(ImageDecoder, EachFormatDecodesToItsSizeAndColour)
{
    const Rgba orange{240, 120, 30, 255};
    struct Case {
        const char* name;
        std::string bytes;
        ImageFormat format;
        double tolerance;
    } cases[] = {
        {"png", imagetest::png(7, 5, orange), ImageFormat::Png, 0.5},
        {"jpeg", imagetest::jpeg(16, 8, orange), ImageFormat::Jpeg, 6},
        {"webp", imagetest::webp(9, 4, orange), ImageFormat::WebP, 0.5},
        {"gif", imagetest::gif(6, 3, {orange}, {10}), ImageFormat::Gif, 0.5},
    };
    // Pixel sizes parallel to cases, matched by index.
    int sizes[][2] = {{7, 5}, {16, 8}, {9, 4}, {6, 3}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(ImageDecoder::sniff(cases[i].bytes), cases[i].format);
        // At scale 2 the point size is half the pixel size, so 7 x 5 pixels give 3.5 x 2.5 points.
        auto img = Image::decode(cases[i].bytes, 2);
        ASSERT_TRUE(img);
        EXPECT_EQ(img->pixelWidth(), sizes[i][0]);
        EXPECT_EQ(img->pixelHeight(), sizes[i][1]);
        EXPECT_EQ(img->size(), (Size{sizes[i][0] / 2.0, sizes[i][1] / 2.0}));
        // A GIF of one frame is not an animation.
        EXPECT_FALSE(img->isAnimated());
        // The centre pixel, for example (3,2) for the 7 x 5 PNG.
        expectColor(*img, sizes[i][0] / 2, sizes[i][1] / 2, orange, cases[i].tolerance);
    }
}

TEST(ImageDecoder, TranslucentPngIsPremultiplied)
{
    auto img = Image::decode(imagetest::png(2, 2, {255, 0, 0, 128}));
    ASSERT_TRUE(img);
    // Pixels are premultiplied ARGB: alpha 128 sits in the top byte, and red 255 scaled by 128/255
    // gives 128 in the next byte.
    uint32_t p = img->pixel(1, 1);
    EXPECT_EQ(p >> 24, 128u);
    EXPECT_EQ((p >> 16) & 0xff, 128u);
    // colorAt undoes the premultiplication, giving back red 255 at alpha 128 within 2.
    expectColor(*img, 0, 0, {255, 0, 0, 128}, 2);
}

TEST(ImageDecoder, GifKeepsEveryFrameAndItsDelay)
{
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255};
    auto img = Image::decode(imagetest::gif(5, 4, {red, blue, green}, {20, 50, 0}));
    ASSERT_TRUE(img);
    ASSERT_TRUE(img->isAnimated());
    ASSERT_EQ(img->frames().size(), 3u);
    ASSERT_EQ(img->frameDelays().size(), 3u);
    // GIF delays are in hundredths of a second, so 20 becomes 0.2 s and 50 becomes 0.5 s.
    EXPECT_DOUBLE_EQ(img->frameDelays()[0], 0.2);
    EXPECT_DOUBLE_EQ(img->frameDelays()[1], 0.5);
    EXPECT_DOUBLE_EQ(img->frameDelays()[2], 0.1); // no delay plays at 100 ms
    // 0.2 + 0.5 + 0.1 gives 0.8 seconds.
    EXPECT_DOUBLE_EQ(img->duration(), 0.8);
    expectColor(*img->frames()[1], 2, 2, blue, 0.5);
    expectColor(*img->frames()[2], 4, 3, green, 0.5);
    // drawn still, it is its first frame
    expectColor(*img, 0, 0, red, 0.5);
    // Three frames of 5 x 4 pixels at 4 bytes each give 240 bytes; the still image counts no
    // pixels beyond its frames.
    EXPECT_EQ(img->byteCost(), 3u * 5 * 4 * 4);
}

TEST(ImageDecoder, BadInputGivesNothing)
{
    std::string png = imagetest::png(40, 40, {10, 200, 30, 255});
    std::string gif = imagetest::gif(8, 8, {{1, 2, 3, 255}}, {10});
    // PNG's width and height follow the 8-byte signature and the IHDR chunk's length and type, at
    // bytes 16 to 23, big-endian.
    std::string huge = png;
    // a header claiming 100000 × 100000 pixels
    huge[16] = 0, huge[17] = 1, huge[18] = static_cast<char>(0x86), huge[19] = static_cast<char>(0xA0);
    huge[20] = 0, huge[21] = 1, huge[22] = static_cast<char>(0x86), huge[23] = static_cast<char>(0xA0);
    // two 1 × 1 frames on a 6000 × 6000 screen: every frame is built screen-sized, so the
    // total is over the limit and refused before decoding
    std::string flood = imagetest::gif(1, 1, {{9, 9, 9, 255}, {8, 8, 8, 255}}, {1, 1});
    // GIF's logical screen width and height are little-endian 16-bit values at bytes 6 to 9.
    flood[6] = static_cast<char>(6000 & 0xff), flood[7] = static_cast<char>(6000 >> 8);
    flood[8] = static_cast<char>(6000 & 0xff), flood[9] = static_cast<char>(6000 >> 8);
    // Every case must decode to nothing: empty and non-picture bytes, PNGs cut at half, inside the
    // header and at the bare signature, the oversized PNG and GIF, a cut GIF, and WebP and JPEG
    // headers with no data after them.
    std::string cases[] = {
        flood,
        "",
        "not a picture",
        png.substr(0, png.size() / 2),
        png.substr(0, 20),
        png.substr(0, 8),
        huge,
        gif.substr(0, 10),
        std::string("RIFF\x10\0\0\0WEBPVP8 ", 16),
        std::string("\xff\xd8\xff\xe0", 4),
    };
    for (const auto& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(Image::decode(bytes), nullptr);
    }
}

// Every frame of an animation is built at the screen size the header gives, so frames x
// pixels is held to a budget made for a phone; a still picture has a larger one.
TEST(ImageDecoder, AnimationsAreHeldToAFramesTimesPixelsBudget)
{
    // Builds a GIF of 1 x 1 frames whose logical screen is side x side, so each frame is built at
    // that size.
    auto onScreen = [](int side, int frames) {
        std::vector<imagetest::Rgba> colours(static_cast<size_t>(frames), imagetest::Rgba{9, 9, 9, 255});
        std::string gif = imagetest::gif(1, 1, colours, std::vector<int>(static_cast<size_t>(frames), 5));
        gif[6] = static_cast<char>(side & 0xff), gif[7] = static_cast<char>(side >> 8);
        gif[8] = static_cast<char>(side & 0xff), gif[9] = static_cast<char>(side >> 8);
        return gif;
    };
    ASSERT_EQ(ImageDecoder::kMaxAnimationPixels, 12LL * 1000 * 1000);
    struct Case {
        int side;
        int frames;
        bool decoded;
    };
    const Case cases[] = {
        {1732, 4, true}, // 11,999,296 pixels in all
        {1733, 4, false}, // 12,013,156
        {2000, 4, false}, // 16 million
        {2000, 1, true}, // a still picture of 4 million pixels
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.side) + " x " + std::to_string(c.frames));
        auto img = Image::decode(onScreen(c.side, c.frames));
        // Decoding must succeed exactly when side squared times frames stays within the budget,
        // while a single frame is held to the larger still-picture limit.
        EXPECT_EQ(img != nullptr, c.decoded);
        if (img) {
            // The width is the screen side, not the 1 x 1 frame, which shows that frames are built
            // at the screen size.
            EXPECT_EQ(img->pixelWidth(), c.side);
        }
    }
}

TEST(ImageDecoder, FlippedBytesNeverCrash)
{
    std::string inputs[] = {imagetest::png(16, 16, {1, 2, 3, 255}), imagetest::jpeg(16, 16, {9, 8, 7, 255}),
                            imagetest::gif(4, 4, {{1, 1, 1, 255}, {2, 2, 2, 255}}, {5, 5}),
                            imagetest::webp(8, 8, {5, 5, 5, 255})};
    for (const auto& good : inputs) {
        // One byte in every three is flipped with XOR 0x5A, one at a time; any picture that still
        // decodes must have a positive width.
        for (size_t at = 0; at < good.size(); at += 3) {
            std::string bad = good;
            bad[at] = static_cast<char>(bad[at] ^ 0x5A);
            auto img = Image::decode(bad); // a result or nothing, never a crash
            if (img) {
                EXPECT_GT(img->pixelWidth(), 0);
            }
        }
    }
}

TEST(Image, FromColourFillsWholePixels)
{
    // 3 x 2 points at scale 2 give 6 x 4 pixels; (5,3) is the last pixel.
    auto img = Image::fromColor(Color::rgb(0xF54343), {3, 2}, 2);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixelWidth(), 6);
    EXPECT_EQ(img->pixelHeight(), 4);
    EXPECT_EQ(img->pixel(5, 3), 0xFFF54343u);
    // With no size or scale given the image is 1 x 1 point, and a clear colour stores the all-zero
    // pixel.
    auto one = Image::fromColor(Color::clear());
    EXPECT_EQ(one->size(), (Size{1, 1}));
    EXPECT_EQ(one->pixel(0, 0), 0u);
}

TEST(Image, ResizableSharesPixelsAndKeepsCaps)
{
    auto img = Image::fromColor(Color::black(), {9, 9});
    // resizable returns a new image carrying the cap insets; the original stays plain and both
    // point at the same pixel buffer.
    auto stretch = img->resizable({0, 4, 0, 4});
    EXPECT_TRUE(stretch->isResizable());
    EXPECT_FALSE(img->isResizable());
    EXPECT_EQ(stretch->capInsets(), (EdgeInsets{0, 4, 0, 4}));
    EXPECT_EQ(stretch->data(), img->data());
}

TEST(Image, BlurSpreadsAnEdgeAndTints)
{
    base::DeviceProfile profile = base::DeviceProfile::current();
    profile.scale = 1;
    base::DeviceProfile previous = base::DeviceProfile::current();
    // The current profile is switched to scale 1 for the blurs and put back at the end.
    base::DeviceProfile::setCurrent(profile);

    // left half black, right half white
    auto img = Image::create(40, 10, 1);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x)
            img->mutableData()[y * 40 + x] = x < 20 ? 0xFF000000u : 0xFFFFFFFFu;

    // Radius 4, no tint, saturation 1 leaves colours as they are.
    auto blurred = img->blurred(4, std::nullopt, 1);
    ASSERT_TRUE(blurred);
    EXPECT_EQ(blurred->pixelWidth(), 40);
    // far from the edge the colours stay, at the edge they meet half way
    EXPECT_NEAR(blurred->colorAt(1, 5).r, 0, 0.01);
    EXPECT_NEAR(blurred->colorAt(38, 5).r, 1, 0.01);
    // The black-white edge lies between x 19 and 20, so pixel 20 lands near half grey; three
    // pixels left of the edge already holds some white.
    EXPECT_NEAR(blurred->colorAt(20, 5).r, 0.5, 0.12);
    EXPECT_GT(blurred->colorAt(17, 5).r, 0.05);

    // white tint at 0.5 over black gives grey; saturation 0 makes colours grey
    auto tinted = Image::fromColor(Color::black(), {4, 4})->blurred(0, Color::white(1, 0.5), 1);
    EXPECT_NEAR(tinted->colorAt(2, 2).r, 0.5, 0.01);
    // At saturation 0, pure red becomes a grey whose level is red's weight in Rec. 709 luminance,
    // about 0.2126.
    auto grey = Image::fromColor(Color::rgb(0xFF0000), {8, 8})->blurred(1, std::nullopt, 0);
    Color g = grey->colorAt(4, 4);
    EXPECT_NEAR(g.r, g.g, 0.02);
    EXPECT_NEAR(g.g, g.b, 0.02);
    EXPECT_NEAR(g.r, 0.2126, 0.02);

    base::DeviceProfile::setCurrent(previous);
}

TEST(Image, NamedArtworkComesFromResources)
{
    // The name is looked up in resources. A second lookup returns the same cached object, an
    // unknown name gives null, and a name with ".." is refused.
    auto img = Image::named("home_normal_default");
    ASSERT_TRUE(img);
    EXPECT_GT(img->size().width, 0);
    EXPECT_GT(img->size().height, 0);
    EXPECT_EQ(Image::named("home_normal_default"), img); // cached
    EXPECT_EQ(Image::named("no_such_artwork"), nullptr);
    EXPECT_EQ(Image::named("../../etc/passwd"), nullptr);
}

// A picture larger than what shows it is decoded to the smallest size that still covers
// the bound, keeping its aspect; JPEG and WebP scale while decoding.
TEST(ImageDecoder, ReducesToCoverTheBound)
{
    struct Case {
        int w, h;
        PixelBound bound;
        PixelBound expected;
    };
    // The result is the smallest size keeping the aspect that covers both bound sides. A 4400
    // square fitted to width 750 is 750 x 750, which already covers 422. 4400 x 2200 needs height
    // 750, so width becomes 1500. 3 x 2 into 1 x 1 needs height 1, giving width 1.5, rounded up to
    // 2.
    const Case sizes[] = {
        {4400, 4400, {750, 422}, {750, 750}}, // a square picture in a wide row
        {4400, 2200, {750, 750}, {1500, 750}}, // a wide picture in a square
        {4400, 4400, {}, {4400, 4400}}, // no bound: its own size
        {600, 400, {750, 422}, {600, 400}}, // never enlarged
        {4400, 100, {750, 422}, {4400, 100}}, // one side already under the bound
        {3, 2, {1, 1}, {2, 1}}, // rounded up, never to nothing
    };
    for (const auto& c : sizes) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(ImageDecoder::reducedSize(c.w, c.h, c.bound), c.expected);
    }

    const imagetest::Rgba teal{0, 128, 128, 255};
    const std::pair<const char*, std::string> formats[] = {
        {"jpeg", imagetest::jpeg(1600, 1200, teal)},
        {"png", imagetest::png(1600, 1200, teal)},
        {"webp", imagetest::webp(1600, 1200, teal)},
    };
    for (const auto& [name, bytes] : formats) {
        SCOPED_TRACE(name);
        // Scale 1 with bound 300 x 150: width 300 drives the reduction of 1600 x 1200, giving 300
        // x 225, which covers the 150 height.
        auto img = ImageDecoder::decode(bytes, 1, {300, 150});
        ASSERT_TRUE(img);
        EXPECT_EQ(img->pixelWidth(), 300);
        EXPECT_EQ(img->pixelHeight(), 225);
        EXPECT_EQ(img->sourcePixelWidth(), 1600);
        EXPECT_EQ(img->sourcePixelHeight(), 1200);
        EXPECT_TRUE(img->isReduced());
        Color c = img->colorAt(150, 112);
        EXPECT_NEAR(c.g, 128 / 255.0, 0.03);
        EXPECT_NEAR(c.r, 0, 0.03);
        // Without a bound the picture decodes whole and is not marked reduced.
        auto whole = ImageDecoder::decode(bytes);
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->pixelWidth(), 1600);
        EXPECT_FALSE(whole->isReduced());
    }
    // a JPEG cut short is no picture, whatever the bound
    std::string jpeg = imagetest::jpeg(64, 64, teal);
    EXPECT_EQ(ImageDecoder::decode(jpeg.substr(0, jpeg.size() * 2 / 3), 1, {16, 16}), nullptr);
    // an animation keeps its size
    auto gif = ImageDecoder::decode(imagetest::gif(40, 40, {{1, 1, 1, 255}, {2, 2, 2, 255}}, {5, 5}), 1, {4, 4});
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->pixelWidth(), 40);
}
