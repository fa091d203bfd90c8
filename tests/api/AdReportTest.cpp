// Ad reports: the ad counters, the exposure batches, the tracking pings and the signed
// device upload, as the sandbox sees them and as the store keeps them.
#include "tests/api/ApiTest.h"
#include "platform/base/Json.h"

#include "app/api/CommonNetworkADContext.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/ADCount.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/ADServiceImpress.h"
#include "app/model/ADTopicInfo.h"
#include "app/model/ADVideoInfo.h"
#include "app/model/LaunchADInfo.h"
#include "app/model/OVADConfigInfo.h"
#include "platform/base/Digest.h"
#include "platform/base/UrlCoding.h"
#include "platform/net/Reachability.h"
#include "tests/support/LogCapture.h"

#include <set>

using namespace apitest;

namespace {

// Fixture for the ad-report tests. On top of the store-backed API fixture it pins the network to
// Wi-Fi, zeroes the device-upload counter and empties the shared ad configuration, so every test
// sends from the same starting point.
class AdReportTest : public ApiStoreTest {
protected:
    void SetUp() override
    {
        ApiStoreTest::SetUp();
        state->reachability = net::Reachability::forInternet();
        // The override fixes the reachability answer at Wi-Fi, so the client's network checks pass
        // whatever the host machine has. TearDown clears the override with std::nullopt.
        net::Reachability::setOverride(net::Reachability::ReachableViaWiFi);
        // Starts the device-upload attempt counter at zero. DeviceUploadRetriesFourTimesPerReset
        // shows that four failed attempts use it up until the next reset.
        CommonNetwork::setUpLoadTimes(0);
        auto config = OVADConfigInfo::shareInstance();
        // Saving an empty object resets the shared configuration, so a value such as adUpdateUrl
        // left by an earlier test does not steer this test's uploads.
        config->saveADInfo(base::Value::object());
    }

    void TearDown() override
    {
        // Drops the current request context that CommonNetworkADContext::install may have set, so
        // the next test does not route through it.
        ADRequestContext::setCurrent(nullptr);
        // Resets the exposure rows' sending state, as ExposureUploadOutcomes also does between
        // rounds, so an earlier post does not carry into the next test.
        ADServiceImpress::updateAllSending();
        net::Reachability::setOverride(std::nullopt);
        ApiStoreTest::TearDown();
    }

    // Counts every row of one entity in the shared store, with no filter.
    size_t count(const char* entity) const { return OrvelDB::context().count(entity); }

    std::string ping(const std::string& event) const
    {
        // The "ev" parameter names the event so that pingsAfter can tell pings apart. For example,
        // ping("i1") ends in "/ping?ev=i1" on the ad role's base address.
        return server->baseUrl(sandbox::Role::Ad) + "/ping?ev=" + event;
    }
    // The "ev" values of the pings the sandbox saw, once `expected` have arrived and a
    // closing ping sent after them too.
    std::multiset<std::string> pingsAfter(size_t expected)
    {
        // The closing ping is a marker. Waiting for expected + 1 ping requests gives the marker
        // its own place, so with expected 0 the wait still has a request to wait for.
        CommonNetwork::ADImpressions(ping("closing"));
        // The predicate matches on path alone, across roles. The 10 is the limit handed to
        // waitForRequests.
        EXPECT_TRUE(server->waitForRequests([](const sandbox::RequestRecord& r) { return r.path == "ping"; },
                                            expected + 1, 10));
        std::multiset<std::string> events;
        for (const auto& r : seen(sandbox::Role::Ad, "ping")) {
            // The marker is left out, so the multiset holds only the case's own pings. Using a
            // multiset keeps repeats, so two identical pings count as two.
            if (r.param("ev") != "closing")
                events.insert(r.param("ev"));
        }
        return events;
    }

