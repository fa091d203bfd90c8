// The detail page's actions on its video: keeping it offline by network and setting, the
// mobile-network warning, favourites and their records, following its author and the
// share button.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/accounts/OVLoginManager.h"
#include "app/api/ApiHosts.h"
#include "app/api/CommonNetwork.h"
#include "app/model/OVChannelInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/Statistics.h"
#include "app/offline/QDDownloadManager.h"
#include "app/playing/OVVodPlayerViewController.h"
#include "app/playing/OVVodTableHeadView.h"
#include "app/playing/OVVodVideoToolView.h"
#include "app/playing/OVVodWeMediaView.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVNavController.h"
#include "app/shell/RouterScreens.h"
#include "platform/base/Json.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/playing/VodScreenTest.h"
#include "tests/support/AppRecords.h"
#include "tests/support/SandboxLogin.h"

namespace {

// A sandbox account that follows nobody yet.
constexpr const char* kActionsAuthor = "1001";

// The player's loading overlay, switched by the test.
class VodActionsLoadingLayer : public playertest::RecordingControlLayer {
public:
    bool activityIsLogoShow() const override { return loading; }
    bool loading = false;
};

class VodActionsTest : public VodScreenTest {
protected:
    void SetUp() override
    {
        VodScreenTest::SetUp();
        PlayerControlLayer::setMaker([this] {
            auto layer = std::make_shared<VodActionsLoadingLayer>();
            loadingLayer = layer;
            return layer;
        });
        startSandbox();
        host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current());
    }

    void TearDown() override
    {
        for (const auto& alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        if (page && page->hasPlayerView())
            page->playerView()->deallocObject();
        page.reset();
        nav.reset();
        host.reset();
        OVLoginManager::shareInstance()->clearLoginGuard();
        VodScreenTest::TearDown();
    }

    // A video with a file to keep offline (or none), its author and its share address.
    std::shared_ptr<OVVideoInfo> video(const std::string& guid, bool withFile = true)
    {
        base::Value dict = base::Value::object();
        dict["guid"] = guid;
        dict["name"] = "名" + guid;
        dict["title"] = "标题" + guid;
        dict["memberType"] = "video";
        if (withFile) {
            base::Value file = base::Value::object();
            file["useType"] = "mp4500k";
            file["mediaUrl"] = "http://127.0.0.1:9/v/" + guid + ".mp4";
            file["filesize"] = 2048;
            dict["videoFiles"] = base::Value::array({file});
        }
        auto info = OVVideoInfo::saveTopicVideoInfo(dict, "", "");
        info->setWe_id(kActionsAuthor);
        info->setWe_name("澜屿号");
        info->setMUrl("http://m.example/" + guid);
        info->setSearchPath("100-200");
        return info;
    }

    // A page showing the video in a navigation controller on the headless window.
    void show(const std::shared_ptr<OVVideoInfo>& shown)
    {
        page = ui::ViewController::make<OVVodPlayerViewController>();
        nav = std::make_shared<OVNavController>(page);
        host->window()->setRootViewController(nav);
        host->settle();
        page->playInfo = shown;
        page->guid = shown->guid();
        context->playVideo = shown;
        page->showPlayingVideoStateForToolView();
    }

    void tap(const std::shared_ptr<ui::Button>& button)
    {
        button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    }
    std::shared_ptr<ui::Button> followButton()
    {
        return page->vodTableView()->vodHeadView()->weMediaView->followButton;
    }

    std::string notice() { return testsupport::takeNotice(); }

    // Statistics records of a kind holding the field, kept or already sent.
    size_t records(const std::string& kind, const std::string& field)
    {
        return testsupport::statRecords(server.get(), kind, field);
    }
    size_t actions(const std::string& id) { return records("action", "id=" + id + "$"); }
    // Recommendation logs of an operation, with their act.
    std::vector<std::string> operations(const std::string& operation)
    {
        return testsupport::operationActs(server.get(), operation);
    }
    // Runs what falls due in the next half second, then waits until the reports on their way
    // have been answered.
    void settle()
    {
        runUntil([] { return false; }, 0.5);
        EXPECT_TRUE(waitFor(testsupport::reportsAnswered));
    }

    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<OVVodPlayerViewController> page;
    std::shared_ptr<OVNavController> nav;
    std::shared_ptr<VodActionsLoadingLayer> loadingLayer;
};

} // namespace

