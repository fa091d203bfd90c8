/*
 * Runs one news channel page. It loads the channel's address in a web view chosen by system
 * version, covers the view with a waiting view while it loads, and shows a failure view when there
 * is no address, no network or a failed top-level load; a tap on the failure view retries. Script
 * messages from the page are checked for view, top frame and host, then passed to handlers. These
 * reply with identity values, push an article browser, record ad and list exposures, and call
 * exposure addresses through a replaceable sender. List exposure records wait in pageInfoArray and
 * go out by count or age, and when the page is about to disappear. The views are built on first
 * use and given the controller as their delegates, which the destructor unsets.
 */
#include "app/webpages/OVNewsWebViewController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/api/ApiHosts.h"
#include "app/api/CommonNetwork.h"
#include "app/foundation/AppBundle.h"
#include "app/foundation/AppState.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OVWaitingView.h"
#include "app/model/ADServiceImpress.h"
#include "app/model/NewsChannel.h"
#include "app/model/OVNewsObject.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/LogStatistics.h"
#include "app/webpages/OVJSObject.h"
#include "app/webpages/OVWebViewController.h"
#include "platform/base/AppHome.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Json.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

// The height taken off the screen's longer side for every view of the page; a 375 by 812 screen
// gives a 375 by 699 frame.
constexpr double kNewsPageBarHeights = 64 + 49;
// Settings key read by bridgeHosts; its value is a comma-separated host list.
constexpr const char* kNewsPageHostsKey = "newsPageHosts";

ui::Color newsPageGrey()
{
    return ui::Color::rgba255(249, 249, 249);
}

// The width is always the shorter side, so a landscape screen still gives a portrait-shaped frame.
// The height is clamped at zero when the longer side is under the bar heights.
ui::Rect newsPageFrame()
{
    const ui::Rect b = ui::Screen::main().bounds();
    const double shorter = std::min(b.width(), b.height());
    const double longer = std::max(b.width(), b.height());
    return ui::Rect(0, 0, shorter, std::max(0.0, longer - kNewsPageBarHeights));
}

double newsPageNow()
{
    return base::Clock::current().now();
}

// A body value as text: a text as it is, a number written out; anything else is missing.
std::string newsBodyText(const base::Value& body, const char* key)
{
    auto it = body.find(key);
    if (it == body.end())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    if (it->is_number_integer() || it->is_number_unsigned())
        return it->dump();
    // Whole-valued floats below 1e15 are written without a fraction, so 42.0 gives "42" like the
    // integer 42; 4.5 or 1e20 go through dump instead.
    if (it->is_number_float()) {
        const double value = it->get<double>();
        if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
            return std::to_string(static_cast<long long>(value));
        return it->dump();
    }
    // Booleans, null, arrays and objects give "", the same as a missing key.
    return {};
}

// True for any text, the empty text included, and for any number; jsGotoDetailPage uses it to
// decide which keys it copies.
bool newsBodyHasText(const base::Value& body, const char* key)
{
    auto it = body.find(key);
    return it != body.end() && (it->is_string() || it->is_number());
}

// The addresses of a comma-joined list, empty pieces left out.
std::vector<std::string> newsAddressList(const std::string& joined)
{
    std::vector<std::string> out;
    for (auto& piece : base::split(joined, ","))
        if (!piece.empty())
            out.push_back(piece);
    return out;
}

std::string newsChannelNow()
{
    // Empty when there is no current app state.
    auto state = AppState::current();
    return state ? state->echannelId : std::string();
}

// "scheme://authority" of an http(s) address, "" otherwise.
std::string newsOrigin(const std::string& url)
{
    if (web::hostOf(url).empty())
        return {};
    const size_t scheme = url.find("://");
    const size_t path = url.find_first_of("/?#", scheme + 3);
    return url.substr(0, path);
}

OVNewsWebViewController::ExposureSender& newsExposureSender()
{
    // One sender shared by every page; it is empty until setExposureSender is called.
    static OVNewsWebViewController::ExposureSender sender;
    return sender;
}

