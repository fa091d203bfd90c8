// The titled web page: its page records, its spinner, and giving way to a push message.
#include "tests/accounts/AccountsTest.h"

#include "app/accounts/OVSimpleWebViewController.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Clock.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Transition.h"

using namespace accountstest;

namespace {

class SimpleWebPageTest : public AccountsTest {
protected:
    std::shared_ptr<OVSimpleWebViewController> open(const std::string& title, const std::string& url)
    {
        if (!nav)
            caller = callerScreen();
        auto page = OrvelBaseViewController::initWithBackItem<OVSimpleWebViewController>();
        page->configureWebVCTitle(title, url);
        ViewControllerBase::pushViewController(*top(), page, false);
        host->settle();
        return page;
    }

    std::shared_ptr<ui::ViewController> caller;
};

} // namespace

// "找回密码" begins the page "my_login_forget", every other title "h5"; leaving sends the
// page's record (one record for pages of the same name in a row).
TEST_F(SimpleWebPageTest, PageNames)
{
    for (const auto& [title, pageId] : std::vector<std::pair<std::string, std::string>>{
             {"找回密码", "my_login_forget"}, {"澜屿通行证注册协议", "h5"}, {"文明守则", "h5"}}) {
        SCOPED_TRACE(title);
        auto page = open(title, "http://pages.test/a");
        letRun();
        EXPECT_EQ(page->titleLabel()->text(), title);
        EXPECT_EQ(OVLogsObject::shareObject()->currentPageId, pageId);
        page->backAction();
        letRun();
        if (title != "文明守则") {
            ASSERT_TRUE(settleUntil([&] { return !records("#page#id=" + pageId).empty(); }));
        }
        server->clearRequests();
    }
}

// The spinner turns while a page loads and stops when it finishes or fails; a failure
// without a network says so, with one it says nothing.
TEST_F(SimpleWebPageTest, SpinnerAndFailures)
{
    pages = {{"http://pages.test/ok", {"好", ui::Color::white(), {}, {}, {}, 0.5}},
             {"http://pages.test/broken", {"坏", ui::Color::white(), {}, -1004, {}, 0.5}}};
    struct Case {
        const char* url;
        bool network;
        std::vector<std::string> notices;
    };
    for (const auto& c : std::vector<Case>{{"http://pages.test/ok", true, {}},
                                           {"http://pages.test/broken", true, {}},
                                           {"http://pages.test/broken", false, {"网络未连接，请检查网络设置"}}}) {
        SCOPED_TRACE(std::string(c.url) + (c.network ? " online" : " offline"));
        setNetwork(c.network);
        auto page = open("文明守则", c.url);
        advance(0.1);
        EXPECT_TRUE(page->activityIndicatorView()->isAnimating());
        advance(1);
        EXPECT_FALSE(page->activityIndicatorView()->isAnimating());
        EXPECT_EQ(notices(), c.notices);
        page->backAction();
        letRun();
    }
}

// A push message while the page shows: it closes with a reveal and 1 s later the same
// message is posted again for the screen below. A message that finds it covered waits;
// once the page has left its stack, the waiting ends.
TEST_F(SimpleWebPageTest, GivesWayToAPushMessage)
{
    auto page = open("文明守则", "http://pages.test/a");
    letRun();
    std::vector<base::Value> received;
    base::NotificationCenter::defaultCenter().addObserver(
        this, OVSimpleWebViewController::kPushNotification, nullptr,
        [&](const base::Notification& n) { received.push_back(n.userInfo); });
    const base::Value push{{"type", "web"}, {"id", "p1"}};
    base::NotificationCenter::defaultCenter().post(
        base::Notification{OVSimpleWebViewController::kPushNotification, nullptr, push});
    auto transition = ui::Transition::running(*nav->view());
    ASSERT_TRUE(transition);
    EXPECT_EQ(transition->subtype, ui::TransitionSubtype::FromLeft);
    advance(0.9);
    EXPECT_EQ(top(), caller);
    EXPECT_EQ(received.size(), 1u);
    advance(0.1);
    EXPECT_EQ(received, (std::vector<base::Value>{push, push}));
    advance(3);
    EXPECT_EQ(received.size(), 2u);

    // Covered by another screen: not shown, so it waits; then it leaves the stack.
    page = open("文明守则", "http://pages.test/a");
    auto cover = ui::ViewController::make();
    nav->pushViewController(cover, false);
    letRun();
    received.clear();
    page->handleRemotePushNoti(base::Notification{OVSimpleWebViewController::kPushNotification, nullptr, push});
    advance(0.3);
    EXPECT_EQ(top(), cover);
    nav->popToRootViewControllerAnimated(false);
    letRun(5);
    EXPECT_EQ(top(), caller);
    EXPECT_TRUE(received.empty());
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

// Pictures of the forgotten-password page as the real engine draws the account server's
// page, on both phones.
TEST_F(SimpleWebPageTest, Snapshots)
{
    web::WebView::setBackendFactory(nullptr);
    base::Clock::setCurrent(std::make_shared<base::RealClock>());
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        nav.reset();
        auto page = open("找回密码", server->baseUrl(sandbox::Role::User) + "/muser/findpass?id=5");
        ASSERT_TRUE(settleUntil([&] { return !page->activityIndicatorView()->isAnimating(); }, 90));
        ASSERT_TRUE(settleUntil([&] { return page->webView()->title() == "找回密码"; }, 30));
        base::RunLoop::main().runUntil([] { return false; }, 1.0);
        host->settle();
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile(std::string("accounts-titled-page-") + mode)));
        page->backAction();
        base::RunLoop::main().runUntil([] { return false; }, 0.5);
    }
}
