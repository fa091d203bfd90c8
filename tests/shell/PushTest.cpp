// Push messages: the token and its registration with the user's tags, payloads received in
// front (asked about in an alert) and at launch or resume (opened at once), every kind's
// screen, and the notice for content this version cannot play.
#include "tests/shell/RouterShellTest.h"

#include "app/model/OVLiveChannelInfo.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/PushVideoTag.h"
#include "platform/ui/AlertView.h"

using namespace shelltest;

namespace {

// Builds on the router fixture, so outcome() reports which screen a push opened and puts the home
// tab back in place after each read.
class PushTest : public RouterShellTest {
protected:
    // Gives the payload shape the tests share: an aps object holding the alert, plus the type. The
    // alert may be a string, an object with a body, or any other value.
    static base::Value payload(const std::string& type, const std::string& id, const base::Value& alert = "消息")
    {
        base::Value p{{"aps", {{"alert", alert}}}, {"type", type}};
        // An empty id leaves the key out, which is how the cases that carry neither an id nor a
        // url are built.
        if (!id.empty())
            p["id"] = id;
        return p;
    }

    // The push opened through the screen in front, as the launch or a resume opens it.
    std::string open(const base::Value& p)
    {
        // pushSingleResource receives only the id, so the whole payload is placed on
        // remoteNotiUserInfo before the call. outcome() then reads and clears what opened.
        app->remoteNotiUserInfo = p;
        app->pushSingleResource(base::getString(p, "id"));
        return outcome();
    }

    // The opened-push records kept since the last call.
    std::vector<std::string> openedPushes() { return taken("#openpush#"); }

    // Collects, in request order, the sandbox server's requests whose role is "push". Each send of
    // the token shows up here as a put followed by a replace.
    std::vector<sandbox::RequestRecord> registrations()
    {
        std::vector<sandbox::RequestRecord> out;
        for (const auto& r : server->requests())
            if (r.role == "push")
                out.push_back(r);
        return out;
    }
};

TEST_F(PushTest, TheTokenIsRegisteredWithTheUsersTagsThenReplaced)
{
    startSandbox();
    base::Settings& settings = base::Settings::standard();
    // Value 2 lets the token be sent; the next test shows that with 1 nothing is registered.
    settings.setInt("kRemotePushNotification", 2);
    settings.setString("serverDate", "2026-12-14");
    // Five calls with the same tag make the counted channel appear in getPushSPTag as "SP:1_10",
    // so the registration below can carry it.
    for (int i = 0; i < 5; ++i)
        PushVideoTag::setVideoTag("p_1_10", false);
    ASSERT_EQ(PushVideoTag::getPushSPTag(), "SP:1_10");

    // The length argument keeps the embedded zero byte, which a plain C string would end at. The
    // six bytes become twelve lowercase hex digits in app->token.
    app->didRegisterForRemoteNotificationsWithDeviceToken(std::string("\xab\x01\x00\xff\x10\x20", 6));
    EXPECT_EQ(app->token, "ab0100ff1020");
    // savedTag is written only once the server accepts, so this waits for both requests.
    ASSERT_TRUE(waitFor([&] { return !settings.getString("savedTag").empty(); }));
    auto sent = registrations();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].param("method"), "put");
    EXPECT_EQ(sent[1].param("method"), "replace");
    EXPECT_EQ(sent[0].param("token"), "ab0100ff1020");
    // No operator and no region: no empty item between the commas.
    const std::string tags = "D:apple,C:20001,2026-12-14,VER:7.0.1,SP:1_10";
    EXPECT_EQ(sent[0].param("tags"), tags);
    EXPECT_EQ(sent[1].param("tags"), tags);
    EXPECT_EQ(settings.getString("savedTag"), tags);
    // The counted channel starts again once the server has it.
    EXPECT_EQ(PushVideoTag::getPushSPTag(), "");

    // A refused registration keeps the counts and the tags saved before.
    for (int i = 0; i < 5; ++i)
        PushVideoTag::setVideoTag("p_1_20", false);
    // A region setting is added so the next registration's tags differ: it appears as an L: item
    // right after the C: item.
    settings.setString("PushAddress", "L:北京");
    server->setFault("/push/register", sandbox::Fault{.status = 500});
    app->sendToken();
    // The fourth push request having a status means its refused answer has arrived. The short
    // advance lets that reply be handled before the checks.
    ASSERT_TRUE(waitFor([&] { return registrations().size() == 4 && registrations()[3].status != 0; }));
    advance(0.1);
    EXPECT_EQ(registrations()[3].param("tags"), "D:apple,C:20001,L:北京,2026-12-14,VER:7.0.1,SP:1_20");
    EXPECT_EQ(PushVideoTag::getPushSPTag(), "SP:1_20");
    EXPECT_EQ(settings.getString("savedTag"), tags);
}

