/*
 * Runs the in-app browser screen. A model passed to setContentModel is resolved by
 * WebContentSource into an address, a share image and an ad id. The address loads into a lazily
 * made web view that sits beneath a lazily made top bar. Load events arrive through whichever
 * delegate usesNewerWebView selects and all end in finishLoad or failLoad, which update the title,
 * the indicator and the failure view. A tap on the failure view, its retry, or a reachability
 * change loads again. Every way out sets m_left, and flags make the H5 record and the leave
 * callback run at most once each.
 */
#include "app/webpages/OVWebViewController.h"

#include <cmath>
#include <cstdio>

#include "app/api/CommonNetwork.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OVWebTitleView.h"
#include "app/model/OVNewsObject.h"
#include "app/shell/AppDelegate.h"
#include "app/stats/LogStatistics.h"
#include "app/stats/OVLogsObject.h"
#include "app/webpages/StatusBarWindow.h"
#include "app/webpages/WebControlView.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"
#include "platform/net/Reachability.h"
#include "platform/services/Pasteboard.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"
#include "platform/ui/gfx/Image.h"

namespace {

// Action log codes: kBackEvent is sent by goBackAction and kMoreEvent by moreAction.
constexpr long kBackEvent = 175;
constexpr long kMoreEvent = 184;
// The bar sits under a 20-point strip, so the page and the failure view start at 20 + 44 = 64.
constexpr double kBarTop = 20;
constexpr double kBarHeight = 44;
constexpr double kPageTop = kBarTop + kBarHeight;
constexpr double kBarMoveDuration = 0.4;
// An address this long or shorter is not worth sharing.
constexpr size_t kShortestSharedAddress = 4;
constexpr const char* kDefaultStoreHost = "apps.lanyu.example";

// The shared backdrop colour: 249/255 in each channel, fully opaque.
ui::Color grey()
{
    return ui::Color(249 / 255.0, 249 / 255.0, 249 / 255.0, 1);
}

// Frames are laid out for portrait from the screen's sides, so the result is the same whichever
// way the screen reports its bounds.
double shorterSide()
{
    const ui::Rect b = ui::Screen::main().bounds();
    return std::min(b.width(), b.height());
}

double longerSide()
{
    const ui::Rect b = ui::Screen::main().bounds();
    return std::max(b.width(), b.height());
}

// Uses %f with six decimals, so 4.2 becomes "4.200000"; snprintf cuts the text to fit the buffer.
std::string seconds(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// A function-local static shared by every controller. While it is empty, shareViewController
// builds a plain ShareViewController.
OVWebViewController::SharePanelMaker& sharePanelMaker()
{
    static OVWebViewController::SharePanelMaker maker;
    return maker;
}

} // namespace

// Only panels made after this call use the new maker; a controller that already made its panel
// keeps it.
void OVWebViewController::setSharePanelMaker(SharePanelMaker maker)
{
    sharePanelMaker() = std::move(maker);
}

OVWebViewController::OVWebViewController()
{
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

// Undoes the registrations this controller made: the reachability observer, both web delegates and
// the title view's run.
OVWebViewController::~OVWebViewController()
{
    m_left = true;
    if (m_networkObservation)
        base::NotificationCenter::defaultCenter().removeObserver(m_networkObservation);
    if (m_webView) {
        m_webView->setNavigationDelegate({});
        m_webView->setLegacyDelegate({});
    }
    if (m_webTitleLabel)
        m_webTitleLabel->cancelRun();
}

// The controller must already be owned by a shared_ptr. Otherwise shared_from_this throws
// std::bad_weak_ptr, so the lazy view getters cannot be called from the constructor.
std::weak_ptr<OVWebViewController> OVWebViewController::weakSelf()
{
    return std::static_pointer_cast<OVWebViewController>(shared_from_this());
}

// Not cached. webView, frontView and backSetting each ask again and rely on getting the same
// answer.
bool OVWebViewController::usesNewerWebView()
{
    return base::compareVersions(base::DeviceProfile::current().systemVersion, "8.0") >= 0;
}

std::string OVWebViewController::storeHost()
{
    // Lowercased so the comparison in isStoreLink ignores the case used in the setting.
    return base::toLower(base::Settings::standard().getString("appStoreHost", kDefaultStoreHost));
}

bool OVWebViewController::isStoreLink(const std::string& url)
{
    // The parsed host, not a part of the address: "apps.example.evil.test" or a query that
    // names the store are no store links.
    const std::string host = web::hostOf(url);
    // An address without a parsable host is never a store link, whatever the setting holds.
    return !host.empty() && host == storeHost();
}

// ---- views ----

std::shared_ptr<WebControlView> OVWebViewController::controlView()
{
    if (!m_controlView) {
        const double s = shorterSide();
        // Made off screen: x equals the shorter side, so the bar starts just past the right edge
        // until setModel animates it to x 0.
        m_controlView = std::make_shared<WebControlView>(ui::Rect(s, kBarTop, s, kBarHeight));
        m_controlView->setBackgroundColor(grey());
        // Each button holds the controller weakly, so the bar it owns forms no cycle, and a tap
        // after the controller is gone does nothing.
        std::weak_ptr<OVWebViewController> weak = weakSelf();
        m_controlView->goBackButton->addTarget(
            [weak](ui::Control&) {
                if (auto self = weak.lock())
                    self->goBackButtonPressed();
            },
            ui::ControlEventTouchUpInside);
        m_controlView->backButton->addTarget(
            [weak](ui::Control&) {
                if (auto self = weak.lock())
                    self->webBackAction();
            },
            ui::ControlEventTouchUpInside);
        m_controlView->moreButton->addTarget(
            [weak](ui::Control&) {
                if (auto self = weak.lock())
                    self->moreAction();
            },
            ui::ControlEventTouchUpInside);
    }
    return m_controlView;
}

std::shared_ptr<web::WebView> OVWebViewController::webView()
{
    if (!m_webView) {
        m_webView = std::make_shared<web::WebView>();
        // Fills the portrait screen under the bar; a 320×568 screen gives (0, 64, 320, 504).
        m_webView->setFrame(ui::Rect(0, kPageTop, shorterSide(), longerSide() - kPageTop));
        m_webView->setBackgroundColor(grey());
        auto self = std::static_pointer_cast<OVWebViewController>(shared_from_this());
        // Only one delegate is installed, so each load event arrives once, through either the
        // navigation methods or the webView* methods.
        if (usesNewerWebView())
            m_webView->setNavigationDelegate(std::static_pointer_cast<web::NavigationDelegate>(self));
        else
            m_webView->setLegacyDelegate(std::static_pointer_cast<web::LegacyDelegate>(self));
    }
    return m_webView;
}

std::shared_ptr<OVLoadDataFailView> OVWebViewController::loadFailView()
{
    if (!m_loadFailView) {
        // Same frame as the page, so when shown it covers exactly the page area.
        m_loadFailView =
            std::make_shared<OVLoadDataFailView>(ui::Rect(0, kPageTop, shorterSide(), longerSide() - kPageTop));
        m_loadFailView->setHidden(true);
        // One tap, one load: the browser's own tap replaces the view's.
        m_loadFailView->removeFailViewTapGesture();
        std::weak_ptr<OVWebViewController> weak = weakSelf();
        // Acts only on Ended, so a tap that is cancelled or still in progress does not reload.
        m_refreshTap = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& tap) {
            if (tap.state() != ui::GestureRecognizerState::Ended)
                return;
            if (auto self = weak.lock())
                self->refreshTapGestureAction();
        });
        m_refreshTap->setCancelsTouchesInView(true);
        m_loadFailView->addGestureRecognizer(m_refreshTap);
    }
    return m_loadFailView;
}

