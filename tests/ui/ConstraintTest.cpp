/*
 * Checks constraint layout built through ConstraintMaker. A table of cases each builds views under
 * a fresh 375×667 root, may change something after a first layout, and returns the frames to
 * compare. Further tests check that a cycle or a contradiction is logged once, that removing a
 * view drops the constraints that reach across it, and how inequality bounds on edges move or
 * stretch a view. The fixture sends log lines into g_logs through the log sink and unhooks it
 * afterwards, so later tests don't write into the vector.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/View.h"

using namespace ui;

namespace {

// Stands in for a label: a fixed natural size that changes with its "text".
class FixedView : public View {
public:
    // The natural size is set at construction and changed only through setTextWidth.
    explicit FixedView(Size s)
        : m_size(s)
    {
    }
    // Without the invalidation, the next layout would keep the old natural width; the case where a
    // text change alone moves the neighbour depends on this.
    void setTextWidth(double w)
    {
        m_size.width = w;
        invalidateIntrinsicContentSize();
    }
    Size intrinsicContentSize() const override { return m_size; }

private:
    Size m_size;
};

// A multi-line text stand-in: its height is an area divided by the width.
class WrappingView : public View {
public:
    // The width reported is −1 with a height of 20; the case that uses this view sets its width
    // through constraints.
    Size intrinsicContentSize() const override { return {-1, 20}; }
    // Zero or negative widths fall back to 20 instead of dividing by zero; at width 100 the height
    // is 2000 / 100 = 20.
    double intrinsicHeightForWidth(double width) const override { return width > 0 ? 2000 / width : 20; }
};

// Each case gets its own root, so no views or constraints carry from one case to the next.
std::shared_ptr<View> makeRoot()
{
    auto root = std::make_shared<View>(Rect(0, 0, 375, 667));
    return root;
}

std::shared_ptr<FixedView> fixed(double w, double h)
{
    return std::make_shared<FixedView>(Size{w, h});
}

struct Expect {
    std::shared_ptr<View> view;
    Rect frame;
};

struct Case {
    const char* name;
    // builds under root, may change things after a first layout, returns the frames to check
    std::function<std::vector<Expect>(const std::shared_ptr<View>& root)> run;
};

// The sink takes a plain function, which cannot capture state, so lines are collected in a global.
std::vector<std::string> g_logs;
void captureLog(base::LogLevel, std::string_view line)
{
    g_logs.emplace_back(line);
}

class ConstraintTest : public ::testing::Test {
protected:
    // The list is cleared before the sink is installed, so each test sees only its own log lines.
    void SetUp() override
    {
        g_logs.clear();
        base::setLogSink(&captureLog);
    }
    void TearDown() override { base::setLogSink(nullptr); }
};

} // namespace

TEST_F(ConstraintTest, FramesFromTheAppsPatterns)
{
    const Case cases[] = {
        {"edges with insets",
         [](const std::shared_ptr<View>& root) -> std::vector<Expect> {
             auto v = std::make_shared<View>();
             root->addSubview(v);
             // Insets run top, left, bottom, right: x 20, y 10, width 375 − 20 − 40 = 315, height
             // 667 − 10 − 30 = 627.
             v->makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(root).insets({10, 20, 30, 40}); });
             root->layoutIfNeeded();
             return {{v, Rect(20, 10, 375 - 60, 667 - 40)}};
         }},
        {"edges equal to the superview, offset 0",
         [](const std::shared_ptr<View>& root) -> std::vector<Expect> {
             auto v = std::make_shared<View>();
             root->addSubview(v);
             v->makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(root); });
             root->layoutIfNeeded();
             return {{v, Rect(0, 0, 375, 667)}};
         }},
        {"chain to the nearest shown sibling",
         [](const std::shared_ptr<View>& root) -> std::vector<Expect> {
             auto a = fixed(50, 20), b = fixed(60, 20), c = fixed(30, 20);
             for (auto& v : {a, b, c})
                 root->addSubview(v);
             a->makeConstraints([&](ConstraintMaker& make) {
                 make.left.equalTo(root).offset(15);
                 make.top.equalTo(root).offset(100);
             });
             // previous is chosen each time chain runs, so after b is hidden, chain must run again
             // for c to be remade against a.
             auto chain = [&] {
                 auto previous = b->isHidden() ? a : b;
                 b->remakeConstraints([&](ConstraintMaker& make) {
                     make.left.equalTo(a->rightAnchor()).offset(8);
                     make.centerY.equalTo(a);
                 });
                 c->remakeConstraints([&](ConstraintMaker& make) {
                     make.left.equalTo(previous->rightAnchor()).offset(8);
                     make.centerY.equalTo(a);
                 });
             };
             chain();
             root->layoutIfNeeded();
             // a ends at 15 + 50 = 65, b starts at 73 and ends at 133, and c starts at 133 + 8 =
             // 141.
             EXPECT_EQ(c->frame(), Rect(141, 100, 30, 20));
             b->setHidden(true);
             chain();
             root->layoutIfNeeded();
             // The hidden b is still laid out at 73, and c now starts at a's right edge plus 8,
             // which is also 73.
             return {{a, Rect(15, 100, 50, 20)}, {b, Rect(73, 100, 60, 20)}, {c, Rect(73, 100, 30, 20)}};
         }},
        {"remake after a text change",
         [](const std::shared_ptr<View>& root) -> std::vector<Expect> {
             auto title = fixed(40, 16), tag = fixed(20, 12);
             root->addSubview(title);
             root->addSubview(tag);
             auto place = [&] {
                 title->remakeConstraints([&](ConstraintMaker& make) {
                     make.left.equalTo(root).offset(10);
                     make.top.equalTo(root).offset(10);
                 });
                 tag->remakeConstraints([&](ConstraintMaker& make) {
                     make.left.equalTo(title->rightAnchor()).offset(4);
                     make.centerY.equalTo(title);
                 });
             };
             place();
             root->layoutIfNeeded();
             title->setTextWidth(120);
             place();
             root->layoutIfNeeded();
             // The tag starts at 10 + 120 + 4 = 134; centred on the 16-point title at y 18, the
             // 12-point tag sits at y 12.
             return {{title, Rect(10, 10, 120, 16)}, {tag, Rect(134, 12, 20, 12)}};
         }},
        {"a text change alone resizes and moves the neighbour",
         [](const std::shared_ptr<View>& root) -> std::vector<Expect> {
             auto title = fixed(40, 16), tag = fixed(20, 12);
             root->addSubview(title);
             root->addSubview(tag);
             title->makeConstraints([&](ConstraintMaker& make) {
                 make.right.equalTo(root).offset(-10);
                 make.top.equalTo(root).offset(10);
             });
             tag->makeConstraints([&](ConstraintMaker& make) {
                 make.right.equalTo(title->leftAnchor()).offset(-4);
                 make.centerY.equalTo(title);
             });
             root->layoutIfNeeded();
             title->setTextWidth(100);
             root->layoutIfNeeded();
             // The title's right edge is 375 − 10 = 365, so at width 100 it starts at 265; the tag
             // ends at 265 − 4 = 261 and starts at 241.
             return {{title, Rect(265, 10, 100, 16)}, {tag, Rect(241, 12, 20, 12)}};
         }},
        {"centre on a sibling",
         [](const std::shared_ptr<View>& root) -> std::vector<Expect> {
             auto icon = std::make_shared<View>(), badge = std::make_shared<View>();
             root->addSubview(icon);
             root->addSubview(badge);
             icon->makeConstraints([&](ConstraintMaker& make) {
                 make.left.equalTo(root).offset(30);
                 make.top.equalTo(root).offset(40);
                 make.size.equalTo(Size{60, 60});
             });
             badge->makeConstraints([&](ConstraintMaker& make) {
                 make.center.equalTo(icon);
                 (make.width | make.height).equalTo(20);
             });
             root->layoutIfNeeded();
             // The icon's centre is (60, 70), so the 20-point badge starts at (50, 60).
             return {{badge, Rect(50, 60, 20, 20)}};
         }},
        {"top below another view, same width, centre offset",
         [](const std::shared_ptr<View>& root) -> std::vector<Expect> {
             auto image = std::make_shared<View>();
             auto time = fixed(30, 14);
             root->addSubview(image);
             root->addSubview(time);
             image->makeConstraints([&](ConstraintMaker& make) {
                 (make.left | make.right).equalTo(root);
                 make.top.equalTo(root).offset(64);
                 make.height.equalTo(image->widthAnchor()).multipliedBy(9.0 / 16.0);
             });
             time->makeConstraints([&](ConstraintMaker& make) {
                 make.top.equalTo(image->bottomAnchor()).offset(5);
                 make.centerX.equalTo(root).offset(20);
                 make.width.equalTo(image);
             });
             root->layoutIfNeeded();
             // The image height is 375 × 9 / 16 = 210.9375. The time view centres at 187.5 + 20 =
             // 207.5 with width 375, so its x is 20.
             return {{image, Rect(0, 64, 375, 375 * 9.0 / 16.0)}, {time, Rect(20, 64 + 375 * 9.0 / 16.0 + 5, 375, 14)}};
         }},
        {"half the superview's width; right edge parked off screen",
         [](const std::shared_ptr<View>& root) -> std::vector<Expect> {
             auto half = std::make_shared<View>(), chooser = std::make_shared<View>();
             root->addSubview(half);
             root->addSubview(chooser);
             half->makeConstraints([&](ConstraintMaker& make) {
                 (make.left | make.bottom).equalTo(root);
                 make.width.equalTo(root).multipliedBy(0.5);
                 make.height.equalTo(44);
             });
             chooser->makeConstraints([&](ConstraintMaker& make) {
                 (make.top | make.bottom).equalTo(root);
                 make.right.equalTo(root).offset(140);
                 make.width.equalTo(140);
             });
             root->layoutIfNeeded();
             // Half of 375 is 187.5, and the bottom at 667 with height 44 gives y 623. The
             // chooser's right edge at 375 + 140 = 515 and width 140 put it just past the screen
             // at x 375.
             return {{half, Rect(0, 623, 187.5, 44)}, {chooser, Rect(375, 0, 140, 667)}};
         }},
        {"update changes the constant in place",
         [](const std::shared_ptr<View>& root) -> std::vector<Expect> {
             auto bar = std::make_shared<View>();
             root->addSubview(bar);
             bar->makeConstraints([&](ConstraintMaker& make) {
                 (make.left | make.right).equalTo(root);
                 make.bottom.equalTo(root);
                 make.height.equalTo(40);
             });
             root->layoutIfNeeded();
             bar->updateConstraints([&](ConstraintMaker& make) { make.bottom.equalTo(root).offset(40); });
             root->layoutIfNeeded();
             // Four constraints (left, right, bottom, height) after the update show the bottom
             // constant was changed in place, not added as a second bottom.
             EXPECT_EQ(bar->installedConstraints().size(), 4u);
             return {{bar, Rect(0, 667, 375, 40)}};
         }},
        {"a kept constraint's constant changed later",
         [](const std::shared_ptr<View>& root) -> std::vector<Expect> {
             auto button = std::make_shared<View>();
             root->addSubview(button);
             std::shared_ptr<Constraint> width;
             button->makeConstraints([&](ConstraintMaker& make) {
                 (make.left | make.top).equalTo(root);
                 make.height.equalTo(30);
                 // equalTo returns the constraint, so the test can keep it and change its constant
                 // after the first layout.
                 width = make.width.equalTo(50);
             });
             root->layoutIfNeeded();
             width->setOffset(80);
             root->layoutIfNeeded();
             return {{button, Rect(0, 0, 80, 30)}};
         }},
        {"content bottom follows its last control",
         [](const std::shared_ptr<View>& root) -> std::vector<Expect> {
             auto content = std::make_shared<View>(), first = std::make_shared<View>(), last = std::make_shared<View>();
             root->addSubview(content);
             content->addSubview(first);
             content->addSubview(last);
             content->makeConstraints([&](ConstraintMaker& make) {
                 (make.left | make.top).equalTo(root);
                 make.width.equalTo(root);
                 make.bottom.equalTo(last->bottomAnchor()).offset(20);
             });
             first->makeConstraints([&](ConstraintMaker& make) {
                 make.top.equalTo(content).offset(10);
                 (make.left | make.right).equalTo(content).insets({0, 15, 0, 15});
                 make.height.equalTo(44);
             });
             last->makeConstraints([&](ConstraintMaker& make) {
                 make.top.equalTo(first->bottomAnchor()).offset(30);
                 (make.left | make.right).equalTo(first);
                 make.height.equalTo(44);
             });
             root->layoutIfNeeded();
             // first spans 10 to 54; last starts at 54 + 30 = 84 and ends at 128, so content ends
             // at 148. The 15-point side insets give last x 15 and width 345.
             return {{content, Rect(0, 0, 375, 148)}, {last, Rect(15, 84, 345, 44)}};
         }},
        {"a view in another subtree, through coordinates",
         [](const std::shared_ptr<View>& root) -> std::vector<Expect> {
             auto header = std::make_shared<View>(Rect(0, 100, 375, 50));
             auto body = std::make_shared<View>(Rect(0, 200, 375, 300));
             auto anchor = std::make_shared<View>(Rect(40, 10, 30, 30));
             auto follower = std::make_shared<View>();
             root->addSubview(header);
             root->addSubview(body);
             header->addSubview(anchor);
             body->addSubview(follower);
             follower->makeConstraints([&](ConstraintMaker& make) {
                 make.left.equalTo(anchor);
                 make.bottom.equalTo(anchor);
                 make.size.equalTo(Size{10, 10});
             });
             root->layoutIfNeeded();
             // The anchor's bottom is at 100 + 10 + 30 = 140 in root coordinates, which is −60 in
             // body's coordinates, so the 10-point follower starts at y −70.
             return {{follower, Rect(40, -70, 10, 10)}};
         }},
        {"frame-laid neighbour moves, constrained view follows",
         [](const std::shared_ptr<View>& root) -> std::vector<Expect> {
             auto framed = std::make_shared<View>(Rect(10, 10, 100, 40));
             auto follower = std::make_shared<View>();
             root->addSubview(framed);
             root->addSubview(follower);
             follower->makeConstraints([&](ConstraintMaker& make) {
                 make.top.equalTo(framed->bottomAnchor());
                 (make.left | make.width).equalTo(framed);
                 make.height.equalTo(10);
             });
             root->layoutIfNeeded();
             // The follower must read framed's new frame on the next layout: top 300 + 40 = 340,
             // left 20, width 50.
             framed->setFrame(Rect(20, 300, 50, 40));
             root->layoutIfNeeded();
             return {{follower, Rect(20, 340, 50, 10)}};
         }},
        {"turned a quarter for full screen",
         [](const std::shared_ptr<View>& root) -> std::vector<Expect> {
             auto player = std::make_shared<View>();
             root->addSubview(player);
             player->setTransform(AffineTransform::rotation(M_PI / 2));
             player->makeConstraints([&](ConstraintMaker& make) {
                 make.center.equalTo(root);
                 make.width.equalTo(root->heightAnchor());
                 make.height.equalTo(root->widthAnchor());
             });
             root->layoutIfNeeded();
             // Bounds take the swapped lengths, 667 by 375, while the quarter-turned frame around
             // the root's centre covers the whole 375 by 667 root.
             EXPECT_EQ(player->bounds(), Rect(0, 0, 667, 375));
             return {{player, Rect(0, 0, 375, 667)}};
         }},
        {"text height follows the width it is given",
         [](const std::shared_ptr<View>& root) -> std::vector<Expect> {
             auto text = std::make_shared<WrappingView>();
             root->addSubview(text);
             text->makeConstraints([&](ConstraintMaker& make) {
                 make.left.equalTo(root).offset(15);
                 make.right.equalTo(root).offset(-260);
                 make.top.equalTo(root);
             });
             root->layoutIfNeeded();
             // Left 15 and right 375 − 260 = 115 give width 100, and the height follows as 2000 /
             // 100 = 20.
             return {{text, Rect(15, 0, 100, 20)}};
         }},
        {"a text capped by an upper bound on its width",
         [](const std::shared_ptr<View>& root) -> std::vector<Expect> {
             auto name = fixed(150, 16), wide = fixed(150, 16);
             root->addSubview(name);
             root->addSubview(wide);
             name->makeConstraints([&](ConstraintMaker& make) {
                 (make.left | make.top).equalTo(root);
                 make.width.lessThanOrEqualTo(100);
             });
             wide->makeConstraints([&](ConstraintMaker& make) {
                 make.left.equalTo(root);
                 make.top.equalTo(name->bottomAnchor());
                 make.width.greaterThanOrEqualTo(200);
             });
             root->layoutIfNeeded();
             // The upper bound cuts the 150-point natural width to 100, the lower bound raises the
             // other to 200, and wide starts under name at 16.
             return {{name, Rect(0, 0, 100, 16)}, {wide, Rect(0, 16, 200, 16)}};
         }},
        {"superview resize lays out again",
         [](const std::shared_ptr<View>& root) -> std::vector<Expect> {
             auto box = std::make_shared<View>(Rect(0, 0, 200, 100));
             auto inner = std::make_shared<View>();
             root->addSubview(box);
             box->addSubview(inner);
             inner->makeConstraints([&](ConstraintMaker& make) {
                 (make.right | make.bottom).equalTo(box).offset(-5);
                 make.size.equalTo(Size{20, 10});
             });
             root->layoutIfNeeded();
             box->setFrame(Rect(0, 0, 300, 50));
             root->layoutIfNeeded();
             // After the resize, right 300 − 5 = 295 gives x 275 and bottom 50 − 5 = 45 gives y
             // 35.
             return {{inner, Rect(275, 35, 20, 10)}};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = makeRoot();
        // Coordinates are compared with a tolerance because the 9/16 multiplier yields fractions.
        for (auto& e : c.run(root)) {
            Rect f = e.view->frame();
            EXPECT_NEAR(f.x(), e.frame.x(), 1e-6);
            EXPECT_NEAR(f.y(), e.frame.y(), 1e-6);
            EXPECT_NEAR(f.width(), e.frame.width(), 1e-6);
            EXPECT_NEAR(f.height(), e.frame.height(), 1e-6);
        }
    }
    // The first line is read only when the check fails, so an empty list is never indexed.
    EXPECT_TRUE(g_logs.empty()) << g_logs.front();
}

TEST_F(ConstraintTest, CircularSetIsReportedOnceAndKeepsTheLastFrames)
{
    auto root = makeRoot();
    auto a = std::make_shared<View>(Rect(1, 2, 3, 4));
    auto b = std::make_shared<View>(Rect(5, 6, 7, 8));
    root->addSubview(a);
    root->addSubview(b);
    // a's left depends on b's right and b's left on a's right, a cycle on the horizontal axis.
    a->makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(b->rightAnchor()).offset(10);
        make.width.equalTo(b);
    });
    b->makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(a->rightAnchor()).offset(10);
        make.width.equalTo(30);
    });
    // Five full layouts must yield a single report, not one per pass.
    for (int i = 0; i < 5; ++i) {
        root->setNeedsLayout();
        root->layoutIfNeeded();
    }
    size_t circular = 0;
    for (auto& l : g_logs)
        circular += l.find("circular") != std::string::npos;
    EXPECT_EQ(circular, 1u);
    // Neither view moves while the cycle stands: a keeps its whole starting frame and b keeps x 5
    // and y 6.
    EXPECT_EQ(a->frame(), Rect(1, 2, 3, 4));
    EXPECT_EQ(b->frame().x(), 5);
    // the vertical axis is not part of the cycle and keeps its frames too
    EXPECT_EQ(b->frame().y(), 6);

    // a fixed set is solved again and may be reported again later
    b->remakeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(root).offset(10);
        make.width.equalTo(30);
    });
    root->layoutIfNeeded();
    // With b fixed at 10 and width 30, a starts at 10 + 30 + 10 = 50 and takes b's width of 30.
    EXPECT_EQ(b->frame().x(), 10);
    EXPECT_EQ(a->frame().x(), 50);
    EXPECT_EQ(a->frame().width(), 30);
}

TEST_F(ConstraintTest, ContradictionIsReportedOnce)
{
    auto root = makeRoot();
    auto v = std::make_shared<View>();
    root->addSubview(v);
    v->makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(root);
        make.width.equalTo(100);
        make.top.equalTo(root);
        make.height.equalTo(10);
    });
    root->layoutIfNeeded();
    root->setNeedsLayout();
    root->layoutIfNeeded();
    // Two layout passes still produce just one line.
    ASSERT_EQ(g_logs.size(), 1u);
    EXPECT_NE(g_logs[0].find("conflicting"), std::string::npos);
    // the size wins over the second edge, as in the app's explicit widths
    EXPECT_EQ(v->frame(), Rect(0, 0, 100, 10));
}

TEST_F(ConstraintTest, RemovingAViewDropsTheConstraintsThatCrossTheCut)
{
    auto root = makeRoot();
    auto a = std::make_shared<View>(), b = std::make_shared<View>();
    root->addSubview(a);
    root->addSubview(b);
    a->makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.top).equalTo(root);
        make.size.equalTo(Size{10, 10});
    });
    b->makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(a->rightAnchor());
        make.top.equalTo(root);
        make.size.equalTo(Size{10, 10});
    });
    root->layoutIfNeeded();
    // a's constraints to root and b's left constraint on a both cross the removed view and are
    // dropped; a keeps its size constraints, counted as one or two.
    a->removeFromSuperview();
    EXPECT_TRUE(a->installedConstraints().size() == 1 || a->installedConstraints().size() == 2);
    // b keeps its top and size constraints, three in all, and loses only the left edge that
    // referred to a.
    EXPECT_EQ(b->installedConstraints().size(), 3u);
    root->layoutIfNeeded();
    // The following layout logs nothing, showing no dropped constraint is left behind.
    EXPECT_TRUE(g_logs.empty());
}

// An edge or centre bound moves a view whose position is free and stretches or shrinks a free
// length against the pinned edge; one that can do neither leaves the view and is reported.
TEST_F(ConstraintTest, EdgeBoundsMoveOrStretchWhatIsFree)
{
    struct EdgeCase {
        const char* name;
        Rect start;
        std::function<void(ConstraintMaker&)> horizontal;
        Rect frame;
        bool conflict;
    };
    // Constants are measured from the root's matching edge or centre: right −10 means 365, and
    // centreX 12.5 means 187.5 + 12.5 = 200.
    const EdgeCase cases[] = {
        {"left bound shrinks toward a pinned right", Rect(0, 0, 340, 10),
         [](ConstraintMaker& make) {
             make.right.equalTo(-10.0);
             make.left.greaterThanOrEqualTo(50.0);
         },
         Rect(50, 0, 315, 10), false},
        {"right bound shrinks toward a pinned left", Rect(0, 0, 300, 10),
         [](ConstraintMaker& make) {
             make.left.equalTo(10.0);
             make.right.lessThanOrEqualTo(-175.0);
         },
         Rect(10, 0, 190, 10), false},
        {"width bound grows around a pinned centre", Rect(0, 0, 100, 10),
         [](ConstraintMaker& make) {
             make.centerX.equalTo(0.0);
             make.width.greaterThanOrEqualTo(200.0);
         },
         Rect(87.5, 0, 200, 10), false},
        {"left bound moves a free view", Rect(0, 0, 50, 10),
         [](ConstraintMaker& make) { make.left.greaterThanOrEqualTo(30.0); }, Rect(30, 0, 50, 10), false},
        {"centre bound moves a free view", Rect(0, 0, 100, 10),
         [](ConstraintMaker& make) { make.centerX.greaterThanOrEqualTo(12.5); }, Rect(150, 0, 100, 10), false},
        {"right bound against a fixed left and width", Rect(0, 0, 20, 10),
         [](ConstraintMaker& make) {
             make.left.equalTo(10.0);
             make.width.equalTo(100.0);
             make.right.lessThanOrEqualTo(-325.0);
         },
         Rect(10, 0, 100, 10), true},
    };
    // The fixture's SetUp runs once for the whole loop, so each case clears the log itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_logs.clear();
        auto root = makeRoot();
        auto v = std::make_shared<View>(c.start);
        root->addSubview(v);
        v->makeConstraints([&](ConstraintMaker& make) {
            c.horizontal(make);
            make.top.equalTo(root);
            make.height.equalTo(10.0);
        });
        // Worked cases: left ≥ 50 against right 365 leaves width 315; right ≤ 200 with left 10
        // leaves 190; width ≥ 200 centred at 187.5 starts at 87.5; centre ≥ 200 moves the 100-wide
        // view to 150.
        root->layoutIfNeeded();
        EXPECT_EQ(v->frame(), c.frame);
        ASSERT_EQ(g_logs.size(), c.conflict ? 1u : 0u);
        if (c.conflict) {
            EXPECT_NE(g_logs[0].find("conflicting"), std::string::npos);
        }
    }
}