    // Runs the loop until the sandbox has answered `n` requests of a path and their
    // replies have been handled.
    void waitForAnswered(sandbox::Role role, const std::string& path, size_t n)
    {
        EXPECT_TRUE(waitFor([&] {
            auto all = seen(role, path);
            size_t done = 0;
            for (const auto& r : all)
                done += r.status != 0;
            return done >= n;
        }));
        // the reply reaches the main queue after the sandbox logged its status
        for (int i = 0; i < 50; ++i) {
            // Fifty rounds of draining the main loop and moving the test clock on by 0.01 let the
            // reply handler and its follow-up work run. Without them, the row counts checked next
            // could still show the store as it was before the reply.
            base::RunLoop::main().drain();
            advance(0.01);
        }
    }
};

} // namespace

// Each case seeds four saves that merge into three rows and then runs one upload under the case's
// reply. The session text sent is the same whatever the reply. The rows leave the store on a good
// or empty-object reply and stay on a malformed, 500 or timed-out one.
TEST_F(AdReportTest, CountersGoOutEncodedTwiceAndLeaveOnlyAfterSuccess)
{
    struct Case {
        Outcome outcome;
        // This is the number of ADCount rows expected once the upload has settled.
        size_t rowsLeft;
    };
    const std::vector<Case> cases = {
        {Outcome::Good, 0},      {Outcome::EmptyObject, 0}, {Outcome::Malformed, 3},
        {Outcome::Status500, 3}, {Outcome::Timeout, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(outcomeName(c.outcome));
        OrvelDB::context().truncate(ADCount::kEntityName);
        // The two saves for a21001, first with false and then with true, merge into one row
        // "info,a21001,1,1". The false save raises the first count and the true save raises the
        // second; a31001, saved once with true, gives "0,1".
        ADCount::saveAdCount("a21001", ADCount::kInfo, "", 0, false);
        ADCount::saveAdCount("a21001", ADCount::kInfo, "", 0, true);
        // A video counter also carries the text and number it was saved with, which gives
        // "video,v10003,1,0,15,15".
        ADCount::saveAdCount("v10003", ADCount::kVideo, "15", 15, false);
        ADCount::saveAdCount("a31001", ADCount::kInfo, "", 0, true);
        server->clearRequests();
        // Makes the sandbox answer appap.js with this case's outcome.
        applyOutcome(sandbox::rolePath(sandbox::Role::Stat, "appap.js"), c.outcome);
        EXPECT_TRUE(waitForTask(CommonNetwork::requestADStaticsWithFinishedBlock()));
        // Removes the injected fault and sets the timeout scale back to 1, so the next case starts
        // against a normal server.
        server->clearFaults();
        CommonNetwork::setTimeoutScale(1);

        auto sent = seen(sandbox::Role::Stat, "appap.js");
        // Exactly one logged request shows that a failed upload is not sent again within the same
        // call.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].param("datatype"), "videoapp");
        EXPECT_EQ(sent[0].param("mos"), "iphone_" + DeviceInfo::GetSystemVersion());
        EXPECT_EQ(sent[0].param("userkey"), DeviceInfo::GetUserKey());
        // The host decodes the query once and finds the counter text still encoded.
        const std::string joined = "info,a21001,1,1;video,v10003,1,0,15,15;info,a31001,0,1";
        // The sandbox's param is already decoded once, so equality with urlEncode(joined) shows
        // that the client encoded the text twice. Rows are joined with ";" and fields with ",".
        EXPECT_EQ(sent[0].param("session"), base::urlEncode(joined));
        EXPECT_EQ(base::urlDecode(sent[0].param("session")), joined);
        EXPECT_EQ(count(ADCount::kEntityName), c.rowsLeft);
    }
}

// Counters saved while an upload is running must outlive it, and a second upload cannot start
// while the first is in flight.
TEST_F(AdReportTest, CountsMadeDuringTheUploadStay)
{
    ADCount::saveAdCount("a21001", ADCount::kInfo, "", 0, false);
    ADCount::saveAdCount("a21002", ADCount::kInfo, "", 0, false);
    // The task is started but not yet awaited, so the saves below land while it is still running.
    auto task = CommonNetwork::requestADStaticsWithFinishedBlock();
    // Counted again while the upload is under way, and a second upload asked for meanwhile.
    ADCount::saveAdCount("a21001", ADCount::kInfo, "", 0, true);
    ADCount::saveAdCount("a01001", ADCount::kInfo, "", 0, false);
    // A null task here means the second request started nothing, because the first was still
    // running.
    EXPECT_FALSE(CommonNetwork::requestADStaticsWithFinishedBlock());
    EXPECT_TRUE(waitForTask(task));
    // Only the first upload reached the sandbox.
    EXPECT_EQ(seen(sandbox::Role::Stat, "appap.js").size(), 1u);

    std::vector<std::string> left;
    for (const auto& row : ADCount::getAllADCount())
        left.push_back(row->getSessionString());
    // a21001 lost the count that was sent ("1,0") but keeps the one added during the upload
    // ("0,1"). a01001 was not part of the upload and stays whole.
    EXPECT_EQ(left, (std::vector<std::string>{"info,a21001,0,1", "info,a01001,1,0"}));

    // No counters: nothing is sent.
    OrvelDB::context().truncate(ADCount::kEntityName);
    server->clearRequests();
    // With an empty table, the request returns a null task instead of posting nothing.
    EXPECT_FALSE(CommonNetwork::requestADStaticsWithFinishedBlock());
}

// The exposure store hands its batch of five to the client once: one post, and the
// batch's rows leave the store only when the post succeeded.
TEST_F(AdReportTest, ExposureBatchesArePostedOnce)
{
    // Installs the network ad context, through which the exposure store hands its batch to the
    // client.
    CommonNetworkADContext::install();
    struct Case {
        Outcome outcome;
        size_t rowsLeft;
    };
    // rowsLeft counts a6 alone after a success (1), and a6 plus the five batched rows after a 500
    // or timeout (6).
    const std::vector<Case> cases = {
        {Outcome::Good, 1},
        {Outcome::Malformed, 1}, // any reply bytes are a success
        {Outcome::Status500, 6},
        {Outcome::Timeout, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(outcomeName(c.outcome));
        // The table is emptied and the store saved, so no row from an earlier case joins this
        // batch.
        OrvelDB::context().truncate(ADServiceImpress::kEntityName);
        OrvelDB::save();
        server->clearRequests();
        applyOutcome(sandbox::rolePath(sandbox::Role::AdExpose, "ad/adExposure.php"), c.outcome);
        // The fifth save completes a batch and starts the post by itself; the test makes no
        // request call.
        for (const char* ad : {"a1", "a2", "a3", "a4", "a5"})
            ADServiceImpress::saveAdServiceImpress(ad, "30021");
        // A sixth exposure while the batch is out starts no second post.
        ADServiceImpress::saveAdServiceImpress("a6", "30021");
        // Waits for the single post to be answered, then for the store to leave its uploading
        // state, before rows are counted.
        waitForAnswered(sandbox::Role::AdExpose, "ad/adExposure.php", 1);
        EXPECT_TRUE(waitFor([&] { return !ADServiceImpress::isUploading(); }));
        server->clearFaults();
        CommonNetwork::setTimeoutScale(1);

        auto posts = seen(sandbox::Role::AdExpose, "ad/adExposure.php");
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].method, "POST");
        // queryText gives the query in the order sent. pid is sent with an empty value.
        EXPECT_EQ(queryText(posts[0]),
                  "uid=" + DeviceInfo::GetUserKey() + "&av=" + CommonNetwork::adapterNo() + "&proid=ruradUdadi&os=ios_"
                      + DeviceInfo::GetSystemVersion() + "&df=ios&screen=" + DeviceInfo::GetADDeviceScreen() + "&pid=");
        // The batch goes as JSON in the "stat" form field, under "adExposure": one object per
        // exposure, in save order, each with value "1".
        auto stat = base::parseJson(posts[0].param("stat"));
        ASSERT_TRUE(stat);
        const base::Value* rows = base::getArray(*stat, "adExposure");
        ASSERT_TRUE(rows);
        ASSERT_EQ(rows->size(), 5u);
        EXPECT_EQ(base::getString((*rows)[0], "adId"), "a1");
        EXPECT_EQ(base::getString((*rows)[0], "pid"), "30021");
        EXPECT_EQ(base::getString((*rows)[0], "value"), "1");
        EXPECT_EQ(count(ADServiceImpress::kEntityName), c.rowsLeft);
    }
}

