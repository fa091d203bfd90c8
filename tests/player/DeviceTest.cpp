// What the player asks of the device: the 360-degree renderer of VR items and its modes,
// and the screen lock kept off while players exist.
#include "app/player/VRLibrary.h"
#include "platform/media/PanoramaRenderer.h"
#include "platform/media/PlayerItem.h"
#include "platform/media/PlayerLayer.h"
#include "platform/media/VideoFrame.h"
#include "platform/services/IdleTimer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/Screen.h"
#include "tests/player/PlayerTest.h"

#include <cmath>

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

// The renderer at work: a VR item's pictures go through it at the player layer's pixel size,
// in the display mode switched before or after the first picture; drags, flings, pinches and
// motion mode steer it; the teardown lets it go and the item shows flat pictures again.
TEST_F(DeviceTest, VRRendererDrawsTheItemAndIsSteered)
{
    backend->setDefaultScript(script([](auto& s) {
        s.duration = 60;
        s.width = 1280;
        s.height = 640;
    }));
    context->setModelType(PlayModelType::VRVideo);
    auto player = makePlayer();
    auto parent = ui::View::make();
    parent->setFrame(ui::Screen::main().bounds());
    parent->addSubview(player->view());
    controls(player).vrMotion = false;
    // glasses chosen before the first picture
    controls(player).vrGlass = true;
    play(player, videoRow("vr1", "http://127.0.0.1:9/v/vr1.mp4"));
    advance(1);
    ASSERT_TRUE(player->vrLibrary);
    auto library = player->vrLibrary;
    std::weak_ptr<media::PanoramaRenderer> renderer = library->renderer();
    EXPECT_TRUE(library->renderer()->isSplit());
    ASSERT_TRUE(player->playerItem->currentFrame());
    EXPECT_EQ(player->playerItem->frameProcessor(), library->renderer());
    EXPECT_EQ(player->playerLayer->videoGravity(), media::PlayerLayer::VideoGravity::Resize);
    // the view picture is made at the layer's pixel size
    auto frame = player->playerItem->currentFrame();
    double scale = ui::Screen::main().scale();
    EXPECT_EQ(frame->width, static_cast<int>(std::lround(player->playerLayer->bounds().width() * scale)));
    EXPECT_EQ(frame->height, static_cast<int>(std::lround(player->playerLayer->bounds().height() * scale)));
    EXPECT_EQ(library->renderer()->viewWidth(), frame->width);
    // after the first picture: back to one view
    send(player, 6, false);
    EXPECT_FALSE(library->renderer()->isSplit());

    // touch: a drag turns the view, the picture following the finger; the pitch stops at the poles
    double yaw = library->renderer()->yaw();
    library->dragBy(-100, 0);
    EXPECT_GT(library->renderer()->yaw(), yaw);
    library->dragBy(0, 100000);
    EXPECT_DOUBLE_EQ(library->renderer()->pitch(), 90);
    library->dragBy(0, -100000);
    EXPECT_DOUBLE_EQ(library->renderer()->pitch(), -90);
    // a fling coasts on, slower and slower, and stops
    yaw = library->renderer()->yaw();
    library->fling(-600, 0);
    advance(0.2);
    double early = library->renderer()->yaw() - yaw;
    EXPECT_GT(early, 0);
    advance(0.2);
    double later = library->renderer()->yaw() - yaw - early;
    EXPECT_GT(later, 0);
    EXPECT_LT(later, early);
    advance(5);
    double stopped = library->renderer()->yaw();
    advance(1);
    EXPECT_DOUBLE_EQ(library->renderer()->yaw(), stopped);
    // a pinch zooms within the limits
    library->pinch(2, 80);
    EXPECT_DOUBLE_EQ(library->renderer()->fieldOfView(), 40);
    library->pinch(0.25, 80);
    EXPECT_DOUBLE_EQ(library->renderer()->fieldOfView(), 110);

    // motion: without a sensor the view turns slowly on its own
    send(player, 7, true);
    yaw = library->renderer()->yaw();
    advance(1);
    EXPECT_NEAR(library->renderer()->yaw(), yaw + VRLibrary::kMotionDegreesPerSecond, 0.5);

    auto item = player->playerItem;
    library.reset();
    player->deallocObject();
    EXPECT_TRUE(renderer.expired());
    EXPECT_FALSE(item->frameProcessor());

    // an ordinary video's pictures are never processed
    context->setModelType(PlayModelType::Video);
    auto flat = makePlayer();
    play(flat, videoRow("flat", "http://127.0.0.1:9/v/flat.mp4"));
    advance(3);
    ASSERT_TRUE(flat->playerItem);
    EXPECT_FALSE(flat->playerItem->frameProcessor());
    EXPECT_FALSE(flat->vrLibrary);
}
