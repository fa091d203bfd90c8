/*
 * Checks long-press, pan, swipe, tap and pinch recognisers, plus the delegate and
 * failure-requirement rules between them, by driving synthetic touches through the screen host
 * onto one full-screen view. The fixture's watch attaches a recogniser to that view and returns a
 * shared list of every state its action saw. Tests compare that list against expected sequences,
 * and most also check that the recogniser is back in Possible afterwards.
 */
#include <gtest/gtest.h>

#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TouchDispatcher.h"
#include "tests/ui/ViewControllerTestSupport.h"

using namespace ui;
using S = GestureRecognizerState;

namespace {

class GestureRecognizerKindsTest : public uitest::ScreenTest {
public:
    std::shared_ptr<View> area = std::make_shared<View>(Rect(0, 100, 375, 400));
    void SetUp() override
    {
        ScreenTest::SetUp();
        host->setRootView(area);
        // The view is made root first and then given the full 375 by 667 screen frame, replacing
        // its initial frame, so every touch point used below lands on it.
        area->setFrame(Rect(0, 0, 375, 667));
    }
    // Every state the recogniser's action saw.
    template <class G> std::shared_ptr<std::vector<S>> watch(const std::shared_ptr<G>& g)
    {
        // The list is shared with the target lambda, so it outlives watch and keeps recording
        // while the caller holds only the returned pointer.
        auto states = std::make_shared<std::vector<S>>();
        g->addTarget([states](GestureRecognizer& r) { states->push_back(r.state()); });
        area->addGestureRecognizer(g);
        return states;
    }
};

TEST_F(GestureRecognizerKindsTest, LongPressStates)
{
    struct Case {
        const char* name;
        std::function<void(GestureRecognizerKindsTest&)> gesture;
        std::vector<S> states;
    } cases[] = {
        {"held and lifted",
         [](GestureRecognizerKindsTest& t) {
             // A 0.6 second hold is expected to begin the press, while the 0.3 second press in the
             // next case yields no action at all.
             t.host->press({100, 100}, 0.6);
         },
         {S::Began, S::Ended}},
        {"too short",
         [](GestureRecognizerKindsTest& t) {
             t.host->press({100, 100}, 0.3);
         },
         {}},
        {"moved before it began",
         [](GestureRecognizerKindsTest& t) {
             t.host->touchDown({100, 100});
             // A 30 point move before the press begins fails the recogniser, so the later wait and
             // lift report nothing.
             t.host->touchMove({130, 100});
             t.wait(1);
             t.host->touchUp({130, 100});
         },
         {}},
        {"dragged after it began",
         [](GestureRecognizerKindsTest& t) {
             t.host->touchDown({100, 100});
             t.wait(0.6);
             t.host->touchMove({150, 100});
             t.host->touchMove({200, 120});
             t.host->touchUp({200, 120});
         },
         {S::Began, S::Changed, S::Changed, S::Ended}},
        {"cancelled mid-drag",
         [](GestureRecognizerKindsTest& t) {
             t.host->touchDown({100, 100});
             t.wait(0.6);
             t.host->touchMove({150, 100});
             // Cancelling every touch after the press has begun reports Cancelled rather than
             // Ended.
             TouchDispatcher::shared().cancelAllTouches();
             t.host->settle();
         },
         {S::Began, S::Changed, S::Cancelled}},
        {"turned off mid-drag",
         [](GestureRecognizerKindsTest& t) {
             t.host->touchDown({100, 100});
             t.wait(0.6);
             t.host->touchMove({150, 100});
             // front() is the long press, because the loop below removes every other recogniser
             // before each case. Disabling it while it is active reports Cancelled.
             static_cast<GestureRecognizer&>(*t.area->gestureRecognizers().front()).setEnabled(false);
             t.host->touchUp({150, 100});
         },
         {S::Began, S::Changed, S::Cancelled}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This loops over a copy of the list, because removeGestureRecognizer changes the view's
        // own list while the loop runs.
        for (auto& g : std::vector(area->gestureRecognizers()))
            area->removeGestureRecognizer(g.get());
        auto press = std::make_shared<LongPressGestureRecognizer>();
        auto states = watch(press);
        c.gesture(*this);
        // Waiting a second after each gesture means a late Began would still be recorded and would
        // fail the case.
        wait(1);
        EXPECT_EQ(*states, c.states);
        EXPECT_EQ(press->state(), S::Possible) << "ready for the next gesture";
    }
}

TEST_F(GestureRecognizerKindsTest, PanReportsTranslationVelocityAndLocation)
{
    auto pan = std::make_shared<PanGestureRecognizer>();
    std::vector<Point> translations;
    Point velocity, location;
    pan->addTarget([&](GestureRecognizer& g) {
        auto& p = static_cast<PanGestureRecognizer&>(g);
        // An entry is pushed on every action, Began and Ended included. The four 20 point moves
        // give Began at x 120, Changed at 140, 160 and 180, then Ended: five entries.
        translations.push_back(p.translationInView(area.get()));
        if (g.state() == S::Changed) {
            velocity = p.velocityInView(area.get());
            location = p.locationInView(area.get());
        }
        // the app resets the translation to follow steps
        if (g.state() == S::Changed && translations.size() == 3)
            p.setTranslation({0, 0}, area.get());
    });
    area->addGestureRecognizer(pan);
    host->touchDown({100, 300});
    for (int i = 1; i <= 4; ++i) {
        wait(0.05);
        host->touchMove({100.0 + 20 * i, 300});
    }
    host->touchUp({180, 300});
    ASSERT_EQ(translations.size(), 5u);
    EXPECT_EQ(translations[0], (Point{20, 0})) << "the pan begins after a few points, counting them";
    EXPECT_EQ(translations[2], (Point{60, 0}));
    EXPECT_EQ(translations[3], (Point{20, 0})) << "counted again from the reset";
    EXPECT_EQ(translations[4], (Point{20, 0}));
    // Each 0.05 second step moves 20 points, so the velocity is 20 / 0.05 = 400 points a second.
    EXPECT_NEAR(velocity.x, 400, 1);
    EXPECT_EQ(location, (Point{180, 300}));
    EXPECT_EQ(pan->state(), S::Possible);
}

TEST_F(GestureRecognizerKindsTest, SwipeDirectionAndTapCount)
{
    auto swipe = std::make_shared<SwipeGestureRecognizer>();
    swipe->setDirection(SwipeDirectionUp | SwipeDirectionDown);
    auto swipes = watch(swipe);
    host->drag({100, 400}, {100, 300}, 5, 0.2);
    // Only vertical swipes count here. The 100 point drag up fires a single Ended, with no Began
    // or Changed.
    EXPECT_EQ(*swipes, std::vector<S>{S::Ended});
    host->drag({100, 300}, {200, 300}, 5, 0.2); // sideways: refused
    host->drag({100, 300}, {100, 380}, 5, 1.0); // too slow
    // Neither the sideways drag nor the one-second drag fired, so the count is still 1. The fast
    // 80 point drag down below does fire.
    EXPECT_EQ(swipes->size(), 1u);
    host->drag({100, 300}, {100, 380}, 5, 0.2);
    EXPECT_EQ(swipes->size(), 2u);
    EXPECT_EQ(swipe->recognizedDirection(), 0u) << "reset after the gesture";

    area->removeGestureRecognizer(swipe.get());
    auto doubleTap = std::make_shared<TapGestureRecognizer>();
    doubleTap->setNumberOfTapsRequired(2);
    auto taps = watch(doubleTap);
    host->tap({50, 50});
    wait(1);
    // A single tap on a double-tap recogniser reports nothing, even after waiting a second.
    EXPECT_TRUE(taps->empty());
    host->doubleTap({50, 50});
    EXPECT_EQ(*taps, std::vector<S>{S::Ended});
}

TEST_F(GestureRecognizerKindsTest, PinchScale)
{
    auto pinch = std::make_shared<PinchGestureRecognizer>();
    std::vector<double> scales;
    pinch->addTarget([&](GestureRecognizer& g) { scales.push_back(static_cast<PinchGestureRecognizer&>(g).scale()); });
    area->addGestureRecognizer(pinch);
    area->setMultipleTouchEnabled(true);
    host->touchDown({150, 300}, 0);
    host->touchDown({250, 300}, 1);
    wait(0.1);
    host->touchMove({100, 300}, 0);
    host->touchMove({300, 300}, 1);
    host->touchUp({100, 300}, 0);
    host->touchUp({300, 300}, 1);
    ASSERT_FALSE(scales.empty());
    // The touches start 100 points apart (150 and 250) and end 200 apart (100 and 300), so the
    // scale is 200 / 100 = 2.
    EXPECT_DOUBLE_EQ(scales.back(), 2.0);
    EXPECT_EQ(pinch->state(), S::Possible);
}

// Decides whether the two recognisers may run together and whether the pan may begin.
struct Policy : GestureRecognizerDelegate {
    // The defaults let the inner pan begin and keep it exclusive. Each case overwrites both before
    // dragging.
    bool together = false;
    bool begin = true;
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return begin; }
    bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) override
    {
        return together;
    }
};

