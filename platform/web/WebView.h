#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"
#include "platform/web/Backend.h"
#include "platform/web/WebTypes.h"

namespace web {

class WebView;

// The newer web view's navigation delegate. Every method has a body that does nothing
// (or allows), for delegates that answer only some.
class NavigationDelegate {
public:
    virtual ~NavigationDelegate() = default;
    // Asked for every navigation of a loadable scheme, top frame or subframe; the handler
    // must be called once, now or later.
    virtual void decidePolicyForNavigationAction(WebView& webView, const NavigationAction& action,
                                                 std::function<void(bool allow)> decisionHandler);
    virtual void didStartProvisionalNavigation(WebView&) { }
    virtual void didReceiveServerRedirectForProvisionalNavigation(WebView&) { }
    virtual void didCommitNavigation(WebView&) { }
    virtual void didFinishNavigation(WebView&) { }
    virtual void didFailProvisionalNavigation(WebView&, const WebError&) { }
    // A failure after the page was committed.
    virtual void didFailNavigation(WebView&, const WebError&) { }
    // A navigation to a scheme the view does not load (tel:, an app's or a store's scheme);
    // it never loads, and reports no failure.
    virtual void didOfferURL(WebView&, const NavigationAction&) { }
};

// The older web view's delegate.
class LegacyDelegate {
public:
    virtual ~LegacyDelegate() = default;
    virtual bool shouldStartLoadWithRequest(WebView&, const NavigationAction&) { return true; }
    virtual void webViewDidStartLoad(WebView&) { }
    virtual void webViewDidFinishLoad(WebView&) { }
    virtual void didFailLoadWithError(WebView&, const WebError&) { }
    virtual void didOfferURL(WebView&, const NavigationAction&) { }
};

// Script dialogs: the app shows them. The defaults close them at once.
class UIDelegate {
public:
    virtual ~UIDelegate() = default;
    virtual void runJavaScriptAlertPanel(WebView&, const std::string& message, std::function<void()> completionHandler);
    virtual void runJavaScriptConfirmPanel(WebView&, const std::string& message,
                                           std::function<void(bool)> completionHandler);
};

class ScriptMessageHandler {
public:
    virtual ~ScriptMessageHandler() = default;
    virtual void didReceiveScriptMessage(WebView& webView, const ScriptMessage& message) = 0;
};

// A web page in the view tree. By default the real engine draws it (started on the first
// page a view opens); tests on the manual clock give a ScriptedBackend. Only http, https
// and about:blank load, in any frame; a link of another scheme goes to the delegates'
// didOfferURL. Both delegates may be set: each gets its own sequence for every load.
// Everything runs on the main thread; delegates and handlers are held weakly.
class WebView : public ui::View {
public:
    explicit WebView(std::unique_ptr<Backend> backend = nullptr);
    ~WebView() override;

    // What a view made without a backend uses (the real engine when unset); tests of
    // screens set a scripted one.
    using BackendFactory = std::function<std::unique_ptr<Backend>()>;
    static void setBackendFactory(BackendFactory factory);

    void loadRequest(const std::string& url);
    void loadHTMLString(const std::string& html, const std::string& baseURL);
    void reload();
    void stopLoading();
    void goBack();
    void goForward();
    bool canGoBack() const;
    bool canGoForward() const;
    // True from a load request until its finish or failure; inside the failure of a load
    // that another load replaced, still true.
    bool isLoading() const;
    std::string url() const;
    std::string title() const;

    using ScriptCompletion = std::function<void(std::optional<base::Value> result, std::optional<WebError> error)>;
    void evaluateJavaScript(const std::string& script, ScriptCompletion completion = {});
    // Calls a page function (a dotted name such as "orvelIOSCall" or "app.notify") with the
    // arguments passed as data, never spliced in as script. A name that is not one fails.
    void callFunction(const std::string& name, const std::vector<base::Value>& arguments,
                      ScriptCompletion completion = {});

    void addScriptMessageHandler(std::weak_ptr<ScriptMessageHandler> handler, const std::string& name);
    void removeScriptMessageHandler(const std::string& name);
    void addUserScript(const UserScript& script);
    void removeAllUserScripts();

    void setNavigationDelegate(std::weak_ptr<NavigationDelegate> delegate) { m_navigationDelegate = delegate; }
    void setLegacyDelegate(std::weak_ptr<LegacyDelegate> delegate) { m_legacyDelegate = delegate; }
    void setUIDelegate(std::weak_ptr<UIDelegate> delegate) { m_uiDelegate = delegate; }

    // A picture of the page as it shows now (null when nothing is painted).
    void takeSnapshot(std::function<void(ui::ImagePtr)> completion);
    // The mouse wheel: scrolls the page by points.
    void scrollBy(double dx, double dy);

    Backend& backend() { return *m_backend; }

    void draw(ui::GraphicsContext& ctx, const ui::Rect& rect) override;
    void layoutSubviews() override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;
    bool canBecomeFirstResponder() const override { return true; }
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void insertNewline() override;

private:
    class Client;
    void requested();
    ui::Size m_size;
    std::unique_ptr<Client> m_client;
    std::unique_ptr<Backend> m_backend;
    std::weak_ptr<NavigationDelegate> m_navigationDelegate;
    std::weak_ptr<LegacyDelegate> m_legacyDelegate;
    std::weak_ptr<UIDelegate> m_uiDelegate;
    std::map<std::string, std::weak_ptr<ScriptMessageHandler>> m_handlers;
    // Loads asked for that have not started yet, and whether one is under way.
    int m_requested = 0;
    bool m_started = false;
    bool m_committed = false;
    // The finger: where it went down and last was, and whether it scrolls.
    std::optional<ui::Point> m_touchStart;
    ui::Point m_touchLast;
    bool m_dragging = false;
};

} // namespace web
