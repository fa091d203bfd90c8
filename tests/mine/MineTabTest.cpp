// The user's own tab in the five-tab root against the sandbox: what each appearance reads and
// asks for, answers that come late, the web-page section, every tap's screen and event, the
// counters and the floating audio entry.
#include "tests/mine/MineTest.h"

#include "app/accounts/OVLoginView.h"
#include "app/accounts/RegisterTextFieldView.h"
#include "app/accounts/OVLoginViewController.h"
#include "app/api/CommonNetwork.h"
#include "app/mine/FeedBackViewController.h"
#include "app/mine/OVMineHeadView.h"
#include "app/mine/OVMineSubscribeCell.h"
#include "app/mine/OVMineTableView.h"
#include "app/mine/OVMineViewController.h"
#include "app/mine/OVMySubscribeViewController.h"
#include "app/mine/OVSettingViewController.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/offline/OVCacheViewController.h"
#include "app/offline/OVCollectViewController.h"
#include "app/offline/OVSeenViewController.h"
#include "app/shell/OVAudioEnterView.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/OVTabController.h"
#include "app/webpages/OVWebViewController.h"
#include "app/wemedia/OVWeMediaInfoViewController.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/TextField.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/gfx/TextMeasurer.h"
#include "sandbox/Server.h"
#include "tests/support/AppServices.h"
#include "tests/support/Ffmpeg.h"
#include "tests/support/Pictures.h"
#include "tests/support/SandboxLogin.h"

#include <filesystem>
#include <functional>
#include <optional>

using namespace minetest;

namespace {

// The background audio player as the shell sees it: playing or not.
class FakeAudio : public ShellAudioPlayer {
public:
    // isAudioPlaying and isAudioMode both read the one `playing` field, so a test flips a single
    // flag to make the shell see audio as active or idle.
    bool isAudioPlaying() const override { return playing; }
    bool isAudioPause() const override { return false; }
    bool isBgPause() const override { return false; }
    void setIsBgPause(bool) override { }
    void resume() override { }
    // stop clears `playing`, so once the shell stops the player, every later read in the same test
    // sees no audio.
    void stop() override { playing = false; }
    void auidoNetWorkChangedNeedToFail() override { }
    bool isAudioMode() const override { return playing; }
    bool isPlayDownLoadType() const override { return false; }
    // Public so tests set it directly; it starts false, so a tab opens with no audio playing
    // unless a test says otherwise.
    bool playing = false;
};

using Ids = std::vector<std::string>;

// Each test gets its own sandbox server and the fake audio player; `tab` and `nav` keep the opened
// tab and its navigation stack between helper calls, and closeTab drops them.
class MineTabTest : public MineTest {
protected:
    // The base SetUp runs first, then the audio player is installed, so the player is already in
    // place when a tab opens and its appearance reads the player.
    void SetUp() override
    {
        MineTest::SetUp();
        AppDelegate::setAudioPlayer(audio);
        startSandbox();
    }

    // The steps run roughly in reverse of SetUp: the tab is released while the app still exists,
    // then the player is cleared, then the server is stopped, and the base fixture goes last.
    void TearDown() override
    {
        closeTab();
        AppDelegate::setAudioPlayer(nullptr);
        if (server)
            testsupport::stopSandbox(server);
        MineTest::TearDown();
    }

    void startSandbox()
    {
        // A running server is stopped before a new one starts, so each restart begins without the
        // followed accounts, faults and recorded requests of the last one.
        if (server)
            testsupport::stopSandbox(server);
        // A null result from startSandbox fails the test here, before any helper dereferences
        // `server`.
        ASSERT_TRUE(server = testsupport::startSandbox());
    }

    // The five tabs in the window, the user's tab chosen.
    void openTab()
    {
        // The earlier tab's controllers are released first, so a second call never leaves two tab
        // roots alive at once.
        closeTab();
        OVMineViewController::install();
        auto tabs = testsupport::openTabRoot(*app, *host, OVTabBarViewController::Mine);
        ASSERT_TRUE(tabs);
        host->settle();
        // The selected tab is expected to be a navigation controller; if the cast fails, the test
        // stops before `nav` is used.
        nav = std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController());
        ASSERT_TRUE(nav);
        // as a tap on the tab would: its icon lit
        app->tabViewController->tabBarControllerDidSelect(*tabs, *nav);
        // The user's tab is the root of that navigation stack, so it is the front of
        // viewControllers, not the top.
        tab = std::dynamic_pointer_cast<OVMineViewController>(nav->viewControllers().front());
        ASSERT_TRUE(tab);
    }
    // The tab opened afresh on a phone, signed out, with an empty store and a fresh sandbox: true
    // once its four sections have come.
    bool openFreshTab(const std::string& mode)
    {
        // The order matters: profile, player, empty store, fresh sandbox and network are all set
        // before openTab, so the first appearance sees a signed-out phone.
        closeTab();
        useProfile(mode);
        AppDelegate::setAudioPlayer(audio);
        emptyStore();
        startSandbox();
        setNetwork(true);
        openTab();
        // All four sections means the web-page section has arrived beside the subscriptions,
        // feedback and settings sections. False if the tab, the server or the wait fails.
        return tab && server && runUntil([&] { return table()->sectionData.size() == 4; });
    }
    void closeTab()
    {
        // The fixture drops its own references before the app's tab controller, so nothing it
        // holds outlives the reset.
        tab.reset();
        nav.reset();
        if (app)
            app->tabViewController.reset();
    }
    // Leaves the tab for another screen and comes back.
    void reappear()
    {
        // Pushing a blank screen and popping it makes the tab disappear and appear again. This
        // triggers the per-appearance work the tests count, such as login checks and subscription
        // requests.
        nav->pushViewController(ui::ViewController::make<ui::ViewController>(), false);
        host->settle();
        nav->popViewControllerAnimated(false);
        host->settle();
    }
    void backToTab()
    {
        // Pops every screen a tap pushed, so the next case starts with the tab on top.
        nav->popToRootViewControllerAnimated(false);
        host->settle();
    }

