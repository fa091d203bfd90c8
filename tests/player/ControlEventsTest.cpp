// The control layer's reports: the numbered events, the slider and its seek, the
// definition change, the retry from the error view and the play button.
#include "app/player/playerViewDelegate.h"
#include "platform/media/PlayerItem.h"
#include "platform/ui/Button.h"
#include "tests/player/PlayerTest.h"

namespace {

using playertest::PlayerSandboxTest;
using playertest::PlayerTest;
using playertest::script;

// Stands in for the page hosting the player and records, in order, which of its three delegate
// callbacks the player invoked, so a test can compare the whole sequence at once.
class Host : public playerViewDelegate {
public:
    std::vector<std::string> calls;
    void showShareViewController() override { calls.push_back("share"); }
    void showProgrammeView() override { calls.push_back("programme"); }
    void playerCloseLightAction() override { calls.push_back("closeLight"); }
};

class ControlEventsTest : public PlayerTest {
protected:
    // Scripts the backend for `url`, plays a fresh player on a row whose guid is numbered from the
    // fixture's player count, and runs the clock half a second so the item is loaded before the
    // test acts.
    std::shared_ptr<OVPlayerView> playing(const std::string& url, const media::ScriptedBackend::Script& s)
    {
        backend->setScript(url, s);
        auto player = makePlayer();
        play(player, videoRow("e" + std::to_string(players.size()), url, "0"));
        advance(0.5);
        return player;
    }
    // The button is a throwaway; only its selected state matters, carrying the on or off value of
    // toggles such as mute or the VR modes.
    void send(const std::shared_ptr<OVPlayerView>& player, unsigned event, bool selected = false)
    {
        ui::Button button;
        button.setSelected(selected);
        player->playerViewDealActionEventButton(controls(player), &button, event);
    }
    // The slider event carries only its code, so the value has to be on the control layer's
    // `sliderValue` before the player is told of the event.
    void slide(const std::shared_ptr<OVPlayerView>& player, unsigned event, double value)
    {
        controls(player).sliderValue = value;
        player->playerViewEventType(controls(player), event);
    }
};

} // namespace

// A seek to the very end lands 3 s before it, never before the start.
TEST_F(ControlEventsTest, SeekTargets)
{
    // Worked targets: 125.6 × 1.0 = 125.6, less 3 is 122.6, shown as 122; 125.6 × 0.5 = 62.8,
    // shown as 62, so the target keeps whole seconds; 2.0 × 1.0 − 3 = −1, held at 0.
    struct Case {
        double duration, value, target;
    };
    const Case cases[] = {{125.6, 1.0, 122}, {125.6, 0.5, 62}, {125.6, 0.0, 0}, {2.0, 1.0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.duration) + " at " + std::to_string(c.value));
        // The case's index, taken by pointer difference, gives each case its own URL and so its
        // own script; `local` keeps the target loaded, unlike the limited buffer in the next test.
        auto player = playing("http://127.0.0.1:9/v/seek" + std::to_string(&c - cases) + ".mp4", script([&](auto& s) {
                                  s.duration = c.duration;
                                  s.local = true;
                              }));
        ASSERT_EQ(player->playState(), PlayerPlayStateReady);
        slide(player, PlayerSliderEventBegin, c.value);
        EXPECT_TRUE(player->isDragingSlider);
        slide(player, PlayerSliderEventEnd, c.value);
        // `shownTime` is a float and `currentSecond` an integer, so the whole-second target is
        // cast to each type before comparing.
        EXPECT_EQ(controls(player).shownTime, static_cast<float>(c.target));
        EXPECT_EQ(player->currentSecond, static_cast<int64_t>(c.target));
        advance(0.2);
        EXPECT_FALSE(player->isDragingSlider);
        EXPECT_NEAR(player->playerItem->currentTime().seconds(), c.target, 0.3);
        // Each case tears down its player before the next case builds one, so their items never
        // share the clock.
        player->deallocObject();
    }
}

