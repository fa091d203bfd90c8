#pragma once

#include "platform/base/Value.h"
#include "sandbox/RequestRecord.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace sandbox {

// What the account server keeps beside its users: browser sessions (a cookie set with the
// first captcha picture, holding the code that picture shows), failed logins per account
// name (three in a row and a captcha is asked for), and the social networks' side: which
// network token belongs to which network account, and which accounts proved themselves by
// their token lately. Times come from base::Clock. Thread-safe.
class AccountSessions {
public:
    static constexpr const char* kCookieName = "LANYUSESSID";
    static constexpr int kFailuresBeforeCaptcha = 3;
    // How long a network account counts as proven after its token was checked.
    static constexpr double kProvenLifetime = 600;

    struct SocialAccount {
        std::string sns;
        std::string uid;
        std::string nickname;
    };

    // The networks' accounts of the sample content: {"accounts": [{"sns", "token", "uid", "nickname"}]}.
    void seed(const base::Value& content);

    // The session a request's cookie names ("" when none).
    static std::string sessionOf(const RequestRecord& request);
    // A new session id (hex), for a Set-Cookie.
    static std::string newSessionId();
    // Keeps the code of the picture last sent to a session.
    void setCaptcha(const std::string& session, const std::string& code);
    // True when the code is the one the session was shown; a code is good for one try.
    bool takeCaptcha(const std::string& session, const std::string& code);

    bool needsCaptcha(const std::string& name);
    void addFailure(const std::string& name);
    void clearFailures(const std::string& name);

    // The network account of a token; nothing for a token the network never gave.
    std::optional<SocialAccount> accountOfToken(const std::string& sns, const std::string& token);
    // A request for a network account counts when it carries the account's token, or when
    // the token was checked a short while ago.
    bool isProven(const std::string& sns, const std::string& uid, const std::string& token);

    // The code of the last captcha picture sent, for tests (as a person reads the picture).
    static std::optional<std::string> lastCaptcha();

private:
    std::mutex m_mutex;
    std::map<std::string, std::string> m_captchas; // by session
    std::map<std::string, int> m_failures; // by account name
    std::map<std::string, SocialAccount> m_tokens; // by network token
    std::map<std::string, double> m_proven; // "sns uid" -> until
};

} // namespace sandbox
