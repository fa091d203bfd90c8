// The offline queue: a record that finds no network is stored, and a resend pass that
// finds one delivers every stored row once, by its method, deleting a row only after
// the server took it.
#include "tests/stats/StatsTest.h"

#include <chrono>
#include <thread>

#include "app/stats/VideoLogInfo.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Settings.h"

using namespace statstest;

namespace {

class OfflineQueueTest : public StatsTest {
protected:
    std::string statPath(const char* path = "appsta.js") const { return sandbox::rolePath(sandbox::Role::Stat, path); }
};

const std::string kSearch = kTime + "#opensearch#id=v1$type=video";

} // namespace

TEST_F(OfflineQueueTest, OfflineRecordLeavesOnceWithTheNetworkOfItsMoment)
{
    setOnline(false);
    LogStatistics::sendLogWithOpenSearch("v1");
    EXPECT_EQ(rows(), std::vector<std::string>{"appsta.js|offline|" + kSearch});

    // A pass without a network sends nothing and keeps the row.
    LogStatistics::readLog();
    EXPECT_TRUE(waitFor(testsupport::reportsAnswered));
    EXPECT_TRUE(server->requests().empty());
    EXPECT_EQ(rows().size(), 1u);

    // Back online, with a push token since: the row goes with its stored network and
    // the base parameters of now. A second pass while it is on its way sends nothing.
    base::Settings::standard().setInt("kRemotePushNotification", 2);
    state->token = "tok-now";
    setOnline(true);
    LogStatistics::readLog();
    LogStatistics::readLog();
    waitAnswered(sandbox::Role::Stat, "appsta.js");
    LogStatistics::readLog();
    EXPECT_TRUE(waitFor(testsupport::reportsAnswered));

    auto lines = seen(sandbox::Role::Stat, "appsta.js");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].param("session"), kSearch);
    EXPECT_EQ(lines[0].param("net"), "offline");
    EXPECT_EQ(lines[0].param("pid"), "tok-now");
    EXPECT_EQ(lines[0].param("datatype"), "videoapp");
    EXPECT_TRUE(rows().empty());
}

// A row stays while its request is on its way and after a failed one; the next pass
// sends it again, and it goes once delivered.
TEST_F(OfflineQueueTest, RowDeletedOnlyAfterDelivery)
{
    Statistics::insertLogModelWithMethod("appsta.js", "offline", kSearch);
    struct Case {
        const char* name;
        sandbox::Fault fault;
        bool kept;
    };
    sandbox::Fault slow500;
    slow500.status = 500;
    slow500.delay = 0.5;
    sandbox::Fault cut;
    cut.cutAfter = 1;
    sandbox::Fault oddBody;
    oddBody.body = "ok";
    const Case cases[] = {{"500", slow500, true}, {"cut", cut, true}, {"2xx, not JSON", oddBody, false}};
    size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->setFault(statPath(), c.fault);
        LogStatistics::readLog();
        EXPECT_TRUE(server->waitForRequests([](const auto& r) { return r.path == "appsta.js"; }, sent + 1, 10));
        // On its way: kept, and not sent twice.
        EXPECT_EQ(rows().size(), 1u);
        LogStatistics::readLog();
        waitAnswered(sandbox::Role::Stat, "appsta.js", ++sent);
        EXPECT_EQ(seen(sandbox::Role::Stat, "appsta.js").size(), sent);
        EXPECT_EQ(rows().size(), c.kept ? 1u : 0u);
        server->clearFaults();
    }
    // The deletion is saved: a reopened store has no row.
    store.reset();
    store::Store::closeDefault();
    store = OrvelDB::open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(rows().empty());
}

