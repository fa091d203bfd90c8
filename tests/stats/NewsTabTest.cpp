// The news tab's two streams: their own parameter sets, their records, the news-app
// switch, and the way each goes (GET or POST, at once or stored).
#include "tests/stats/StatsTest.h"
#include "platform/base/Json.h"

#include "app/api/iPhoneConfigure.h"
#include "app/foundation/AppBundle.h"

using namespace statstest;

namespace {

// TearDown empties the remote configuration before the base teardown runs, so the news-app switch
// set by one test does not reach the next.
class NewsTabTest : public StatsTest {
protected:
    void TearDown() override
    {
        iPhoneConfigure::shareInstance()->setConfigureData(base::Value::array());
        StatsTest::TearDown();
    }

    static void newsAppSwitch(int funCode)
    {
        // A single newsStatistics entry with ratio 1. Going by the tests below, funCode 1 turns
        // the news-app records on and funCode 0 turns them off.
        iPhoneConfigure::shareInstance()->setConfigureData(
            base::Value::array({{{"name", "newsStatistics"}, {"funCode", std::to_string(funCode)}, {"ratio", "1"}}}));
    }

    static std::vector<std::string> keysOf(const sandbox::RequestRecord::Pairs& pairs)
    {
        std::vector<std::string> keys;
        // Keys are kept in request order with duplicates left in, so the comparison checks both
        // the set of keys and their order.
        for (const auto& [k, v] : pairs)
            keys.push_back(k);
        return keys;
    }
};

} // namespace

TEST_F(NewsTabTest, ParameterSetsOfTheTwoStreams)
{
    // The switch is on, so the news-app launch record is sent.
    newsAppSwitch(1);
    LogStatistics::sendLaunchAppLogForNewsApp("2023-11-15+06:13:17");
    LogStatistics::sendADClickLog("3", "ad1", "ch2");
    // Both streams are waited for: the news-app record on the Stat host and the ad click on the
    // Stat2 host.
    waitAnswered(sandbox::Role::Stat, "appsta.js");
    waitAnswered(sandbox::Role::Stat2, "appsta.js");

    // Both streams share this key order. The idfa key appears only when getIDAC is true.
    std::vector<std::string> keys = {"datatype",  "mos",   "softversion", "publishid", "userkey", "ua",
                                     "logintime", "uname", "sver",        "sig",       "isupdate"};
    if (DeviceInfo::getIDAC())
        keys.push_back("idfa");
    keys.push_back("net");
    keys.push_back("session");

    auto app = seen(sandbox::Role::Stat, "appsta.js");
    ASSERT_EQ(app.size(), 1u);
    EXPECT_EQ(app[0].method, "GET");
    EXPECT_EQ(keysOf(app[0].query), keys);
    EXPECT_EQ(app[0].param("datatype"), "newsapp");
    EXPECT_EQ(app[0].param("softversion"), "5.4.0");
    EXPECT_EQ(app[0].param("publishid"), "4002");
    EXPECT_EQ(app[0].param("sver"), "V1");
    EXPECT_EQ(app[0].param("sig"), DeviceInfo::GetNewsAppSigValue());
    // The session is the given time followed by the entry part.
    EXPECT_EQ(app[0].param("session"), "2023-11-15+06:13:17#in#type=direct$status=off$loc=");

    auto sdk = seen(sandbox::Role::Stat2, "appsta.js");
    ASSERT_EQ(sdk.size(), 1u);
    EXPECT_EQ(sdk[0].method, "POST");
    EXPECT_EQ(keysOf(sdk[0].form), keys);
    EXPECT_EQ(formValue(sdk[0], "datatype"), "news_sdk");
    EXPECT_EQ(formValue(sdk[0], "softversion"), AppBundle::shortVersion());
    EXPECT_EQ(formValue(sdk[0], "publishid"), "53004");
    EXPECT_EQ(formValue(sdk[0], "sig"), DeviceInfo::GetNewsSDKSigValue());
    EXPECT_EQ(formValue(sdk[0], "net"), "wifi");
    // The ad click goes out as news_sdk under the app's own version, with kTime as the session
    // prefix.
    EXPECT_EQ(formValue(sdk[0], "session"), kTime + "#adclick#loc=3$id=ad1$ch=ch2");
}

