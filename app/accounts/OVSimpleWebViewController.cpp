/*
 * Shows one web page under a title label with a centered spinner, and keeps three notification
 * observers only between viewWillAppear and viewWillDisappear. Each observed notice goes through
 * giveWay: a shown screen pops its stack to the root and reposts the notice after kRepostDelay,
 * while a screen not yet shown retries every kRetryDelay for at most kMaxRetries tries. The
 * observers and the delayed blocks hold the screen weakly, so a screen that is gone ignores late
 * calls.
 */
#include "app/accounts/OVSimpleWebViewController.h"

#include "app/foundation/DeviceInfo.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Dispatch.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TopMessage.h"

OVSimpleWebViewController::OVSimpleWebViewController()
{
    // The page starts below the navigation bar (the phone insets a page's scrolling under a bar).
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

OVSimpleWebViewController::~OVSimpleWebViewController()
{
    // removeNoti returns at once when m_observing is false, so it is harmless after
    // viewWillDisappear has already removed the observers.
    removeNoti();
}

std::shared_ptr<web::WebView> OVSimpleWebViewController::webView()
{
    // The page is created on first use and reused after that. Its delegate comes from
    // shared_from_this, so the screen must already be owned by a shared_ptr when this first runs.
    if (!m_webView) {
        m_webView = std::make_shared<web::WebView>();
        m_webView->setLegacyDelegate(std::static_pointer_cast<web::LegacyDelegate>(
            std::static_pointer_cast<OVSimpleWebViewController>(shared_from_this())));
    }
    return m_webView;
}

std::shared_ptr<ui::ActivityIndicator> OVSimpleWebViewController::activityIndicatorView()
{
    if (!m_activity) {
        m_activity = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
    }
    return m_activity;
}

void OVSimpleWebViewController::configureWebVCTitle(const std::string& title, const std::string& url)
{
    titleLabel()->setText(title);
    // viewDidAppear compares this stored title to choose the page-log name.
    m_titleString = title;
    webView()->loadRequest(url);
}

void OVSimpleWebViewController::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    navigationItem()->setTitleView(titleLabel());
    auto page = webView();
    view()->addSubview(page);
    page->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(*view()); });
    auto spinner = activityIndicatorView();
    // The spinner is added after the page, so it sits above the page in the center of the view.
    view()->addSubview(spinner);
    spinner->makeConstraints([&](ui::ConstraintMaker& make) { make.center.equalTo(*view()); });
}

void OVSimpleWebViewController::viewWillAppear(bool animated)
{
    OrvelBaseViewController::viewWillAppear(animated);
    // Observing only while shown means that screens hidden deeper in the stack do not react to the
    // three notices.
    registerNoti();
}

void OVSimpleWebViewController::viewDidAppear(bool animated)
{
    OrvelBaseViewController::viewDidAppear(animated);
    // For example, a title of exactly "找回密码" logs "my_login_forget", and any other title,
    // including an empty one, logs "h5".
    OVLogsObject::beginShowPage(m_titleString == "找回密码" ? "my_login_forget" : "h5");
}

void OVSimpleWebViewController::viewWillDisappear(bool animated)
{
    OrvelBaseViewController::viewWillDisappear(animated);
    removeNoti();
    OVLogsObject::sendPageLogForOtherPage();
}

void OVSimpleWebViewController::registerNoti()
{
    // Removing first means a second appearance without a disappearance in between does not
    // register each notice twice.
    removeNoti();
    m_observing = true;
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<OVSimpleWebViewController> weak =
        std::static_pointer_cast<OVSimpleWebViewController>(shared_from_this());
    using Handler = void (OVSimpleWebViewController::*)(const base::Notification&);
    // Pairs each notice name with its member handler. removeNoti lists the same three names, so
    // the two lists must change together.
    const std::pair<const char*, Handler> observed[] = {
        {kPushNotification, &OVSimpleWebViewController::handleRemotePushNoti},
        {kSpotlightNotification, &OVSimpleWebViewController::handleSpotlightNoti},
        {kLaunchAppFromURLNotification, &OVSimpleWebViewController::launchAppFromH5},
    };
    for (const auto& [name, handler] : observed) {
        // The block holds a weak pointer, so it never keeps the screen alive, and after
        // destruction it does nothing.
        center.addObserver(this, name, nullptr, [weak, handler](const base::Notification& n) {
            if (auto screen = weak.lock())
                ((*screen).*handler)(n);
        });
    }
}

void OVSimpleWebViewController::removeNoti()
{
    if (!m_observing)
        return;
    m_observing = false;
    auto& center = base::NotificationCenter::defaultCenter();
    for (const char* name : {kPushNotification, kSpotlightNotification, kLaunchAppFromURLNotification})
        center.removeObserver(this, name);
}

void OVSimpleWebViewController::launchAppFromH5(const base::Notification& notification)
{
    // Every handler here starts giveWay at try 0.
    giveWay(notification, 0);
}

void OVSimpleWebViewController::handleRemotePushNoti(const base::Notification& notification)
{
    giveWay(notification, 0);
}

void OVSimpleWebViewController::handleSpotlightNoti(const base::Notification& notification)
{
    giveWay(notification, 0);
}

void OVSimpleWebViewController::handleLocalNoti(const base::Notification& notification)
{
    giveWay(notification, 0);
}

void OVSimpleWebViewController::giveWay(const base::Notification& notification, int tries)
{
    if (ViewControllerBase::isViewShow(*this)) {
        removeViewController(notification);
        return;
    }
    // Not shown (yet): try again shortly, but only while the screen is still in its stack.
    if (tries >= kMaxRetries || !navigationController())
        return;
    std::weak_ptr<OVSimpleWebViewController> weak =
        std::static_pointer_cast<OVSimpleWebViewController>(shared_from_this());
    // The notice is copied into the block. With kRetryDelay 0.3 and kMaxRetries 10, tries 0 to 9
    // each reschedule and try 10 stops, which gives 10 retries over about 3 s.
    base::dispatch::after(kRetryDelay, [weak, notification, tries] {
        if (auto screen = weak.lock())
            screen->giveWay(notification, tries + 1);
    });
}

void OVSimpleWebViewController::removeViewController(const base::Notification& notification)
{
    ViewControllerBase::popToRootViewController(*this, false, false);
    // The repost goes to the default center after viewWillDisappear has removed this screen's
    // observers, so the screens that remain receive the notice.
    base::dispatch::after(kRepostDelay, [notification] { sendNoti(notification); });
}

void OVSimpleWebViewController::sendNoti(const base::Notification& notification)
{
    base::NotificationCenter::defaultCenter().post(notification);
}

void OVSimpleWebViewController::webViewDidStartLoad(web::WebView&)
{
    activityIndicatorView()->startAnimating();
}

void OVSimpleWebViewController::webViewDidFinishLoad(web::WebView&)
{
    activityIndicatorView()->stopAnimating();
}

void OVSimpleWebViewController::didFailLoadWithError(web::WebView&, const web::WebError&)
{
    // A failed page leaves no spinner turning.
    activityIndicatorView()->stopAnimating();
    // Only a missing network gets a message; other load errors end silently.
    if (!DeviceInfo::isNetWorkAvaliable())
        ui::TopMessage::show("网络未连接，请检查网络设置", ui::TopMessageType::Message);
}
