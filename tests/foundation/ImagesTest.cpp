/*
 * Checks the image helpers end to end: a screenshot of the key window, stretchable cap insets on a
 * current and an old system version, rescaling to the screen, reading package pictures with the
 * @2x form preferred and escaping paths refused, and drawn rounded, coloured and clear images. The
 * fixture builds solid-colour images, checks single pixels with a labelled failure message, and
 * switches the current device profile. Tests that switch the profile do so mid-test, so the checks
 * before the switch run on the fixture's starting profile.
 */
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/ImageStretch.h"
#include "app/foundation/ImageWiRoundedRectImage.h"
#include "platform/base/AppHome.h"
#include "platform/base/Files.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/Window.h"
#include "tests/foundation/FoundationTest.h"

namespace {

class Images : public FoundationTest {
protected:
    // Fills exactly w*h words, so w and h are pixel counts. The size checks later rely on this:
    // 40×20 at scale 2 is a 20×10-point image.
    static std::shared_ptr<ui::Image> filled(int w, int h, double scale, uint32_t argb)
    {
        auto image = ui::Image::create(w, h, scale);
        std::fill(image->mutableData(), image->mutableData() + w * h, argb);
        return image;
    }

    // The failure message carries the label and coordinates, so a miss inside a loop still says
    // which pixel failed.
    static void expectPixel(const ui::Image& image, int x, int y, uint32_t argb, const char* what)
    {
        EXPECT_EQ(image.pixel(x, y), argb) << what << " at " << x << "," << y;
    }

    // Dereferences the optional without a check, so mode must name a known profile. The version
    // overrides the profile's own, and defaults to "10.3.1".
    void useProfile(const char* mode, const char* version = "10.3.1")
    {
        base::DeviceProfile p = *base::DeviceProfile::named(mode);
        p.systemVersion = version;
        base::DeviceProfile::setCurrent(p);
    }
};

TEST_F(Images, ScreenshotOfTheKeyWindow)
{
    // With no window shown yet there is nothing to capture, so the result is empty.
    EXPECT_FALSE(GeneralUtils::fullScreenshots());
    auto window = std::make_shared<ui::Window>(ui::Rect(0, 0, 375, 667));
    auto root = std::make_shared<ui::View>();
    root->setBackgroundColor(ui::Color::rgba255(255, 0, 0));
    window->setRootView(root);
    // The window has to be key and visible before fullScreenshots finds anything to draw.
    window->makeKeyAndVisible();

    auto shot = GeneralUtils::fullScreenshots();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->scale(), 1);
    EXPECT_EQ(shot->pixelWidth(), 375);
    EXPECT_EQ(shot->pixelHeight(), 667);
    // Point (187, 400) lies well inside the 375×667 window, so it shows the red root view and not
    // an edge.
    expectPixel(*shot, 187, 400, 0xFFFF0000u, "root view");
    // Hides the window so it is not left visible after the test.
    window->setHidden(true);
}

TEST_F(Images, StretchableForms)
{
    auto image = filled(30, 20, 1, 0xFF00FF00u);
    ui::EdgeInsets insets{4, 5, 6, 7};
    // On the starting profile the insets pass through unchanged and the image is marked resizable.
    auto modern = ImageStretch::stretchableImageWithWithCapInsets(image, insets);
    ASSERT_TRUE(modern);
    EXPECT_TRUE(modern->isResizable());
    EXPECT_EQ(modern->capInsets(), insets);

    // The older form keeps the left and top caps and stretches one point.
    useProfile("750x1334", "4.3");
    auto old = ImageStretch::stretchableImageWithWithCapInsets(image, insets);
    ASSERT_TRUE(old);
    // Traced: with top 4 and left 5 kept on a 30×20 image, bottom = 20 − 4 − 1 = 15 and right = 30
    // − 5 − 1 = 24, which leaves one stretchable point each way.
    EXPECT_EQ(old->capInsets(), (ui::EdgeInsets{4, 5, 15, 24}));
    // Zero top and left caps give empty insets instead of a one-point stretch.
    EXPECT_EQ(ImageStretch::stretchableImageWithWithCapInsets(image, {0, 0, 3, 3})->capInsets(), ui::EdgeInsets{});
    EXPECT_FALSE(ImageStretch::stretchableImageWithWithCapInsets(nullptr, insets));
}

TEST_F(Images, RescaledForTheScreen)
{
    auto image = filled(40, 20, 2, 0xFF0000FFu);
    // The source is 20×10 points (40×20 pixels at scale 2). Halving gives 10×5 points and keeps
    // scale 2.
    auto half = ImageStretch::imageToScale(image, 0.5);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->size(), (ui::Size{10, 5}));
    EXPECT_EQ(half->scale(), 2);
    expectPixel(*half, 10, 5, 0xFF0000FFu, "half");
    // A zero factor gives a null image.
    EXPECT_FALSE(ImageStretch::imageToScale(image, 0));

    EXPECT_EQ(ImageStretch::currentDeviceResolutionHeight(), 1334);
    // On the 1334-high screen the same image object comes back.
    EXPECT_EQ(ImageStretch::fitImageForAllDevice(image), image);

    useProfile("640x960");
    auto copy = ImageStretch::fitImageForAllDevice(image);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, image);
    // On 640x960 the result is a new image object that shares the source's pixel storage.
    EXPECT_EQ(copy->pixelOwner(), image->pixelOwner());

    base::DeviceProfile small = base::DeviceProfile::current();
    small.pixelMode = "";
    small.pixelWidth = 320;
    small.pixelHeight = 480;
    small.pointWidth = 320;
    small.pointHeight = 480;
    small.scale = 1;
    base::DeviceProfile::setCurrent(small);
    // A 320×480 scale-1 screen with no mode name shrinks the 20×10-point image to 10×5 points.
    auto fitted = ImageStretch::fitImageForAllDevice(image);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->size(), (ui::Size{10, 5}));
}

