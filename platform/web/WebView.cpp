/*
 * Connects a ui::View to a pluggable web Backend. The view passes loads, history moves, script
 * calls, handler and user-script registration, its size, drawing, scrolling, taps and typed keys
 * to the backend. The nested Client turns the backend's reports back into calls on the navigation,
 * legacy and UI delegates and the named script-message handlers. Load state lives in m_requested
 * (requests not yet started), m_started and m_committed: each request raises the count, and a
 * start, a refused main-frame navigation or stopLoading lowers or clears it. A touch becomes a
 * scroll once the finger passes a small slop, or a synthesized click on release.
 */
#include "platform/web/WebView.h"
#include "platform/base/Json.h"

#include "platform/base/Dispatch.h"
#include "platform/ui/gfx/GraphicsContext.h"
#include "platform/ui/Touch.h"
#include "platform/web/WebKitBackend.h"

#include <cmath>
#include <cctype>

namespace web {

namespace {

// A function-local static, so the factory exists before its first use whatever the static
// initialization order. An empty factory makes the constructor fall back to makeEngineBackend.
WebView::BackendFactory& backendFactory()
{
    static WebView::BackendFactory factory;
    return factory;
}

// How far a finger moves before a touch becomes a scroll (points).
constexpr double kDragSlop = 6;

// A dotted script name: identifiers of letters, digits, "_" and "$", none starting with a digit.
bool isFunctionName(const std::string& name)
{
    // atStart is true at the start of each dotted segment, so an empty segment or a leading digit
    // fails. "app.notify" and "a1" pass; ".x", "app..x" and "1a" are rejected.
    bool atStart = true;
    for (char c : name) {
        bool letter = std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$';
        bool digit = std::isdigit(static_cast<unsigned char>(c));
        if (c == '.') {
            if (atStart)
                return false;
            atStart = true;
        } else if (letter || (digit && !atStart)) {
            atStart = false;
        } else {
            return false;
        }
    }
    // An empty name, or one ending in '.', leaves atStart true and is rejected.
    return !atStart;
}

} // namespace

void NavigationDelegate::decidePolicyForNavigationAction(WebView&, const NavigationAction&,
                                                         std::function<void(bool)> decisionHandler)
{
    // The default answers synchronously and allows every navigation.
    decisionHandler(true);
}

void UIDelegate::runJavaScriptAlertPanel(WebView&, const std::string&, std::function<void()> completionHandler)
{
    completionHandler();
}

void UIDelegate::runJavaScriptConfirmPanel(WebView&, const std::string&, std::function<void(bool)> completionHandler)
{
    // With no app to ask, a confirm panel answers false, as if declined.
    completionHandler(false);
}

// Turns the engine's reports into the delegates' calls.
class WebView::Client : public BackendClient {
public:
    // Holds a plain reference: the view owns this Client through m_client, and the destructor
    // detaches it from the backend before either goes away.
    explicit Client(WebView& view)
        : m_view(view)
    {
    }

    // Keeps the view alive while a delegate may drop it.
    std::shared_ptr<WebView> keep() { return std::static_pointer_cast<WebView>(m_view.weak_from_this().lock()); }

    // Decides in this order: a non-loadable scheme is refused and offered to both delegates; a
    // legacy veto refuses; with no navigation delegate the navigation is allowed; otherwise the
    // navigation delegate decides.
    void engineDecide(const NavigationAction& action, std::function<void(bool)> decision) override
    {
        auto self = keep();
        auto nav = m_view.m_navigationDelegate.lock();
        auto legacy = m_view.m_legacyDelegate.lock();
        std::weak_ptr<WebView> weak = self;
        // Refusing a main-frame navigation undoes the pending count its request added, so
        // isLoading can fall back to false. The view is captured weakly because a delegate may
        // answer after the view is gone.
        auto refuse = [weak, action, decision] {
            if (auto view = weak.lock(); view && action.mainFrame && view->m_requested > 0)
                --view->m_requested;
            decision(false);
        };
        // The refusal comes before didOfferURL, so a load the delegate starts from didOfferURL
        // keeps its own pending count.
        if (!isLoadableURL(action.url)) {
            refuse();
            if (nav)
                nav->didOfferURL(m_view, action);
            if (legacy)
                legacy->didOfferURL(m_view, action);
            return;
        }
        if (legacy && !legacy->shouldStartLoadWithRequest(m_view, action)) {
            refuse();
            return;
        }
        if (!nav) {
            decision(true);
            return;
        }
        // Shared flag so that only the first answer counts; a second call from the delegate is
        // ignored, and the engine never gets two decisions.
        auto answered = std::make_shared<bool>(false);
        nav->decidePolicyForNavigationAction(m_view, action, [answered, refuse, decision](bool allow) {
            if (*answered)
                return;
            *answered = true;
            if (allow)
                decision(true);
            else
                refuse();
        });
    }

