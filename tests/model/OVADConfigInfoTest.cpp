#include <gtest/gtest.h>

#include <set>

#include "app/model/ADNormalList.h"
#include "platform/base/Json.h"
#include "app/model/OVADConfigInfo.h"
#include "platform/net/Reachability.h"
#include "tests/model/FakeADRequestContext.h"
#include "tests/model/ModelTest.h"

namespace {

constexpr const char* kConfig = R"({
    "adHost": "http://127.0.0.1/ad/adlist", "adMoreUrl": "http://127.0.0.1/ad/admore", "adUpdateUrl": "",
    "focus": [{"channelId": "21", "pos": "1", "index": "2", "adId": "f21"}],
    "textbar": [{"channelId": "video", "pos": "1", "index": "3", "adId": "vb"},
                {"channelId": "video", "pos": 1, "index": 1, "adId": "va"},
                {"channelId": "20", "pos": "1", "index": "4", "adId": "t20"}],
    "banner": [{"channelId": "video", "pos": "1", "index": "1", "adId": "bn"}]})";

// An ad list reply of n ads named <prefix>0…; the ads at the given positions are placeholders.
std::string adReply(const std::string& prefix, int n, std::set<int> placeholders = {}, int cacheTime = 600)
{
    base::Value materials = base::Value::array();
    for (int i = 0; i < n; ++i) {
        base::Value ad = {{"adId", prefix + std::to_string(i)}};
        if (placeholders.count(i))
            ad["needMoreAd"] = true;
        else
            ad.update({{"imageURL", "http://127.0.0.1/p.jpg"}, {"text", "广告" + std::to_string(i)}});
        materials.push_back(ad);
    }
    base::Value reply = {{"adPositionId", prefix}, {"cacheTime", cacheTime}, {"adMaterials", materials}};
    return base::toJson(reply);
}

class OVADConfigInfoTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        state->reachability = net::Reachability::forInternet();
        online(true);
        fake = std::make_shared<FakeADRequestContext>();
        ADRequestContext::setCurrent(fake);
        config = OVADConfigInfo::shareInstance();
        config->saveADInfo(json(kConfig));
        config->bannerADs = nullptr;
        config->currentBannerIndex = 0;
        config->bannerBlock = nullptr;
        config->videoInfoADs.clear();
        config->videoInfoIndexs.clear();
    }

    void TearDown() override
    {
        ADRequestContext::setCurrent(nullptr);
        net::Reachability::setOverride(std::nullopt);
        ModelTest::TearDown();
    }

    void online(bool on)
    {
        net::Reachability::setOverride(on ? net::Reachability::ReachableViaWiFi : net::Reachability::NotReachable);
    }

    // Asks for the banner; what the block received (nothing when it was not called).
    std::optional<std::string> banner()
    {
        auto got = std::make_shared<std::optional<std::string>>();
        OVADConfigInfo::getBannerCurrentWillShowAdInfoWithBlock(
            [got](std::shared_ptr<ADNormalInfo> ad) { *got = ad ? ad->adId() : "nil"; });
        lastBanner = got;
        return *got;
    }

    // Asks for the video-information ads; the ad ids, or nothing when the block never ran.
    std::shared_ptr<std::optional<std::vector<std::string>>> videoInfo()
    {
        auto got = std::make_shared<std::optional<std::vector<std::string>>>();
        OVADConfigInfo::getVideoInfoCurrentWillShowAdInfoWithBlock([got](ADNormalInfoList ads) {
            std::vector<std::string> ids;
            for (const auto& ad : ads)
                ids.push_back(ad->adId());
            *got = ids;
        });
        return got;
    }

    std::shared_ptr<FakeADRequestContext> fake;
    std::shared_ptr<OVADConfigInfo> config;
    std::shared_ptr<std::optional<std::string>> lastBanner;
};

std::vector<std::string> idsOf(const OVADConfigSubInfoList& slots)
{
    std::vector<std::string> ids;
    for (const auto& s : slots)
        ids.push_back(s->adId);
    return ids;
}

} // namespace

