// Version update alerts (forced and optional, with the later choice), their answers, and
// the push alerts' answers.
#include "tests/shell/StartUpShellTest.h"

#include "app/api/UpdateInfo.h"
#include "app/shell/OVTabController.h"
#include "platform/ui/AlertView.h"

using namespace shelltest;

namespace {

// The fixture stores "7.3.0" as the latest version and installs the tab root, so update replies
// are compared with 7.3.0 and a tab controller view exists for the forced layer.
class UpdateAlertTest : public ShellStartTest {
protected:
    void SetUp() override
    {
        ShellStartTest::SetUp();
        base::Settings::standard().setString("LatestVersion", "7.3.0");
        app->setRootViewController();
        host->settle();
    }

    // The alert's message is expected to be the tips followed by each content line, joined with
    // newlines.
    static std::shared_ptr<UpdateInfo> update(const std::string& version, bool forced)
    {
        auto info = std::make_shared<UpdateInfo>();
        info->showTips = true;
        info->version = version;
        info->forceState = forced;
        info->tips = "新版本上线";
        info->contents = {"更快", "更稳", "夜间模式"};
        return info;
    }

    // True once the first-login flag for 7.3.0 has been set to 1.
    bool versionSeen() { return base::Settings::standard().getInt("bFirstLogin7.3.0") == 1; }
};

TEST_F(UpdateAlertTest, AForcedUpdateBlocksTheApplicationAndOpensTheStore)
{
    // Traced: 7.10.0 is newer than the stored 7.3.0 and forced, so one alert with tag 2012 appears
    // and a blocking layer is added over the tab controller's view.
    app->handleUpdateInfo(update("7.10.0", true));
    host->settle();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->tag(), 2012);
    EXPECT_EQ(alerts()[0]->title(), "发现新版本7.10.0");
    EXPECT_EQ(alerts()[0]->message(), "新版本上线\n更快\n更稳\n夜间模式");
    ASSERT_TRUE(app->forceUpdateLayer);
    EXPECT_EQ(app->forceUpdateLayer->superview(), app->getCurrentTabController()->view());
    EXPECT_TRUE(app->isAlertShow);
    EXPECT_EQ(app->serverVersion(), "7.10.0");
    EXPECT_TRUE(versionSeen());
    // While an alert of the application shows, no second one.
    app->handleUpdateInfo(update("7.10.0", true));
    EXPECT_EQ(alerts().size(), 1u);

    // Answering opens one URL and clears isAlertShow, but the layer stays in place, so the
    // application remains blocked.
    answer(0);
    EXPECT_EQ(services::UrlOpener::shared().openedURLs().size(), 1u);
    EXPECT_FALSE(app->isAlertShow);
    EXPECT_TRUE(app->forceUpdateLayer->superview());
}

TEST_F(UpdateAlertTest, AnOptionalUpdateCanWaitADay)
{
    // Numeric comparison: 7.10.0 is newer than 7.3.0, 7.2.0 is not.
    app->handleUpdateInfo(update("7.2.0", false));
    EXPECT_TRUE(alerts().empty());
    EXPECT_TRUE(versionSeen());
    app->handleUpdateInfo(update("7.10.0", false));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->tag(), 2013);
    // Answering with button 1 sends new_ver/no and stores UpdateNextTime as "YES", which holds
    // back the next alert.
    answer(1);
    EXPECT_EQ(actions(), std::vector<std::string>{"new_ver/no@"});
    EXPECT_EQ(base::Settings::standard().getString("UpdateNextTime"), "YES");
    EXPECT_FALSE(app->isAlertShow);

    // 86000 seconds is still within a day of 86400, so no alert; 401 more make 86401 and the alert
    // returns.
    advance(86000);
    app->handleUpdateInfo(update("7.10.0", false));
    EXPECT_TRUE(alerts().empty());
    advance(401);
    app->handleUpdateInfo(update("7.10.0", false));
    ASSERT_EQ(alerts().size(), 1u);
    answer(0);
    EXPECT_EQ(actions(), std::vector<std::string>{"new_ver/yes@"});
    EXPECT_EQ(services::UrlOpener::shared().openedURLs().size(), 1u);

    // No reply, or one that offers nothing: no alert, the version still counts as seen.
    base::Settings::standard().remove("bFirstLogin7.3.0");
    app->handleUpdateInfo(nullptr);
    EXPECT_TRUE(versionSeen());
    EXPECT_TRUE(alerts().empty());
}

TEST_F(UpdateAlertTest, PushAlertAnswers)
{
    auto payload = [](const char* text, const char* type, const char* id) {
        return base::Value{{"aps", {{"alert", {{"body", text}}}}}, {"type", type}, {"id", id}};
    };
    // Three payloads with distinct bodies; the second's type is upper case and is expected to come
    // out lower case in pushType.
    app->pushNotiArray.push_back(payload("一", "video", "1"));
    app->pushNotiArray.push_back(payload("二", "VIDEO", "2"));
    app->pushNotiArray.push_back(payload("三", "video", "3"));
    std::vector<std::string> opened;
    app->pushSingleResourceHandler = [&](const std::string& id) { opened.push_back(id); };
    services::UserNotifications::shared().setApplicationIconBadgeNumber(3);

    // "关闭" drops the newest kept payload.
    app->showAlertwithDic({{"message", "三"}, {"tag", 2014}, {"title", "ignored"}});
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->title(), "澜屿视频推送");
    answer(0);
    EXPECT_EQ(app->pushNotiArray.size(), 2u);
    EXPECT_EQ(actions(), std::vector<std::string>{"push/no@"});
    EXPECT_EQ(services::UserNotifications::shared().applicationIconBadgeNumber(), 0);

    // "收看" opens the payload whose text is the alert's, after 0.3 s.
    app->showAlertwithDic({{"message", "二"}, {"tag", 2014}});
    answer(1);
    EXPECT_EQ(app->pushType, "video");
    EXPECT_EQ(app->pushID, "2");
    EXPECT_TRUE(opened.empty());
    // The resource handler runs only once the 0.3 s delay has passed, and the opened payload is
    // removed from the list.
    advance(0.3);
    EXPECT_EQ(opened, std::vector<std::string>{"2"});
    EXPECT_EQ(app->pushNotiArray.size(), 1u);
    EXPECT_EQ(actions(), std::vector<std::string>{"push/yes@"});
    EXPECT_TRUE(versionSeen());

    // A text push carries no text of its own: it matches the message shown.
    app->pushNotiArray.push_back({{"type", "text"}, {"id", "7"}});
    // Opened after the same delay and removed, leaving only the first payload in the list.
    app->pushControlOptionWithMessage("快讯");
    advance(0.3);
    EXPECT_EQ(opened.back(), "7");
    ASSERT_EQ(app->pushNotiArray.size(), 1u);
    EXPECT_EQ(app->pushNotiArray[0]["id"], "1");
}

} // namespace