    void settle(double clockSeconds = 0.5)
    {
        // The predicate never holds, so runUntil runs the clock for the whole clockSeconds and
        // lets late answers and animations land. Its result is ignored.
        runUntil([] { return false; }, clockSeconds);
    }
    // Every request of the path has been answered, and there are n of them.
    bool answered(sandbox::Role role, const std::string& path, size_t n)
    {
        // The count must match exactly. Example: with one held check, seen.size() is 1 but its
        // status is still 0, so this stays false until releaseHeld.
        auto seen = server->requests(role, path);
        if (seen.size() != n)
            return false;
        for (const auto& r : seen)
            if (r.status == 0)
                return false;
        return true;
    }
    // These count every request the current server has recorded, answered or not. Starting a new
    // sandbox brings them back to zero.
    size_t checks() { return server->requests(sandbox::Role::User, "api/checklogin").size(); }
    size_t subscriptionRequests() { return server->requests(sandbox::Role::Api, "api/subscribeWeMedia").size(); }
    size_t webRequests() { return server->requests(sandbox::Role::Api, "api/webRecommendInfo").size(); }
    void fault(sandbox::Role role, const std::string& path, const sandbox::Fault& f)
    {
        // The fault is keyed by role and path through rolePath and lasts only for the current
        // server.
        server->setFault(sandbox::rolePath(role, path), f);
    }

    // The sandbox's phone account signed in, with a session the server knows.
    void signIn()
    {
        // Signs in against the sandbox and waits with the fixture's runUntil, so the clock and the
        // answers advance together.
        testsupport::signInSandboxPhone([this](const auto& pred) { return runUntil(pred); });
    }
    // A stored user whose session the server has ended (or never knew).
    static void signInLapsed()
    {
        // The token is one the sandbox does not hold, so the Appearances test expects an online
        // check to answer 8002; until then the head shows the stored nickname.
        OVLoginUserInfo::saveCurrentLgoinUserInfo(
            {{"userId", "30012"}, {"token", "lapsed-session"}, {"uname", "u"}, {"nickname", "旧会话"}});
    }
    void follow(const std::string& id)
    {
        // A follow changes only the sandbox. The tab shows it after its next request, which is why
        // the tests call reappear after following.
        testsupport::followOnSandbox(id, true, [this](const auto& pred) { return runUntil(pred); });
    }
    // Subscriptions kept from an earlier visit.
    static void cacheSubscriptions(const Ids& ids)
    {
        // Each cached account is marked followed and named after its id, for example "号c1", and
        // the list is kept in the given order.
        base::Value list = base::Value::array();
        for (const auto& id : ids)
            list.push_back(base::Value{{"weMediaID", id}, {"name", "号" + id}, {"headPic", ""}, {"followed", 1}});
        OVWeMediaInfo::saveMyWeMediaInfo(list, OVWeMediaInfo::kMineSubscribe, std::nullopt);
    }
    static void emptyStore()
    {
        // The login user, subscription-account and video tables are all emptied and saved, so no
        // earlier case leaves a user, a cached list or counter rows behind.
        OrvelDB::context().truncate(OVLoginUserInfo::kEntityName);
        OrvelDB::context().truncate(OVWeMediaInfo::kEntityName);
        OrvelDB::context().truncate(OVSccVideoInfo::kEntityName);
        OrvelDB::save();
    }

    std::shared_ptr<OVMineTableView> table() { return tab->tableView(); }
    std::optional<Ids> shownSubscriptions()
    {
        // nullopt means the table holds no list at all, which differs from an empty list. The
        // signed-out cases expect nullopt.
        if (!table()->mySubscibes)
            return std::nullopt;
        Ids ids;
        for (const auto& a : *table()->mySubscibes)
            ids.push_back(a->weMediaID());
        return ids;
    }
    // A title-less button reads as "", so a missing title fails the comparison instead of
    // throwing.
    std::string headName() { return table()->mineHeadView()->userNamebutton->currentTitle().value_or(""); }
    // The rows' names, section by section.
    std::vector<Ids> menu()
    {
        // Sections and rows keep the table's own order, so a comparison also checks where the
        // web-page section sits.
        std::vector<Ids> out;
        for (const auto& section : table()->sectionData) {
            Ids names;
            for (const auto& row : section)
                names.push_back(row->rowName);
            out.push_back(names);
        }
        return out;
    }
    // Counted before and after a tap; the difference is how many times that event was sent.
    size_t actions(const std::string& id) { return records("id=" + id + "$").size(); }
    std::vector<std::string> counters()
    {
        std::vector<std::string> out;
        // One text per classify item in its own order. The Counters test expects history, cache
        // and favourites.
        for (const auto& item : tab->classifyView->itemsArray)
            out.push_back(item->countString());
        return out;
    }

