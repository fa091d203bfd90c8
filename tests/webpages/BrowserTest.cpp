// The browser: its bar, history, failures and retries, sharing and the link actions,
// store links, the records of every way out, and giving way to a push message.
#include "tests/webpages/WebPagesTest.h"

#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVWebTitleView.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/LaunchADInfo.h"
#include "app/model/OVNewsObject.h"
#include "app/webpages/WebControlView.h"
#include "platform/base/Clock.h"
#include "platform/base/Json.h"
#include "platform/net/UnderWay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/gfx/Image.h"

using namespace webpagestest;

namespace {

const std::string kPageA = "http://pages.test/a";
const std::string kPageB = "http://pages.test/b";

class BrowserTest : public WebPagesTest {
protected:
    void SetUp() override
    {
        WebPagesTest::SetUp();
        pages = {{kPageA, {"甲页", ui::Color::white(), {}, {}, {}, 0.2}},
                 {kPageB, {"乙页", ui::Color::white(), {}, {}, {}, 0.2}},
                 {"http://pages.test/broken", {"坏", ui::Color::white(), {}, -1004, {}, 0.2}},
                 {"http://pages.test/late", {"迟", ui::Color::white(), {}, {}, -1005, 0.2}}};
    }

    // A push message's dictionary: the page, an id and the alert.
    static base::Value pushFor(const std::string& url, const std::string& id = "p1")
    {
        return base::Value{{"type", "web"}, {"url", url}, {"id", id}, {"aps", {{"alert", "推送"}}}};
    }

    std::shared_ptr<ADNormalInfo> feedAd(const std::string& showType, const std::string& action,
                                         const std::string& loading)
    {
        auto ad = row<ADNormalInfo>();
        ad->setShowType(showType);
        ad->setActionURL(action);
        ad->setLoadingUrl(loading);
        ad->setAdId("ad1");
        ad->setText("下载广告");
        return ad;
    }

    std::vector<sandbox::RequestRecord> webRequests(const std::string& path) const
    {
        std::vector<sandbox::RequestRecord> out;
        for (const auto& r : server->requests())
            if (r.role == "web" && r.path == path)
                out.push_back(r);
        return out;
    }

    static bool failShown(OVWebViewController& browser) { return !browser.loadFailView()->isHidden(); }
};

} // namespace

// A download ad sends one request to its action address and shows its loading page; with
// no action address it sends none and still shows the loading page.
TEST_F(BrowserTest, DownloadAdPingsOnceAndLoadsItsLoadingPage)
{
    const std::string action = server->baseUrl() + "/web/ad/download";
    auto browser = open(std::shared_ptr<base::Object>(feedAd("dev_app", action, kPageA)));
    ASSERT_TRUE(settleUntil([&] { return !webRequests("ad/download").empty(); }));
    EXPECT_EQ(engine(*browser).loadedURLs(), std::vector<std::string>{kPageA});
    // every request sent so far has been answered: a second ping would have arrived
    ASSERT_TRUE(settleUntil([] { return net::requestsUnderWay() == 0; }, 30));
    EXPECT_EQ(webRequests("ad/download").size(), 1u);

    auto second = open(std::shared_ptr<base::Object>(feedAd("dev_app", "", kPageB)));
    EXPECT_EQ(engine(*second).loadedURLs(), std::vector<std::string>{kPageB});
    // An ordinary feed ad shows its action address and pings nothing.
    auto plain = open(std::shared_ptr<base::Object>(feedAd("web", kPageA, kPageB)));
    EXPECT_EQ(engine(*plain).loadedURLs(), std::vector<std::string>{kPageA});
    EXPECT_EQ(webRequests("ad/download").size(), 1u);
}

// The bar: at the right place after the model is set, the title in the centre area, the
// forward button hidden until a finish finds forward history, then greyed but kept.
TEST_F(BrowserTest, ForwardButtonLooks)
{
    auto browser = open(pushFor(kPageA));
    auto bar = browser->controlView();
    EXPECT_EQ(bar->frame(), ui::Rect(0, 20, 375, 44));
    EXPECT_EQ(browser->webView()->frame(), ui::Rect(0, 64, 375, 667 - 64));
    EXPECT_EQ(browser->webTitleLabel()->text(), "推送");
    EXPECT_TRUE(bar->backButton->isHidden());
    EXPECT_EQ(bar->centerBlank->frame().minX(), 38);

    engine(*browser).followLink(kPageB);
    letRun();
    EXPECT_TRUE(bar->backButton->isHidden());
    browser->goBackButtonPressed();
    letRun();
    EXPECT_EQ(browser->webView()->url(), kPageA);
    EXPECT_FALSE(bar->backButton->isHidden());
    EXPECT_TRUE(bar->backButton->isUserInteractionEnabled());
    EXPECT_EQ(bar->backButton->imageForState(ui::ControlStateNormal), ui::Image::named("orvel_back_right"));
    EXPECT_EQ(bar->centerBlank->frame().minX(), 76);

    browser->webBackAction();
    letRun();
    EXPECT_EQ(browser->webView()->url(), kPageB);
    EXPECT_FALSE(bar->backButton->isHidden());
    EXPECT_FALSE(bar->backButton->isUserInteractionEnabled());
    EXPECT_EQ(bar->backButton->imageForState(ui::ControlStateNormal), ui::Image::named("orvel_back_rightlight"));
    EXPECT_EQ(bar->centerBlank->frame().minX(), 76);
    EXPECT_EQ(browser->webTitleLabel()->frame().width(), bar->centerBlank->frame().width());
}