std::shared_ptr<ui::ProgressHud> OVWebViewController::activityView()
{
    if (!m_activityView) {
        m_activityView = std::make_shared<ui::ProgressHud>();
        m_activityView->setLabelText(kLoadingText);
    }
    return m_activityView;
}

std::shared_ptr<ShareViewController> OVWebViewController::shareViewController()
{
    if (!m_shareViewController) {
        // The maker and the delegate are applied only when the panel is made. The settings after
        // the block are applied again on every call, so a reused panel always carries these
        // options.
        m_shareViewController = sharePanelMaker() ? sharePanelMaker()() : std::make_shared<ShareViewController>();
        m_shareViewController->forbidAutoRotating = true;
        m_shareViewController->style = 0;
        auto self = std::static_pointer_cast<OVWebViewController>(shared_from_this());
        m_shareViewController->delegate = std::static_pointer_cast<ShareViewControllerDelegate>(self);
    }
    // Held weakly, so the panel, which the controller owns, does not keep the controller alive.
    m_shareViewController->defaultViewController = weakSelf();
    m_shareViewController->shareType = 2;
    m_shareViewController->isNoCopy = false;
    return m_shareViewController;
}

std::shared_ptr<OVWebTitleView> OVWebViewController::webTitleLabel()
{
    // Creating the title view also creates the bar, since its size is taken from the bar's centre
    // area.
    if (!m_webTitleLabel)
        m_webTitleLabel = std::make_shared<OVWebTitleView>(controlView()->centerBlank->bounds());
    return m_webTitleLabel;
}

