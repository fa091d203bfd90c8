/*
 * Simulates a web engine for tests by scheduling each load's reports on the main run loop.
 * `navigate` asks the client to decide, then `start` looks the URL up among the described pages
 * and follows redirects. It then schedules the redirect, commit and finish or failure reports at
 * fractions of the page's delay. A generation counter, bumped by every start and cancel, silences
 * the timers of a superseded load. A shared flag silences every scheduled call once the backend is
 * destroyed.
 */
#include "platform/web/ScriptedBackend.h"
#include "platform/base/Json.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace web {

ScriptedBackend::ScriptedBackend()
    : m_alive(std::make_shared<bool>(true))
{
}

ScriptedBackend::~ScriptedBackend() = default;

void ScriptedBackend::setPage(const std::string& url, Page page)
{
    m_pages[url] = std::move(page);
}

// Every deferred call goes through here; it is dropped when the backend has been destroyed by the
// time it runs.
void ScriptedBackend::later(double delay, std::function<void()> fn)
{
    std::weak_ptr<bool> alive = m_alive;
    base::RunLoop::main().schedule(delay, [alive, fn] {
        if (alive.lock())
            fn();
    });
}

void ScriptedBackend::navigate(const std::string& url, NavigationType type, Move move, bool mainFrame)
{
    NavigationAction action{url, mainFrame, type};
    std::weak_ptr<bool> alive = m_alive;
    later(0, [this, alive, action, move] {
        if (!m_client)
            return;
        // Only an allowed main-frame navigation starts a load; a subframe's navigation is decided
        // and then dropped.
        m_client->engineDecide(action, [this, alive, action, move](bool allow) {
            if (!alive.lock() || !allow || !action.mainFrame)
                return;
            start(action.url, move);
        });
    });
}

// Reports `Cancelled` only for a load under way, with `afterCommit` true once it committed, and
// bumps the generation so its pending timers stay silent.
void ScriptedBackend::cancelRunning()
{
    if (!m_running)
        return;
    m_running = false;
    ++m_generation;
    if (m_client)
        m_client->engineFailed(WebError{error::Cancelled, "cancelled", m_url}, m_committed);
}

void ScriptedBackend::start(const std::string& url, Move move)
{
    cancelRunning();
    uint64_t gen = ++m_generation;
    m_running = true;
    m_committed = false;
    m_loaded.push_back(url);
    if (m_client)
        m_client->engineStarted(url);

    std::string target = url;
    Page page;
    bool known = false;
    // Follows at most 10 redirects, each hop reporting at a quarter of the delay of the page it
    // leaves. An undescribed URL ends the walk with `known` false, except about:blank, which
    // counts as an empty page.
    for (int hops = 0; hops < 10; ++hops) {
        auto it = m_pages.find(target);
        known = it != m_pages.end() || target == "about:blank";
        if (it == m_pages.end())
            break;
        page = it->second;
        if (!page.redirectTo)
            break;
        target = *page.redirectTo;
        later(page.delay / 4, [this, gen, target] {
            if (gen == m_generation && m_client)
                m_client->engineRedirected(target);
        });
    }
    // Shared by both failure paths; it does nothing once another start or a cancel has moved the
    // generation on.
    auto fail = [this, gen, target](int code, bool afterCommit) {
        if (gen != m_generation)
            return;
        m_running = false;
        if (m_client)
            m_client->engineFailed(WebError{code, "load failed", target}, afterCommit);
    };
    if (!known) {
        later(page.delay / 2, [fail] { fail(error::CannotConnectToHost, false); });
        return;
    }
    if (page.failCode) {
        int code = *page.failCode;
        later(page.delay / 2, [fail, code] { fail(code, false); });
        return;
    }
    // With the default delay of 0.2 s the commit comes at 0.1 s and the finish at 0.2 s.
    later(page.delay / 2, [this, gen, target, page, move] {
        if (gen != m_generation)
            return;
        m_committed = true;
        m_url = target;
        m_title = page.title;
        m_color = page.color;
        switch (move) {
        case Move::Push:
            // A pushed page drops the forward entries: history [A, B, C] at index 0, committing D,
            // becomes [A, D] at index 1.
            m_history.resize(size_t(m_index + 1));
            m_history.push_back(target);
            m_index = int(m_history.size()) - 1;
            break;
        // Back and forward move the index only when the load commits, and never leave the
        // history's range.
        case Move::Back: m_index = std::max(0, m_index - 1); break;
        case Move::Forward: m_index = std::min(int(m_history.size()) - 1, m_index + 1); break;
        case Move::Reload: break;
        }
        if (m_client) {
            m_client->engineCommitted(target);
            m_client->engineTitleChanged();
            m_client->engineDamaged();
        }
    });
    // Such a page still commits at half the delay, then fails at the full delay instead of
    // finishing.
    if (page.failAfterCommitCode) {
        int code = *page.failAfterCommitCode;
        later(page.delay, [fail, code] { fail(code, true); });
        return;
    }
    later(page.delay, [this, gen] {
        if (gen != m_generation)
            return;
        m_running = false;
        if (m_client)
            m_client->engineFinished();
    });
}

