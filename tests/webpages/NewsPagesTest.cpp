// The news tab, its channel pages and the bridge their scripts talk through.
#include "tests/webpages/WebPagesTest.h"

#include "app/channels/OVNewsChannelEditViewController.h"
#include "app/api/CommonNetwork.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/OVWaitingView.h"
#include "app/model/ADServiceImpress.h"
#include "app/model/NewsChannel.h"
#include "app/model/OVNewsObject.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/stats/OVLogsObject.h"
#include "app/webpages/OVJSObject.h"
#include "app/webpages/OVNewsViewController.h"
#include "app/webpages/OVNewsWebViewController.h"
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/ui/PageContainer.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/gfx/Image.h"

using namespace webpagestest;

namespace {

class NewsPagesTest : public WebPagesTest {
protected:
    void SetUp() override
    {
        WebPagesTest::SetUp();
        for (const char* cid : {"toutiao", "yaowen", "guonei", "guoji", "caijing", "keji", "tiyu", "yule"})
            pages.push_back({listUrl(cid), {cid, ui::Color::white(), {}, {}, {}, 0.2}});
    }

    void TearDown() override
    {
        OVNewsViewController::setChannelEditorMaker(nullptr);
        WebPagesTest::TearDown();
    }

    // The address a built-in channel's page loads: the sandbox's list of that channel.
    std::string listUrl(const std::string& cid) const
    {
        return server->baseUrl() + "/web/news/list.html?cid=" + cid + "&fromapp=videoios";
    }

    std::shared_ptr<NewsChannel> channel(const std::string& id, const std::string& api, int order = 0)
    {
        auto row = webpagestest::row<NewsChannel>();
        row->setChannelId(id);
        row->setName("频道" + id);
        row->setApi(api);
        row->setOrderId(order);
        return row;
    }

    // A channel page alone at the root of a navigation controller, showing its channel.
    std::shared_ptr<OVNewsWebViewController> openPage(const std::string& api)
    {
        auto page = ui::ViewController::make<OVNewsWebViewController>();
        kept = channel("c1", api);
        page->setChannelInfo(kept);
        nav = std::make_shared<OVNavController>(page);
        host->window()->setRootViewController(nav);
        host->settle();
        app->echannelId = "c1";
        page->beginLoadWeb();
        letRun();
        return page;
    }

    // The news tab at the root of its navigation controller, on screen.
    std::shared_ptr<OVNewsViewController> openTab()
    {
        auto tab = ui::ViewController::make<OVNewsViewController>();
        nav = std::make_shared<OVNavController>(tab);
        host->window()->setRootViewController(nav);
        host->settle();
        letRun();
        return tab;
    }

    static web::ScriptedBackend& engineOf(OVNewsWebViewController& page)
    {
        return static_cast<web::ScriptedBackend&>(page.currentWebView()->backend());
    }

    static std::shared_ptr<OVNewsWebViewController> shownPage(OVNewsViewController& tab)
    {
        return std::dynamic_pointer_cast<OVNewsWebViewController>(tab.currentViewController());
    }

    // The addresses of the news pages' exposure and click calls the sandbox received, in order.
    std::vector<std::string> adCalls() const
    {
        std::vector<std::string> out;
        for (const auto& r : server->requests())
            if (r.role == "web" && (r.path == "news/pv" || r.path == "news/click"))
                out.push_back(r.path + "?" + r.param("ad") + r.param("n"));
        return out;
    }

    std::vector<std::string> stat2Posts(const std::string& part) const
    {
        std::vector<std::string> out;
        for (const auto& r : server->requests())
            if (r.role == "stat2" && r.method == "POST" && r.param("session").find(part) != std::string::npos)
                out.push_back(r.param("session"));
        return out;
    }

    int totalProfileAsked() const
    {
        int n = 0;
        for (const auto& r : server->requests())
            n += r.role == "newsclient" && r.path == "totalProfile";
        return n;
    }

