// Every record kind in its template: golden texts of the records as stored offline, the
// escaping of the record's separators, and the base parameters a record goes out with.
#include "tests/stats/StatsTest.h"
#include "platform/base/Json.h"

#include "app/foundation/AppBundle.h"
#include "app/stats/ActionLogInfo.h"
#include "app/stats/CollectVideoInfo.h"
#include "app/stats/DownloadLogInfo.h"
#include "app/stats/OVPlayContinueLog.h"
#include "app/stats/OpenPushLogInfo.h"
#include "app/stats/PageLogInfo.h"
#include "app/stats/RSSLogInfo.h"
#include "app/stats/ShareLogInfo.h"
#include "app/stats/StatisticsRecord.h"
#include "app/stats/VideoLogInfo.h"
#include "platform/base/Settings.h"
#include "platform/base/UrlCoding.h"

using namespace statstest;

namespace {

// The fixture adds nothing to StatsTest; it only names the suite.
class RecordKindsTest : public StatsTest { };

} // namespace

// storedRecord runs each call offline, so the record is stored instead of sent, and its stored
// session text must be kTime followed by the record template "#kind#key=value$key=value…".
TEST_F(RecordKindsTest, EachKindInItsTemplate)
{
    // Records that take their editor channel from state show e9 (h5 video, continuesplay, ts).
    // Records given their own editor channel show that value instead (e1, e2).
    state->echannelId = "e9";
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string expected;
    };
    const Case cases[] = {
        {"openpush",
         [] {
             auto i = std::make_shared<OpenPushLogInfo>();
             i->setLogInfoWithID("v100", "video");
             LogStatistics::sendLogWithOpenPush(i);
         },
         "#openpush#id=v100$type=video"},
        {"opensearch", [] { LogStatistics::sendLogWithOpenSearch("v7"); }, "#opensearch#id=v7$type=video"},
        {"sub",
         [] {
             auto i = std::make_shared<RSSLogInfo>();
             i->setLogInfoWithType("wm", true, "w12", "澜屿自媒体");
             LogStatistics::sendLogWithRSS(i);
         },
         "#sub#type=wm$sub=yes$id=w12$title=澜屿自媒体"},
        {"v",
         [] {
             auto i = std::make_shared<VideoLogInfo>();
             i->initData();
             i->ID = "g1";
             i->channel = "100-200";
             i->name = "t";
             i->lengthType = "s";
             // Worked numbers: 12.345 prints as pdur=12.35, ynwait 2.5 as ynw=2.50, and the
             // channel "100-200" as chid=100_200.
             i->playTime = 12.345f;
             i->playType = "lv";
             i->BN = "2";
             i->editorChannelID = "e1";
             i->ynwait = 2.5;
             LogStatistics::sendLogWithVideoInfo(i);
         },
         "#v#vid=g1$chid=100_200$title=t$vtype=s$pdur=12.35$ptype=lv$op=no$yn=no$sp=$bn=2$echid=e1$tag=$vlen=$ynw=2.50$"
         "wmid=$wmname="},
        {"v h5", [] { LogStatistics::sendLogH5VideoInfoWithId("h9", "", ""); },
         "#v#vid=h9$chid=$title=$vtype=$pdur=0$ptype=h5$op=$yn=$sp=$bn=$echid=e9$tag=$vlen=$ynw=$wmid=$wmname="},
        {"od",
         [] {
             auto i = std::make_shared<DownloadLogInfo>();
             // The true passed at the send makes the download record's type audio.
             i->setLogInfoWithID("v3", "start", "片名", "p7");
             LogStatistics::sendLogWithDownloadInfo(i, true);
         },
         "#od#done=start$id=v3$title=片名$page=p7$type=audio"},
        {"continuesplay",
         [] {
             auto i = std::make_shared<OVPlayContinueLog>();
             // The argument order is type, dur, num: "61" becomes dur and "4" becomes num. The
             // empty item leaves chid empty.
             i->setContinueInfoWithWithVideo(LogItem(base::Value::object()), "picPlayer", "61", "4");
             LogStatistics::sendLogWithContinueInfo(i);
         },
         "#continuesplay#type=picPlayer$num=4$dur=61$chid=$echid=e9"},
        {"action (fresh object)", [] { LogStatistics::sendLogWithAction(std::make_shared<ActionLogInfo>()); },
         "#action#id=$act=$page="},
        {"page",
         [] {
             auto i = std::make_shared<PageLogInfo>();
             i->pageID = "ch_1";
             i->title = "首页";
             i->type = "ch";
             i->ref = "push";
             i->tag = "x";
             i->dur = "8";
             LogStatistics::sendLogWithPage(i);
         },
         "#page#id=ch_1$title=首页$type=ch$ref=push$tag=x$dur=8"},
        {"login", [] { LogStatistics::sendLogWithLoginSuccess("orvel", false); }, "#login#type=orvel$yn=no"},
        {"register", [] { LogStatistics::sendLogWithRegisterSuccess("phone", true); }, "#register#type=phone$yn=yes"},
        {"ts",
         [] {
             auto i = std::make_shared<ShareLogInfo>();
             i->setShareLogInfoWithPlatformType("weixin", true, LogItem(base::Value{{"id", "d5"}}), "p2");
             LogStatistics::sendLogWithShareLogInfo(i);
         },
         "#ts#id=d5$share=weixin$yn=yes$page=p2$echid=e9$chid=$wmid="},
        {"store",
         [] {
             auto i = std::make_shared<CollectVideoInfo>();
             i->setCollectInfoWithvideoId("v8", "e2", "1-2", "w3", false, "vod");
             LogStatistics::sendLogWithCollectInfo(i);
         },
         "#store#id=v8$yn=no$page=vod$echid=e2$chid=1-2$wmid=w3"},
        {"end (background)",
         [] {
             // A start 35.2 s before now and a play total of 12 give odur=35.20 and pdur=12.00.
             LogStatistics::startAppTime = base::Clock::current().now() - 35.2;
             LogStatistics::totalPlayTime = 12;
             LogStatistics::savedLogWithEnterBackground();
         },
         "#end#odur=35.20$pdur=12.00"},
        {"separators escaped",
         [] {
             auto i = std::make_shared<PageLogInfo>();
             i->pageID = "a#b";
             // Each separator and % itself are percent-escaped: # to %23, $ to %24, = to %3D, @ to
             // %40, % to %25. Spaces are left as they are.
             i->title = "50% $off = a@b";
             LogStatistics::sendLogWithPage(i);
         },
         "#page#id=a%23b$title=50%25 %24off %3D a%40b$type=$ref=$tag=$dur="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(storedRecord(c.call), kTime + c.expected);
    }
}