// Calls the exposure upload directly. Its block gets true for any reply from the host, even a
// wrong-shape or malformed body, and false only on a 500 or a timeout.
TEST_F(AdReportTest, ExposureUploadOutcomes)
{
    struct Case {
        Outcome outcome;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {Outcome::Good, "YES"},     {Outcome::WrongShape, "YES"}, {Outcome::Malformed, "YES"},
        {Outcome::Status500, "NO"}, {Outcome::Timeout, "NO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(outcomeName(c.outcome));
        // A new row each round gives the request something to send.
        ADServiceImpress::saveAdServiceImpress("a1", "30031");
        applyOutcome(sandbox::rolePath(sandbox::Role::AdExpose, "ad/adExposure.php"), c.outcome);
        // The optional tells "not yet called" apart from a call with false.
        std::optional<bool> flag;
        CommonNetwork::requestADServiceWithFinishedBlock([&](bool ok) { flag = ok; });
        ASSERT_TRUE(waitFor([&] { return flag.has_value(); }));
        EXPECT_EQ(*flag ? "YES" : "NO", c.expected);
        // Resets the rows' sending state between rounds, as TearDown does.
        ADServiceImpress::updateAllSending();
        server->clearFaults();
        CommonNetwork::setTimeoutScale(1);
    }
    // Nothing to send: no post and no answer.
    OrvelDB::context().truncate(ADServiceImpress::kEntityName);
    server->clearRequests();
    bool called = false;
    CommonNetwork::requestADServiceWithFinishedBlock([&](bool) { called = true; });
    // One drain gives a block queued on the main loop the chance to run before the check. With an
    // empty table the block is not called at all, rather than being called with false.
    base::RunLoop::main().drain();
    EXPECT_FALSE(called);
    EXPECT_TRUE(seen(sandbox::Role::AdExpose, "ad/adExposure.php").empty());
}

// Each tracking address of an ad is fetched once per call; only http(s) addresses are.
TEST_F(AdReportTest, PingsFireEachWebAddress)
{
    auto& ctx = OrvelDB::context();
    // Each tracking field holds several addresses joined by "|||". Every part is tried on its own.
    auto normal = ctx.create<ADNormalInfo>(ADNormalInfo::kEntityName);
    normal->setImpression(ping("i1") + "|||" + ping("i2"));
    normal->setAdpvurl(ping("pv") + "|||");
    // Only the last of the four parts is an http address. The file, javascript and ftp parts must
    // produce no request.
    normal->setAsync_click("file:///etc/passwd|||javascript:alert(1)|||ftp://127.0.0.1/x|||" + ping("click"));
    auto launch = ctx.create<LaunchADInfo>(LaunchADInfo::kEntityName);
    launch->setImpressions(ping("launch"));
    auto topic = std::make_shared<ADTopicInfo>();
    // A topic ad keeps a list instead of a joined string. The empty entry and the gopher entry are
    // skipped, which leaves t1 and t2.
    topic->impressions = {ping("t1"), "", "gopher://127.0.0.1/1", ping("t2")};
    topic->adpvurls = {ping("tpv")};
    auto video = ctx.create<ADVideoInfo>(ADVideoInfo::kEntityName);
    video->setStart(ping("video"));
    // Created with no addresses set, for the "empty texts" case.
    auto silent = ctx.create<ADNormalInfo>(ADNormalInfo::kEntityName);

    struct Case {
        const char* name;
        std::function<void()> fire;
        std::multiset<std::string> events;
    };
    // Each case fires sends and names the multiset of "ev" values it expects. An empty set means
    // no ping at all, which the closing marker in pingsAfter checks.
    const std::vector<Case> cases = {
        {"feed ad impression", [&] { CommonNetwork::sendWirelessADwithAdobject(normal); }, {"i1", "i2"}},
        {"feed ad pv, empty part skipped", [&] { CommonNetwork::sendWirelessADPvurlWithAdobject(normal); }, {"pv"}},
        {"feed ad click, other schemes skipped", [&] { CommonNetwork::sendAsynClickAdobject(normal); }, {"click"}},
        {"launch ad impression", [&] { CommonNetwork::sendWirelessADwithAdobject(launch); }, {"launch"}},
        {"launch ad has no pv list", [&] { CommonNetwork::sendWirelessADPvurlWithAdobject(launch); }, {}},
        {"topic ad impression", [&] { CommonNetwork::sendWirelessADwithAdobject(topic); }, {"t1", "t2"}},
        {"topic ad pv", [&] { CommonNetwork::sendWirelessADPvurlWithAdobject(topic); }, {"tpv"}},
        {"video ad", [&] { CommonNetwork::sendWirelessADwithAdobject(video); }, {}},
        {"no object", [&] { CommonNetwork::sendWirelessADwithAdobject(nullptr); }, {}},
        {"empty texts",
         [&] {
             CommonNetwork::sendWirelessADwithAdobject(silent);
             CommonNetwork::sendAsynClickAdobject(silent);
         },
         {}},
        {"twice is twice",
         [&] {
             CommonNetwork::sendWirelessADwithAdobject(launch);
             CommonNetwork::sendWirelessADwithAdobject(launch);
         },
         {"launch", "launch"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is cleared first, so only this case's pings are collected.
        server->clearRequests();
        c.fire();
        EXPECT_EQ(pingsAfter(c.events.size()), c.events);
    }
}

// The upload posts a single JSON "clientInfo" field, signed with the MD5 hex of the user key
// followed by a suffix. A successful upload leaves the attempt counter at zero.
TEST_F(AdReportTest, DeviceUploadIsSignedAndSentOnce)
{
    auto task = CommonNetwork::upLoadUserInfoWith();
    ASSERT_TRUE(waitForTask(task));
    base::RunLoop::main().drain();
    auto sent = seen(sandbox::Role::DevUpload, "LogReceiver/savelog");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    auto info = base::parseJson(sent[0].param("clientInfo"));
    ASSERT_TRUE(info && info->is_object());
    const std::string uid = DeviceInfo::GetUserKey();
    EXPECT_EQ(base::getString(*info, "uid"), uid);
    // The sign is md5Hex(uid + suffix); the string used here is the suffix in force when no
    // setting overrides it.
    EXPECT_EQ(base::getString(*info, "sign"), base::md5Hex(uid + "lanyuvideo"));
    EXPECT_EQ(base::getString(*info, "mac"), ""); // the device gives none
    EXPECT_EQ(base::getString(*info, "os_type"), "iOS");
    EXPECT_EQ(base::getString(*info, "brand"), "apple");
    EXPECT_EQ(base::getString(*info, "screen_density"), "");
    // For these keys only their presence is checked, since their values come from the device.
    for (const char* key : {"model", "device", "os_version", "screen_width", "screen_height", "carries", "language",
                            "imei", "manufacturer"})
        EXPECT_TRUE(base::find(*info, key)) << key;
    EXPECT_EQ(CommonNetwork::upLoadTimes(), 0);

    // The suffix is a setting: another value signs differently, and the host refuses it
    // (still with status 200, which ends the upload).
    base::Settings::standard().setString(CommonNetwork::kDeviceSignSuffixKey, "otherkey12");
    server->clearRequests();
    ASSERT_TRUE(waitForTask(CommonNetwork::upLoadUserInfoWith()));
    sent = seen(sandbox::Role::DevUpload, "LogReceiver/savelog");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(base::getString(*base::parseJson(sent[0].param("clientInfo")), "sign"), base::md5Hex(uid + "otherkey12"));
}

// A failing host gets four attempts per reset, and the signature never reaches the log.
TEST_F(AdReportTest, DeviceUploadRetriesFourTimesPerReset)
{
    // Captures the log lines written during the test, so the loop at the end can search them for
    // the signature.
    testsupport::LogCapture log;
    for (Outcome outcome : {Outcome::Status500, Outcome::Malformed, Outcome::Timeout}) {
        SCOPED_TRACE(outcomeName(outcome));
        server->clearRequests();
        // The delegate logs one "setUpLoadTimes:N" entry per attempt, so the expected list shows
        // the counter rising 1 to 4.
        delegate->calls.clear();
        CommonNetwork::setUpLoadTimes(0);
        applyOutcome(sandbox::rolePath(sandbox::Role::DevUpload, "LogReceiver/savelog"), outcome);
        CommonNetwork::upLoadUserInfoWith();
        // Each failed attempt raises the counter. Reaching 4, together with exactly four logged
        // requests, shows that a fifth attempt does not follow.
        EXPECT_TRUE(waitFor([&] { return CommonNetwork::upLoadTimes() == 4; }));
        waitForAnswered(sandbox::Role::DevUpload, "LogReceiver/savelog", 4);
        EXPECT_EQ(seen(sandbox::Role::DevUpload, "LogReceiver/savelog").size(), 4u);
        EXPECT_EQ(
            delegate->calls,
            (std::vector<std::string>{"setUpLoadTimes:1", "setUpLoadTimes:2", "setUpLoadTimes:3", "setUpLoadTimes:4"}));
        // Spent until the next reset.
        EXPECT_FALSE(CommonNetwork::upLoadUserInfoWith());
        server->clearFaults();
        CommonNetwork::setTimeoutScale(1);
    }
    const std::string sign = base::md5Hex(DeviceInfo::GetUserKey() + "lanyuvideo");
    auto lines = log.lines();
    // A non-empty log keeps the search below from passing on nothing.
    EXPECT_FALSE(lines.empty());
    for (const auto& line : lines)
        EXPECT_EQ(line.find(sign), std::string::npos) << line;
}

// The configured update address takes the upload when it names an http(s) host.
TEST_F(AdReportTest, DeviceUploadAddressFromTheConfiguration)
{
    // The sandbox's root address, without a role. The http case below points at its stat path, so
    // a used address shows up as a request on the Stat role.
    const std::string base = server->baseUrl();
    struct Case {
        std::optional<std::string> adUpdateUrl;
        sandbox::Role role;
        std::string path;
    };
    // Only the http case moves the upload. The relative, ftp and file addresses fall back to the
    // default savelog path, as does having no address at all.
    const std::vector<Case> cases = {
        {std::nullopt, sandbox::Role::DevUpload, "LogReceiver/savelog"},
        {base + "/stat/appap.js?ev=devupload#x", sandbox::Role::Stat, "appap.js"},
        {"/relative/savelog", sandbox::Role::DevUpload, "LogReceiver/savelog"},
        {"ftp://127.0.0.1/savelog", sandbox::Role::DevUpload, "LogReceiver/savelog"},
        {"file:///tmp/savelog", sandbox::Role::DevUpload, "LogReceiver/savelog"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adUpdateUrl.value_or("none"));
        OVADConfigInfo::shareInstance()->adUpdateUrl = c.adUpdateUrl;
        server->clearRequests();
        ASSERT_TRUE(waitForTask(CommonNetwork::upLoadUserInfoWith()));
        auto sent = seen(c.role, c.path);
        ASSERT_EQ(sent.size(), 1u);
        // The configured address carries "?ev=devupload" and a fragment. The empty query shows
        // that they are dropped, and the data goes in the body.
        EXPECT_TRUE(sent[0].query.empty()); // the address's own query is not sent
        EXPECT_TRUE(sent[0].hasParam("clientInfo"));
    }
}
