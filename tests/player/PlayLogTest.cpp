// Play logs at the points the log status codes mark, the continue-play record, and
// what reaches the statistics host.
#include "app/model/OVSccVideoInfo.h"
#include "app/stats/VideoLogInfo.h"
#include "platform/ui/Orientation.h"
#include "tests/player/PlayerTest.h"

namespace {

using playertest::PlayerSandboxTest;
using playertest::PlayerTest;
using playertest::script;

class PlayLogTest : public PlayerTest {
protected:
    std::shared_ptr<OVPlayerView> playing()
    {
        auto player = makePlayer();
        play(player, videoRow("p1", "http://127.0.0.1:9/v/p1.mp4"));
        advance(0.5);
        return player;
    }
};

} // namespace

// Which codes send a play log (seen by what it resets: the stall counts and, except for
// the switch, the channel id), and what the others do.
TEST_F(PlayLogTest, LogStatusCodes)
{
    struct Case {
        int64_t code;
        bool sends;
        bool keepsChannel;
    };
    const Case cases[] = {{0, true, false}, {1, false, true}, {2, true, false}, {3, true, false}, {4, false, true},
                          {5, true, false}, {6, false, true}, {7, false, true}, {8, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        auto player = playing();
        player->currentTime = 42;
        context->logChannelId = "ch";
        context->stuckCount = 3;
        player->isSendBackGroundLog = c.code == 6;
        player->setLogStatus(c.code);
        EXPECT_EQ(player->logStatus(), c.code);
        EXPECT_EQ(context->stuckCount, c.sends ? 0 : 3);
        EXPECT_EQ(context->logChannelId, c.keepsChannel ? "ch" : "");
        EXPECT_EQ(player->isSendBackGroundLog, c.code == 3 || c.code == 5);
        if (c.code == 6) {
            // A new span counts from the position now.
            EXPECT_EQ(context->videoLogStartTime, 42);
        }
        if (c.sends) {
            EXPECT_FALSE(player->isFirstFrame);
        }
        player->deallocObject();
    }
}

TEST_F(PlayLogTest, CodesDuringAnAdAreNotKept)
{
    auto player = playing();
    OVADConfigVideo::shareInstance()->items = {player->playerItem};
    context->logChannelId = "ch";
    player->setLogStatus(PlayLogStatusLeave);
    EXPECT_EQ(player->logStatus(), 0);
    player->setLogStatus(PlayLogStatusNext);
    EXPECT_EQ(player->logStatus(), 0);
    EXPECT_EQ(context->logChannelId, "ch");
}

// The viewing history keeps a position of at least one second.
TEST_F(PlayLogTest, PlayLogWritesTheViewingHistory)
{
    auto player = playing();
    player->currentTime = 0.6;
    player->setLogStatus(PlayLogStatusLeave);
    EXPECT_FALSE(OVSccVideoInfo::getsccVideoByGuid("p1", 1));
    player->currentTime = 5.5;
    player->setLogStatus(PlayLogStatusLeave);
    auto seen = OVSccVideoInfo::getsccVideoByGuid("p1", 1);
    ASSERT_TRUE(seen);
    EXPECT_EQ(std::atof(seen->seenTime().c_str()), 5.5);
}

// A span of one item sends no continue-play record but starts a new span all the same.
TEST_F(PlayLogTest, ContinueRecordOfOneItemIsNotSent)
{
    auto player = playing();
    EXPECT_EQ(player->continueNum, 1);
    advance(4);
    player->sendContinueLog("vPlayer");
    EXPECT_EQ(player->continueNum, 1);
    EXPECT_NEAR(player->continueDate, clock->now(), 1e-6);
    EXPECT_NEAR(player->durTime, 4.5, 0.01);
    // Live items keep no continue-play record at all.
    context->setModelType(PlayModelType::Live);
    player->continueNum = 3;
    player->sendContinueLog("vPlayer");
    EXPECT_EQ(player->continueNum, 3);
}

// What reaches the statistics host: the play record of the span, the recommendation
// engine's "play" operation, and the continue-play record of two items in a row
// closed by a turn to full screen.
TEST_F(PlayerSandboxTest, PlayRecordsReachTheStatisticsHost)
{
    backend->setDefaultScript(script([](auto& s) { s.duration = 60; }));
    auto player = makePlayer();
    player->view()->setFrame(ui::Rect(0, 0, 375, 211));
    auto parent = ui::View::make();
    parent->addSubview(player->view());
    state->onlinePlayDate = clock->now();
    play(player, videoRow("r1", "http://127.0.0.1:9/v/r1.mp4"));
    advance(10);
    player->setLogStatus(PlayLogStatusLeave);
    play(player, videoRow("r2", "http://127.0.0.1:9/v/r2.mp4"));
    advance(3);
    ui::Orientation::shared().setStatusBarOrientation(ui::InterfaceOrientation::LandscapeLeft);
    EXPECT_TRUE(player->isFullScreen);

    auto sessions = [&] {
        std::vector<std::string> out;
        for (const auto& r : server->requests(sandbox::Role::Stat, "appsta.js"))
            out.push_back(r.param("session"));
        return out;
    };
    auto has = [&](const std::string& part) {
        for (const auto& s : sessions())
            if (s.find(part) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(waitFor([&] { return has("#v#vid=r1") && has("#continuesplay#type=vPlayer$num=2"); }))
        << ::testing::PrintToString(sessions());
    for (const auto& s : sessions()) {
        if (s.find("#v#vid=r1") == std::string::npos)
            continue;
        auto at = s.find("pdur=");
        ASSERT_NE(at, std::string::npos);
        // The position as the one-second observer last saw it.
        EXPECT_NEAR(std::atof(s.c_str() + at + 5), 9.5, 1.0) << s;
    }
    EXPECT_TRUE(waitFor([&] { return !server->requests(sandbox::Role::Api, "api/submitAction").empty(); }));
}