TEST_F(NewsTabTest, NewsSDKRecords)
{
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* method;
        std::string expected;
    };
    // Each case names the method its stored row must have, which decides GET or POST later, and
    // the exact session.
    const Case cases[] = {
        {"entry", [] { LogStatistics::sendLaunchAppLogForNewsSDK(); }, "newssdk_get",
         kTime + "#in#type=direct$status=off$loc="},
        {"page", [] { LogStatistics::sendNewsSDKPageLog("p1", "ch", "r", "t", "b", "s", "si", "editor", "tok"); },
         "newssdk_get", kTime + "#page#id=p1$type=ch$ref=r$tag=t$blt=b$sw=s$simid=si$reftype=editor$rToken=tok"},
        {"duration, type before id", [] { LogStatistics::sendNewsSDKPageDurLogInfo("p1", "ch", "12"); }, "newssdk_get",
         kTime + "#duration#type=ch$id=p1$sec=12"},
        {"ad shown, empty position", [] { LogStatistics::sendADPVLog("", "ad1", "c:2", true); }, "newssdk_post",
         kTime + "#adinfo#ainfo=:ad1:c%3A2$first=yes"},
        {"ad tapped", [] { LogStatistics::sendADClickLog("4", "ad$1", ""); }, "newssdk_post",
         kTime + "#adclick#loc=4$id=ad%241$ch="},
        {"list items",
         [] {
             // Each list item becomes its own pageinfo record, and the records are joined by "@".
             // A missing rToken leaves it empty, the string index "2" is written like a number,
             // and "a:b" and "x@y" are escaped to %3A and %40.
             LogStatistics::sendPageInfoLog(base::Value::array(
                 {{{"listId", "l1"}, {"index", 0}, {"refType", "editor"}, {"channelId", "c1"}, {"rToken", "t1"}},
                  {{"listId", "l2"}, {"index", 1}, {"refType", "ai"}, {"channelId", "c1"}},
                  {{"listId", "a:b"}, {"index", "2"}, {"refType", "ai"}, {"channelId", "c1"}, {"rToken", "x@y"}}}));
         },
         "newssdk_post",
         kTime + "#pageinfo#pinfo=l1:0:editor:c1$rToken=t1@" + kTime + "#pageinfo#pinfo=l2:1:ai:c1$rToken=@" + kTime
             + "#pageinfo#pinfo=a%3Ab:2:ai:c1$rToken=x%40y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts offline with an empty store, so exactly the row from its own call is
        // compared as method|network|session.
        setOnline(false);
        for (const auto& r : Statistics::findAll())
            OrvelDB::context().deleteObject(r);
        OrvelDB::save();
        c.call();
        EXPECT_EQ(rows(), std::vector<std::string>{std::string(c.method) + "|offline|" + c.expected});
    }

    // Nothing for no list items.
    for (const auto& r : Statistics::findAll())
        OrvelDB::context().deleteObject(r);
    OrvelDB::save();
    // An empty list stores no record.
    LogStatistics::sendPageInfoLog(base::Value::array());
    EXPECT_TRUE(rows().empty());
}

