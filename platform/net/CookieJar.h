#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace net {

struct Cookie {
    std::string domain;
    // The cookie also goes to subdomains of `domain`.
    bool includeSubdomains = false;
    std::string path = "/";
    bool secure = false;
    bool httpOnly = false;
    // Seconds since 1970; 0 for a session cookie.
    int64_t expires = 0;
    std::string name;
    std::string value;
};

// The one cookie store of the process. Every session (and with them the image loader and
// the web view) sends and stores cookies through it, so a cookie set by one request is sent
// by the next one from any session. It lives in memory for the run of the process.
class CookieJar {
public:
    static CookieJar& shared();
    // Whether the jar has been made yet; until it is, it holds no cookie (and libcurl, which
    // keeps the cookies, need not be loaded to tell).
    static bool isMade();

    std::vector<Cookie> cookies() const;
    void setCookie(const Cookie& cookie);
    void deleteCookie(const std::string& domain, const std::string& name);
    void clear();

    // The libcurl share handle that holds the cookies (a CURLSH*).
    void* shareHandle() const { return m_share; }

private:
    CookieJar();
    void* m_share = nullptr;
    // One lock per kind of shared data libcurl asks to lock.
    mutable std::mutex m_locks[8];
    friend struct CookieJarLocks;
};

} // namespace net
