// The queue player and its items, driven by the scripted backend on the manual clock.
#include "tests/media/MediaTestSupport.h"

#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/media/MediaNames.h"
#include "platform/media/QueuePlayer.h"
#include "platform/media/ScriptedBackend.h"

#include <algorithm>
#include <cmath>

using namespace media;

namespace {

using Script = ScriptedBackend::Script;

// A script for items that should be ready almost at once: ready 0.1 s after opening, so
// advance(0.1) or more makes them playable, and, as the local-item test shows, wholly loaded from
// that moment.
Script localScript(double duration)
{
    Script s;
    s.local = true;
    s.duration = duration;
    s.readyAfter = 0.1;
    return s;
}

// Position of a journal line, or -1 when it is absent; callers compare two positions for order or
// check >= 0 for presence.
int indexOf(const std::vector<std::string>& journal, const std::string& line)
{
    auto it = std::find(journal.begin(), journal.end(), line);
    return it == journal.end() ? -1 : static_cast<int>(it - journal.begin());
}

// Adds notice recording on top of the scripted base; notices keeps arrival order, so tests can
// compare it with an exact list.
class ScriptedPlayerTest : public mediatest::ScriptedTest {
protected:
    // Records the notices of every item as "<notice> <url>".
    void recordNotices()
    {
        for (const char* name : {PlayerItemDidPlayToEndTimeNotification, PlayerItemPlaybackStalledNotification,
                                 PlayerItemFailedToPlayToEndTimeNotification}) {
            // The item comes from the notification's object; when the cast yields null the entry
            // ends in "?" instead of a URL.
            base::NotificationCenter::defaultCenter().addObserver(name, [this](const base::Notification& n) {
                auto item = base::cast<PlayerItem>(n.object);
                notices.push_back(n.name + " " + (item ? item->asset()->url() : "?"));
            });
        }
    }
    std::vector<std::string> notices;
};

TEST_F(ScriptedPlayerTest, ItemReportsEachChangeOnceOnTheMainThread)
{
    Script s;
    s.readyAfter = 0.5;
    s.duration = 30;
    // Two seconds of media load per clock second on top of 1 s loaded at start, so the loaded end
    // is about 1.0 when ready and 1 + 2 × 1 = 3.0 one second later.
    s.loadSpeed = 2;
    s.initialBuffer = 1;
    backend->setScript("http://cdn.test/a.mp4", s);
    auto item = PlayerItem::make("http://cdn.test/a.mp4");
    std::vector<std::string> changes;
    bool allOnMain = true;
    for (const char* key :
         {StatusKey, DurationKey, LoadedTimeRangesKey, PlaybackBufferEmptyKey, PlaybackLikelyToKeepUpKey}) {
        // key is captured by value because the loop variable goes out of scope before any observer
        // runs.
        item->addObserver(key, [&, key](PlayerItem&) {
            changes.push_back(key);
            allOnMain = allOnMain && base::dispatch::isMainThread();
        });
    }
    auto player = QueuePlayer::make({item});

    EXPECT_EQ(item->status(), PlayerItemStatus::Unknown);
    EXPECT_TRUE(item->duration().isIndefinite());
    // An indefinite duration reports NaN seconds, not zero or infinity.
    EXPECT_TRUE(std::isnan(item->duration().seconds()));
    EXPECT_TRUE(item->loadedTimeRanges().empty());
    // Just short of readyAfter 0.5 the status must still be Unknown; the next 0.1 crosses it.
    advance(0.45);
    EXPECT_EQ(item->status(), PlayerItemStatus::Unknown);

    advance(0.1);
    ASSERT_EQ(item->status(), PlayerItemStatus::ReadyToPlay);
    EXPECT_DOUBLE_EQ(item->duration().seconds(), 30);
    ASSERT_EQ(item->loadedTimeRanges().size(), 1u);
    EXPECT_NEAR(item->loadedTimeRanges()[0].endSeconds(), 1.0, 0.11);
    EXPECT_FALSE(item->isPlaybackLikelyToKeepUp());

    advance(1.0);
    EXPECT_NEAR(item->loadedTimeRanges()[0].endSeconds(), 3.0, 0.11);
    EXPECT_TRUE(item->isPlaybackLikelyToKeepUp());
    // Status, duration and keep-up are each reported exactly once even though time moved in
    // several steps, while the loaded ranges grew at least twice.
    EXPECT_EQ(std::count(changes.begin(), changes.end(), std::string(StatusKey)), 1);
    EXPECT_EQ(std::count(changes.begin(), changes.end(), std::string(DurationKey)), 1);
    EXPECT_EQ(std::count(changes.begin(), changes.end(), std::string(PlaybackLikelyToKeepUpKey)), 1);
    EXPECT_GE(std::count(changes.begin(), changes.end(), std::string(LoadedTimeRangesKey)), 2);
    EXPECT_TRUE(allOnMain);
}

TEST_F(ScriptedPlayerTest, LocalItemIsWhollyLoadedOnceReadyAndNeverRunsDry)
{
    backend->setScript("file:///video/a.mp4", localScript(12));
    MediaLocation file;
    file.kind = MediaLocation::Kind::File;
    file.url = "file:///video/a.mp4";
    // Built from a location of kind File instead of by URL through make().
    auto item = std::make_shared<PlayerItem>(std::make_shared<Asset>(file), nullptr);
    int emptyChanges = 0;
    item->addObserver(PlaybackBufferEmptyKey, [&](PlayerItem&) { ++emptyChanges; });
    auto player = QueuePlayer::make({item});
    advance(0.2);
    ASSERT_EQ(item->status(), PlayerItemStatus::ReadyToPlay);
    ASSERT_EQ(item->loadedTimeRanges().size(), 1u);
    EXPECT_DOUBLE_EQ(item->loadedTimeRanges()[0].startSeconds(), 0);
    // A 12 s local item is loaded from 0 to 12 as soon as it is ready.
    EXPECT_DOUBLE_EQ(item->loadedTimeRanges()[0].durationSeconds(), 12);
    EXPECT_TRUE(item->isPlaybackLikelyToKeepUp());
    player->play();
    // Playing past the 12 s end must never flag the buffer as empty.
    advance(13);
    EXPECT_EQ(emptyChanges, 0);
}

TEST_F(ScriptedPlayerTest, StallStopsPlayUntilTheAppPlaysAgain)
{
    // Loads at play speed with 2 s ahead, then the network stops at 3 s.
    Script s;
    s.readyAfter = 0.1;
    s.duration = 60;
    s.loadSpeed = 1;
    s.initialBuffer = 2;
    // Loading stops between 3 s and 1000 s, longer than the test runs.
    s.stalls = {{3.0, 1000.0}};
    backend->setScript("http://cdn.test/stall.mp4", s);
    recordNotices();
    auto item = PlayerItem::make("http://cdn.test/stall.mp4");
    auto player = QueuePlayer::make({item});
    std::vector<float> rates;
    player->addObserver(RateKey, [&](QueuePlayer& p) { rates.push_back(p.rate()); });
    // The app's 15-second time-out starts when the buffer runs dry.
    bool timedOut = false;
    item->addObserver(PlaybackBufferEmptyKey, [&](PlayerItem& i) {
        if (i.isPlaybackBufferEmpty())
            base::dispatch::after(15.0, [&] { timedOut = true; });
    });
    advance(0.1);
    player->play();

    advance(4.0);
    EXPECT_FALSE(item->isPlaybackBufferEmpty());
    advance(1.0);
    ASSERT_TRUE(item->isPlaybackBufferEmpty());
    EXPECT_EQ(player->rate(), 0.0f);
    // The rate went to 1 on play and back to 0 on the stall, and nothing else.
    EXPECT_EQ(rates, (std::vector<float>{1.0f, 0.0f}));
    // Loading from clock 0.1 at speed 1 with 2 s ahead gives about 2 + 2.9 = 4.9 s loaded when it
    // stops at 3 s; playing from 0.1, the buffer runs dry near 4.9 s, between the checks at 4.1
    // and 5.1.
    EXPECT_NEAR(player->currentTime().seconds(), 4.9, 0.11);
    EXPECT_EQ(
        notices,
        (std::vector<std::string>{std::string(PlayerItemPlaybackStalledNotification) + " http://cdn.test/stall.mp4"}));

    double stalledAt = player->currentTime().seconds();
    advance(15.0);
    EXPECT_TRUE(timedOut);
    EXPECT_EQ(player->rate(), 0.0f);
    // Fifteen seconds after running dry the player is still paused at the same time: it does not
    // resume by itself.
    EXPECT_DOUBLE_EQ(player->currentTime().seconds(), stalledAt);
}

TEST_F(ScriptedPlayerTest, RecoveredItemWaitsForPlay)
{
    Script s;
    s.readyAfter = 0.1;
    s.duration = 60;
    s.loadSpeed = 1;
    s.initialBuffer = 1;
    // Loading stops for the span from 1 s to 4 s, so the buffer runs dry early and then refills.
    s.stalls = {{1.0, 4.0}};
    backend->setScript("http://cdn.test/short-stall.mp4", s);
    auto item = PlayerItem::make("http://cdn.test/short-stall.mp4");
    auto player = QueuePlayer::make({item});
    advance(0.1);
    player->play();
    advance(2.5);
    ASSERT_TRUE(item->isPlaybackBufferEmpty());
    ASSERT_EQ(player->rate(), 0.0f);

    advance(4.0); // loading went on from 4 s: 3 s ahead now
    EXPECT_FALSE(item->isPlaybackBufferEmpty());
    EXPECT_TRUE(item->isPlaybackLikelyToKeepUp());
    // The buffer is full enough to keep up, yet the rate stays 0; only play() starts it again,
    // after which time moves 1 s per second.
    EXPECT_EQ(player->rate(), 0.0f);
    double before = player->currentTime().seconds();
    player->play();
    advance(1.0);
    EXPECT_NEAR(player->currentTime().seconds(), before + 1.0, 0.11);
}

TEST_F(ScriptedPlayerTest, PlayingAnItemStillFillingIsNotAStall)
{
    // Ready before anything is loaded, played at once as the app does on "ready".
    Script s;
    s.readyAfter = 0.1;
    s.duration = 30;
    s.loadSpeed = 2;
    // Nothing is loaded at ready time; at speed 2 loading outruns playback at rate 1, so the
    // buffer never counts as empty.
    s.initialBuffer = 0;
    backend->setScript("http://cdn.test/slow-start.mp4", s);
    auto item = PlayerItem::make("http://cdn.test/slow-start.mp4");
    auto player = QueuePlayer::make({item});
    int emptyChanges = 0;
    item->addObserver(PlaybackBufferEmptyKey, [&](PlayerItem&) { ++emptyChanges; });
    // Plays on every status change, which here is the move to ready.
    item->addObserver(StatusKey, [&](PlayerItem&) { player->play(); });
    advance(3.0);
    EXPECT_EQ(emptyChanges, 0);
    EXPECT_EQ(player->rate(), 1.0f);
    // More than 2.5 s played in 3 s means play started at ready and never waited.
    EXPECT_GT(player->currentTime().seconds(), 2.5);
}

TEST_F(ScriptedPlayerTest, EndNoticeComesWhileTheItemIsFirstThenTheQueueAdvances)
{
    backend->setScript("http://cdn.test/ad.mp4", localScript(2));
    backend->setScript("http://cdn.test/feature.mp4", localScript(3));
    auto ad = PlayerItem::make("http://cdn.test/ad.mp4");
    auto feature = PlayerItem::make("http://cdn.test/feature.mp4");
    auto player = QueuePlayer::make({ad, feature});
    // A snapshot taken inside the end notice: queue size, whether the ended item is still first,
    // and the next item's duration (-1 when none).
    struct Seen {
        size_t count;
        bool firstIsObject;
        double nextDuration;
    };
    std::vector<Seen> seen;
    base::NotificationCenter::defaultCenter().addObserver(
        PlayerItemDidPlayToEndTimeNotification, [&](const base::Notification& n) {
            const auto& items = player->items();
            double next = items.size() > 1 ? items[1]->duration().seconds() : -1;
            seen.push_back({items.size(), !items.empty() && items[0] == n.object, next});
        });
    advance(0.1);
    player->play();
    advance(2.1);

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].count, 2u);
    EXPECT_TRUE(seen[0].firstIsObject);
    EXPECT_DOUBLE_EQ(seen[0].nextDuration, 3); // the next item was opened ahead
    EXPECT_EQ(player->currentItem(), feature);
    EXPECT_EQ(player->rate(), 1.0f);
    auto journal = backend->journal();
    // The journal must show the feature opened before the ad closed.
    EXPECT_LT(indexOf(journal, "open http://cdn.test/feature.mp4"), indexOf(journal, "close http://cdn.test/ad.mp4"));
    EXPECT_GE(indexOf(journal, "play http://cdn.test/feature.mp4"), 0);

    advance(3.2);
    EXPECT_EQ(seen.size(), 2u);
    // The feature's end, with nothing after it, empties the queue and stops the player.
    EXPECT_EQ(player->currentItem(), nullptr);
    EXPECT_EQ(player->rate(), 0.0f);
}