// Escaped values read back exactly once a reader percent-decodes them.
TEST_F(RecordKindsTest, EscapedValuesDecodeToTheOriginal)
{
    // "100%" and "%23" check that % is escaped too; otherwise "%23" would decode back to "#". An
    // empty value stays empty.
    for (std::string value : {"a#b$c=d@e", "100%", "%23", "plain 文字", ""}) {
        SCOPED_TRACE(value);
        std::string escaped = StatisticsRecord::escapeValue(value);
        for (char c : std::string("#$=@"))
            EXPECT_EQ(escaped.find(c), std::string::npos);
        EXPECT_EQ(base::urlDecode(escaped), value);
    }
    // The second argument escapes extra characters as well: ":" becomes %3A.
    EXPECT_EQ(StatisticsRecord::escapeValue("a:b", ":"), "a%3Ab");
}

TEST_F(RecordKindsTest, LaunchRecordEntryKindsAndLocation)
{
    struct Case {
        int type;
        const char* id;
        const char* expected;
    } cases[] = {
        {0, "", "#in#type=direct$status=off$systz=open$loc="},
        {1, "", "#in#type=push$status=off$systz=open$loc="},
        {7, "", "#in#type=push$status=off$systz=open$loc="},
        {2, "com.tencent.", "#in#type=outside$id=qzone$status=off$systz=open$loc="},
        {2, "com.tencent.qqmusic", "#in#type=outside$id=$status=off$systz=open$loc="},
        {2, "com.sina.weibo", "#in#type=outside$id=weibo$status=off$systz=open$loc="},
        {2, "opensearch", "#in#type=outside$id=opensearch$status=off$systz=open$loc="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + std::to_string(c.type));
        LogStatistics::launchAppType = c.type;
        LogStatistics::launchAppID = c.id;
        EXPECT_EQ(storedRecord([&] { LogStatistics::sendLogWithLaunchApp(c.type, base::Value::object()); }),
                  kTime + c.expected);
        // Sending the launch record resets the launch type to 0 every time.
        EXPECT_EQ(LogStatistics::launchAppType, 0);
    }

    // The location: pretty JSON escaped as a query component, nothing of it a separator.
    DeviceInfo::setPushStateSource([] { return true; });
    base::Value place = {{"City", "北京市"}, {"Name", "A#1 $=@"}};
    std::string text = storedRecord([&] { LogStatistics::sendLogWithLaunchApp(0, place); });
    DeviceInfo::setPushStateSource(nullptr);
    const std::string head = kTime + "#in#type=direct$status=off$systz=close$loc=";
    ASSERT_EQ(text.rfind(head, 0), 0u) << text;
    const std::string loc = text.substr(head.size());
    // The pretty JSON holds spaces and newlines, and these must come out escaped together with the
    // separators.
    EXPECT_EQ(loc.find_first_of("#$=@ \n"), std::string::npos) << loc;
    auto decoded = base::urlDecode(loc);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(base::parseJson(*decoded), place);
}