std::shared_ptr<ui::View> OVWebViewController::frontView()
{
    if (usesNewerWebView())
        return webView();
    return controlView();
}

unsigned OVWebViewController::supportedInterfaceOrientations() const
{
    return ui::InterfaceOrientationMaskPortrait;
}

// ---- content ----

void OVWebViewController::setContentModel(const std::shared_ptr<base::Object>& model)
{
    // Two kinds of content: an object with no value, or a value with no object. WebContentSource
    // decides which one applies.
    setModel(WebContentModel{model, std::nullopt});
}

void OVWebViewController::setContentModel(const base::Value& model)
{
    setModel(WebContentModel{nullptr, model});
}

void OVWebViewController::setModel(WebContentModel model)
{
    m_model = std::move(model);
    auto bar = controlView();
    const double s = shorterSide();
    // Each new model slides the bar to x 0 over 0.4 s; a bar already there just stays in place.
    ui::View::animate(kBarMoveDuration, 0, 0, [&] { bar->setFrame(ui::Rect(0, kBarTop, s, kBarHeight)); });

    m_requestUrl.clear();
    m_webImage.reset();
    // The address, image and ad id all come from one resolution, so a model without an image or ad
    // id clears the previous model's values.
    const WebContentAddress address = WebContentSource::resolve(m_model);
    m_requestUrl = address.requestUrl;
    m_webImage = address.webImage;
    m_adId = address.adId;
    // A download ad is counted by one request of its action address; the reply is not read.
    if (address.silentPing)
        CommonNetwork::ADImpressions(*address.silentPing);

    bar->moreButton->setImage(
        ui::Image::named(WebContentSource::isNews(m_model) ? "web_share_news_icon" : "web_share_icon"),
        ui::ControlStateNormal);
    // A non-web address loads nothing here; viewWillAppear then shows the failure view.
    loadRequestUrl();
    resetTitleFrame();
}

bool OVWebViewController::loadableRequest() const
{
    // Every load path checks this first, so the page is only ever asked to load addresses that
    // isWebAddress accepts.
    return ViewControllerBase::isWebAddress(m_requestUrl);
}

void OVWebViewController::loadRequestUrl()
{
    // Only web pages load here; any other address shows the failure view.
    if (loadableRequest())
        webView()->loadRequest(m_requestUrl);
}

// Has side effects: each call refreshes m_webTitle, used in sharing and the H5 record, and
// m_pageTitle, used in page logs.
std::string OVWebViewController::getModelTitle()
{
    const WebContentTitles titles = WebContentSource::titles(m_model);
    m_webTitle = titles.webTitle;
    m_pageTitle = titles.pageTitle;
    return titles.barTitle;
}

void OVWebViewController::resetTitleFrame()
{
    const std::string title = getModelTitle();
    auto bar = controlView();
    // Layout runs first so the centre area's bounds are current before they are measured.
    bar->layoutIfNeeded();
    const ui::Rect area = bar->centerBlank->bounds();
    // Origin 0,0 because the title view is a subview of centerBlank, and only its size is taken
    // from that area.
    webTitleLabel()->resetFrame(ui::Rect(0, 0, area.width(), area.height()), title);
}

// ---- life cycle ----

void OVWebViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(grey());
    // Order of subviews: the failure view first, then the page over it, then the bar on top.
    auto fail = loadFailView();
    // Lets the failure view's retry reach freshCurrentRequestByOVLoadDataFailView.
    fail->loadFailDelegate = std::static_pointer_cast<OVLoadDataFailViewDelegate>(
        std::static_pointer_cast<OVWebViewController>(shared_from_this()));
    view()->addSubview(fail);
    view()->addSubview(webView());
    auto bar = controlView();
    bar->centerBlank->addSubview(webTitleLabel());
    view()->addSubview(bar);
    // Marks the first appearance after loading, which is the only one that raises the indicator;
    // viewDidAppear clears the mark.
    m_isFinishShow = true;
    // Start of the duration that sendH5RecordOnce reports.
    date = base::Clock::current().now();
}

void OVWebViewController::viewWillAppear(bool animated)
{
    // Paired with removeNoti in viewWillDisappear, so the entry handlers below are active only
    // while the browser shows.
    ViewControllerBase::registerNoti(*this);
    ViewControllerBase::setIsViewShow(*this, true);
    ui::ViewController::viewWillAppear(animated);
    if (ui::Window* window = statusBarWindow(*view()))
        window->setStatusBarStyle(ui::StatusBarStyle::Default);
    auto nav = navigationController();
    // The browser draws its own bar; viewWillDisappear shows the navigation bar again.
    if (nav)
        nav->setNavigationBarHidden(true);
    observeNetworkChanges();
    if (m_isFinishShow) {
        auto hud = activityView();
        // The indicator covers the whole view, so the bar is brought above it to keep its buttons
        // reachable during the load.
        hud->setFrame(view()->bounds());
        view()->addSubview(hud);
        hud->setHidden(false);
        hud->show(true);
        view()->bringSubviewToFront(controlView());
        // Nothing will load: say so now rather than leave the indicator turning.
        if (!loadableRequest())
            showFailView();
    }
    frontView()->setHidden(false);
    // A pushed browser can be dragged back; a presented one cannot.
    if (auto ov = std::dynamic_pointer_cast<OVNavController>(nav))
        ov->ov_canDragBack = !m_isPresentView;
}

void OVWebViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    m_isFinishShow = false;
    OVLogsObject::beginShowPage("h5");
    // Only news content sends SDK page logs and starts the news timer; missing fields are sent as
    // empty strings.
    if (auto news = std::dynamic_pointer_cast<OVNewsObject>(m_model.object)) {
        startDate = base::Clock::current().now();
        LogStatistics::sendNewsSDKPageLog(
            news->newsId.value_or(""), news->newsPageType.value_or(""), news->channelId.value_or(""),
            news->newsPageTag.value_or(""), news->newsPageBlt.value_or(""), news->newsPageSW.value_or(""),
            news->newsPageSIMID.value_or(""), news->newsPageRefType.value_or(""), news->newsrToken.value_or(""));
    }
}

void OVWebViewController::viewWillDisappear(bool animated)
{
    ViewControllerBase::setIsViewShow(*this, false);
    ViewControllerBase::removeNoti(*this);
    ui::ViewController::viewWillDisappear(animated);
    auto nav = navigationController();
    if (nav) {
        nav->setNavigationBarHidden(false);
        // Restores the bar that the next screen expects, in the shared grey.
        nav->navigationBar()->setBarTintColor(grey());
    }
    if (auto ov = std::dynamic_pointer_cast<OVNavController>(nav))
        ov->ov_canDragBack = true;
    OVLogsObject::sendPageLogForADPage(m_pageTitle);
    if (auto news = std::dynamic_pointer_cast<OVNewsObject>(m_model.object)) {
        // Appeared at 100.0 and left at 102.5 gives 2.5, below the 3 s minimum, so nothing is
        // sent; left at 104.2 sends "4.200000". "advert" is reported as "ad", and any other type,
        // or none, as "article".
        const double d = std::fabs(base::Clock::current().now() - startDate);
        if (d >= kNewsDurationMinimum)
            LogStatistics::sendNewsSDKPageDurLogInfo(
                news->newsId.value_or(""), news->newsPageType.value_or("") == "advert" ? "ad" : "article", seconds(d));
    }
}