    // The same player object is installed again by SetUp, openFreshTab and the picture test, so
    // setting `playing` reaches whichever tab is open.
    std::shared_ptr<FakeAudio> audio = std::make_shared<FakeAudio>();
    std::unique_ptr<sandbox::Server> server;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<OVMineViewController> tab;
};

// Built once by a lambda that runs at once: only the status is set to 500, so the path answers as
// a plain server failure.
const sandbox::Fault kBroken = [] {
    sandbox::Fault f;
    f.status = 500;
    return f;
}();

// ---- appearances --------------------------------------------------------------------------------

TEST_F(MineTabTest, Appearances)
{
    // setUp runs with the network on. `online` is the network state while the tab opens, and the
    // last two fields are exact request counts.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        bool online;
        // after the answers
        const char* head;
        bool signedIn;
        std::optional<Ids> subscriptions;
        size_t checks, subscriptionRequests;
    };
    const Case cases[] = {
        {"signed out", [] {}, true, "登录", false, std::nullopt, 0, 0},
        {"offline: the stored user and the cached subscriptions",
         [] {
             // Offline, no check is sent, so both counts are 0 and the lapsed stored user and its
             // cache show as signed in.
             signInLapsed();
             cacheSubscriptions({"c1", "c2", "c3"});
         },
         false, "旧会话", true, Ids{"c1", "c2", "c3"}, 0, 0},
        {"8002: signed out, the stored user gone",
         [] {
             // Online, the check answers 8002: the stored user is dropped, the cached list is not
             // shown, and no subscription request follows.
             signInLapsed();
             cacheSubscriptions({"c1"});
         },
         true, "登录", false, std::nullopt, 1, 0},
        {"-1: signed in, the subscriptions asked",
         [this] {
             // A 500 on the check leaves the signed-in user in place, and the subscriptions are
             // still asked for, once.
             signIn();
             follow("1001");
             follow("1002");
             fault(sandbox::Role::User, "api/checklogin", kBroken);
         },
         true, "钱塘江边的风", true, Ids{"1001", "1002"}, 1, 1},
        {"signed in online, three followed",
         [this] {
             // Followed as 1002, 1001, 1003, but the case expects 1001, 1002, 1003, so the shown
             // order does not follow the order of following.
             signIn();
             for (const char* id : {"1002", "1001", "1003"})
                 follow(id);
         },
         true, "钱塘江边的风", true, Ids{"1001", "1002", "1003"}, 1, 1},
        {"subscriptions failed: the cached ones",
         [this] {
             // The failed subscription request leaves the cached pair on screen.
             signIn();
             cacheSubscriptions({"c1", "c2"});
             fault(sandbox::Role::Api, "api/subscribeWeMedia", kBroken);
         },
         true, "钱塘江边的风", true, Ids{"c1", "c2"}, 1, 1},
        {"subscriptions empty: the cached ones",
         [this] {
             // Nothing is followed, so the sandbox's list is empty, and the four cached accounts
             // stay on screen.
             signIn();
             cacheSubscriptions({"c1", "c2", "c3", "c4"});
         },
         true, "钱塘江边的风", true, Ids{"c1", "c2", "c3", "c4"}, 1, 1},
    };
    // Every case rebuilds from an empty store and a fresh sandbox. The network is on during setUp
    // because signIn and follow talk to the sandbox.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closeTab();
        emptyStore();
        startSandbox();
        setNetwork(true);
        c.setUp();
        // The case's own network state is applied only after setUp and before the tab opens.
        setNetwork(c.online);
        openTab();
        // A case that expects zero requests passes this wait at once, so the settle below is what
        // gives its screen time to update.
        ASSERT_TRUE(runUntil([&] {
            return answered(sandbox::Role::User, "api/checklogin", c.checks)
                && answered(sandbox::Role::Api, "api/subscribeWeMedia", c.subscriptionRequests);
        }));
        settle();
        EXPECT_EQ(headName(), c.head);
        EXPECT_EQ(tab->loginUserInfo != nullptr, c.signedIn);
        EXPECT_EQ(table()->isLogin, c.signedIn);
        EXPECT_EQ(table()->mineHeadView()->loginAlertLabel->isHidden(), c.signedIn);
        EXPECT_EQ(shownSubscriptions(), c.subscriptions);
        EXPECT_EQ(checks(), c.checks);
        EXPECT_EQ(subscriptionRequests(), c.subscriptionRequests);
        EXPECT_EQ(OVLoginUserInfo::isLogin(), c.signedIn);
        // the first row: a plain row for fewer than three accounts signed in, else the strip
        auto first = table()->cellForRowAtIndexPath(*table(), ui::IndexPath(0, 0));
        auto strip = std::dynamic_pointer_cast<OVMineSubscribeCell>(first);
        const size_t shown = c.subscriptions ? c.subscriptions->size() : 0;
        // Examples: two followed while signed in gives a plain row; three gives the strip; signed
        // out gives the strip with nothing in it.
        EXPECT_EQ(strip != nullptr, !c.signedIn || shown >= 3);
        if (strip) {
            EXPECT_EQ(strip->subscribeViews.size(), c.signedIn ? 3u : 0u);
        }

        // the next appearance of a lapsed session asks nothing
        if (std::string(c.name).starts_with("8002")) {
            reappear();
            settle();
            EXPECT_EQ(checks(), 1u);
            EXPECT_EQ(headName(), "登录");
        }
    }
}

