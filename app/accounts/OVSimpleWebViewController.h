#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/shell/OrvelBaseViewController.h"
#include "platform/base/NotificationCenter.h"
#include "platform/web/WebView.h"

namespace ui {
class ActivityIndicator;
}

// A web page under a fixed title with a back button and a spinner while it loads (the
// forgotten-password page, the registration agreement, the rules of conduct). While shown
// it gives way to a push message, a link into the app or a search result: it closes and
// posts the same notice again 1 s later for the screen below.
class OVSimpleWebViewController : public OrvelBaseViewController, public web::LegacyDelegate {
public:
    OVSimpleWebViewController();
    ~OVSimpleWebViewController() override;

    std::shared_ptr<web::WebView> webView();
    std::shared_ptr<ui::ActivityIndicator> activityIndicatorView();
    const std::string& titleString() const { return m_titleString; }

    // The title shows at once and the page starts loading.
    void configureWebVCTitle(const std::string& title, const std::string& url);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The answers to the three notices observed while shown.
    void launchAppFromH5(const base::Notification& notification);
    void handleRemotePushNoti(const base::Notification& notification);
    void handleSpotlightNoti(const base::Notification& notification);
    void handleLocalNoti(const base::Notification& notification);
    void removeViewController(const base::Notification& notification);
    static void sendNoti(const base::Notification& notification);

    // web::LegacyDelegate
    void webViewDidStartLoad(web::WebView&) override;
    void webViewDidFinishLoad(web::WebView&) override;
    void didFailLoadWithError(web::WebView&, const web::WebError&) override;

    static constexpr const char* kPushNotification = "PushNotification";
    static constexpr const char* kSpotlightNotification = "SpotlightNotification";
    static constexpr const char* kLaunchAppFromURLNotification = "LaunchAppFromURL";
    static constexpr double kRetryDelay = 0.3;
    static constexpr double kRepostDelay = 1.0;
    // A notice that arrives while the screen is not shown is tried again this often at most.
    static constexpr int kMaxRetries = 10;

private:
    // Closes now when shown, else tries again a little later while the screen is still in its stack.
    void giveWay(const base::Notification& notification, int tries);
    void registerNoti();
    void removeNoti();

    std::shared_ptr<web::WebView> m_webView;
    std::shared_ptr<ui::ActivityIndicator> m_activity;
    std::string m_titleString;
    bool m_observing = false;
};
