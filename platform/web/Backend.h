#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/base/Value.h"
#include "platform/ui/gfx/Geometry.h"
#include "platform/ui/gfx/Image.h"
#include "platform/web/WebTypes.h"

namespace web {

// What an engine reports to its view, on the main thread. The view turns these into the
// delegates' calls and keeps the rules (which schemes load, what a cancel reports).
class BackendClient {
public:
    virtual ~BackendClient() = default;
    // Asked for every navigation of any frame; answer once, now or later.
    virtual void engineDecide(const NavigationAction& action, std::function<void(bool allow)> decision) = 0;
    virtual void engineStarted(const std::string& url) = 0;
    virtual void engineRedirected(const std::string& url) = 0;
    virtual void engineCommitted(const std::string& url) = 0;
    virtual void engineFinished() = 0;
    // A navigation cancelled by the decision is not reported.
    virtual void engineFailed(const WebError& error, bool afterCommit) = 0;
    virtual void engineTitleChanged() = 0;
    virtual void engineScriptMessage(const ScriptMessage& message) = 0;
    virtual void engineAlert(const std::string& message, std::function<void()> done) = 0;
    virtual void engineConfirm(const std::string& message, std::function<void(bool)> done) = 0;
    // New pixels are ready (frame() has them).
    virtual void engineDamaged() = 0;
};

enum class PointerPhase { Down, Move, Up };

// A web engine behind a WebView: WebKit, or the scripted one of tests.
class Backend {
public:
    virtual ~Backend() = default;
    // The view that owns this backend; it outlives the backend's reports.
    virtual void setClient(BackendClient* client) = 0;

    virtual void load(const std::string& url) = 0;
    virtual void loadHTML(const std::string& html, const std::string& baseURL) = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual std::string url() const = 0;
    virtual std::string title() const = 0;

    using EvaluateDone = std::function<void(std::optional<base::Value> result, std::optional<WebError> error)>;
    virtual void evaluate(const std::string& script, EvaluateDone done) = 0;

    virtual void addScriptMessageHandler(const std::string& name) = 0;
    virtual void removeScriptMessageHandler(const std::string& name) = 0;
    virtual void addUserScript(const UserScript& script) = 0;
    virtual void removeAllUserScripts() = 0;

    // Size in points; the engine paints at the screen's scale.
    virtual void setSize(ui::Size size) = 0;
    virtual void setBackgroundColor(const ui::Color& color) = 0;
    // The latest painted pixels (null before the first paint).
    virtual ui::ImagePtr frame() = 0;
    // A fresh picture of what the page shows now.
    virtual void snapshot(std::function<void(ui::ImagePtr)> done) = 0;

    // Input at points of the view.
    virtual void pointer(PointerPhase phase, ui::Point at) = 0;
    virtual void scroll(ui::Point at, double dx, double dy) = 0;
    virtual void typeText(const std::string& text) = 0;
    // "BackSpace" or "Return".
    virtual void pressKey(const std::string& key) = 0;
};

} // namespace web