// Until the check answers, the head keeps its earlier look and a tap on it opens the login.
TEST_F(MineTabTest, BeforeTheCheckAnswersTheHeadKeepsItsLook)
{
    // The sign-in happens before the tab opens, but the held check keeps the tab from showing the
    // user until its answer comes.
    setNetwork(true);
    signIn();
    sandbox::Fault held;
    held.held = true;
    fault(sandbox::Role::User, "api/checklogin", held);
    openTab();
    // Waits only for the check to be recorded; its answer stays held.
    ASSERT_TRUE(runUntil([&] { return checks() == 1; }));
    settle(0.3);
    EXPECT_EQ(headName(), "登录");
    EXPECT_FALSE(tab->loginUserInfo);
    EXPECT_FALSE(table()->isLogin);
    // With loginUserInfo still null, the avatar tap follows the signed-out path and opens the
    // login screen.
    table()->mineHeadView()->userImgbutton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    host->settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<OVLoginViewController>(nav->topViewController()));
    backToTab();
    // The held check is released only after the tab is on top again, so its answer reaches a tab
    // that is visible.
    server->releaseHeld();
    ASSERT_TRUE(runUntil([&] { return tab->loginUserInfo != nullptr; }));
    EXPECT_EQ(headName(), "钱塘江边的风");
}

// A late answer to an older check never undoes what a newer one showed.
TEST_F(MineTabTest, TwoChecksAnsweredOutOfOrder)
{
    setNetwork(true);
    // The stored user is lapsed. Only the first check is held, because `times` is 1, and later
    // checks go through.
    signInLapsed();
    sandbox::Fault heldOnce;
    heldOnce.held = true;
    heldOnce.times = 1;
    fault(sandbox::Role::User, "api/checklogin", heldOnce);
    openTab();
    ASSERT_TRUE(runUntil([&] { return checks() == 1; }));
    // meanwhile the user signs in again and comes back to the tab
    signIn();
    follow("1001");
    reappear();
    ASSERT_TRUE(runUntil([&] { return answered(sandbox::Role::Api, "api/subscribeWeMedia", 1); }));
    settle(0.3);
    ASSERT_EQ(headName(), "钱塘江边的风");
    // the first check, for the lapsed session, answers 8002 last
    server->releaseHeld();
    ASSERT_TRUE(runUntil([&] { return answered(sandbox::Role::User, "api/checklogin", 2); }));
    settle();
    EXPECT_EQ(headName(), "钱塘江边的风");
    EXPECT_TRUE(tab->loginUserInfo);
    EXPECT_TRUE(table()->isLogin);
    // Only 1001 was followed, so the subscriptions from the newer answer are what must remain.
    EXPECT_EQ(shownSubscriptions(), (Ids{"1001"}));
}

// The same for the subscriptions: the older, shorter list arriving last is dropped.
TEST_F(MineTabTest, TwoSubscriptionRequestsAnsweredOutOfOrder)
{
    // Two accounts are followed before the first request, which is held. That request will answer
    // with the shorter list.
    setNetwork(true);
    signIn();
    follow("1001");
    follow("1002");
    sandbox::Fault heldOnce;
    heldOnce.held = true;
    heldOnce.times = 1;
    fault(sandbox::Role::Api, "api/subscribeWeMedia", heldOnce);
    openTab();
    ASSERT_TRUE(runUntil([&] { return subscriptionRequests() == 1; }));
    // The third follow plus reappear sends a second request. It answers at once with all three
    // accounts.
    follow("1003");
    reappear();
    ASSERT_TRUE(runUntil([&] { return shownSubscriptions() == Ids{"1001", "1002", "1003"}; }));
    // The held request now answers with the two-account list, after the three-account list has
    // been shown.
    server->releaseHeld();
    ASSERT_TRUE(runUntil([&] { return answered(sandbox::Role::Api, "api/subscribeWeMedia", 2); }));
    settle();
    EXPECT_EQ(shownSubscriptions(), (Ids{"1001", "1002", "1003"}));
    // The strip stays in place, because three accounts remain shown.
    EXPECT_TRUE(
        std::dynamic_pointer_cast<OVMineSubscribeCell>(table()->cellForRowAtIndexPath(*table(), ui::IndexPath(0, 0))));
}

// ---- the menu -----------------------------------------------------------------------------------