// A news page: no bar title, the news share icon, never the forward button; its duration
// record only from 3 s on, typed "ad" for an advert.
TEST_F(BrowserTest, NewsPage)
{
    for (const auto& [stay, type, expected] :
         std::vector<std::tuple<double, std::string, std::string>>{{2.9, "advert", ""},
                                                                   {3.0, "advert", "type=ad$id=n1$sec=3.000000"},
                                                                   {3.5, "text", "type=article$id=n1$sec=3.5"}}) {
        SCOPED_TRACE(std::to_string(stay) + " " + type);
        server->clearRequests();
        auto news = std::make_shared<OVNewsObject>();
        news->newsUrl = kPageA;
        news->newsTitle = "新闻";
        news->newsId = "n1";
        news->newsPageType = type;
        auto browser = ui::ViewController::make<OVWebViewController>();
        browser->setContentModel(std::shared_ptr<base::Object>(news));
        push(browser);
        letRun(0.5);
        engine(*browser).followLink(kPageB);
        letRun(0.5);
        browser->goBackButtonPressed();
        letRun(0.5);
        EXPECT_TRUE(browser->controlView()->backButton->isHidden());
        EXPECT_EQ(browser->webTitleLabel()->text(), "");
        EXPECT_EQ(browser->webTitle(), "新闻");
        EXPECT_EQ(browser->controlView()->moreButton->imageForState(ui::ControlStateNormal),
                  ui::Image::named("web_share_news_icon"));
        // Taken off exactly `stay` seconds after it appeared.
        advance(browser->startDate + stay - base::Clock::current().now());
        nav->popViewControllerAnimated(false);
        letRun(0);
        ASSERT_TRUE(settleUntil([&] { return !records("#page#id=n1").empty(); }));
        const auto durations = answeredRecords("#duration#");
        if (expected.empty()) {
            EXPECT_TRUE(durations.empty());
        } else {
            ASSERT_EQ(durations.size(), 1u);
            EXPECT_NE(durations[0].find(expected), std::string::npos) << durations[0];
        }
        letRun();
    }
}

// The share button hands the panel the page; an address of 4 characters shows nothing and
// records nothing, one of 5 records "h5_more" and shows the panel.
TEST_F(BrowserTest, ShareButton)
{
    for (const auto& [url, shows] : std::vector<std::pair<std::string, int>>{{"ab:c", 0}, {"ab:cd", 1}}) {
        SCOPED_TRACE(url);
        server->clearRequests();
        auto launch = row<LaunchADInfo>();
        launch->setClickUrl(url);
        launch->setAdId("la1");
        auto browser = open(std::shared_ptr<base::Object>(launch));
        browser->controlView()->moreButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        letRun(0);
        auto panel = panels.back();
        EXPECT_EQ(panel->shows, shows);
        EXPECT_EQ(base::toJson(panel->shareDic),
                  base::toJson(base::Value{{"image", ""}, {"url", url}, {"title", " "}, {"id", "la1"}}));
        EXPECT_EQ(panel->shareAdUrl, url);
        EXPECT_EQ(panel->style, 0u);
        EXPECT_EQ(panel->shareType, 2u);
        EXPECT_TRUE(panel->forbidAutoRotating);
        EXPECT_EQ(answeredRecords("#action#id=h5_more").size(), size_t(shows));
        browser->goBackButtonPressed();
        letRun();
        // Leaving closes the panel.
        EXPECT_GE(panel->hides, 1);
    }
}

