// Ad requests: slot lists, topic ads, launch ads, cover stories and pre-roll ads; what
// the sandbox sees, what each callback gets and what is stored; and the player page's
// ad chooser running on these requests.
#include <algorithm>

#include "tests/api/ApiTest.h"
#include "platform/base/Json.h"

#include "app/api/CommonNetworkADContext.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/ADNormalList.h"
#include "app/model/ADVideoInfo.h"
#include "app/model/LaunchADInfo.h"
#include "app/model/OVADConfigInfo.h"
#include "app/model/OVADConfigSubInfo.h"
#include "app/model/OVADConfigVideo.h"
#include "platform/base/Strings.h"
#include "platform/net/Reachability.h"
#include "platform/store/Predicate.h"

using namespace apitest;

namespace {

using Summary = std::function<void(std::string)>;

// Builds an ad slot. adId names the slot, channelId and index default to a video-channel slot at
// place 3, and pos is fixed at 1.
std::shared_ptr<OVADConfigSubInfo> slot(const std::string& adId, const std::string& channelId = "video",
                                        int64_t index = 3)
{
    auto s = std::make_shared<OVADConfigSubInfo>();
    s->adId = adId;
    s->channelId = channelId;
    s->index = index;
    s->pos = 1;
    return s;
}

// Joins the ads' ids with commas in list order, for example "a21001,a21002", so results can be
// compared as strings.
std::string adIds(const ADNormalInfoList& ads)
{
    std::vector<std::string> ids;
    for (const auto& ad : ads)
        ids.push_back(ad->adId());
    return base::join(ids, ",");
}

// One ad request: the sandbox role and path it should reach, and a fire function that starts it
// and reports its callback's result as a single string.
struct AdCase {
    const char* name;
    sandbox::Role role;
    std::string path;
    // fire returns the request's task, or null when the client sends nothing.
    std::function<std::shared_ptr<net::Task>(Summary)> fire;
};

std::vector<AdCase> adCases()
{
    return {
        {"slot list", sandbox::Role::Ad, "adlist",
         [](Summary done) {
             // Slot 30021 with isMore false goes to "adlist". The callback reports the ads' ids,
             // or "nil" for a null list.
             return CommonNetwork::requestADListWithInfo(
                 slot("30021"), OVADConfigInfo::kTypeTextbar, false,
                 [done](std::shared_ptr<ADNormalList> list) { done(list ? adIds(list->adInfoList()) : "nil"); });
         }},
        {"slot more", sandbox::Role::Ad, "admore",
         [](Summary done) {
             // The same call with isMore true and slot 30011 goes to "admore" instead.
             return CommonNetwork::requestADListWithInfo(
                 slot("30011", "20", 4), OVADConfigInfo::kTypeTextbar, true,
                 [done](std::shared_ptr<ADNormalList> list) { done(list ? adIds(list->adInfoList()) : "nil"); });
         }},
        {"topic", sandbox::Role::TopicAd, "topicVideoAdversApi",
         [](Summary done) {
             return CommonNetwork::requestADTopicInfoWithType(
                 "special", "42", [done](std::shared_ptr<ADNormalInfo> ad) {
                     // Reports the topic ad's id and position, for example "t40001 at 3".
                     done(ad ? ad->adId() + " at " + std::to_string(ad->position()) : "nil");
                 });
         }},
        {"launch", sandbox::Role::LaunchAd, "coverVideoAdversApi",
         [](Summary done) {
             return CommonNetwork::requestLaunchADInfoWithBlock({}, [done](bool ok) { done(ok ? "YES" : "NO"); });
         }},
        {"cover story", sandbox::Role::Api, "api/launchAD",
         [](Summary done) {
             // The cover-story request has two callbacks: the first gets the ADInfo array or
             // nothing, the second the outcome. The shared string carries the first's text into
             // the second, which yields one summary such as "ADInfo 1 YES".
             auto got = std::make_shared<std::string>();
             return CommonNetwork::requestLaunchCoverStoryWithBlock(
                 [got](std::optional<base::Value> adInfo) {
                     *got = adInfo ? "ADInfo " + std::to_string(adInfo->size()) + " " : "ADInfo nil ";
                 },
                 [done, got](bool ok) { done(*got + (ok ? "YES" : "NO")); });
         }},
        {"pre-roll", sandbox::Role::Ad, "mvad",
         [](Summary done) {
             // Each ad is reported as id/pos, for example "10003/head".
             return CommonNetwork::requestAllADDataWithParamsCallbackBlcok([done](auto ads) {
                 if (!ads) {
                     done("nil");
                     return;
                 }
                 std::vector<std::string> units;
                 for (const auto& ad : *ads)
                     units.push_back(ad->adId() + "/" + ad->pos());
                 done(base::join(units, ","));
             });
         }},
    };
}

const AdCase& adCase(const std::string& name)
{
    // The cases are built once on first use. An unknown name throws, so a misspelt name fails the
    // test instead of running nothing.
    static const auto all = adCases();
    for (const auto& c : all) {
        if (c.name == name)
            return c;
    }
    throw std::runtime_error("no case " + name);
}

class AdRequestsTest : public ApiStoreTest {
protected:
    void SetUp() override
    {
        ApiStoreTest::SetUp();
        state->reachability = net::Reachability::forInternet();
        net::Reachability::setOverride(net::Reachability::ReachableViaWiFi);
        // A fetcher that does nothing means saving launch ads starts no image downloads. TearDown
        // sets it back to null.
        LaunchADInfo::setPictureFetcher([](const std::string&) {});
        auto config = OVADConfigInfo::shareInstance();
        // The configuration is a shared instance. Its cached banner and video-info ads, and their
        // rotation indexes, would otherwise carry over from the previous test.
        config->bannerADs = nullptr;
        config->currentBannerIndex = 0;
        config->bannerBlock = nullptr;
        config->videoInfoADs.clear();
        config->videoInfoIndexs.clear();
        // The ad configuration as the sandbox serves it.
        std::optional<std::string> status;
        // Loads the ad configuration from the sandbox before each test, so slot hosts, units and
        // the interface come from its reply. Setup stops unless the reply reports "success".
        auto task = CommonNetwork::requestADConfigurationWithCallbackBlcok([&](auto s) { status = s; });
        ASSERT_TRUE(waitForTask(task));
        ASSERT_EQ(status, "success");
        // Selects the video ad type, whose units the pre-roll request names.
        OVADConfigVideo::shareInstance()->setAdType(OVADConfigVideo::kTypeVideo);
        // Forgets the configuration request, so tests count only their own requests.
        server->clearRequests();
    }

