// The player's states on the scripted backend and the manual clock: ready, the stall
// watches, the 15-second time-out, failure and retry, and the application notices.
#include <cstdio>

#include "app/model/OVVideoFile.h"
#include "platform/base/NotificationCenter.h"
#include "platform/media/PlayerItem.h"
#include "tests/player/PlayerTest.h"

namespace {

using playertest::PlayerTest;
using playertest::script;

// The default address for startPlay. Cases that need their own script add a query so their address
// differs.
const std::string kUrl = "http://127.0.0.1:9/v/clip.mp4";

class PlayStatesTest : public PlayerTest {
protected:
    // The script is set for the url before the player exists, so the first open already follows
    // it.
    std::shared_ptr<OVPlayerView> startPlay(const media::ScriptedBackend::Script& script, const std::string& url = kUrl)
    {
        backend->setScript(url, script);
        auto player = makePlayer();
        play(player, videoRow("s1", url));
        return player;
    }

    // Moves the clock in steps of 0.05 s, noting when the play state changes.
    struct Change {
        double at;
        int64_t state;
    };
    // The clock moves in 0.05 s steps for about seconds/0.05 steps. Each change is stamped with
    // the time since this call, at the first step where the new state is seen, so stamps are late
    // by up to 0.05 s and the checks allow margins.
    std::vector<Change> run(const std::shared_ptr<OVPlayerView>& player, double seconds)
    {
        std::vector<Change> changes;
        int64_t last = player->playState();
        double t = 0;
        for (int i = 0; i * 0.05 < seconds; ++i) {
            advance(0.05);
            t += 0.05;
            if (player->playState() != last) {
                last = player->playState();
                changes.push_back({t, last});
            }
        }
        return changes;
    }

    // The base address serves 500.mp4, and two more definitions are added as files with use types
    // mp41M and mp4350k. Each is attached by reading infoFiles, appending and writing the list
    // back with setInfoFiles.
    std::shared_ptr<OVVideoInfo> rowWithDefinitions(const std::string& guid)
    {
        auto row = videoRow(guid, "http://127.0.0.1:9/v/500.mp4");
        for (auto [type, url] : {std::pair{"mp41M", "http://127.0.0.1:9/v/1M.mp4"},
                                 std::pair{"mp4350k", "http://127.0.0.1:9/v/350.mp4"}}) {
            auto file = OrvelDB::context().create<OVVideoFile>(OVVideoFile::kEntityName);
            file->setUseType(type);
            file->setMediaUrl(url);
            auto files = row->infoFiles();
            files.push_back(file);
            row->setInfoFiles(files);
        }
        return row;
    }
};

} // namespace

TEST_F(PlayStatesTest, ReadyItemPlaysAndTheTimeOutStops)
{
    // A 60-second script. The player starts its loading animation once when the play begins. After
    // 20 more seconds it is still Ready, so the 15-second time-out does not fire once the item is
    // ready.
    auto player = startPlay(script([](auto& s) { s.duration = 60; }));
    EXPECT_EQ(controls(player).count("startAnimating"), 1u);
    advance(0.5);
    EXPECT_EQ(player->playState(), PlayerPlayStateReady);
    EXPECT_TRUE(player->isPlayingInfo());
    EXPECT_TRUE(player->isFirstFrame);
    EXPECT_TRUE(journalHas("play " + kUrl));
    EXPECT_EQ(player->duration, 30);
    EXPECT_GT(player->cacheValue, 0);
    advance(20);
    EXPECT_EQ(player->playState(), PlayerPlayStateReady);
    EXPECT_FALSE(player->isShowFailedView);
    // the position observer reports the play time
    EXPECT_GT(player->currentTime, 15);
    EXPECT_GT(player->controlView()->currentItemTime, 15);
}