// Each attempt here lacks one condition: a token too short, an empty token, pushes switched off
// with value 1, and finally no network. None of them may reach the server.
TEST_F(PushTest, NoRegistrationWithoutAUsableTokenANetworkOrPushesOn)
{
    startSandbox();
    base::Settings& settings = base::Settings::standard();
    settings.setInt("kRemotePushNotification", 2);
    app->didRegisterForRemoteNotificationsWithDeviceToken("\x01\x02\x03\x04"); // 8 digits
    app->didRegisterForRemoteNotificationsWithDeviceToken("");
    settings.setInt("kRemotePushNotification", 1);
    // Sixteen bytes is long enough, but the setting is 1 at this point.
    app->didRegisterForRemoteNotificationsWithDeviceToken(std::string(16, '\x7f'));
    settings.setInt("kRemotePushNotification", 2);
    // With the setting back at 2, only the unreachable network stops sendToken.
    net::Reachability::setOverride(net::Reachability::NotReachable);
    app->sendToken();
    advance(0.5);
    EXPECT_TRUE(registrations().empty());
}

TEST_F(PushTest, InFrontAPushIsAskedAboutAndTheAnswerActsOnItsOwnPayload)
{
    // The first alert is an object, and its body becomes the alert message. The uppercase "VIDEO"
    // of the second is still handled as a video in front.
    app->pushInfo(payload("video", "v1", base::Value{{"body", "第一条"}}));
    app->pushInfo(payload("VIDEO", "v2", "第二条"));
    // Alerts are not shown at once; they appear after a one-second step, one per payload.
    EXPECT_TRUE(alerts().empty());
    advance(1.0);
    ASSERT_EQ(alerts().size(), 2u);
    EXPECT_EQ(alerts()[0]->tag(), 2014);
    EXPECT_EQ(alerts()[0]->title(), "澜屿视频推送");
    EXPECT_EQ(alerts()[0]->message(), "第一条");
    EXPECT_EQ(LogStatistics::launchAppType, 1);

    // Closing the second alert drops the second payload, not the newest one kept.
    app->pushInfo(payload("video", "v3", "第三条"));
    advance(1.0);
    // The second alert belongs to v2. Answering it with button 0 drops v2 from pushNotiArray,
    // leaving v1 and the newer v3.
    auto second = alerts()[1];
    app->alertViewClickedButtonAtIndex(*second, 0);
    second->dismissWithClickedButtonIndex(0, false);
    ASSERT_EQ(app->pushNotiArray.size(), 2u);
    EXPECT_EQ(app->pushNotiArray[0]["id"], "v1");
    EXPECT_EQ(app->pushNotiArray[1]["id"], "v3");

    // "收看" on the first opens exactly it, 0.3 s later, through the screen in front.
    auto first = alerts()[0];
    // Button 1 accepts. The screen opens only after the 0.3 s step, and the payload opened is the
    // one tied to that alert, not the newest kept.
    app->alertViewClickedButtonAtIndex(*first, 1);
    first->dismissWithClickedButtonIndex(1, false);
    advance(0.3);
    EXPECT_EQ(outcome(), "push vod: prepareVodPlayInfo {\"type\":\"video\",\"videoId\":\"v1\",\"from\":\"push\"}");
    EXPECT_EQ(app->pushTagID, "v1");
    ASSERT_EQ(app->pushNotiArray.size(), 1u);
    auto opened = openedPushes();
    ASSERT_EQ(opened.size(), 1u);
    // The opened-push record carries the id in the form id=v1.
    EXPECT_NE(opened[0].find("id=v1"), std::string::npos);
}

TEST_F(PushTest, EachKindInFrontGetsItsAlert)
{
    // tag is the alert tag expected for each kind. message is the alert text, which for a
    // non-string alert is the app's format-error text.
    struct Case {
        base::Value payload;
        long tag; // 0: no alert
        std::string message;
    } cases[] = {
        {payload("live", "11"), 2014, "消息"},
        {payload("liveroom", "r1"), 2014, "消息"},
        {payload("focus", "t1"), 2021, "消息"},
        {base::Value{{"aps", {{"alert", "页面"}}}, {"type", "web"}, {"url", "http://w.example/"}}, 2021, "页面"},
        // a text push's alert shows no message of its own
        {payload("text", "x1", "快讯正文"), 2020, ""},
        {payload("video", "v1", 5), 2014, "推送格式error"},
        // neither id nor url: kept, not handled
        {payload("video", ""), 0, ""},
    };
    // Each case is answered with button 0 before the next, so exactly one alert is visible when
    // checked.
    for (auto& c : cases) {
        SCOPED_TRACE(c.payload.dump());
        app->pushInfo(c.payload);
        advance(1.0);
        if (c.tag == 0) {
            EXPECT_TRUE(alerts().empty());
            continue;
        }
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0]->tag(), c.tag);
        EXPECT_EQ(alerts()[0]->message(), c.message);
        answer(0);
    }
}

