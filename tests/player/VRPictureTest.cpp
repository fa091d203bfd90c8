// A VR video full screen on the real decoder: the sandbox's equirectangular clip drawn by the
// 360-degree renderer, in normal and split display and after a drag, on two phones.
#include <filesystem>

#include "app/player/VRLibrary.h"
#include "platform/base/DeviceProfile.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/PanoramaRenderer.h"
#include "platform/media/PlayerItem.h"
#include "platform/media/PlayerLayer.h"
#include "platform/media/VideoFrame.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "sandbox/Server.h"
#include "tests/player/RealMediaPlayerTest.h"
#include "tests/support/AppServices.h"
#include "tests/support/Ffmpeg.h"

namespace {

class VRPictureTest : public playertest::RealMediaPlayerTest {
protected:
    void SetUp() override
    {
        RealMediaPlayerTest::SetUp();
        // 720 x 360 equirectangular, 2 s: sky over ground, straight ahead red, the right quarter
        // turn (the three-quarter column) yellow, behind (the seam) magenta, the left cyan
        ASSERT_TRUE(testsupport::ffmpeg(
            {"-f", "lavfi", "-i",
             "color=c=0x4a90d9:s=720x360:r=25:d=2,drawbox=x=0:y=180:w=720:h=180:color=0x5a8f3c:t=fill,"
             "drawbox=x=345:y=150:w=30:h=60:color=red:t=fill,drawbox=x=525:y=150:w=30:h=60:color=yellow:t=fill,"
             "drawbox=x=165:y=150:w=30:h=60:color=cyan:t=fill,drawbox=x=0:y=150:w=15:h=60:color=magenta:t=fill,"
             "drawbox=x=705:y=150:w=15:h=60:color=magenta:t=fill,drawbox=x=0:y=178:w=720:h=4:color=white:t=fill",
             "-c:v", "libx264", "-pix_fmt", "yuv420p", "-movflags", "+faststart", mediaDir + "/vod/vr_500k.mp4"}));
        ASSERT_NO_FATAL_FAILURE(startMediaSandbox());
    }
};

// The colour at the middle of the picture the player shows.
char centreColour(const media::VideoFrame& f, int x)
{
    uint32_t p = f.pixel(x, f.height / 2 - f.height / 12);
    int r = media::VideoFrame::red(p), g = media::VideoFrame::green(p), b = media::VideoFrame::blue(p);
    if (r > 180 && g < 80 && b < 80)
        return 'r';
    if (r > 180 && g > 180 && b < 80)
        return 'y';
    if (r > 180 && g < 80 && b > 180)
        return 'm';
    if (r < 80 && g > 180 && b > 180)
        return 'c';
    return '?';
}

} // namespace

TEST_F(VRPictureTest, VRVideoFullScreenNormalSplitAndTurned)
{
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        base::DeviceProfile::setCurrent(*base::DeviceProfile::named(mode));
        ui::Screen::main().setProfile(base::DeviceProfile::current());
        double scale = base::DeviceProfile::current().scale;
        context->setModelType(PlayModelType::VRVideo);
        // the full-screen page, turned landscape
        auto player = makePlayer(1);
        auto root = ui::View::make();
        root->setFrame(ui::Screen::main().bounds());
        root->addSubview(player->view());
        controls(player).vrMotion = false;
        controls(player).vrGlass = false;
        play(player, videoRow("vr", server->baseUrl() + "/media/vod/vr_500k.mp4", "2"));
        ui::Orientation::shared().setStatusBarOrientation(ui::InterfaceOrientation::LandscapeLeft);
        ui::Rect landscape = ui::Screen::main().bounds();
        ASSERT_GT(landscape.size.width, landscape.size.height);
        root->setFrame(landscape);
        ASSERT_TRUE(playUntil([&] { return player->vrLibrary && player->playerItem->currentFrame(); }, 20));
        root->layoutIfNeeded();
        ASSERT_EQ(player->playerLayer->bounds().size, landscape.size);
        player->pauseWithIsUser(true);
        auto library = player->vrLibrary;
        auto shown = [&](int width, char colour) {
            return waitFor([&] {
                auto f = player->playerItem->currentFrame();
                return f && f->width == width && centreColour(*f, f->width / 2) == colour;
            });
        };
        const int width = static_cast<int>(std::lround(landscape.size.width * scale));
        // straight ahead: the red mark in the middle of the screen
        ASSERT_TRUE(shown(width, 'r'));
        EXPECT_TRUE(ui::snapshot(*root, testsupport::snapshotFile(std::string("player-vr-normal-") + mode), scale));

        // glasses: the same view in each half
        library->switchDisplayMode(VRDisplayMode::Glass);
        ASSERT_TRUE(waitFor([&] {
            auto f = player->playerItem->currentFrame();
            return f && library->renderer()->isSplit() && centreColour(*f, f->width / 4) == 'r'
                && centreColour(*f, f->width * 3 / 4) == 'r';
        }));
        EXPECT_TRUE(ui::snapshot(*root, testsupport::snapshotFile(std::string("player-vr-split-") + mode), scale));
        library->switchDisplayMode(VRDisplayMode::Normal);

        // a drag to the left across the screen turns the view right by a quarter: the yellow mark
        double turn = player->view()->bounds().size.height * 90 / library->renderer()->fieldOfView();
        library->dragBy(-turn, 0);
        EXPECT_NEAR(library->renderer()->yaw(), 90, 1);
        ASSERT_TRUE(shown(width, 'y'));
        EXPECT_TRUE(ui::snapshot(*root, testsupport::snapshotFile(std::string("player-vr-turned-") + mode), scale));
        player->deallocObject();
        players.clear();
        ui::Orientation::shared().reset();
    }
}