void OVWebViewController::observeNetworkChanges()
{
    // From the first appearance on, once, however often the browser shows again.
    if (m_networkObservation)
        return;
    std::weak_ptr<OVWebViewController> weak = weakSelf();
    // Reacts to any reachability change, up or down: it reloads when the network is up, and
    // otherwise schedules the failure view.
    m_networkObservation = base::NotificationCenter::defaultCenter().addObserver(
        this, net::Reachability::ChangedNotification, AppDelegate::shared()->reachability,
        [weak](const base::Notification&) {
            if (auto self = weak.lock())
                self->refreshTapGestureAction();
        });
}

// ---- loading ----

void OVWebViewController::showIndicator(bool animated)
{
    auto hud = activityView();
    hud->setHidden(false);
    hud->show(animated);
}

void OVWebViewController::hideIndicator(bool animated)
{
    // Never creates the indicator just to hide it.
    if (m_activityView)
        m_activityView->hide(animated);
}

void OVWebViewController::showFailView()
{
    hideIndicator(true);
    auto fail = loadFailView();
    // The style follows reachability at this moment: 1 with a network, 0 without.
    fail->setFailStyle(DeviceInfo::isNetWorkAvaliable() ? 1 : 0);
    fail->setHidden(false);
    // Its frame starts at 64, so once in front it covers the page and the indicator's lower part,
    // but not the bar.
    if (auto parent = fail->superview())
        parent->bringSubviewToFront(fail);
}

void OVWebViewController::showFailViewLater()
{
    std::weak_ptr<OVWebViewController> weak = weakSelf();
    // Shows after kFailDelay, one second; a controller released by then shows nothing.
    base::dispatch::after(kFailDelay, [weak] {
        if (auto self = weak.lock())
            self->showFailView();
    });
}

void OVWebViewController::freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView&)
{
    loadFailView()->setHidden(true);
    showIndicator(true);
    if (auto parent = frontView()->superview())
        parent->bringSubviewToFront(frontView());
    // A non-web address cannot load, so the retry only shows the indicator and then the failure
    // view after a second.
    if (loadableRequest())
        webView()->loadRequest(m_requestUrl);
    else
        showFailViewLater();
}

void OVWebViewController::refreshTapGestureAction()
{
    // On its way out the browser loads nothing more.
    if (m_left)
        return;
    showIndicator(false);
    if (!loadableRequest()) {
        showFailViewLater();
        return;
    }
    loadFailView()->setHidden(true);
    // With no network it skips the load and shows the failure view after a second.
    if (DeviceInfo::isNetWorkAvaliable()) {
        showIndicator(false);
        webView()->loadRequest(m_requestUrl);
        if (auto parent = frontView()->superview())
            parent->bringSubviewToFront(frontView());
    } else {
        showFailViewLater();
    }
}

void OVWebViewController::finishLoad(web::WebView& page)
{
    // News pages never get the forward button; other pages show it only while there is history
    // ahead.
    if (WebContentSource::isNews(m_model))
        controlView()->setShowWebBack(false);
    else
        controlView()->setShowWebBack(page.canGoForward());
    resetTitleFrame();
    hideIndicator(true);
    loadFailView()->setHidden(true);
}

void OVWebViewController::failLoad(web::WebView& page, const web::WebError& error)
{
    // The title is refreshed before the ignore check, so even a cancelled load updates it.
    resetTitleFrame();
    // A load that another replaced, or one stopped, changes nothing on screen (with either
    // web view: a cancelled load is no failure to show).
    if (error.code == web::error::Cancelled || page.isLoading())
        return;
    showFailView();
}

void OVWebViewController::decidePolicyForNavigationAction(web::WebView& page, const web::NavigationAction& action,
                                                          std::function<void(bool allow)> decisionHandler)
{
    // Only main-frame navigations of this controller's own page are checked; a store link inside a
    // subframe stays in the page.
    if (&page == m_webView.get() && action.mainFrame && isStoreLink(action.url)) {
        // The system opens the link and the page cancels the navigation; the open result is
        // ignored.
        services::UrlOpener::shared().openURL(action.url, [](bool) {});
        decisionHandler(false);
        return;
    }
    decisionHandler(true);
}

void OVWebViewController::didStartProvisionalNavigation(web::WebView&)
{
    resetTitleFrame();
}