    void engineStarted(const std::string&) override
    {
        auto self = keep();
        // A start consumes one pending request. m_started then stays true until finish or failure,
        // which keeps isLoading true in between.
        if (m_view.m_requested > 0)
            --m_view.m_requested;
        m_view.m_started = true;
        // A new provisional navigation has not committed, even if the previous one had.
        m_view.m_committed = false;
        if (auto nav = m_view.m_navigationDelegate.lock())
            nav->didStartProvisionalNavigation(m_view);
        if (auto legacy = m_view.m_legacyDelegate.lock())
            legacy->webViewDidStartLoad(m_view);
    }

    void engineRedirected(const std::string&) override
    {
        auto self = keep();
        if (auto nav = m_view.m_navigationDelegate.lock())
            nav->didReceiveServerRedirectForProvisionalNavigation(m_view);
    }

    void engineCommitted(const std::string&) override
    {
        auto self = keep();
        m_view.m_committed = true;
        if (auto nav = m_view.m_navigationDelegate.lock())
            nav->didCommitNavigation(m_view);
    }

    void engineFinished() override
    {
        auto self = keep();
        m_view.m_started = false;
        if (auto nav = m_view.m_navigationDelegate.lock())
            nav->didFinishNavigation(m_view);
        if (auto legacy = m_view.m_legacyDelegate.lock())
            legacy->webViewDidFinishLoad(m_view);
    }

    void engineFailed(const WebError& error, bool afterCommit) override
    {
        auto self = keep();
        // m_requested is left as it is, so inside the failure of a load that a newer pending
        // request replaced, isLoading still reads true. afterCommit picks the navigation
        // delegate's call; the legacy delegate gets the error either way.
        m_view.m_started = false;
        if (auto nav = m_view.m_navigationDelegate.lock()) {
            if (afterCommit)
                nav->didFailNavigation(m_view, error);
            else
                nav->didFailProvisionalNavigation(m_view, error);
        }
        if (auto legacy = m_view.m_legacyDelegate.lock())
            legacy->didFailLoadWithError(m_view, error);
    }

    // No delegate call is needed: title() reads the backend directly.
    void engineTitleChanged() override { }

    void engineScriptMessage(const ScriptMessage& message) override
    {
        auto self = keep();
        // Messages for a name that is no longer registered, or whose handler has been released,
        // are dropped.
        auto it = m_view.m_handlers.find(message.name);
        if (it == m_view.m_handlers.end())
            return;
        if (auto handler = it->second.lock())
            handler->didReceiveScriptMessage(m_view, message);
    }

    void engineAlert(const std::string& message, std::function<void()> done) override
    {
        auto self = keep();
        // Without a UI delegate, done runs at once, so the engine always gets its completion.
        if (auto ui = m_view.m_uiDelegate.lock())
            ui->runJavaScriptAlertPanel(m_view, message, std::move(done));
        else
            done();
    }

    void engineConfirm(const std::string& message, std::function<void(bool)> done) override
    {
        auto self = keep();
        if (auto ui = m_view.m_uiDelegate.lock())
            ui->runJavaScriptConfirmPanel(m_view, message, std::move(done));
        else
            done(false);
    }