// The stay in the news tab and the end of use of the news-app stream are stored at once,
// also online; the news-app records follow the remote switch.
TEST_F(NewsTabTest, EndRecordsStoredAndTheNewsAppSwitch)
{
    LogStatistics::sendLaunchAppLogForNewsSDK();
    advance(42.5);
    LogStatistics::sendEndAppLogForNewsSDK();
    // The news-SDK stay record is stored even while online. The 42.5 seconds advanced are written
    // with two decimals as 42.50.
    EXPECT_EQ(rows(), std::vector<std::string>{"newssdk_get|wifi|2023-11-15+06:14:02#end#odur=42.50"});

    for (int funCode : {0, 1}) {
        SCOPED_TRACE(funCode);
        newsAppSwitch(funCode);
        for (const auto& r : Statistics::findAll())
            OrvelDB::context().deleteObject(r);
        OrvelDB::save();
        // The start time is set ten seconds back, so each end record carries odur=10.00.
        LogStatistics::startAppTime = clock->now() - 10;
        // Going to the background stores a news-app end row only when funCode is 1. The appsta.js
        // end row with pdur is stored in both passes.
        LogStatistics::savedLogWithEnterBackground();
        std::vector<std::string> expected;
        if (funCode == 1)
            expected.push_back("newsapp|wifi|2023-11-15+06:14:02#end#odur=10.00");
        expected.push_back("appsta.js|wifi|2023-11-15+06:14:02#end#odur=10.00$pdur=0.00");
        EXPECT_EQ(rows(), expected);
    }

    // Switched off, the launch record goes but no news-app launch record follows it.
    newsAppSwitch(0);
    LogStatistics::sendLogWithLaunchApp(0, base::Value::object());
    advance(3);
    // With the switch off, the launch record and the stored rows can finish without any news-app
    // launch record.
    EXPECT_TRUE(waitFor(testsupport::reportsAnswered));
    newsAppSwitch(1);
    LogStatistics::sendLogWithLaunchApp(0, base::Value::object());
    advance(3);
    // Five requests, which the six counted below reach once the rest have arrived.
    waitAnswered(sandbox::Role::Stat, "appsta.js", 5);
    std::vector<std::string> datatypes;
    for (const auto& r : seen(sandbox::Role::Stat, "appsta.js"))
        datatypes.push_back(r.param("datatype") + " " + r.param("session").substr(19, 10));
    std::sort(datatypes.begin(), datatypes.end());
    // Two launch records, the news-app launch record 3 s after the second, and the
    // stored rows the passes sent (news-SDK stay, news-app end, end record).
    EXPECT_EQ(datatypes.size(), 6u);
    EXPECT_EQ(std::count(datatypes.begin(), datatypes.end(), "newsapp #in#type=d"), 1);
    EXPECT_EQ(std::count(datatypes.begin(), datatypes.end(), "videoapp #in#type=d"), 2);
    // The stored rows were all delivered and deleted.
    EXPECT_TRUE(rows().empty());
}

// Offline, a posted record waits as "newssdk_post" and leaves by POST on the second
// host; a GET record as "newssdk_get" and leaves by GET.
TEST_F(NewsTabTest, StoredNewsSDKRowsKeepTheirMethod)
{
    setOnline(false);
    LogStatistics::sendADClickLog("1", "a", "c");
    LogStatistics::sendNewsSDKPageDurLogInfo("p", "ch", "3");
    // Two rows wait: the ad click under newssdk_post and the duration record under newssdk_get.
    EXPECT_EQ(rows().size(), 2u);
    setOnline(true);
    // A resend pass delivers each row by its stored method, to the matching host.
    LogStatistics::readLog();
    waitAnswered(sandbox::Role::Stat2, "appsta.js");
    waitAnswered(sandbox::Role::Stat, "appsta.js");
    EXPECT_EQ(sessions(sandbox::Role::Stat2), std::vector<std::string>{kTime + "#adclick#loc=1$id=a$ch=c"});
    EXPECT_EQ(sessions(sandbox::Role::Stat), std::vector<std::string>{kTime + "#duration#type=ch$id=p$sec=3"});
    // The row keeps the network it was stored with.
    EXPECT_EQ(seen(sandbox::Role::Stat2, "appsta.js")[0].param("net"), "offline");
    EXPECT_TRUE(rows().empty());
}
