/*
 * Checks how an ImageView picks what it shows. An animated image steps through its frames, each
 * held for its own delay, but only while the view sits in a window, and it loops. Stopping shows
 * the whole animated image again, and a still image ends the animation. A frame list plays with a
 * set duration and repeat count. The highlighted image swaps in, and the plain image sets the
 * intrinsic size. The test fixture's advance moves the clock by the given seconds.
 */
#include <gtest/gtest.h>

#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "tests/support/TestEnv.h"

using namespace ui;

namespace {

class ImageViewTest : public testsupport::AppTest {
protected:
    // Makes a 4x4 solid image from a 0xRRGGBB value; the repeat-count test expects its 4x4 size
    // back as the intrinsic size.
    std::shared_ptr<Image> frame(uint32_t hex) { return Image::fromColor(Color::rgb(hex), {4, 4}); }
};

} // namespace

TEST_F(ImageViewTest, AnimatedImagePlaysOnTheRunLoopWhileInAWindow)
{
    auto gif = Image::animated({frame(0xFF0000), frame(0x00FF00), frame(0x0000FF)}, {0.2, 0.5, 0.1});
    auto window = View::make<Window>(Rect(0, 0, 100, 100));
    auto view = View::make<ImageView>(Rect(0, 0, 20, 20));
    view->setImage(gif);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->currentFrameIndex(), 0u);
    advance(1);
    EXPECT_EQ(view->currentFrameIndex(), 0u); // not in a window: holds still

    window->addSubview(view);
    // Frame 0 is held for 0.2 s, so 0.19 s later it still shows, and 0.02 s more (0.21 s in all)
    // crosses to frame 1.
    advance(0.19);
    EXPECT_EQ(view->currentFrameIndex(), 0u);
    advance(0.02);
    EXPECT_EQ(view->currentFrameIndex(), 1u);
    EXPECT_EQ(view->displayedImage(), gif->frames()[1]);
    advance(0.5);
    EXPECT_EQ(view->currentFrameIndex(), 2u);
    advance(0.1);
    EXPECT_EQ(view->currentFrameIndex(), 0u); // loops

    view->stopAnimating();
    EXPECT_FALSE(view->isAnimating());
    advance(2);
    EXPECT_EQ(view->currentFrameIndex(), 0u);
    // Once stopped, the view shows the animated image itself rather than frame 0's image, though
    // the index reads 0.
    EXPECT_EQ(view->displayedImage(), gif);
    view->startAnimating();
    // Starting again begins at frame 0, so 0.21 s passes only frame 0's 0.2 s delay.
    advance(0.21);
    EXPECT_EQ(view->currentFrameIndex(), 1u);

    // a still image stops it
    view->setImage(frame(0x123456));
    EXPECT_FALSE(view->isAnimating());
}

TEST_F(ImageViewTest, AnimationImagesWithRepeatCount)
{
    auto window = View::make<Window>(Rect(0, 0, 100, 100));
    auto view = View::make<ImageView>(Rect(0, 0, 20, 20));
    window->addSubview(view);
    view->setAnimationImages({frame(0x111111), frame(0x222222)});
    view->setAnimationDuration(1.0); // 0.5 s a frame
    view->setAnimationRepeatCount(1);
    view->startAnimating();
    // Two frames over 1.0 s hold 0.5 s each, so 0.51 s reaches frame 1, and 0.5 s more (1.01 s)
    // ends the single cycle.
    advance(0.51);
    EXPECT_EQ(view->currentFrameIndex(), 1u);
    advance(0.5);
    EXPECT_FALSE(view->isAnimating()); // one cycle done
    EXPECT_EQ(view->intrinsicContentSize(), (Size{4, 4}));
}

TEST_F(ImageViewTest, HighlightedImageAndIntrinsicSize)
{
    auto view = View::make<ImageView>();
    // With no image, both dimensions of the intrinsic size are -1.
    EXPECT_EQ(view->intrinsicContentSize(), (Size{-1, -1}));
    auto normal = Image::fromColor(Color::black(), {30, 20}, 2);
    auto lit = frame(0xFFFFFF);
    view->setImage(normal);
    view->setHighlightedImage(lit);
    // The intrinsic size is the 30x20 passed in; the scale argument 2 does not change it, and the
    // highlighted image plays no part in it.
    EXPECT_EQ(view->intrinsicContentSize(), (Size{30, 20}));
    EXPECT_EQ(view->displayedImage(), normal);
    view->setHighlighted(true);
    EXPECT_EQ(view->displayedImage(), lit);
}