// Every way of keeping a video offline: the network and the mobile-network setting, the
// warning accepted before or answered now, and the engine's answer.
TEST_F(VodActionsTest, DownloadsByNetworkSettingWarningAndAnswer)
{
    enum Answer { None, Cancel, Continue };
    struct Case {
        const char* name;
        int network;
        bool allowNetCache;
        bool acceptedBefore;
        Answer answer;
        bool hasFile;
        const char* notice;
        bool queued;
        size_t downloadRecords;
    };
    const Case cases[] = {
        {"wifi", 2, false, false, None, true, OVVodPlayerViewController::kDownloadQueued, true, 1},
        {"wifi, no file", 2, true, false, None, false, OVVodPlayerViewController::kDownloadRefused, false, 0},
        {"mobile, setting off", 1, false, false, None, true, OVVodPlayerViewController::kDownloadWaitsForWiFi, true, 0},
        {"mobile, setting off, no file", 1, false, false, None, false, OVVodPlayerViewController::kDownloadRefused,
         false, 0},
        {"mobile, accepted before", 1, true, true, None, true, OVVodPlayerViewController::kDownloadWarning, true, 1},
        {"mobile, accepted before, no file", 1, true, true, None, false, OVVodPlayerViewController::kDownloadRefused,
         false, 0},
        {"mobile, warning cancelled", 1, true, false, Cancel, true, "", false, 0},
        {"mobile, warning continued", 1, true, false, Continue, true, OVVodPlayerViewController::kDownloadQueued, true,
         1},
        {"mobile, warning continued, no file", 1, true, false, Continue, false,
         OVVodPlayerViewController::kDownloadRefused, false, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string guid = "d" + std::to_string(n++);
        app->networkStatus = c.network;
        app->isHasAlertInWWLAN = c.acceptedBefore;
        settings().setBool("allowNetCache", c.allowNetCache);
        show(video(guid, c.hasFile));
        auto manager = QDDownloadManager::sharedQDDownloadManager();
        manager->isAutoDownLoad = true;
        const size_t cacheBefore = actions("cache");
        tap(page->toolView()->downLoadButton);

        auto alerts = ui::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), c.answer == None ? 0u : 1u);
        if (c.answer != None) {
            EXPECT_EQ(alerts[0]->title(), "");
            EXPECT_EQ(alerts[0]->message(), OVVodPlayerViewController::kDownloadWarning);
            EXPECT_TRUE(app->isAlertShow);
            // nothing leaves before the answer
            settle();
            EXPECT_TRUE(operations("download").empty());
            EXPECT_EQ(notice(), "");
            alerts[0]->pressButton(c.answer == Continue ? 1 : 0);
            EXPECT_FALSE(app->isAlertShow);
            EXPECT_EQ(app->isHasAlertInWWLAN, c.answer == Continue);
        }
        EXPECT_EQ(notice(), c.notice);
        EXPECT_FALSE(manager->isAutoDownLoad);
        EXPECT_FALSE(manager->startDownload);
        auto row = OVSccVideoInfo::getsccVideoByGuid(guid, OVSccVideoInfo::kCache);
        EXPECT_EQ(static_cast<bool>(row), c.queued);
        if (row) {
            // waiting, or already taken up by the download engine
            EXPECT_LE(row->downloadState(), OVSccVideoInfo::kDownloading);
        }
        EXPECT_EQ(page->toolView()->downLoadButton->isSelected(), c.queued);
        settle();
        EXPECT_EQ(actions("cache"), cacheBefore + 1);
        EXPECT_EQ(records("od", "id=" + guid + "$"), c.downloadRecords);
        EXPECT_EQ(operations("download").size(), c.queued ? 1u : 0u);
        server->clearRequests();
        for (const auto& r : Statistics::findAll())
            OrvelDB::context().deleteObject(r);
        // the engine is idle again for the next case, with no banner of its own waiting
        if (auto running = manager->currentDownload())
            QDDownloadManager::removeDownload(running);
        ui::TopMessage::reset();
    }
}

