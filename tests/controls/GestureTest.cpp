// Drags over the full-screen picture: the tracker's kinds and steps, and the layer's seek,
// volume and brightness with their records.
#include "tests/controls/ControlsTest.h"

#include "app/controls/VQGestureView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

using controlstest::ControlsTest;

// Answers the tracker's two questions from plain flags. It records each callback as a short token
// in steps: "s", "b" or "v" with the step, or "end" with the type. A whole drag can then be
// compared as one string.
class RecordingGestureOwner : public VQGestureDelegate {
public:
    bool allowChangeSchedule() override { return allowSeek; }
    bool isChangingDataRate() override { return changingRate; }
    void moveScheduleWithType(unsigned step) override { steps += "s" + std::to_string(step) + " "; }
    void moveBrightnessWithType(unsigned step) override { steps += "b" + std::to_string(step) + " "; }
    void moveVolumeWithType(unsigned step) override { steps += "v" + std::to_string(step) + " "; }
    void moveVolumeGestureEnd(unsigned type) override { steps += "end" + std::to_string(type) + " "; }
    bool allowSeek = true;
    bool changingRate = false;
    std::string steps;
};

class GestureTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        owner = std::make_shared<RecordingGestureOwner>();
        tracker = std::make_shared<VQGesture>();
        tracker->delegate = owner;
        // In full screen the tracker measures its width on the landscape side, which the first
        // test checks.
        tracker->setIsFullscreen(true);
    }
    // One finger through the points; the first is where it goes down.
    void drag(const std::vector<ui::Point>& points, bool cancel = false)
    {
        tracker->began(1, false, points.front());
        for (size_t i = 1; i < points.size(); ++i)
            tracker->moved(1, false, points[i], points[i - 1]);
        if (cancel)
            tracker->cancelled();
        else
            tracker->ended();
    }
    std::shared_ptr<RecordingGestureOwner> owner;
    std::shared_ptr<VQGesture> tracker;
};

TEST_F(GestureTest, TheFirstQualifyingMoveDecidesTheKind)
{
    // full screen on this phone: 667 wide, the halves split at 333.5
    EXPECT_DOUBLE_EQ(tracker->windowWidth, 667);
    struct Case {
        const char* name;
        std::vector<ui::Point> points;
        const char* steps;
    };
    // The first move of a drag only picks its kind, and later moves give steps: 1 forward or up, 2
    // backward or down. For example, in "seek right then left" the move to 110 picks seek, 120
    // gives s1 and 115 gives s2. A seek sends no end, while brightness ends with end3 and volume
    // with end2.
    const std::vector<Case> cases = {
        {"seek right then left", {{100, 200}, {110, 201}, {120, 202}, {115, 202}}, "s1 s2 "},
        {"brightness up, left half", {{100, 200}, {100, 190}, {100, 180}, {100, 170}}, "b1 b1 end3 "},
        {"volume down, right half", {{500, 200}, {500, 210}, {500, 220}}, "v2 end2 "},
        // a brightness drag stays one when it turns horizontal
        {"brightness turning", {{100, 200}, {100, 190}, {100, 180}, {130, 180}, {160, 181}}, "b1 end3 "},
        // the deciding move makes no step
        {"one move", {{100, 200}, {120, 200}}, ""},
        // drifting 45 points off the line stops the steps until the finger comes back
        {"volume drift",
         {{500, 200}, {500, 210}, {500, 220}, {548, 230}, {548, 240}, {510, 250}, {510, 260}},
         "v2 v2 end2 "},
        {"44 points off", {{500, 200}, {500, 210}, {544, 220}, {544, 230}}, "v2 end2 "},
        // on the half-width line a vertical drag is neither
        {"on the line", {{333.5, 200}, {333.5, 210}, {333.5, 220}}, ""},
    };
    // Every drag must leave the tracker's kind at none, so one case cannot carry over into the
    // next.
    for (const auto& c : cases) {
        owner->steps.clear();
        drag(c.points);
        EXPECT_EQ(owner->steps, c.steps) << c.name;
        EXPECT_EQ(tracker->type, VQGestureNone) << c.name;
    }

    // a cancelled drag reports no end
    owner->steps.clear();
    // A cancelled drag keeps its step but leaves out end2.
    drag({{500, 200}, {500, 210}, {500, 220}}, true);
    EXPECT_EQ(owner->steps, "v2 ");
}