TEST_F(MineTabTest, Menu)
{
    // Single-row sections that every case shares, named by their row titles.
    const Ids subscriptions{"我的订阅"}, feedback{"吐槽提意见"}, settings{"设置"};
    struct Case {
        const char* name;
        bool review;
        std::optional<std::string> reply; // in place of the sandbox's own list
        // 0 sets no status, so the sandbox answers normally.
        int status;
        std::vector<Ids> sections;
        size_t requests;
    };
    const Case cases[] = {
        {"under review: three sections, nothing asked", true, std::nullopt, 0, {subscriptions, feedback, settings}, 0},
        {"an entry without url skipped",
         false,
         std::nullopt,
         0,
         {subscriptions, {"澜屿商城", "每日签到领好礼", "小游戏"}, feedback, settings},
         1},
        {"all skipped: an empty section",
         false,
         R"([{"title": "无地址"}, {"url": "http://x.example/"}, {"title": "", "url": "http://y.example/"}, 7])",
         0,
         {subscriptions, {}, feedback, settings},
         1},
        {"no image: still a row",
         false,
         R"([{"title": "活动", "url": "http://x.example/a"}])",
         0,
         {subscriptions, {"活动"}, feedback, settings},
         1},
        {"an empty list: nothing", false, "[]", 0, {subscriptions, feedback, settings}, 1},
        {"a failed request: nothing", false, std::nullopt, 500, {subscriptions, feedback, settings}, 1},
    };
    setNetwork(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closeTab();
        startSandbox();
        // A fault is set only when a case supplies a body or a status. Otherwise the sandbox's own
        // list is used, and the second case expects it to give three rows.
        if (c.reply || c.status) {
            sandbox::Fault f;
            f.body = c.reply;
            f.status = c.status;
            fault(sandbox::Role::Api, "api/webRecommendInfo", f);
        }
        // In review the web-page section is never asked for, so that case expects three sections
        // and zero requests.
        app->isRealInReview = c.review;
        openTab();
        // With zero expected requests, answered holds only if none was recorded at all.
        ASSERT_TRUE(runUntil([&] { return answered(sandbox::Role::Api, "api/webRecommendInfo", c.requests); }));
        settle();
        EXPECT_EQ(menu(), c.sections);
        // later appearances ask no more, and a second list is not put in again
        reappear();
        settle();
        EXPECT_EQ(webRequests(), c.requests);
        // Compare the all-skipped case with the empty list: a non-empty list with no usable
        // entries still gives a section, empty, while "[]" gives none.
        const bool hadSection = tab->hasGameSection();
        EXPECT_EQ(hadSection, c.sections.size() == 4);
        // Adding a list directly shows how a second list is treated. Example: the review case had
        // three sections, so a new one holding "又一个" appears at index 1. The all-skipped case
        // keeps its empty section.
        tab->addGameSection(base::Value::array({base::Value{{"title", "又一个"}, {"url", "http://z.example/"}}}));
        // a second list never adds a second section
        ASSERT_EQ(menu().size(), 4u);
        EXPECT_EQ(menu()[1], hadSection ? c.sections[1] : Ids{"又一个"});
    }
    // The review flag is reset so later tests start outside review.
    app->isRealInReview = false;
}

// ---- taps ---------------------------------------------------------------------------------------