void OVWebViewController::didFinishNavigation(web::WebView& page)
{
    finishLoad(page);
}

void OVWebViewController::didFailProvisionalNavigation(web::WebView& page, const web::WebError& error)
{
    failLoad(page, error);
}

void OVWebViewController::didFailNavigation(web::WebView& page, const web::WebError& error)
{
    // A failure after the page was committed ends the same way.
    failLoad(page, error);
}

void OVWebViewController::webViewDidStartLoad(web::WebView&)
{
    resetTitleFrame();
}

void OVWebViewController::webViewDidFinishLoad(web::WebView& page)
{
    finishLoad(page);
}

void OVWebViewController::didFailLoadWithError(web::WebView& page, const web::WebError& error)
{
    failLoad(page, error);
}

// ---- the bar ----

void OVWebViewController::goBackButtonPressed()
{
    auto page = webView();
    // In-page history comes first. Two pages deep, the first tap goes back one page; once there is
    // no history, the tap leaves the browser.
    if (page->canGoBack()) {
        page->goBack();
        showIndicator(true);
        if (auto parent = frontView()->superview())
            parent->bringSubviewToFront(frontView());
    } else {
        goBackAction();
    }
}

void OVWebViewController::webBackAction()
{
    auto page = webView();
    if (page->canGoForward())
        page->goForward();
}

void OVWebViewController::moreAction()
{
    base::Value dic = base::Value::object();
    // A missing image or ad id is shared as an empty string, and an empty title as a single space.
    dic["image"] = m_webImage.value_or("");
    dic["url"] = m_requestUrl;
    dic["title"] = m_webTitle.empty() ? std::string(" ") : m_webTitle;
    dic["id"] = m_adId.value_or("");
    auto panel = shareViewController();
    panel->setShareDic(dic);
    panel->setShareAdUrl(m_requestUrl);
    // The panel receives the data even when it will not show. An address of 4 UTF-16 units or
    // fewer, such as "a.cn", stops before logging or showing.
    if (base::utf16Length(m_requestUrl) <= kShortestSharedAddress)
        return;
    OVLogsObject::sendActionLogEventType(kMoreEvent);
    OVLogsObject::sendPageLogForADPage(m_pageTitle);
    panel->showAnimation();
}

void OVWebViewController::linkAction(int action)
{
    switch (action) {
    case 0: {
        // The address as the publisher's pages expect it shared: with the app's parameters.
        services::Pasteboard::general().setString(GeneralUtils::adUrlAppendInfo(m_requestUrl).value_or(""));
        ui::TopMessage::show("复制成功", ui::TopMessageType::Message);
        break;
    }
    case 1:
        // Only web addresses go to the system browser.
        if (loadableRequest() && services::UrlOpener::shared().canOpenURL(m_requestUrl))
            services::UrlOpener::shared().openURL(m_requestUrl, [](bool) {});
        break;
    case 2: refreshButtonPressed(); break;
    // Any other action number is ignored.
    default: break;
    }
}

void OVWebViewController::refreshButtonPressed()
{
    // With no network it does nothing at all: no indicator and no failure view.
    if (!DeviceInfo::isNetWorkAvaliable())
        return;
    showIndicator(true);
    if (loadableRequest()) {
        auto page = webView();
        // A page that never loaded has nothing to reload: load its address.
        if (page->url().empty())
            page->loadRequest(m_requestUrl);
        else
            page->reload();
    }
    if (auto parent = frontView()->superview())
        parent->bringSubviewToFront(frontView());
}

// ---- leaving ----

void OVWebViewController::sendH5RecordOnce()
{
    if (m_h5Sent)
        return;
    m_h5Sent = true;
    // Measured from viewDidLoad and cut to whole seconds, so 12.9 s is sent as "12".
    const double elapsed = base::Clock::current().now() - date;
    LogStatistics::sendLogH5VideoInfoWithId(m_adId.value_or(""), m_webTitle, std::to_string(static_cast<int>(elapsed)));
}

void OVWebViewController::runLeaveCallbackOnce()
{
    // The flag is set only when a callback exists, so a callback set after an exit with none can
    // still run once later.
    if (m_callbackRun || !webBackClickBlock)
        return;
    m_callbackRun = true;
    // A copy is called so the callback can replace webBackClickBlock while it runs without
    // destroying the function being executed.
    auto block = webBackClickBlock;
    block();
}

