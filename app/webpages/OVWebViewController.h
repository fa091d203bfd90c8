#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/foundation/OVLoadDataFailView.h"
#include "app/share/ShareViewController.h"
#include "app/shell/OVNavController.h"
#include "app/shell/RouterScreens.h"
#include "app/shell/ViewControllerBase.h"
#include "app/webpages/WebContentSource.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"

class OVWebTitleView;
class WebControlView;
namespace ui {
class ProgressHud;
class TapGestureRecognizer;
} // namespace ui

// The in-application browser: one web address under its own top bar (back, forward,
// share) with the page's title in the middle. Store links go to the system; the share
// panel offers sharing and the link actions (copy, system browser, reload); a failed load
// shows the failure view, and a tap on it or a network change loads again. It records the
// page, the time spent and the leaving, and gives way to a push message, a link or a
// search result that arrives while it shows. Portrait only.
class OVWebViewController : public ui::ViewController,
                            public WebPageScreen,
                            public OVLoadDataFailViewDelegate,
                            public web::NavigationDelegate,
                            public web::LegacyDelegate,
                            public ShareViewControllerDelegate,
                            public ShareLinkActionTarget,
                            public SwipeBackReceiver,
                            public ViewControllerBase::EntryObserver {
public:
    OVWebViewController();
    ~OVWebViewController() override;

    // Callers set the leave callback first, then the model, then push the browser.
    void setWebBackClickBlock(std::function<void()> block) { webBackClickBlock = std::move(block); }
    void setContentModel(const std::shared_ptr<base::Object>& model) override;
    // A push message's dictionary, or a [title, address] pair.
    void setContentModel(const base::Value& model) override;
    void setIsPresentView(bool presented) { m_isPresentView = presented; }
    bool isPresentView() const { return m_isPresentView; }

    const WebContentModel& model() const { return m_model; }
    const std::string& requestUrl() const { return m_requestUrl; }
    const std::string& webTitle() const { return m_webTitle; }
    const std::string& pageTitle() const { return m_pageTitle; }
    const std::optional<std::string>& webImage() const { return m_webImage; }
    const std::optional<std::string>& adId() const { return m_adId; }
    bool isFinishShow() const { return m_isFinishShow; }

    // The views, made on first use.
    std::shared_ptr<WebControlView> controlView();
    // The page: driven through the newer delegate from system 8.0, else the older one.
    std::shared_ptr<web::WebView> webView();
    std::shared_ptr<OVLoadDataFailView> loadFailView();
    std::shared_ptr<ui::ProgressHud> activityView();
    std::shared_ptr<ShareViewController> shareViewController();
    // What makes the share panel (tests watch it through their own kind); empty: the panel.
    using SharePanelMaker = std::function<std::shared_ptr<ShareViewController>()>;
    static void setSharePanelMaker(SharePanelMaker maker);
    std::shared_ptr<OVWebTitleView> webTitleLabel();
    // True from system version 8.0.
    static bool usesNewerWebView();
    // The view brought to the front after a load starts: the page with the newer web view,
    // the bar with the older one.
    std::shared_ptr<ui::View> frontView();

    // The host of the application store's web site: its links open the store. The setting
    // "appStoreHost", else the default.
    static std::string storeHost();
    static bool isStoreLink(const std::string& url);

    // The title from the model, in a title view the size of the bar's centre area.
    void resetTitleFrame();
    std::string getModelTitle();

    // The bar's buttons.
    void goBackButtonPressed();
    void webBackAction();
    void moreAction();
    // The share panel's link row: 0 copy, 1 system browser, 2 reload.
    void linkAction(int action) override;
    void refreshButtonPressed();

    // Leaving: by the back button without history, by a pan back, by backAction.
    void goBackAction();
    void backSetting();
    void swipeBackAction(bool popped) override;
    void backAction();

    // A push message, link or search result: while shown the browser closes and hands it
    // on; while not shown it asks again a little later, as long as the browser is in a stack.
    bool handleRemotePushNoti(const base::Notification& notification) override;
    bool launchAppFromH5(const base::Notification& notification) override;
    bool handleSpotlightNoti(const base::Notification& notification) override;
    bool handleLocalNoti(const base::Notification& notification);
    void removeViewController(const base::Notification& notification);
    static void sendNoti(const base::Notification& notification);

    // Loads again: from the failure view's retry, its tap, or a network change.
    void freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView& view) override;
    void refreshTapGestureAction();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override;

    // web::NavigationDelegate
    void decidePolicyForNavigationAction(web::WebView& webView, const web::NavigationAction& action,
                                         std::function<void(bool allow)> decisionHandler) override;
    void didStartProvisionalNavigation(web::WebView&) override;
    void didFinishNavigation(web::WebView&) override;
    void didFailProvisionalNavigation(web::WebView&, const web::WebError& error) override;
    void didFailNavigation(web::WebView&, const web::WebError& error) override;
    // web::LegacyDelegate
    void webViewDidStartLoad(web::WebView&) override;
    void webViewDidFinishLoad(web::WebView&) override;
    void didFailLoadWithError(web::WebView&, const web::WebError& error) override;

    static constexpr const char* kLoadingText = "正在加载⋯";
    static constexpr double kRetryDelay = 0.3;
    static constexpr double kRepostDelay = 1.0;
    static constexpr double kFailDelay = 1.0;
    // A news page left after this many seconds sends its duration record.
    static constexpr double kNewsDurationMinimum = 3.0;

    // The callback run when the browser is left.
    std::function<void()> webBackClickBlock;
    // When the view loaded (start of the H5 duration) and when a news page appeared.
    double date = 0;
    double startDate = 0;

private:
    void setModel(WebContentModel model);
    void loadRequestUrl();
    bool loadableRequest() const;
    void showIndicator(bool animated);
    void hideIndicator(bool animated);
    void showFailView();
    void showFailViewLater();
    void finishLoad(web::WebView& webView);
    void failLoad(web::WebView& webView, const web::WebError& error);
    void giveWay(const base::Notification& notification);
    void observeNetworkChanges();
    // The H5 record and the leave callback, each once, whichever way the browser goes.
    void sendH5RecordOnce();
    void runLeaveCallbackOnce();
    bool leaveCallbackSet() const { return static_cast<bool>(webBackClickBlock); }
    std::weak_ptr<OVWebViewController> weakSelf();

    WebContentModel m_model;
    std::string m_requestUrl;
    std::string m_webTitle;
    std::string m_pageTitle;
    std::optional<std::string> m_webImage;
    std::optional<std::string> m_adId;
    bool m_isPresentView = false;
    bool m_isFinishShow = false;
    bool m_h5Sent = false;
    bool m_callbackRun = false;
    bool m_left = false;
    uint64_t m_networkObservation = 0;

    std::shared_ptr<WebControlView> m_controlView;
    std::shared_ptr<web::WebView> m_webView;
    std::shared_ptr<OVLoadDataFailView> m_loadFailView;
    std::shared_ptr<ui::TapGestureRecognizer> m_refreshTap;
    std::shared_ptr<ui::ProgressHud> m_activityView;
    std::shared_ptr<ShareViewController> m_shareViewController;
    std::shared_ptr<OVWebTitleView> m_webTitleLabel;
};