    std::shared_ptr<NewsChannel> kept;
};

base::Value newsPagesExposure(int i, const char* reftype = "editor")
{
    return base::Value{{"id", "l" + std::to_string(i)}, {"index", i}, {"reftype", reftype}, {"rToken", "t"}};
}

} // namespace

// Every call of both carriers: the five messages of the newer web view and the seven
// functions of the older one's script object.
TEST_F(NewsPagesTest, BridgeCalls)
{
    const std::string pv = server->baseUrl() + "/web/news/pv?ad=A&n=";
    const base::Value detail{{"link", server->baseUrl() + "/web/news/article.html?id=n1"},
                             {"title", "头条"},
                             {"id", "n1"},
                             {"reftype", "ai"},
                             {"rToken", "r1"},
                             {"blt", "b"},
                             {"sw", "s"},
                             {"simid", "m"},
                             {"type", "news"},
                             {"tag", "t"}};
    const base::Value listItem{{"id", "l1"}, {"index", 4}, {"reftype", "editor"}, {"rToken", "r"}, {"statistic", {}}};
    const base::Value ad{{"id", "A"}, {"index", "2"}, {"reftype", "ad"}};
    const base::Value advert{{"pvurl", pv + "1"}, {"adpvurl", ""}, {"docID", "A"}, {"position", "P"}};
    const base::Value click{{"aid", "A"}, {"pid", "P"}, {"async_click", server->baseUrl() + "/web/news/click?ad=A"}};

    struct Case {
        const char* what;
        bool newer;
        std::string name; // message name, or the script object's function
        base::Value body;
        std::function<void(OVNewsWebViewController&)> check;
    };
    auto browserOpened = [&](OVNewsWebViewController& page) {
        auto browser = std::dynamic_pointer_cast<OVWebViewController>(top());
        ASSERT_TRUE(browser);
        EXPECT_EQ(browser->requestUrl(), base::getString(detail, "link") + "&channelId=53004&autoFresh=1&noCallApp=1");
        auto news = std::dynamic_pointer_cast<OVNewsObject>(browser->model().object);
        ASSERT_TRUE(news);
        EXPECT_EQ(news->newsTitle, "头条");
        EXPECT_EQ(news->newsrToken, "r1");
        EXPECT_EQ(news->channelId, "c1");
        EXPECT_TRUE(page.isHaveShowWeb);
    };
    auto exposureQueued = [](OVNewsWebViewController& page) {
        EXPECT_EQ(
            page.pageInfoArray,
            base::Value::array(
                {{{"listId", "l1"}, {"index", "4"}, {"refType", "editor"}, {"channelId", "c1"}, {"rToken", "r"}}}));
    };
    auto adRecorded = [&](OVNewsWebViewController& page) {
        EXPECT_EQ(page.adPVArray, std::vector<std::string>{"A"});
        EXPECT_TRUE(settleUntil([&] { return !records("#adinfo#ainfo=2:A:c1$first=yes").empty(); }));
    };
    auto advertCalled = [&](OVNewsWebViewController&) {
        EXPECT_TRUE(settleUntil([&] { return adCalls() == std::vector<std::string>{"news/pv?A1"}; }));
        auto row = ADServiceImpress::getADServiceImpressLogWithADId("A", "P");
        ASSERT_TRUE(row);
        EXPECT_EQ(row->value(), 1);
    };
    auto clickRecorded = [&](OVNewsWebViewController&) {
        EXPECT_TRUE(settleUntil([&] { return !records("#adclick#loc=P$id=A$ch=c1").empty(); }));
        EXPECT_TRUE(settleUntil([&] { return adCalls() == std::vector<std::string>{"news/click?A"}; }));
    };
    const std::vector<Case> cases = {
        {"parameters", true, "getIOSParamMessage", 7, {}},
        {"article", true, "goToDetailPage", detail, browserOpened},
        {"list exposure", true, "addInfoFlowRecord", listItem, exposureQueued},
        {"ad exposure", true, "addInfoFlowRecord", ad, adRecorded},
        {"ad request", true, "sendAdvertReq", advert, advertCalled},
        {"ad click", true, "clickAdCallback", click, clickRecorded},
        {"object: article", false, "gotoDetail", detail, browserOpened},
        {"object: list exposure", false, "addInfoFlowRecord", listItem, exposureQueued},
        {"object: ad exposure", false, "addInfoFlowRecord", ad, adRecorded},
        {"object: ad request", false, "sendAdvertReq", advert, advertCalled},
        {"object: ad click", false, "clickAdCallback", click, clickRecorded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->clearRequests();
        OrvelDB::context().truncate(ADServiceImpress::kEntityName);
        useProfile("750x1334", c.newer ? "10.3.1" : "7.1");
        auto page = openPage(listUrl("toutiao"));
        auto& engine = engineOf(*page);
        if (c.newer) {
            EXPECT_EQ(engine.messageHandlers(),
                      (std::vector<std::string>{"addInfoFlowRecord", "clickAdCallback", "getIOSParamMessage",
                                                "goToDetailPage", "sendAdvertReq"}));
            engine.postMessage(c.name, c.body);
        } else {
            EXPECT_EQ(engine.messageHandlers(), std::vector<std::string>{"orvelPage"});
            engine.postMessage("orvelPage", base::Value{{"call", c.name}, {"arg", c.body}});
        }
        letRun();
        if (c.check)
            c.check(*page);
        nav.reset();
    }

    // The parameters: as data to the page's function, and as the object's three values.
    useProfile("750x1334");
    auto page = openPage(listUrl("toutiao"));
    for (const base::Value& body : {base::Value(), base::Value("x"), base::Value::object()}) {
        engineOf(*page).postMessage("getIOSParamMessage", body);
        letRun();
    }
    const std::string answer =
        "orvelIOSCall(" + base::Value(DeviceInfo::GetUserKey()).dump() + ",\"orvelnewssdk\",\"53004\")";
    EXPECT_EQ(engineOf(*page).evaluatedScripts(), std::vector<std::string>(3, answer));
    OVJSObject object;
    EXPECT_EQ(object.getAuthenticationID(), DeviceInfo::GetUserKey());
    EXPECT_EQ(object.getProID(), "orvelnewssdk");
    EXPECT_EQ(object.getPublishID(), "53004");
    const web::UserScript script = OVJSObject::userScript({"127.0.0.1"});
    EXPECT_NE(script.source.find(
                  base::Value{{"key", DeviceInfo::GetUserKey()}, {"pro", "orvelnewssdk"}, {"pub", "53004"}}.dump(
                      -1, ' ', true)),
              std::string::npos);
    EXPECT_EQ(script.allowList, (std::vector<std::string>{"http://127.0.0.1/*", "https://127.0.0.1/*"}));
}

// What the bridge does not hear: other frames and hosts, other names, bodies that are not
// objects; values that are not texts read as texts (numbers) or as missing (the rest).
TEST_F(NewsPagesTest, BridgeRefusalsAndOddValues)
{
    pages.push_back({"http://other.test/x", {"别处", ui::Color::white(), {}, {}, {}, 0.2}});
    auto page = openPage(listUrl("toutiao"));
    auto& engine = engineOf(*page);
    engine.postMessage("goToDetailPage", base::Value{{"link", "http://127.0.0.1/a"}}, false);
    engine.postMessage("addInfoFlowRecord", newsPagesExposure(1), false);
    engine.postMessage("getIOSParamMessage", base::Value(), false);
    engine.postMessage("unknown", newsPagesExposure(1));
    engine.postMessage("addInfoFlowRecord", base::Value::array({newsPagesExposure(1)}));
    engine.postMessage("goToDetailPage", base::Value{{"title", "无链接"}});
    letRun();
    EXPECT_TRUE(engine.evaluatedScripts().empty());
    EXPECT_TRUE(page->pageInfoArray.empty());
    EXPECT_EQ(top(), page);

    // a page of another host that the channel page led to
    engine.followLink("http://other.test/x");
    letRun();
    engine.postMessage("addInfoFlowRecord", newsPagesExposure(1));
    letRun();
    EXPECT_TRUE(page->pageInfoArray.empty());
    engine.goBack();
    letRun();

    engine.postMessage("addInfoFlowRecord", base::Value{{"id", 12}, {"index", 3.0}, {"reftype", {1}}, {"rToken", {}}});
    letRun();
    EXPECT_EQ(page->pageInfoArray,
              base::Value::array(
                  {{{"listId", "12"}, {"index", "3"}, {"refType", "ai"}, {"channelId", "c1"}, {"rToken", ""}}}));
}

// List exposures queue up to twenty; the one that finds the queue full or 30 s old goes
// out with it in one report, and the queue leaves when the page goes.
TEST_F(NewsPagesTest, ListExposureQueue)
{
    auto page = openPage(listUrl("toutiao"));
    auto& engine = engineOf(*page);
    for (int i = 0; i < 20; ++i)
        engine.postMessage("addInfoFlowRecord", newsPagesExposure(i));
    letRun();
    EXPECT_EQ(page->pageInfoArray.size(), 20u);
    EXPECT_TRUE(answeredRecords("#pageinfo").empty());
    engine.postMessage("addInfoFlowRecord", newsPagesExposure(20, "ai"));
    letRun();
    EXPECT_TRUE(page->pageInfoArray.empty());
    ASSERT_TRUE(settleUntil([&] { return stat2Posts("#pageinfo").size() == 1; }));
    const std::string report = stat2Posts("#pageinfo")[0];
    EXPECT_EQ(base::split(report, "@").size(), 21u);
    EXPECT_NE(report.find("pinfo=l0:0:editor:c1$rToken=t@"), std::string::npos);
    EXPECT_NE(report.find("pinfo=l20:20:ai:c1$rToken=t"), std::string::npos);

    // a 30-s gap: the one arriving goes out at once
    advance(30);
    engine.postMessage("addInfoFlowRecord", newsPagesExposure(30, ""));
    letRun();
    ASSERT_TRUE(settleUntil([&] { return stat2Posts("#pageinfo").size() == 2; }));
    EXPECT_NE(stat2Posts("#pageinfo")[1].find("pinfo=l30:30:ai:c1"), std::string::npos);

    // five waiting ones leave when the page goes off screen; none waiting sends nothing
    for (int i = 0; i < 5; ++i)
        engine.postMessage("addInfoFlowRecord", newsPagesExposure(40 + i));
    letRun();
    nav->pushViewController(ui::ViewController::make(), false);
    letRun();
    ASSERT_TRUE(settleUntil([&] { return stat2Posts("#pageinfo").size() == 3; }));
    EXPECT_EQ(base::split(stat2Posts("#pageinfo")[2], "@").size(), 5u);
    nav->popViewControllerAnimated(false);
    letRun();
    nav->pushViewController(ui::ViewController::make(), false);
    EXPECT_EQ(answeredRecords("#pageinfo").size(), 3u);
}

// Ad exposures: first per id and page, always first without an id; list exposures' kinds.
TEST_F(NewsPagesTest, AdExposuresAndKinds)
{
    auto page = openPage(listUrl("toutiao"));
    auto& engine = engineOf(*page);
    for (const char* id : {"A", "A", "", ""})
        engine.postMessage("addInfoFlowRecord", base::Value{{"id", id}, {"index", "1"}, {"reftype", "ad"}});
    letRun();
    EXPECT_TRUE(settleUntil([&] { return records("#adinfo").size() == 4; }));
    std::vector<std::string> firsts;
    for (const auto& r : records("#adinfo"))
        firsts.push_back(r.substr(r.find("first=")));
    std::sort(firsts.begin(), firsts.end());
    EXPECT_EQ(firsts, (std::vector<std::string>{"first=no", "first=yes", "first=yes", "first=yes"}));
    EXPECT_EQ(page->adPVArray, (std::vector<std::string>{"A", "A"}));

    struct Kind {
        base::Value reftype;
        const char* refType;
    };
    for (const auto& k : std::vector<Kind>{{"editor", "editor"}, {"ai", "ai"}, {"", "ai"}, {nullptr, "ai"}}) {
        base::Value body{{"id", "k"}, {"index", "0"}};
        if (!k.reftype.is_null())
            body["reftype"] = k.reftype;
        page->pageInfoArray = base::Value::array();
        engine.postMessage("addInfoFlowRecord", body);
        letRun(0);
        ASSERT_EQ(page->pageInfoArray.size(), 1u);
        EXPECT_EQ(base::getString(page->pageInfoArray[0], "refType"), k.refType);
    }

    // "pvurl" of two and "adpvurl" of one: three calls, in that order; only web addresses go out
    std::vector<std::vector<std::string>> sent;
    OVNewsWebViewController::setExposureSender([&](const std::vector<std::string>& urls) {
        sent.push_back(urls);
        CommonNetwork::sendADExposeWithStarts(urls);
    });
    const std::string pv = server->baseUrl() + "/web/news/pv?ad=B&n=";
    engine.postMessage("sendAdvertReq",
                       base::Value{{"pvurl", pv + "1," + pv + "2"},
                                   {"adpvurl", pv + "3,javascript:alert(1)"},
                                   {"docID", "B"},
                                   {"position", "Q"}});
    letRun();
    OVNewsWebViewController::setExposureSender(nullptr);
    EXPECT_EQ(sent, (std::vector<std::vector<std::string>>{{pv + "1", pv + "2"}, {pv + "3", "javascript:alert(1)"}}));
    ASSERT_TRUE(settleUntil([&] { return adCalls().size() == 3; }));
    auto calls = adCalls();
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"news/pv?B1", "news/pv?B2", "news/pv?B3"}));
}

