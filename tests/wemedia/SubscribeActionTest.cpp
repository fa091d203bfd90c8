// The one follow and unfollow action: what it counts, asks the login guard, sends, shows
// and records for every outcome, and that its caller hears once.
#include <optional>

#include "app/accounts/OVLoginManager.h"
#include "app/wemedia/ViewControllerBaseSubscribe.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "sandbox/Fault.h"
#include "tests/wemedia/WeMediaTest.h"

namespace {

// A sandbox account that nobody follows yet.
constexpr const char* kFollowedAccount = "1005";

class SubscribeActionTest : public WeMediaTest {
protected:
    void SetUp() override
    {
        WeMediaTest::SetUp();
        startSandbox();
        startHost();
        screen = ui::ViewController::make<ui::ViewController>();
        nav = std::make_shared<ui::NavigationController>(screen);
        host->window()->setRootViewController(nav);
        host->settle();
        OVLoginManager::loginScreenMaker = [] { return ui::ViewController::make<ui::ViewController>(); };
    }

    void TearDown() override
    {
        OVLoginManager::loginScreenMaker = nullptr;
        screen.reset();
        nav.reset();
        WeMediaTest::TearDown();
    }

    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::NavigationController> nav;
};

struct SubscribeCase {
    const char* name;
    bool signedIn;
    bool operation;
    std::string weMediaId;
    // before the call: the guard is busy, the network is down
    bool guardBusy;
    bool offlineAtGuard;
    // after the call, before the guard's answer
    bool offlineAfterGuard;
    // the reply of api/subscribe, or nothing for the sandbox's own
    std::optional<std::string> reply;
    bool replyFails;
    // outcomes
    bool answer;
    std::string banner;
    size_t subscribeRequests;
};

} // namespace

TEST_F(SubscribeActionTest, EveryOutcomeCountsTheTapAndAnswersOnce)
{
    const std::optional<std::string> own, yes = R"({"result": "1"})", no = R"({"result": "0"})";
    // name, signed in, operation, id, guard busy, offline at the guard, offline after it,
    // reply, reply fails; the answer, the banner, the follow requests sent
    const std::vector<SubscribeCase> cases = {
        {"signed out", false, true, kFollowedAccount, false, false, false, own, false, false, "亲，登录后才可以订阅",
         0},
        {"guard busy", true, true, kFollowedAccount, true, false, false, own, false, false, "", 0},
        {"offline at the guard", true, false, kFollowedAccount, false, true, false, own, false, false,
         "网络未连接，请检查网络设置", 0},
        {"offline after the guard", true, true, kFollowedAccount, false, false, true, own, false, false,
         "无网络连接，请检查您的网络", 0},
        {"reply 1", true, true, kFollowedAccount, false, false, false, yes, false, true, "订阅成功", 1},
        {"reply 1, unfollow", true, false, kFollowedAccount, false, false, false, yes, false, true, "退订成功", 1},
        {"reply 0", true, true, kFollowedAccount, false, false, false, no, false, false, "订阅失败", 1},
        {"request failed", true, false, kFollowedAccount, false, false, false, own, true, false, "退订失败", 1},
        {"empty id", true, true, "", false, false, false, own, false, false, "订阅失败", 0},
    };
    bool signedIn = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.signedIn && !signedIn) {
            signIn();
            signedIn = true;
        } else if (!c.signedIn && signedIn) {
            OVLoginUserInfo::deleteLoginUserInfo();
            signedIn = false;
        }
        server->clearFaults();
        if (c.reply || c.replyFails) {
            sandbox::Fault fault;
            if (c.replyFails)
                fault.status = 500;
            else
                fault.body = *c.reply;
            server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/subscribe"), fault);
        }
        settle();
        ui::TopMessage::reset();
        const std::string act = c.operation ? "yes" : "no";
        const size_t taps = records("action", "id=wemedia_sub$act=" + act);
        const size_t subs = records("sub", "type=wm$sub=" + act + "$id=" + c.weMediaId + "$");
        const size_t ops = operations("subScription").size(), sent = seen("api/subscribe").size();

        auto guard = OVLoginManager::shareInstance();
        if (c.guardBusy)
            guard->isChecking = true;
        if (c.offlineAtGuard)
            setNetwork(net::Reachability::NotReachable);
        std::vector<bool> answers;
        ViewControllerBase::userSubscribeWeMediaAction(*screen, c.weMediaId, "科技早知道", c.operation,
                                                       [&](bool ok) { answers.push_back(ok); });
        if (c.offlineAfterGuard)
            setNetwork(net::Reachability::NotReachable);
        if (c.guardBusy)
            guard->isChecking = false;
        std::string banner = notice();
        if (!c.signedIn) {
            // the login screen is up; leaving it answers no
            runUntil([&] { return nav->viewControllers().size() == 2; });
            EXPECT_EQ(nav->viewControllers().size(), 2u);
            EXPECT_TRUE(answers.empty());
            guard->loginManagerCancleAuthLoginUserInLoginController();
        }
        runUntil([&] { return !answers.empty(); });
        if (banner.empty())
            banner = notice();
        setNetwork(net::Reachability::ReachableViaWiFi);
        settle();

        EXPECT_EQ(answers, std::vector<bool>{c.answer});
        EXPECT_EQ(banner, c.banner);
        EXPECT_EQ(seen("api/subscribe").size() - sent, c.subscribeRequests);
        // the tap is counted whatever follows (180 follows, 181 unfollows); the success alone is
        // recorded, once, with the operation's act
        EXPECT_EQ(records("action", "id=wemedia_sub$act=" + act) - taps, 1u);
        const bool success = c.answer;
        EXPECT_EQ(records("sub", "type=wm$sub=" + act + "$id=" + c.weMediaId + "$") - subs, success ? 1u : 0u);
        const auto acts = operations("subScription");
        ASSERT_EQ(acts.size() - ops, success ? 1u : 0u);
        if (success) {
            EXPECT_EQ(acts.back(), act);
        }
        while (nav->viewControllers().size() > 1)
            nav->popViewControllerAnimated(false);
    }
}