TEST_F(ScriptedPlayerTest, ActionSetWhileHandlingAnEndAppliesToTheItemThatFollows)
{
    for (const char* url : {"http://cdn.test/ad1.mp4", "http://cdn.test/ad2.mp4", "http://cdn.test/main.mp4"})
        backend->setScript(url, localScript(1));
    auto ad1 = PlayerItem::make("http://cdn.test/ad1.mp4");
    auto ad2 = PlayerItem::make("http://cdn.test/ad2.mp4");
    auto main = PlayerItem::make("http://cdn.test/main.mp4");
    auto player = QueuePlayer::make({ad1, ad2, main});
    // The end notice comes for ad1 with three items queued, then for ad2 with two, so the Pause
    // action is set while ad2's end is handled.
    int ends = 0;
    base::NotificationCenter::defaultCenter().addObserver(
        PlayerItemDidPlayToEndTimeNotification, [&](const base::Notification&) {
            ++ends;
            // the last ad ends: pause after the feature
            if (player->items().size() == 2)
                player->setActionAtItemEnd(QueuePlayer::ActionAtItemEnd::Pause);
        });
    advance(0.1);
    player->play();
    advance(2.2);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(player->currentItem(), main); // the ad still ran into the feature
    EXPECT_EQ(player->rate(), 1.0f);

    advance(1.5);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(player->currentItem(), main);
    EXPECT_EQ(player->rate(), 0.0f);
    // With Pause the finished feature stays current and rests at its 1 s end.
    EXPECT_DOUBLE_EQ(main->currentTime().seconds(), 1.0);
}