void OVWebViewController::backSetting()
{
    if (m_shareViewController)
        m_shareViewController->hideAnimation(false);
    hideIndicator(true);
    // Delegates are cleared before stopLoading, so the cancellation never reaches failLoad.
    if (m_webView) {
        // Stopped on the way out: no failure to show.
        m_webView->setNavigationDelegate({});
        m_webView->setLegacyDelegate({});
        m_webView->stopLoading();
        // With the newer web view the page is torn down; with the older one the page stays and the
        // bar is removed instead.
        if (usesNewerWebView()) {
            m_webView->removeFromSuperview();
            m_webView.reset();
        }
    }
    if (!usesNewerWebView() && m_controlView) {
        m_controlView->removeFromSuperview();
        m_controlView.reset();
    }
}

void OVWebViewController::goBackAction()
{
    // Set first, so a queued retry or a reachability change finds the browser already leaving.
    m_left = true;
    backSetting();
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true);
    sendH5RecordOnce();
    // The presented path logs kBackEvent but does not run the leave callback.
    if (m_isPresentView) {
        dismissViewController(true);
        OVLogsObject::sendActionLogEventType(kBackEvent);
        return;
    }
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
    // A pushed browser logs kBackEvent only when a leave callback exists.
    if (leaveCallbackSet()) {
        runLeaveCallbackOnce();
        OVLogsObject::sendActionLogEventType(kBackEvent);
    }
}

void OVWebViewController::swipeBackAction(bool popped)
{
    // An animated pop reports here too; only a completed pan back is a way out of its own.
    if (popped)
        return;
    m_left = true;
    sendH5RecordOnce();
    runLeaveCallbackOnce();
}

void OVWebViewController::backAction()
{
    // Pops to the root without animation, or dismisses a presented browser.
    m_left = true;
    if (m_isPresentView)
        dismissViewController(true);
    else
        ViewControllerBase::popToRootViewController(*this, false, false);
    sendH5RecordOnce();
    runLeaveCallbackOnce();
}

// ---- notices while shown ----

bool OVWebViewController::handleRemotePushNoti(const base::Notification& notification)
{
    // All four entry handlers report the notification as handled and leave the decision to
    // giveWay.
    giveWay(notification);
    return true;
}

bool OVWebViewController::launchAppFromH5(const base::Notification& notification)
{
    giveWay(notification);
    return true;
}

bool OVWebViewController::handleSpotlightNoti(const base::Notification& notification)
{
    giveWay(notification);
    return true;
}

bool OVWebViewController::handleLocalNoti(const base::Notification& notification)
{
    giveWay(notification);
    return true;
}

void OVWebViewController::giveWay(const base::Notification& notification)
{
    // Shown: close now and pass the notification on.
    if (ViewControllerBase::isViewShow(*this)) {
        removeViewController(notification);
        return;
    }
    // Not shown: ask again shortly, but only while the browser is still somewhere to show.
    if (m_left || (!navigationController() && !presentingViewController()))
        return;
    std::weak_ptr<OVWebViewController> weak = weakSelf();
    // Asks again every kRetryDelay, 0.3 s, until the browser shows or has gone. The notification
    // is copied into the closure.
    base::dispatch::after(kRetryDelay, [weak, notification] {
        if (auto self = weak.lock())
            self->giveWay(notification);
    });
}

void OVWebViewController::removeViewController(const base::Notification& notification)
{
    // Set first, so no retry or load starts while closing.
    m_left = true;
    if (m_shareViewController)
        m_shareViewController->hideAnimation(false);
    if (m_isPresentView)
        dismissViewController(true);
    else
        ViewControllerBase::popToRootViewController(*this, false, false);
    // Posted again after one second. The closure holds no controller, so the post happens even
    // after the browser is released.
    base::dispatch::after(kRepostDelay, [notification] { sendNoti(notification); });
    sendH5RecordOnce();
    runLeaveCallbackOnce();
}

void OVWebViewController::sendNoti(const base::Notification& notification)
{
    // Posts the same notification unchanged to the default center.
    base::NotificationCenter::defaultCenter().post(notification);
}
