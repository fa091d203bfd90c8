// Search suggestions and hot words, play counting, the ranged media probe and the DNS
// diagnosis: what the sandbox sees and what each callback receives.
#include "tests/api/ApiTest.h"
#include "platform/base/Json.h"

#include "platform/base/RunLoop.h"

using namespace apitest;

namespace {

using Summary = std::function<void(std::string)>;

// Renders a list without quotes or spaces so expected strings compare literally. For example
// {"x","y"} gives "[x,y]", an empty list gives "[]", and no list gives "nil".
std::string words(const std::optional<std::vector<std::string>>& list)
{
    if (!list)
        return "nil";
    std::string text = "[";
    for (size_t i = 0; i < list->size(); ++i)
        text += (i ? "," : "") + (*list)[i];
    return text + "]";
}

// One request kind: the sandbox role and path it should reach, `fire` to send it and report what
// its callback got as a string, and the query text expected in order.
struct SearchUtilityTestRequestCase {
    const char* name;
    sandbox::Role role;
    std::string path;
    std::function<void(Summary)> fire;
    std::string query; // as sent, in order
};

// Shared by both tests, so each request is fired the same way. The outcomes test finds entries
// here by name.
std::vector<SearchUtilityTestRequestCase> searchUtilityTestRequestCases()
{
    return {
        {"suggestions", sandbox::Role::Api, "api/suggest",
         [](Summary done) {
             // Reports "nil" when the callback gets no value, else the value's JSON text.
             CommonNetwork::requestMatchingResultsWithKeyword(
                 "澜屿", [done](std::optional<base::Value> r) { done(r ? base::toJson(*r) : "nil"); });
         },
         "q=澜屿&wt=json&protocol=1.0.0"},
        {"hot words", sandbox::Role::Api, "api/recommendWord",
         [](Summary done) {
             // The expected query ends with adapterNo read from CommonNetwork at run time, not a
             // literal.
             CommonNetwork::requestHotKeywordsWithCallbackBlcok([done](auto list) { done(words(list)); });
         },
         "platformType=iPhone&keyWordType=hot&protocol=1.0.0&adapterNo=" + CommonNetwork::adapterNo()},
        {"play count", sandbox::Role::PlayCount, "accumulator_ext.php",
         [](Summary done) {
             CommonNetwork::requestUploadPlayNumOfVideoWithGUID("c007a299-6342-564a-af71-d1366f519d7b",
                                                                [done](auto count) { done(count.value_or("nil")); });
         },
         "key=c007a299-6342-564a-af71-d1366f519d7b&format=json"},
        {"DNS diagnosis", sandbox::Role::DnsTool, "",
         [](Summary done) {
             // The ok flag comes first as YES or NO. The value is read with "?" as the fallback
             // when it is not a string.
             CommonNetwork::requestDNSWithBlock([done](std::optional<base::Value> value, bool ok) {
                 done(std::string(ok ? "YES " : "NO ") + (value ? base::asString(*value, "?") : "nil"));
             });
         },
         ""},
    };
}

} // namespace

// Every request must arrive as a single GET, with the expected query text in order and an Accept
// header of application/json.
TEST_F(ApiTest, SearchAndUtilityRequestsAsSent)
{
    for (const auto& c : searchUtilityTestRequestCases()) {
        SCOPED_TRACE(c.name);
        std::optional<std::string> result;
        c.fire([&](std::string s) { result = s; });
        // `fire` does not expose a task, so the test waits for the callback's result instead.
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        auto requests = seen(c.role, c.path);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "GET");
        EXPECT_EQ(queryText(requests[0]), c.query);
        EXPECT_EQ(requests[0].header("Accept"), "application/json");
    }
}

