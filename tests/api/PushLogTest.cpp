// Push registration, statistics lines and the recommendation-engine log: what the
// sandbox sees and what the push callback receives.
#include "tests/api/ApiTest.h"
#include "platform/base/Json.h"

#include "app/foundation/AppBundle.h"
#include "tests/support/LogCapture.h"

using namespace apitest;

namespace {

// A fixed push token used for every registration; each captured log line is later searched for it.
const std::string kToken = "7f3a09c2d41e8b5560aa13fe92c4d0b7e1f58a6c3d2b904e7a1c5f8d6b3e2a90";

class PushLogTest : public ApiTest {
protected:
    // Registers and waits for the callback; "none" when it never came.
    std::string registerPush(const std::string& token, const std::string& method, const std::string& tags)
    {
        // Every status the callback delivers is collected, so a second callback would show up as a
        // size above one rather than overwriting the first.
        std::vector<std::string> results;
        CommonNetwork::registerPush(token, method, tags, [&](std::string status) { results.push_back(status); });
        // An empty token is expected to send nothing, so the helper returns at once instead of
        // waiting out a timeout; it gives "none" unless the callback already ran during the call.
        if (token.empty())
            return results.empty() ? "none" : results.front();
        EXPECT_TRUE(waitFor([&] { return !results.empty(); }));
        // Draining the main loop lets any queued second callback run before the at-most-one check.
        base::RunLoop::main().drain();
        EXPECT_LE(results.size(), 1u);
        return results.empty() ? "none" : results.front();
    }

    // Waits until the sandbox has answered `count` requests of a path, then lets the
    // client handle what came back.
    void waitAnswered(sandbox::Role role, const std::string& path, size_t count = 1)
    {
        // A request counts as answered once its status is nonzero; zero means the sandbox has not
        // replied yet.
        EXPECT_TRUE(waitFor([&] {
            size_t answered = 0;
            for (const auto& r : seen(role, path))
                answered += r.status != 0;
            return answered >= count;
        }));
        // The predicate never holds, so this just spins until its 0.2 timeout, giving the client
        // time to process the reply; the result is ignored.
        waitFor([] { return false; }, 0.2);
    }
};

} // namespace

TEST_F(PushLogTest, RegistrationAsSentAndTokenKeptOutOfTheLog)
{
    testsupport::LogCapture log;
    const std::string tags = "SP:20,PSP:21,C:20001,D:apple,VER:7.0.1";
    EXPECT_EQ(registerPush(kToken, "put", tags), "success");
    EXPECT_EQ(registerPush(kToken, "delete", ""), "success");

    // One request per registration: put first, then delete.
    auto requests = seen(sandbox::Role::Push, "register");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    // The device id and the MAC address are sent even when empty (this machine has no MAC).
    const std::string common = "bundleId=" + AppBundle::bundleIdentifier() + "&token=" + kToken + "&os=ios_"
        + DeviceInfo::GetSystemVersion() + "&gv=" + CommonNetwork::adapterNo() + "&df=" + DeviceInfo::GetMachine()
        + "&screen=" + DeviceInfo::GetDeviceScreen();
    const std::string device = "&deviceNumber=" + DeviceInfo::GetOpenUDID() + "&deviceMac=";
    // Parameters keep a fixed order (common, tags, device, method); the delete call's empty tags
    // are still sent as a bare "tags=" key.
    EXPECT_EQ(queryText(requests[0]), common + "&tags=" + tags + device + "&method=put");
    EXPECT_EQ(queryText(requests[1]), common + "&tags=" + device + "&method=delete");
    EXPECT_EQ(requests[0].header("Accept"), "application/json");

    // Every captured line is checked, including lines from both registrations.
    for (const auto& line : log.lines())
        EXPECT_EQ(line.find(kToken), std::string::npos) << line;
}

TEST_F(PushLogTest, EmptyTokenSendsNothingAndNeverCallsBack)
{
    EXPECT_EQ(registerPush("", "put", "C:20001"), "none");
    EXPECT_EQ(registerPush(kToken, "replace", "C:20001"), "success");
    auto requests = seen(sandbox::Role::Push, "register");
    // Exactly one request proves that the empty-token call sent nothing and only the "replace"
    // call reached the sandbox.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].param("method"), "replace");
}

// The body is never read: any 2xx JSON reply is a success, every failure "failed".
TEST_F(PushLogTest, RegistrationOutcomes)
{
    // WrongShape and EmptyObject still count as success because the body is never inspected; only
    // an unparsable body, a 500 or a timeout gives "failed".
    const std::vector<std::pair<Outcome, std::string>> cases = {
        {Outcome::Good, "success"},     {Outcome::WrongShape, "success"}, {Outcome::EmptyObject, "success"},
        {Outcome::Malformed, "failed"}, {Outcome::Status500, "failed"},   {Outcome::Timeout, "failed"},
    };
    for (const auto& [outcome, expected] : cases) {
        SCOPED_TRACE(outcomeName(outcome));
        applyOutcome(sandbox::rolePath(sandbox::Role::Push, "register"), outcome);
        EXPECT_EQ(registerPush(kToken, "put", "C:20001"), expected);
        // Faults and the time-out scale are reset after each case so one outcome cannot leak into
        // the next.
        server->clearFaults();
        CommonNetwork::setTimeoutScale(1);
    }
}