    void TearDown() override
    {
        ADRequestContext::setCurrent(nullptr);
        LaunchADInfo::setPictureFetcher(nullptr);
        net::Reachability::setOverride(std::nullopt);
        ApiStoreTest::TearDown();
    }

    // Fires a request; what its callback got, or "no callback" once its task is done.
    std::string run(const AdCase& c)
    {
        std::vector<std::string> results;
        // Every callback result is collected. EXPECT_LE below flags a second call.
        auto task = c.fire([&](std::string s) { results.push_back(s); });
        EXPECT_TRUE(waitForTask(task));
        // The drain lets a callback queued after the task ended still land before the check.
        base::RunLoop::main().drain();
        EXPECT_LE(results.size(), 1u);
        return results.empty() ? "no callback" : results.front();
    }

    size_t rows(const char* entity, const store::Predicate& predicate) const
    {
        return OrvelDB::context().count(entity, predicate);
    }
    // Launch ads are the rows with level "1"; cover stories are the rows with isCoverStory set.
    size_t launchAds() const { return rows(LaunchADInfo::kEntityName, store::Predicate::format("level == %@", "1")); }
    size_t coverStories() const
    {
        return rows(LaunchADInfo::kEntityName, store::Predicate::format("isCoverStory == 1"));
    }

    void seedLaunchRows()
    {
        // Saves one launch ad with 0 as the second argument and one cover story with 1, so each
        // case starts with one of each. The case's reply then keeps, replaces or removes them.
        LaunchADInfo::saveLaunchADInfo(base::parseJson(R"({"launchAD": [{"detailImage": "http://127.0.0.1/old.jpg",
            "adAction": {"adId": "old"}}]})")
                                           .value(),
                                       0);
        LaunchADInfo::saveLaunchADInfo(
            base::parseJson(R"({"ADInfo": [{"image": "http://127.0.0.1/c.jpg", "ADId": "c0"}]})").value(), 1);
        ASSERT_EQ(launchAds(), 1u);
        ASSERT_EQ(coverStories(), 1u);
    }
};

} // namespace