TEST_F(GestureTest, NoDragInTheEmbeddedPlayerForVRLiveOrWhileTheDefinitionChanges)
{
    const std::vector<ui::Point> seek{{100, 200}, {110, 200}, {120, 200}};
    const std::vector<ui::Point> bright{{100, 200}, {100, 190}, {100, 180}};
    // The embedded width is the profile's shorter side, 375. None of the drags below until the
    // seek refusal may produce a step.
    tracker->setIsFullscreen(false);
    EXPECT_DOUBLE_EQ(tracker->windowWidth, 375);
    drag(seek);
    drag(bright);
    tracker->setIsFullscreen(true);
    // VR live in full screen gets no drag, and neither does any drag while the owner reports a
    // definition change.
    PlayItemInfo::shareObject()->setModelType(PlayModelType::VRLive);
    drag(bright);
    PlayItemInfo::shareObject()->setModelType(PlayModelType::Video);
    owner->changingRate = true;
    drag(bright);
    owner->changingRate = false;
    // a second finger makes the drag unavailable until it ends
    tracker->began(1, false, {100, 200});
    tracker->began(2, false, {300, 200});
    tracker->moved(1, false, {100, 190}, {100, 200});
    tracker->moved(1, false, {100, 180}, {100, 190});
    // The ended call clears the two-finger state, so the later single-finger drags work again.
    tracker->ended();
    EXPECT_EQ(owner->steps, "");
    // seek refused: brightness still works
    owner->allowSeek = false;
    drag(seek);
    drag(bright);
    EXPECT_EQ(owner->steps, "b1 end3 ");
}

class LayerGestureTest : public ControlsTest {
protected:
    // The position and duration are plain fields. At 195 of 200 s, five steps of 1 s reach the
    // end, and the rest stop there.
    class TimedPlayer : public controlstest::RecordingPlayer {
    public:
        double getPlayItemDuration() const override { return duration; }
        double getPlayItemCurrentTime() const override { return current; }
        double duration = 200;
        double current = 195;
    };
    void SetUp() override
    {
        ControlsTest::SetUp();
        timed = std::make_shared<TimedPlayer>();
        player = timed;
        makeLayer();
        layer->activityStopAnimating();
        // The layer's tracker must be in full screen, otherwise drags produce nothing, as the
        // embedded case below checks.
        goFullScreen();
    }
    // The same drag through the layer's tracker, ended by the layer.
    void drag(const std::vector<ui::Point>& points, bool cancel = false)
    {
        auto& g = *layer->gestureControl;
        g.began(1, false, points.front());
        for (size_t i = 1; i < points.size(); ++i)
            g.moved(1, false, points[i], points[i - 1]);
        if (cancel)
            layer->touchesCancelled({}, ui::Event());
        else
            layer->touchesEnded({}, ui::Event());
    }
    // Returns moves + 1 points, 10 apart along y = 200. The first of those moves only decides the
    // kind.
    static std::vector<ui::Point> rightwards(int moves)
    {
        std::vector<ui::Point> points;
        for (int i = 0; i <= moves; ++i)
            points.push_back({100.0 + 10 * i, 200});
        return points;
    }
    std::shared_ptr<TimedPlayer> timed;
};