TEST_F(MineTabTest, EveryTapOpensItsScreenAndSendsItsEvent)
{
    using Check = std::function<bool(const std::shared_ptr<ui::ViewController>&)>;
    // The null pointer only carries a type: the returned Check tests whether the top screen is of
    // that type.
    auto is = [](auto* type) -> Check {
        using T = std::remove_pointer_t<decltype(type)>;
        return
            [](const std::shared_ptr<ui::ViewController>& top) { return std::dynamic_pointer_cast<T>(top) != nullptr; };
    };
    // An empty Check means no screen is expected: the stack size stays the same, and the event
    // count stays the same too.
    const Check none;
    auto head = [this] { return table()->mineHeadView(); };
    // Calls the item's tap action by index, the same order as the counters: 0 is history, 1 is
    // cache, 2 is favourites.
    auto counter = [this, head](long index) {
        head()->classifyView->itemTapAction(index);
        (void)this;
    };
    // Sends a made-up row titled 精彩活动 straight to the tab's row handler, bypassing the table's
    // sections. Type 8 with no address or an empty one opens nothing and sends no event.
    auto row = [this](unsigned long type, std::optional<std::string> url = std::nullopt) {
        auto object = std::make_shared<OVMineRowObject>("精彩活动", "", type);
        object->rowUrl = url;
        tab->mineTableView(*table(), object);
    };
    // Taps the first row of a section. With four sections, 0 is subscriptions, 1 is the web page,
    // 2 is feedback and 3 is settings.
    auto tapRow = [this](int section) { table()->didSelectRowAtIndexPath(*table(), ui::IndexPath(section, 0)); };
    struct Case {
        const char* name;
        bool signedIn;
        std::function<void()> tap;
        Check opens;
        const char* event;
    };
    const std::vector<Case> cases = {
        {"avatar, signed out", false,
         [&] { head()->userImgbutton->sendActionsForControlEvents(ui::ControlEventTouchUpInside); },
         is((OVLoginViewController*)nullptr), "my_avatar"},
        {"name, signed out", false,
         [&] { head()->userNamebutton->sendActionsForControlEvents(ui::ControlEventTouchUpInside); },
         is((OVLoginViewController*)nullptr), "my_login_text"},
        {"avatar, signed in", true,
         [&] { head()->userImgbutton->sendActionsForControlEvents(ui::ControlEventTouchUpInside); },
         is((OVSettingViewController*)nullptr), "my_avatar"},
        {"name, signed in", true,
         [&] { head()->userNamebutton->sendActionsForControlEvents(ui::ControlEventTouchUpInside); },
         is((OVSettingViewController*)nullptr), "my_login_text"},
        {"history, signed out", false, [&] { counter(0); }, is((OVSeenViewController*)nullptr), "my_history"},
        {"cache, signed out", false, [&] { counter(1); }, is((OVCacheViewController*)nullptr), "my_cache"},
        {"favourites, signed out", false, [&] { counter(2); }, is((OVCollectViewController*)nullptr), "my_favorite"},
        {"history, signed in", true, [&] { counter(0); }, is((OVSeenViewController*)nullptr), "my_history"},
        {"cache, signed in", true, [&] { counter(1); }, is((OVCacheViewController*)nullptr), "my_cache"},
        {"favourites, signed in", true, [&] { counter(2); }, is((OVCollectViewController*)nullptr), "my_favorite"},
        {"my subscriptions, signed in", true, [&] { tapRow(0); }, is((OVMySubscribeViewController*)nullptr), "my_sub"},
        {"my subscriptions, signed out", false, [&] { tapRow(0); }, is((OVLoginViewController*)nullptr),
         "my_sub_login"},
        {"feedback", false, [&] { tapRow(2); }, is((FeedBackViewController*)nullptr), "feedback"},
        {"settings", false, [&] { tapRow(3); }, is((OVSettingViewController*)nullptr), "my_setting"},
        {"a web row", false, [&] { tapRow(1); },
         [](const std::shared_ptr<ui::ViewController>& top) {
             auto web = std::dynamic_pointer_cast<OVWebViewController>(top);
             return web && web->requestUrl().ends_with("/web/mall.html") && web->webTitle() == "澜屿商城";
         },
         "my_h5_澜屿商城"},
        {"a web row without address", false, [&] { row(8); }, none, "my_h5_精彩活动"},
        {"a web row with an empty address", false, [&] { row(8, ""); }, none, "my_h5_精彩活动"},
        {"an unknown row", false, [&] { row(7); }, none, nullptr},
        {"an account of the strip", true,
         [&] {
             // The strip exists here only because the case cached three accounts. The middle tile,
             // index 1, is c2.
             auto strip = std::dynamic_pointer_cast<OVMineSubscribeCell>(
                 table()->cellForRowAtIndexPath(*table(), ui::IndexPath(0, 0)));
             ASSERT_TRUE(strip);
             ASSERT_EQ(strip->tileButtons.size(), 3u);
             strip->tileButtons[1]->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
         },
         [](const std::shared_ptr<ui::ViewController>& top) {
             auto page = std::dynamic_pointer_cast<OVWeMediaInfoViewController>(top);
             return page && page->weMediaId == "c2";
         },
         "my_sub_item"},
    };
    // The tab is first opened online so the web-page section arrives. The network is then turned
    // off, so each case's stored user shows without any check.
    setNetwork(true);
    openTab();
    ASSERT_TRUE(runUntil([&] { return table()->sectionData.size() == 4; }));
    setNetwork(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored user is cleared on every pass. Signed-in cases then store the lapsed user
        // again before reappearing.
        OrvelDB::context().truncate(OVLoginUserInfo::kEntityName);
        if (c.signedIn) {
            // offline: the stored user and the cached subscriptions show at once
            signInLapsed();
            cacheSubscriptions({"c1", "c2", "c3"});
        }
        // The reappearance makes the tab read the store again, so the assertion below sees this
        // case's sign-in state.
        reappear();
        ASSERT_EQ(tab->loginUserInfo != nullptr, c.signedIn);
        // Baselines taken before the tap: the event count, and the stack depth so the check can
        // tell whether a screen was pushed.
        const size_t before = c.event ? actions(c.event) : 0;
        const size_t screens = nav->viewControllers().size();
        c.tap();
        host->settle();
        if (c.opens) {
            EXPECT_EQ(nav->viewControllers().size(), screens + 1);
            EXPECT_TRUE(c.opens(nav->topViewController()));
        } else {
            EXPECT_EQ(nav->viewControllers().size(), screens);
        }
        if (c.event) {
            // The event must be sent exactly once when a screen opens. When nothing opens, the
            // count must stay the same.
            EXPECT_EQ(actions(c.event), before + (c.opens ? 1u : 0u));
        }
        // Returns to the tab before the next case changes the store.
        backToTab();
    }
}

// ---- counters -----------------------------------------------------------------------------------

TEST_F(MineTabTest, Counters)
{
    // Guids join the audio or video prefix, the type and the index, so every row is distinct. The
    // download state cycles through 0 to 3, so rows of each state are mixed in.
    auto rows = [](int64_t sccType, bool isFM, int n) {
        for (int i = 0; i < n; ++i) {
            auto r = OrvelDB::context().create<OVSccVideoInfo>(OVSccVideoInfo::kEntityName);
            r->setGuid((isFM ? "a" : "v") + std::to_string(sccType) + "-" + std::to_string(i));
            r->setSccType(static_cast<int16_t>(sccType));
            r->setIsFM(isFM);
            r->setDownloadState(i % 4);
        }
        OrvelDB::save();
    };
    // nothing stored: zeros, not empty texts
    openTab();
    // With no rows, each counter reads "0", not an empty text.
    EXPECT_EQ(counters(), (Ids{"0", "0", "0"}));
    // history 150 videos and 120 audio: 100 + 100; favourites 30 + 5; cache without a bound
    rows(1, false, 150);
    rows(1, true, 120);
    rows(2, false, 30);
    rows(2, true, 5);
    rows(3, false, 1900);
    rows(3, true, 100);
    reappear();
    // In classify order: history 100 + 100 = 200, cache 1900 + 100 = 2000 across all download
    // states, favourites 30 + 5 = 35.
    EXPECT_EQ(counters(), (Ids{"200", "2000", "35"}));
    // The static counts match the sizes of the lists the stored-info class returns, so both give
    // the same capped numbers.
    EXPECT_EQ(OVMineViewController::seenCount(), OVSccVideoInfo::getAllSeenSccInfos().size());
    EXPECT_EQ(OVMineViewController::collectCount(), OVSccVideoInfo::getAllCollectSccInfos().size());
}