TEST_F(ScriptedPlayerTest, SeekOfAQueuedItemIsHonouredWhenItStarts)
{
    backend->setScript("http://cdn.test/ad.mp4", localScript(1));
    backend->setScript("http://cdn.test/feature.mp4", localScript(20));
    auto ad = PlayerItem::make("http://cdn.test/ad.mp4");
    auto feature = PlayerItem::make("http://cdn.test/feature.mp4");
    auto player = QueuePlayer::make({ad, feature});
    std::vector<bool> completions;
    feature->seekToTime(Time::withSeconds(3), [&](bool finished) { completions.push_back(finished); });
    // A second seek on a queued item supersedes the first: the first completes with false, the
    // second with true, and currentTime shows 5 at once.
    feature->seekToTime(Time::withSeconds(5), [&](bool finished) { completions.push_back(finished); });
    EXPECT_DOUBLE_EQ(feature->currentTime().seconds(), 5);
    advance(0.1);
    player->play();
    advance(1.2);
    ASSERT_EQ(player->currentItem(), feature);
    EXPECT_EQ(completions, (std::vector<bool>{false, true}));
    EXPECT_NEAR(feature->currentTime().seconds(), 5.1, 0.11);
    auto journal = backend->journal();
    // The seek reaches the backend before the feature starts playing.
    EXPECT_LT(indexOf(journal, "seek http://cdn.test/feature.mp4 5.000"),
              indexOf(journal, "play http://cdn.test/feature.mp4"));
}

