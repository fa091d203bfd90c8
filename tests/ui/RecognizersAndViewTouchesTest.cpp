/*
 * Drives taps and drags through a headless host into a view tree and checks, in one shared string
 * log, the order in which gesture recognisers and views hear the touches. TouchLog views append
 * their began, ended and cancelled calls to the fixture's log. Each recogniser built by tap()
 * appends its name, numeric state and location when its action fires, so the vector records both
 * sides in call order. The fixture builds a fresh host and root view for every test and releases
 * the host before the base teardown. A delegate with public flags lets a test change its begin,
 * receive and simultaneous answers between taps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Event.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "tests/support/TestEnv.h"

using namespace ui;

namespace {

// Writes each touch phase it receives into a vector it only references, so that vector must
// outlive every touch delivered to the view.
class TouchLog : public View {
public:
    TouchLog(Rect f, std::vector<std::string>& log)
        : View(f)
        , m_log(log)
    {
    }
    void touchesBegan(const TouchSet&, const Event&) override { m_log.push_back("view:began"); }
    void touchesEnded(const TouchSet&, const Event&) override { m_log.push_back("view:ended"); }
    void touchesCancelled(const TouchSet&, const Event&) override { m_log.push_back("view:cancelled"); }

private:
    std::vector<std::string>& m_log;
};

// Each answer is read from a public flag at call time, so a test can flip it between taps without
// installing the delegate again. The defaults let the recogniser begin and receive touches but not
// recognise together with another.
struct RecognizersAndViewTouchesTestDelegate : GestureRecognizerDelegate {
    bool begin = true;
    bool receive = true;
    bool together = false;
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return begin; }
    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) override { return receive; }
    bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) override
    {
        return together;
    }
};

class RecognizersAndViewTouchesTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        host = std::make_unique<HeadlessHost>(*base::DeviceProfile::named("750x1334"));
        root = std::make_shared<View>();
        host->setRootView(root);
    }
    void TearDown() override
    {
        // Released before AppTest::TearDown runs, the reverse of the order used in SetUp.
        host.reset();
        AppTest::TearDown();
    }
    std::shared_ptr<TapGestureRecognizer> tap(const std::string& name, int taps = 1)
    {
        // Captures the name by value and formats name:state@x,y, with the state cast to int and
        // the location truncated to whole points in the recogniser's own view. For example, a tap
        // at window (30,150) on a view whose frame starts at y 100 logs @30,50.
        auto g = std::make_shared<TapGestureRecognizer>([this, name](GestureRecognizer& r) {
            Point p = r.locationInView(r.view());
            log.push_back(name + ":" + std::to_string(int(r.state())) + "@" + std::to_string(int(p.x)) + ","
                          + std::to_string(int(p.y)));
        });
        g->setNumberOfTapsRequired(taps);
        return g;
    }
    std::unique_ptr<HeadlessHost> host;
    std::shared_ptr<View> root;
    std::vector<std::string> log;
};

} // namespace

TEST_F(RecognizersAndViewTouchesTest, TapIsRecognisedAndCancelsTheViewsTouches)
{
    auto mask = std::make_shared<TouchLog>(Rect(0, 100, 375, 200), log);
    root->addSubview(mask);
    auto g = tap("tap");
    mask->addGestureRecognizer(g);
    host->tap({30, 150});
    // state 3 is "ended"; the location is in the recogniser's view
    EXPECT_EQ(log, (std::vector<std::string>{"view:began", "tap:3@30,50", "view:cancelled"}));
    // Once its action has run, the recogniser is back in Possible and ready for the next tap.
    EXPECT_EQ(g->state(), GestureRecognizerState::Possible);

    log.clear();
    // With cancelling turned off, the view gets its normal end after the recogniser fires.
    g->setCancelsTouchesInView(false);
    host->tap({30, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"view:began", "tap:3@30,50", "view:ended"}));

    // a drag is not a tap; the view's end, held while the recogniser decided, arrives
    log.clear();
    g->setCancelsTouchesInView(true);
    host->drag({30, 150}, {80, 150}, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"view:began", "view:ended"}));

    // a recogniser taken off its view no longer sees taps
    log.clear();
    // Takes a raw pointer, while g still holds the recogniser.
    mask->removeGestureRecognizer(g.get());
    host->tap({30, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"view:began", "view:ended"}));
}

TEST_F(RecognizersAndViewTouchesTest, AButtonKeepsItsTapFromTheRecogniserOfItsParent)
{
    auto panel = std::make_shared<View>(Rect(0, 0, 375, 300));
    auto button = std::make_shared<Control>(Rect(10, 10, 60, 40));
    button->addTarget([this](Control&) { log.push_back("button"); }, ControlEventTouchUpInside);
    root->addSubview(panel);
    panel->addSubview(button);
    // A tap at (20,20) falls inside the button, which takes it, and the panel's recogniser logs
    // nothing. A tap at (200,200) misses the button and reaches the panel, whose frame starts at
    // the origin, so the logged location is unchanged.
    panel->addGestureRecognizer(tap("panel"));
    host->tap({20, 20});
    EXPECT_EQ(log, (std::vector<std::string>{"button"}));
    host->tap({200, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"button", "panel:3@200,200"}));
}

TEST_F(RecognizersAndViewTouchesTest, SingleTapWaitsForTheDoubleTapToFail)
{
    auto v = std::make_shared<View>(Rect(0, 0, 375, 667));
    root->addSubview(v);
    auto single = tap("single");
    auto twice = tap("double", 2);
    // The single tap may only fire once twice has failed, so a lone tap logs nothing at first.
    single->requireGestureRecognizerToFail(twice);
    v->addGestureRecognizer(single);
    v->addGestureRecognizer(twice);

    host->tap({50, 50});
    EXPECT_TRUE(log.empty());
    // Just past kMaxTapInterval the double tap has failed, which releases the single tap.
    advance(TapGestureRecognizer::kMaxTapInterval + 0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"single:3@50,50"}));

    log.clear();
    advance(1);
    host->tap({50, 50});
    // Two taps 0.1 apart complete the double tap, which logs the second tap's location, and the
    // single tap never fires.
    advance(0.1);
    host->tap({52, 51});
    advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"double:3@52,51"}));
}

TEST_F(RecognizersAndViewTouchesTest, DelegateHooksAndCompetingRecognisers)
{
    auto outer = std::make_shared<View>(Rect(0, 0, 375, 667));
    auto inner = std::make_shared<TouchLog>(Rect(0, 0, 100, 100), log);
    root->addSubview(outer);
    outer->addSubview(inner);
    auto innerTap = tap("inner"), outerTap = tap("outer");
    inner->addGestureRecognizer(innerTap);
    outer->addGestureRecognizer(outerTap);

    // nearest first; the winner keeps the other from recognising
    host->tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"view:began", "inner:3@10,10", "view:cancelled"}));

    auto d = std::make_shared<RecognizersAndViewTouchesTestDelegate>();
    innerTap->setDelegate(d);
    log.clear();
    // With simultaneous recognition allowed, the outer recogniser also fires, after the inner one
    // has cancelled the view's touches.
    d->together = true;
    host->tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"view:began", "inner:3@10,10", "view:cancelled", "outer:3@10,10"}));

    log.clear();
    d->together = false;
    // Because the inner recogniser refuses to begin, the outer one wins instead and cancels the
    // inner view's touches itself.
    d->begin = false;
    host->tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"view:began", "outer:3@10,10", "view:cancelled"}));

    // a recogniser refusing the touch never sees it
    log.clear();
    d->begin = true;
    d->receive = false;
    // With the outer recogniser disabled, neither can fire, so the view gets its normal end.
    outerTap->setEnabled(false);
    host->tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"view:began", "view:ended"}));
}
