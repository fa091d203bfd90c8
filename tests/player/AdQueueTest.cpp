// Pre-roll ads: fetched from the sandbox, ordered, totalled and played through into the
// feature with their counters and pings; when they are skipped, the ad type of the
// request, and the queue of an empty reply.
#include "app/model/ADCount.h"
#include "platform/base/Json.h"
#include "app/model/ADVideoInfo.h"
#include "app/model/PlayingVideoObject.h"
#include "platform/media/PlayerItem.h"
#include "tests/player/PlayerTest.h"

namespace {

using playertest::PlayerSandboxTest;
using playertest::PlayerTest;
using playertest::script;

const std::string kFeature = "http://127.0.0.1:9/v/feature.mp4";

class AdQueueTest : public PlayerSandboxTest {
protected:
    // The ad clip comes from the sandbox server; the feature URL is only a key for the backend
    // script.
    std::string adUrl() const { return server->baseUrl() + "/media/vod/clip2_350k.mp4"; }

    // Runs the clock in half seconds until the predicate holds (or the time is up).
    bool runUntil(const std::function<bool()>& done, double seconds)
    {
        // The predicate is checked before each half-second step and once more after the last one,
        // so a 20 s budget allows 40 steps.
        for (double t = 0; t < seconds; t += 0.5) {
            if (done())
                return true;
            advance(0.5);
        }
        return done();
    }

    // Each ad ping request becomes "event adId", for example "start v10003".
    std::vector<std::string> pings()
    {
        std::vector<std::string> out;
        for (const auto& r : server->requests(sandbox::Role::Ad, "ping"))
            out.push_back(r.param("ev") + " " + r.param("ad"));
        return out;
    }
};

// Builds an ad record from a reply of the form {"data": {"pos": pos}}. A pos of "sponsorhead"
// marks a sponsor's head ad and the default "head" an ordinary one.
std::shared_ptr<ADVideoInfo> ad(const std::string& id, uint64_t sequence, const std::string& pos = "head")
{
    base::Value data = base::Value::object();
    data["pos"] = pos;
    auto info = ADVideoInfo::saveADVideoInfo(base::Value{{"data", data}}, id);
    info->setAdId(id);
    info->sequence = sequence;
    return info;
}

} // namespace

// Two units answer: a sponsor's head ad first, then an ordinary one of 15 s. The sponsor
// plays last; the countdown counts only the ordinary ad; each ad's counter and pings go
// out; the feature follows the last ad without a gap, from the resume position.
TEST_F(AdQueueTest, AdsPlayInOrderThenTheFeatureWithoutAGap)
{
    // Units are listed sponsor first; the request below must send them joined by a comma in this
    // same order.
    setAdUnits({"10005", "10003"});
    backend->setScript(adUrl(), script([](auto& s) { s.duration = 15; }));
    backend->setScript(kFeature, script([](auto& s) { s.duration = 40; }));
    auto player = makePlayer();
    // The resume position is read when the feature is queued and is reset to 0 afterwards.
    context->start = 12;
    play(player, videoRow("f1", kFeature, "40"));
    // Three items means both ads plus the feature, queued up front in one player.
    ASSERT_TRUE(waitFor([&] { return player->videoPlayer && player->videoPlayer->items().size() == 3; }));

    auto adContext = OVADConfigVideo::shareInstance();
    EXPECT_EQ(seenParams(sandbox::Role::Ad, "mvad", "ADUNITID"), std::vector<std::string>{"10005,10003"});
    ASSERT_EQ(adContext->adInfoList().size(), 2u);
    // The reply order is reversed here because the sponsor's ad 10005 is moved to the end.
    EXPECT_EQ(adContext->adInfoList()[0]->adId(), "10003");
    EXPECT_EQ(adContext->adInfoList()[1]->adId(), "10005");
    // ADTotalTime counts only the ordinary 15 s ad, as the single "time 15" on the layer shows.
    EXPECT_EQ(player->ADTotalTime, 15);
    EXPECT_DOUBLE_EQ(adContext->totleTime, 15.5);
    EXPECT_EQ(adContext->currentInfo, adContext->adInfoList()[0]);
    auto& layer = controls(player);
    EXPECT_EQ(layer.count("time 15"), 1u);
    EXPECT_EQ(layer.count("showADView"), 1u);
    EXPECT_EQ(layer.count("style 1"), 1u);
    const auto items = player->videoPlayer->items();
    EXPECT_EQ(items[2]->asset()->url(), kFeature);
    EXPECT_EQ(player->playerItem, items[0]);
    EXPECT_TRUE(player->isADPlaying());
    EXPECT_TRUE(player->isFristADPlaying());

    // The first ad: start, middle and end pings, then its counter and the sponsor's start.
    ASSERT_TRUE(runUntil([&] { return player->videoPlayer->items().size() == 2; }, 20));
    EXPECT_EQ(player->playerItem, items[1]);
    EXPECT_FALSE(player->isFristADPlaying());
    // After the first ad its counter records one showing and its 15 s length, and the countdown
    // drops to 0 for the sponsor's ad.
    auto counter = ADCount::getAdCountWithId("10003", ADCount::kVideo);
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->showNum(), 1);
    EXPECT_EQ(counter->videoTime(), "15");
    EXPECT_EQ(player->ADTotalTime, 0);
    EXPECT_EQ(adContext->currentInfo, adContext->adInfoList()[1]);
    EXPECT_EQ(layer.count("style 2"), 1u);
    EXPECT_EQ(layer.count("time 0"), 1u);
    EXPECT_EQ(layer.count("hiddenADView"), 0u);
    // Advance makes the queue roll into the next item by itself; the sponsor's end flips this to
    // Pause.
    EXPECT_EQ(player->videoPlayer->actionAtItemEnd(), media::QueuePlayer::ActionAtItemEnd::Advance);
    EXPECT_TRUE(waitFor([&] { return pings().size() == 4; }));
    // Sent in this order; they may arrive in another.
    auto sent = pings();
    std::sort(sent.begin(), sent.end());
    // Sorting makes the check independent of arrival order.
    EXPECT_EQ(sent, (std::vector<std::string>{"end v10003", "middle v10003", "start v10003", "start v10005"}));

    // The sponsor's end: the overlay goes and the feature plays at once from 12 s.
    ASSERT_TRUE(runUntil([&] { return player->videoPlayer->items().size() == 1; }, 20));
    EXPECT_EQ(layer.count("hiddenADView"), 1u);
    EXPECT_EQ(player->videoPlayer->currentItem(), items[2]);
    EXPECT_TRUE(player->isPlayingInfo());
    EXPECT_FALSE(player->isADPlaying());
    EXPECT_EQ(player->videoPlayer->actionAtItemEnd(), media::QueuePlayer::ActionAtItemEnd::Pause);
    // 0 shows the resume position was used up; the feature still starts at 12 s or later one
    // second on.
    EXPECT_EQ(context->start, 0);
    advance(1);
    EXPECT_GE(items[2]->currentTime().seconds(), 12.0);
    EXPECT_EQ(ADCount::getAdCountWithId("10005", ADCount::kVideo)->showNum(), 1);

    // The feature's end clears the ad list; without a list there is no next item.
    ASSERT_TRUE(runUntil([&] { return adContext->adInfoList().empty(); }, 40));
    EXPECT_EQ(player->videoPlayer->currentItem(), items[2]);
}