// The page's web view and covers: an empty address or no network shows the failure view
// at once, a retry that fails again shows it 1 s later; going off screen tears the web
// view down and coming back loads the channel in a new one.
TEST_F(NewsPagesTest, PageLoadingAndTearDown)
{
    // addresses that cannot load in a web view fail at once, never spin
    for (const char* api : {"javascript:alert(1)", "file:///etc/passwd", "about:blank", "ftp://news.example/x"}) {
        SCOPED_TRACE(api);
        auto odd = openPage(api);
        EXPECT_FALSE(odd->loadFailView()->isHidden());
        EXPECT_TRUE(odd->waitingView()->isHidden());
        EXPECT_TRUE(engineOf(*odd).loadedURLs().empty());
    }
    auto page = openPage("");
    EXPECT_FALSE(page->loadFailView()->isHidden());
    EXPECT_TRUE(page->waitingView()->isHidden());
    EXPECT_TRUE(engineOf(*page).loadedURLs().empty());
    page->refreshTapGestureAction();
    EXPECT_FALSE(page->waitingView()->isHidden());
    advance(1.0);
    host->settle();
    EXPECT_FALSE(page->loadFailView()->isHidden());
    EXPECT_TRUE(page->waitingView()->isHidden());

    kept->setApi(listUrl("toutiao"));
    page->beginLoadWeb();
    letRun();
    EXPECT_TRUE(page->loadFailView()->isHidden());
    EXPECT_TRUE(page->waitingView()->isHidden());
    auto first = page->currentWebView();
    EXPECT_EQ(engineOf(*page).loadedURLs(), std::vector<std::string>{listUrl("toutiao")});
    page->cancelWebView();
    EXPECT_FALSE(page->currentWebView());
    EXPECT_FALSE(first->superview());
    EXPECT_FALSE(page->waitingView()->isHidden());
    page->beginLoadWeb();
    letRun();
    ASSERT_TRUE(page->currentWebView());
    EXPECT_NE(page->currentWebView(), first);
    EXPECT_EQ(engineOf(*page).loadedURLs(), std::vector<std::string>{listUrl("toutiao")});
}