TEST_F(PlayStatesTest, StallsAreCountedByTheirLength)
{
    struct Case {
        const char* name;
        double dryWindow; // clock seconds with no loading, from 2.0 s on
        bool duringAd;
        int rateCount;
        int stuckCount;
    };
    // The loader stops from 2.0 s for the dry window, with a 2-second initial buffer. A 1.5 s gap
    // is covered with no state change. A 3.5 s gap gives one stall of 1 to 2 s, counted in
    // rateCount only. A 4.5 s gap gives a stall of 2 to 3 s, which also counts in stuckCount and
    // liveStuckCount, except during an ad.
    const Case cases[] = {
        {"a gap the buffer covers", 1.5, false, 0, 0},
        {"a short stall", 3.5, false, 1, 0},
        {"a long stall", 4.5, false, 1, 1},
        {"a long stall during an ad", 4.5, true, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        context->stuckCount = 0;
        context->liveStuckCount = 0;
        media::ScriptedBackend::Script script;
        script.duration = 30;
        script.loadSpeed = 1;
        script.initialBuffer = 2;
        script.stalls = {{2.0, 2.0 + c.dryWindow}};
        // The case index in the query gives each case its own address and script, so no case plays
        // under an earlier case's script.
        auto player = startPlay(script, kUrl + "?case=" + std::to_string(&c - cases));
        advance(0.5);
        ASSERT_EQ(player->playState(), PlayerPlayStateReady);
        // The ad list is cleared before it is set, so an earlier case's item never counts as an
        // ad.
        OVADConfigVideo::shareInstance()->items.clear();
        if (c.duringAd)
            OVADConfigVideo::shareInstance()->items.push_back(player->playerItem);
        auto changes = run(player, 10);
        if (c.rateCount == 0) {
            EXPECT_TRUE(changes.empty());
        } else {
            ASSERT_EQ(changes.size(), 2u);
            EXPECT_EQ(changes[0].state, PlayerPlayStateBuffering);
            EXPECT_EQ(changes[1].state, PlayerPlayStateReady);
            double stall = changes[1].at - changes[0].at;
            EXPECT_GT(stall, c.stuckCount ? 2.0 : 1.0);
            // The upper bound is 3 s for a long stall or one during an ad, otherwise 2 s.
            EXPECT_LT(stall, c.stuckCount || c.duringAd ? 3.0 : 2.0);
            EXPECT_EQ(controls(player).count("startAnimatingInMidway"), 1u);
        }
        EXPECT_EQ(player->rateCount, c.rateCount);
        EXPECT_EQ(context->stuckCount, c.stuckCount);
        EXPECT_EQ(context->liveStuckCount, c.stuckCount);
        EXPECT_TRUE(player->isPlayingInfo());
        OVADConfigVideo::shareInstance()->items.clear();
        // The host closes each case's player before the next, so no earlier item ends meanwhile.
        player->deallocObject();
    }
}

TEST_F(PlayStatesTest, SlowNetworkHintAfterTwoShortStalls)
{
    media::ScriptedBackend::Script script;
    script.duration = 30;
    script.loadSpeed = 1;
    script.initialBuffer = 2;
    script.stalls = {{2.0, 5.5}};
    auto player = startPlay(script);
    advance(0.5);
    // With two short stalls already counted, the next one shows the slow-network hint once. The
    // hint sets rateCount to 0, and the stall that follows brings it to 1.
    player->rateCount = 2;
    run(player, 8);
    EXPECT_EQ(controls(player).count("showBadNetAlertView"), 1u);
    // set back to 0 by the hint; the stall that followed counts again
    EXPECT_EQ(player->rateCount, 1);
}

TEST_F(PlayStatesTest, StallWatchCountsOnTheMainLoopClock)
{
    auto player = startPlay({});
    advance(0.5);
    // the watch ticks at once and every 0.1 s of the run loop's clock
    player->setPlayState(PlayerPlayStateBuffering);
    advance(0.95);
    EXPECT_EQ(player->rateCount, 0);
    advance(0.1);
    EXPECT_EQ(player->rateCount, 1);
    EXPECT_EQ(context->stuckCount, 0);
    advance(0.9);
    EXPECT_EQ(context->stuckCount, 0);
    advance(0.1);
    EXPECT_EQ(context->stuckCount, 1);
    EXPECT_EQ(context->liveStuckCount, 1);
    // each watch fires once per stall
    advance(5);
    EXPECT_EQ(player->rateCount, 1);
    EXPECT_EQ(context->stuckCount, 1);
}

TEST_F(PlayStatesTest, TimeOutFailsWithTheErrorStyleOfTheNetwork)
{
    struct Case {
        const char* name;
        net::Reachability::Status network;
        bool warningDue;
        int style;
    };
    // The style comes from the network at the time-out, not at the start. No network gives
    // NoNetwork. The mobile network gives MobileNetwork only while the warning is due. Wi-Fi gives
    // LoadFailed even with the warning due.
    const Case cases[] = {
        {"no network", net::Reachability::NotReachable, false, PlayerErrorStyleNoNetwork},
        {"mobile network, warning due", net::Reachability::ReachableViaWWAN, true, PlayerErrorStyleMobileNetwork},
        {"mobile network, warning accepted", net::Reachability::ReachableViaWWAN, false, PlayerErrorStyleLoadFailed},
        {"Wi-Fi", net::Reachability::ReachableViaWiFi, true, PlayerErrorStyleLoadFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setNetwork(net::Reachability::ReachableViaWiFi);
        state->isNeedShow3GView = c.warningDue;
        // readyAfter 100 keeps the item from becoming ready. The network is switched after 1 s, so
        // at 14.9 s nothing has failed, and by 15.1 s the time-out has failed the play and
        // released the player and layer.
        auto player = startPlay(script([](auto& s) { s.readyAfter = 100; }));
        advance(1);
        setNetwork(c.network);
        advance(13.9);
        EXPECT_FALSE(player->isShowFailedView);
        EXPECT_TRUE(controls(player).errorStyles.empty());
        advance(0.2);
        EXPECT_TRUE(player->isShowFailedView);
        EXPECT_EQ(player->playState(), PlayerPlayStateFailed);
        EXPECT_EQ(controls(player).errorStyles, std::vector<int>{c.style});
        EXPECT_EQ(player->videoPlayer, nullptr);
        EXPECT_EQ(player->playerLayer, nullptr);
        EXPECT_EQ(player->logStatus(), PlayLogStatusFailed);
    }
}

TEST_F(PlayStatesTest, FailureKeepsThePositionAndRetryStepsTheDefinitionDown)
{
    backend->setScript("http://127.0.0.1:9/v/500.mp4", script([](auto& s) {
                           s.duration = 60;
                           s.failAfter = 5.5;
                       }));
    backend->setScript("http://127.0.0.1:9/v/350.mp4", script([](auto& s) { s.duration = 60; }));
    auto player = makePlayer();
    // The current definition is mp4500k, so the first open is 500.mp4, which is scripted to fail
    // at 5.5 s.
    controls(player).currentUseType = "mp4500k";
    play(player, rowWithDefinitions("f1"));
    advance(5.0);
    EXPECT_EQ(player->playState(), PlayerPlayStateReady);
    advance(1.0);
    EXPECT_EQ(player->playState(), PlayerPlayStateFailed);
    EXPECT_EQ(controls(player).errorStyles, std::vector<int>{PlayerErrorStyleLoadFailed});
    // The failed play leaves its position in context->start, here within about a second of 5.
    EXPECT_NEAR(context->start, 5, 1.01);
    char resumeSeek[96];
    // The expected seek text is built now, before the retry sets start back to 0, with the same
    // three decimals as the journal.
    std::snprintf(resumeSeek, sizeof resumeSeek, "seek http://127.0.0.1:9/v/350.mp4 %.3f", context->start);
    EXPECT_TRUE(context->streamNoFoundOfNoneSeekState);
    EXPECT_FALSE(context->streamNoFoundOfSeekSate);

    // The retry steps down past mp41M to mp4350k and opens 350.mp4. The saved default stays
    // mp4500k, and continueNum stays 1 because a retry is not a new play.
    player->retryAction(true);
    EXPECT_EQ(player->logStatus(), PlayLogStatusRetry);
    EXPECT_EQ(controls(player).count("removeErrorView"), 2u);
    advance(1.0);
    EXPECT_EQ(opened().back(), "http://127.0.0.1:9/v/350.mp4");
    EXPECT_EQ(controls(player).currentUseType, "mp4350k");
    EXPECT_EQ(settings().getString("defaultUsetype"), "mp4500k");
    EXPECT_EQ(player->playState(), PlayerPlayStateReady);
    EXPECT_EQ(player->continueNum, 1);
    // the retry resumed where the failed play stopped
    EXPECT_EQ(context->start, 0);
    EXPECT_TRUE(journalHas(resumeSeek)) << resumeSeek;
}

TEST_F(PlayStatesTest, RetryWithoutNetworkFailsOneSecondLater)
{
    auto player = startPlay(script([](auto& s) { s.failAfter = 0.5; }));
    advance(1.0);
    ASSERT_EQ(player->playState(), PlayerPlayStateFailed);
    setNetwork(net::Reachability::NotReachable);
    // Without a network the retry opens nothing. It adds the NoNetwork style only after a second,
    // between 0.9 and 1.1 s.
    player->retryAction(false);
    EXPECT_EQ(controls(player).errorStyles.size(), 1u);
    advance(0.9);
    EXPECT_EQ(controls(player).errorStyles.size(), 1u);
    advance(0.2);
    EXPECT_EQ(controls(player).errorStyles, (std::vector<int>{PlayerErrorStyleLoadFailed, PlayerErrorStyleNoNetwork}));
    EXPECT_EQ(opened().size(), 1u);
}

TEST_F(PlayStatesTest, ReadyRequestsThatChangeNothing)
{
    // live without a network: the request fails the play
    context->setModelType(PlayModelType::Live);
    auto live = makePlayer();
    setNetwork(net::Reachability::NotReachable);
    live->setPlayState(PlayerPlayStateReady);
    EXPECT_EQ(live->playState(), PlayerPlayStateFailed);
    EXPECT_EQ(controls(live).errorStyles, std::vector<int>{PlayerErrorStyleNoNetwork});

    // on demand: nothing loaded since the stall began, nothing resumes
    setNetwork(net::Reachability::ReachableViaWiFi);
    context->setModelType(PlayModelType::Video);
    auto player = startPlay({});
    advance(0.5);
    player->setPlayState(PlayerPlayStateBuffering);
    player->videoPlayer->pause();
    // After a pause during buffering, the first Ready request leaves the player paused. Once
    // cacheValue is set to 0.9, the same request resumes play.
    player->setPlayState(PlayerPlayStateReady);
    EXPECT_FALSE(player->isPlayingInfo());
    player->cacheValue = 0.9;
    player->setPlayState(PlayerPlayStateReady);
    EXPECT_TRUE(player->isPlayingInfo());
}

TEST_F(PlayStatesTest, ApplicationNotices)
{
    auto& center = base::NotificationCenter::defaultCenter();
    auto player = startPlay({});
    advance(0.5);
    ASSERT_TRUE(player->isPlayingInfo());

    // Going to the background pauses play, marks isEnterBackground and sets the Background log
    // status. Becoming active resumes play and clears the mark.
    center.post(kApplicationDidEnterBackgroundNotification);
    EXPECT_FALSE(player->isPlayingInfo());
    EXPECT_TRUE(player->isEnterBackground);
    EXPECT_EQ(player->logStatus(), PlayLogStatusBackground);
    center.post(kApplicationDidBecomeActiveNotification);
    EXPECT_TRUE(player->isPlayingInfo());
    EXPECT_FALSE(player->isEnterBackground);

    // a pause of the user's own stays
    player->pauseWithIsUser(true);
    center.post(kApplicationWillResignActiveNotification);
    center.post(kApplicationDidBecomeActiveNotification);
    EXPECT_FALSE(player->isPlayingInfo());
    EXPECT_TRUE(player->isPauseByUser);

    // in audio mode the player leaves everything alone
    player->playVideo();
    // In audio mode the background notice leaves play running. The flag is turned off again so the
    // later checks see the normal rules.
    context->isAudioMode = true;
    center.post(kApplicationDidEnterBackgroundNotification);
    EXPECT_TRUE(player->isPlayingInfo());
    context->isAudioMode = false;

    // a volume change unmutes a muted player only
    player->videoPlayer->setMuted(true);
    // The first volume notice unmutes the muted player. The second finds it already unmuted and
    // leaves it that way.
    center.post(kDidChangeVolumeNotification);
    EXPECT_FALSE(player->videoPlayer->isMuted());
    center.post(kDidChangeVolumeNotification);
    EXPECT_FALSE(player->videoPlayer->isMuted());

    // live play fails when the network goes
    context->setModelType(PlayModelType::Live);
    setNetwork(net::Reachability::NotReachable);
    center.post(kNetworkChangedReachableViaNoNetNotification);
    EXPECT_EQ(player->playState(), PlayerPlayStateFailed);
}

TEST_F(PlayStatesTest, PlayerTypeDecidesFullScreen)
{
    // Player type 0 starts embedded and type 1 full screen. In both, the control view carries tag
    // 1000000 and sits directly in the player's view.
    for (auto [type, full] : {std::pair{0, false}, std::pair{1, true}}) {
        auto player = makePlayer(type);
        EXPECT_EQ(player->isFullScreen, full);
        EXPECT_EQ(player->controlView()->isFullScreen(), full);
        EXPECT_EQ(player->controlView()->tag(), 1000000);
        EXPECT_EQ(player->controlView()->superview(), player->view());
    }
}