// ---- the audio entry ----------------------------------------------------------------------------

TEST_F(MineTabTest, AudioEntryWhileAudioPlays)
{
    // Runs once idle and once playing. The entry should be shown only while audio plays.
    for (bool playing : {false, true}) {
        SCOPED_TRACE(playing);
        audio->playing = playing;
        openTab();
        auto entry = app->audioEnterView();
        EXPECT_EQ(entry->isShowing(), playing);
        // out of view: asked to hide; back: shown again
        nav->pushViewController(ui::ViewController::make<ui::ViewController>(), false);
        host->settle();
        EXPECT_FALSE(entry->isShowing());
        nav->popViewControllerAnimated(false);
        host->settle();
        EXPECT_EQ(entry->isShowing(), playing);
        // The entry is hidden by hand, so the next pass starts with it hidden.
        entry->hiddenAnimation();
    }
    // Reset, so later tests open their tabs with no audio playing.
    audio->playing = false;
}

// ---- pictures -----------------------------------------------------------------------------------

TEST_F(MineTabTest, TabOnBothPhones)
{
    // The named pictures are prepared through testsupport::artwork before any snapshot is taken.
    for (const char* name : {"mine_unlogin", "mine_subscribe", "mine_feedback", "mine_setting", "mine_accessory"})
        testsupport::artwork(name);
    // Real pango text measuring is used within this scope, so text in the snapshots has real
    // widths.
    ui::ScopedTextMeasurer real(ui::TextMeasurer::pango());
    auto shoot = [&](const std::string& name, const std::string& mode) {
        host->settle();
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile("mine_tab_" + name + "_" + mode),
                                 base::DeviceProfile::current().scale));
    };
    // Runs the clock for 1.5 seconds before each shot, so the screen can finish updating.
    auto pictures = [&] { settle(1.5); };
    // For each phone: signed out, then two subscriptions shown as a plain row, then three shown as
    // the strip.
    for (const auto& mode : phones()) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(openFreshTab(mode));
        pictures();
        shoot("signed_out", mode);

        signIn();
        follow("1001");
        follow("1002");
        reappear();
        ASSERT_TRUE(runUntil([&] { return shownSubscriptions() == Ids{"1001", "1002"}; }));
        pictures();
        shoot("two_subscriptions", mode);

        follow("1003");
        reappear();
        ASSERT_TRUE(runUntil([&] { return shownSubscriptions() == Ids{"1001", "1002", "1003"}; }));
        pictures();
        shoot("three_subscriptions", mode);
    }
}

// The last row ("设置") scrolls clear of the tab bar on every phone, signed out with the
// web-page section in, and a tap on it there opens the settings screen.
TEST_F(MineTabTest, SettingsRowScrollsClearOfTheTabBar)
{
    for (const char* name : {"mine_unlogin", "mine_subscribe", "mine_feedback", "mine_setting", "mine_accessory"})
        testsupport::artwork(name);
    ui::ScopedTextMeasurer real(ui::TextMeasurer::pango());
    // The three screen sizes checked, from the smallest up.
    for (const std::string mode : {"640x960", "750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(openFreshTab(mode));
        settle(1.5);
        auto list = table();
        // The last section's first row must be "设置" before the test measures its place.
        const int last = int(list->sectionData.size()) - 1;
        ASSERT_EQ(list->sectionData[size_t(last)].front()->rowName, "设置");

        // a long finger swipe up, twice, lets the list come to rest at its end
        const ui::Rect screen = host->window()->bounds();
        for (int i = 0; i < 2; ++i) {
            // Each drag runs from 80% of the screen height up to 10%, and each is followed by 3
            // seconds for the scroll to come to rest.
            host->drag({screen.width() / 2, screen.height() * 0.8}, {screen.width() / 2, screen.height() * 0.1});
            settle(3);
        }
        // At rest, the offset must be within half a point of the furthest the list can scroll.
        EXPECT_NEAR(list->contentOffset().y, list->maximumContentOffset().y, 0.5);
        auto cell = list->cellForRowAtIndexPath({last, 0});
        ASSERT_TRUE(cell);
        const ui::Rect row = inWindowPoints(*cell);
        const ui::Rect bar = inWindowPoints(*nav->tabBarController()->tabBar());
        // The 0.01 tolerance allows for rounding in the conversion, and the next check keeps the
        // row from leaving the top of the window.
        EXPECT_LE(row.maxY(), bar.minY() + 0.01) << "the row ends under the tab bar";
        EXPECT_GE(row.minY(), 0);
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile("mine_tab_scrolled_to_end_" + mode),
                                 base::DeviceProfile::current().scale));
        // the status bar's texts stand on the head's red, not over the rows scrolled under them
        auto picture = ui::Renderer::renderToImage(*host->window());
        for (const double x : {screen.width() * 0.3, screen.width() * 0.62}) {
            // Samples 2 points down from the top, turned into pixels by the picture's scale, at
            // 30% and 62% of the width. Each sample must be within 12 of the expected colour.
            const auto behind = testsupport::rgbAt(*picture, int(x * picture->scale()), int(2 * picture->scale()));
            EXPECT_TRUE(testsupport::near(behind, {245, 67, 67}, 12))
                << "behind the status bar at x " << x << ": " << behind.r << "," << behind.g << "," << behind.b;
        }

        // A real tap at the cell's centre, not a direct call, so it must land inside the visible
        // list.
        host->tap(centerOf(*cell));
        settle(1);
        EXPECT_TRUE(std::dynamic_pointer_cast<OVSettingViewController>(nav->topViewController()));
        backToTab();
    }
}

