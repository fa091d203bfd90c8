// The login guard: one answer per check, from the stored user and the account server's
// login status; the login and binding screens it pushes; what ends a check.
#include "tests/accounts/AccountsTest.h"

#include "app/accounts/OVBindPhoneViewController.h"
#include "app/accounts/OVLoginViewController.h"
#include "app/shell/OrvelBaseViewController.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/ui/Button.h"
#include "tests/support/SandboxLogin.h"

using namespace accountstest;

namespace {

class LoginGuardTest : public AccountsTest {
protected:
    // Signs the sample account in for real, so that the server knows its session.
    void signIn()
    {
        ASSERT_NO_FATAL_FAILURE(testsupport::signInSandboxPhone([this](const auto& pred) { return waitFor(pred); }));
        server->clearRequests();
    }

    // The server's answer to the login check that makes the client report the status.
    std::string checkReply(int64_t status)
    {
        if (status == CommonNetwork::kLoginExpired)
            return R"({"code": 0, "msgcode": 8002, "message": "登录已过期"})";
        if (status == -1)
            return "[]";
        return R"({"code": 1, "msgcode": 0, "data": {"realNameStatus": )" + std::to_string(status) + "}}";
    }

    void check(uint64_t event)
    {
        OVLoginManager::shareInstance()->loginManagerInViewController(caller, event,
                                                                      [this](bool yes) { answers.push_back(yes); });
    }

    std::shared_ptr<ui::ViewController> caller;
    std::vector<bool> answers;
};

template <class T> bool is(const std::shared_ptr<ui::ViewController>& screen)
{
    return std::dynamic_pointer_cast<T>(screen) != nullptr;
}

} // namespace

// Every combination of server status, event, stored user and network: the notice, the
// screen pushed, the alert and the answer.
TEST_F(LoginGuardTest, EveryStatusEventUserAndNetwork)
{
    for (int64_t status : {0, 1, 8002, -1, 7}) {
        for (uint64_t event : {1, 2, 3}) {
            for (bool user : {true, false}) {
                for (bool network : {true, false}) {
                    SCOPED_TRACE("status " + std::to_string(status) + ", event " + std::to_string(event)
                                 + (user ? ", user" : ", nobody") + (network ? ", network" : ", offline"));
                    caller = callerScreen();
                    answers.clear();
                    OVLoginUserInfo::deleteLoginUserInfo();
                    setNetwork(true);
                    if (user)
                        signIn();
                    reply("api/checklogin", checkReply(status));
                    setNetwork(network);
                    check(event);
                    // The server's reply arrives, pushes and alerts settle.
                    settleUntil([&] {
                        return !user || !network || !answers.empty() || ui::TopMessage::current()
                            || !ui::AlertView::visibleAlerts().empty();
                    });
                    letRun();

                    std::vector<std::string> expectedNotices;
                    std::vector<bool> expectedAnswers;
                    bool loginPushed = false;
                    bool alert = false;
                    const char* loggedOutNotice = event == 1 ? "亲，登录后可发表评论"
                        : event == 2                         ? "亲，登录后才可以订阅"
                                                             : nullptr;
                    if (!user) {
                        if (loggedOutNotice)
                            expectedNotices.push_back(loggedOutNotice);
                        loginPushed = true;
                    } else if (!network) {
                        expectedNotices.push_back("网络未连接，请检查网络设置");
                        expectedAnswers.push_back(false);
                    } else if (status == 0) {
                        expectedAnswers.push_back(true);
                    } else if (status == 1) {
                        alert = true;
                    } else if (status == 8002) {
                        expectedNotices.push_back("亲，登录后可发表评论");
                        loginPushed = true;
                    } else if (status == -1) {
                        expectedNotices.push_back("系统错误，请稍后重试");
                        expectedAnswers.push_back(false);
                    } else {
                        expectedAnswers.push_back(false);
                    }
                    EXPECT_EQ(notices(), expectedNotices);
                    EXPECT_EQ(answers, expectedAnswers);
                    EXPECT_EQ(is<OVLoginViewController>(top()), loginPushed);
                    EXPECT_EQ(!ui::AlertView::visibleAlerts().empty(), alert);
                    EXPECT_EQ(seen("api/checklogin").size(), user && network ? 1u : 0u);
                    if (!user || !network) {
                        EXPECT_EQ(OVLoginManager::shareInstance()->checkLoginEvent, event);
                    }
                    // A check left open ends with a back tap or "取消"; either answers no.
                    if (alert)
                        ui::AlertView::visibleAlerts().front()->buttonAtIndex(0)->sendActionsForControlEvents(
                            ui::ControlEventTouchUpInside);
                    if (loginPushed)
                        std::static_pointer_cast<OrvelBaseViewController>(top())->backAction();
                    letRun();
                    if (alert || loginPushed) {
                        EXPECT_EQ(answers, expectedAnswers.empty() ? std::vector<bool>{false} : expectedAnswers);
                    }
                    EXPECT_FALSE(OVLoginManager::shareInstance()->isChecking);
                    server->clearFaults();
                    server->clearRequests();
                }
            }
        }
    }
}

