#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace services {

// The phone's "open this URL in the system": on this machine nothing is launched and no
// shell runs; each call is recorded in a journal that tests read (and an observer, such
// as the desktop host, may show). A URL counts as openable when it is well formed and
// its scheme belongs to an installed app: the browser's http and https and the store's
// schemes from the start, others once registered (a test "installs" an app that way).
class UrlOpener {
public:
    static UrlOpener& shared();

    struct Entry {
        std::string call; // "canOpen" or "open"
        std::string url;
        bool result = false;
    };

    bool canOpenURL(const std::string& url);
    // Records the URL; true when it could be opened. The completion, if any, runs on the
    // main run loop afterwards with the same answer.
    bool openURL(const std::string& url, std::function<void(bool)> completion = {});

    void registerScheme(const std::string& scheme);
    void unregisterScheme(const std::string& scheme);

    std::vector<Entry> journal() const;
    // The URLs opened, in order.
    std::vector<std::string> openedURLs() const;
    void setObserver(std::function<void(const Entry&)> observer);

    // The scheme of a well-formed URL, lower-cased; "" when it is not one.
    static std::string schemeOf(const std::string& url);

    // Empty journal, default schemes, no observer (between tests).
    void reset();

private:
    UrlOpener();
    bool openable(const std::string& url) const;
    void record(const Entry& entry);

    mutable std::mutex m_mutex;
    std::set<std::string> m_schemes;
    std::vector<Entry> m_journal;
    std::function<void(const Entry&)> m_observer;
};

} // namespace services