// One article at a time: a second detail message while the first is open is ignored; after
// the user comes back the next one opens again. A link without a query gets one.
TEST_F(NewsPagesTest, OneArticleAtATime)
{
    auto page = openPage(listUrl("toutiao"));
    const std::string link = server->baseUrl() + "/web/news/article.html";
    engineOf(*page).postMessage("goToDetailPage", base::Value{{"link", link}});
    engineOf(*page).postMessage("goToDetailPage", base::Value{{"link", link + "?id=2"}});
    letRun();
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    auto browser = std::dynamic_pointer_cast<OVWebViewController>(top());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->requestUrl(), link + "?channelId=53004&autoFresh=1&noCallApp=1");
    browser->goBackAction();
    letRun();
    ASSERT_EQ(top(), page);
    EXPECT_FALSE(page->isHaveShowWeb);
    engineOf(*page).postMessage("goToDetailPage", base::Value{{"link", link + "?id=2"}});
    letRun();
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<OVWebViewController>(top())->requestUrl(),
              link + "?id=2&channelId=53004&autoFresh=1&noCallApp=1");
}

// The tab on a first start: the built-in channels at once, the server's list asked once;
// the page and duration records of the channel shown; menu taps.
TEST_F(NewsPagesTest, TabChannelsAndRecords)
{
    auto tab = openTab();
    ASSERT_EQ(tab->menuList.size(), 8u);
    EXPECT_EQ(tab->menuList[0]->name(), "头条");
    EXPECT_TRUE(settleUntil([&] { return totalProfileAsked() >= 1; }));
    auto page = shownPage(*tab);
    ASSERT_TRUE(page);
    EXPECT_EQ(engineOf(*page).loadedURLs(), std::vector<std::string>{listUrl("toutiao")});
    EXPECT_EQ(app->echannelId, "53001");
    EXPECT_TRUE(settleUntil([&] { return !records("#page#id=53001$type=ch$").empty(); }));

    // a tap on the item shown sends nothing, another sends action event 7 once
    tab->menuItemSelected(*tab->container(), *tab->container(), 0);
    tab->menuItemSelected(*tab->container(), *tab->container(), 1);
    letRun(0);
    EXPECT_TRUE(settleUntil([&] { return records("#action#id=ch_news_nav").size() == 1; }));

    // leaving after 2.9 s: no duration record; after 3.0 s: one
    advance(2.9 - 1);
    nav->pushViewController(ui::ViewController::make(), false);
    host->settle();
    EXPECT_TRUE(answeredRecords("#duration#type=ch").empty());
    nav->popViewControllerAnimated(false);
    host->settle();
    advance(3.0);
    nav->pushViewController(ui::ViewController::make(), false);
    host->settle();
    EXPECT_TRUE(settleUntil([&] { return records("#duration#type=ch$id=53001$sec=3.000000").size() == 1; }));
    EXPECT_EQ(totalProfileAsked(), 1);

    // a page that goes while the tab is covered loses its web view, and sends nothing
    const auto webView = page->currentWebView();
    ASSERT_TRUE(webView);
    const size_t before = server->requests().size();
    tab->switchToIndex(2, false);
    letRun();
    EXPECT_FALSE(webView->superview());
    EXPECT_NE(page->currentWebView(), webView);
    ASSERT_TRUE(settleUntil(testsupport::reportsAnswered, 30));
    std::vector<std::string> after;
    for (size_t i = before; i < server->requests().size(); ++i)
        after.push_back(server->requests()[i].param("session"));
    for (const auto& s : after)
        EXPECT_TRUE(s.find("#duration") == std::string::npos && s.find("#page#") == std::string::npos) << s;
}

