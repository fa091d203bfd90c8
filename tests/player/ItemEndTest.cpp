// The end of an item (next list row, the host's callbacks, the comment input, VR
// video), the hosting screen coming and going, the headphones, and the teardown.
#include "app/model/ADVideoInfo.h"
#include "platform/base/Json.h"
#include "app/player/playerViewDelegate.h"
#include "platform/media/MediaNames.h"
#include "platform/media/PlayerItem.h"
#include "tests/player/PlayerTest.h"

namespace {

using playertest::PlayerSandboxTest;
using playertest::PlayerTest;
using playertest::script;

const std::string kClip = "http://127.0.0.1:9/v/end.mp4";

// A hosting screen that writes down what the player asks of it.
class RecordingHost : public playerViewDelegate {
public:
    std::vector<std::string> calls;
    bool answersShowListMinScreen() const override { return true; }
    void showListMinScreen(bool isFullScreen, bool isEnd) override
    {
        calls.push_back(std::string("min ") + (isFullScreen ? "YES" : "NO") + " " + (isEnd ? "YES" : "NO"));
    }
    void showListFullScreen() override { calls.push_back("full"); }
    void hiddenShareViewController() override { calls.push_back("hideShare"); }
    void showShareViewController() override { calls.push_back("share"); }
    void showProgrammeView() override { calls.push_back("programme"); }
    void playerCloseLightAction() override { calls.push_back("closeLight"); }
};

class ItemEndTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        backend->setDefaultScript(script([](auto& s) { s.duration = 5; }));
    }

    std::shared_ptr<OVPlayerView> hostedPlayer()
    {
        auto player = makePlayer();
        host = std::make_shared<RecordingHost>();
        player->delegate = host;
        player->playEndBlock = [this](bool full) { ends.push_back(full); };
        player->playNextBlock = [this](const std::shared_ptr<base::Object>& item) { nexts.push_back(item); };
        return player;
    }

    // Plays until the first item of the queue has ended (its end notice handled).
    void playToEnd(const std::shared_ptr<OVPlayerView>& player, double seconds = 7)
    {
        for (double t = 0; t < seconds; t += 0.25)
            advance(0.25);
        (void)player;
    }

    std::shared_ptr<RecordingHost> host;
    std::vector<bool> ends;
    std::vector<std::shared_ptr<base::Object>> nexts;
};

} // namespace

TEST_F(ItemEndTest, ListPlayGoesToTheNextRowOrBackToTheList)
{
    context->setModelType(PlayModelType::List);
    auto first = videoRow("l1", "http://127.0.0.1:9/v/l1.mp4");
    auto second = videoRow("l2", "http://127.0.0.1:9/v/l2.mp4");
    context->videoList = {first, second};
    context->playIndex = 0;
    auto player = hostedPlayer();
    play(player, first);
    playToEnd(player);
    // An earlier row: the next row plays and the host hears both callbacks.
    EXPECT_EQ(context->playVideo, second);
    EXPECT_EQ(context->playIndex, 1);
    ASSERT_EQ(nexts.size(), 1u);
    EXPECT_EQ(nexts[0], second);
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_TRUE(player->isAutoPlay);
    EXPECT_TRUE(journalHas("open http://127.0.0.1:9/v/l2.mp4"));
    EXPECT_TRUE(host->calls.empty());
    // The last row: the player leaves the list's full screen as ended, then the end callback.
    playToEnd(player);
    EXPECT_EQ(host->calls, std::vector<std::string>{"min NO YES"});
    EXPECT_EQ(ends, (std::vector<bool>{false, false}));
    EXPECT_EQ(nexts.size(), 1u);
}