// A video already kept, or no network: the tap is counted and nothing else happens.
TEST_F(VodActionsTest, ACachedVideoOrNoNetworkSendsTheTapAlone)
{
    auto kept = video("kept");
    ASSERT_TRUE(OVSccVideoInfo::cacheVideoInfo(kept, OVSccVideoInfo::kWaiting));
    show(kept);
    EXPECT_TRUE(page->toolView()->downLoadButton->isSelected());
    tap(page->toolView()->downLoadButton);
    show(video("offline"));
    setNetwork(net::Reachability::NotReachable);
    tap(page->toolView()->downLoadButton);
    setNetwork(net::Reachability::ReachableViaWiFi);
    EXPECT_EQ(notice(), "");
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_FALSE(OVSccVideoInfo::getsccVideoByGuid("offline", OVSccVideoInfo::kCache));
    EXPECT_EQ(OVSccVideoInfo::getAllCacheSccInfos().size(), 1u);
    runUntil([&] { return actions("cache") >= 2; });
    settle();
    EXPECT_EQ(actions("cache"), 2u);
    EXPECT_EQ(records("od", "id="), 0u);
    EXPECT_TRUE(operations("download").empty());
}

// The mobile-network warning comes back until it is accepted once; then it stays away for
// the run and the notice warns instead.
TEST_F(VodActionsTest, TheWarningShowsUntilContinueOncePerRun)
{
    app->networkStatus = 1;
    settings().setBool("allowNetCache", true);
    show(video("w1"));
    for (long answer : {0L, 0L, 1L}) {
        tap(page->toolView()->downLoadButton);
        auto alerts = ui::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        alerts[0]->pressButton(answer);
        advance(ui::AlertView::kDismissDuration);
    }
    EXPECT_EQ(notice(), OVVodPlayerViewController::kDownloadQueued);
    // the engine takes w1 up at once; its address answers nothing, and the engine's banner
    // saying so is not the next tap's
    runUntil([&] {
        auto banner = ui::TopMessage::current();
        return banner && banner->text() == QDDownloadManager::kResourceErrorMessage;
    });
    ui::TopMessage::reset();
    show(video("w2"));
    tap(page->toolView()->downLoadButton);
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_EQ(notice(), OVVodPlayerViewController::kDownloadWarning);
    EXPECT_EQ(OVSccVideoInfo::getAllCacheSccInfos().size(), 2u);
}

// Neither the engine nor an open warning keeps a page that has gone.
TEST_F(VodActionsTest, ThePageIsReleasedAfterARefusedDownloadOrWhileItsWarningIsOpen)
{
    show(video("r1", false));
    tap(page->toolView()->downLoadButton);
    EXPECT_EQ(notice(), OVVodPlayerViewController::kDownloadRefused);
    std::weak_ptr<OVVodPlayerViewController> refused = page;
    page->playerView()->deallocObject();
    page.reset();
    nav.reset();
    host->window()->setRootViewController(nullptr);
    EXPECT_TRUE(refused.expired());

    app->networkStatus = 1;
    settings().setBool("allowNetCache", true);
    show(video("r2"));
    tap(page->toolView()->downLoadButton);
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    std::weak_ptr<OVVodPlayerViewController> waiting = page;
    page->playerView()->deallocObject();
    page.reset();
    nav.reset();
    host->window()->setRootViewController(nullptr);
    EXPECT_TRUE(waiting.expired());
    // answered after the page went: accepted for the run, nothing queued
    ui::AlertView::visibleAlerts()[0]->pressButton(1);
    EXPECT_TRUE(app->isHasAlertInWWLAN);
    EXPECT_TRUE(OVSccVideoInfo::getAllCacheSccInfos().empty());
}

