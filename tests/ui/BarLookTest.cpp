#include <gtest/gtest.h>

#include "platform/ui/gfx/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/gfx/TextMeasurer.h"

using namespace ui;

namespace {

// A 100×200 screen with a navigation bar under the status bar and a tab bar at the foot.
class BarLookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root->setBackgroundColor(Color::white());
        nav->setBarTintColor(Color::rgb(0x00FF00));
        tab->setBarTintColor(Color::rgb(0x0000FF));
        root->addSubview(nav);
        root->addSubview(tab);
    }

    std::shared_ptr<Image> render()
    {
        root->layoutIfNeeded();
        return Renderer::renderToImage(*root, 1);
    }

    ScopedTextMeasurer fixed{std::make_shared<FixedTextMeasurer>(0.5, 1.2)};
    std::shared_ptr<View> root = View::make<View>(Rect(0, 0, 100, 200));
    std::shared_ptr<NavigationBar> nav = View::make<NavigationBar>(Rect(0, 20, 100, 44));
    std::shared_ptr<TabBar> tab = View::make<TabBar>(Rect(0, 151, 100, 49));
};

// The shadow picture's colour and height make the hairline: below the navigation bar,
// above the tab bar; a picture of no size takes the line away.
TEST_F(BarLookTest, ShadowPicturesMakeTheHairlines)
{
    nav->setShadowImage(Image::fromColor(Color::rgb(0xFF0000), {1, 2}));
    tab->setShadowImage(Image::fromColor(Color::rgb(0xFF00FF), {1, 3}));
    auto img = render();
    EXPECT_EQ(img->pixel(50, 40), 0xFF00FF00u); // navigation bar
    EXPECT_EQ(img->pixel(50, 64), 0xFFFF0000u); // its hairline, two points high
    EXPECT_EQ(img->pixel(50, 65), 0xFFFF0000u);
    EXPECT_EQ(img->pixel(50, 66), 0xFFFFFFFFu);
    EXPECT_EQ(img->pixel(50, 147), 0xFFFFFFFFu); // the tab bar's hairline, three points above it
    EXPECT_EQ(img->pixel(50, 148), 0xFFFF00FFu);
    EXPECT_EQ(img->pixel(50, 150), 0xFFFF00FFu);
    EXPECT_EQ(img->pixel(50, 170), 0xFF0000FFu); // tab bar

    nav->setShadowImage(Image::create(0, 0));
    tab->setShadowImage(Image::create(0, 0));
    root->setNeedsLayout();
    nav->setNeedsLayout();
    tab->setNeedsLayout();
    img = render();
    EXPECT_EQ(img->pixel(50, 64), 0xFFFFFFFFu);
    EXPECT_EQ(img->pixel(50, 150), 0xFFFFFFFFu);
}

// A background picture takes the place of the tint, and leaves again when unset.
TEST_F(BarLookTest, BackgroundPictureReplacesTheTint)
{
    nav->setBackgroundImage(Image::fromColor(Color::rgb(0xFFFF00)));
    tab->setBackgroundImage(Image::fromColor(Color::rgb(0x00FFFF)));
    auto img = render();
    EXPECT_EQ(img->pixel(50, 40), 0xFFFFFF00u);
    EXPECT_EQ(img->pixel(50, 170), 0xFF00FFFFu);

    nav->setBackgroundImage(nullptr);
    tab->setBackgroundImage(nullptr);
    nav->setNeedsLayout();
    tab->setNeedsLayout();
    img = render();
    EXPECT_EQ(img->pixel(50, 40), 0xFF00FF00u);
    EXPECT_EQ(img->pixel(50, 170), 0xFF0000FFu);
}

} // namespace