TEST_F(OVADConfigInfoTest, SlotsKeptAndReadOut)
{
    auto slots = OVADConfigSubInfo::saveADInfo(json(R"([
        {"channelId": "1", "pos": "2", "index": "1", "adId": "a"},
        {"channelId": "1", "pos": "1", "index": "1", "adId": ""},
        {"channelId": "", "pos": "1", "index": "1", "adId": "b"},
        {"channelId": "1", "index": "1", "adId": "c"},
        {"channelId": "1", "pos": "1", "index": "3", "adId": "d"}, "junk"])"));
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0]->adId, "d");
    EXPECT_EQ(slots[0]->index, 3);

    struct Case {
        const char* channel;
        unsigned type;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"video", OVADConfigInfo::kTypeTextbar, {"va", "vb"}}, // by index
        {"20", OVADConfigInfo::kTypeTextbar, {"t20"}},
        {"21", OVADConfigInfo::kTypeFocus, {"f21"}},
        {"20", OVADConfigInfo::kTypeFocus, {}},
        {"anything", OVADConfigInfo::kTypeBanner, {"bn"}},
        {"video", 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.channel) + " " + std::to_string(c.type));
        EXPECT_EQ(idsOf(OVADConfigInfo::getSubAdinfoWithChannelId(c.channel, c.type)), c.ids);
    }
    EXPECT_EQ(config->adHost, "http://127.0.0.1/ad/adlist");
    EXPECT_FALSE(config->adUpdateUrl); // empty text stores nothing

    // A configuration replaces every field, also those the reply lacks.
    config->saveADInfo(json(R"({"focus": "not a list"})"));
    EXPECT_FALSE(config->adHost);
    EXPECT_TRUE(OVADConfigInfo::getSubAdinfoWithChannelId("anything", OVADConfigInfo::kTypeBanner).empty());
}

TEST_F(OVADConfigInfoTest, BannerRotatesThroughAFreshList)
{
    EXPECT_FALSE(banner());
    ASSERT_EQ(fake->lists.size(), 1u);
    EXPECT_EQ(fake->lists[0].adId, "bn");
    EXPECT_EQ(fake->lists[0].type, OVADConfigInfo::kTypeBanner);
    EXPECT_FALSE(fake->lists[0].isMore);
    fake->answerList(adReply("b", 3));
    EXPECT_EQ(*lastBanner, "b0");

    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i)
        shown.push_back(banner().value_or("none"));
    EXPECT_EQ(shown, (std::vector<std::string>{"b1", "b2", "b0", "b1"}));
    EXPECT_TRUE(fake->lists.empty());

    // Once the list's cache time has passed it is fetched again, from the start.
    advance(601);
    EXPECT_FALSE(banner());
    ASSERT_EQ(fake->lists.size(), 1u);
    fake->answerList(adReply("c", 2));
    EXPECT_EQ(*lastBanner, "c0");
}