TEST_F(ScriptedPlayerTest, PeriodicObserverFiresDuringPlayAndAfterSeeks)
{
    backend->setScript("http://cdn.test/a.mp4", localScript(60));
    auto player = QueuePlayer::make({PlayerItem::make("http://cdn.test/a.mp4")});
    std::vector<double> times;
    uint64_t token = player->addPeriodicTimeObserver(1.0, [&](Time t) { times.push_back(t.seconds()); });
    advance(0.1);
    player->play();
    advance(3.0);
    // One call per second of play: three in 3 s.
    EXPECT_EQ(times.size(), 3u);

    player->pause();
    advance(3.0);
    // No calls while paused.
    EXPECT_EQ(times.size(), 3u);

    player->seekToTime(Time::withSeconds(30));
    advance(0.1);
    ASSERT_EQ(times.size(), 4u);
    // A seek brings an extra call reporting the new time exactly, even while paused.
    EXPECT_DOUBLE_EQ(times.back(), 30);

    player->removeTimeObserver(token);
    player->removeTimeObserver(token);
    // Removing the same token twice and removing a token never issued are accepted; afterwards the
    // observer is not called again.
    player->removeTimeObserver(987654);
    player->play();
    advance(3.0);
    EXPECT_EQ(times.size(), 4u);
}