TEST_F(Images, PackagePicturesReadAfresh)
{
    const std::string package = base::fs::join(base::AppHome::root(), "package");
    ASSERT_TRUE(base::fs::createDirectories(base::fs::join(package, "images")));
    ASSERT_TRUE(filled(4, 4, 1, 0xFFFF0000u)->writePng(base::fs::join(package, "plain.png")));
    ASSERT_TRUE(filled(4, 4, 1, 0xFFFF0000u)->writePng(base::fs::join(package, "icon.png")));
    ASSERT_TRUE(filled(8, 8, 1, 0xFF00FF00u)->writePng(base::fs::join(package, "icon@2x.png")));
    ASSERT_TRUE(filled(6, 6, 1, 0xFF0000FFu)->writePng(base::fs::join(package, "images/share_wx.png")));
    // outside.png sits beside the package, not inside it, so the ".." names below have a real file
    // to try to reach.
    ASSERT_TRUE(filled(6, 6, 1, 0xFF0000FFu)->writePng(base::fs::join(base::AppHome::root(), "outside.png")));
    ui::Image::setResourceRoot(package);

    auto plain = ImageWiRoundedRectImage::readImageFromFile("plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->scale(), 1);
    EXPECT_EQ(plain->size(), (ui::Size{4, 4}));
    // Each read decodes the file again and returns a new object.
    EXPECT_NE(ImageWiRoundedRectImage::readImageFromFile("plain"), plain); // not cached

    // The screen's @2x form wins on a two-times phone.
    auto icon = ImageWiRoundedRectImage::readImageFromFile("icon");
    ASSERT_TRUE(icon);
    // The 8×8 @2x file reads as 4×4 points at scale 2. Its green fill tells it apart from the red
    // 1x file.
    EXPECT_EQ(icon->scale(), 2);
    EXPECT_EQ(icon->size(), (ui::Size{4, 4}));
    expectPixel(*icon, 0, 0, 0xFF00FF00u, "@2x");

    // The picture in the images folder is found by its bare name.
    EXPECT_TRUE(ImageWiRoundedRectImage::readImageFromFile("share_wx"));
    // A missing name, an empty name, and names that climb out of the package root with ".." all
    // give null.
    for (const char* name : {"missing", "", "../outside", "images/../../outside"})
        EXPECT_FALSE(ImageWiRoundedRectImage::readImageFromFile(name)) << name;
    // Clears the resource root so later tests do not read from this package.
    ui::Image::setResourceRoot("");
}

TEST_F(Images, DrawnImages)
{
    auto red = filled(10, 10, 1, 0xFFFF0000u);
    // A 10×10 red image is drawn into 20×20 with radius 8. The corner pixel is fully transparent
    // (0), while the centre and the top-edge midpoint stay red.
    auto rounded = ImageWiRoundedRectImage::createRoundedRectImage(red, 20, 20, 8);
    ASSERT_TRUE(rounded);
    EXPECT_EQ(rounded->pixelWidth(), 20);
    EXPECT_EQ(rounded->scale(), 1);
    expectPixel(*rounded, 0, 0, 0, "rounded corner");
    expectPixel(*rounded, 10, 10, 0xFFFF0000u, "rounded centre");
    expectPixel(*rounded, 10, 0, 0xFFFF0000u, "rounded edge");
    auto square = ImageWiRoundedRectImage::createRoundedRectImage(red, 20, 20, 0);
    ASSERT_TRUE(square);
    expectPixel(*square, 0, 0, 0xFFFF0000u, "square corner");
    // A null source or a zero width gives a null image.
    EXPECT_FALSE(ImageWiRoundedRectImage::createRoundedRectImage(nullptr, 20, 20, 4));
    EXPECT_FALSE(ImageWiRoundedRectImage::createRoundedRectImage(red, 0, 20, 4));

    // A 10×4 blue fill whose bottom row (y = 3) is a grey line. Rows above it stay blue.
    auto lined = ImageWiRoundedRectImage::imageWithColor(ui::Color::rgba255(0, 0, 255), {10, 4});
    ASSERT_TRUE(lined);
    EXPECT_EQ(lined->size(), (ui::Size{10, 4}));
    expectPixel(*lined, 5, 0, 0xFF0000FFu, "fill");
    expectPixel(*lined, 5, 2, 0xFF0000FFu, "fill above the line");
    expectPixel(*lined, 5, 3, 0xFFBCBCBCu, "bottom line");

    // A width of 3.5 points rounds up to 4 pixels. A zero width gives null.
    auto clear = ImageWiRoundedRectImage::clearColorImageWithSize({3.5, 2});
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->pixelWidth(), 4);
    EXPECT_EQ(clear->pixelHeight(), 2);
    for (int x = 0; x < 4; ++x)
        expectPixel(*clear, x, 1, 0, "clear");
    EXPECT_FALSE(ImageWiRoundedRectImage::clearColorImageWithSize({0, 5}));
}

} // namespace