void newsSendExposures(const std::vector<std::string>& urls)
{
    // An empty sender falls back to the API client's exposure call.
    if (newsExposureSender())
        newsExposureSender()(urls);
    else
        CommonNetwork::sendADExposeWithStarts(urls);
}

} // namespace

void OVNewsWebViewController::setExposureSender(ExposureSender sender)
{
    // Takes effect for pages already built too, since newsSendExposures reads the sender on each
    // call.
    newsExposureSender() = std::move(sender);
}

OVNewsWebViewController::OVNewsWebViewController() = default;

// Unsets the delegates of both web views so neither calls back into a controller being destroyed.
OVNewsWebViewController::~OVNewsWebViewController()
{
    for (auto* view : {m_contentView.get(), m_wkContentWebView.get()}) {
        if (!view)
            continue;
        view->setNavigationDelegate({});
        view->setUIDelegate({});
        view->setLegacyDelegate({});
    }
}

std::weak_ptr<OVNewsWebViewController> OVNewsWebViewController::weakSelf()
{
    // shared_from_this needs the controller to be owned by a shared_ptr already; every delegate
    // registration and weak capture here relies on it.
    return std::static_pointer_cast<OVNewsWebViewController>(shared_from_this());
}

bool OVNewsWebViewController::usesNewerWebView()
{
    return base::compareVersions(base::DeviceProfile::current().systemVersion, "8.0") >= 0;
}

std::vector<std::string> OVNewsWebViewController::bridgeHosts()
{
    std::vector<std::string> hosts;
    // Each piece is trimmed and lowercased, so " News.Example.com" matches; isBridgeHost
    // lowercases the incoming host too.
    for (const auto& piece : base::split(base::Settings::standard().getString(kNewsPageHostsKey), ",")) {
        std::string host = base::toLower(base::trim(piece));
        if (!host.empty())
            hosts.push_back(host);
    }
    // The fallback is used only when the setting yields no host. A host shared by the configured
    // and default addresses is listed once.
    if (hosts.empty()) {
        for (const auto& base :
             {ApiHosts::baseUrl(HostRole::NewsClient), ApiHosts::defaultBaseUrl(HostRole::NewsClient)})
            if (auto host = web::hostOf(base);
                !host.empty() && std::find(hosts.begin(), hosts.end(), host) == hosts.end())
                hosts.push_back(host);
    }
    return hosts;
}

bool OVNewsWebViewController::isBridgeHost(const std::string& host)
{
    if (host.empty())
        return false;
    // Hosts are read anew on each call, so a changed setting applies to the next message.
    const auto hosts = bridgeHosts();
    return std::find(hosts.begin(), hosts.end(), base::toLower(host)) != hosts.end();
}

std::string OVNewsWebViewController::pageAddress(const std::string& api)
{
    const std::string publisher = web::hostOf(ApiHosts::defaultBaseUrl(HostRole::NewsClient));
    const std::string configured = newsOrigin(ApiHosts::baseUrl(HostRole::NewsClient));
    const std::string own = newsOrigin(api);
    if (own.empty() || configured.empty() || web::hostOf(api) != publisher || web::hostOf(configured) == publisher)
        return api;
    return configured + api.substr(own.size());
}

// ---- views ----

std::shared_ptr<web::WebView> OVNewsWebViewController::makeWebView(bool newer)
{
    auto webView = std::make_shared<web::WebView>();
    webView->setFrame(newsPageFrame());
    webView->setBackgroundColor(newsPageGrey());
    auto self = std::static_pointer_cast<OVNewsWebViewController>(shared_from_this());
    // The newer view registers one handler per message name, five in all.
    if (newer) {
        webView->setNavigationDelegate(std::static_pointer_cast<web::NavigationDelegate>(self));
        webView->setUIDelegate(std::static_pointer_cast<web::UIDelegate>(self));
        auto handler = std::static_pointer_cast<web::ScriptMessageHandler>(self);
        for (const char* name : {kParamMessage, kDetailMessage, kInfoFlowMessage, kAdvertMessage, kClickMessage})
            webView->addScriptMessageHandler(handler, name);
    } else {
        webView->setLegacyDelegate(std::static_pointer_cast<web::LegacyDelegate>(self));
        // The script object exists only in the pages of the channel hosts.
        if (auto hosts = bridgeHosts(); !hosts.empty()) {
            webView->addScriptMessageHandler(std::static_pointer_cast<web::ScriptMessageHandler>(self),
                                             OVJSObject::kScriptName);
            webView->addUserScript(OVJSObject::userScript(hosts));
        }
    }
    return webView;
}