// A target beyond what is loaded shows the loading state until the seek completes;
// meanwhile the one-second observer leaves the slider alone.
TEST_F(ControlEventsTest, SeekBeyondTheLoadedRangeWaitsInTheLoadingState)
{
    // Only 5 s are buffered at first, while the drag aims at 0.6 × 100 = 60 s, far past what is
    // loaded.
    auto player = playing("http://127.0.0.1:9/v/far.mp4", script([](auto& s) {
                              s.duration = 100;
                              s.loadSpeed = 2;
                              s.initialBuffer = 5;
                          }));
    ASSERT_EQ(player->playState(), PlayerPlayStateReady);
    slide(player, PlayerSliderEventBegin, 0.3);
    slide(player, PlayerSliderEventMoving, 0.6);
    EXPECT_EQ(controls(player).shownTime, 60);
    // Two seconds of play while the finger is still down would move the slider if the periodic
    // observer were not held off.
    advance(2);
    EXPECT_EQ(controls(player).shownTime, 60) << "the observer moved the slider while dragging";
    slide(player, PlayerSliderEventEnd, 0.6);
    EXPECT_EQ(player->playState(), PlayerPlayStateBuffering);
    EXPECT_EQ(controls(player).count("startAnimatingInMidway"), 1u);
    // After a second the scripted seek completes, which ends both the buffering state and the
    // drag.
    advance(1);
    EXPECT_EQ(player->playState(), PlayerPlayStateReady);
    EXPECT_FALSE(player->isDragingSlider);
}

// A live item has no duration: the slider moves nothing and the seek only notes where
// the play-log span starts.
TEST_F(ControlEventsTest, SliderOnAnUnknownDurationMovesNothing)
{
    context->setModelType(PlayModelType::Live);
    // The played address is the signed one.
    backend->setDefaultScript(script([](auto& s) { s.duration = -1; }));
    auto player = makePlayer();
    play(player, liveRow("http://127.0.0.1:9/live/news.m3u8"));
    advance(1);
    player->currentTime = 7;
    // The journal length is noted first so that only entries added by the gestures below are
    // searched for a seek.
    const size_t journal = backend->journal().size();
    slide(player, PlayerSliderEventBegin, 0.5);
    slide(player, PlayerSliderEventMoving, 0.5);
    slide(player, PlayerSliderEventEnd, 0.5);
    // With the scripted duration of −1, the control layer shows −1 rather than a time.
    EXPECT_EQ(controls(player).shownTime, -1);
    // The log span starts at the hand-set position of 7, not at any slider value.
    EXPECT_EQ(context->videoLogStartTime, 7);
    for (size_t i = journal; i < backend->journal().size(); ++i)
        EXPECT_FALSE(backend->journal()[i].starts_with("seek ")) << backend->journal()[i];
    // Slider codes are not button events and other codes do nothing.
    slide(player, 5, 0.5);
    send(player, 9);
}

TEST_F(ControlEventsTest, DefinitionChangeRestartsFromThePosition)
{
    // Half a second from `playing` plus five more puts the position near 5 s when the definition
    // changes, hence the tolerance of 1.
    auto player = playing("http://127.0.0.1:9/v/def.mp4", script([](auto& s) { s.duration = 60; }));
    advance(5);
    player->isPauseByUser = true;
    player->playerViewWithRate(controls(player), "超清");
    EXPECT_NEAR(context->start, 5, 1);
    // A user pause set just before does not survive the restart in the new definition.
    EXPECT_FALSE(player->isPauseByUser);
    EXPECT_EQ(controls(player).count("hideBadNetAlertView"), 1u);
    advance(1);
    EXPECT_GE(player->playerItem->currentTime().seconds(), 4);

    // A live player gets no resume position: `start` is 0 even with `currentTime` at 30.
    context->setModelType(PlayModelType::Live);
    backend->setDefaultScript(script([](auto& s) { s.duration = -1; }));
    auto live = makePlayer();
    play(live, liveRow("http://127.0.0.1:9/live/def.m3u8"));
    advance(3);
    live->currentTime = 30;
    // URLs are matched by prefix, since the opened live address can carry more than the bare
    // address.
    const auto opens = [&] {
        size_t n = 0;
        for (const auto& url : opened())
            n += url.starts_with("http://127.0.0.1:9/live/def.m3u8");
        return n;
    };
    const size_t before = opens();
    live->playerViewWithRate(controls(live), "高清");
    EXPECT_EQ(context->start, 0);
    advance(0.5);
    // The definition change opens the live address exactly once more.
    EXPECT_EQ(opens(), before + 1);
}

