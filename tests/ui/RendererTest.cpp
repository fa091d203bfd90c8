/*
 * Renders small view trees to images at a chosen scale and checks single pixels, sampled in
 * points, against expected colours within a tolerance. The helpers build solid coloured boxes,
 * convert point positions to pixels and count dark pixels inside a rectangle. Most tests use the
 * static renderToImage. One test keeps a Renderer object to check what happens to its pixel memory
 * across renders, and the last test writes a PNG snapshot and reads it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "platform/ui/gfx/GraphicsContext.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/support/TestEnv.h"

using namespace ui;

namespace {

const Color kWhite = Color::white();
const Color kRendererTestRed = Color::rgb(0xFF0000);
const Color kBlue = Color::rgb(0x0000FF);
const Color kGreen = Color::rgb(0x00FF00);

// The colour at a point (in points) of an image rendered at its scale.
Color at(const Image& img, double x, double y)
{
    // Multiplies each point coordinate by the image scale and floors the result to find the pixel
    // that holds the point. At scale 2, the point (108.5, 68.5) reads pixel (217, 137).
    return img.colorAt(static_cast<int>(std::floor(x * img.scale())), static_cast<int>(std::floor(y * img.scale())));
}

// Checks each channel on its own against tol, 0.02 by default, so a failure names both the channel
// and the sample's label.
void rendererTestExpectColor(const Color& got, const Color& want, const char* where, double tol = 0.02)
{
    EXPECT_NEAR(got.r, want.r, tol) << where;
    EXPECT_NEAR(got.g, want.g, tol) << where;
    EXPECT_NEAR(got.b, want.b, tol) << where;
    EXPECT_NEAR(got.a, want.a, tol) << where;
}

std::shared_ptr<View> box(const Rect& frame, const Color& bg)
{
    auto v = View::make(frame);
    v->setBackgroundColor(bg);
    return v;
}

// Scales the point rectangle to pixels, truncates its edges and counts the pixels whose red
// channel is below 0.5, which on a white background means dark ink. For example,
// Rect(150,40,40,30) at scale 2 scans x 300 to 379 and y 80 to 139.
int darkPixels(const Image& img, const Rect& r)
{
    int n = 0;
    for (int y = static_cast<int>(r.minY() * img.scale()); y < static_cast<int>(r.maxY() * img.scale()); ++y)
        for (int x = static_cast<int>(r.minX() * img.scale()); x < static_cast<int>(r.maxX() * img.scale()); ++x)
            if (img.colorAt(x, y).r < 0.5)
                ++n;
    return n;
}

} // namespace

TEST(Renderer, BorderedRoundedViewPixels)
{
    auto root = box(Rect(0, 0, 120, 80), kWhite);
    auto card = box(Rect(10, 10, 100, 60), kRendererTestRed);
    card->setCornerRadius(20);
    card->setBorderWidth(4);
    card->setBorderColor(kBlue);
    card->setClipsToBounds(true);
    auto inner = box(Rect(-10, -10, 40, 40), kGreen); // reaches past the rounded corner
    card->addSubview(inner);
    root->addSubview(card);

    // At scale 2, the 120 x 80 point root gives 240 x 160 pixels.
    auto img = Renderer::renderToImage(*root, 2);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixelWidth(), 240);
    EXPECT_EQ(img->pixelHeight(), 160);
    // (11,11) lies inside the card's frame but outside its 20-point corner arc, so it shows the
    // white root.
    rendererTestExpectColor(at(*img, 11, 11), kWhite, "outside the rounded corner");
    rendererTestExpectColor(at(*img, 108.5, 68.5), kWhite, "outside the far corner");
    // The border is 4 points wide. x 11 is one point inside the card's left edge at 10, and y 68.5
    // is 1.5 points above its bottom edge at 70.
    rendererTestExpectColor(at(*img, 11, 40), kBlue, "left border");
    rendererTestExpectColor(at(*img, 60, 68.5), kBlue, "bottom border");
    rendererTestExpectColor(at(*img, 60, 40), kRendererTestRed, "fill");
    // The green subview covers root points 0 to 40. (25,25) lies inside the rounded card and past
    // the border. (5,5) lies outside the card, so it is clipped away.
    rendererTestExpectColor(at(*img, 25, 25), kGreen, "clipped subview inside");
    rendererTestExpectColor(at(*img, 5, 5), kWhite, "subview clipped away");
}

TEST(Renderer, AlphaTransformAndHiddenViews)
{
    auto root = box(Rect(0, 0, 100, 100), kWhite);
    auto half = box(Rect(0, 0, 50, 50), kRendererTestRed);
    half->setAlpha(0.5);
    auto child = box(Rect(0, 0, 20, 20), kRendererTestRed); // overlapping parts count once
    half->addSubview(child);
    root->addSubview(half);
    auto hidden = box(Rect(0, 50, 50, 50), kBlue);
    hidden->setHidden(true);
    root->addSubview(hidden);
    // a 40 × 10 bar turned a quarter: it stands 10 wide and 40 high around its centre
    auto bar = box(Rect(55, 70, 40, 10), kGreen);
    bar->setTransform(AffineTransform::rotation(std::numbers::pi / 2));
    root->addSubview(bar);

    auto img = Renderer::renderToImage(*root, 1);
    // Red at 0.5 over white mixes to (1, 0.5, 0.5). Getting the same value where the child
    // overlaps shows that the group is composited once.
    rendererTestExpectColor(at(*img, 10, 10), Color{1, 0.5, 0.5, 1}, "half red over white, child inside the group",
                            0.03);
    rendererTestExpectColor(at(*img, 40, 40), Color{1, 0.5, 0.5, 1}, "half red over white", 0.03);
    rendererTestExpectColor(at(*img, 25, 75), kWhite, "hidden view");
    // The bar's centre is (75,75). Turned a quarter, it covers x 70 to 80 and y 55 to 95, so
    // (75,56) and (75,93) fall on it and (60,75) falls beside it.
    rendererTestExpectColor(at(*img, 75, 56), kGreen, "rotated bar, top");
    rendererTestExpectColor(at(*img, 75, 93), kGreen, "rotated bar, bottom");
    rendererTestExpectColor(at(*img, 60, 75), kWhite, "beside the rotated bar");
}

TEST(Renderer, ImagesByContentMode)
{
    auto square = Image::fromColor(kRendererTestRed, {10, 10}, 1);
    // The 10 x 10 image sits in a 100 x 50 view. AspectFit scales it to 50 x 50 across x 25 to 75.
    // Center keeps it at x 45 to 55 and y 20 to 30. Top puts it at x 45 to 55 and y 0 to 10. Left
    // puts it at x 0 to 10 and y 20 to 30.
    struct Case {
        ContentMode mode;
        Point red;
        Point clear;
    } cases[] = {
        {ContentMode::ScaleToFill, {2, 2}, {-1, -1}},
        {ContentMode::ScaleAspectFit, {50, 25}, {10, 25}},
        {ContentMode::ScaleAspectFill, {2, 2}, {-1, -1}},
        {ContentMode::Center, {50, 25}, {40, 25}},
        {ContentMode::Top, {50, 2}, {50, 20}},
        {ContentMode::Left, {2, 25}, {20, 25}},
    };
    for (const auto& c : cases) {
        // Tags failures with the mode's integer value, because every mode goes through the same
        // assertions.
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto root = box(Rect(0, 0, 100, 50), kWhite);
        auto iv = View::make<ImageView>(Rect(0, 0, 100, 50));
        iv->setImage(square);
        iv->setContentMode(c.mode);
        root->addSubview(iv);
        auto img = Renderer::renderToImage(*root, 1);
        rendererTestExpectColor(at(*img, c.red.x, c.red.y), kRendererTestRed, "image");
        // A negative x marks modes that cover the whole view, so no outside sample is checked for
        // them.
        if (c.clear.x >= 0)
            rendererTestExpectColor(at(*img, c.clear.x, c.clear.y), kWhite, "outside the image");
    }
}

TEST(Renderer, StretchableImageKeepsItsCaps)
{
    // 3 × 3: blue frame of one pixel around a red centre
    auto src = Image::create(3, 3, 1);
    // Index 4 is the centre of the row-major 3 x 3 grid, and the other eight pixels form the
    // frame.
    for (int i = 0; i < 9; ++i)
        src->mutableData()[i] = i == 4 ? 0xFFFF0000u : 0xFF0000FFu;
    // One-pixel caps on each side stay fixed while the centre stretches. Since the source has
    // scale 1, each cap spans one point, so 0.25 and 29.75 fall in caps while 1.5 and 28.5 fall in
    // the stretched centre.
    auto stretch = src->resizable({1, 1, 1, 1});
    auto root = box(Rect(0, 0, 30, 20), kWhite);
    auto iv = View::make<ImageView>(Rect(0, 0, 30, 20));
    iv->setImage(stretch);
    root->addSubview(iv);
    auto img = Renderer::renderToImage(*root, 2);
    rendererTestExpectColor(at(*img, 0.25, 0.25), kBlue, "corner");
    rendererTestExpectColor(at(*img, 15, 0.25), kBlue, "top edge stays one point");
    rendererTestExpectColor(at(*img, 15, 1.5), kRendererTestRed, "middle stretched");
    rendererTestExpectColor(at(*img, 28.5, 10), kRendererTestRed, "middle reaches the right cap");
    rendererTestExpectColor(at(*img, 29.75, 10), kBlue, "right cap");
}

TEST(Renderer, LabelTextAndStatusBarDrawInk)
{
    auto window = View::make<Window>(Rect(0, 0, 200, 100));
    window->setBackgroundColor(kWhite);
    auto label = View::make<Label>(Rect(10, 40, 180, 30));
    label->setFont(Font::system(16));
    label->setText("澜屿视频 Lanyu");
    window->addSubview(label);

    auto img = Renderer::renderToImage(*window, 2);
    // More than 200 dark pixels inside the label's frame show that text was drawn.
    EXPECT_GT(darkPixels(*img, Rect(10, 40, 180, 30)), 200);
    EXPECT_EQ(darkPixels(*img, Rect(150, 40, 40, 30)), 0); // the text ends before
    // The window draws ink into its top 20-point strip, and hiding the status bar leaves that
    // strip without any dark pixel.
    EXPECT_GT(darkPixels(*img, Rect(0, 0, 200, 20)), 50); // time and battery

    window->setStatusBarHidden(true);
    img = Renderer::renderToImage(*window, 2);
    EXPECT_EQ(darkPixels(*img, Rect(0, 0, 200, 20)), 0);
}

TEST(Renderer, ClearRangesOfAttributedTextStayInvisible)
{
    // "点击登录" with its first two characters clear and the last two red
    AttributedString text("点击登录");
    text.setColor({0, 2}, Color::clear());
    text.setColor({2, 2}, kRendererTestRed);
    auto root = box(Rect(0, 0, 100, 30), kWhite);
    auto label = View::make<Label>(Rect(0, 0, 100, 30));
    label->setFont(Font::system(20)); // one em per character: 20 points each
    label->setTextColor(kBlue);
    label->setAttributedText(text);
    root->addSubview(label);
    auto img = Renderer::renderToImage(*root, 2);
    // At scale 2 each 20-point character spans 40 pixels. Pixels 0 to 79 hold the clear characters
    // and 80 to 159 the red ones. Any pixel in the first span whose channel sum drops below 2.9
    // counts as ink, and none may appear even though the label's own colour is blue.
    int inked = 0, red = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            Color c = img->colorAt(x, y);
            if (x < 80 && c.r + c.g + c.b < 2.9)
                ++inked;
            if (x >= 80 && x < 160 && c.r > 0.9 && c.g < 0.5 && c.b < 0.5)
                ++red;
        }
    }
    EXPECT_EQ(inked, 0);
    EXPECT_GT(red, 50);
}

TEST(Renderer, LayerShadowFallsBelowTheView)
{
    auto root = box(Rect(0, 0, 60, 60), kWhite);
    auto card = box(Rect(10, 10, 40, 30), kBlue);
    card->setShadowColor(Color::black());
    card->setShadowOpacity(0.5);
    card->setShadowOffset({0, 6});
    // With radius 0 the shadow has a hard edge. The card covers y 10 to 40 and its shadow, shifted
    // 6 points down, covers 16 to 46, so y 43 shows only shadow: black at 0.5 over white gives
    // grey 0.5. y 50 is past the shadow and x 5 is beside it.
    card->setShadowRadius(0);
    root->addSubview(card);
    auto img = Renderer::renderToImage(*root, 1);
    rendererTestExpectColor(at(*img, 30, 43), Color{0.5, 0.5, 0.5, 1}, "shadow under the card", 0.03);
    rendererTestExpectColor(at(*img, 30, 20), kBlue, "card over its shadow");
    rendererTestExpectColor(at(*img, 30, 50), kWhite, "past the shadow");
    rendererTestExpectColor(at(*img, 5, 43), kWhite, "beside the shadow");
}

TEST(Renderer, ReusesItsBufferOnlyWhenReleased)
{
    auto root = box(Rect(0, 0, 10, 10), kRendererTestRed);
    Renderer r;
    auto first = r.render(*root, 1);
    const uint32_t* pixels = first->data();
    auto second = r.render(*root, 1);
    // While the first image is still held, the second render must use different pixel memory.
    EXPECT_NE(second->data(), pixels); // the first is still held
    first.reset();
    second.reset();
    // Once both images are released the renderer may hand out earlier memory again, and the third
    // image must still hold freshly drawn pixels.
    auto third = r.render(*root, 1);
    EXPECT_EQ(third->pixel(5, 5), 0xFFFF0000u);
}

TEST(Snapshot, WritesAReadablePng)
{
    testsupport::TempHome home;
    auto root = box(Rect(0, 0, 30, 20), kBlue);
    std::string path = home.path() + "/shot.png";
    // At scale 2 the 30 x 20 view is written as 60 x 40 pixels. Reading the file back checks that
    // size and the pixel at (30,20).
    ASSERT_TRUE(snapshot(*root, path, 2));
    auto back = Image::fromFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 60);
    EXPECT_EQ(back->pixelHeight(), 40);
    EXPECT_EQ(back->pixel(30, 20), 0xFF0000FFu);
    // A path inside a folder that does not exist makes snapshot return false.
    EXPECT_FALSE(snapshot(*root, home.path() + "/no/such/folder/shot.png", 1));
}
