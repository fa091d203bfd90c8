// Starting a play: the paths of each kind of item, the offline folder, live signing,
// the resume position, the network gate and the step to the next item.
#include <filesystem>
#include <fstream>

#include "app/model/OVHomeTopicInfo.h"
#include "platform/base/Json.h"
#include "platform/media/MediaLocation.h"
#include "platform/media/PlayerItem.h"
#include "tests/player/PlayerTest.h"

namespace {

using playertest::PlayerTest;
using playertest::script;

// Two distinct on-line addresses; the tests compare the addresses the backend opened against them,
// so their only job is to differ.
const std::string kA = "http://127.0.0.1:9/v/a.mp4";
const std::string kB = "http://127.0.0.1:9/v/b.mp4";

// Creates the parent folders first, because an ofstream on a missing folder opens nothing and the
// file would silently not exist. The content matters only where a test reads it: a non-empty
// companion .m4a enables the audio switch and an empty one does not.
void writeFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Adds videoDir(), the folder MediaLocation names for offline copies. The tests put files there so
// that offline rows find them.
class PlayEntryTest : public PlayerTest {
protected:
    std::string videoDir() const { return media::MediaLocation::videoFolder(); }
};

} // namespace

TEST_F(PlayEntryTest, EachKindOfItemPlaysItsAddress)
{
    writeFile(videoDir() + "/c.mp4", "x");
    writeFile(videoDir() + "/d.mp4", "x");
    writeFile(home->path() + "/Documents/outside.mp4", "x");
    // Each case gives the kind set on the context, the item to play, the prefix the opened address
    // must start with (empty means nothing may be opened) and the play state after one clock
    // second.
    struct Case {
        const char* name;
        PlayModelType kind;
        std::function<std::shared_ptr<base::Object>()> item;
        std::string opened; // prefix of the address opened
        int64_t state; // play state once settled
    };
    // The fourth case names a path under a folder that does not exist, but the file name d.mp4
    // matches a file in the video folder, so that copy is opened. The fifth names a file that
    // exists outside the folder and is refused. The live case expects only a prefix ending in
    // "?ts=", because signing appends parameters.
    std::vector<Case> cases = {
        {"on-demand video", PlayModelType::Video, [&] { return videoRow("g1", kA); }, kA, PlayerPlayStateReady},
        {"video in a feed list", PlayModelType::List, [&] { return videoRow("g2", kA); }, kA, PlayerPlayStateReady},
        {"offline copy in the video folder", PlayModelType::DownLoad,
         [&] { return offlineRow("g3", videoDir() + "/c.mp4"); }, "file://" + videoDir() + "/c.mp4",
         PlayerPlayStateReady},
        {"offline copy whose folder moved is found by name", PlayModelType::DownLoad,
         [&] { return offlineRow("g4", "/gone/Library/Caches/Video/d.mp4"); }, "file://" + videoDir() + "/d.mp4",
         PlayerPlayStateReady},
        {"a file outside the video folder is refused", PlayModelType::DownLoad,
         [&] { return offlineRow("g5", home->path() + "/Documents/outside.mp4"); }, "", PlayerPlayStateFailed},
        {"a local file for an on-line kind is refused", PlayModelType::Video,
         [&] { return videoRow("g6", "file://" + videoDir() + "/c.mp4"); }, "", PlayerPlayStateFailed},
        {"live channel plays its signed address", PlayModelType::Live,
         [&] { return liveRow("http://127.0.0.1:9/live/news.m3u8"); },
         "http://127.0.0.1:9/live/news.m3u8?ts=", PlayerPlayStateReady},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh backend, made current at 266, so neither the scripts nor the
        // opens of an earlier case carry over.
        backend = std::make_shared<media::ScriptedBackend>();
        media::ScriptedBackend::Script script;
        // Offline kinds are scripted as local files. Live is scripted with duration -1 and a
        // nonzero load speed; the other kinds get a 30-second duration.
        script.local = c.kind == PlayModelType::DownLoad;
        script.duration = c.kind == PlayModelType::Live ? -1 : 30;
        script.loadSpeed = c.kind == PlayModelType::Live ? 2 : 0;
        backend->setDefaultScript(script);
        media::PlayerBackend::setCurrent(backend);
        context->setModelType(c.kind);
        auto player = makePlayer();
        play(player, c.item());
        advance(1.0);
        auto urls = opened();
        if (c.opened.empty()) {
            EXPECT_TRUE(urls.empty());
        } else {
            ASSERT_EQ(urls.size(), 1u);
            // starts_with rather than equality, because the live address carries a signature after
            // its prefix. currentUrl must still equal the full opened address.
            EXPECT_TRUE(urls[0].starts_with(c.opened)) << urls[0];
            EXPECT_EQ(player->currentUrl, urls[0]);
        }
        EXPECT_EQ(player->playState(), c.state);
        EXPECT_EQ(player->isPlayingInfo(), c.state == PlayerPlayStateReady);
        // continueNum is 1 in every case, refused plays included, so each start counts whether or
        // not an address is opened.
        EXPECT_EQ(player->continueNum, 1);
        EXPECT_EQ(player->isShowFailedView, c.state == PlayerPlayStateFailed);
    }
}