TEST_F(ItemEndTest, FeatureEndWaitsForTheCommentInputAndLeavesAVRVideo)
{
    auto first = videoRow("c1", "http://127.0.0.1:9/v/c1.mp4");
    auto second = videoRow("c2", "http://127.0.0.1:9/v/c2.mp4");
    context->videoList = {first, second};
    auto player = hostedPlayer();
    player->isCommenting = true;
    play(player, first);
    playToEnd(player);
    EXPECT_TRUE(player->isNeedNext);
    EXPECT_EQ(context->playVideo, first);
    player->jumpToNextVideo();
    EXPECT_EQ(context->playVideo, second);
    EXPECT_FALSE(player->isNeedNext);

    // A VR video leaves through the back action: teardown first, then the host's callback.
    context->setModelType(PlayModelType::VRVideo);
    auto vr = hostedPlayer();
    bool backed = false;
    vr->backClickBlock = [&] {
        backed = true;
        EXPECT_FALSE(vr->videoPlayer);
    };
    play(vr, videoRow("vr1", "http://127.0.0.1:9/v/vr1.mp4"));
    playToEnd(vr);
    EXPECT_TRUE(backed);
}

TEST_F(ItemEndTest, HostVisibilityPausesAndResumes)
{
    auto player = hostedPlayer();
    play(player, videoRow("h1", kClip));
    advance(0.5);
    ASSERT_TRUE(player->isPlayingInfo());
    player->setIsViewShowing(false);
    EXPECT_FALSE(player->isPlayingInfo());
    EXPECT_FALSE(player->isPauseByUser);
    // The same value twice changes nothing.
    const double visible = player->durTime;
    advance(3);
    player->setIsViewShowing(false);
    EXPECT_EQ(player->durTime, visible);
    player->setIsViewShowing(true);
    EXPECT_TRUE(player->isPlayingInfo());

    // After the user's pause, coming back does not resume.
    player->pauseWithIsUser(true);
    player->setIsViewShowing(false);
    player->setIsViewShowing(true);
    EXPECT_FALSE(player->isPlayingInfo());
    EXPECT_TRUE(player->isPauseByUser);

    // On the mobile network with the warning due, coming back fails into that style.
    player->isPauseByUser = false;
    player->setIsViewShowing(false);
    state->isNeedShow3GView = true;
    setNetwork(net::Reachability::ReachableViaWWAN);
    player->setIsViewShowing(true);
    EXPECT_EQ(player->playState(), PlayerPlayStateFailed);
    EXPECT_EQ(controls(player).errorStyles.back(), PlayerErrorStyleMobileNetwork);
}

TEST_F(ItemEndTest, HiddenHostParksTheAdQueue)
{
    auto player = hostedPlayer();
    play(player, videoRow("h2", kClip));
    advance(0.5);
    auto ads = OVADConfigVideo::shareInstance();
    base::Value data = base::Value::object();
    auto first = ADVideoInfo::saveADVideoInfo(base::Value{{"data", data}}, "a1");
    auto second = ADVideoInfo::saveADVideoInfo(base::Value{{"data", data}}, "a2");
    ads->setAdInfoList({first, second});
    ads->infoIndex = 1;
    ads->currentInfo = second;
    ads->items = {player->playerItem};
    player->setIsViewShowing(false);
    // Another player uses the context meanwhile.
    ads->setAdInfoList({});
    ads->items.clear();
    player->setIsViewShowing(true);
    EXPECT_EQ(ads->adInfoList().size(), 2u);
    EXPECT_EQ(ads->infoIndex, 1);
    EXPECT_EQ(ads->currentInfo, second);
    EXPECT_EQ(ads->items.size(), 1u);
}

