/*
 * Checks the view animation system against the fixture's manual clock. View::animate sets model
 * values at once and only schedules the completion, which the clock's steps then call in order of
 * end time. A later animation of the same property on the same view cuts the earlier one short,
 * and it hears finished == false. Layer animations such as rotationZ are checked through the
 * rotation they present while the layer runs, pauses, resumes and repeats.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/Animation.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/View.h"
#include "tests/support/TestEnv.h"

using namespace ui;

namespace {
class AnimationTest : public testsupport::AppTest {
protected:
    std::vector<std::string> done;
    // The completion it returns logs the name, with " cut" added when the animation did not
    // finish.
    std::function<void(bool)> record(std::string name)
    {
        return [this, name](bool finished) { done.push_back(name + (finished ? "" : " cut")); };
    }
};
} // namespace

TEST_F(AnimationTest, ModelValuesChangeAtOnceAndCompletionsRunInTimeOrder)
{
    auto a = std::make_shared<View>(), b = std::make_shared<View>(), c = std::make_shared<View>();
    // The three animations end at 0.5 s (a), 0.2 s (b) and 0.1 s of delay plus 0.3 s (c), so 0.4
    // s.
    View::animate(
        0.5, [&] { a->setAlpha(0.2); }, record("a"));
    View::animate(
        0.2, [&] { b->setFrame(Rect(0, 0, 10, 10)); }, record("b"));
    View::animate(
        0.1, 0.3, AnimationOptionCurveEaseOut, [&] { c->setBackgroundColor(Color::black()); }, record("c"));
    EXPECT_DOUBLE_EQ(a->alpha(), 0.2);
    EXPECT_EQ(b->frame(), Rect(0, 0, 10, 10));
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(animation::runningCount(), 3u);
    // At 0.19 s nothing has ended; the next 0.01 s reaches 0.2 s and ends b, then 0.4 s ends c and
    // 0.5 s ends a.
    advance(0.19);
    EXPECT_TRUE(done.empty());
    advance(0.01);
    EXPECT_EQ(done, (std::vector<std::string>{"b"}));
    advance(0.2);
    EXPECT_EQ(done, (std::vector<std::string>{"b", "c"}));
    advance(0.1);
    EXPECT_EQ(done, (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(animation::runningCount(), 0u);
}

TEST_F(AnimationTest, ALaterAnimationOfTheSamePropertyCutsTheEarlierShort)
{
    auto v = std::make_shared<View>(), other = std::make_shared<View>();
    View::animate(
        0.5, [&] { v->setAlpha(0.5); }, record("fade"));
    View::animate(
        0.5,
        [&] {
            v->setCenter({5, 5});
        },
        record("move"));
    View::animate(
        0.5, [&] { other->setAlpha(0.5); }, record("other"));
    advance(0.1);
    // At 0.1 s a new alpha animation on v cuts "fade" but not "move" (a different property) or
    // "other" (a different view).
    View::animate(
        0.2, [&] { v->setAlpha(1); }, record("fade back"));
    // the cut one hears it at once (on the next turn of the loop), not at its end
    advance(0);
    EXPECT_EQ(done, (std::vector<std::string>{"fade cut"}));
    // "fade back" ends at 0.3 s; "move" and "other" end at 0.5 s, in the order they were started.
    advance(0.2);
    EXPECT_EQ(done, (std::vector<std::string>{"fade cut", "fade back"}));
    advance(0.2);
    EXPECT_EQ(done, (std::vector<std::string>{"fade cut", "fade back", "move", "other"}));

    // setting an unchanged value or changing without animation cuts nothing
    View::animate(
        0.3, [&] { v->setAlpha(0.3); }, record("x"));
    // The same value again does not count as a change, so "x" is not cut; performWithoutAnimation
    // cuts nothing either, and both finish, x first.
    View::animate(
        0.3, [&] { v->setAlpha(0.3); }, record("same"));
    View::performWithoutAnimation([&] { v->setAlpha(0.9); });
    advance(0.3);
    EXPECT_EQ(done.back(), "same");
    EXPECT_EQ(done[done.size() - 2], "x");
}

TEST_F(AnimationTest, SpringAndZeroDurationCompleteOnTheLoop)
{
    auto v = std::make_shared<View>();
    // A spring completes after its 1.0 s duration; a zero duration still completes on the next
    // turn of the loop, not inside animate.
    View::animateSpring(
        1.0, 0, 0.3, 0, AnimationOptionCurveLinear, [&] { v->setTransform(AffineTransform::scale(2, 2)); },
        record("spring"));
    View::animate(
        0, [&] { v->setAlpha(0); }, record("now"));
    EXPECT_TRUE(done.empty());
    advance(0);
    EXPECT_EQ(done, (std::vector<std::string>{"now"}));
    advance(1.0);
    EXPECT_EQ(done, (std::vector<std::string>{"now", "spring"}));
}

TEST_F(AnimationTest, ConstraintChangeLaidOutInsideAnAnimationIsAnimated)
{
    auto root = std::make_shared<View>(Rect(0, 0, 375, 667));
    auto bar = std::make_shared<View>();
    root->addSubview(bar);
    std::shared_ptr<Constraint> bottom;
    bar->makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(root);
        bottom = make.bottom.equalTo(root);
        make.height.equalTo(40);
    });
    root->layoutIfNeeded();
    // With the offset of 40 the bar's bottom is 40 below root's bottom, so its y is 667 - 40 + 40
    // = 667.
    bottom->setOffset(40);
    View::animate(
        0.5, [&] { root->layoutIfNeeded(); }, record("slide"));
    // The frame already holds the new layout, while its position is still being animated.
    EXPECT_EQ(bar->frame().y(), 667);
    EXPECT_TRUE(animation::isAnimating(*bar, AnimatedProperty::Position));
    // Laying out again within a new animation cuts the running position animation, hence "slide
    // cut" and then "back".
    bottom->setOffset(0);
    View::animate(
        0.5, [&] { root->layoutIfNeeded(); }, record("back"));
    advance(0.5);
    EXPECT_EQ(done, (std::vector<std::string>{"slide cut", "back"}));
}

TEST_F(AnimationTest, RotationPausesAndResumesWhereItWas)
{
    auto cover = std::make_shared<View>();
    // One turn every 20 s, repeated without end; after 5 s the layer shows a quarter turn, π/2.
    auto spin = LayerAnimation::rotationZ(2 * M_PI, 20, HUGE_VAL, true);
    // Kept on the layer after it ends, so animationForKey still finds it later.
    spin->removedOnCompletion = false;
    cover->addAnimation("rotationAnimation", spin);
    advance(5);
    EXPECT_NEAR(cover->presentationRotation(), M_PI / 2, 1e-9);
    cover->pauseLayer();
    EXPECT_TRUE(cover->isLayerPaused());
    // While paused, ten seconds of clock leave the rotation where it was.
    advance(10);
    EXPECT_NEAR(cover->presentationRotation(), M_PI / 2, 1e-9);
    cover->resumeLayer();
    // After resuming, 10 s have run in all, half a turn: π.
    advance(5);
    EXPECT_NEAR(cover->presentationRotation(), M_PI, 1e-9);
    // cumulative: the second turn goes on past 2π
    advance(20);
    // After 30 running seconds, a turn and a half, the rotation reads 3π instead of wrapping back.
    EXPECT_NEAR(cover->presentationRotation(), 3 * M_PI, 1e-9);
    EXPECT_NE(cover->animationForKey("rotationAnimation"), nullptr);
    cover->removeAllAnimations();
    EXPECT_EQ(cover->animationForKey("rotationAnimation"), nullptr);
    // With the animations removed, the presented rotation falls back to 0.
    EXPECT_EQ(cover->presentationRotation(), 0);

    // a finite one that is removed on completion is gone after its passes
    auto once = LayerAnimation::rotationZ(2 * M_PI, 1, 1);
    cover->addAnimation("Rotation", once);
    advance(0.5);
    EXPECT_NEAR(cover->presentationRotation(), M_PI, 1e-9);
    advance(0.6);
    EXPECT_EQ(cover->animationForKey("Rotation"), nullptr);
    EXPECT_EQ(cover->presentationRotation(), 0);
    // not cumulative: each pass starts again from the start value
    auto loop = LayerAnimation::rotationZ(2 * M_PI, 1.6, HUGE_VAL, false);
    cover->addAnimation("Rotation", loop);
    advance(2.0);
    // A turn every 1.6 s; at 2.0 s the second pass is 0.4 s old and restarts from 0, giving
    // 2π·0.4/1.6 = π/2.
    EXPECT_NEAR(cover->presentationRotation(), 2 * M_PI * 0.4 / 1.6, 1e-9);
}
