// A video's share address from its XML record: the path made from the guid, what the
// callback receives, and records that are broken or hostile.
#include "platform/base/Limits.h"
#include "platform/base/Json.h"
#include "tests/api/ApiTest.h"

#include "platform/base/RunLoop.h"

#include <chrono>
#include <fstream>

using namespace apitest;

namespace {

// A 36-character guid. Its last-but-one character is '7' and its last two are "7b", which gives
// the folders "7/7b/" used below.
const std::string kShareAddressTestGuid = "c007a299-6342-564a-af71-d1366f519d7b";

// Prints a record as JSON, or "nil" when the callback got none.
std::string describe(const std::optional<base::Value>& record)
{
    return record ? base::toJson(*record) : "nil";
}

} // namespace

TEST_F(ApiTest, ShareAddressIsReadFromTheVideoRecord)
{
    // The guid is upper-cased so the test can check the request path is lower-cased.
    std::string upper = kShareAddressTestGuid;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::vector<std::optional<base::Value>> results;
    CommonNetwork::requestShareAddressByGuid(upper, [&](auto record) { results.push_back(record); });
    ASSERT_TRUE(waitFor([&] { return !results.empty(); }));

    // asked for in lower case, in the folders of its last-but-one and last two characters
    auto requests = seen(sandbox::Role::VideoXml, "video_info_new/7/7b/" + kShareAddressTestGuid + ".xml");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    // The record is fetched by path alone, with no query string.
    EXPECT_TRUE(requests[0].query.empty());
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0]);
    EXPECT_EQ(base::getString(*results[0], "guid"), kShareAddressTestGuid);
    EXPECT_EQ(base::getString(*results[0], "Name"), "杭州：地铁新线今日开通 沿线居民出行更便捷");
    // The player address resolves to the sandbox web role's page for the guid.
    EXPECT_EQ(base::getString(*results[0], "playerUrl"),
              server->baseUrl() + "/web/video/" + kShareAddressTestGuid + ".shtml");
}

// One character short of 36: nothing is sent and the callback never runs.
TEST_F(ApiTest, ShortGuidSendsNothing)
{
    bool called = false;
    CommonNetwork::requestShareAddressByGuid(kShareAddressTestGuid.substr(1), [&](auto) { called = true; });
    // Draining runs any queued callback, so `called` would be true if one had been scheduled.
    base::RunLoop::main().drain();
    EXPECT_FALSE(called);
    EXPECT_TRUE(server->requests().empty());
}

// Outcomes of the request itself; the XML record is the reply, not JSON.
TEST_F(ApiTest, ShareAddressOutcomes)
{
    struct Case {
        Outcome outcome;
        std::string body;
        std::string expected;
    };
    // A root-level item gives guid, playerUrl and an empty Name when the Name attribute is
    // missing. An empty PlayerUrl gives nil. A JSON body is not a record and gives nil.
    const std::vector<Case> cases = {
        {Outcome::WrongShape, R"(<r><item Guid="g" PlayerUrl="http://a/b"/></r>)",
         R"({"guid":"g","playerUrl":"http://a/b","Name":""})"},
        {Outcome::WrongShape, R"(<r><item Guid="g" PlayerUrl=""/></r>)", "nil"},
        {Outcome::WrongShape, R"({"guid": "g"})", "nil"},
        {Outcome::Malformed, "", "nil"},
        {Outcome::Status500, "", "nil"},
        {Outcome::Timeout, "", "nil"},
    };
    const std::string path =
        sandbox::rolePath(sandbox::Role::VideoXml, "video_info_new/7/7b/" + kShareAddressTestGuid + ".xml");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(outcomeName(c.outcome)) + " " + c.body);
        // Clears the previous case's fault before applying this one.
        server->clearFaults();
        applyOutcome(path, c.outcome, c.body);
        std::vector<std::string> results;
        CommonNetwork::requestShareAddressByGuid(kShareAddressTestGuid,
                                                 [&](auto record) { results.push_back(describe(record)); });
        ASSERT_TRUE(waitFor([&] { return !results.empty(); }));
        base::RunLoop::main().drain();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.expected);
        // Undoes any time-out scaling a case applied.
        CommonNetwork::setTimeoutScale(1);
    }
}