TEST_F(ItemEndTest, HeadphonesOutPauseTheFeatureButNotAnAd)
{
    auto player = hostedPlayer();
    play(player, videoRow("r1", kClip));
    advance(0.5);
    auto session = media::AudioSession::sharedInstance();
    OVADConfigVideo::shareInstance()->items = {player->playerItem};
    session->simulateRouteChange(media::AudioSession::RouteChangeReasonOldDeviceUnavailable);
    advance(0.1);
    EXPECT_TRUE(player->isPlayingInfo());
    OVADConfigVideo::shareInstance()->items.clear();
    session->simulateRouteChange(media::AudioSession::RouteChangeReasonNewDeviceAvailable);
    advance(0.1);
    EXPECT_TRUE(player->isPlayingInfo());
    session->simulateRouteChange(media::AudioSession::RouteChangeReasonOldDeviceUnavailable);
    advance(0.1);
    EXPECT_FALSE(player->isPlayingInfo());
    EXPECT_TRUE(player->isPauseByUser);
}

// The leave log (seen by its clearing of the channel id) goes out unless a list player
// was not handed back by the feed, or a background log already closed the span.
TEST_F(ItemEndTest, TeardownSendsTheLeaveLogOnlyWhenItIsDue)
{
    struct Case {
        const char* name;
        bool list, manualDealloc, backgroundLogSent, leaveLog;
    };
    const Case cases[] = {
        {"a page player", false, false, false, true},
        {"a page player after a background log", false, false, true, false},
        {"a list player the feed released", true, true, false, true},
        {"a list player the feed did not mark", true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        context->setModelType(c.list ? PlayModelType::List : PlayModelType::Video);
        auto player = makePlayer();
        auto row = videoRow("t1", kClip);
        context->videoList = {row};
        play(player, row);
        advance(0.5);
        player->isManualDealloc = c.manualDealloc;
        player->isSendBackGroundLog = c.backgroundLogSent;
        context->logChannelId = "ch";
        player->deallocObject();
        EXPECT_EQ(context->logChannelId, c.leaveLog ? "" : "ch");
        // The item and list of the context go with the player.
        EXPECT_FALSE(context->playVideo);
        EXPECT_TRUE(context->videoList.empty());
    }
}

// After the teardown nothing of the player runs: no timer, no observer, no callback.
TEST_F(ItemEndTest, NothingRunsAfterTeardown)
{
    backend->setScript(kClip, script([](auto& s) {
                           s.duration = 5;
                           s.loadSpeed = 1;
                           s.initialBuffer = 1;
                           s.stalls = {{1.0, 30.0}};
                       }));
    auto player = hostedPlayer();
    play(player, videoRow("d1", kClip));
    advance(2.5);
    ASSERT_EQ(player->playState(), PlayerPlayStateBuffering);
    auto& layer = *layers.back();
    player->deallocObject();
    EXPECT_EQ(layer.count("cancelDelayFunction"), 1u);
    EXPECT_FALSE(player->videoPlayer);
    EXPECT_FALSE(player->playerLayer);
    const size_t calls = layer.calls.size();
    const auto journal = backend->journal().size();
    const int64_t stateAfter = player->playState();
    media::AudioSession::sharedInstance()->simulateRouteChange(
        media::AudioSession::RouteChangeReasonOldDeviceUnavailable);
    advance(60);
    EXPECT_EQ(layer.calls.size(), calls);
    EXPECT_EQ(backend->journal().size(), journal);
    EXPECT_EQ(player->playState(), stateAfter);
    EXPECT_EQ(player->rateCount, 0);
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(nexts.empty());
    EXPECT_FALSE(player->isPauseByUser);
}

// An ad reply that arrives after the teardown builds no queue.
TEST_F(PlayerSandboxTest, AdReplyAfterTeardownIsIgnored)
{
    setAdUnits({"10003"});
    sandbox::Fault slow;
    slow.delay = 0.5;
    server->setFault("/ad/mvad", slow);
    auto player = makePlayer();
    play(player, videoRow("d2", kClip));
    ASSERT_TRUE(waitFor([&] { return player->adOperation != nullptr; }));
    player->deallocObject();
    waitFor([] { return false; }, 1.0);
    EXPECT_FALSE(player->videoPlayer);
    EXPECT_TRUE(OVADConfigVideo::shareInstance()->adInfoList().empty());
}