TEST_F(AdRequestsTest, RequestsAsSent)
{
    const std::string key = DeviceInfo::GetUserKey();
    const std::string v = CommonNetwork::adapterNo();
    // The device part shared by both slot requests. t is the test clock's time in whole seconds;
    // lat and lon are empty because no longitude is set.
    const std::string device = "gv=" + DeviceInfo::GetCurSoftVersion() + "&uid=" + key
        + "&screen=" + DeviceInfo::GetADDeviceScreen() + "&publishid=" + DeviceInfo::GetPublishID()
        + "&network=" + DeviceInfo::GetNetWorkState() + "&os=ios&city=" + DeviceInfo::GetDeviceCity()
        + "&country=" + DeviceInfo::GetDeviceCountry() + "&province=" + DeviceInfo::GetDeviceProvince()
        + "&proid=ruradudadi&lat=&lon=&t=1700000000";
    struct Case {
        const char* request;
        std::string query;
    };
    const std::vector<Case> cases = {
        {"slot list", "adids=30021&" + device},
        {"slot more", "adid=30011&" + device},
        {"topic", "platform=iphone&ztname=special_42&uid=" + key},
        {"launch",
         "os=ios&screen=" + DeviceInfo::GetADDeviceScreen() + "&gv=" + DeviceInfo::GetCurSoftVersion() + "&uid=" + key
             + "&publishid=" + DeviceInfo::GetPublishID() + "&city=" + DeviceInfo::GetDeviceCity()
             + "&country=" + DeviceInfo::GetDeviceCountry() + "&province=" + DeviceInfo::GetDeviceProvince()},
        {"cover story", "platformType=iPhone&protocol=1.0.0&adapterNo=" + v},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        const auto& request = adCase(c.request);
        run(request);
        auto seenNow = seen(request.role, request.path);
        ASSERT_EQ(seenNow.size(), 1u);
        EXPECT_EQ(seenNow[0].method, "GET");
        EXPECT_EQ(queryText(seenNow[0]), c.query);
    }

    // The pre-roll request names every unit of the ad type at once, on the interface's
    // path; the interface's own query travels once, as parameters.
    run(adCase("pre-roll"));
    auto preroll = seen(sandbox::Role::Ad, "mvad");
    ASSERT_EQ(preroll.size(), 1u);
    // Both units of the video type go in one comma-joined ADUNITID.
    EXPECT_EQ(preroll[0].param("ADUNITID"), "10002,10003");
    EXPECT_EQ(preroll[0].param("FID"), key);
    size_t appid = 0;
    // Counting the appid entries shows that the interface's own appid parameter appears exactly
    // once, not repeated.
    for (const auto& [k, value] : preroll[0].query)
        appid += k == "appid" && value == "lanyu";
    EXPECT_EQ(appid, 1u);
}

// The pre-roll request waits 2 s at most, so that a slow ad server holds up no video;
// the others wait the common 15 s.
TEST_F(AdRequestsTest, TimeLimits)
{
    // The timeout is read from the original request, which checks the configured limit without
    // waiting for it to run out.
    for (const auto& [request, seconds] : {std::pair{"pre-roll", 2.0}, std::pair{"slot list", 15.0}}) {
        SCOPED_TRACE(request);
        auto task = adCase(request).fire([](std::string) {});
        ASSERT_TRUE(task);
        EXPECT_EQ(task->originalRequest().timeout, seconds);
        EXPECT_TRUE(waitForTask(task));
    }
}