// The editor's choices reach the tab: a new order shows the moved channel's page; an index
// beyond the list selects nothing.
TEST_F(NewsPagesTest, ChannelEditorSelects)
{
    auto tabs = std::make_shared<OVTabBarViewController>();
    app->tabViewController = tabs;
    auto tab = openTab();
    tabs->newsViewController = tab;
    OVNewsChannelEditViewController::install();
    tab->scrollToSelectChannel(1);
    letRun();
    tab->showChannelEditAction();
    letRun();
    auto editor = std::dynamic_pointer_cast<OVNewsChannelEditViewController>(top());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->currentShowChannel, tab->menuList[1]);
    const std::string shown = tab->menuList[1]->channelId();
    // the channel shown is dragged from the second place to the fourth, then the editor closes
    editor->channelOrderView->orderContainerView()->moveItemViewsFromTag(1, 3);
    editor->buttonAction();
    letRun();
    EXPECT_EQ(tab->menuList[3]->channelId(), shown);
    EXPECT_EQ(tab->currentIndex(), 3);
    EXPECT_EQ(tab->currentChannel, tab->menuList[3]);
    EXPECT_EQ(shownPage(*tab)->channelInfo(), tab->menuList[3]);

    tab->scrollToSelectChannel(8);
    letRun();
    EXPECT_EQ(tab->currentIndex(), 3);
    tab->scrollToSelectChannel(-1);
    EXPECT_EQ(tab->currentIndex(), 3);
}

