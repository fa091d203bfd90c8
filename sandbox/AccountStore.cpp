/*
 * Holds accounts, login sessions and SMS codes in memory under one mutex, with times read from
 * base::Clock. Passwords are stored as a random hex salt plus a PBKDF2-HMAC-SHA256 hash, and login
 * recomputes the hash to compare. openSession hands out a random token that userOfSession maps
 * back to a user until it expires. sendSmsCode limits sends per number, stores the code with its
 * expiry and copies it to a process-wide outbox; checkSmsCode uses up the stored code.
 */
#include "sandbox/AccountStore.h"
#include "platform/base/Json.h"

#include "platform/base/Clock.h"
#include "platform/base/Digest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <iostream>

namespace sandbox {

namespace {

constexpr int kHashRounds = 10000;

std::mutex g_outboxMutex;
// Kept per phone number and shared by the whole process, so lastSmsCode reads codes sent by any
// instance; only clearOutbox empties it.
std::map<std::string, std::string> g_outbox;

double accountStoreNow()
{
    return base::Clock::current().now();
}

std::string randomBytes(size_t n)
{
    std::string bytes(n, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(n)) != 1)
        throw std::runtime_error("no random bytes");
    return bytes;
}

std::string randomDigits(size_t n)
{
    std::string digits;
    // Each random byte maps to its remainder mod 10; for example 0xff (255) gives '5'.
    for (unsigned char c : randomBytes(n))
        digits += static_cast<char>('0' + c % 10);
    return digits;
}

bool sameText(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// "138****8000": the number as a log line may show it.
std::string maskedMobile(const std::string& mobile)
{
    // Numbers shorter than seven characters become "***", so the two substrings never overlap or
    // run past the start.
    if (mobile.size() < 7)
        return "***";
    return mobile.substr(0, 3) + "****" + mobile.substr(mobile.size() - 4);
}

} // namespace

// Produces a 32-byte digest over 10000 rounds, returned as 64 hex characters. The same salt and
// password always give the same text, which login relies on.
std::string AccountStore::hashPassword(const std::string& salt, const std::string& password)
{
    unsigned char out[32];
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), kHashRounds,
                      EVP_sha256(), sizeof out, out);
    return base::hexString(std::string_view(reinterpret_cast<const char*>(out), sizeof out));
}

// uname falls back to the mobile number. Users without a userId are dropped, and a repeated userId
// keeps the last entry.
void AccountStore::seed(const base::Value& content)
{
    const base::Value* users = base::getArray(content, "users");
    if (!users)
        return;
    std::lock_guard lock(m_mutex);
    for (const auto& u : *users) {
        User user;
        user.userId = base::getString(u, "userId");
        user.mobile = base::getString(u, "mobile");
        user.uname = base::getString(u, "uname", user.mobile);
        user.nickname = base::getString(u, "nickname");
        user.avatar = base::getString(u, "avatar");
        user.salt = base::getString(u, "salt");
        user.passwordHash = base::getString(u, "passwordHash");
        if (!user.userId.empty())
            m_users[user.userId] = user;
    }
}

// The first user in userId order whose mobile or uname equals the name decides the result: a wrong
// password there returns nothing, and later matches are not tried. Users without a hash, such as
// social accounts, are skipped.
std::optional<AccountStore::User> AccountStore::login(const std::string& name, const std::string& password)
{
    std::lock_guard lock(m_mutex);
    for (const auto& [id, user] : m_users) {
        if (name.empty() || (user.mobile != name && user.uname != name) || user.passwordHash.empty())
            continue;
        if (sameText(hashPassword(user.salt, password), user.passwordHash))
            return user;
        return std::nullopt;
    }
    return std::nullopt;
}

bool AccountStore::isRegistered(const std::string& mobile)
{
    std::lock_guard lock(m_mutex);
    for (const auto& [id, user] : m_users) {
        if (user.mobile == mobile)
            return true;
    }
    return false;
}

AccountStore::User AccountStore::registerMobile(const std::string& mobile, const std::string& password)
{
    User user;
    user.mobile = mobile;
    user.uname = mobile;
    // The nickname ends with the number's last four digits; for example "13800138000" adds "8000".
    // Shorter numbers are used whole.
    user.nickname = "澜屿用户" + mobile.substr(mobile.size() >= 4 ? mobile.size() - 4 : 0);
    // Hashing happens before the lock is taken, so it does not block other callers.
    user.salt = base::hexString(randomBytes(16));
    user.passwordHash = hashPassword(user.salt, password);
    std::lock_guard lock(m_mutex);
    user.userId = std::to_string(m_nextId++);
    m_users[user.userId] = user;
    return user;
}