TEST_F(AdRequestsTest, Outcomes)
{
    struct Case {
        const char* request;
        Outcome outcome;
        std::string body;
        std::string expected;
    };
    // body replaces the reply for the WrongShape cases; an empty body keeps the outcome's default.
    // expected is the callback's summary.
    const std::vector<Case> cases = {
        {"slot list", Outcome::Good, "", "a21001,a21002"},
        {"slot list", Outcome::WrongShape, "[{\"adMaterials\": []}]", "nil"},
        {"slot list", Outcome::WrongShape, R"({"adMaterials": [{"adId": "x"}]})", "nil"}, // no showable ad
        {"slot list", Outcome::EmptyObject, "", "nil"},
        {"slot list", Outcome::Malformed, "", "nil"},
        {"slot list", Outcome::Status500, "", "nil"},
        {"slot list", Outcome::Timeout, "", "nil"},
        {"slot more", Outcome::Good, "", "a11001"},
        {"slot more", Outcome::WrongShape, R"({"adMaterials": [{"adId": "m", "imageURL": "p", "text": "t"}]})", "nil"},
        {"slot more", Outcome::WrongShape, "[{}]", "nil"},
        {"slot more", Outcome::Malformed, "", "nil"},
        {"slot more", Outcome::Status500, "", "nil"},
        {"slot more", Outcome::Timeout, "", "nil"},
        {"topic", Outcome::Good, "", "t40001 at 3"},
        {"topic", Outcome::WrongShape, R"({"adMaterials": []})", "nil"},
        {"topic", Outcome::WrongShape, R"([{"adMaterials": []}])", "nil"},
        {"topic", Outcome::Malformed, "", "nil"},
        {"topic", Outcome::Status500, "", "nil"},
        {"topic", Outcome::Timeout, "", "nil"},
        {"launch", Outcome::Good, "", "YES"},
        {"launch", Outcome::WrongShape, "[]", "NO"},
        {"launch", Outcome::EmptyObject, "", "NO"},
        {"launch", Outcome::Malformed, "", "NO"},
        {"launch", Outcome::Status500, "", "NO"},
        {"launch", Outcome::Timeout, "", "NO"},
        {"cover story", Outcome::Good, "", "ADInfo 1 YES"},
        {"cover story", Outcome::WrongShape, R"([{"ADInfo": []}])", "NO"},
        {"cover story", Outcome::EmptyObject, "", "NO"},
        {"cover story", Outcome::Malformed, "", "NO"},
        {"cover story", Outcome::Status500, "", "NO"},
        {"cover story", Outcome::Timeout, "", "NO"},
        // Of the two units of the ad type only the second has an ad.
        {"pre-roll", Outcome::Good, "", "10003/head"},
        {"pre-roll", Outcome::WrongShape, "[]", "nil"},
        {"pre-roll", Outcome::WrongShape, R"({"10002": {"ads": []}, "10003": {"ads": [{}]}})", "nil"},
        {"pre-roll", Outcome::EmptyObject, "", "nil"},
        {"pre-roll", Outcome::Malformed, "", "nil"},
        {"pre-roll", Outcome::Status500, "", "nil"},
        {"pre-roll", Outcome::Timeout, "", "nil"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.request) + ", " + outcomeName(c.outcome) + " " + c.body);
        const auto& request = adCase(c.request);
        // Injects the case's outcome on the request's own role and path.
        applyOutcome(sandbox::rolePath(request.role, request.path), c.outcome, c.body);
        EXPECT_EQ(run(request), c.expected);
        // Removes the fault and the timeout scaling, so the next case starts clean.
        server->clearFaults();
        CommonNetwork::setTimeoutScale(1);
    }
}