// A well-formed record without an item never calls back.
TEST_F(ApiTest, RecordWithoutItemNeverCallsBack)
{
    sandbox::Fault fault;
    fault.body = "<videos><other Guid=\"g\" PlayerUrl=\"http://a\"/></videos>";
    server->setFault(
        sandbox::rolePath(sandbox::Role::VideoXml, "video_info_new/7/7b/" + kShareAddressTestGuid + ".xml"), fault);
    bool called = false;
    CommonNetwork::requestShareAddressByGuid(kShareAddressTestGuid, [&](auto) { called = true; });
    // Waits until the sandbox has recorded the one videoxml request.
    ASSERT_TRUE(server->waitForRequests([](const auto& r) { return r.role == "videoxml"; }, 1, 10));
    // give the reply time to come back and reach the main loop
    waitFor([] { return false; }, 0.5);
    EXPECT_FALSE(called);
}

// Records read as plain data: broken, nested or hostile documents give a clear answer,
// never a crash, a file read or an entity bomb.
TEST(VideoRecordXml, BrokenAndHostileRecords)
{
    struct Case {
        const char* name;
        std::string xml;
        std::string expected; // "none": no item, no callback
    };
    // Each entity from b to g refers to the one before it 20 times, so fully expanding g would
    // give 20^6 (64,000,000) copies of a.
    const std::string laughs = R"(<?xml version="1.0"?>
<!DOCTYPE r [
 <!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">
 <!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
 <!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">
 <!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">
 <!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;">
 <!ENTITY f "&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;">
 <!ENTITY g "&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;">
]>
<r><item Guid="&g;" PlayerUrl="http://a/b"/></r>)";
    // The marker file lets the external-entity case detect whether file content was read into the
    // record.
    testsupport::TempHome home;
    const std::string secretFile = home.path() + "/secret.txt";
    {
        std::ofstream out(secretFile);
        out << "SECRET-MARKER";
    }
    // Concatenates `piece` n times. It builds the large inputs below.
    auto repeat = [](const std::string& piece, size_t n) {
        std::string out;
        for (size_t i = 0; i < n; ++i)
            out += piece;
        return out;
    };
    // An item with Guid, PlayerUrl and Name after `extra` other attributes.
    auto withAttributes = [](size_t extra) {
        std::string xml = "<r><item";
        for (size_t i = 0; i < extra; ++i)
            xml += " a" + std::to_string(i) + "=\"v\"";
        return xml + R"( Guid="g" PlayerUrl="http://a" Name="n"/></r>)";
    };
    // About 120 KB: a declared entity of 100 KB referenced 4000 times in one attribute.
    const std::string amplified = R"(<?xml version="1.0"?><!DOCTYPE r [<!ENTITY a ")" + std::string(1000, 'a')
        + R"("><!ENTITY b ")" + repeat("&a;", 100) + R"(">]><r><item Guid="g" PlayerUrl="http://a/)"
        + repeat("&b;", 4000) + R"("/></r>)";
    // Only the first item that is a direct child of the root counts. A nested item gives no record
    // at all. Unparsable, truncated or over-limit input gives an empty object "{}" rather than
    // nothing. Predefined entities and character references are decoded into the values.
    const std::vector<Case> cases = {
        {"first item wins",
         R"(<r><x/><item Guid="g1" PlayerUrl="http://a/1" Name="甲"/><item Guid="g2" PlayerUrl="http://a/2"/></r>)",
         R"({"guid":"g1","playerUrl":"http://a/1","Name":"甲"})"},
        {"nested item is not a child of the root", R"(<r><x><item Guid="g" PlayerUrl="http://a"/></x></r>)", "none"},
        {"no guid", R"(<r><item PlayerUrl="http://a"/></r>)", "{}"},
        {"empty", "", "{}"},
        {"not XML", "<<<>>>", "{}"},
        {"cut short", R"(<r><item Guid="g" PlayerUr)", "{}"},
        {"external entity",
         R"(<?xml version="1.0"?><!DOCTYPE r [<!ENTITY x SYSTEM "file://)" + secretFile
             + R"(">]>)"
               R"(<r><item Guid="g" PlayerUrl="http://a/&x;"/></r>)",
         "safe"},
        {"external DTD",
         R"(<?xml version="1.0"?><!DOCTYPE r SYSTEM "http://127.0.0.1:1/evil.dtd">)"
         R"(<r><item Guid="g" PlayerUrl="http://a"/></r>)",
         R"({"guid":"g","playerUrl":"http://a","Name":""})"},
        {"entity bomb", laughs, "safe"},
        {"an entity referenced thousands of times", amplified, "bounded"},
        {"predefined entities and character references",
         R"(<r><item Guid="g" PlayerUrl="http://a/?x=1&amp;y=2" Name="&lt;&#x4E00;&#20108;&gt;"/></r>)",
         R"({"guid":"g","playerUrl":"http://a/?x=1&y=2","Name":"<一二>"})"},
        {"attributes at the limit", withAttributes(base::limits::kMaxXmlAttributes - 3),
         R"({"guid":"g","playerUrl":"http://a","Name":"n"})"},
        {"one attribute over", withAttributes(base::limits::kMaxXmlAttributes - 2), "{}"},
        {"a huge attribute list", withAttributes(300000), "{}"},
        {"nested deeper than any record", repeat("<a>", 50000) + R"(<item Guid="g" PlayerUrl="http://a"/>)", "{}"},
        {"too many elements", "<r>" + repeat("<x/>", 200000) + R"(<item Guid="g" PlayerUrl="http://a"/></r>)", "{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each parse must finish within 5 seconds, so runaway expansion, depth or element counts
        // would fail here.
        auto start = std::chrono::steady_clock::now();
        auto record = CommonNetwork::videoRecordFromXml(c.xml);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        // "none" means no record at all; the streamed JSON is only read when the expectation
        // fails.
        if (c.expected == "none") {
            EXPECT_FALSE(record) << base::toJson(*record);
        } else if (c.expected == "bounded") {
            // a clear answer no larger than the document
            ASSERT_TRUE(record);
            // The record's JSON must be shorter than the raw document, so entity expansion cannot
            // have grown it.
            EXPECT_LT(base::toJson(*record).size(), c.xml.size());
        } else if (c.expected == "safe") {
            // whatever the answer, no file content and no expansion beyond a small size
            ASSERT_TRUE(record);
            std::string text = base::toJson(*record);
            // Under 4096 characters and free of the marker, whatever fields the record holds.
            EXPECT_LT(text.size(), 4096u);
            EXPECT_EQ(text.find("SECRET-MARKER"), std::string::npos);
        } else {
            ASSERT_TRUE(record);
            EXPECT_EQ(base::toJson(*record), c.expected);
        }
    }
}

// A guid from outside that looks like a path stays inside the record folder.
TEST_F(ApiTest, HostileGuidStaysInTheRecordFolder)
{
    // At least 36 characters, so it gets past the length check that stops short guids and actually
    // reaches the network.
    const std::string guid = "../../../../../../../../../../../../etc/passwd";
    ASSERT_GE(guid.size(), 36u);
    bool called = false;
    CommonNetwork::requestShareAddressByGuid(guid, [&](auto record) {
        called = true;
        EXPECT_FALSE(record);
    });
    ASSERT_TRUE(waitFor([&] { return called; }));
    auto requests = server->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].role, "videoxml");
    // The request target still begins with the record folder prefix, and the callback receives no
    // record.
    EXPECT_EQ(requests[0].target.rfind("/videoxml/video_info_new/", 0), 0u) << requests[0].target;
}