TEST_F(GestureRecognizerKindsTest, DelegatesDecideBeginningAndSharing)
{
    auto inner = std::make_shared<View>(Rect(0, 0, 375, 667));
    area->addSubview(inner);
    auto outerPan = std::make_shared<PanGestureRecognizer>();
    auto outer = watch(outerPan);
    auto innerPan = std::make_shared<PanGestureRecognizer>();
    auto innerStates = std::make_shared<std::vector<S>>();
    innerPan->addTarget([innerStates](GestureRecognizer& r) { innerStates->push_back(r.state()); });
    inner->addGestureRecognizer(innerPan);
    auto policy = std::make_shared<Policy>();
    // Only the inner pan has a delegate; the outer one follows the default rules.
    innerPan->setDelegate(policy);

    struct Case {
        const char* name;
        bool together, begin;
        bool innerRuns, outerRuns;
    } cases[] = {
        {"nearest wins", false, true, true, false},
        {"both together", true, true, true, true},
        {"inner may not begin", false, false, false, true},
    };
    // Inner covers the whole area, so both pans see each drag. When they don't share, the nearer
    // inner pan wins. Sharing lets both run, and refusing to begin hands the drag to the outer
    // pan.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        policy->together = c.together;
        policy->begin = c.begin;
        // The lists are cleared per case because the recognisers stay attached across cases.
        outer->clear();
        innerStates->clear();
        host->drag({100, 300}, {200, 300}, 5, 0.2);
        EXPECT_EQ(!innerStates->empty(), c.innerRuns);
        EXPECT_EQ(!outer->empty(), c.outerRuns);
    }
}

TEST_F(GestureRecognizerKindsTest, TapWaitsForTheDoubleTapToFail)
{
    auto single = std::make_shared<TapGestureRecognizer>();
    auto doubleTap = std::make_shared<TapGestureRecognizer>();
    doubleTap->setNumberOfTapsRequired(2);
    // The single tap may succeed only once the double tap has failed, so its action is held until
    // no second tap can come.
    single->requireGestureRecognizerToFail(doubleTap);
    auto singles = watch(single);
    auto doubles = watch(doubleTap);
    host->tap({50, 50});
    EXPECT_TRUE(singles->empty()) << "the single tap waits";
    wait(1);
    EXPECT_EQ(singles->size(), 1u);
    host->doubleTap({50, 50});
    wait(1);
    // A completed double tap makes the single-tap recogniser fail, so singles stays at 1.
    EXPECT_EQ(singles->size(), 1u);
    EXPECT_EQ(doubles->size(), 1u);
}

} // namespace