// Each stored method goes its own way; a row of any other method is removed unsent.
TEST_F(OfflineQueueTest, RowsRoutedByMethod)
{
    Statistics::insertLogModelWithMethod("appsta.js", "4g", "r1");
    Statistics::insertLogModelWithMethod("apperr.js", "3g", "r2");
    Statistics::insertLogModelWithMethod("newsapp", "2g", "r3");
    Statistics::insertLogModelWithMethod("newssdk_get", "offline", "r4");
    Statistics::insertLogModelWithMethod("newssdk_post", "offline", "r5");
    Statistics::insertLogModelWithMethod("playNums", "offline", "c007a299-6342-564a-af71-d1366f519d7b");
    Statistics::insertLogModelWithMethod("bogus", "wifi", "r7");
    LogStatistics::readLog();
    waitAnswered(sandbox::Role::Stat, "appsta.js", 3);
    waitAnswered(sandbox::Role::Stat, "apperr.js");
    waitAnswered(sandbox::Role::Stat2, "appsta.js");
    waitAnswered(sandbox::Role::PlayCount, "accumulator_ext.php");

    auto gets = seen(sandbox::Role::Stat, "appsta.js");
    ASSERT_EQ(gets.size(), 3u);
    std::map<std::string, sandbox::RequestRecord> bySession;
    for (const auto& r : gets)
        bySession[r.param("session")] = r;
    EXPECT_EQ(bySession["r1"].param("datatype"), "videoapp");
    EXPECT_EQ(bySession["r1"].param("net"), "4g");
    EXPECT_EQ(bySession["r3"].param("datatype"), "newsapp");
    EXPECT_EQ(bySession["r3"].param("net"), "2g");
    EXPECT_EQ(bySession["r4"].param("datatype"), "news_sdk");
    EXPECT_EQ(bySession["r4"].method, "GET");

    auto posts = seen(sandbox::Role::Stat2, "appsta.js");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_EQ(formValue(posts[0], "session"), "r5");
    EXPECT_EQ(formValue(posts[0], "datatype"), "news_sdk");

    // The error line: its own eleven keys, with the network of now.
    auto errors = seen(sandbox::Role::Stat, "apperr.js");
    ASSERT_EQ(errors.size(), 1u);
    std::vector<std::string> keys;
    for (const auto& [k, v] : errors[0].query)
        keys.push_back(k);
    std::vector<std::string> expected = {"datatype", "mos", "softv", "publishid", "userkey", "ua", "net", "re", "sp"};
    if (DeviceInfo::getIDAC())
        expected.push_back("idac");
    expected.push_back("session");
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(errors[0].param("net"), "wifi");
    EXPECT_EQ(errors[0].param("session"), "r2");

    auto counts = seen(sandbox::Role::PlayCount, "accumulator_ext.php");
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[0].param("key"), "c007a299-6342-564a-af71-d1366f519d7b");

    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(server->requests().size(), 6u);
}

// A play while offline stores the record and the play count; both leave with the next
// pass that finds a network.
TEST_F(OfflineQueueTest, PlayOfflineStoresRecordAndPlayCount)
{
    setOnline(false);
    auto info = std::make_shared<VideoLogInfo>();
    info->initData();
    info->ID = info->VGUID = "c007a299-6342-564a-af71-d1366f519d7b";
    info->playType = "rv";
    info->playTime = 3;
    LogStatistics::sendLogWithVideoInfo(info);
    auto stored = rows();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].rfind("appsta.js|offline|" + kTime + "#v#vid=c007a299", 0), 0u);
    EXPECT_EQ(stored[1], "playNums|offline|c007a299-6342-564a-af71-d1366f519d7b");
    EXPECT_FLOAT_EQ(LogStatistics::GetPlayTotalTime(), 3);

    // An online record sends itself and runs the pass.
    setOnline(true);
    LogStatistics::sendLogWithLoginSuccess("orvel", true);
    waitAnswered(sandbox::Role::Stat, "appsta.js", 2);
    waitAnswered(sandbox::Role::PlayCount, "accumulator_ext.php");
    auto sent = sessions(sandbox::Role::Stat);
    std::sort(sent.begin(), sent.end());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], kTime + "#login#type=orvel$yn=yes");
    EXPECT_EQ(sent[1].rfind(kTime + "#v#vid=c007a299", 0), 0u);
    EXPECT_TRUE(rows().empty());
}

// A report whose reply reaches the main loop but is dropped there unhandled (as a loop that
// is reset between tests drops it) is no longer counted as on its way.
TEST_F(OfflineQueueTest, ReplyDroppedUnhandledEndsTheReport)
{
    base::RunLoop::main().drain();
    LogStatistics::sendLogWithOpenSearch("v1");
    EXPECT_FALSE(testsupport::reportsAnswered());
    // Not run: the loop is only looked at until the reply is posted to it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (base::RunLoop::main().nextDueIn() != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(base::RunLoop::main().nextDueIn(), 0);
    base::RunLoop::main().reset();
    EXPECT_TRUE(testsupport::reportsAnswered());
    EXPECT_EQ(seen(sandbox::Role::Stat, "appsta.js").size(), 1u);
}