TEST_F(LayerGestureTest, SeekStepsHalfAPercentAndSeeksOnceAtTheLift)
{
    // 1 move decides, 10 steps of 1 s from 195 stop at 200
    auto& g = *layer->gestureControl;
    const auto points = rightwards(11);
    g.began(1, false, points.front());
    for (size_t i = 1; i < points.size(); ++i)
        g.moved(1, false, points[i], points[i - 1]);
    // Half a percent of 200 s is 1 s per step. So the slider stands at 200 / 200 = 1, and both
    // sides of the label read 03:20.
    EXPECT_DOUBLE_EQ(layer->nowTimeValue, 200);
    EXPECT_DOUBLE_EQ(layer->bottomView->progressSlider->value(), 1);
    EXPECT_DOUBLE_EQ(layer->gestureView->alpha(), 1);
    EXPECT_EQ(layer->gestureView->timeLabel->text(), "03:20/03:20");
    EXPECT_TRUE(player->events.empty()); // the player does not move during the drag
    layer->touchesEnded({}, ui::Event());
    // The lift gives one seek event and one record. nowTimeValue then returns to 0 and isSchedule
    // clears.
    EXPECT_EQ(player->events, std::vector<std::string>{"slider 10"});
    EXPECT_EQ(logs, std::vector<int>{151});
    EXPECT_DOUBLE_EQ(layer->gestureView->alpha(), 0);
    EXPECT_FALSE(layer->isSchedule);
    EXPECT_DOUBLE_EQ(layer->nowTimeValue, 0);

    // backwards from 2 s: 1 s per step, not below 0, the backward arrow
    timed->current = 2;
    player->events.clear();
    logs.clear();
    // The reversed points run from 140 down to 100, which is four moves and three steps: 2 → 1 →
    // 0, then held at 0.
    auto back = rightwards(4);
    std::reverse(back.begin(), back.end());
    g.began(1, false, back.front());
    for (size_t i = 1; i < back.size(); ++i)
        g.moved(1, false, back[i], back[i - 1]);
    EXPECT_DOUBLE_EQ(layer->nowTimeValue, 0);
    EXPECT_EQ(layer->gestureView->iconView->image(), ui::Image::named("OVPlayer_gesture_left"));
    layer->touchesEnded({}, ui::Event());

    // a drag that only decided its kind neither seeks nor records
    player->events.clear();
    logs.clear();
    // One move only decides the kind, so there is nothing to seek or record.
    drag(rightwards(1));
    EXPECT_TRUE(player->events.empty());
    EXPECT_TRUE(logs.empty());

    // an unknown duration: the steps stay at the start
    timed->duration = 0;
    timed->current = 0;
    drag(rightwards(3));
    EXPECT_DOUBLE_EQ(layer->bottomView->progressSlider->value(), 0);
}

TEST_F(LayerGestureTest, SeekRefusedUnderOverlaysAndForLiveButOtherDragsWork)
{
    struct Case {
        const char* name;
        std::function<void(OVPlayerControlView&)> set;
    };
    // In each case seeking is refused. The horizontal drag must reach neither the player nor the
    // records, while the vertical drag still raises the brightness and writes one record.
    const std::vector<Case> cases = {
        {"bars shown", [](auto& l) { l.isShowingControlView = true; }},
        {"error view", [](auto& l) { l.showErrorViewStyle(2); }},
        {"loading view", [](auto& l) { l.activityStartAnimating(); }},
        {"chooser", [](auto& l) { l.isShowChangeRateView = true; }},
        {"ad", [](auto& l) { l.showADView(); }},
        {"live", [](auto&) { PlayItemInfo::shareObject()->setModelType(PlayModelType::Live); }},
    };
    for (const auto& c : cases) {
        makeLayer();
        layer->activityStopAnimating();
        goFullScreen();
        // The model type is reset on every round because the "live" case sets it and the shared
        // item info outlives each layer.
        PlayItemInfo::shareObject()->setModelType(PlayModelType::Video);
        // The brightness starts at 0.5 so the upward drag can be seen to raise it.
        ui::Screen::main().setBrightness(0.5);
        c.set(*layer);
        EXPECT_FALSE(layer->allowChangeSchedule()) << c.name;
        player->events.clear();
        logs.clear();
        drag(rightwards(4));
        drag({{100, 200}, {100, 190}, {100, 180}});
        EXPECT_TRUE(player->events.empty()) << c.name;
        EXPECT_EQ(logs, std::vector<int>{150}) << c.name;
        EXPECT_GT(ui::Screen::main().brightness(), 0.5) << c.name;
    }

    // a definition change in progress, VR video and the embedded player: no drag at all
    makeLayer();
    layer->activityStopAnimating();
    goFullScreen();
    // While the activity view reports a definition change, no drag is handled, and after that the
    // embedded layer ignores drags too. Neither drag leaves a record.
    layer->activity()->isChangeDataRate = true;
    logs.clear();
    drag({{100, 200}, {100, 190}, {100, 180}});
    layer->activity()->isChangeDataRate = false;
    layer->setIsFullScreen(false);
    drag({{100, 200}, {100, 190}, {100, 180}});
    EXPECT_TRUE(logs.empty());
}