// The link actions: the copied address carries the app's parameters, the system browser
// gets web addresses only, and reload does nothing without a network.
TEST_F(BrowserTest, LinkActions)
{
    auto browser = open(pushFor(kPageA));
    browser->linkAction(0);
    const std::string copied = services::Pasteboard::general().string().value_or("");
    EXPECT_EQ(copied.rfind(kPageA + "?", 0), 0u) << copied;
    EXPECT_NE(copied.find("os_type=iOS"), std::string::npos) << copied;
    ASSERT_TRUE(ui::TopMessage::current());
    EXPECT_EQ(ui::TopMessage::current()->text(), "复制成功");

    browser->linkAction(1);
    EXPECT_EQ(services::UrlOpener::shared().openedURLs(), std::vector<std::string>{kPageA});

    const size_t loads = engine(*browser).loadedURLs().size();
    setNetwork(false);
    browser->linkAction(2);
    letRun();
    EXPECT_EQ(engine(*browser).loadedURLs().size(), loads);
    setNetwork(true);
    browser->linkAction(2);
    letRun();
    EXPECT_EQ(browser->webView()->url(), kPageA);
    EXPECT_FALSE(failShown(*browser));
}

// Back goes back through the page's history first and leaves when there is none; leaving
// by the back button sends the H5 record once, and the "back" action only with a callback.
TEST_F(BrowserTest, BackThroughHistoryThenLeaving)
{
    for (bool withCallback : {false, true}) {
        SCOPED_TRACE(withCallback ? "with a callback" : "without");
        server->clearRequests();
        int left = 0;
        auto browser = open(pushFor(kPageA), withCallback ? std::function<void()>([&] { ++left; }) : nullptr);
        engine(*browser).followLink(kPageB);
        letRun();
        browser->goBackButtonPressed();
        letRun();
        EXPECT_EQ(top(), browser);
        EXPECT_EQ(browser->webView()->url(), kPageA);
        advance(1.5); // 4.5 s since the view loaded
        browser->goBackButtonPressed();
        letRun();
        EXPECT_EQ(top(), caller);
        EXPECT_EQ(left, withCallback ? 1 : 0);
        ASSERT_TRUE(settleUntil([&] { return !records("#v#").empty(); }));
        const auto h5 = answeredRecords("#v#");
        ASSERT_EQ(h5.size(), 1u);
        EXPECT_NE(h5[0].find("vid=p1$"), std::string::npos) << h5[0];
        EXPECT_NE(h5[0].find("$pdur=4$ptype=h5"), std::string::npos) << h5[0];
        EXPECT_EQ(records("#action#id=back").size(), withCallback ? 1u : 0u);
    }
}

// Every other way out sends the H5 record once and runs the callback once; content
// without an id sends none.
TEST_F(BrowserTest, EveryWayOutRecordsOnce)
{
    const std::vector<std::pair<std::string, std::function<void(OVWebViewController&)>>> ways{
        {"pan back",
         [&](OVWebViewController& b) {
             nav->popViewControllerAnimated(false);
             b.swipeBackAction(false);
         }},
        {"backAction", [](OVWebViewController& b) { b.backAction(); }},
        {"push message",
         [](OVWebViewController&) {
             base::NotificationCenter::defaultCenter().post(ViewControllerBase::kPushNotification, nullptr,
                                                            base::Value{{"type", "none"}});
         }},
    };
    for (const auto& [name, leave] : ways) {
        for (const std::string id : {"p1", ""}) {
            SCOPED_TRACE(name + " id " + id);
            server->clearRequests();
            int left = 0;
            auto browser = open(pushFor(kPageA, id), [&] { ++left; });
            leave(*browser);
            letRun(2);
            EXPECT_EQ(top(), caller);
            EXPECT_EQ(left, 1);
            EXPECT_EQ(answeredRecords("#v#").size(), id.empty() ? 0u : 1u);
        }
    }
}

// Failures: style 1 with a network, style 0 without; a cancelled load shows nothing; a
// failure after the page was committed ends the same way; a tap retries and a network
// change loads again, once per change however often the browser appeared.
TEST_F(BrowserTest, FailuresAndRetries)
{
    auto browser = open(pushFor("http://pages.test/broken"));
    EXPECT_TRUE(failShown(*browser));
    EXPECT_EQ(browser->loadFailView()->titleLabel->text(), "加载数据失败，请点击屏幕重试");
    EXPECT_FALSE(browser->activityView()->isShowing());

    setNetwork(false);
    auto offline = open(pushFor("http://pages.test/broken"));
    EXPECT_EQ(offline->loadFailView()->titleLabel->text(), "无网络连接，请点击屏幕重试");
    setNetwork(true);

    auto late = open(pushFor("http://pages.test/late"));
    EXPECT_TRUE(failShown(*late));

    auto stopped = open(pushFor(kPageA));
    stopped->webView()->loadRequest(kPageB);
    stopped->webView()->stopLoading();
    letRun();
    EXPECT_FALSE(failShown(*stopped));

    // The page comes back: a tap on the failure view loads it again.
    auto retried = open(pushFor("http://pages.test/flaky"));
    EXPECT_TRUE(failShown(*retried));
    engine(*retried).setPage("http://pages.test/flaky", {"好了", ui::Color::white(), {}, {}, {}, 0.2});
    retried->freshCurrentRequestByOVLoadDataFailView(*retried->loadFailView());
    letRun();
    EXPECT_FALSE(failShown(*retried));
    EXPECT_EQ(retried->webView()->title(), "好了");

    // Shown a second time, still one load per network change.
    auto cover = ui::ViewController::make();
    nav->pushViewController(cover, false);
    letRun();
    nav->popViewControllerAnimated(false);
    letRun();
    EXPECT_EQ(top(), retried);
    const size_t loads = engine(*retried).loadedURLs().size();
    postNetworkChange();
    letRun();
    EXPECT_EQ(engine(*retried).loadedURLs().size(), loads + 1);
    // Without a network the change shows the failure view a second later.
    setNetwork(false);
    postNetworkChange();
    advance(0.9);
    EXPECT_FALSE(failShown(*retried));
    letRun(0.2);
    EXPECT_TRUE(failShown(*retried));
    EXPECT_EQ(engine(*retried).loadedURLs().size(), loads + 1);
}