// A reply without ads (or a failed request) queues the feature alone, which pauses at its end.
TEST_F(AdQueueTest, NoAdsQueueTheFeatureAlone)
{
    // The fault is set only in the second pass and the loop never clears it, so the pass without a
    // fault has to run first.
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "the request fails" : "no unit has an ad");
        setAdUnits({"10001"});
        if (fail) {
            sandbox::Fault fault;
            fault.status = 500;
            server->setFault("/ad/mvad", fault);
        }
        backend->setScript(kFeature, script([](auto& s) { s.duration = 40; }));
        auto player = makePlayer();
        play(player, videoRow("f2", kFeature, "40"));
        ASSERT_TRUE(waitFor([&] { return player->videoPlayer && player->videoPlayer->items().size() == 1; }));
        EXPECT_EQ(player->videoPlayer->actionAtItemEnd(), media::QueuePlayer::ActionAtItemEnd::Pause);
        EXPECT_EQ(controls(player).count("hiddenADView"), 1u);
        EXPECT_EQ(controls(player).count("showADView"), 0u);
        EXPECT_EQ(player->ADTotalTime, 0);
        advance(1);
        EXPECT_EQ(player->playState(), PlayerPlayStateReady);
        EXPECT_TRUE(player->isPlayingInfo());
        // Each pass releases its player before the next pass builds a new one.
        player->deallocObject();
    }
}

// Records of sequences 3, 1, 2 play as 1, 2, 3; a sponsor's head ad goes last whatever
// its sequence; equal sequences keep the reply's order; items stay with their records.
TEST_F(PlayerTest, AdsAreOrderedBySequenceWithSponsorsLast)
{
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<ADVideoInfo>> ads;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"by sequence", {ad("a", 3), ad("b", 1), ad("c", 2)}, {"b", "c", "a"}},
        {"sponsor last", {ad("s", 1, "sponsorhead"), ad("a", 2), ad("b", 3)}, {"a", "b", "s"}},
        {"equal sequences", {ad("a", 0), ad("s", 0, "sponsorhead"), ad("b", 0), ad("c", 0)}, {"a", "b", "c", "s"}},
        {"already in order", {ad("a", 1), ad("b", 2)}, {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto infos = c.ads;
        std::vector<std::shared_ptr<media::PlayerItem>> items;
        for (const auto& info : infos)
            items.push_back(media::PlayerItem::make("http://127.0.0.1:9/ad/" + info->adId() + ".mp4"));
        const auto itemsBefore = items;
        OVPlayerView::reorderWithAdInfos(infos, items);
        std::vector<std::string> ids, itemIds;
        for (size_t i = 0; i < infos.size(); ++i) {
            ids.push_back(infos[i]->adId());
            // The item's ad id is read from the one character after the URL prefix, which is
            // enough because every id here is one letter.
            itemIds.push_back(items[i]->asset()->url().substr(std::string("http://127.0.0.1:9/ad/").size(), 1));
        }
        EXPECT_EQ(ids, c.order);
        EXPECT_EQ(itemIds, c.order);
        if (std::string(c.name) == "already in order") {
            // When nothing has to move, the very same item objects stay in place.
            EXPECT_EQ(items, itemsBefore);
        }
    }
}