// End to end with the real engine: the sandbox's channel page reports through the bridge.
TEST_F(NewsPagesTest, ChannelPageAgainstTheSandbox)
{
    web::WebView::setBackendFactory(nullptr);
    base::Clock::setCurrent(std::make_shared<base::RealClock>());
    auto tab = openTab();
    ASSERT_TRUE(settleUntil(
        [&] {
            auto page = shownPage(*tab);
            return page && page->waitingView()->isHidden();
        },
        90));
    auto page = shownPage(*tab);
    EXPECT_TRUE(page->loadFailView()->isHidden());
    EXPECT_TRUE(settleUntil([&] { return !records("#page#id=53001$type=ch").empty(); }, 30));
    // the list's ad: its exposure record, the impression row and the three exposure calls
    EXPECT_TRUE(settleUntil([&] { return !records("#adinfo#ainfo=2:ad-toutiao:53001$first=yes").empty(); }, 30));
    EXPECT_TRUE(settleUntil([&] { return adCalls().size() == 3; }, 30));
    auto row = ADServiceImpress::getADServiceImpressLogWithADId("ad-toutiao", "pos-toutiao");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(), 1);
    // the list exposures wait, and leave with the page
    EXPECT_EQ(page->pageInfoArray.size(), 5u);
    tab->switchToIndex(1, false);
    EXPECT_TRUE(settleUntil([&] { return !records("#pageinfo#pinfo=toutiao-0:0:editor:53001").empty(); }, 30));
}

// The tab on both phones, its first channel as the real engine draws it.
TEST_F(NewsPagesTest, Snapshots)
{
    web::WebView::setBackendFactory(nullptr);
    base::Clock::setCurrent(std::make_shared<base::RealClock>());
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        auto tab = openTab();
        ASSERT_TRUE(settleUntil(
            [&] {
                auto page = shownPage(*tab);
                return page && page->waitingView()->isHidden();
            },
            90));
        ASSERT_TRUE(settleUntil([&] { return painted(*shownPage(*tab)->currentWebView()); }, 30));
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile(std::string("news-tab-") + mode)));
        nav.reset();
        host->window()->setRootViewController(nullptr);
    }
}