std::shared_ptr<web::WebView> OVNewsWebViewController::contentView()
{
    // Reset by cancelWebView and shouldStartLoadWithRequest, so the next call builds a fresh view.
    if (!m_contentView)
        m_contentView = makeWebView(false);
    return m_contentView;
}

std::shared_ptr<web::WebView> OVNewsWebViewController::wkContentWebView()
{
    if (!m_wkContentWebView)
        m_wkContentWebView = makeWebView(true);
    return m_wkContentWebView;
}

std::shared_ptr<OVLoadDataFailView> OVNewsWebViewController::loadFailView()
{
    if (!m_loadFailView) {
        m_loadFailView = std::make_shared<OVLoadDataFailView>(newsPageFrame());
        m_loadFailView->loadFailDelegate = std::static_pointer_cast<OVNewsWebViewController>(shared_from_this());
        // Retry is this page's own tap alone.
        m_loadFailView->removeFailViewTapGesture();
        std::weak_ptr<OVNewsWebViewController> weak = weakSelf();
        m_refreshTap = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& tap) {
            if (tap.state() != ui::GestureRecognizerState::Ended)
                return;
            if (auto self = weak.lock())
                self->refreshTapGestureAction();
        });
        m_refreshTap->setCancelsTouchesInView(true);
        m_loadFailView->addGestureRecognizer(m_refreshTap);
        m_loadFailView->setHidden(true);
    }
    return m_loadFailView;
}

std::shared_ptr<OVWaitingView> OVNewsWebViewController::waitingView()
{
    if (!m_waitingView)
        m_waitingView = std::make_shared<OVWaitingView>(newsPageFrame());
    return m_waitingView;
}

void OVNewsWebViewController::layoutLoadFailView()
{
    loadFailView()->setHidden(true);
    view()->addSubview(loadFailView());
}

void OVNewsWebViewController::layoutWatingView()
{
    waitingView()->setHidden(false);
    view()->addSubview(waitingView());
}

void OVNewsWebViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(newsPageGrey());
    layoutLoadFailView();
    // Order matters: the failure view is added first, the web view above it, and the waiting view
    // last, so the waiting view covers the page from the start.
    view()->addSubview(usesNewerWebView() ? wkContentWebView() : contentView());
    adPVArray.clear();
    pageInfoArray = base::Value::array();
    layoutWatingView();
}

// ---- showing the channel ----

void OVNewsWebViewController::showFailure()
{
    // Style 1 with a network, 0 without; the delayed retry path below does not recompute it.
    m_failStyle = DeviceInfo::isNetWorkAvaliable() ? 1 : 0;
    loadFailView()->setFailStyle(m_failStyle);
    loadFailView()->setHidden(false);
    waitingView()->setHidden(true);
    view()->bringSubviewToFront(loadFailView());
}

void OVNewsWebViewController::hideCovers()
{
    loadFailView()->setHidden(true);
    waitingView()->setHidden(true);
}

void OVNewsWebViewController::loadInWebView()
{
    auto webView = currentWebView();
    // After cancelWebView there is no current view, so one is built and added. Because it lands
    // above the waiting view, the waiting view is brought back to the front afterwards.
    if (!webView) {
        webView = usesNewerWebView() ? wkContentWebView() : contentView();
        view()->addSubview(webView);
    }
    webView->loadRequest(requestUrl);
    view()->bringSubviewToFront(waitingView());
}

void OVNewsWebViewController::beginLoadWeb()
{
    view();
    auto channel = channelInfo();
    // The channel is held weakly; if it is gone, the address is empty and the failure view shows.
    requestUrl = channel ? pageAddress(channel->api()) : std::string();
    // only a web address can load: anything else (javascript:, a file) would wait for ever
    if (newsOrigin(requestUrl).empty())
        requestUrl.clear();
    // Fails at once, without starting a load, when there is nothing to load or no network.
    if (requestUrl.empty() || !DeviceInfo::isNetWorkAvaliable()) {
        showFailure();
        return;
    }
    waitingView()->setHidden(false);
    loadInWebView();
}