TEST_F(PlayerTest, AdsAreSkippedForTheseKindsAndPlays)
{
    struct Case {
        const char* name;
        std::function<void(const std::shared_ptr<OVPlayerView>&)> set;
        bool skip;
    };
    const Case cases[] = {
        {"an on-demand video", [](const std::shared_ptr<OVPlayerView>&) {}, false},
        {"a topic", [this](const std::shared_ptr<OVPlayerView>&) { context->setModelType(PlayModelType::Topic); },
         false},
        {"an offline copy", [](const std::shared_ptr<OVPlayerView>& p) { p->playObject->isDownLoad = true; }, true},
        {"store review", [this](const std::shared_ptr<OVPlayerView>&) { state->isRealInReview = true; }, true},
        {"the retry mark", [](const std::shared_ptr<OVPlayerView>& p) { p->isRetry = true; }, true},
        {"list play", [this](const std::shared_ptr<OVPlayerView>&) { context->setModelType(PlayModelType::List); },
         true},
        {"live", [this](const std::shared_ptr<OVPlayerView>&) { context->setModelType(PlayModelType::Live); }, true},
        {"VR live", [this](const std::shared_ptr<OVPlayerView>&) { context->setModelType(PlayModelType::VRLive); },
         true},
        {"VR video", [this](const std::shared_ptr<OVPlayerView>&) { context->setModelType(PlayModelType::VRVideo); },
         true},
        {"a definition change", [this](const std::shared_ptr<OVPlayerView>& p) { controls(p).changingRate = true; },
         true},
        {"a user retry", [](const std::shared_ptr<OVPlayerView>& p) { p->isUserRetry = true; }, true},
        {"a resumed play", [](const std::shared_ptr<OVPlayerView>& p) { p->isResume = true; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases change the shared context and state, so the video model type and the review
        // flag are reset before each pass.
        context->setModelType(PlayModelType::Video);
        state->isRealInReview = false;
        auto player = makePlayer();
        // A fresh play object gives each case default flags, so only the flag set by that case can
        // cause a skip.
        player->playObject = std::make_shared<PlayingVideoObject>();
        c.set(player);
        EXPECT_EQ(player->needSkipAdverts(), c.skip);
    }
}

TEST_F(PlayerTest, AdTypeFollowsTheItem)
{
    struct Case {
        const char* name;
        bool weMedia;
        std::string memberType, topicType;
        uint64_t type;
        std::string channel;
    };
    const Case cases[] = {
        {"self-media", true, "focus", "", OVADConfigVideo::kTypeWeMedia, ""},
        {"focus", false, "focus", "", OVADConfigVideo::kTypeFocus, "ech9"},
        {"member type first", false, "video", "lianbo", OVADConfigVideo::kTypeVideo, "ech9"},
        {"topic type lianbo", false, "vrvideo", "lianbo", OVADConfigVideo::kTypeLianbo, "ech9"},
        {"topic type cmpptopic", false, "", "cmpptopic", OVADConfigVideo::kTypeSpecial, "ech9"},
        {"anything else", false, "liveroom", "video", OVADConfigVideo::kTypeVideo, "ech9"},
    };
    state->echannelId = "ech9";
    // One player is reused for every case; each call overwrites the shared ad config.
    auto player = makePlayer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = std::make_shared<PlayingVideoObject>();
        item->isWeMedia = c.weMedia;
        item->weMedia = "wm1";
        item->memberType = c.memberType;
        item->topicType = c.topicType;
        item->title = "标题";
        item->guid = "g1";
        player->changeVideoADType(item);
        auto ads = OVADConfigVideo::shareInstance();
        EXPECT_EQ(ads->adType(), c.type);
        // A self-media item stores an empty channel and not none, because none would give "?";
        // every other case takes the echannelId set above.
        EXPECT_EQ(ads->channel().value_or("?"), c.channel);
        EXPECT_EQ(ads->wemeida().value_or(""), "wm1");
        EXPECT_EQ(ads->videoID().value_or(""), "g1");
    }
}