// A second request while one waits for the server is told no at once; the first goes on
// and is answered by the server's status.
TEST_F(LoginGuardTest, SecondRequestIsAnsweredNoAndTheFirstGoesOn)
{
    caller = callerScreen();
    signIn();
    sandbox::Fault slow;
    slow.delay = 0.5;
    slow.body = checkReply(0);
    server->setFault(sandboxPath("api/checklogin"), slow);
    check(2);
    std::vector<bool> second;
    OVLoginManager::shareInstance()->loginManagerInViewController(caller, 1, [&](bool yes) { second.push_back(yes); });
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(settleUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(OVLoginManager::shareInstance()->checkLoginEvent, 2u);
}

// A status that arrives after the check was cancelled shows nothing and answers nothing.
TEST_F(LoginGuardTest, LateStatusAfterACancelIsDropped)
{
    caller = callerScreen();
    signIn();
    for (int64_t status : {1, 8002, -1}) {
        SCOPED_TRACE(status);
        answers.clear();
        sandbox::Fault slow;
        slow.delay = 0.3;
        slow.body = checkReply(status);
        server->setFault(sandboxPath("api/checklogin"), slow);
        check(1);
        OVLoginManager::shareInstance()->loginManagerCancleAuthLoginUserInLoginController();
        EXPECT_EQ(answers, std::vector<bool>{false});
        ASSERT_TRUE(server->waitForRequests([](const sandbox::RequestRecord& r) { return r.status != 0; }, 1, 5));
        letRun();
        EXPECT_TRUE(notices().empty());
        EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
        EXPECT_EQ(top(), caller);
        EXPECT_EQ(answers, std::vector<bool>{false});
        server->clearRequests();
        if (status == 8002)
            signIn();
    }
}

// Status 1, "绑定手机": the binding screen; its successful binding finishes the check,
// which returns to the caller's screen with yes. A login that stores a user with status
// "-1" finishes with no.
TEST_F(LoginGuardTest, FinishAnswersFromTheStoredUser)
{
    caller = callerScreen();
    signIn();
    reply("api/checklogin", checkReply(1));
    check(1);
    ASSERT_TRUE(settleUntil([] { return !ui::AlertView::visibleAlerts().empty(); }));
    auto alert = ui::AlertView::visibleAlerts().front();
    EXPECT_EQ(alert->message(), "为了您的个人信息安全和合法权益，请绑定手机后发表评论");
    EXPECT_EQ(alert->buttonAtIndex(0)->currentTitle(), "取消");
    alert->buttonAtIndex(1)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    letRun();
    auto binding = top();
    ASSERT_TRUE(is<OVBindPhoneViewController>(binding));
    OVLoginUserInfo::currentUserBecomeBindUser();
    OVLoginManager::shareInstance()->loginManagerFinishAuthLoginUserInViewController(*binding);
    letRun();
    EXPECT_EQ(top(), caller);
    EXPECT_EQ(answers, std::vector<bool>{true});

    // Logged out: the login screen; a user stored with "-1" finishes with no.
    answers.clear();
    OVLoginUserInfo::deleteLoginUserInfo();
    check(1);
    letRun();
    auto login = top();
    ASSERT_TRUE(is<OVLoginViewController>(login));
    OVLoginUserInfo::saveCurrentLgoinUserInfo({{"token", "t0123456789"}, {"realNameStatus", "-1"}});
    OVLoginManager::shareInstance()->loginManagerFinishAuthLoginUserInViewController(*login);
    letRun();
    EXPECT_EQ(top(), caller);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

// Finish with no check running goes back to the root and answers nobody; cancel with no
// check changes nothing.
TEST_F(LoginGuardTest, FinishAndCancelWithoutACheck)
{
    caller = callerScreen();
    auto middle = ui::ViewController::make();
    auto login = OrvelBaseViewController::initWithBackItem<OVLoginViewController>();
    nav->pushViewController(middle, false);
    nav->pushViewController(login, false);
    letRun();
    OVLoginManager::shareInstance()->loginManagerCancleAuthLoginUserInLoginController();
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    OVLoginManager::shareInstance()->loginManagerFinishAuthLoginUserInViewController(*login);
    letRun();
    EXPECT_EQ(top(), caller);
    EXPECT_TRUE(answers.empty());
}

// The login screen leaving its stack by another way than back (a pop to the root by a
// push message) ends the check with no; the guard takes new requests afterwards.
TEST_F(LoginGuardTest, LoginScreenGoneEndsTheCheck)
{
    caller = callerScreen();
    check(1);
    letRun();
    ASSERT_TRUE(is<OVLoginViewController>(top()));
    nav->popToRootViewControllerAnimated(false);
    letRun();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(OVLoginManager::shareInstance()->isChecking);
    check(2);
    letRun();
    EXPECT_TRUE(is<OVLoginViewController>(top()));
}
