#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/web/Backend.h"

namespace web {

// An engine that plays pages a test describes, on the run loop's clock: a load is decided,
// started, redirected, committed and finished (or fails) after the page's delay, with the
// history, cancels and failures the real engine reports. Tests make pages post script
// messages, raise alerts and follow links, and read what the app evaluated and typed.
class ScriptedBackend : public Backend {
public:
    struct Page {
        std::string title;
        ui::Color color = ui::Color::white();
        // A server redirect to another described page.
        std::optional<std::string> redirectTo;
        // Fails before commit with this code.
        std::optional<int> failCode;
        // Commits, then fails with this code.
        std::optional<int> failAfterCommitCode;
        // Seconds from start to finish; commit comes halfway.
        double delay = 0.2;
    };

    ScriptedBackend();
    ~ScriptedBackend() override;

    // URLs not described fail with "cannot connect to host".
    void setPage(const std::string& url, Page page);

    // --- what a page does ---
    // A subframe's message carries no origin, as with the real engine.
    void postMessage(const std::string& name, base::Value body, bool mainFrame = true);
    void followLink(const std::string& url, bool mainFrame = true);
    void raiseAlert(const std::string& message, std::function<void()> closed = {});
    // What evaluated scripts answer (none: null).
    void setEvaluateHandler(std::function<std::optional<base::Value>(const std::string&)> handler);

    // --- what the app did ---
    const std::vector<std::string>& evaluatedScripts() const { return m_evaluated; }
    std::vector<std::string> messageHandlers() const;
    const std::vector<UserScript>& userScripts() const { return m_userScripts; }
    const std::vector<std::string>& loadedURLs() const { return m_loaded; }
    struct PointerEvent {
        PointerPhase phase;
        ui::Point at;
    };
    const std::vector<PointerEvent>& pointerEvents() const { return m_pointers; }
    ui::Point scrolledBy() const { return m_scrolled; }
    const std::string& typedText() const { return m_typed; }
    ui::Size size() const { return m_size; }

    // Backend
    void setClient(BackendClient* client) override { m_client = client; }
    void load(const std::string& url) override;
    void loadHTML(const std::string& html, const std::string& baseURL) override;
    void reload() override;
    void stop() override;
    void goBack() override;
    void goForward() override;
    bool canGoBack() const override { return m_index > 0; }
    bool canGoForward() const override { return m_index + 1 < int(m_history.size()); }
    std::string url() const override { return m_url; }
    std::string title() const override { return m_title; }
    void evaluate(const std::string& script, EvaluateDone done) override;
    void addScriptMessageHandler(const std::string& name) override;
    void removeScriptMessageHandler(const std::string& name) override;
    void addUserScript(const UserScript& script) override { m_userScripts.push_back(script); }
    void removeAllUserScripts() override { m_userScripts.clear(); }
    void setSize(ui::Size size) override;
    void setBackgroundColor(const ui::Color& color) override { m_background = color; }
    ui::ImagePtr frame() override;
    void snapshot(std::function<void(ui::ImagePtr)> done) override;
    void pointer(PointerPhase phase, ui::Point at) override { m_pointers.push_back({phase, at}); }
    void scroll(ui::Point, double dx, double dy) override;
    void typeText(const std::string& text) override { m_typed += text; }
    void pressKey(const std::string& key) override;

private:
    enum class Move { Push, Back, Forward, Reload };
    void navigate(const std::string& url, NavigationType type, Move move, bool mainFrame);
    void start(const std::string& url, Move move);
    void cancelRunning();
    void later(double delay, std::function<void()> fn);

    BackendClient* m_client = nullptr;
    std::shared_ptr<bool> m_alive;
    std::map<std::string, Page> m_pages;
    std::vector<std::string> m_history;
    int m_index = -1;
    std::string m_url;
    std::string m_title;
    ui::Color m_color = ui::Color::white();
    ui::Color m_background = ui::Color::white();
    ui::Size m_size;
    // The load under way: its number (timers of older ones do nothing) and state.
    uint64_t m_generation = 0;
    bool m_running = false;
    bool m_committed = false;
    std::map<std::string, bool> m_handlers;
    std::vector<UserScript> m_userScripts;
    std::vector<std::string> m_evaluated;
    std::vector<std::string> m_loaded;
    std::function<std::optional<base::Value>(const std::string&)> m_evaluateHandler;
    std::vector<PointerEvent> m_pointers;
    ui::Point m_scrolled;
    std::string m_typed;
};

} // namespace web