TEST_F(LayerGestureTest, VolumeAndBrightnessStepsAndTheirRecords)
{
    auto& volume = media::SystemVolume::shared();
    struct Step {
        float from;
        unsigned step;
        float to;
    };
    // Each entry is {from, step, to}. Step 1 adds 0.05 and step 2 takes 0.05 away, so 0.5 goes to
    // 0.55 or 0.45. 0.95 reaches 1, 0.08 goes down to 0, and step 7 leaves 0.5 unchanged.
    const Step volumes[] = {{0.5f, 1, 0.55f}, {0.5f, 2, 0.45f}, {0.95f, 1, 1}, {0.08f, 2, 0}, {0.5f, 7, 0.5f}};
    for (const auto& s : volumes) {
        volume.reset(s.from);
        layer->moveVolumeWithType(s.step);
        EXPECT_NEAR(volume.volume(), s.to, 1e-6) << s.from << " " << s.step;
    }

    // the cells show the level before the step
    const int lit[] = {0, 2, 4, 5, 7, 8, 10, 12, 13, 15, 16};
    for (int n = 0; n <= 10; ++n)
        EXPECT_EQ(VQGestureBrightnessView::litCells(n / 10.0), lit[n]) << n;
    auto& screen = ui::Screen::main();
    auto shown = [&] {
        int count = 0;
        for (auto& cell : layer->brightnessView->brightnessQueue)
            count += cell->isHidden() ? 0 : 1;
        return count;
    };
    screen.setBrightness(0.5);
    // The panel shows the level before the step: 0.5 lights 8 cells, and the brightness then
    // becomes 0.55. The next step starts from 0.55, which still lights 8.
    layer->moveBrightnessWithType(VQGestureStepForward);
    EXPECT_EQ(shown(), 8);
    EXPECT_NEAR(screen.brightness(), 0.55, 1e-6);
    EXPECT_FALSE(layer->brightnessView->isHidden());
    layer->moveBrightnessWithType(VQGestureStepForward);
    EXPECT_EQ(shown(), 8);
    screen.setBrightness(0.95);
    layer->moveBrightnessWithType(VQGestureStepForward);
    EXPECT_DOUBLE_EQ(screen.brightness(), 1);
    // down first clears the cells
    screen.setBrightness(0.3);
    // Going down from 0.3 lights litCells(0.3) = 5 cells and leaves the brightness at 0.25.
    layer->moveBrightnessWithType(VQGestureStepBackward);
    EXPECT_EQ(shown(), 5);
    EXPECT_NEAR(screen.brightness(), 0.25, 1e-6);
    screen.setBrightness(0.08);
    // From 0.08 one step down ends at 0, the same as the volume case.
    layer->moveBrightnessWithType(VQGestureStepBackward);
    EXPECT_DOUBLE_EQ(screen.brightness(), 0);

    // lifting the finger records the drag and fades the panel over a second
    logs.clear();
    volume.reset(0.5f);
    // Each volume drag has two moves, so it makes one step down: 0.5 → 0.45 → 0.4. The cancelled
    // drag still changes the volume but adds no record, which leaves two entries.
    drag({{500, 200}, {500, 210}, {500, 220}});
    drag({{100, 200}, {100, 190}, {100, 180}});
    drag({{500, 200}, {500, 210}, {500, 220}}, true);
    EXPECT_EQ(logs, (std::vector<int>{149, 150}));
    EXPECT_NEAR(volume.volume(), 0.4f, 1e-6);
    // After 1.1 s the faded panel is hidden and its alpha is back at 1, ready for the next show.
    advance(1.1);
    EXPECT_TRUE(layer->brightnessView->isHidden());
    EXPECT_DOUBLE_EQ(layer->brightnessView->alpha(), 1);
}

TEST_F(LayerGestureTest, AFingerDraggedOverTheScreenSeeksAtTheLift)
{
    // The headless host sends real touches. A drag of 150 points in 10 moves gives moves 15 points
    // apart, over 0.3 s.
    ui::HeadlessHost host;
    auto root = std::make_shared<ui::View>();
    host.setRootView(root);
    root->addSubview(layer);
    layer->setFrame(root->bounds());
    layer->setIsFullScreen(true);
    timed->current = 100;
    host.drag({60, 300}, {210, 300}, 10, 0.3);
    EXPECT_EQ(player->events, std::vector<std::string>{"slider 10"});
    EXPECT_EQ(logs, std::vector<int>{151});
    // The first move decides the kind and the other 9 step 1 s each from 100, so the slider reads
    // 109 / 200.
    EXPECT_NEAR(layer->bottomView->progressSlider->value(), 109.0 / 200, 1e-6);
}

} // namespace
