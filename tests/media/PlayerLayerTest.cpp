// The player layer: aspect fit with black bars, ready-for-display, pictures drawn.
#include "tests/media/MediaTestSupport.h"

#include "platform/media/MediaNames.h"
#include "platform/media/PlayerLayer.h"
#include "platform/media/QueuePlayer.h"
#include "platform/media/ScriptedBackend.h"
#include "platform/media/VideoFrame.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"

using namespace media;

namespace {

// Uses backend and advance() from the shared scripted base, so each item's loading and readiness
// follow its script and the time the test moves.
class PlayerLayerTest : public mediatest::ScriptedTest { };

TEST_F(PlayerLayerTest, FitsThePictureAndBecomesReadyWithTheFirstOne)
{
    ScriptedBackend::Script s;
    s.local = true;
    // Ready half a second after opening, so the layer is not ready before advance(0.6) and is
    // ready after it.
    s.readyAfter = 0.5;
    s.width = 160;
    s.height = 90;
    backend->setScript("http://cdn.test/wide.mp4", s);
    ScriptedBackend::Script sound = s;
    sound.hasVideo = false;
    // Same script without video, to check that a ready item with nothing to show leaves the layer
    // not ready.
    backend->setScript("http://cdn.test/sound.mp3", sound);

    auto player = QueuePlayer::make({PlayerItem::make("http://cdn.test/wide.mp4")});
    auto layer = PlayerLayer::make(player);
    layer->setFrame(ui::Rect(0, 0, 320, 240));
    layer->layoutIfNeeded();
    std::vector<bool> readiness;
    layer->addObserver(ReadyForDisplayKey, [&](PlayerLayer& l) { readiness.push_back(l.isReadyForDisplay()); });
    EXPECT_FALSE(layer->isReadyForDisplay());
    EXPECT_TRUE(layer->videoRect().isEmpty());

    advance(0.6);
    EXPECT_TRUE(layer->isReadyForDisplay());
    // Aspect fit: 160x90 into 320x240 scales by 2 to 320x180, leaving (240 - 180) / 2 = 30 points
    // of bar above and below.
    EXPECT_EQ(layer->videoRect(), ui::Rect(0, 30, 320, 180));
    auto frame = player->currentFrame();
    ASSERT_TRUE(frame);
    // pictures are made at the fitted size in pixels
    double scale = ui::Screen::main().scale();
    EXPECT_EQ(frame->width, static_cast<int>(320 * scale));
    EXPECT_EQ(frame->height, static_cast<int>(180 * scale));

    auto image = ui::Renderer::renderToImage(*layer, 1.0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixel(160, 10), 0xff000000u); // bar above
    EXPECT_EQ(image->pixel(160, 230), 0xff000000u); // bar below
    EXPECT_EQ(image->pixel(160, 120), 0xff808080u); // the picture

    // a sound-only item has nothing to show
    player->replaceCurrentItemWithPlayerItem(PlayerItem::make("http://cdn.test/sound.mp3"));
    EXPECT_FALSE(layer->isReadyForDisplay());
    advance(0.6);
    EXPECT_FALSE(layer->isReadyForDisplay());
    // The observer fired once on becoming ready and once when the sound item replaced it, and not
    // again while the sound item loaded.
    EXPECT_EQ(readiness, (std::vector<bool>{true, false}));

    layer->setVideoGravity(PlayerLayer::VideoGravity::Resize);
    player->replaceCurrentItemWithPlayerItem(PlayerItem::make("http://cdn.test/wide.mp4"));
    advance(0.6);
    // With Resize gravity the picture fills the whole frame and the bars are gone.
    EXPECT_EQ(layer->videoRect(), ui::Rect(0, 0, 320, 240));
    layer->removeFromSuperview();
}

TEST_F(PlayerLayerTest, ShowsARealClip)
{
    PlayerBackend::setCurrent(nullptr); // FFmpeg
    std::string clip = makePatternClip();
    ASSERT_FALSE(clip.empty());
    auto player = QueuePlayer::make({PlayerItem::make("file://" + clip)});
    auto layer = PlayerLayer::make(player);
    layer->setFrame(ui::Rect(0, 0, 128, 128));
    layer->layoutIfNeeded();
    ASSERT_TRUE(waitFor([&] { return layer->isReadyForDisplay(); }, 20));
    // The expected rect means a 4:3 clip: 128 wide gives 96 high, centred with (128 - 96) / 2 = 16
    // above.
    EXPECT_EQ(layer->videoRect(), ui::Rect(0, 16, 128, 96));
    auto image = ui::Renderer::renderToImage(*layer, 1.0);
    ASSERT_TRUE(image);
    // Sampled at the middle of each half, the test expects green on the left and red on the right,
    // and black in the top bar at row 4.
    ui::Color left = image->colorAt(32, 64);
    ui::Color right = image->colorAt(96, 64);
    EXPECT_GT(left.g, 0.35);
    EXPECT_LT(left.r, 0.2);
    EXPECT_GT(right.r, 0.7);
    EXPECT_EQ(image->pixel(64, 4), 0xff000000u);
}

} // namespace
