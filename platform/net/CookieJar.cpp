/*
 * Holds the process's cookies in one libcurl share handle with cookie sharing switched on.
 * Transfers attach the share, and this code reads and changes it through short-lived easy handles
 * attached to the same share. Reading parses libcurl's tab-separated Netscape lines into Cookie
 * values. Writing and deleting build such a line for CURLOPT_COOKIELIST, and clearing sends "ALL".
 * libcurl calls the lock callbacks with the jar as user data.
 */
#include "platform/net/CookieJar.h"

#include "platform/net/CurlGlobal.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace net {

struct CookieJarLocks {
    // The access mode is ignored, so readers lock as exclusively as writers; the data kind modulo
    // 8 picks one of the jar's eight mutexes.
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user)
    {
        auto* jar = static_cast<CookieJar*>(user);
        jar->m_locks[static_cast<size_t>(data) % 8].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* user)
    {
        auto* jar = static_cast<CookieJar*>(user);
        jar->m_locks[static_cast<size_t>(data) % 8].unlock();
    }
};

namespace {

// A handle attached to the share, for reading and changing the cookies outside a transfer.
class JarHandle {
public:
    explicit JarHandle(void* share)
        : m_curl(curl_easy_init())
    {
        if (m_curl) {
            curl_easy_setopt(m_curl, CURLOPT_SHARE, static_cast<CURLSH*>(share));
            // An empty file name turns on the cookie engine for this handle without reading any
            // file, so the handle can see and change the share's cookies.
            curl_easy_setopt(m_curl, CURLOPT_COOKIEFILE, "");
        }
    }
    ~JarHandle()
    {
        if (m_curl)
            curl_easy_cleanup(m_curl);
    }
    CURL* get() const { return m_curl; }

private:
    CURL* m_curl;
};

// Every tab splits and empty fields are kept: "a\t\tb" gives "a", "", "b", and a line without a
// tab gives one field.
std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    return out;
}

// Tabs and line breaks would corrupt the one-line record libcurl reads.
std::string clean(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '\t' && c != '\r' && c != '\n')
            out.push_back(c);
    return out;
}

} // namespace

namespace {
std::atomic<bool> g_jarMade{false};
}

CookieJar& CookieJar::shared()
{
    static CookieJar* jar = new CookieJar(); // lives for the process; transfers may run at exit
    // Set on every call once the jar exists; this release store pairs with the acquire load in
    // isMade.
    g_jarMade.store(true, std::memory_order_release);
    return *jar;
}

bool CookieJar::isMade()
{
    return g_jarMade.load(std::memory_order_acquire);
}

CookieJar::CookieJar()
{
    // libcurl's global set-up comes before the first handle, and the lock callbacks are in place
    // before sharing is switched on.
    ensureCurlGlobal();
    CURLSH* share = curl_share_init();
    curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &CookieJarLocks::lock);
    curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &CookieJarLocks::unlock);
    curl_share_setopt(share, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    m_share = share;
}

std::vector<Cookie> CookieJar::cookies() const
{
    std::vector<Cookie> out;
    JarHandle handle(m_share);
    if (!handle.get())
        return out;
    curl_slist* list = nullptr;
    // The returned list holds every cookie the share knows and belongs to the caller, hence the
    // free below.
    if (curl_easy_getinfo(handle.get(), CURLINFO_COOKIELIST, &list) != CURLE_OK)
        return out;
    int64_t now = static_cast<int64_t>(std::time(nullptr));
    for (curl_slist* item = list; item; item = item->next) {
        // Netscape format: domain, subdomains, path, secure, expires, name, value;
        // http-only cookies have their domain prefixed with "#HttpOnly_".
        auto fields = splitTabs(item->data);
        if (fields.size() < 7)
            continue;
        Cookie c;
        c.domain = fields[0];
        static const std::string httpOnlyPrefix = "#HttpOnly_";
        if (c.domain.rfind(httpOnlyPrefix, 0) == 0) {
            c.httpOnly = true;
            c.domain.erase(0, httpOnlyPrefix.size());
        }
        c.includeSubdomains = fields[1] == "TRUE";
        c.path = fields[2];
        c.secure = fields[3] == "TRUE";
        // Text that is not a number gives 0, so such a cookie is read as a session cookie and
        // kept.
        c.expires = std::strtoll(fields[4].c_str(), nullptr, 10);
        c.name = fields[5];
        c.value = fields[6];
        // libcurl drops expired cookies lazily; they are gone all the same.
        if (c.expires > 0 && c.expires <= now)
            continue;
        out.push_back(std::move(c));
    }
    curl_slist_free_all(list);
    return out;
}

void CookieJar::setCookie(const Cookie& cookie)
{
    // A cookie without a name or a domain is ignored without notice.
    if (cookie.name.empty() || cookie.domain.empty())
        return;
    JarHandle handle(m_share);
    if (!handle.get())
        return;
    std::string domain = clean(cookie.domain);
    if (cookie.httpOnly)
        domain = "#HttpOnly_" + domain;
    // For example, a secure cookie id=42 for example.com with no path, no subdomains and expires 0
    // becomes example.com, FALSE, /, TRUE, 0, id, 42 joined by tabs.
    std::string line = domain + "\t" + (cookie.includeSubdomains ? "TRUE" : "FALSE") + "\t"
        + clean(cookie.path.empty() ? "/" : cookie.path) + "\t" + (cookie.secure ? "TRUE" : "FALSE") + "\t"
        + std::to_string(cookie.expires) + "\t" + clean(cookie.name) + "\t" + clean(cookie.value);
    curl_easy_setopt(handle.get(), CURLOPT_COOKIELIST, line.c_str());
}

void CookieJar::deleteCookie(const std::string& domain, const std::string& name)
{
    // An already expired copy replaces the stored cookie and is then dropped.
    for (auto c : cookies()) {
        // The domain matches exactly or with a leading dot, so "example.com" also catches
        // ".example.com"; each stored path of that name is replaced by its own copy.
        if (c.name != name || (c.domain != domain && c.domain != "." + domain))
            continue;
        // 1 rather than 0, because 0 would store a session cookie that stays.
        c.expires = 1;
        setCookie(c);
    }
}

void CookieJar::clear()
{
    JarHandle handle(m_share);
    // If no handle can be made, nothing is cleared.
    if (handle.get())
        curl_easy_setopt(handle.get(), CURLOPT_COOKIELIST, "ALL");
}

} // namespace net
