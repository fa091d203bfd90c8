#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/OVLoadDataFailView.h"
#include "platform/base/Value.h"
#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"

class NewsChannel;
class OVJSObject;
class OVWaitingView;
namespace ui {
class TapGestureRecognizer;
}

// One channel page of the news tab: the channel's web list in a web view, covered by the
// waiting view while it loads and by the failure view when it cannot. The list's script
// talks to the page through a bridge: the newer web view posts five named messages, the
// older one calls the script object "orvelPage". The page answers the identity values,
// opens an article in the in-app browser (one at a time), and turns the reports into ad
// exposure and click records, queued list exposure records, stored ad impressions and
// calls of exposure addresses. Only the top document of an allowed host is heard.
class OVNewsWebViewController : public ui::ViewController,
                                public web::NavigationDelegate,
                                public web::UIDelegate,
                                public web::LegacyDelegate,
                                public web::ScriptMessageHandler,
                                public OVLoadDataFailViewDelegate {
public:
    OVNewsWebViewController();
    ~OVNewsWebViewController() override;

    static constexpr const char* kProductId = "orvelnewssdk";
    static constexpr const char* kPublishId = "53004";
    static constexpr const char* kParamMessage = "getIOSParamMessage";
    static constexpr const char* kDetailMessage = "goToDetailPage";
    static constexpr const char* kInfoFlowMessage = "addInfoFlowRecord";
    static constexpr const char* kAdvertMessage = "sendAdvertReq";
    static constexpr const char* kClickMessage = "clickAdCallback";
    // A list exposure queue this full, or this old, goes out with the next list exposure.
    static constexpr size_t kPageInfoBatch = 20;
    static constexpr double kPageInfoSeconds = 30;
    static constexpr double kRetryFailDelay = 1.0;

    // The hosts whose channel pages may use the bridge: the setting "newsPageHosts" (hosts
    // separated by ","), else the news client's host and the publisher's news host.
    static std::vector<std::string> bridgeHosts();
    static bool isBridgeHost(const std::string& host);
    // The address a channel's page loads: its address, on the configured news host when it
    // names the publisher's own news host.
    static std::string pageAddress(const std::string& api);
    // True from system version 8.0.
    static bool usesNewerWebView();
    // What calls a list of exposure or click addresses; by default the API client's
    // exposure call (tests watch the lists through their own).
    using ExposureSender = std::function<void(const std::vector<std::string>& urls)>;
    static void setExposureSender(ExposureSender sender);

    void setChannelInfo(const std::shared_ptr<NewsChannel>& channel) { m_channelInfo = channel; }
    std::shared_ptr<NewsChannel> channelInfo() const { return m_channelInfo.lock(); }

    // ---- the page ----
    void beginLoadWeb();
    void cancelWebView();
    void refreshTapGestureAction();
    // Deletes the web caches of the application's library folder; errors are ignored.
    void cancelWebViewCatchCache();
    // Every ad counts as first seen again.
    void deallocADPVArray() { adPVArray.clear(); }
    void layoutLoadFailView();
    void layoutWatingView();

    // ---- the bridge ----
    void didReceiveScriptMessage(web::WebView& webView, const web::ScriptMessage& message) override;
    void jsGetDeviceInfo();
    void jsGotoDetailPage(const base::Value& body);
    void jsAddInfoFlowRecord(const base::Value& body);
    void jsSendAdvertReq(const base::Value& body);
    void jsClickAdCallback(const base::Value& body);

    // The views; each made on first use.
    std::shared_ptr<web::WebView> contentView();
    std::shared_ptr<web::WebView> wkContentWebView();
    std::shared_ptr<OVLoadDataFailView> loadFailView();
    std::shared_ptr<OVWaitingView> waitingView();
    // The web view of the running system, when it exists.
    std::shared_ptr<web::WebView> currentWebView() const
    {
        return usesNewerWebView() ? m_wkContentWebView : m_contentView;
    }

    std::string requestUrl;
    // The script object of the older web view's current document.
    std::shared_ptr<OVJSObject> jsContext;
    bool isHaveShowWeb = false;
    std::vector<std::string> adPVArray;
    // Waiting list exposure records ("listId", "index", "refType", "channelId", "rToken").
    base::Value pageInfoArray = base::Value::array();
    double pageInfoDate = 0;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // web::NavigationDelegate
    void decidePolicyForNavigationAction(web::WebView& webView, const web::NavigationAction& action,
                                         std::function<void(bool allow)> decisionHandler) override;
    void didStartProvisionalNavigation(web::WebView&) override;
    void didFinishNavigation(web::WebView&) override;
    void didFailProvisionalNavigation(web::WebView& webView, const web::WebError& error) override;
    // web::UIDelegate
    void runJavaScriptAlertPanel(web::WebView&, const std::string& message,
                                 std::function<void()> completionHandler) override;
    // web::LegacyDelegate
    bool shouldStartLoadWithRequest(web::WebView& webView, const web::NavigationAction& action) override;
    void webViewDidStartLoad(web::WebView& webView) override;
    void webViewDidFinishLoad(web::WebView&) override;
    void didFailLoadWithError(web::WebView& webView, const web::WebError& error) override;

private:
    std::shared_ptr<web::WebView> makeWebView(bool newer);
    // Builds the running system's web view when it is missing, loads the address in it.
    void loadInWebView();
    void showFailure();
    void hideCovers();
    void sendWaitingPageInfo();
    // Whether a message of the view came from the top document of an allowed host.
    bool heard(web::WebView& webView, const web::ScriptMessage& message) const;
    std::weak_ptr<OVNewsWebViewController> weakSelf();

    std::weak_ptr<NewsChannel> m_channelInfo;
    std::shared_ptr<web::WebView> m_contentView;
    std::shared_ptr<web::WebView> m_wkContentWebView;
    std::shared_ptr<OVLoadDataFailView> m_loadFailView;
    std::shared_ptr<ui::TapGestureRecognizer> m_refreshTap;
    std::shared_ptr<OVWaitingView> m_waitingView;
    long m_failStyle = 1;
};
