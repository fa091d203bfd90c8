/*
 * Checks how Button chooses its image, background, title and title colour for each control state,
 * how it darkens the normal image while pressed, where it places image and title under insets and
 * alignment, and that a button with no content draws nothing. The fixture installs fixed text
 * metrics for its whole lifetime, so title sizes are predictable, and provides four solid 20×20
 * images in distinct colours, so pointer comparisons show which one the button picked. setState
 * turns a state mask into the three setters, so each case can be checked against state().
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/gfx/TextMeasurer.h"

using namespace ui;

namespace {

class ButtonTest : public ::testing::Test {
protected:
    ScopedTextMeasurer fixed{std::make_shared<FixedTextMeasurer>(0.5, 1.2)};
    // Red, so the darkened-copy test can check that the red channel drops.
    std::shared_ptr<Image> normal = Image::fromColor(Color::rgb(0xFF0000), {20, 20});
    std::shared_ptr<Image> pressed = Image::fromColor(Color::rgb(0x00FF00), {20, 20});
    std::shared_ptr<Image> chosen = Image::fromColor(Color::rgb(0x0000FF), {20, 20});
    std::shared_ptr<Image> off = Image::fromColor(Color::rgb(0x888888), {20, 20});
};

// All three flags are set on every call, so a case run after another starts from a clean state;
// the disabled bit is inverted because the button takes an enabled flag.
void setState(Button& b, unsigned state)
{
    b.setEnabled(!(state & ControlStateDisabled));
    b.setSelected(state & ControlStateSelected);
    b.setHighlighted(state & ControlStateHighlighted);
}

} // namespace

TEST_F(ButtonTest, ImagesAndTitlesPerState)
{
    auto b = View::make<Button>();
    b->setImage(normal, ControlStateNormal);
    b->setImage(pressed, ControlStateHighlighted);
    b->setImage(chosen, ControlStateSelected);
    b->setImage(off, ControlStateDisabled);
    b->setBackgroundImage(chosen, ControlStateSelected);
    b->setTitle("关注", ControlStateNormal);
    b->setTitle("已关注", ControlStateSelected);
    b->setTitleColor(Color::rgb(0x999999), ControlStateSelected);

    struct Case {
        unsigned state;
        std::shared_ptr<Image> image;
        std::shared_ptr<Image> background;
        std::string title;
        Color color;
    } cases[] = {
        {ControlStateNormal, normal, nullptr, "关注", Color::white()},
        {ControlStateHighlighted, pressed, nullptr, "关注", Color::white()},
        {ControlStateSelected, chosen, chosen, "已关注", Color::rgb(0x999999)},
        {ControlStateDisabled, off, nullptr, "关注", Color::white()},
        // a combination without its own values shows the normal ones
        {ControlStateSelected | ControlStateHighlighted, normal, nullptr, "关注", Color::white()},
    };
    // The cases share one button, so each one depends on setState clearing the flags left by the
    // previous case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        setState(*b, c.state);
        // state() must read back the exact mask that was set, including the
        // selected-and-highlighted combination.
        EXPECT_EQ(b->state(), c.state);
        EXPECT_EQ(b->currentImage(), c.image);
        EXPECT_EQ(b->currentBackgroundImage(), c.background);
        EXPECT_EQ(b->currentTitle(), c.title);
        EXPECT_EQ(b->titleLabel()->text(), c.title);
        EXPECT_EQ(b->titleLabel()->textColor(), c.color);
        // pressed without a pressed image of its own: a darkened copy of the normal one
        bool darkened = (c.state & ControlStateHighlighted) && c.image == normal;
        // The image view shows c.image except when the button is pressed and falls back to the
        // normal image, where it shows a darkened copy. The combined case falls back to normal, so
        // its image view holds a different image even though currentImage() is normal.
        EXPECT_EQ(b->imageView()->image() == c.image, !darkened);
    }
}

TEST_F(ButtonTest, PressedImageIsDarkenedUnlessTurnedOff)
{
    auto b = View::make<Button>();
    b->setImage(normal);
    b->setHighlighted(true);
    auto shown = b->imageView()->image();
    ASSERT_TRUE(shown);
    EXPECT_NE(shown, normal);
    // The normal image is pure red, so a red channel below 0.8 shows darkening, while alpha near 1
    // shows the colour was dimmed rather than made transparent.
    EXPECT_LT(shown->colorAt(5, 5).r, 0.8);
    EXPECT_NEAR(shown->colorAt(5, 5).a, 1, 0.01);
    // Turning adjustment off while still highlighted must swap the original back in at once,
    // without another state change.
    b->setAdjustsImageWhenHighlighted(false);
    EXPECT_EQ(b->imageView()->image(), normal);
    b->setHighlighted(false);
    EXPECT_EQ(b->imageView()->image(), normal);
}

// Content 40 wide (image 20 plus title 20) is centred in 100, so the image starts at 30 and the
// title at 50. Vertically the image sits at (40 − 20) / 2 = 10 and the title at (40 − 12) / 2 =
// 14.
TEST_F(ButtonTest, ImageLeftOfTitleCentredWithInsets)
{
    auto b = View::make<Button>(Rect(0, 0, 100, 40));
    b->titleLabel()->setFont(Font::system(10));
    b->setImage(normal);
    b->setTitle("abcd"); // 20 × 12 with fixed metrics
    b->layoutIfNeeded();
    EXPECT_EQ(b->imageView()->frame(), Rect(30, 10, 20, 20));
    EXPECT_EQ(b->titleLabel()->frame(), Rect(50, 14, 20, 12));
    EXPECT_EQ(b->intrinsicContentSize(), (Size{40, 20}));

    // A 10-point left title inset moves the title from x 50 to 55; the image frame is not checked
    // after this change.
    b->setTitleEdgeInsets({0, 10, 0, 0});
    b->layoutIfNeeded();
    EXPECT_EQ(b->titleLabel()->frame(), Rect(55, 14, 20, 12));

    // With left alignment and an 8-point content inset, the image starts at 8 and the title at 28.
    // The intrinsic width grows by the inset, from 40 to 48; the title insets are cleared so they
    // don't shift the title.
    b->setContentHorizontalAlignment(ControlContentHorizontalAlignment::Left);
    b->setContentEdgeInsets({0, 8, 0, 0});
    b->setTitleEdgeInsets({});
    b->layoutIfNeeded();
    EXPECT_EQ(b->imageView()->frame(), Rect(8, 10, 20, 20));
    EXPECT_EQ(b->titleLabel()->frame(), Rect(28, 14, 20, 12));
    EXPECT_EQ(b->intrinsicContentSize(), (Size{48, 20}));

    // insets around a lone icon in a larger touch area shrink it to the area left
    auto icon = View::make<Button>(Rect(0, 0, 44, 44));
    icon->setImage(Image::fromColor(Color::black(), {30, 30}));
    icon->setImageEdgeInsets({14, 10, 14, 10});
    icon->layoutIfNeeded();
    // The insets leave an area 24 wide and 16 high. The 30×30 image shrinks to 16×16 and is
    // centred across the 24 points: 10 + (24 − 16) / 2 = 14.
    EXPECT_EQ(icon->imageView()->frame(), Rect(14, 14, 16, 16));
}

TEST_F(ButtonTest, EmptyButtonIsAnInvisibleTouchArea)
{
    // With no image or title set, no subviews are created, the intrinsic size is zero and the
    // rendered pixel is fully transparent.
    auto b = View::make<Button>(Rect(0, 0, 30, 30));
    EXPECT_TRUE(b->subviews().empty());
    EXPECT_EQ(b->intrinsicContentSize(), (Size{0, 0}));
    auto img = Renderer::renderToImage(*b, 1);
    EXPECT_EQ(img->pixel(15, 15), 0u);
}

TEST_F(ButtonTest, BackgroundImageDrawsPerState)
{
    // The background image is sampled at the centre, (20, 10), after rendering with no explicit
    // layout call; selecting the button switches to the selected background.
    auto b = View::make<Button>(Rect(0, 0, 40, 20));
    b->setBackgroundImage(Image::fromColor(Color::rgb(0xF54343)));
    b->setBackgroundImage(Image::fromColor(Color::rgb(0x0000FF)), ControlStateSelected);
    auto img = Renderer::renderToImage(*b, 1);
    EXPECT_EQ(img->pixel(20, 10), 0xFFF54343u);
    b->setSelected(true);
    img = Renderer::renderToImage(*b, 1);
    EXPECT_EQ(img->pixel(20, 10), 0xFF0000FFu);
}