// The favourite button flips with the store; its records leave except for a feed item, and
// the editor channel only for a channel video not opened from a search.
TEST_F(VodActionsTest, FavouritesWithAndWithoutANetworkAndTheirRecords)
{
    app->echannelId = "ech9";
    auto shown = video("f1");
    shown->setIsChannelVideo(true);
    show(shown);
    auto button = page->toolView()->collectButton;

    setNetwork(net::Reachability::NotReachable);
    tap(button);
    EXPECT_FALSE(button->isSelected());
    EXPECT_FALSE(OVSccVideoInfo::isCollectVideo(shown));
    setNetwork(net::Reachability::ReachableViaWiFi);

    tap(button);
    EXPECT_TRUE(button->isSelected());
    EXPECT_TRUE(OVSccVideoInfo::isCollectVideo(shown));
    EXPECT_EQ(notice(), "收藏成功");
    tap(button);
    EXPECT_FALSE(button->isSelected());
    EXPECT_FALSE(OVSccVideoInfo::isCollectVideo(shown));
    EXPECT_EQ(notice(), "取消收藏");
    // counted once every report on its way has been answered
    const auto come = [&](const std::function<bool()>& done) {
        EXPECT_TRUE(runUntil([&] { return done() && testsupport::reportsAnswered(); }));
    };
    come([&] { return records("store", "id=f1$") >= 2; });
    EXPECT_EQ(records("store", "id=f1$yn=yes$"), 1u);
    EXPECT_EQ(records("store", "id=f1$yn=no$"), 1u);
    EXPECT_EQ(records("store", "echid=ech9$chid=100-200$wmid=1001"), 2u);
    come([&] { return operations("collection").size() >= 2 && actions("collect") >= 2; });
    auto acts = operations("collection");
    std::sort(acts.begin(), acts.end());
    EXPECT_EQ(acts, (std::vector<std::string>{"no", "yes"}));
    EXPECT_EQ(actions("collect"), 2u);

    // opened from a search: no editor channel
    page->isFromSearch = true;
    tap(button);
    EXPECT_EQ(notice(), "收藏成功");
    come([&] { return records("store", "id=f1$yn=yes$") >= 2; });
    EXPECT_EQ(records("store", "echid=$chid=100-200"), 1u);

    // while the play context holds a feed item the favourite is kept without records
    auto feed = OrvelDB::context().create<OVHomeInfo>(OVHomeInfo::kEntityName);
    feed->setMeb_guid("f1");
    context->playVideo = feed;
    come([&] { return operations("collection").size() >= 3; });
    server->clearRequests();
    tap(button);
    EXPECT_FALSE(OVSccVideoInfo::isCollectVideo(shown));
    EXPECT_EQ(notice(), "取消收藏");
    settle();
    EXPECT_EQ(records("store", "id=f1$yn=no$"), 0u);
    EXPECT_TRUE(operations("collection").empty());
}