TEST_F(ControlEventsTest, ButtonsMuteShareProgrammeAndThePlayButton)
{
    auto player = playing("http://127.0.0.1:9/v/btn.mp4", script([](auto& s) { s.duration = 60; }));
    auto host = std::make_shared<Host>();
    player->delegate = host;
    // Mute follows the button's selected state, checked on the video player itself.
    send(player, PlayerControlEventMute, true);
    EXPECT_TRUE(player->videoPlayer->isMuted());
    send(player, PlayerControlEventMute, false);
    EXPECT_FALSE(player->videoPlayer->isMuted());
    send(player, PlayerControlEventMute, true);
    // After the raw code 20 the player is no longer muted; codes 20 and 15 are checked only
    // through these effects.
    send(player, 20);
    EXPECT_FALSE(player->videoPlayer->isMuted());
    send(player, PlayerControlEventShare);
    send(player, PlayerControlEventProgramme);
    send(player, 15);
    EXPECT_EQ(controls(player).count("hideControlView"), 1u);
    send(player, PlayerControlEventPause);
    EXPECT_TRUE(player->isPauseByUser);
    EXPECT_FALSE(player->isPlayingInfo());

    ui::Button button;
    button.setSelected(true);
    // Three play-button status reports, two selected and one not, with a play between; the host's
    // record shows just one `closeLight` among its calls.
    player->playerViewSontrolViewPlayButtonStatus(button);
    send(player, PlayerControlEventPlay);
    EXPECT_TRUE(player->isPlayingInfo());
    player->playerViewSontrolViewPlayButtonStatus(button);
    button.setSelected(false);
    player->playerViewSontrolViewPlayButtonStatus(button);
    EXPECT_EQ(host->calls, (std::vector<std::string>{"share", "programme", "closeLight"}));

    // Back in full screen: the full-screen page leaves through the back callback.
    auto page = makePlayer(1);
    bool back = false;
    // The page is left only through this callback, so the flag shows that the back event reached
    // it.
    page->backClickBlock = [&] { back = true; };
    send(page, PlayerControlEventBackInFullScreen);
    EXPECT_TRUE(back);
}

// The retry of the mobile-network style accepts that network for the rest of the run.
TEST_F(ControlEventsTest, RetryByErrorStyle)
{
    // Needing the mobile-network view and being on WWAN together make a failure show the
    // mobile-network style.
    state->isNeedShow3GView = true;
    setNetwork(net::Reachability::ReachableViaWWAN);
    auto player = makePlayer();
    play(player, videoRow("m1", "http://127.0.0.1:9/v/m1.mp4"));
    advance(0.5);
    player->setPlayState(PlayerPlayStateFailed);
    ASSERT_EQ(controls(player).errorStyles.back(), PlayerErrorStyleMobileNetwork);
    send(player, PlayerControlEventRetry);
    // The retry clears the flag, so the next failure on the same network shows the load-failed
    // style instead.
    EXPECT_FALSE(state->isNeedShow3GView);
    advance(0.5);
    EXPECT_EQ(player->playState(), PlayerPlayStateReady);
    // A later failure on the mobile network shows the failed style.
    player->setPlayState(PlayerPlayStateFailed);
    EXPECT_EQ(controls(player).errorStyles.back(), PlayerErrorStyleLoadFailed);
}

// The action records of the events reach the statistics host.
TEST_F(PlayerSandboxTest, EventsSendTheirActionRecords)
{
    auto player = makePlayer();
    play(player, videoRow("x1", "http://127.0.0.1:9/v/x1.mp4"));
    advance(0.5);
    ui::Button button;
    auto& layer = controls(player);
    player->playerViewDealActionEventButton(layer, &button, PlayerControlEventPause);
    player->playerViewDealActionEventButton(layer, &button, PlayerControlEventPlay);
    player->playerViewDealActionEventButton(layer, &button, PlayerControlEventFullScreen);
    player->setPlayState(PlayerPlayStateFailed);
    player->playerViewDealActionEventButton(layer, &button, PlayerControlEventRetry);
    // A name in this list counts as sent if it appears in any statistics request's `session`
    // parameter; neither order nor count is checked.
    std::vector<std::string> wanted = {"play_pause", "full_screen", "play_retry"};
    // `waitFor` polls because the records reach the statistics host asynchronously, after the
    // events have returned.
    EXPECT_TRUE(waitFor([&] {
        std::string all;
        for (const auto& r : server->requests(sandbox::Role::Stat, "appsta.js"))
            all += r.param("session") + "\n";
        for (const auto& w : wanted)
            if (all.find(w) == std::string::npos)
                return false;
        return true;
    }));
}