TEST_F(PushLogTest, StatisticsLinesGoOutAsGivenAndNeverCallBack)
{
    // The session value carries '+', '#', '$' and ':'; the expected GET query repeats it character
    // for character.
    const net::Params params = {{"session", "2023-11-15+06:13:20#in#lt=0$stype=1"}, {"net", "wifi"}, {"sp", "Unknown"}};
    int calls = 0;
    CommonNetwork::requestSendLog(params, "appsta.js", [&] { ++calls; });
    CommonNetwork::requestSendPOSTLog(params, "appsta.js", [&] { ++calls; });
    // The GET goes to the Stat role and the POST to Stat2, so both must be answered before either
    // is inspected.
    waitAnswered(sandbox::Role::Stat, "appsta.js");
    waitAnswered(sandbox::Role::Stat2, "appsta.js");

    auto gets = seen(sandbox::Role::Stat, "appsta.js");
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].method, "GET");
    EXPECT_EQ(queryText(gets[0]), "session=2023-11-15+06:13:20#in#lt=0$stype=1&net=wifi&sp=Unknown");
    auto posts = seen(sandbox::Role::Stat2, "appsta.js");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_TRUE(posts[0].query.empty());
    EXPECT_EQ(posts[0].form, params);
    // rfind at position 0 is a prefix test, so a charset suffix after the form content type still
    // passes.
    EXPECT_EQ(posts[0].header("Content-Type").rfind("application/x-www-form-urlencoded", 0), 0u);

    // Whatever comes back, nothing is called and nothing breaks.
    for (Outcome outcome : {Outcome::WrongShape, Outcome::Malformed, Outcome::Status500}) {
        SCOPED_TRACE(outcomeName(outcome));
        // Clearing requests makes waitAnswered count only this outcome's request to apperr.js.
        server->clearRequests();
        applyOutcome(sandbox::rolePath(sandbox::Role::Stat, "apperr.js"), outcome);
        CommonNetwork::requestSendLog(params, "apperr.js", [&] { ++calls; });
        waitAnswered(sandbox::Role::Stat, "apperr.js");
        server->clearFaults();
    }
    // Five log requests across all outcomes and not one callback ran.
    EXPECT_EQ(calls, 0);
}

// Each kind posts its record as JSON under a form content type, on a serializer of its
// own; the next request on the shared manager is a plain one again.
TEST_F(PushLogTest, RecommendationLogPathsAndBody)
{
    // Kinds 0 to 3 map to a type name; kind 7 is posted with no query at all, not even the
    // protocol.
    const std::vector<std::pair<int, std::string>> kinds = {
        {0, "type=launch&protocol=1.0.0"},
        {1, "type=operation&protocol=1.0.0"},
        {2, "type=change&protocol=1.0.0"},
        {3, "type=search&protocol=1.0.0"},
        {7, ""},
    };
    // Requests to submitAction are never cleared between kinds, so this running total tells
    // waitAnswered which answer to wait for.
    size_t sent = 0;
    for (const auto& [kind, query] : kinds) {
        SCOPED_TRACE(kind);
        base::Value record = {{"userId", "u100"}, {"channelId", "20"}, {"changeType", kind}, {"tags", {"a", "b"}}};
        auto task = CommonNetwork::sendIntelligentLog(kind, record);
        ASSERT_TRUE(task);
        // the platform's default time-out, not the frame's 15 s
        EXPECT_EQ(task->originalRequest().timeout, 60);
        waitAnswered(sandbox::Role::Api, "api/submitAction", ++sent);
        auto requests = seen(sandbox::Role::Api, "api/submitAction");
        ASSERT_EQ(requests.size(), sent);
        const auto& r = requests.back();
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(queryText(r), query);
        EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded;charset=utf8");
        // The log request carries neither the JSON Accept header nor a language, unlike the plain
        // request that follows.
        EXPECT_NE(r.header("Accept"), "application/json");
        EXPECT_EQ(r.header("Accept-Language"), "");
        auto body = base::parseJson(r.body);
        ASSERT_TRUE(body);
        EXPECT_EQ(*body, record);
    }

    // A plain statistics request sent afterwards shows that the log's serializer settings did not
    // stick to the shared manager.
    CommonNetwork::requestSendLog({{"session", "x"}}, "appsta.js");
    waitAnswered(sandbox::Role::Stat, "appsta.js");
    auto next = seen(sandbox::Role::Stat, "appsta.js");
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].header("Accept"), "application/json");
    EXPECT_EQ(next[0].header("Accept-Language"), "en-us");
    EXPECT_EQ(next[0].param("session"), "x");
}
