/*
 * Decides whether a URL could be opened and records every such question. A URL is openable when
 * schemeOf finds a well-formed scheme and that scheme is in the registered set. canOpenURL and
 * openURL check under the mutex and then record with the lock released, so the observer runs
 * unlocked and may call back into the opener. reset puts back the default schemes, clears the
 * journal and drops the observer.
 */
#include "platform/services/UrlOpener.h"

#include <cctype>

#include "platform/base/Dispatch.h"

namespace services {

namespace {
const std::set<std::string> kDefaultSchemes = {"http", "https", "itms", "itms-apps", "itms-appss"};
} // namespace

UrlOpener& UrlOpener::shared()
{
    // never destroyed: the app's objects may still reach it while the process ends
    static UrlOpener* opener = new UrlOpener();
    return *opener;
}

UrlOpener::UrlOpener()
    : m_schemes(kDefaultSchemes)
{
}

std::string UrlOpener::schemeOf(const std::string& url)
{
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return "";
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        // The first character must be a letter; later ones may also be digits, '+', '-' or '.'. So
        // "itms-apps" passes and "1ab:" fails.
        bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok)
            return "";
        scheme.push_back(char(std::tolower(c)));
    }
    // nothing after the scheme, or control characters and spaces, is not a URL
    if (colon + 1 >= url.size())
        return "";
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f)
            return "";
    }
    return scheme;
}

bool UrlOpener::openable(const std::string& url) const
{
    std::string scheme = schemeOf(url);
    // The caller holds m_mutex, so the scheme set cannot change mid-check.
    return !scheme.empty() && m_schemes.count(scheme) > 0;
}

bool UrlOpener::canOpenURL(const std::string& url)
{
    bool result;
    {
        std::lock_guard lock(m_mutex);
        result = openable(url);
    }
    record({"canOpen", url, result});
    return result;
}

bool UrlOpener::openURL(const std::string& url, std::function<void(bool)> completion)
{
    bool result;
    {
        std::lock_guard lock(m_mutex);
        result = openable(url);
    }
    record({"open", url, result});
    if (completion)
        base::dispatch::main([completion = std::move(completion), result] { completion(result); });
    return result;
}

// The observer is copied under the lock and called after the lock is released. An observer that
// reads the journal therefore does not block on the same non-recursive mutex.
void UrlOpener::record(const Entry& entry)
{
    std::function<void(const Entry&)> observer;
    {
        std::lock_guard lock(m_mutex);
        m_journal.push_back(entry);
        observer = m_observer;
    }
    if (observer)
        observer(entry);
}

void UrlOpener::registerScheme(const std::string& scheme)
{
    std::string s;
    // Lower-cased to match schemeOf's output, so "HTTP" and "http" name one scheme. An empty name
    // is not inserted.
    for (unsigned char c : scheme)
        s.push_back(char(std::tolower(c)));
    std::lock_guard lock(m_mutex);
    if (!s.empty())
        m_schemes.insert(s);
}

void UrlOpener::unregisterScheme(const std::string& scheme)
{
    std::string s;
    for (unsigned char c : scheme)
        s.push_back(char(std::tolower(c)));
    std::lock_guard lock(m_mutex);
    m_schemes.erase(s);
}

std::vector<UrlOpener::Entry> UrlOpener::journal() const
{
    std::lock_guard lock(m_mutex);
    return m_journal;
}

std::vector<std::string> UrlOpener::openedURLs() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    for (auto& e : m_journal) {
        // Only successful opens count; canOpen entries and refused opens are left out.
        if (e.call == "open" && e.result)
            out.push_back(e.url);
    }
    return out;
}

void UrlOpener::setObserver(std::function<void(const Entry&)> observer)
{
    std::lock_guard lock(m_mutex);
    m_observer = std::move(observer);
}

void UrlOpener::reset()
{
    std::lock_guard lock(m_mutex);
    m_schemes = kDefaultSchemes;
    m_journal.clear();
    m_observer = nullptr;
}

} // namespace services