TEST_F(PlayEntryTest, SignedLiveAddressCarriesTimeAndDigest)
{
    backend->setDefaultScript(script([](auto& s) {
        s.duration = -1;
        s.loadSpeed = 2;
    }));
    // Only the plain live kind gets a signature. The VR live item must play its address with no
    // "?ts=" added.
    for (auto [kind, signedAddress] : {std::pair{PlayModelType::Live, true}, std::pair{PlayModelType::VRLive, false}}) {
        context->setModelType(kind);
        auto player = makePlayer();
        auto channel = liveRow("http://127.0.0.1:9/live/news.m3u8");
        // The VR live item is built as a push payload holding type, video id and url, instead of a
        // channel row.
        if (kind == PlayModelType::VRLive) {
            // a VR live item carries its one address as a push message gives it
            play(player,
                 std::make_shared<PlayPushPayload>(base::Value::object(
                     {{"type", "vrlive"}, {"videoId", "vr1"}, {"url", "http://127.0.0.1:9/live/news.m3u8"}})));
        } else {
            play(player, channel);
        }
        advance(0.5);
        std::string url = player->currentUrl;
        EXPECT_EQ(url.find("?ts=") != std::string::npos, signedAddress) << url;
        if (signedAddress) {
            auto au = url.find("&au=");
            ASSERT_NE(au, std::string::npos);
            // The digest after "&au=" runs to the end of the address and is exactly 32 characters
            // long. "&adj=" must also be present, so it comes before the digest.
            EXPECT_EQ(url.size() - au - 4, 32u);
            EXPECT_NE(url.find("&adj="), std::string::npos);
        }
    }
}

TEST_F(PlayEntryTest, ResumePositionAndListHistory)
{
    struct Case {
        const char* name;
        PlayModelType kind;
        double start;
        // Both fields are nullptr when absent. The seek text uses three decimals, matching the
        // journal lines.
        const char* seenTime; // history row of the item, nullptr for none
        const char* expectedSeek; // the seek made once the item is ready, nullptr for none
    };
    // In the last case the history stops at 30, so the item is counted as seen to its end. No seek
    // is made at all, and even the host's start of 7 is dropped.
    const Case cases[] = {
        {"resume position of the host", PlayModelType::Video, 42, nullptr, "42.000"},
        {"no resume position", PlayModelType::Video, 0, nullptr, nullptr},
        {"list play resumes where the history stopped", PlayModelType::List, 0, "12", "12.000"},
        {"list play of an item seen to its end starts over", PlayModelType::List, 7, "30", nullptr},
    };
    backend->setDefaultScript(script([](auto& s) { s.duration = 60; }));
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string guid = "r" + std::to_string(++n);
        std::string url = "http://127.0.0.1:9/v/" + guid + ".mp4";
        // The history record is an offline row with an empty path, turned into a history entry
        // with the seen time as text.
        if (c.seenTime) {
            auto seen = offlineRow(guid, "");
            seen->setSccType(OVSccVideoInfo::kHistory);
            seen->setSeenTime(c.seenTime);
        }
        context->setModelType(c.kind);
        context->start = c.start;
        auto player = makePlayer();
        play(player, videoRow(guid, url));
        advance(1.0);
        EXPECT_EQ(player->playState(), PlayerPlayStateReady);
        bool sought = false;
        // Journal lines read "seek <url> <seconds>". A seek to 0.000 is not a resume, so it is
        // passed over. Any other seek of this url sets sought and must match the expected text
        // exactly.
        for (const auto& line : backend->journal())
            if (line.starts_with("seek " + url + " ") && line != "seek " + url + " 0.000") {
                sought = true;
                if (c.expectedSeek) {
                    EXPECT_EQ(line, "seek " + url + " " + c.expectedSeek);
                }
            }
        EXPECT_EQ(sought, c.expectedSeek != nullptr);
        // The host's start is used up by the play and set back to 0, so it cannot carry into the
        // next item.
        EXPECT_EQ(context->start, 0);
        // A list play also shows the big picture, whose address is built from the guid.
        if (c.kind == PlayModelType::List) {
            EXPECT_EQ(controls(player).count("bigPic http://127.0.0.1:9/pic/" + guid + ".jpg"), 1u);
        }
    }
}

