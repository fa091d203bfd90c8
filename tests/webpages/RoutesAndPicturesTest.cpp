// The router opens these screens, and what they look like on both phones.
#include "tests/webpages/WebPagesTest.h"

#include "app/home/HomeBaseViewController.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/ADVideoInfo.h"
#include "app/shell/RouterScreens.h"
#include "app/webpages/TextInfoViewController.h"
#include "app/webpages/WebPagesInstall.h"
#include "platform/base/Clock.h"
#include "platform/net/UnderWay.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Renderer.h"

using namespace webpagestest;

namespace {

class RoutesAndPicturesTest : public WebPagesTest {
protected:
    void SetUp() override
    {
        WebPagesTest::SetUp();
        WebPagesInstall::install();
    }
    void TearDown() override
    {
        RouterScreens::setMaker(RouterScreens::Kind::WebPage, nullptr);
        RouterScreens::setMaker(RouterScreens::Kind::TextInfo, nullptr);
        WebPagesTest::TearDown();
    }

    void deliver(const base::Value& payload)
    {
        ViewControllerBase::parseRemotePushNoti(
            *top(), base::Notification{ViewControllerBase::kPushNotification, nullptr, payload}, true);
        letRun();
    }
};

// A list page of the home feed.
class ListPage : public HomeBaseViewController {
public:
    std::string pageIdentifier() const override { return "list"; }
};

} // namespace

// A "web" push opens the browser over its page with the tab bar hidden, a "text" push the
// text page with its alert's body, and a feed ad the browser over its action address.
TEST_F(RoutesAndPicturesTest, RouterOpensTheScreens)
{
    caller = callerScreen();
    deliver(base::Value{{"type", "web"}, {"url", "http://pages.test/a"}, {"id", "w1"}});
    auto browser = std::dynamic_pointer_cast<OVWebViewController>(top());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->requestUrl(), "http://pages.test/a");
    EXPECT_EQ(browser->adId(), "w1");
    EXPECT_TRUE(browser->hidesBottomBarWhenPushed());

    deliver(base::Value{{"type", "text"}, {"aps", {{"alert", {{"body", "今晚有雨"}}}}}});
    auto text = std::dynamic_pointer_cast<TextInfoViewController>(top());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->textString, "今晚有雨");

    auto ad = row<ADNormalInfo>();
    ad->setActionURL("http://pages.test/b");
    ad->setAdId("ad2");
    ViewControllerBase::parseAndResponseActionWith(*top(), ad);
    letRun();
    auto adPage = std::dynamic_pointer_cast<OVWebViewController>(top());
    ASSERT_TRUE(adPage);
    EXPECT_EQ(adPage->requestUrl(), "http://pages.test/b");
}

// A list whose player shows a pre-roll ad opens the ad's page in the browser.
TEST_F(RoutesAndPicturesTest, PreRollAdPageFromTheList)
{
    auto list = ui::ViewController::make<ListPage>();
    nav = std::make_shared<OVNavController>(list);
    host->window()->setRootViewController(nav);
    host->settle();
    EXPECT_TRUE(list->answersShowWebViewContrllerWithObject());
    auto ad = row<ADVideoInfo>();
    ad->setClick("http://pages.test/preroll");
    ad->setAdId("pv9");
    list->showWebViewContrllerWithObject(ad);
    letRun();
    auto browser = std::dynamic_pointer_cast<OVWebViewController>(top());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->requestUrl(), "http://pages.test/preroll");
    EXPECT_EQ(browser->adId(), "pv9");
}

// The browser over a sandbox page as the real engine draws it, its failure view, and the
// text page, on both phones.
TEST_F(RoutesAndPicturesTest, Snapshots)
{
    pages = {{"http://pages.test/broken", {"坏", ui::Color::white(), {}, -1004, {}, 0.2}}};
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        auto failing = ui::ViewController::make<OVWebViewController>();
        failing->setContentModel(
            base::Value{{"url", "http://pages.test/broken"}, {"aps", {{"alert", "加载失败的页面"}}}});
        push(failing);
        letRun();
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile(std::string("web-browser-failure-") + mode)));

        auto page = ui::ViewController::make<TextInfoViewController>();
        page->setMainText(
            "澜屿快讯：今晚八点，澜屿视频将独家直播年度音乐盛典，届时多位歌手将同台献唱，敬请锁定直播频道。");
        push(page);
        letRun();
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile(std::string("web-text-page-") + mode)));
    }

    web::WebView::setBackendFactory(nullptr);
    base::Clock::setCurrent(std::make_shared<base::RealClock>());
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        auto browser = ui::ViewController::make<OVWebViewController>();
        browser->setContentModel(base::Value::array({"澜屿视频 · 往期回顾", server->baseUrl() + "/web/history"}));
        push(browser);
        ASSERT_TRUE(settleUntil([&] { return !browser->activityView()->isShowing(); }, 90));
        ASSERT_TRUE(settleUntil([&] { return browser->webView()->title() == "往期回顾"; }, 30));
        ASSERT_TRUE(settleUntil([&] { return painted(*browser->webView()); }, 30));
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile(std::string("web-browser-page-") + mode)));
        // off the screen, its record answered, before the phone changes
        browser->goBackButtonPressed();
        ASSERT_TRUE(settleUntil([&] { return !browser->view()->window() && net::requestsUnderWay() == 0; }, 30));
    }
}