void OVNewsWebViewController::refreshTapGestureAction()
{
    waitingView()->setHidden(false);
    view()->bringSubviewToFront(waitingView());
    if (!requestUrl.empty() && DeviceInfo::isNetWorkAvaliable()) {
        loadInWebView();
        return;
    }
    // With no address or network, the waiting view shows for kRetryFailDelay seconds before the
    // failure view returns, so the tap still gets a visible response.
    std::weak_ptr<OVNewsWebViewController> weak = weakSelf();
    GeneralUtils::methodAfterDelayRunWithTime(kRetryFailDelay, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        self->loadFailView()->setHidden(false);
        self->waitingView()->setHidden(true);
        self->view()->bringSubviewToFront(self->loadFailView());
    });
}

void OVNewsWebViewController::cancelWebView()
{
    // A reference to whichever member the system uses, so the member itself is emptied before the
    // view is stopped and removed.
    std::shared_ptr<web::WebView>& slot = usesNewerWebView() ? m_wkContentWebView : m_contentView;
    if (auto webView = std::move(slot)) {
        slot.reset();
        webView->stopLoading();
        webView->removeFromSuperview();
    }
    // the script object belonged to the document of that view
    jsContext.reset();
    // The waiting view is shown only when the view is already loaded.
    if (isViewLoaded()) {
        waitingView()->setHidden(false);
        view()->bringSubviewToFront(waitingView());
    }
}

void OVNewsWebViewController::cancelWebViewCatchCache()
{
    const std::string library = base::AppHome::library();
    const std::string bundle = AppBundle::bundleIdentifier();
    std::error_code error;
    // The error_code overload makes remove_all report failures, such as a missing folder, into
    // error instead of throwing.
    for (const std::string& path : {library + "/Caches/" + bundle + "/WebKit", library + "/WebKit",
                                    library + "/Caches/" + bundle + "/fsCachedData"})
        std::filesystem::remove_all(path, error);
}

// ---- appearance ----

void OVNewsWebViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    // Starts the age clock of the list exposure queue.
    pageInfoDate = newsPageNow();
}

void OVNewsWebViewController::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    sendWaitingPageInfo();
}

void OVNewsWebViewController::sendWaitingPageInfo()
{
    if (pageInfoArray.empty())
        return;
    // The queue is replaced by a fresh array before sending, so it is empty even if sending leads
    // back into this controller.
    base::Value waiting = std::move(pageInfoArray);
    pageInfoArray = base::Value::array();
    LogStatistics::sendPageInfoLog(waiting);
}

// ---- the newer web view ----

void OVNewsWebViewController::decidePolicyForNavigationAction(web::WebView& webView,
                                                              const web::NavigationAction& action,
                                                              std::function<void(bool allow)> decisionHandler)
{
    // Only top-frame store links in the newer view leave the app; false cancels that navigation in
    // the view, and every other navigation is allowed.
    if (&webView == m_wkContentWebView.get() && action.mainFrame && OVWebViewController::isStoreLink(action.url)) {
        services::UrlOpener::shared().openURL(action.url, [](bool) {});
        decisionHandler(false);
        return;
    }
    decisionHandler(true);
}

void OVNewsWebViewController::didStartProvisionalNavigation(web::WebView& webView)
{
    // Any new navigation clears isHaveShowWeb, so a reloaded list can open an article again even
    // if the browser's back block never ran.
    if (&webView == m_wkContentWebView.get())
        isHaveShowWeb = false;
}

void OVNewsWebViewController::didFinishNavigation(web::WebView& webView)
{
    if (&webView == currentWebView().get())
        hideCovers();
}

void OVNewsWebViewController::didFailProvisionalNavigation(web::WebView& webView, const web::WebError& error)
{
    // a stopped load or one another replaced, or a view already let go, shows nothing
    if (&webView != currentWebView().get() || webView.isLoading() || error.code == web::error::Cancelled)
        return;
    showFailure();
}