TEST_F(PlayEntryTest, ItemThatIsNoVideoFailsOneSecondLater)
{
    auto player = makePlayer();
    // Setting Ready by hand first lets the test see the delayed change to Failed: still Ready at
    // 0.9 s, Failed at 1.1 s.
    player->setPlayState(PlayerPlayStateReady);
    auto topic = OrvelDB::context().create<OVHomeTopicInfo>(OVHomeTopicInfo::kEntityName);
    play(player, topic);
    EXPECT_EQ(controls(player).count("startAnimating"), 1u);
    advance(0.9);
    EXPECT_EQ(player->playState(), PlayerPlayStateReady);
    advance(0.2);
    EXPECT_EQ(player->playState(), PlayerPlayStateFailed);
    EXPECT_EQ(player->continueNum, 1);
    // Asking again for the same topic leaves continueNum at 1.
    player->playVideoWithObject(topic, true);
    EXPECT_EQ(player->continueNum, 1);
}

TEST_F(PlayEntryTest, WithoutNetworkOnlyOfflineCopiesPlay)
{
    writeFile(videoDir() + "/c.mp4", "x");
    backend->setDefaultScript(script([](auto& s) { s.local = true; }));
    // With no network the on-line item fails at once with the no-network style. Even a second
    // later nothing is opened. An offline copy in the video folder still plays.
    setNetwork(net::Reachability::NotReachable);
    auto player = makePlayer();
    play(player, videoRow("n1", kA));
    EXPECT_EQ(player->playState(), PlayerPlayStateFailed);
    EXPECT_EQ(controls(player).errorStyles, std::vector<int>{PlayerErrorStyleNoNetwork});
    advance(1.0);
    EXPECT_TRUE(opened().empty());

    context->setModelType(PlayModelType::DownLoad);
    play(player, offlineRow("n2", videoDir() + "/c.mp4"));
    advance(1.0);
    EXPECT_EQ(player->playState(), PlayerPlayStateReady);
    EXPECT_TRUE(player->isPlayingInfo());
}

TEST_F(PlayEntryTest, AudioSwitchFollowsTheCompanionAudioFile)
{
    writeFile(videoDir() + "/e.mp4", "x");
    writeFile(videoDir() + "/f.mp4", "x");
    writeFile(videoDir() + "/e.m4a", "sound");
    writeFile(videoDir() + "/f.m4a", "");
    context->setModelType(PlayModelType::DownLoad);
    backend->setDefaultScript(script([](auto& s) { s.local = true; }));
    auto player = makePlayer();
    // Only e.m4a has content, so the switch is enabled for e and not for f, even though both
    // companion files exist.
    for (auto [name, enabled] : {std::pair{"e", true}, std::pair{"f", false}}) {
        play(player, offlineRow(name, videoDir() + "/" + name + ".mp4"));
        EXPECT_EQ(controls(player).changeButtonEnabled, enabled) << name;
    }
}

TEST_F(PlayEntryTest, LaterRequestDropsTheEarlierAvailabilityAnswer)
{
    // The second request comes before the first one's answer. Only kB is opened, yet continueNum
    // is 2 because both requests count.
    auto player = makePlayer();
    play(player, videoRow("a", kA));
    play(player, videoRow("b", kB));
    advance(1.0);
    EXPECT_EQ(opened(), std::vector<std::string>{kB});
    EXPECT_EQ(player->playState(), PlayerPlayStateReady);
    EXPECT_EQ(player->continueNum, 2);
}

TEST_F(PlayEntryTest, NextItemOfTheList)
{
    context->setModelType(PlayModelType::List);
    auto player = makePlayer();
    auto first = videoRow("l1", kA);
    auto second = videoRow("l2", kB);

    // an empty list changes nothing
    play(player, first);
    advance(1.0);
    // With an empty list, playNextVideo keeps the current item and state. It still sets stuckCount
    // back to 0 and sets the log status to Next.
    context->stuckCount = 3;
    player->playNextVideo();
    EXPECT_EQ(context->playVideo, first);
    EXPECT_EQ(player->playState(), PlayerPlayStateReady);
    EXPECT_EQ(context->stuckCount, 0);
    EXPECT_EQ(player->logStatus(), PlayLogStatusNext);

    // From index 0 the step goes to the second row. finishMedia becomes the row that was playing.
    context->videoList = {first, second};
    context->playIndex = 0;
    player->playNextVideo();
    advance(1.0);
    EXPECT_EQ(context->playVideo, second);
    EXPECT_EQ(context->finishMedia, first);
    EXPECT_EQ(context->playIndex, 1);
    EXPECT_EQ(opened(), (std::vector<std::string>{kA, kB}));
    EXPECT_EQ(player->playState(), PlayerPlayStateReady);

    // on the mobile network while the warning is due the next item waits for consent
    setNetwork(net::Reachability::ReachableViaWWAN);
    state->networkStatus = 1;
    state->isNeedShow3GView = true;
    player->playNextVideo();
    EXPECT_EQ(context->playVideo, first);
    EXPECT_EQ(player->playState(), PlayerPlayStateFailed);
    EXPECT_EQ(controls(player).errorStyles.back(), PlayerErrorStyleMobileNetwork);
    advance(1.0);
    EXPECT_EQ(opened().size(), 2u);
}