TEST_F(ScriptedPlayerTest, AddressesOutsideTheAllowedPlacesFailAtOnce)
{
    const std::vector<std::string> refused = {
        "ftp://cdn.test/a.mp4",
        "rtmp://live.test/stream",
        "javascript:alert(1)",
        "file:///etc/passwd",
        videoDir() + "/../Preferences/x.mp4",
        "/etc/hosts",
        "http:///no-host.mp4",
        "cdn.test/a.mp4",
    };
    std::vector<std::shared_ptr<PlayerItem>> items;
    int statusChanges = 0;
    for (const auto& url : refused) {
        auto item = PlayerItem::make(url);
        item->addObserver(StatusKey, [&](PlayerItem&) { ++statusChanges; });
        items.push_back(item);
    }
    auto player = QueuePlayer::make(items);
    // Each refusal needs only queued main-thread work, which drain() runs.
    base::RunLoop::main().drain(); // no clock time passes
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(refused[i]);
        EXPECT_EQ(items[i]->status(), PlayerItemStatus::Failed);
        ASSERT_TRUE(items[i]->error().has_value());
        EXPECT_FALSE(items[i]->error()->message.empty());
    }
    // Index 0 is the ftp address; 3 and 4 are the file addresses outside the allowed places, which
    // get a code of their own.
    EXPECT_EQ(items[0]->error()->code, ErrorCode::UnsupportedUrl);
    EXPECT_EQ(items[3]->error()->code, ErrorCode::FileNotAllowed);
    EXPECT_EQ(items[4]->error()->code, ErrorCode::FileNotAllowed);
    // Exactly one status change per refused item.
    EXPECT_EQ(statusChanges, static_cast<int>(refused.size()));
    EXPECT_TRUE(backend->journal().empty()); // nothing was opened
}

TEST_F(ScriptedPlayerTest, FailuresStopPlay)
{
    Script failing;
    failing.duration = 20;
    // Fails 1 s after opening with message "404"; 0.2 + 1.0 of clock time has passed at the check.
    failing.failAfter = 1.0;
    failing.failMessage = "404";
    backend->setScript("http://cdn.test/fail.mp4", failing);
    Script breaking = localScript(20);
    breaking.local = false;
    // Plays normally, then breaks at 2 s; the 2.5 s of play after it passes that point.
    breaking.breakAt = 2.0;
    backend->setScript("http://cdn.test/break.mp4", breaking);
    recordNotices();

    auto failItem = PlayerItem::make("http://cdn.test/fail.mp4");
    auto player = QueuePlayer::make({failItem});
    advance(0.2);
    player->play();
    advance(1.0);
    EXPECT_EQ(failItem->status(), PlayerItemStatus::Failed);
    EXPECT_EQ(failItem->error()->message, "404");
    EXPECT_EQ(player->rate(), 0.0f);

    auto breakItem = PlayerItem::make("http://cdn.test/break.mp4");
    player->replaceCurrentItemWithPlayerItem(breakItem);
    advance(0.2);
    player->play();
    advance(2.5);
    // Only the broken item's notice appears: the item that failed through failAfter posts none of
    // the recorded notices.
    EXPECT_EQ(notices,
              (std::vector<std::string>{std::string(PlayerItemFailedToPlayToEndTimeNotification)
                                        + " http://cdn.test/break.mp4"}));
    EXPECT_EQ(breakItem->status(), PlayerItemStatus::Failed);
    EXPECT_EQ(player->rate(), 0.0f);
}

TEST_F(ScriptedPlayerTest, LiveItemHasNoDurationAndNoEnd)
{
    Script live;
    // A negative duration scripts a live stream.
    live.duration = -1;
    backend->setScript("http://live.test/index.m3u8", live);
    recordNotices();
    auto item = PlayerItem::make("http://live.test/index.m3u8");
    auto player = QueuePlayer::make({item});
    advance(0.2);
    ASSERT_EQ(item->status(), PlayerItemStatus::ReadyToPlay);
    EXPECT_TRUE(item->duration().isIndefinite());
    player->play();
    advance(100);
    EXPECT_TRUE(notices.empty());
    // After 100 s of play there is no end notice and the time is near 100.
    EXPECT_NEAR(player->currentTime().seconds(), 100, 0.2);
}