// Follow taps wait for the network, the record, the player and the request under way; the
// server's answer for the signed-in user sets the button, its last entry deciding.
TEST_F(VodActionsTest, FollowIsIgnoredWhileBusyAndTheServerDecidesTheButton)
{
    show(video("a1"));
    auto follow = followButton();
    page->isSubscribeReq = true;
    tap(follow);
    page->isSubscribeReq = false;
    page->playerView();
    loadingLayer->loading = true;
    tap(follow);
    loadingLayer->loading = false;
    setNetwork(net::Reachability::NotReachable);
    tap(follow);
    setNetwork(net::Reachability::ReachableViaWiFi);
    settle();
    EXPECT_EQ(records("action", "id=wemedia_sub$"), 0u);
    EXPECT_FALSE(OVLoginManager::shareInstance()->isChecking);

    // nobody signed in: not followed, and the server is not asked
    follow->setSelected(true);
    page->checkWeMediaSubscribeRelation();
    EXPECT_FALSE(follow->isSelected());

    struct Reply {
        const char* json;
        bool followed;
    };
    const Reply replies[] = {
        {R"({"weMediaList": [{"followed": 1}, {"followed": 0}]})", false},
        {R"({"weMediaList": [{"followed": 0}, {"followed": "1"}]})", true},
        {R"({"weMediaList": [{"followed": true}, 7]})", false},
        {R"({"weMediaList": []})", false},
        {R"({"weMediaList": {"followed": 1}})", false},
        {"[]", false},
    };
    for (const Reply& r : replies) {
        follow->setSelected(!r.followed);
        page->afterFromNetCheck(base::parseJson(r.json));
        EXPECT_EQ(follow->isSelected(), r.followed) << r.json;
    }
    follow->setSelected(true);
    page->afterFromNetCheck(std::nullopt);
    EXPECT_FALSE(follow->isSelected());

    // signed in: follow, and the server's check agrees
    ASSERT_NO_FATAL_FAILURE(testsupport::signInSandboxPhone([this](const auto& pred) { return runUntil(pred); }));
    tap(follow);
    EXPECT_TRUE(page->isSubscribeReq);
    tap(follow); // one request at a time
    ASSERT_TRUE(runUntil([&] { return !page->isSubscribeReq; }));
    EXPECT_TRUE(follow->isSelected());
    EXPECT_EQ(notice(), "订阅成功");
    follow->setSelected(false);
    page->checkWeMediaSubscribeRelation();
    EXPECT_TRUE(runUntil([&] { return follow->isSelected(); }));
    runUntil([&] { return actions("wemedia_sub") >= 1; });
    settle();
    EXPECT_EQ(actions("wemedia_sub"), 1u);
    size_t subscribes = 0;
    for (const auto& r : server->requests())
        subscribes += r.path == "api/subscribe" && r.param("weMediaID") == kActionsAuthor && r.param("operate") == "1";
    EXPECT_EQ(subscribes, 1u);

    // a check answered after the page moved to another author is dropped
    page->checkWeMediaSubscribeRelation();
    auto other = video("a2");
    other->setWe_id("wm-other");
    page->playInfo = other;
    follow->setSelected(false);
    settle();
    EXPECT_FALSE(follow->isSelected());
}

// The author row's picture and name open the author's page.
TEST_F(VodActionsTest, TheDetailButtonOpensTheAuthorsPage)
{
    show(video("p1"));
    tap(page->vodTableView()->vodHeadView()->weMediaView->detailButton);
    host->settle();
    auto top = std::dynamic_pointer_cast<RouterStandInScreen>(nav->topViewController());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->calls(), (std::vector<std::string>{std::string("initWithWeMediaId ") + kActionsAuthor}));
    runUntil([&] { return actions("wemedia") >= 1; });
    EXPECT_EQ(actions("wemedia"), 1u);
}

// The share button needs an address of more than 4 characters on the record, besides the
// base screen's own test of the current item.
TEST_F(VodActionsTest, TheShareButtonAtFourAndFiveCharacters)
{
    auto feed = OrvelDB::context().create<OVHomeInfo>(OVHomeInfo::kEntityName);
    feed->setMeb_guid("s1");
    feed->setMeb_mUrl("http://m.example/s1");
    for (const char* address : {"abcd", "abcde"}) {
        auto shown = video("s1");
        shown->setMUrl(address);
        show(shown);
        context->playVideo = feed;
        tap(page->toolView()->shareButton);
    }
    runUntil([&] { return actions("share") >= 1; });
    settle();
    EXPECT_EQ(actions("share"), 1u);
}
