// The remote configuration: launch information, update information and the function
// switches with their sampling.
#include "app/api/Configure.h"
#include "platform/base/Json.h"
#include "app/api/LaunchInfo.h"
#include "app/api/UpdateInfo.h"
#include "app/api/iPhoneConfigure.h"
#include "app/foundation/AppBundle.h"
#include "platform/base/Settings.h"
#include "tests/support/TestEnv.h"

namespace {

// The parse result is dereferenced unchecked, so every text given here must be valid JSON.
base::Value remoteConfigTestJson(const char* text)
{
    return *base::parseJson(text);
}

class RemoteConfigTest : public testsupport::AppTest {
protected:
    void TearDown() override
    {
        // Clearing the fixed draw keeps one test's random source from leaking into later ones,
        // such as the real-sampling test.
        Configure::setRandomSource(nullptr);
        AppTest::TearDown();
    }
};

} // namespace

TEST_F(RemoteConfigTest, ReviewFlagFollowsInreview)
{
    struct Case {
        const char* reply;
        bool review;
    };
    // Only "0", 0 and false clear the flag; anything else, including a missing key, null, "" or
    // "no", sets it.
    const Case cases[] = {
        {R"({"inreview": "0"})", false}, {R"({"inreview": 0})", false},     {R"({"inreview": "1"})", true},
        {R"({"inreview": "no"})", true}, {R"({"inreview": ""})", true},     {R"({"inreview": null})", true},
        {R"({"date": "x"})", true},      {R"({"inreview": false})", false},
    };
    // The same shared instance serves every case, and each save overwrites the flag.
    auto info = LaunchInfo::sharedInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        info->saveLaunchInfo(remoteConfigTestJson(c.reply));
        EXPECT_EQ(info->isInReview, c.review);
    }
}

// Every save replaces every field; a missing key leaves the field empty.
TEST_F(RemoteConfigTest, LaunchInfoIsReplacedWhole)
{
    auto info = LaunchInfo::sharedInstance();
    // The numeric systemTime is stored as the string "1700000000000", and "liveUpdate" lands in
    // liveTypeUpdate.
    info->saveLaunchInfo(remoteConfigTestJson(R"({"date": "2023-11-15", "systemTime": 1700000000000, "day": "3",
        "channelUpdate": "s1", "liveUpdate": "l1", "channelStatus": "1", "myMediaUpdate": "m1",
        "hotwords": ["航拍", "马拉松"], "inreview": "0"})"));
    EXPECT_EQ(info->serverDate, "2023-11-15");
    EXPECT_EQ(info->serverTime, "1700000000000");
    EXPECT_EQ(info->liveTypeUpdate, "l1");
    EXPECT_EQ(info->hotwords, (std::vector<std::string>{"航拍", "马拉松"}));

    // A reply with only channelUpdate empties serverDate, liveTypeUpdate and hotwords, since every
    // save rewrites every field.
    info->saveLaunchInfo(remoteConfigTestJson(R"({"channelUpdate": "s2"})"));
    EXPECT_EQ(info->channelUpdate, "s2");
    EXPECT_FALSE(info->serverDate);
    EXPECT_FALSE(info->liveTypeUpdate);
    EXPECT_TRUE(info->hotwords.empty());
}

TEST_F(RemoteConfigTest, RedDotNeedsANewStampAndTheStatus)
{
    struct Case {
        const char* reply;
        const char* seenStamp; // setting "channelUpdate", nullptr for none
        bool dot;
    };
    // The dot shows only when channelUpdate is present and differs from the stored stamp (or no
    // stamp is stored) and channelStatus is on; "1", "YES" and " 02" count as on, "0" or a missing
    // status as off.
    const Case cases[] = {
        {R"({"channelUpdate": "s2", "channelStatus": "1"})", "s1", true},
        {R"({"channelUpdate": "s2", "channelStatus": "0"})", "s1", false},
        {R"({"channelUpdate": "s2", "channelStatus": "YES"})", nullptr, true},
        {R"({"channelUpdate": "s2", "channelStatus": " 02"})", "s1", true},
        {R"({"channelUpdate": "s1", "channelStatus": "1"})", "s1", false},
        {R"({"channelStatus": "1"})", "s1", false},
        {R"({"channelUpdate": "s2"})", "s1", false},
    };
    auto& settings = base::Settings::standard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // The stored stamp is set or removed before each save so the cases do not depend on one
        // another.
        if (c.seenStamp)
            settings.setString("channelUpdate", c.seenStamp);
        else
            settings.remove("channelUpdate");
        LaunchInfo::sharedInstance()->saveLaunchInfo(remoteConfigTestJson(c.reply));
        EXPECT_EQ(LaunchInfo::channelUpdateShowRedDotOrNot(), c.dot);
    }
}