// Launch ads follow the server: a list replaces them, a reply without one removes them,
// a failure keeps them. Cover stories change only with a usable reply.
TEST_F(AdRequestsTest, StoredLaunchAdsAndCoverStories)
{
    // Each case seeds one launch ad and one cover story, runs both requests under the same
    // outcome, and then counts what is left.
    struct Case {
        Outcome outcome;
        size_t launchAds;
        size_t coverStories;
    };
    const std::vector<Case> cases = {
        {Outcome::Good, 1, 1},
        {Outcome::WrongShape, 0, 1},
        {Outcome::Status500, 1, 1},
        {Outcome::Malformed, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(outcomeName(c.outcome));
        seedLaunchRows();
        for (const char* name : {"launch", "cover story"}) {
            const auto& request = adCase(name);
            // The "[]" body matters only for WrongShape; the other outcomes use their own replies.
            applyOutcome(sandbox::rolePath(request.role, request.path), c.outcome, "[]");
            run(request);
        }
        server->clearFaults();
        EXPECT_EQ(launchAds(), c.launchAds);
        EXPECT_EQ(coverStories(), c.coverStories);
        // After a good reply, the sandbox's ids have replaced the seeded "old" and "c0".
        if (c.outcome == Outcome::Good) {
            EXPECT_EQ(rows(LaunchADInfo::kEntityName, store::Predicate::format("adId == %@", "l50001")), 1u);
            EXPECT_EQ(rows(LaunchADInfo::kEntityName, store::Predicate::format("adId == %@", "c60001")), 1u);
        }
    }
}

TEST_F(AdRequestsTest, CancelledTopicAdsNeverCallBack)
{
    // A delay of 1 on both paths keeps each request open, so cancel lands before any reply.
    server->setFault(sandbox::rolePath(sandbox::Role::TopicAd, "topicVideoAdversApi"), sandbox::Fault{.delay = 1});
    server->setFault(sandbox::rolePath(sandbox::Role::Ad, "adlist"), sandbox::Fault{.delay = 1});
    for (const char* name : {"topic", "slot list"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> results;
        auto task = adCase(name).fire([&](std::string s) { results.push_back(s); });
        ASSERT_TRUE(task);
        // Cancelled before a reply. waitForTask then waits only for the task to end.
        task->cancel();
        EXPECT_TRUE(waitForTask(task));
        base::RunLoop::main().drain();
        // A cancelled topic request ends silently; a cancelled slot list answers nothing found.
        EXPECT_EQ(results, std::string(name) == "topic" ? std::vector<std::string>{} : std::vector<std::string>{"nil"});
    }
}

// Nothing is sent, and the slot's block never runs, without an ad id or a usable address.
TEST_F(AdRequestsTest, SlotListsNeedAnIdAndAWebAddress)
{
    auto config = OVADConfigInfo::shareInstance();
    const std::string adlist = server->baseUrl(sandbox::Role::Ad) + "/adlist";
    struct Case {
        const char* name;
        std::string adId;
        std::optional<std::string> host;
        std::optional<std::string> more;
        bool isMore;
    };
    // Each case breaks one requirement. Every case must return a null task and leave the block
    // unrun.
    const std::vector<Case> cases = {
        {"empty ad id", "", adlist, adlist, false},
        {"no ad host", "30021", std::nullopt, adlist, false},
        {"no more address", "30021", adlist, std::nullopt, true},
        {"file address", "30021", "file:///etc/passwd", adlist, false},
        {"script address", "30021", "javascript:alert(1)", adlist, false},
        {"ftp address", "30021", "ftp://127.0.0.1/adlist", adlist, false},
        {"no host", "30021", "http:///adlist", adlist, false},
        {"blank in address", "30021", adlist + " x", adlist, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        config->adHost = c.host;
        config->adMoreUrl = c.more;
        bool called = false;
        // isMore chooses which configured address is required: adHost for a list, adMoreUrl for
        // more.
        auto task = CommonNetwork::requestADListWithInfo(slot(c.adId), OVADConfigInfo::kTypeTextbar, c.isMore,
                                                         [&](std::shared_ptr<ADNormalList>) { called = true; });
        EXPECT_FALSE(task);
        base::RunLoop::main().drain();
        EXPECT_FALSE(called);
    }
    // No request at all reached the sandbox across these cases.
    EXPECT_TRUE(server->requests().empty());

    // The configured address keeps its own query; the request's parameters follow it.
    config->adHost = adlist + "?src=cfg#top";
    run(adCase("slot list"));
    auto sent = seen(sandbox::Role::Ad, "adlist");
    ASSERT_EQ(sent.size(), 1u);
    // The configured "src=cfg" comes first, and the request's adids follows it.
    EXPECT_EQ(sent[0].query.front(), std::make_pair(std::string("src"), std::string("cfg")));
    EXPECT_EQ(sent[0].param("adids"), "30021");
}

// The place is sent only when a longitude is known, with six decimals; the time is
// rounded to the second.
TEST_F(AdRequestsTest, PlaceAndTimeOfTheAdServerQuery)
{
    struct Case {
        double lat, lon, now;
        // now is the clock's time. sentTime shows rounding to the nearest second: .6 goes up to
        // 1500000001, .4 goes down to 1500000000.
        std::string sentLat, sentLon, sentTime;
    };
    const std::vector<Case> cases = {
        {31.2, 0, 1500000000.6, "", "", "1500000001"},
        {31.23, 121.47, 1500000000.4, "31.230000", "121.470000", "1500000000"},
        {0, -0.5, 1700000000, "0.000000", "-0.500000", "1700000000"},
    };
    auto& settings = base::Settings::standard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentTime);
        settings.setDouble("latitude", c.lat);
        settings.setDouble("longitude", c.lon);
        clock->setNow(c.now);
        server->clearRequests();
        run(adCase("slot list"));
        auto sent = seen(sandbox::Role::Ad, "adlist");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].param("lat"), c.sentLat);
        EXPECT_EQ(sent[0].param("lon"), c.sentLon);
        EXPECT_EQ(sent[0].param("t"), c.sentTime);
    }
}