TEST_F(ScriptedPlayerTest, ObserverMayReleaseThePlayer)
{
    backend->setScript("http://cdn.test/a.mp4", localScript(5));
    auto item = PlayerItem::make("http://cdn.test/a.mp4");
    auto player = QueuePlayer::make({item});
    std::weak_ptr<QueuePlayer> weak = player;
    // The app's failed state releases its player from inside the status handler.
    item->addObserver(StatusKey, [&](PlayerItem&) { player.reset(); });
    // A second observer, doing nothing, stays on the item while the player goes away inside the
    // status handler.
    item->addObserver(LoadedTimeRangesKey, [&](PlayerItem&) {});
    advance(0.5);
    EXPECT_TRUE(weak.expired());
    // Releasing the last reference to the player stops the item loading and closes it in the
    // backend.
    EXPECT_FALSE(item->isLoading());
    EXPECT_GE(indexOf(backend->journal(), "close http://cdn.test/a.mp4"), 0);
}

TEST_F(ScriptedPlayerTest, QueueEditing)
{
    for (const char* url : {"http://cdn.test/a.mp4", "http://cdn.test/b.mp4", "http://cdn.test/c.mp4"})
        backend->setScript(url, localScript(10));
    auto a = PlayerItem::make("http://cdn.test/a.mp4");
    auto b = PlayerItem::make("http://cdn.test/b.mp4");
    auto c = PlayerItem::make("http://cdn.test/c.mp4");
    auto player = QueuePlayer::make({a, c});
    int currentChanges = 0;
    player->addObserver(CurrentItemKey, [&](QueuePlayer&) { ++currentChanges; });

    // Inserts b after a.
    player->insertItem(b, a);
    EXPECT_EQ(player->items(), (std::vector<std::shared_ptr<PlayerItem>>{a, b, c}));
    auto other = QueuePlayer::make();
    // b is in the first player, so the second refuses it and insertItem leaves its queue empty.
    EXPECT_FALSE(other->canInsertItem(b, nullptr)); // an item plays in one player only
    other->insertItem(b, nullptr);
    EXPECT_TRUE(other->items().empty());

    player->replaceCurrentItemWithPlayerItem(c);
    // Replacing with c, already queued, drops a and makes c current while b stays after it; one
    // current-item change.
    EXPECT_EQ(player->items(), (std::vector<std::shared_ptr<PlayerItem>>{c, b}));
    EXPECT_EQ(currentChanges, 1);
    EXPECT_FALSE(a->isLoading());
    EXPECT_TRUE(c->isLoading());
    EXPECT_TRUE(b->isLoading()); // the next one loads ahead

    player->removeAllItems();
    EXPECT_TRUE(player->items().empty());
    EXPECT_EQ(player->currentItem(), nullptr);
    EXPECT_EQ(currentChanges, 2);
    // With no current item the player's time is NaN.
    EXPECT_TRUE(std::isnan(player->currentTime().seconds()));
    // Emptying the queue frees b for another player.
    EXPECT_TRUE(other->canInsertItem(b, nullptr));
}

TEST_F(ScriptedPlayerTest, MuteAndVolumeAreReportedOnChange)
{
    auto player = QueuePlayer::make();
    std::vector<std::string> keys;
    player->addObserver(MutedKey, [&](QueuePlayer&) { keys.push_back("muted"); });
    player->addObserver(VolumeKey, [&](QueuePlayer&) { keys.push_back("volume"); });
    player->setMuted(true);
    // Setting the same value again reports nothing.
    player->setMuted(true);
    player->setVolume(2.0f);
    player->setVolume(0.25f);
    EXPECT_TRUE(player->isMuted());
    EXPECT_FLOAT_EQ(player->volume(), 0.25f);
    // Two volume sets give one volume report; the second sets the final 0.25.
    EXPECT_EQ(keys, (std::vector<std::string>{"muted", "volume"}));
    // An empty player already reports ReadyToPlay.
    EXPECT_EQ(player->status(), QueuePlayer::Status::ReadyToPlay);
}

} // namespace
