/*
 * Keeps sign-in state under one mutex: captcha codes by browser session, failed-login counts by
 * account name, and network tokens seeded from content. setCaptcha must come before takeCaptcha,
 * which uses up the code on any check. accountOfToken marks the token's account as proven for
 * kProvenLifetime seconds, and isProven then accepts that account when no token is sent.
 */
#include "sandbox/AccountSessions.h"
#include "platform/base/Json.h"

#include "platform/base/Clock.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace sandbox {

namespace {

// Shared by all instances for lastCaptcha; setCaptcha releases m_mutex before it takes this lock.
std::mutex g_lastMutex;
std::optional<std::string> g_lastCaptcha;

double now()
{
    return base::Clock::current().now();
}

std::string provenKey(const std::string& sns, const std::string& uid)
{
    return sns + " " + uid;
}

} // namespace

// Entries without a token are skipped, and a repeated token keeps the last entry.
void AccountSessions::seed(const base::Value& content)
{
    const base::Value* accounts = base::getArray(content, "accounts");
    if (!accounts)
        return;
    std::lock_guard lock(m_mutex);
    for (const auto& entry : *accounts) {
        std::string token = base::getString(entry, "token");
        if (!token.empty())
            m_tokens[token] = {base::getString(entry, "sns"), base::getString(entry, "uid"),
                               base::getString(entry, "nickname")};
    }
}

// A match counts only at the start of the header or after a space or ';'. In "xLANYUSESSID=1;
// LANYUSESSID=ab" the first hit is skipped and "ab" is returned, read up to the next ';' or the
// end.
std::string AccountSessions::sessionOf(const RequestRecord& request)
{
    const std::string cookies = request.header("Cookie");
    const std::string key = std::string(kCookieName) + "=";
    size_t at = 0;
    while ((at = cookies.find(key, at)) != std::string::npos) {
        if (at == 0 || cookies[at - 1] == ' ' || cookies[at - 1] == ';') {
            size_t from = at + key.size();
            size_t end = cookies.find(';', from);
            return cookies.substr(from, end == std::string::npos ? std::string::npos : end - from);
        }
        at += key.size();
    }
    return {};
}

// Sixteen random bytes give 32 lowercase hex characters, high nibble first; it throws when OpenSSL
// has no randomness.
std::string AccountSessions::newSessionId()
{
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw std::runtime_error("no random bytes");
    static const char hex[] = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        id += hex[b >> 4];
        id += hex[b & 15];
    }
    return id;
}

void AccountSessions::setCaptcha(const std::string& session, const std::string& code)
{
    {
        std::lock_guard lock(m_mutex);
        m_captchas[session] = code;
    }
    std::lock_guard lock(g_lastMutex);
    g_lastCaptcha = code;
}

// The code is erased before the comparison, so a wrong guess also uses it up; the lengths must
// match before the constant-time compare runs.
bool AccountSessions::takeCaptcha(const std::string& session, const std::string& code)
{
    std::lock_guard lock(m_mutex);
    auto it = m_captchas.find(session);
    if (session.empty() || it == m_captchas.end())
        return false;
    const std::string expected = it->second;
    m_captchas.erase(it);
    return expected.size() == code.size() && CRYPTO_memcmp(expected.data(), code.data(), code.size()) == 0;
}

// True from the third recorded failure on.
bool AccountSessions::needsCaptcha(const std::string& name)
{
    std::lock_guard lock(m_mutex);
    auto it = m_failures.find(name);
    return it != m_failures.end() && it->second >= kFailuresBeforeCaptcha;
}

void AccountSessions::addFailure(const std::string& name)
{
    std::lock_guard lock(m_mutex);
    ++m_failures[name];
}

void AccountSessions::clearFailures(const std::string& name)
{
    std::lock_guard lock(m_mutex);
    m_failures.erase(name);
}

// Each successful lookup refreshes the proven window.
std::optional<AccountSessions::SocialAccount> AccountSessions::accountOfToken(const std::string& sns,
                                                                              const std::string& token)
{
    std::lock_guard lock(m_mutex);
    auto it = m_tokens.find(token);
    if (token.empty() || it == m_tokens.end() || it->second.sns != sns)
        return std::nullopt;
    m_proven[provenKey(sns, it->second.uid)] = now() + kProvenLifetime;
    return it->second;
}

// A sent token decides on its own; without one, the account passes only while its proven time lies
// ahead.
bool AccountSessions::isProven(const std::string& sns, const std::string& uid, const std::string& token)
{
    std::lock_guard lock(m_mutex);
    if (!token.empty()) {
        auto it = m_tokens.find(token);
        return it != m_tokens.end() && it->second.sns == sns && it->second.uid == uid;
    }
    auto it = m_proven.find(provenKey(sns, uid));
    return it != m_proven.end() && it->second > now();
}

std::optional<std::string> AccountSessions::lastCaptcha()
{
    std::lock_guard lock(g_lastMutex);
    return g_lastCaptcha;
}

} // namespace sandbox
