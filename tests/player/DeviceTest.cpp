// What the player asks of the device: the 360-degree renderer of VR items and its modes,
// and the screen lock kept off while players exist.
#include "app/player/VRLibrary.h"
#include "platform/services/IdleTimer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/Screen.h"
#include "tests/player/PlayerTest.h"

namespace {

using playertest::PlayerTest;
using playertest::script;

class DeviceTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        services::IdleTimer::shared().reset();
    }
    void TearDown() override
    {
        PlayerTest::TearDown();
        services::IdleTimer::shared().reset();
    }
    void send(const std::shared_ptr<OVPlayerView>& player, unsigned event, bool selected)
    {
        ui::Button button;
        button.setSelected(selected);
        player->playerViewDealActionEventButton(controls(player), &button, event);
    }
};

} // namespace

// A VR item gets its renderer when play starts, in the modes the bottom bar's buttons
// show; the buttons switch them; a turn to landscape restarts the motion steering; a new
// item drops the renderer; an ordinary item never has one.
TEST_F(DeviceTest, VRRendererFollowsTheButtonsAndTheItem)
{
    backend->setDefaultScript(script([](auto& s) { s.duration = 60; }));
    context->setModelType(PlayModelType::VRVideo);
    auto player = makePlayer();
    auto parent = ui::View::make();
    parent->setFrame(ui::Screen::main().bounds());
    parent->addSubview(player->view());
    controls(player).vrMotion = true;
    controls(player).vrGlass = true;
    play(player, videoRow("vr1", "http://127.0.0.1:9/v/vr1.mp4"));
    advance(1);
    ASSERT_TRUE(player->vrLibrary);
    auto renderer = player->vrLibrary;
    EXPECT_EQ(renderer->displayMode(), VRDisplayMode::Glass);
    EXPECT_EQ(renderer->interactiveMode(), VRInteractiveMode::Motion);
    EXPECT_EQ(renderer->config().video.lock(), player->playerItem);
    EXPECT_EQ(renderer->config().container.lock(), player->view());
    EXPECT_TRUE(renderer->config().pinchEnabled);

    send(player, 6, false);
    EXPECT_EQ(renderer->displayMode(), VRDisplayMode::Normal);
    send(player, 7, false);
    EXPECT_EQ(renderer->interactiveMode(), VRInteractiveMode::Touch);
    send(player, 7, true);
    send(player, 6, true);
    EXPECT_EQ(renderer->displayMode(), VRDisplayMode::Glass);
    EXPECT_EQ(renderer->interactiveMode(), VRInteractiveMode::Motion);

    // the turn restarts motion steering (touch, then motion again), only with motion on
    const int switches = renderer->interactiveSwitches();
    ui::Orientation::shared().setStatusBarOrientation(ui::InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(renderer->interactiveSwitches(), switches + 2);
    EXPECT_EQ(renderer->interactiveMode(), VRInteractiveMode::Motion);
    controls(player).vrMotion = false;
    ui::Orientation::shared().setStatusBarOrientation(ui::InterfaceOrientation::LandscapeRight);
    EXPECT_EQ(renderer->interactiveSwitches(), switches + 2);

    // a pause and play keep the renderer and take the glass button's state again
    controls(player).vrGlass = false;
    player->pauseWithIsUser(true);
    player->playVideo();
    EXPECT_EQ(player->vrLibrary, renderer);
    EXPECT_EQ(renderer->displayMode(), VRDisplayMode::Normal);

    // the next item gets a renderer of its own, here in touch steering
    play(player, videoRow("vr2", "http://127.0.0.1:9/v/vr2.mp4"));
    advance(1);
    ASSERT_TRUE(player->vrLibrary);
    EXPECT_NE(player->vrLibrary, renderer);
    EXPECT_EQ(player->vrLibrary->interactiveMode(), VRInteractiveMode::Touch);
    EXPECT_EQ(player->vrLibrary->config().video.lock(), player->playerItem);

    player->deallocObject();
    EXPECT_FALSE(player->vrLibrary);
    EXPECT_FALSE(player->vrConfig);
    ui::Orientation::shared().reset();

    // an ordinary video has no renderer, and the VR buttons change nothing
    context->setModelType(PlayModelType::Video);
    auto flat = makePlayer();
    play(flat, videoRow("flat", "http://127.0.0.1:9/v/flat.mp4"));
    advance(1);
    send(flat, 6, true);
    send(flat, 7, true);
    EXPECT_FALSE(flat->vrLibrary);
    EXPECT_FALSE(flat->vrConfig);
}

// The screen does not lock while any player exists: the first player turns the idle
// timer off, and only the teardown of the last one turns it back on.
TEST_F(DeviceTest, ScreenStaysAwakeWhileAPlayerExists)
{
    auto& idle = services::IdleTimer::shared();
    idle.setIdlePeriod(30);
    auto feed = makePlayer();
    EXPECT_TRUE(idle.isIdleTimerDisabled());
    advance(45);
    EXPECT_FALSE(idle.isScreenLocked());

    auto page = makePlayer();
    page->deallocObject();
    EXPECT_TRUE(idle.isIdleTimerDisabled()) << "the feed's player still plays";
    advance(45);
    EXPECT_FALSE(idle.isScreenLocked());

    feed->deallocObject();
    feed->deallocObject();
    EXPECT_FALSE(idle.isIdleTimerDisabled());
    advance(29);
    EXPECT_FALSE(idle.isScreenLocked());
    advance(2);
    EXPECT_TRUE(idle.isScreenLocked());
    EXPECT_EQ(idle.journal(), (std::vector<std::string>{"disabled 1", "disabled 0", "locked"}));

    // a player dropped without its teardown lets go as well
    idle.unlock();
    makePlayer();
    players.clear();
    EXPECT_FALSE(idle.isIdleTimerDisabled());
}