void OVNewsWebViewController::runJavaScriptAlertPanel(web::WebView&, const std::string& message,
                                                      std::function<void()> completionHandler)
{
    auto alert = ui::AlertController::make("提醒", message);
    // The completion is shared and cleared after its first call, so it runs at most once.
    auto done = std::make_shared<std::function<void()>>(std::move(completionHandler));
    alert->addAction(ui::AlertAction::make("知道了", ui::AlertActionStyle::Cancel, [done](ui::AlertAction&) {
        if (*done)
            (*done)();
        *done = nullptr;
    }));
    presentViewController(alert, true);
}

// ---- the older web view ----

bool OVNewsWebViewController::shouldStartLoadWithRequest(web::WebView& webView, const web::NavigationAction& action)
{
    // The first document of an older view is allowed, because jsContext is null until
    // webViewDidStartLoad. Later top-frame navigations are cancelled and replayed in a fresh view.
    if (&webView != m_contentView.get() || !jsContext || !action.mainFrame)
        return true;
    // A new document of the page gets a new web view, so that nothing of the earlier
    // document's script state carries over.
    auto old = std::move(m_contentView);
    m_contentView.reset();
    old->removeFromSuperview();
    // The old view is captured so it lives until its stopLoading runs on the main queue after this
    // callback returns.
    base::dispatch::main([old] { old->stopLoading(); });
    view()->addSubview(contentView());
    waitingView()->setHidden(false);
    view()->bringSubviewToFront(waitingView());
    jsContext.reset();
    // jsContext was reset just before, so this load passes the check above and then gets its own
    // script object.
    m_contentView->loadRequest(action.url);
    return false;
}

void OVNewsWebViewController::webViewDidStartLoad(web::WebView& webView)
{
    if (&webView != m_contentView.get())
        return;
    // A new script object for each document start, holding the controller weakly.
    jsContext = std::make_shared<OVJSObject>();
    jsContext->setDelegate(weakSelf());
}

void OVNewsWebViewController::webViewDidFinishLoad(web::WebView& webView)
{
    if (&webView == m_contentView.get())
        hideCovers();
}

void OVNewsWebViewController::didFailLoadWithError(web::WebView& webView, const web::WebError& error)
{
    if (&webView != m_contentView.get() || webView.isLoading() || error.code == web::error::Cancelled)
        return;
    showFailure();
}

// ---- the bridge ----

bool OVNewsWebViewController::heard(web::WebView& webView, const web::ScriptMessage& message) const
{
    // The message must come from the current view's top frame on a bridge host.
    return &webView == currentWebView().get() && message.mainFrame && isBridgeHost(message.originHost);
}

void OVNewsWebViewController::didReceiveScriptMessage(web::WebView& webView, const web::ScriptMessage& message)
{
    if (!heard(webView, message))
        return;
    if (message.name == OVJSObject::kScriptName) {
        // The older bridge is served only by the older view with a live script object.
        if (jsContext && &webView == m_contentView.get())
            jsContext->call(message.body);
        return;
    }
    if (&webView != m_wkContentWebView.get())
        return;
    if (message.name == kParamMessage) {
        jsGetDeviceInfo();
        return;
    }
    // The four remaining messages need an object body; the parameter message above needs none.
    if (!message.body.is_object())
        return;
    if (message.name == kDetailMessage)
        jsGotoDetailPage(message.body);
    else if (message.name == kInfoFlowMessage)
        jsAddInfoFlowRecord(message.body);
    else if (message.name == kAdvertMessage)
        jsSendAdvertReq(message.body);
    else if (message.name == kClickMessage)
        jsClickAdCallback(message.body);
}

void OVNewsWebViewController::jsGetDeviceInfo()
{
    if (!m_wkContentWebView)
        return;
    // the values go to the page's function as data
    m_wkContentWebView->callFunction(
        "orvelIOSCall", {base::Value(DeviceInfo::GetUserKey()), base::Value(kProductId), base::Value(kPublishId)});
}

