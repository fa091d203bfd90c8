// A clip from the sandbox plays to its end in the headless host on the real decoder,
// and its pictures reach the screen.
#include <filesystem>

#include "app/model/PlayRecord.h"
#include "platform/base/NotificationCenter.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/MediaNames.h"
#include "platform/media/PlayerItem.h"
#include "platform/media/PlayerLayer.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/Window.h"
#include "sandbox/Server.h"
#include "tests/player/RealMediaPlayerTest.h"
#include "tests/support/Ffmpeg.h"

namespace {

class RealMediaTest : public playertest::RealMediaPlayerTest {
protected:
    void SetUp() override
    {
        RealMediaPlayerTest::SetUp();
        // 2 s, 64x48: the left half green, the right half red; a tone beside it
        ASSERT_TRUE(testsupport::makeTwoColourClip(mediaDir + "/vod/clip1_500k.mp4"));
        ASSERT_NO_FATAL_FAILURE(startMediaSandbox());
    }
};

} // namespace

TEST_F(RealMediaTest, SandboxClipPlaysToItsEndAndItsFirstFrameIsDrawn)
{
    ui::HeadlessHost host(*base::DeviceProfile::named("750x1334"));
    auto root = ui::View::make();
    host.setRootView(root);
    auto player = makePlayer();
    root->addSubview(player->view());

    std::string url = server->baseUrl() + "/media/vod/clip1_500k.mp4";
    play(player, videoRow("real", url, "2"));
    bool ended = false;
    base::NotificationCenter::defaultCenter().addObserver(
        media::PlayerItemDidPlayToEndTimeNotification,
        [&](const base::Notification& n) { ended = ended || n.object == player->playerItem; });

    ASSERT_TRUE(playUntil([&] { return player->isPlayerVisible(); }, 20));
    EXPECT_EQ(player->playState(), PlayerPlayStateReady);
    // The first picture shows as soon as it is decoded, paused or not; play starts when the
    // app sees data loaded, which may come before that picture or after it.
    EXPECT_TRUE(playUntil([&] { return player->isPlayingInfo(); }, 20));
    host.settle();
    auto screen = ui::HeadlessHost::renderScreen(1.0);
    ASSERT_TRUE(screen);
    auto rect = player->playerLayer->videoRect();
    ASSERT_GT(rect.size.width, 0);
    auto at = [&](double fx, double fy) {
        return screen->colorAt(static_cast<int>(rect.origin.x + rect.size.width * fx),
                               static_cast<int>(rect.origin.y + rect.size.height * fy));
    };
    auto left = at(0.25, 0.5);
    auto right = at(0.75, 0.5);
    EXPECT_GT(left.g, 0.3);
    EXPECT_LT(left.r, 0.2);
    EXPECT_GT(right.r, 0.7);
    EXPECT_LT(right.g, 0.2);

    ASSERT_TRUE(playUntil([&] { return ended; }, 30));
    EXPECT_FALSE(player->isPlayingInfo());
    EXPECT_FALSE(player->isShowFailedView);
    EXPECT_NEAR(player->getPlayItemCurrentTime(), 2.0, 0.2);
    EXPECT_TRUE(player->hasFirstFrame());
    EXPECT_TRUE(opened().empty()); // the real decoder, not the script

    // the address was probed and the play kept with the server that answered
    auto probed = [&] {
        for (const auto& r : server->requests())
            for (const auto& [name, value] : r.headers)
                if (name == "Range" && value == "Bytes=0-100" && r.target == "/media/vod/clip1_500k.mp4")
                    return true;
        return false;
    };
    EXPECT_TRUE(waitFor(probed));
    EXPECT_TRUE(waitFor([&] {
        auto records = PlayRecord::getAllPlayRecordWithType("video");
        return !records.empty() && records.front()->item() == url && records.front()->lastItemIp() == "127.0.0.1";
    }));
}