// Without units or a usable interface address the pre-roll block hears nothing at once.
TEST_F(AdRequestsTest, PrerollNeedsUnitsAndAWebInterface)
{
    auto context = OVADConfigVideo::shareInstance();
    // The interface from the loaded configuration is kept, to be restored after the failing cases.
    const auto interface = context->interface;
    struct Case {
        const char* name;
        std::optional<std::string> interface;
    };
    const std::vector<Case> cases = {
        {"no interface", std::nullopt},
        {"empty interface", ""},
        {"not a web address", "data:text/plain,ads"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        context->interface = c.interface;
        std::vector<std::string> results;
        auto task = adCase("pre-roll").fire([&](std::string s) { results.push_back(s); });
        EXPECT_FALSE(task);
        // The block gets null synchronously, before any drain, and the task is null.
        EXPECT_EQ(results, std::vector<std::string>{"nil"}); // at once, before the loop runs
    }
    context->interface = interface;
    // With a usable interface but no headAD, there are no units to name, so the request again
    // answers null at once.
    context->headAD = nullptr;
    std::vector<std::string> results;
    EXPECT_FALSE(adCase("pre-roll").fire([&](std::string s) { results.push_back(s); }));
    EXPECT_EQ(results, std::vector<std::string>{"nil"});
    EXPECT_TRUE(server->requests().empty());
}

// The player page's chooser, with the client installed, fetches its slot lists from the
// ad server and rotates through them.
TEST_F(AdRequestsTest, PlayerPageChooserRunsOnTheAdServer)
{
    CommonNetworkADContext::install();
    std::vector<std::string> infoAds;
    // ask requests the video-info ads and waits for the block; infoAds keeps the ids of that
    // answer.
    auto ask = [&] {
        infoAds.clear();
        bool answered = false;
        OVADConfigInfo::getVideoInfoCurrentWillShowAdInfoWithBlock([&](ADNormalInfoList ads) {
            infoAds.push_back(adIds(ads));
            answered = true;
        });
        EXPECT_TRUE(waitFor([&] { return answered; }));
    };
    // Two video-detail slots (places 3 and 6), their ads in the slots' order.
    ask();
    // The first ad of each list, in slot order: place 3, then place 6.
    EXPECT_EQ(infoAds, std::vector<std::string>{"a21001,a22001"});
    auto lists = seen(sandbox::Role::Ad, "adlist");
    ASSERT_EQ(lists.size(), 2u);
    // Sorted because the two list requests may arrive in either order.
    std::vector<std::string> asked = {lists[0].param("adids"), lists[1].param("adids")};
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"30021", "30022"}));

    // The fresh lists are used again without a request: the next ad of each.
    ask();
    // Slot 30021 moves on to a21002, while slot 30022's answer stays a22001. No new list request
    // is made.
    EXPECT_EQ(infoAds, std::vector<std::string>{"a21002,a22001"});
    EXPECT_EQ(seen(sandbox::Role::Ad, "adlist").size(), 2u);

    // Once the lists' cache time has run out, they are fetched again.
    advance(601);
    ask();
    EXPECT_EQ(infoAds, std::vector<std::string>{"a21001,a22001"});
    EXPECT_EQ(seen(sandbox::Role::Ad, "adlist").size(), 4u);

    std::optional<std::string> banner;
    // The banner chooser answers from the loaded configuration with a31001.
    OVADConfigInfo::getBannerCurrentWillShowAdInfoWithBlock(
        [&](std::shared_ptr<ADNormalInfo> ad) { banner = ad ? ad->adId() : "nil"; });
    ASSERT_TRUE(waitFor([&] { return banner.has_value(); }));
    EXPECT_EQ(banner, "a31001");
}