TEST_F(PushTest, AcceptingATextPushOpensItsMessage)
{
    // Accepting sets the text screen's main text to the alert string and empties pushNotiArray.
    app->pushInfo(payload("text", "x1", "台风快讯"));
    advance(1.0);
    ASSERT_EQ(alerts().size(), 1u);
    answer(1);
    advance(0.3);
    EXPECT_EQ(outcome(), "push text: setMainText 台风快讯");
    EXPECT_TRUE(app->pushNotiArray.empty());
}

TEST_F(PushTest, EveryKindOpensItsScreen)
{
    // Two stored channel rows let live pushes resolve to a channel id. The cases show ids "12" and
    // "zixun" reaching cid12, and "zz" reaching the row titled zz.
    auto chinese = row<OVLiveChannelInfo>();
    chinese->setTitle("info");
    chinese->setChannelId("cid12");
    auto named = row<OVLiveChannelInfo>();
    named->setTitle("zz");
    named->setChannelId("cidzz");
    // Takes the payload by value and returns it with a url added, so each case builds its own
    // payload.
    auto withUrl = [](base::Value p, const std::string& url) {
        p["url"] = url;
        return p;
    };
    struct Case {
        base::Value payload;
        std::string expected;
    } cases[] = {
        {payload("Video", "v1"),
         "push vod: prepareVodPlayInfo {\"type\":\"video\",\"videoId\":\"v1\",\"from\":\"push\"}"},
        {payload("live", "12"), "live tab: setLiveFrom 2; setLiveChannelId cid12"},
        {payload("live", "zixun"), "live tab: setLiveFrom 2; setLiveChannelId cid12"},
        {payload("live", "zz"), "live tab: setLiveFrom 2; setLiveChannelId cidzz"},
        {payload("lianbo", "t1"),
         "push topic: preparePlayTopicVideInfo {\"type\":\"lianbo\",\"videoId\":\"t1\",\"from\":\"push\"}"},
        {payload("liveroom", ""), ""},
        {withUrl(payload("liveroom", "r1", base::Value{{"body", ""}}), "http://s.example/r.m3u8"),
         "present full: setStyle 2; setPlayObject {\"type\":\"liveroom\",\"videoId\":\"r1\",\"url\":\"http://s.example/"
         "r.m3u8\",\"from\":\"push\",\"title\":\"\"}; setGuid nil"},
        // only a web address is played
        {withUrl(payload("vrlive", "r2", "VR"), "rtmp://s.example/x"),
         "present full: setStyle 0; setPlayObject {\"type\":\"vrlive\",\"videoId\":\"r2\",\"url\":\"\",\"from\":"
         "\"push\",\"title\":\"VR\"}; setGuid nil"},
        {withUrl(payload("web", "w1"), "https://w.example/a"),
         "push web: setContentModel {\"aps\":{\"alert\":"
         "\"消息\"},\"type\":\"web\",\"id\":\"w1\",\"url\":"
         "\"https://w.example/a\"}"},
        {withUrl(payload("web", "w2"), "javascript:alert(1)"), ""},
        {withUrl(payload("web", "w3"), "file:///etc/passwd"), ""},
        {payload("text", "x1", base::Value{{"body", ""}}), ""},
    };
    // Each case goes through open(), so every kind is opened directly, without an alert.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload.dump());
        EXPECT_EQ(open(c.payload), c.expected);
    }
    // The fake context starts at "unset"; an empty value shows that routing set the log channel id
    // to empty.
    EXPECT_EQ(context->logChannelId, "");
}

