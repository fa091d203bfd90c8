/*
 * Exercises view geometry and the view tree: frame, bounds and centre under rotation, converting
 * points and rects between views, subview ordering and reparenting, hit testing, autoresizing and
 * the layout pass. Views are built on their own with explicit frames, except in the layout test,
 * where a Window drives layoutIfNeeded. Coordinates are compared within a tiny tolerance because
 * rotations leave rounding error.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace {

void expectPoint(Point a, Point b)
{
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

// A view that only takes touches on its subviews (a transparent overlay with a button).
class ViewTestPassThroughView : public View {
public:
    using View::View;
    // Runs the normal hit test but answers null when the result is the view itself, so touches on
    // its empty area fall through to views behind it while its subviews still get theirs.
    std::shared_ptr<View> hitTest(Point p, const Event* e) override
    {
        auto hit = View::hitTest(p, e);
        return hit.get() == this ? nullptr : hit;
    }
};

} // namespace

TEST(ViewTest, FrameBoundsCentreAndQuarterTurns)
{
    auto v = std::make_shared<View>(Rect(10, 20, 100, 50));
    EXPECT_EQ(v->bounds(), Rect(0, 0, 100, 50));
    // The centre is the frame's midpoint: (10 + 100/2, 20 + 50/2) = (60, 45).
    expectPoint(v->center(), {60, 45});

    // turned a quarter: the frame swaps, the bounds stay
    v->setTransform(AffineTransform::rotation(M_PI / 2));
    // The frame is the bounding box of the turned bounds around the centre, 50 wide and 100 tall,
    // so its origin is (60 - 25, 45 - 50) = (35, -5).
    EXPECT_EQ(v->frame(), Rect(35, -5, 50, 100));
    EXPECT_EQ(v->bounds(), Rect(0, 0, 100, 50));
    // setting the frame while turned sets the untransformed size
    v->setFrame(Rect(0, 0, 375, 667));
    // Under a quarter turn, a 375 by 667 frame means untransformed bounds of 667 by 375.
    EXPECT_EQ(v->bounds().size, (Size{667, 375}));
    v->setTransform(AffineTransform::rotation(M_PI));
    EXPECT_EQ(v->bounds().size, (Size{667, 375}));
    v->setTransform(AffineTransform::identity());
    // Without the transform, the frame is the bounds placed around the kept centre (187.5, 333.5):
    // x = 187.5 - 333.5 and y = 333.5 - 187.5.
    EXPECT_EQ(v->frame(), Rect(187.5 - 333.5, 333.5 - 187.5, 667, 375));
}

TEST(ViewTest, ConvertsThroughOffsetsBoundsOriginsAndRotation)
{
    auto root = std::make_shared<View>(Rect(0, 0, 375, 667));
    auto a = std::make_shared<View>(Rect(10, 20, 200, 200));
    auto b = std::make_shared<View>(Rect(5, 5, 50, 50));
    root->addSubview(a);
    a->addSubview(b);
    // Offsets add up along the chain: (1, 2) + b's (5, 5) + a's (10, 20) = (16, 27).
    expectPoint(b->convertPointTo({1, 2}, root.get()), {16, 27});
    expectPoint(root->convertPointTo({16, 27}, b.get()), {1, 2});
    expectPoint(b->convertPointTo({0, 0}, nullptr), {15, 25});

    // scrolled content: the bounds origin moves the subviews up
    a->setBounds(Rect(0, 100, 200, 200));
    // The bounds origin is subtracted: b's (0, 0) is (5, 5) in a, minus (0, 100) gives (5, -95),
    // plus a's origin (10, 20) gives (15, -75).
    expectPoint(b->convertPointTo({0, 0}, root.get()), {15, -75});

    // full-screen player turned a quarter clockwise: its top-left is at the screen's top-right
    auto turned = std::make_shared<View>();
    root->addSubview(turned);
    turned->setBounds(Rect(0, 0, 667, 375));
    turned->setCenter({187.5, 333.5});
    turned->setTransform(AffineTransform::rotation(M_PI / 2));
    // (0, 0) lies at (-333.5, -187.5) from the centre; a clockwise quarter turn maps that to
    // (187.5, -333.5), and adding the centre gives (375, 0).
    expectPoint(turned->convertPointTo({0, 0}, root.get()), {375, 0});
    expectPoint(turned->convertPointTo({667, 375}, root.get()), {0, 667});
    expectPoint(root->convertPointTo({375, 0}, turned.get()), {0, 0});
    // The rect's corners map to x from 355 to 375 and y from 0 to 100, so the result is the turned
    // box, 20 wide and 100 tall.
    Rect r = turned->convertRectTo(Rect(0, 0, 100, 20), root.get());
    EXPECT_NEAR(r.x(), 355, 1e-9);
    EXPECT_NEAR(r.y(), 0, 1e-9);
    EXPECT_NEAR(r.width(), 20, 1e-9);
    EXPECT_NEAR(r.height(), 100, 1e-9);
}

TEST(ViewTest, SubviewOrderOperations)
{
    auto p = std::make_shared<View>();
    auto a = std::make_shared<View>(), b = std::make_shared<View>(), c = std::make_shared<View>(),
         d = std::make_shared<View>();
    a->setTag(1);
    b->setTag(2);
    c->setTag(3);
    d->setTag(4);
    p->addSubview(a);
    p->addSubview(b);
    p->addSubview(c);
    auto order = [&] {
        std::string s;
        for (auto& v : p->subviews())
            s += std::to_string(v->tag());
        return s;
    };
    // The string lists subviews from back to front, so bringing a view to the front moves its tag
    // to the end.
    EXPECT_EQ(order(), "123");
    p->insertSubviewBelow(d, a);
    EXPECT_EQ(order(), "4123");
    p->bringSubviewToFront(d);
    EXPECT_EQ(order(), "1234");
    p->sendSubviewToBack(c);
    EXPECT_EQ(order(), "3124");
    p->insertSubviewAbove(c, b);
    EXPECT_EQ(order(), "1234");
    // d is first taken out of "1234", then inserted at index 1 of "123", giving "1423".
    p->insertSubview(d, 1);
    EXPECT_EQ(order(), "1423");
    p->addSubview(a); // re-adding moves to the front
    EXPECT_EQ(order(), "4231");
    b->removeFromSuperview();
    EXPECT_EQ(order(), "431");
    EXPECT_EQ(b->superview(), nullptr);

    // moving a view into another parent takes it out of the first
    auto q = std::make_shared<View>();
    q->addSubview(c);
    EXPECT_EQ(order(), "41");
    EXPECT_EQ(c->superview(), q);
    // a view can not become its own ancestor's child
    c->addSubview(q);
    EXPECT_EQ(q->superview(), nullptr);

    EXPECT_EQ(p->viewWithTag(4), d);
    // c has moved under q, so tag 3 is no longer found from p.
    EXPECT_EQ(p->viewWithTag(3), nullptr);
}

TEST(ViewTest, HitTestingSkipsHiddenFadedAndInertViewsAndPassesThrough)
{
    auto root = std::make_shared<View>(Rect(0, 0, 375, 667));
    auto under = std::make_shared<View>(Rect(0, 0, 375, 667));
    auto overlay = std::make_shared<ViewTestPassThroughView>(Rect(0, 0, 375, 667));
    auto button = std::make_shared<View>(Rect(300, 20, 60, 40));
    root->addSubview(under);
    root->addSubview(overlay);
    overlay->addSubview(button);

    // The button lies inside the overlay, whose pass-through drops only hits on the overlay
    // itself.
    EXPECT_EQ(root->hitTest({320, 30}, nullptr), button);
    // elsewhere the overlay lets the touch through to the view under it
    EXPECT_EQ(root->hitTest({100, 300}, nullptr), under);

    button->setHidden(true);
    EXPECT_EQ(root->hitTest({320, 30}, nullptr), under);
    button->setHidden(false);
    button->setAlpha(0.005);
    // An alpha this low counts as absent for touches, just like a hidden view.
    EXPECT_EQ(root->hitTest({320, 30}, nullptr), under);
    button->setAlpha(1);
    button->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({320, 30}, nullptr), under);
    button->setUserInteractionEnabled(true);

    // a subview outside its parent's bounds is not reached (the parent refuses the point)
    auto small = std::make_shared<View>(Rect(0, 0, 10, 10));
    auto outside = std::make_shared<View>(Rect(20, 20, 10, 10));
    under->addSubview(small);
    small->addSubview(outside);
    // (25, 25) falls in outside's frame, but small only spans (0, 0) to (10, 10), so the search
    // never enters small and under is the deepest view that accepts the point.
    EXPECT_EQ(root->hitTest({25, 25}, nullptr), under);
    // overlapping siblings: the front-most takes it
    auto front = std::make_shared<View>(Rect(0, 0, 5, 5));
    under->addSubview(front);
    // (2, 2) lies in both small and front; front was added later, so it is in front and takes the
    // touch.
    EXPECT_EQ(root->hitTest({2, 2}, nullptr), front);
}

TEST(ViewTest, AutoresizingFollowsTheSuperviewsSize)
{
    auto p = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto fill = std::make_shared<View>(Rect(10, 10, 80, 80));
    fill->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    auto corner = std::make_shared<View>(Rect(80, 80, 10, 10));
    corner->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleTopMargin);
    auto fixedView = std::make_shared<View>(Rect(10, 10, 10, 10));
    p->addSubview(fill);
    p->addSubview(corner);
    p->addSubview(fixedView);
    p->setFrame(Rect(0, 0, 200, 150));
    // The parent grew by 100 by 50; flexible width and height absorb all of it: 80 + 100 = 180 and
    // 80 + 50 = 130.
    EXPECT_EQ(fill->frame(), Rect(10, 10, 180, 130));
    // Flexible left and top margins absorb the growth instead, so the corner moves to (80 + 100,
    // 80 + 50) and keeps its size.
    EXPECT_EQ(corner->frame(), Rect(180, 130, 10, 10));
    EXPECT_EQ(fixedView->frame(), Rect(10, 10, 10, 10));
}

TEST(ViewTest, LayoutRunsOnceForPendingViewsAndUpdateConstraintsFirst)
{
    struct Counting : View {
        int layouts = 0;
        int updates = 0;
        void layoutSubviews() override { ++layouts; }
        void updateConstraints() override
        {
            ++updates;
            View::updateConstraints();
        }
    };
    auto window = std::make_shared<Window>(Rect(0, 0, 375, 667));
    auto v = std::make_shared<Counting>();
    window->addSubview(v);
    window->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 1);
    window->layoutIfNeeded();
    // Nothing changed, so a second pass does not call layoutSubviews.
    EXPECT_EQ(v->layouts, 1);
    v->setNeedsLayout();
    v->setNeedsLayout();
    EXPECT_TRUE(window->isDirty());
    window->layoutIfNeeded();
    // Two requests made before a pass coalesce into one layout.
    EXPECT_EQ(v->layouts, 2);
    v->setNeedsUpdateConstraints();
    window->layoutIfNeeded();
    EXPECT_EQ(v->updates, 1);
    // a new size lays out again
    v->setFrame(Rect(0, 0, 10, 10));
    v->layoutIfNeeded();
    // Two more layouts happened after the count reached 2, across the constraint update and the
    // size change, so the count is 4.
    EXPECT_EQ(v->layouts, 4);
}