    // The repaint picks up the backend's latest frame in draw.
    void engineDamaged() override { m_view.setNeedsDisplay(); }

private:
    WebView& m_view;
};

void WebView::setBackendFactory(BackendFactory factory)
{
    // Only affects views constructed after this call, and only those given no backend.
    backendFactory() = std::move(factory);
}

WebView::WebView(std::unique_ptr<Backend> backend)
    : m_client(std::make_unique<Client>(*this))
    , m_backend(std::move(backend))
{
    // Backend priority is the argument, then the installed factory, then the real engine. m_client
    // was built first in the initializer list, so its address can be handed to the backend here.
    if (!m_backend && backendFactory())
        m_backend = backendFactory()();
    if (!m_backend)
        m_backend = makeEngineBackend();
    m_backend->setClient(m_client.get());
    setBackgroundColor(ui::Color::white());
}

WebView::~WebView()
{
    // the engine may still hold reports: it drops them with the client
    m_backend->setClient(nullptr);
    m_backend.reset();
}

void WebView::requested()
{
    // Each counted request is matched by one engineStarted or one refused main-frame decision;
    // stopLoading drops the rest.
    ++m_requested;
}

void WebView::loadRequest(const std::string& url)
{
    if (!isLoadableURL(url)) {
        // a URL the view never loads: offered, as a link to it would be
        NavigationAction action{url, true, NavigationType::Other};
        auto weak = std::weak_ptr<WebView>(std::static_pointer_cast<WebView>(weak_from_this().lock()));
        base::dispatch::main([weak, action] {
            if (auto view = weak.lock())
                view->m_client->engineDecide(action, [](bool) {});
        });
        return;
    }
    requested();
    m_backend->load(url);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL)
{
    requested();
    m_backend->loadHTML(html, baseURL);
}

void WebView::reload()
{
    requested();
    m_backend->reload();
}

void WebView::stopLoading()
{
    // Clears every pending request; isLoading then depends only on m_started, which the engine's
    // finish or failure report clears.
    m_requested = 0;
    m_backend->stop();
}

void WebView::goBack()
{
    // A request is counted only when there is history to move through, so a call with no history
    // leaves isLoading unchanged.
    if (!m_backend->canGoBack())
        return;
    requested();
    m_backend->goBack();
}

void WebView::goForward()
{
    if (!m_backend->canGoForward())
        return;
    requested();
    m_backend->goForward();
}

bool WebView::canGoBack() const
{
    return m_backend->canGoBack();
}

bool WebView::canGoForward() const
{
    return m_backend->canGoForward();
}

bool WebView::isLoading() const
{
    // Example: after loadRequest, m_requested is 1; engineStarted moves it to 0 with m_started
    // true; engineFinished clears m_started, and this returns false.
    return m_started || m_requested > 0;
}

std::string WebView::url() const
{
    return m_backend->url();
}

std::string WebView::title() const
{
    return m_backend->title();
}

void WebView::evaluateJavaScript(const std::string& script, ScriptCompletion completion)
{
    // The completion may be empty: the wrapper then drops the result instead of calling an empty
    // function.
    m_backend->evaluate(script, [completion](std::optional<base::Value> result, std::optional<WebError> error) {
        if (completion)
            completion(std::move(result), std::move(error));
    });
}

void WebView::callFunction(const std::string& name, const std::vector<base::Value>& arguments,
                           ScriptCompletion completion)
{
    // A bad name evaluates nothing and fails on a later main-thread turn, never inside
    // callFunction itself.
    if (!isFunctionName(name)) {
        if (completion)
            base::dispatch::main([completion, name] {
                completion(std::nullopt, WebError{error::Unknown, "not a function name: " + name, ""});
            });
        return;
    }
    // The arguments travel as JSON, which is script data: a quote in one stays inside it.
    std::string script = name + "(";
    // Each argument's dump text is joined with commas inside the call's parentheses, so two
    // arguments give name(a,b), where a and b are their JSON texts.
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i)
            script += ",";
        script += arguments[i].dump(-1, ' ', true);
    }
    script += ")";
    evaluateJavaScript(script, std::move(completion));
}

void WebView::addScriptMessageHandler(std::weak_ptr<ScriptMessageHandler> handler, const std::string& name)
{
    // Empty names are ignored. Registering a name again only swaps its handler; the backend hears
    // of each name once.
    if (name.empty())
        return;
    bool known = m_handlers.count(name) != 0;
    m_handlers[name] = std::move(handler);
    if (!known)
        m_backend->addScriptMessageHandler(name);
}

void WebView::removeScriptMessageHandler(const std::string& name)
{
    // The backend is told of a removal only for a name that was registered.
    if (m_handlers.erase(name))
        m_backend->removeScriptMessageHandler(name);
}

void WebView::addUserScript(const UserScript& script)
{
    m_backend->addUserScript(script);
}

void WebView::removeAllUserScripts()
{
    m_backend->removeAllUserScripts();
}

