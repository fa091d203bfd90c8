/*
 * Tests the shared video-ad configuration: which head and pause unit ids each ad type uses, how
 * request parameters merge the interface URL's query with the request's own keys and a
 * custom-parameter string, how the head unit rotates, and how the preroll queue steps. Because
 * shareInstance returns one object for every test, SetUp saves a known configuration and then
 * clears the interface, province, city, type and ad list. Tests then change only what they check.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/foundation/DeviceInfo.h"
#include "platform/base/Json.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/PlayContext.h"
#include "app/model/ADVideoInfo.h"
#include "app/model/OVADConfigVideo.h"
#include "platform/base/Strings.h"
#include "tests/model/ModelTest.h"

namespace {

class OVADConfigVideoTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ads = OVADConfigVideo::shareInstance();
        // Wemedia has two head units to rotate through, lianbo an empty list, focus a pause unit
        // but no head list, and special a head list but no pause unit.
        ads->saveOVADConfigVideo(json(R"({
            "head": {"news": ["n1"], "wemedia": ["w1", "w2"], "special": ["s1"], "lianbo": []},
            "pause": {"wemedia": "pw", "focus": "pf"}})"));
        ads->interface = std::nullopt;
        ads->setMProv(std::nullopt);
        ads->setMCity(std::nullopt);
        ads->setAdType(OVADConfigVideo::kTypeVideo);
        ads->setAdInfoList({});
    }

    // The custom parameters as key → value.
    std::map<std::string, std::string> customPairs(const std::string& text)
    {
        // Splits at each "&" and then at the first "=" of each item; an item without "=" fails the
        // test, and a repeated key keeps its last value.
        std::map<std::string, std::string> pairs;
        for (const auto& item : base::split(text, "&")) {
            auto eq = item.find('=');
            EXPECT_NE(eq, std::string::npos) << item;
            pairs[item.substr(0, eq)] = item.substr(eq + 1);
        }
        return pairs;
    }

    std::shared_ptr<OVADConfigVideo> ads;
};

} // namespace

TEST_F(OVADConfigVideoTest, ItsAdTimeComesOffOnePlayedTime)
{
    // The played-time bookkeeping reads the shared instance: 12 s of ads come off the 50 s
    // since the play started, once; the next segment has the whole 50 s.
    PlayContext::setCurrent(nullptr);
    ads->totleTime = 12;
    const double started = base::Clock::current().now() - 50;
    // Started 50 s ago with 12 s of ads recorded: 50 − 12 = 38. The call then zeroes totleTime, so
    // the next segment gets all 50 s.
    EXPECT_FLOAT_EQ(GeneralUtils::computePlayTime(100, started, 200), 38);
    EXPECT_EQ(ads->totleTime, 0);
    EXPECT_FLOAT_EQ(GeneralUtils::computePlayTime(100, started, 200), 50);
}

TEST_F(OVADConfigVideoTest, UnitsAndPauseUnitByAdType)
{
    struct Case {
        uint64_t type;
        std::optional<std::string> units; // ADUNITID, nothing when no request
        std::optional<std::string> pause;
        const char* from;
    };
    // Video and wemedia share the wemedia units, joined with a comma. Focus has no head list, so
    // no request. Lianbo's empty list also gives no request. Special has no pause unit. The
    // unknown type 9 gets nothing and an empty mFrom.
    const Case cases[] = {
        {OVADConfigVideo::kTypeVideo, "w1,w2", "pw", "wemedia"},
        {OVADConfigVideo::kTypeWeMedia, "w1,w2", "pw", "wemedia"},
        {OVADConfigVideo::kTypeFocus, std::nullopt, "pf", "focus"}, // no focus units
        {OVADConfigVideo::kTypeLianbo, std::nullopt, std::nullopt, "lianbo"}, // an empty list
        {OVADConfigVideo::kTypeSpecial, "s1", std::nullopt, "special"},
        {9, std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ads->setAdType(c.type);
        auto params = ads->paramsWithAllUnitID();
        ASSERT_EQ(params.has_value(), c.units.has_value());
        if (params) {
            EXPECT_EQ((*params)["ADUNITID"], *c.units);
        }
        EXPECT_EQ(ads->pauseUnitID, c.pause);
        EXPECT_EQ(customPairs(ads->customString())["mFrom"], c.from);
    }
    // Before any configuration there is nothing to request.
    ads->saveOVADConfigVideo(json("{}"));
    ads->setAdType(OVADConfigVideo::kTypeVideo);
    EXPECT_FALSE(ads->paramsWithAllUnitID());
    EXPECT_FALSE(ads->getAllUnitID());
}

TEST_F(OVADConfigVideoTest, RequestParametersMergeTheInterfaceQuery)
{
    settings().setString("ProvinceCity", "浙江省");
    settings().setString("LatestAddress", "杭州市");
    // "t=xx" is overwritten by the request's "vm". "broken" has no "=" and is dropped. "sig=a=b"
    // keeps "a=b". "tail=1" follows a second "?" inside the CUSTOM value, so it never becomes a
    // key, and CUSTOM itself is replaced.
    ads->interface = "http://127.0.0.1/ad/mvad?appid=lanyu&t=xx&broken&sig=a=b&CUSTOM=old?tail=1";
    auto params = ads->paramsWithAllUnitID();
    ASSERT_TRUE(params);
    const base::Value& p = *params;
    EXPECT_EQ(p.at("t"), "vm"); // the request's own key wins
    EXPECT_EQ(p.at("CHANNEL"), "vm");
    EXPECT_EQ(p.at("appid"), "lanyu");
    EXPECT_EQ(p.at("sig"), "a=b"); // split at the first "="
    EXPECT_FALSE(p.contains("broken"));
    EXPECT_FALSE(p.contains("tail"));
    EXPECT_EQ(p.at("FID"), DeviceInfo::GetUserKey());
    // "c" carries the manual clock's current time.
    EXPECT_DOUBLE_EQ(p.at("c").get<double>(), clock->now());
    EXPECT_EQ(p.at("CUSTOM"), ads->customString());
    // The located province and city join the custom parameters, encoded.
    EXPECT_EQ(ads->mProv(), "浙江省");
    auto custom = customPairs(p.at("CUSTOM").get<std::string>());
    EXPECT_EQ(custom["mProv"], GeneralUtils::urlEncodedString("浙江省"));
    EXPECT_EQ(custom["mCity"], GeneralUtils::urlEncodedString("杭州市"));
}

TEST_F(OVADConfigVideoTest, WithoutAKnownProvinceTheLookupIsTriedAgain)
{
    // With no province setting the lookup finds nothing and mProv is sent empty; because nothing
    // was stored, the next build reads the setting again and finds it.
    ASSERT_TRUE(ads->paramsWithAllUnitID());
    EXPECT_FALSE(ads->mProv());
    EXPECT_EQ(customPairs(ads->customString())["mProv"], "");
    settings().setString("ProvinceCity", "广东省");
    ads->paramsWithAllUnitID();
    EXPECT_EQ(ads->mProv(), "广东省");
}

TEST_F(OVADConfigVideoTest, CustomParameters)
{
    // The title's "&" and "=" are URL-encoded, so they cannot split or break a pair.
    ads->setTitle("A&B=C 新闻");
    ads->setVideoCount(3);
    ads->setTopicCount(1);
    // 59.9 is written as "59": the fraction is dropped, not rounded.
    ads->setDuration(59.9);
    ads->setOpenFirst(true);
    ads->setVideoID("g-1");
    // An empty channel still produces an mChannel pair, with an empty value.
    ads->setChannel("");
    ads->setSubject("t9");
    ads->setWemeida("w");
    auto custom = customPairs(ads->customString());
    EXPECT_EQ(custom.size(), 11u); // one pair per key: the title's "&" and "=" are encoded
    EXPECT_EQ(custom["mKeyword"], GeneralUtils::urlEncodedString("A&B=C 新闻"));
    EXPECT_EQ(custom["mCount"], "1"); // the count set last
    EXPECT_EQ(custom["mDuration"], "59");
    EXPECT_EQ(custom["mOpenFirst"], "1");
    EXPECT_EQ(custom["mVid"], "g-1");
    EXPECT_EQ(custom["mChannel"], "");
    EXPECT_EQ(custom["mSubject"], "t9");
    EXPECT_EQ(custom["mWemedia"], "w");
    EXPECT_EQ(ads->videoCount(), 3u);
    EXPECT_EQ(ads->topicCount(), 1u);
}

TEST_F(OVADConfigVideoTest, HeadUnitRotation)
{
    ads->setAdType(OVADConfigVideo::kTypeWeMedia);
    // Reset picks the type's first head unit. Each update moves to the next one and returns true
    // only when it wraps back to the start: w1 → w2 (false) → w1 (true).
    ads->resetUnitIDForHead();
    EXPECT_EQ(ads->headUnitID, "w1");
    EXPECT_FALSE(ads->updateUnitIDForHead());
    EXPECT_EQ(ads->headUnitID, "w2");
    EXPECT_TRUE(ads->updateUnitIDForHead());
    EXPECT_EQ(ads->headUnitID, "w1");
    ASSERT_TRUE(ads->headParams());
    EXPECT_EQ((*ads->headParams())["ADUNITID"], "w1");
    EXPECT_EQ((*ads->pauseParams())["ADUNITID"], "pw");

    // Focus has no head list, so after a reset there is no head unit and no head parameters.
    ads->setAdType(OVADConfigVideo::kTypeFocus);
    ads->resetUnitIDForHead();
    EXPECT_FALSE(ads->headUnitID);
    EXPECT_FALSE(ads->headParams());
}

TEST_F(OVADConfigVideoTest, PrerollQueueStepping)
{
    auto first = ADVideoInfo::saveADVideoInfo(json(R"({"data": {"url": "http://127.0.0.1/a.mp4"}})"), "u1");
    auto second = ADVideoInfo::saveADVideoInfo(json(R"({"data": {"url": "http://127.0.0.1/b.mp4"}})"), "u2");
    // Setting the list makes its first entry current at index 0. Stepping past the end gives
    // nullptr and resets the index to 0, so the following step returns the second entry again. An
    // empty list has nothing current and nothing next.
    ads->setAdInfoList({first, second});
    EXPECT_EQ(ads->currentInfo, first);
    EXPECT_EQ(ads->infoIndex, 0);
    EXPECT_EQ(OVADConfigVideo::nextADInfo(), second);
    EXPECT_EQ(ads->currentInfo, second);
    EXPECT_EQ(OVADConfigVideo::nextADInfo(), nullptr);
    EXPECT_EQ(ads->currentInfo, nullptr);
    EXPECT_EQ(ads->infoIndex, 0);
    EXPECT_EQ(OVADConfigVideo::nextADInfo(), second);

    ads->setAdInfoList({});
    EXPECT_EQ(ads->currentInfo, nullptr);
    EXPECT_EQ(OVADConfigVideo::nextADInfo(), nullptr);
}