std::optional<AccountStore::User> AccountStore::socialAccount(const std::string& sns, const std::string& uid,
                                                              const std::string& nickname, bool create)
{
    std::lock_guard lock(m_mutex);
    for (const auto& [id, user] : m_users) {
        // An empty uid never matches, so accounts without a network id are never returned here.
        if (!uid.empty() && user.sns == sns && user.snsUid == uid)
            return user;
    }
    if (!create || uid.empty() || sns.empty())
        return std::nullopt;
    User user;
    user.userId = std::to_string(m_nextId++);
    // The user name joins network and id; for example "sns" and id 40002 give "sns_40002".
    user.uname = sns + "_" + user.userId;
    user.nickname = nickname.empty() ? user.uname : nickname;
    user.sns = sns;
    user.snsUid = uid;
    m_users[user.userId] = user;
    return user;
}

std::optional<AccountStore::User> AccountStore::userOfSession(const std::string& token)
{
    std::lock_guard lock(m_mutex);
    auto it = m_sessions.find(token);
    if (token.empty() || it == m_sessions.end())
        return std::nullopt;
    // Expired sessions are removed when looked up, and a session whose user is gone yields
    // nothing.
    if (it->second.expires <= accountStoreNow()) {
        m_sessions.erase(it);
        return std::nullopt;
    }
    User* user = findUser(it->second.userId);
    return user ? std::optional<User>(*user) : std::nullopt;
}

std::string AccountStore::openSession(const std::string& userId)
{
    std::string token = base::hexString(randomBytes(16));
    std::lock_guard lock(m_mutex);
    m_sessions[token] = {userId, accountStoreNow() + kSessionLifetime};
    return token;
}

bool AccountStore::bindMobile(const std::string& userId, const std::string& mobile)
{
    std::lock_guard lock(m_mutex);
    for (const auto& [id, user] : m_users) {
        // Refuses a number already bound to another user; rebinding the same user's own number
        // succeeds.
        if (id != userId && user.mobile == mobile)
            return false;
    }
    User* user = findUser(userId);
    if (!user)
        return false;
    user->mobile = mobile;
    return true;
}

bool AccountStore::setAvatar(const std::string& userId, const std::string& avatar)
{
    std::lock_guard lock(m_mutex);
    User* user = findUser(userId);
    if (!user)
        return false;
    user->avatar = avatar;
    return true;
}

bool AccountStore::sendSmsCode(const std::string& mobile, bool captchaPassed)
{
    std::string code = randomDigits(6);
    {
        std::lock_guard lock(m_mutex);
        const double t = accountStoreNow();
        auto& sends = m_sends[mobile];
        // Sends older than 12 hours are dropped first, so at most five remain in any window. A
        // sixth send within the window returns false and leaves the stored code unchanged.
        std::erase_if(sends, [t](double sent) { return sent <= t - kSmsLimitWindow; });
        if (sends.size() >= static_cast<size_t>(kSmsSendsPerWindow))
            return false;
        sends.push_back(t);
        m_codes[mobile] = {code, t + kSmsLifetime};
        if (captchaPassed)
            m_resendUntil[mobile] = t + kResendWindow;
    }
    {
        std::lock_guard lock(g_outboxMutex);
        g_outbox[mobile] = code;
    }
    // The sandbox's own log: where a tester reads the code the phone would have received.
    std::cerr << "lanyu-sandbox: SMS to " << maskedMobile(mobile) << ": 验证码 " << code << "，5分钟内有效\n";
    return true;
}

bool AccountStore::mayResend(const std::string& mobile)
{
    std::lock_guard lock(m_mutex);
    auto it = m_resendUntil.find(mobile);
    return it != m_resendUntil.end() && accountStoreNow() < it->second;
}

AccountStore::CodeCheck AccountStore::checkSmsCode(const std::string& mobile, const std::string& code)
{
    std::lock_guard lock(m_mutex);
    auto it = m_codes.find(mobile);
    // A wrong or empty code leaves the stored one in place for further tries. A matching code is
    // removed whether or not it has expired.
    if (it == m_codes.end() || code.empty() || !sameText(it->second.code, code))
        return CodeCheck::Wrong;
    if (it->second.expires <= accountStoreNow()) {
        m_codes.erase(it);
        return CodeCheck::Expired;
    }
    m_codes.erase(it);
    return CodeCheck::Ok;
}

std::string AccountStore::newCaptcha()
{
    std::string code = randomDigits(4);
    std::lock_guard lock(m_mutex);
    m_captcha = code;
    return code;
}

std::optional<std::string> AccountStore::lastSmsCode(const std::string& mobile)
{
    std::lock_guard lock(g_outboxMutex);
    auto it = g_outbox.find(mobile);
    return it == g_outbox.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void AccountStore::clearOutbox()
{
    std::lock_guard lock(g_outboxMutex);
    g_outbox.clear();
}

// Each caller here already holds m_mutex, and the returned pointer edits the stored user in place.
AccountStore::User* AccountStore::findUser(const std::string& userId)
{
    auto it = m_users.find(userId);
    return it == m_users.end() ? nullptr : &it->second;
}

} // namespace sandbox