void ScriptedBackend::load(const std::string& url)
{
    navigate(url, NavigationType::Other, Move::Push, true);
}

// The HTML itself is ignored; an undescribed base URL becomes an empty page so it loads instead of
// failing.
void ScriptedBackend::loadHTML(const std::string&, const std::string& baseURL)
{
    std::string url = baseURL.empty() ? "about:blank" : baseURL;
    if (!m_pages.count(url))
        m_pages[url] = Page{};
    navigate(url, NavigationType::Other, Move::Push, true);
}

void ScriptedBackend::reload()
{
    if (!m_url.empty())
        navigate(m_url, NavigationType::Reload, Move::Reload, true);
}

void ScriptedBackend::stop()
{
    cancelRunning();
}

void ScriptedBackend::goBack()
{
    if (canGoBack())
        navigate(m_history[size_t(m_index - 1)], NavigationType::BackForward, Move::Back, true);
}

void ScriptedBackend::goForward()
{
    if (canGoForward())
        navigate(m_history[size_t(m_index + 1)], NavigationType::BackForward, Move::Forward, true);
}

void ScriptedBackend::followLink(const std::string& url, bool mainFrame)
{
    navigate(url, NavigationType::LinkActivated, Move::Push, mainFrame);
}

void ScriptedBackend::postMessage(const std::string& name, base::Value body, bool mainFrame)
{
    if (!m_handlers.count(name) || !m_client)
        return;
    // Only a main-frame message gets the page's host as origin. A message is dropped if its name
    // has no handler now or at delivery.
    ScriptMessage message{name, std::move(body), mainFrame, mainFrame ? hostOf(m_url) : "", m_url};
    std::weak_ptr<bool> alive = m_alive;
    later(0, [this, alive, message] {
        if (m_client && m_handlers.count(message.name))
            m_client->engineScriptMessage(message);
    });
}

void ScriptedBackend::raiseAlert(const std::string& message, std::function<void()> closed)
{
    later(0, [this, message, closed] {
        if (m_client)
            m_client->engineAlert(message, [closed] {
                if (closed)
                    closed();
            });
    });
}

void ScriptedBackend::setEvaluateHandler(std::function<std::optional<base::Value>(const std::string&)> handler)
{
    m_evaluateHandler = std::move(handler);
}

void ScriptedBackend::evaluate(const std::string& script, EvaluateDone done)
{
    m_evaluated.push_back(script);
    std::optional<base::Value> result;
    if (m_evaluateHandler)
        result = m_evaluateHandler(script);
    // The handler runs at once, so the recorded script and its answer are fixed at the call; no
    // handler, or no answer, gives null.
    later(0, [done, result] {
        if (done)
            done(result ? result : std::optional<base::Value>(base::Value()), std::nullopt);
    });
}

void ScriptedBackend::addScriptMessageHandler(const std::string& name)
{
    m_handlers[name] = true;
}

void ScriptedBackend::removeScriptMessageHandler(const std::string& name)
{
    m_handlers.erase(name);
}

std::vector<std::string> ScriptedBackend::messageHandlers() const
{
    std::vector<std::string> out;
    for (auto& [name, on] : m_handlers)
        out.push_back(name);
    return out;
}

void ScriptedBackend::setSize(ui::Size size)
{
    m_size = size;
    if (m_client)
        m_client->engineDamaged();
}

// A plain colour image at the point size: the page's colour once any page has committed, the
// background colour before that. It is null while either side rounds to zero pixels.
ui::ImagePtr ScriptedBackend::frame()
{
    double scale = ui::Screen::main().scale();
    int w = int(std::lround(m_size.width * scale));
    int h = int(std::lround(m_size.height * scale));
    if (w <= 0 || h <= 0)
        return nullptr;
    return ui::Image::fromColor(m_committed || !m_url.empty() ? m_color : m_background, m_size, scale);
}

void ScriptedBackend::snapshot(std::function<void(ui::ImagePtr)> done)
{
    auto image = frame();
    later(0, [done, image] {
        if (done)
            done(image);
    });
}

void ScriptedBackend::scroll(ui::Point, double dx, double dy)
{
    m_scrolled.x += dx;
    m_scrolled.y += dy;
}

void ScriptedBackend::pressKey(const std::string& key)
{
    // Strips UTF-8 continuation bytes (10xxxxxx), then the lead byte, so one whole character goes:
    // backspace after "é" removes both its bytes.
    if (key == "BackSpace") {
        // drop the last UTF-8 character
        while (!m_typed.empty() && (static_cast<unsigned char>(m_typed.back()) & 0xC0) == 0x80)
            m_typed.pop_back();
        if (!m_typed.empty())
            m_typed.pop_back();
    } else if (key == "Return") {
        m_typed += "\n";
    }
}

} // namespace web