void OVNewsWebViewController::jsGotoDetailPage(const base::Value& body)
{
    // isHaveShowWeb allows one article browser at a time, until its back block or a new navigation
    // clears the flag.
    if (!body.is_object() || isHaveShowWeb)
        return;
    const std::string link = newsBodyText(body, "link");
    if (link.empty())
        return;
    const std::string address =
        link + (base::contains(link, "?") ? "&" : "?") + "channelId=" + kPublishId + "&autoFresh=1&noCallApp=1";

    auto browser = ui::ViewController::make<OVWebViewController>();
    std::weak_ptr<OVNewsWebViewController> weak = weakSelf();
    browser->setWebBackClickBlock([weak] {
        if (auto self = weak.lock())
            self->isHaveShowWeb = false;
    });
    // the article's fields as texts (numbers written out, other values left out)
    base::Value article = base::Value::object();
    // Only keys holding text or numbers are copied, numbers as text: an id of 7 becomes "7".
    for (const char* key : {"title", "id", "reftype", "rToken", "blt", "sw", "simid", "type", "tag"})
        if (newsBodyHasText(body, key))
            article[key] = newsBodyText(body, key);
    auto news = OVNewsObject::newsObjectWithArticle(article);
    news->newsUrl = address;
    browser->setContentModel(std::shared_ptr<base::Object>(news));
    // Set before the push so a second report arriving meanwhile is ignored.
    isHaveShowWeb = true;
    ViewControllerBase::pushViewController(*this, browser, false);
}

void OVNewsWebViewController::jsAddInfoFlowRecord(const base::Value& body)
{
    if (!body.is_object())
        return;
    const std::string id = newsBodyText(body, "id");
    if (newsBodyText(body, "reftype") == "ad") {
        // An ad counts as first unless its non-empty id is already stored. An empty id is always
        // first and never stored, and a seen id is stored again on each report. The list grows
        // until deallocADPVArray.
        bool first = true;
        for (const auto& seen : adPVArray) {
            if (id.empty())
                break;
            if (!seen.empty() && seen == id) {
                first = false;
                break;
            }
        }
        LogStatistics::sendADPVLog(newsBodyText(body, "index"), id, newsChannelNow(), first);
        if (!id.empty())
            adPVArray.push_back(id);
        return;
    }
    const double now = newsPageNow();
    // Computed before appending. The age runs from the previous list report or from
    // viewWillAppear, not from the queue's start. With 20 records waiting, the 21st report sends
    // all 21.
    const bool due = std::fabs(now - pageInfoDate) >= kPageInfoSeconds || pageInfoArray.size() >= kPageInfoBatch;
    base::Value record = base::Value::object();
    record["listId"] = id;
    record["index"] = newsBodyText(body, "index");
    // Only the exact text "editor" keeps that value; anything else, empty included, becomes "ai".
    record["refType"] = newsBodyText(body, "reftype") == "editor" ? "editor" : "ai";
    record["channelId"] = newsChannelNow();
    record["rToken"] = newsBodyText(body, "rToken");
    pageInfoArray.push_back(std::move(record));
    // the exposure that finds the queue due leaves with it
    if (due)
        sendWaitingPageInfo();
    pageInfoDate = now;
}

void OVNewsWebViewController::jsSendAdvertReq(const base::Value& body)
{
    if (!body.is_object())
        return;
    // The impression is saved even when both values are empty.
    ADServiceImpress::saveAdServiceImpress(newsBodyText(body, "docID"), newsBodyText(body, "position"));
    // Each key is sent as its own list; "a,,b" gives the list a, b, and an empty value sends
    // nothing.
    for (const char* key : {"pvurl", "adpvurl"})
        if (auto list = newsAddressList(newsBodyText(body, key)); !list.empty())
            newsSendExposures(list);
}

void OVNewsWebViewController::jsClickAdCallback(const base::Value& body)
{
    if (!body.is_object())
        return;
    // The click record is sent first, then the async_click addresses, if any.
    LogStatistics::sendADClickLog(newsBodyText(body, "pid"), newsBodyText(body, "aid"), newsChannelNow());
    if (auto list = newsAddressList(newsBodyText(body, "async_click")); !list.empty())
        newsSendExposures(list);
}