// Only web addresses load: any other shows the failure view at once.
TEST_F(BrowserTest, OnlyWebAddressesLoad)
{
    for (const std::string url : {"ftp://pages.test/a", "javascript:alert(1)", "file:///etc/passwd", ""}) {
        SCOPED_TRACE(url);
        auto browser = open(pushFor(url));
        EXPECT_TRUE(engine(*browser).loadedURLs().empty());
        EXPECT_TRUE(failShown(*browser));
        EXPECT_FALSE(browser->activityView()->isShowing());
    }
}

// A store link opens the store and the page stays; a host that only contains the store's
// name, or a query naming it, loads in place; the older web view loads store links in place.
TEST_F(BrowserTest, StoreLinks)
{
    const std::string store = "https://apps.lanyu.example/app/id1";
    pages.push_back({"https://apps.lanyu.example.evil.test/x", {"假", ui::Color::white(), {}, {}, {}, 0.2}});
    pages.push_back({"http://pages.test/c?next=apps.lanyu.example", {"丙", ui::Color::white(), {}, {}, {}, 0.2}});
    pages.push_back({store, {"商店", ui::Color::white(), {}, {}, {}, 0.2}});
    auto browser = open(pushFor(kPageA));
    engine(*browser).followLink(store);
    letRun();
    EXPECT_EQ(services::UrlOpener::shared().openedURLs(), std::vector<std::string>{store});
    EXPECT_EQ(browser->webView()->url(), kPageA);
    for (const std::string url :
         {"https://apps.lanyu.example.evil.test/x", "http://pages.test/c?next=apps.lanyu.example"}) {
        engine(*browser).followLink(url);
        letRun();
        EXPECT_EQ(browser->webView()->url(), url);
    }
    EXPECT_EQ(services::UrlOpener::shared().openedURLs().size(), 1u);

    useProfile("750x1334", "7.1");
    auto older = open(pushFor(kPageA));
    engine(*older).followLink(store);
    letRun();
    EXPECT_EQ(older->webView()->url(), store);
    EXPECT_EQ(services::UrlOpener::shared().openedURLs().size(), 1u);
}

// Going back brings the web view to the front with the newer web view, the bar with the
// older one; the loading indicator is laid at the first appearance.
TEST_F(BrowserTest, FrontViewByWebView)
{
    for (const char* version : {"10.3.1", "7.1"}) {
        SCOPED_TRACE(version);
        useProfile("750x1334", version);
        auto browser = ui::ViewController::make<OVWebViewController>();
        browser->setContentModel(pushFor(kPageA));
        push(browser);
        EXPECT_TRUE(browser->activityView()->isShowing());
        EXPECT_EQ(browser->activityView()->labelText(), "正在加载⋯");
        letRun();
        EXPECT_FALSE(browser->activityView()->isShowing());
        engine(*browser).followLink(kPageB);
        letRun();
        browser->goBackButtonPressed();
        const bool newer = std::string(version) == "10.3.1";
        auto front = browser->view()->subviews().back();
        EXPECT_EQ(front.get(),
                  newer ? static_cast<ui::View*>(browser->webView().get())
                        : static_cast<ui::View*>(browser->controlView().get()));
        letRun();
    }
}

// The browser gives way to a push message while it shows.
TEST_F(BrowserTest, GivesWayToAPushMessage)
{
    std::shared_ptr<OVWebViewController> browser;
    expectGivesWayToAPushMessage(
        [&] {
            browser = open(pushFor(kPageA));
            return browser;
        },
        [&](const base::Notification& n) { browser->handleRemotePushNoti(n); });
}