TEST_F(OVADConfigInfoTest, BannerPlaceholdersAndEmptyReplies)
{
    // A placeholder leads to one "more" request; a placeholder again shows nothing.
    banner();
    fake->answerList(adReply("b", 2, {0}));
    ASSERT_EQ(fake->lists.size(), 1u);
    EXPECT_TRUE(fake->lists[0].isMore);
    fake->answerList(R"({"adMaterials": [{"adId": "m0", "needMoreAd": true}]})");
    EXPECT_FALSE(*lastBanner);
    EXPECT_TRUE(fake->lists.empty());

    // The next turn reaches the real ad; the one after that the placeholder again.
    EXPECT_EQ(banner(), "b1");
    banner();
    ASSERT_EQ(fake->lists.size(), 1u);
    fake->answerList(R"({"adMaterials": [{"adId": "m1", "imageURL": "http://127.0.0.1/m.jpg"}]})");
    EXPECT_EQ(*lastBanner, "m1");

    // An empty first page answers nullptr; no request possible answers nothing.
    advance(601);
    banner();
    fake->answerList(std::nullopt);
    EXPECT_EQ(*lastBanner, "nil");
    fake->refuseRequests = true;
    EXPECT_FALSE(banner());
    config->saveADInfo(json("{}"));
    fake->refuseRequests = false;
    EXPECT_FALSE(banner());
    EXPECT_TRUE(fake->lists.empty());
}

TEST_F(OVADConfigInfoTest, LateBannerAnswerGoesToTheNewestCaller)
{
    auto first = std::make_shared<int>(0);
    auto second = std::make_shared<int>(0);
    OVADConfigInfo::getBannerCurrentWillShowAdInfoWithBlock([first](auto) { ++*first; });
    OVADConfigInfo::getBannerCurrentWillShowAdInfoWithBlock([second](auto) { ++*second; });
    ASSERT_EQ(fake->lists.size(), 2u);
    fake->answerList(adReply("b", 1));
    EXPECT_EQ(*first, 0);
    EXPECT_EQ(*second, 1);
}

TEST_F(OVADConfigInfoTest, VideoInformationAds)
{
    // Both slots stale: one request each; the group completes when both answered.
    auto got = videoInfo();
    ASSERT_EQ(fake->lists.size(), 2u);
    EXPECT_EQ(fake->lists[0].adId, "va");
    fake->answerList(adReply("a", 3));
    fake->answerList(std::nullopt);
    advance(0);
    ASSERT_TRUE(*got);
    EXPECT_EQ(**got, std::vector<std::string>{"a0"});

    struct Step {
        bool network;
        std::optional<std::vector<std::string>> ads; // nothing: the block is not called
    };
    // "va" is fresh with a cached list and rotates; "vb" is stale and, offline, adds nothing.
    const Step steps[] = {
        {false, std::vector<std::string>{"a1"}},
        {false, std::vector<std::string>{"a2"}},
        {false, std::vector<std::string>{"a0"}},
    };
    for (const auto& step : steps) {
        online(step.network);
        auto result = videoInfo();
        advance(0);
        EXPECT_EQ(*result, step.ads);
        EXPECT_TRUE(fake->lists.empty());
    }

    // Offline with every list stale: the block is never called.
    advance(601);
    auto none = videoInfo();
    advance(0);
    EXPECT_FALSE(*none);
}

TEST_F(OVADConfigInfoTest, VideoInformationListOfOneAdAndPlaceholders)
{
    auto got = videoInfo();
    fake->answerList(adReply("a", 1));
    fake->answerList(adReply("b", 2, {0}));
    // "vb" starts with a placeholder: its "more" request.
    ASSERT_EQ(fake->lists.size(), 1u);
    EXPECT_TRUE(fake->lists[0].isMore);
    fake->answerList(R"({"adMaterials": [{"adId": "m0", "imageURL": "http://127.0.0.1/m.jpg", "text": "更多"}]})");
    advance(0);
    ASSERT_TRUE(*got);
    EXPECT_EQ(**got, (std::vector<std::string>{"a0", "m0"}));

    online(false);
    for (int i = 0; i < 3; ++i) {
        auto again = videoInfo();
        advance(0);
        ASSERT_TRUE(*again);
        // One ad wraps to itself every time; "vb" steps on to its real ad.
        EXPECT_EQ((**again)[0], "a0");
    }
}

TEST_F(OVADConfigInfoTest, VideoInformationCompletesWhenNoRequestCanBeMade)
{
    auto got = videoInfo();
    fake->answerList(adReply("a", 2));
    fake->answerList(std::nullopt);
    advance(0);

    // "vb" is stale, online, but the client makes no request for it.
    fake->refuseRequests = true;
    auto again = videoInfo();
    advance(0);
    ASSERT_TRUE(*again);
    EXPECT_EQ(**again, std::vector<std::string>{"a1"});
}

// The detail page places the ads one after the other, so they come in the slots' order
// whichever list answers first.
TEST_F(OVADConfigInfoTest, VideoInformationAdsComeInTheSlotsOrder)
{
    auto got = videoInfo();
    ASSERT_EQ(fake->lists.size(), 2u);
    std::swap(fake->lists[0], fake->lists[1]);
    fake->answerList(adReply("b", 1));
    fake->answerList(adReply("a", 1));
    advance(0);
    ASSERT_TRUE(*got);
    EXPECT_EQ(**got, (std::vector<std::string>{"a0", "b0"}));
}