// A sign-in through the login screen, as a new user makes it: the head shows the account's
// picture, whose address the user-information reply carries percent-encoded.
TEST_F(MineTabTest, HeadShowsTheAccountPictureAfterASignIn)
{
    ui::ScopedTextMeasurer real(ui::TextMeasurer::pango());
    // the account's picture as the sandbox serves it: an orange square
    sandbox::Server::Options options;
    // The picture is written as pic/h01.jpg under mediaDir, the folder the sandbox is started with
    // below.
    options.mediaDir = home->path() + "/sandbox-media";
    std::filesystem::create_directories(options.mediaDir + "/pic");
    ASSERT_TRUE(testsupport::ffmpeg(
        {"-f", "lavfi", "-i", "color=c=orange:s=96x96", "-frames:v", "1", options.mediaDir + "/pic/h01.jpg"}));
    for (const auto& mode : phones()) {
        SCOPED_TRACE(mode);
        closeTab();
        useProfile(mode);
        AppDelegate::setAudioPlayer(audio);
        emptyStore();
        // The fixture's sandbox is replaced with one that carries the media folder, so the
        // account's picture address can be served.
        testsupport::stopSandbox(server);
        ASSERT_TRUE(server = testsupport::startSandbox(options));
        setNetwork(true);
        openTab();
        ASSERT_TRUE(runUntil([&] { return table()->sectionData.size() == 4; }));
        auto head = table()->mineHeadView();

        // Signed out, an avatar tap opens the login screen.
        host->tap(centerOf(*head->userImgbutton));
        ASSERT_TRUE(runUntil(
            [&] { return std::dynamic_pointer_cast<OVLoginViewController>(nav->topViewController()) != nullptr; }));
        host->settle();
        auto form = std::dynamic_pointer_cast<OVLoginViewController>(nav->topViewController())->orvelLoginView();
        // The account field is cleared before typing, so the number is not added to any text
        // already there.
        form->accountTextField->textField->setText("");
        form->accountTextField->textField->becomeFirstResponder();
        host->typeText("13800138000");
        form->secretTextField->textField->becomeFirstResponder();
        host->typeText("lanyu2023");
        form->resignTextFieldFirstResponser();
        // The clock advances past the keyboard's animation, so the login button is no longer
        // covered when tapped.
        host->advance(ui::Keyboard::kAnimationDuration);
        host->tap(centerOf(*form->loginButton));
        // Waits up to 20 seconds for two things: the login stored, and the navigation back on the
        // tab.
        ASSERT_TRUE(runUntil([&] { return OVLoginUserInfo::isLogin() && nav->topViewController() == tab; }, 20));

        const std::string picture = server->baseUrl() + "/media/pic/h01.jpg";
        // The reply carries the address percent-encoded, so this expects the stored avatar to be
        // the plain address.
        EXPECT_EQ(OVLoginUserInfo::getCurrentLoginUserInfo()->avatar(), picture);
        const auto placeholder = ui::Image::named("mine_userdefault");
        // The wait ends only when the shown image differs from both placeholder pictures, meaning
        // the loaded picture is in place.
        ASSERT_TRUE(runUntil([&] {
            auto shown = head->userImgbutton->backgroundImageForState(ui::ControlStateNormal);
            return shown && shown != placeholder && shown != ui::Image::named("mine_unlogin");
        }));
        EXPECT_EQ(headName(), "钱塘江边的风");
        ui::TopMessage::reset(); // the "登录成功" banner, when still up, off the picture
        host->settle();
        // the picture's orange fills the middle of the head's round picture
        const double scale = base::DeviceProfile::current().scale;
        auto screen = ui::HeadlessHost::renderScreen(scale);
        ASSERT_TRUE(screen);
        // The button's bounds are turned into window coordinates. The centre is then scaled to
        // pixels and must be within 30 of orange.
        const ui::Rect round =
            host->window()->convertRectFrom(head->userImgbutton->bounds(), head->userImgbutton.get());
        EXPECT_TRUE(testsupport::near(testsupport::rgbAt(*screen, int(round.midX() * scale), int(round.midY() * scale)),
                                      {255, 165, 0}, 30));
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile("mine_tab_signed_in_picture_" + mode),
                                 base::DeviceProfile::current().scale));
    }
}

} // namespace