void WebView::takeSnapshot(std::function<void(ui::ImagePtr)> completion)
{
    m_backend->snapshot(std::move(completion));
}

void WebView::scrollBy(double dx, double dy)
{
    auto b = bounds();
    // Wheel scrolling acts at the view's centre: a 320×480 view scrolls at (160, 240).
    m_backend->scroll({b.size.width / 2, b.size.height / 2}, dx, dy);
}

void WebView::layoutSubviews()
{
    View::layoutSubviews();
    ui::Size size = bounds().size;
    // The backend is resized only when the size changes, so repeated layouts at one size leave it
    // alone.
    if (size.width != m_size.width || size.height != m_size.height) {
        m_size = size;
        m_backend->setSize(size);
    }
}

void WebView::draw(ui::GraphicsContext& ctx, const ui::Rect& rect)
{
    View::draw(ctx, rect);
    // The frame is drawn at its own size from the top-left corner, not scaled to the bounds.
    if (auto image = m_backend->frame())
        ctx.drawImage(*image, ui::Rect{{0, 0}, image->size()});
}

void WebView::touchesBegan(const ui::TouchSet& touches, const ui::Event&)
{
    // Only the first finger is tracked; a new touch while one is down is ignored until that one
    // ends or is cancelled.
    if (touches.empty() || m_touchStart)
        return;
    ui::Point p = touches.front()->locationInView(this);
    m_touchStart = p;
    m_touchLast = p;
    m_dragging = false;
}

void WebView::touchesMoved(const ui::TouchSet& touches, const ui::Event&)
{
    if (touches.empty() || !m_touchStart)
        return;
    ui::Point p = touches.front()->locationInView(this);
    // Inside kDragSlop the touch may still be a tap. Example: going from (100,100) to (103,104) is
    // 5 points and does nothing; to (104,105) it is about 6.4 points and starts scrolling. That
    // first scroll covers the whole distance from the start point, because m_touchLast still holds
    // the start.
    if (!m_dragging && std::hypot(p.x - m_touchStart->x, p.y - m_touchStart->y) < kDragSlop)
        return;
    m_dragging = true;
    // the page follows the finger: moving it up scrolls the page down
    m_backend->scroll(p, m_touchLast.x - p.x, m_touchLast.y - p.y);
    m_touchLast = p;
}

void WebView::touchesEnded(const ui::TouchSet&, const ui::Event&)
{
    if (!m_touchStart)
        return;
    // A release without dragging is a tap: the view takes keyboard focus, and the backend gets a
    // move, a press and a release at the start point, in that order.
    if (!m_dragging) {
        becomeFirstResponder();
        m_backend->pointer(PointerPhase::Move, *m_touchStart);
        m_backend->pointer(PointerPhase::Down, *m_touchStart);
        m_backend->pointer(PointerPhase::Up, *m_touchStart);
    }
    m_touchStart.reset();
    m_dragging = false;
}

void WebView::touchesCancelled(const ui::TouchSet&, const ui::Event&)
{
    // A cancelled touch ends without any click.
    m_touchStart.reset();
    m_dragging = false;
}

void WebView::insertText(const std::string& text)
{
    m_backend->typeText(text);
}

void WebView::deleteBackward()
{
    m_backend->pressKey("BackSpace");
}

void WebView::insertNewline()
{
    m_backend->pressKey("Return");
}

// --- URLs ---------------------------------------------------------------------------------

namespace {
std::string lower(std::string s)
{
    for (auto& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

bool isLoadableURL(const std::string& url)
{
    std::string u = lower(url);
    if (u == "about:blank")
        return true;
    if (u.rfind("http://", 0) != 0 && u.rfind("https://", 0) != 0)
        return false;
    return !hostOf(url).empty();
}

std::string hostOf(const std::string& url)
{
    std::string u = lower(url);
    size_t start;
    if (u.rfind("http://", 0) == 0)
        start = 7;
    else if (u.rfind("https://", 0) == 0)
        start = 8;
    else
        return "";
    size_t end = u.find_first_of("/?#", start);
    std::string authority = u.substr(start, end == std::string::npos ? std::string::npos : end - start);
    size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority = authority.substr(at + 1);
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        // An unclosed bracket yields no host.
        return close == std::string::npos ? "" : authority.substr(0, close + 1);
    }
    size_t colon = authority.find(':');
    return authority.substr(0, colon);
}

} // namespace web