// What each callback receives for a good reply, replies of other shapes, malformed
// JSON, a 500 and a time-out.
TEST_F(ApiTest, SearchAndUtilityOutcomes)
{
    struct Case {
        const char* request;
        Outcome outcome;
        std::string body; // for WrongShape
        std::string expected;
    };
    const std::string nil = "nil";
    // Rules these cases pin down. A suggestions array passes through as JSON, while an object
    // gives nil. Hot words keeps only "word" entries of objects inside "wordlist", so
    // [{"word":"a"},{"x":1},"b"] gives [a]; an object without that key gives [], but a top-level
    // array gives nil. A play count "browse" may be a string or a number, with 3.0 printed as "3".
    // DNS gives YES only when DNS_RESOLVE is present.
    const std::vector<Case> cases = {
        {"suggestions", Outcome::Good, "", R"(["澜屿新闻"])"},
        {"suggestions", Outcome::WrongShape, "[]", "[]"},
        {"suggestions", Outcome::WrongShape, R"({"q": []})", nil},
        {"suggestions", Outcome::Malformed, "", nil},
        {"suggestions", Outcome::Status500, "", nil},
        {"suggestions", Outcome::Timeout, "", nil},
        {"hot words", Outcome::Good, "",
         "[航拍中国,马拉松,远山的回声,VR全景,美食,联赛,澜屿新闻眼独家报道合集,澜屿新闻眼独家报道精选]"},
        {"hot words", Outcome::WrongShape, R"({"wordlist": []})", "[]"},
        {"hot words", Outcome::WrongShape, R"({"other": 1})", "[]"},
        {"hot words", Outcome::WrongShape, R"({"wordlist": [{"word": "a"}, {"x": 1}, "b"]})", "[a]"},
        {"hot words", Outcome::WrongShape, "[]", nil},
        {"hot words", Outcome::EmptyObject, "", nil},
        {"hot words", Outcome::Malformed, "", nil},
        {"hot words", Outcome::Status500, "", nil},
        {"hot words", Outcome::Timeout, "", nil},
        {"play count", Outcome::Good, "", "8920"},
        {"play count", Outcome::WrongShape, R"({"browse": "12"})", "12"},
        {"play count", Outcome::WrongShape, R"({"browse": 3.0})", "3"},
        {"play count", Outcome::WrongShape, R"({"other": 1})", nil},
        {"play count", Outcome::WrongShape, "[1]", nil},
        {"play count", Outcome::Malformed, "", nil},
        {"play count", Outcome::Status500, "", nil},
        {"play count", Outcome::Timeout, "", nil},
        {"DNS diagnosis", Outcome::WrongShape, R"({"DNS_RESOLVE": "LocalDNS:1.2.3.4"})", "YES LocalDNS:1.2.3.4"},
        {"DNS diagnosis", Outcome::WrongShape, R"({"other": 1})", "NO nil"},
        {"DNS diagnosis", Outcome::WrongShape, R"(["DNS_RESOLVE"])", "NO nil"},
        {"DNS diagnosis", Outcome::Malformed, "", "NO nil"},
        {"DNS diagnosis", Outcome::Status500, "", "NO nil"},
        {"DNS diagnosis", Outcome::Timeout, "", "NO nil"},
    };
    auto all = searchUtilityTestRequestCases();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.request) + ", " + outcomeName(c.outcome) + " " + c.body);
        const SearchUtilityTestRequestCase* request = nullptr;
        // Keeps the last entry whose name matches. The names are distinct, so it is the only
        // match.
        for (const auto& r : all)
            request = std::string(r.name) == c.request ? &r : request;
        ASSERT_TRUE(request);
        // Sets the sandbox fault for that request's path before firing.
        applyOutcome(sandbox::rolePath(request->role, request->path), c.outcome, c.body);
        std::vector<std::string> results;
        request->fire([&](std::string s) { results.push_back(s); });
        // Waits for the first result, then drains the main loop, so a second callback would fail
        // the size check.
        ASSERT_TRUE(waitFor([&] { return !results.empty(); }));
        base::RunLoop::main().drain();
        ASSERT_EQ(results.size(), 1u);
        // A good suggestions reply is matched by substring rather than by its full JSON text.
        if (c.request == std::string("suggestions") && c.outcome == Outcome::Good) {
            EXPECT_NE(results[0].find("澜屿新闻"), std::string::npos) << results[0];
        } else if (c.request == std::string("DNS diagnosis") && c.outcome == Outcome::Good)
            EXPECT_EQ(results[0].rfind("YES ", 0), 0u);
        else {
            EXPECT_EQ(results[0], c.expected);
        }
        server->clearFaults();
        // Restores the time-out scale so the next case runs with the default time-out.
        CommonNetwork::setTimeoutScale(1);
    }
}

// The probe follows redirects and names the server that finally answered.
TEST_F(ApiTest, MediaProbeNamesTheFinalServer)
{
    // Uses localhost against the sandbox redirect endpoint, which points on to /web/clip.mp4. The
    // answering address is therefore expected to be 127.0.0.1.
    const std::string start =
        "http://localhost:" + std::to_string(server->port()) + "/api/cdn/redirect?path=/web/clip.mp4";
    // The nested optional tells "not called yet" apart from "called with no address".
    std::optional<std::optional<std::string>> result;
    CommonNetwork::requestIPAddressWithUrl(start, [&](std::optional<std::string> ip) { result = ip; });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(*result, std::optional<std::string>("127.0.0.1"));

    auto probes = server->requests(sandbox::Role::Api, "cdn/redirect");
    ASSERT_EQ(probes.size(), 1u);
    // The probe asks only for a byte range, sending "Bytes=0-100".
    EXPECT_EQ(probes[0].header("Range"), "Bytes=0-100");
    bool followed = false;
    // The request that reached the web role after the redirect must carry the same Range header,
    // which shows the redirect was followed.
    for (const auto& r : server->requests())
        followed = followed || (r.role == "web" && r.header("Range") == "Bytes=0-100");
    EXPECT_TRUE(followed);

    // A server that cannot be reached gives nothing.
    result.reset();
    // Nothing listens at this loopback address, so the callback must still arrive, but empty.
    CommonNetwork::requestIPAddressWithUrl("http://127.0.0.1:1/clip.mp4", [&](auto ip) { result = ip; });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_FALSE(result->has_value());
}