TEST_F(RecordKindsTest, ChannelPathOfThePlayRecord)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"100", "100"}, {"a-b--c", "a_b_c"}, {"-b", "_b"}, {"a-", "a"}, {"12766_100-200", "12766_100_200"},
    };
    for (const auto& [channel, path] : cases)
        EXPECT_EQ(LogStatistics::GetVideoChannelID(channel), path) << channel;
}

// Online, a record goes out at once with the base parameters of the device and user.
TEST_F(RecordKindsTest, SentWithTheBaseParameters)
{
    // Push setting 2 with a token makes pid the token (see PidAndUpdateFlag below).
    base::Settings::standard().setInt("kRemotePushNotification", 2);
    state->token = "tok123";
    LogStatistics::sendLogWithOpenSearch("v7");
    waitAnswered(sandbox::Role::Stat, "appsta.js");
    auto lines = seen(sandbox::Role::Stat, "appsta.js");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].method, "GET");
    std::string expected = "datatype=videoapp&mos=" + DeviceInfo::GetMobileOS()
        + "&softversion=" + AppBundle::shortVersion() + "&publishid=20001&userkey=" + DeviceInfo::GetUserKey() + "&ua="
        + DeviceInfo::GetUserDevice() + "&logintime=" + DeviceInfo::GetLoginTime() + "&uid=" + DeviceInfo::GetUSerID()
        + "&openudid=" + DeviceInfo::GetOpenUDID() + "&re=" + DeviceInfo::GetDeviceScreen() + "&isupdate=0&sp=unknown";
    // idac is appended only when the device provides one, so the expected query follows the same
    // rule.
    if (auto idac = DeviceInfo::getIDAC())
        expected += "&idac=" + *idac;
    // net=wifi comes from the reachability override set in the fixture. The session is the same
    // text an offline call would store.
    expected += "&userid=&pid=tok123&net=wifi&session=" + kTime + "#opensearch#id=v7$type=video";
    EXPECT_EQ(apitest::queryText(lines[0]), expected);
    // A record sent online leaves no stored row.
    EXPECT_TRUE(rows().empty());
}

TEST_F(RecordKindsTest, PidAndUpdateFlag)
{
    auto& settings = base::Settings::standard();
    struct Case {
        int push;
        const char* token;
        const char* update;
        const char* pid;
        const char* isupdate;
    } cases[] = {
        {2, "tok", "1", "tok", "1"},
        {1, "tok", "", "", "0"},
        {2, "", "0", "", "0"},
        {0, "tok", "", "", "0"},
    };
    for (const auto& c : cases) {
        settings.setInt("kRemotePushNotification", c.push);
        state->token = c.token;
        // An empty case removes the key, so the absent-value path is tested too.
        if (*c.update)
            settings.setString("isUpdateUser", c.update);
        else
            settings.remove("isUpdateUser");
        EXPECT_EQ(LogStatistics::getPid(), c.pid);
        EXPECT_EQ(LogStatistics::getIsUpdate(), c.isupdate);
    }
}

// The end record on going to the background is stored even online and marks the end as
// made; the stay and the play time run from the start of the use.
TEST_F(RecordKindsTest, EndRecordStoredOnBackgroundEvenOnline)
{
    LogStatistics::initLaunchApp();
    LogStatistics::UpdateTotalPlayTime(12);
    // A 35.25 s advance gives odur=35.25, and the row's time is 35 s past kTime.
    advance(35.25);
    LogStatistics::savedLogWithEnterBackground();
    EXPECT_TRUE(state->isSendEndLog);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0], "appsta.js|wifi|2023-11-15+06:13:55#end#odur=35.25$pdur=12.00");
    // The end record is stored but not sent, even though the fixture is online.
    EXPECT_TRUE(seen(sandbox::Role::Stat, "appsta.js").empty());
}