TEST_F(RemoteConfigTest, UpdateInfoReadsTipsVersionAndForce)
{
    struct Case {
        const char* reply;
        bool showTips;
        bool force;
        std::optional<std::string> version;
    };
    // Spaces inside the version are dropped ("7. 10 .0" becomes "7.10.0"); showTips " no ", "NO"
    // and null read false while "0" reads true; forceUpdate "1" and 2 force, "0" and "abc" do not.
    const Case cases[] = {
        {R"({"currentVersion": "7. 10 .0", "showTips": " no ", "forceUpdate": "1"})", false, true, "7.10.0"},
        {R"({"currentVersion": "7.2.0", "showTips": "YES", "forceUpdate": "0"})", true, false, "7.2.0"},
        {R"({"showTips": "0", "forceUpdate": 2})", true, true, std::nullopt},
        {R"({"showTips": "NO", "forceUpdate": "abc"})", false, false, std::nullopt},
        {R"({"showTips": null})", false, false, std::nullopt},
    };
    auto info = UpdateInfo::sharedInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // Removing the stored version first means a reply without currentVersion shows up as no
        // setting at all, not a leftover from an earlier case.
        base::Settings::standard().remove("Service_AppVersion");
        info->saveUpdateInfo(remoteConfigTestJson(c.reply));
        EXPECT_EQ(info->showTips, c.showTips);
        EXPECT_EQ(info->forceState, c.force);
        EXPECT_EQ(info->version, c.version);
        EXPECT_EQ(base::Settings::standard().getOptString("Service_AppVersion"), c.version);
    }
    // Tips, link and detail lines come from updateTips, updateUrl and updateDetail.
    info->saveUpdateInfo(
        remoteConfigTestJson(R"({"updateTips": "新版本", "updateUrl": "http://x/d", "updateDetail": ["a", "b"]})"));
    EXPECT_EQ(info->tips, "新版本");
    EXPECT_EQ(info->url, "http://x/d");
    EXPECT_EQ(info->contents, (std::vector<std::string>{"a", "b"}));
}

TEST_F(RemoteConfigTest, SwitchesResetThenTakeTheirEntries)
{
    auto configure = std::make_shared<iPhoneConfigure>();
    // Defaults before any configuration: 2 for play, 5 for SP, 0 for newsTab.
    EXPECT_EQ(configure->playConfigure->funCode, 2);
    EXPECT_EQ(configure->SPConfigure->funCode, 5);
    EXPECT_EQ(configure->newsTabConfigure->funCode, 0);

    // "3#7" splits on '#', and "20001#" leaves a trailing empty id; entries with an unknown name
    // or that are not dictionaries are skipped without stopping the rest.
    configure->setConfigureData(remoteConfigTestJson(R"([
        {"name": "pushTagSPNo", "funCode": "", "ratio": "3", "devCode": "3#7", "ver": "7.3.0", "channelId": "20001#"},
        {"name": "pushTagPSPNo", "funCode": "8"},
        {"name": "newsTab", "funCode": 1},
        {"name": "newsTab", "funCode": "4", "ratio": ""},
        {"name": "unknown", "funCode": "9"},
        "not a dictionary"])"));
    EXPECT_EQ(configure->SPConfigure->funCode, 5) << "an empty code keeps the one in force";
    EXPECT_EQ(configure->SPConfigure->ratio, 3);
    EXPECT_EQ(configure->SPConfigure->devList, (std::vector<std::string>{"3", "7"}));
    EXPECT_EQ(configure->SPConfigure->versionList, (std::vector<std::string>{"7.3.0"}));
    EXPECT_EQ(configure->SPConfigure->publishIDList, (std::vector<std::string>{"20001", ""}));
    EXPECT_EQ(configure->PSPConfigure->funCode, 8);
    EXPECT_EQ(configure->newsTabConfigure->funCode, 4) << "a later entry wins";
    // The later newsTab entry's empty ratio reads as 1.
    EXPECT_EQ(configure->newsTabConfigure->ratio, 1);
    EXPECT_EQ(configure->errConfigure->funCode, 1);

    // A second configuration without those entries puts them back to their defaults.
    configure->setConfigureData(remoteConfigTestJson(R"([{"name": "bitrate", "funCode": "1"}])"));
    EXPECT_EQ(configure->playConfigure->funCode, 1);
    EXPECT_EQ(configure->PSPConfigure->funCode, 5);
    EXPECT_EQ(configure->newsTabConfigure->funCode, 0);
    EXPECT_TRUE(configure->SPConfigure->devList.empty());

    // A dictionary instead of a list still resets the switches, so play is back at 2.
    configure->setConfigureData(remoteConfigTestJson(R"({"funList": []})"));
    EXPECT_EQ(configure->playConfigure->funCode, 2);
}

// Whether a switch applies: publish id, device group (last digit of the install time),
// version, and with sampling one draw in `ratio`.
TEST_F(RemoteConfigTest, IsRatioTable)
{
    struct Case {
        const char* name;
        std::vector<std::string> publish, dev, version;
        int32_t ratio;
        const char* installTime; // nullptr: no setting
        uint32_t draw;
        bool plain; // without sampling
        bool sampled; // with sampling
    };
    const std::string v = AppBundle::shortVersion();
    // Device group is the install time's last digit: "…97" gives 7, a hit; "…95" gives 5, a miss.
    // A non-empty device list with no install time fails. With sampling, ratio 4 passes draw 8 but
    // not 9, ratio 0 passes only draw 0, and ratio -2 rejects draw 4.
    const std::vector<Case> cases = {
        {"all empty", {}, {}, {}, 1, "1699999997", 12345, true, true},
        {"device group hit", {}, {"3", "7"}, {}, 1, "1699999997", 1, true, true},
        {"device group miss", {}, {"3", "7"}, {}, 1, "1699999995", 0, false, false},
        {"no install time", {}, {"3"}, {}, 1, nullptr, 0, false, false},
        {"empty device list, no install time", {}, {}, {}, 1, nullptr, 0, true, true},
        {"publish id hit", {"1", "20001"}, {}, {}, 1, nullptr, 0, true, true},
        {"publish id miss", {"53004"}, {}, {}, 1, nullptr, 0, false, false},
        {"version hit", {}, {}, {v}, 1, nullptr, 0, true, true},
        {"version miss", {}, {}, {"1.0.0"}, 1, nullptr, 0, false, false},
        {"ratio 4, draw 8", {}, {}, {}, 4, nullptr, 8, true, true},
        {"ratio 4, draw 9", {}, {}, {}, 4, nullptr, 9, true, false},
        {"ratio 0, draw 0", {}, {}, {}, 0, nullptr, 0, true, true},
        {"ratio 0, draw 5", {}, {}, {}, 0, nullptr, 5, true, false},
        {"negative ratio", {}, {}, {}, -2, nullptr, 4, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Configure per case, so list settings never carry over.
        Configure configure;
        configure.publishIDList = c.publish;
        configure.devList = c.dev;
        configure.versionList = c.version;
        configure.ratio = c.ratio;
        if (c.installTime)
            base::Settings::standard().setString("kDefaultsInstallTime", c.installTime);
        else
            base::Settings::standard().remove("kDefaultsInstallTime");
        uint32_t draw = c.draw;
        // The random source returns this fixed draw, making the sampled result deterministic.
        Configure::setRandomSource([draw] { return draw; });
        // The unsampled check ignores the draw, so it depends only on the lists and install time.
        EXPECT_EQ(configure.isRatio(false), c.plain);
        EXPECT_EQ(configure.isRatio(true), c.sampled);
    }
}

// With a real random source, ratio N passes about one client in N, anew at each call.
TEST_F(RemoteConfigTest, SamplingPassesAboutOneInRatio)
{
    Configure configure;
    configure.ratio = 4;
    int passed = 0;
    // With 4000 real draws at ratio 4 about 1000 pass; 800 to 1200 leaves room for chance.
    for (int i = 0; i < 4000; ++i)
        passed += configure.isRatio(true);
    EXPECT_GT(passed, 800);
    EXPECT_LT(passed, 1200);
    // Ratio 1 must pass every time, whatever the draw.
    configure.ratio = 1;
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(configure.isRatio(true));
}
