/*
 * Records every callback from the navigation, legacy, UI and script-message interfaces it
 * implements, appending a tagged string to calls so tests can check their order. Failures also
 * keep the error and the view's isLoading() at that moment, and alerts and messages keep their
 * contents. of and has query the log afterwards.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/web/WebView.h"

namespace webtest {

// Records both delegates' calls, the script messages and the dialogs of a view, in order.
struct Recorder : web::NavigationDelegate, web::LegacyDelegate, web::UIDelegate, web::ScriptMessageHandler {
    // Tags are "new:" for navigation callbacks, "old:" for legacy ones and "offer " plus the URL
    // for didOfferURL; failures end with the error code.
    std::vector<std::string> calls;
    std::vector<web::ScriptMessage> messages;
    std::vector<web::NavigationAction> offered;
    std::vector<web::WebError> errors;
    // isLoading() inside each failure
    std::vector<bool> loadingInFailure;
    // Passed to every navigation decision handler; set it false to refuse navigations.
    bool allow = true;
    std::vector<std::string> alerts;

    // Keeps call order and strips the prefix, e.g. of("new:") on {"new:start", "old:start",
    // "new:fail -1004"} gives {"start", "fail -1004"}.
    std::vector<std::string> of(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (auto& c : calls)
            if (c.rfind(prefix, 0) == 0)
                out.push_back(c.substr(prefix.size()));
        return out;
    }
    // Exact match only: has("new:fail") is false when the log holds "new:fail -1004".
    bool has(const std::string& call) const
    {
        for (auto& c : calls)
            if (c == call)
                return true;
        return false;
    }

    void decidePolicyForNavigationAction(web::WebView&, const web::NavigationAction&,
                                         std::function<void(bool)> decisionHandler) override
    {
        calls.push_back("new:decide");
        // The handler runs at once, inside this call.
        decisionHandler(allow);
    }
    void didStartProvisionalNavigation(web::WebView&) override { calls.push_back("new:start"); }
    void didReceiveServerRedirectForProvisionalNavigation(web::WebView&) override { calls.push_back("new:redirect"); }
    void didCommitNavigation(web::WebView&) override { calls.push_back("new:commit"); }
    void didFinishNavigation(web::WebView&) override { calls.push_back("new:finish"); }
    void didFailProvisionalNavigation(web::WebView& view, const web::WebError& error) override
    {
        calls.push_back("new:failProvisional " + std::to_string(error.code));
        // Both failure paths push to errors and loadingInFailure together, so equal indices
        // describe the same failure.
        errors.push_back(error);
        loadingInFailure.push_back(view.isLoading());
    }
    void didFailNavigation(web::WebView& view, const web::WebError& error) override
    {
        calls.push_back("new:fail " + std::to_string(error.code));
        errors.push_back(error);
        loadingInFailure.push_back(view.isLoading());
    }
    // Both delegates have it: a view with both set offers each URL twice.
    void didOfferURL(web::WebView&, const web::NavigationAction& action) override
    {
        calls.push_back("offer " + action.url);
        offered.push_back(action);
    }

    bool shouldStartLoadWithRequest(web::WebView&, const web::NavigationAction&) override
    {
        // The legacy path always allows, whatever allow holds.
        calls.push_back("old:shouldStart");
        return true;
    }
    void webViewDidStartLoad(web::WebView&) override { calls.push_back("old:start"); }
    void webViewDidFinishLoad(web::WebView&) override { calls.push_back("old:finish"); }
    void didFailLoadWithError(web::WebView&, const web::WebError& error) override
    {
        calls.push_back("old:fail " + std::to_string(error.code));
    }

    void runJavaScriptAlertPanel(web::WebView&, const std::string& message, std::function<void()> done) override
    {
        alerts.push_back(message);
        // Dismissed at once, so the page never waits on the alert.
        done();
    }

    void didReceiveScriptMessage(web::WebView&, const web::ScriptMessage& message) override
    {
        messages.push_back(message);
    }
};

} // namespace webtest