TEST_F(PushTest, ALaunchOrResumePushOpensOnceTheTabRootExistsWithoutAnAlert)
{
    // No tab root yet: looked at again every second.
    auto tabs = app->tabViewController;
    // With no tab root and the app resuming from the background, pushes are held rather than asked
    // about in alerts.
    app->tabViewController.reset();
    host->window()->setRootViewController(screen());
    app->isAppRunningInBack = true;
    app->pushInfo(payload("video", "v9"));
    app->pushInfo(payload("video", "v10"));
    advance(3.0);
    EXPECT_TRUE(alerts().empty());

    // Once the tab root is restored, the held push does not open within the first second but does
    // by 2.5 s. Only the newest held payload, v10, opens, and it is recorded once.
    app->tabViewController = tabs;
    app->setRootViewController();
    host->settle();
    advance(1.0);
    EXPECT_EQ(outcome(), "");
    advance(1.5);
    EXPECT_EQ(outcome(), "push vod: prepareVodPlayInfo {\"type\":\"video\",\"videoId\":\"v10\",\"from\":\"push\"}");
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(openedPushes().size(), 1u);

    // Launched by a payload without an id: nothing opens.
    app->isAppRunningInBack = false;
    // A launch push without an id opens nothing, and the launch flag is cleared afterwards.
    app->isLaunch = true;
    app->pushInfo(base::Value{{"type", "web"}, {"url", "http://w.example/"}});
    advance(3.0);
    EXPECT_EQ(outcome(), "");
    EXPECT_FALSE(app->isLaunch);
}

TEST_F(PushTest, OpeningAPushClosesTheStoreSheetFirst)
{
    // The sheet is presented on the home navigation and kept on app->storeProductVC, the state a
    // shown store page leaves.
    auto sheet = ui::ViewController::make<services::StoreProductViewController>();
    homeNav()->presentViewController(sheet, false);
    app->storeProductVC = sheet;
    host->settle();
    app->remoteNotiUserInfo = payload("video", "v1");
    app->pushSingleResource(std::string("v1"));
    advance(0.5);
    host->settle();
    // The sheet is closed and forgotten, and the video screen is pushed.
    EXPECT_FALSE(app->storeProductVC);
    EXPECT_EQ(outcome(), "push vod: prepareVodPlayInfo {\"type\":\"video\",\"videoId\":\"v1\",\"from\":\"push\"}");
}

TEST_F(PushTest, UnsupportedContentIsToldOnceAndAwakenMessagesAreRecorded)
{
    // A type the app does not know gets alert tag 2016 with the not-supported text, shown after
    // only 0.1 s.
    app->pushInfo(payload("hologram", "h1"));
    advance(0.1);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->tag(), 2016);
    EXPECT_EQ(alerts()[0]->message(), "亲，您当前版本暂不支持该内容播放");
    // Another one while that alert shows: no second alert.
    app->pushInfo(payload("hologram", "h2"));
    advance(0.1);
    EXPECT_EQ(alerts().size(), 1u);
    // Answering clears isAlertShow, so a later unsupported push may show the notice again.
    answer(0);
    EXPECT_FALSE(app->isAlertShow);
    // each is recorded as opened
    EXPECT_EQ(openedPushes().size(), 2u);

    // An awaken push stores its url as pushID. It is not kept in pushNotiArray and shows no alert,
    // but it is still recorded as opened.
    app->pushNotiArray = base::Value::array();
    app->pushInfo(base::Value{{"type", "awaken"}, {"url", "http://a.example/"}});
    EXPECT_EQ(app->pushID, "http://a.example/");
    EXPECT_TRUE(app->pushNotiArray.empty());
    EXPECT_EQ(openedPushes().size(), 1u);
    EXPECT_TRUE(alerts().empty());
}

TEST_F(PushTest, TheSystemHandsPushesOverInFrontAndOnATap)
{
    auto& notifications = services::UserNotifications::shared();
    // The app becomes the delegate so the system's foreground and tap deliveries reach it.
    notifications.setDelegate(app);
    notifications.setApplicationIconBadgeNumber(2);
    // A foreground delivery clears the icon badge and, after a second, is asked about in one
    // alert, as pushInfo is.
    notifications.deliverRemoteNotification(payload("video", "v1"), services::UserNotifications::Delivery::Foreground);
    host->settle();
    EXPECT_EQ(notifications.journal().back(), "presented 7");
    EXPECT_EQ(notifications.applicationIconBadgeNumber(), 0);
    advance(1.0);
    EXPECT_EQ(alerts().size(), 1u);
    answer(0);

    app->isAppRunningInBack = true;
    // A tap while the app resumes from the background opens the video without an alert within 1.6
    // s.
    notifications.deliverRemoteNotification(payload("video", "v2"), services::UserNotifications::Delivery::Response);
    advance(1.6);
    EXPECT_EQ(outcome(), "push vod: prepareVodPlayInfo {\"type\":\"video\",\"videoId\":\"v2\",\"from\":\"push\"}");

    // Registering hands the token over.
    base::Settings::standard().setInt("kRemotePushNotification", 2);
    // Registering with the setting at 2 leaves a 64-character hex token on the app.
    notifications.registerForRemoteNotifications();
    host->settle();
    EXPECT_EQ(app->token.size(), 64u);
}

} // namespace
