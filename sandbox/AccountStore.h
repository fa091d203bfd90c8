#pragma once

#include "platform/base/Value.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sandbox {

// The account server's memory: users with salted password hashes (PBKDF2-HMAC-SHA256),
// sessions by token, SMS codes that expire, captcha codes. Times come from base::Clock,
// so tests move them with the manual clock. Thread-safe.
class AccountStore {
public:
    struct User {
        std::string userId;
        std::string uname;
        std::string nickname;
        std::string avatar;
        std::string mobile; // "" until a phone is bound
        std::string salt;
        std::string passwordHash; // hex; "" for a social-network account without a password
        std::string sns; // social network and its account id, for those accounts
        std::string snsUid;
    };

    static constexpr double kSmsLifetime = 300;
    // Codes sent to one number within the window; past that the number waits.
    static constexpr int kSmsSendsPerWindow = 5;
    static constexpr double kSmsLimitWindow = 12 * 3600;
    // After a send that passed the picture captcha, the number may ask again without one
    // for this long (the SMS step's resend).
    static constexpr double kResendWindow = 1800;
    static constexpr double kSessionLifetime = 30 * 24 * 3600;

    // Users of the sample content: {"users": [{"userId", "mobile", "nickname", "salt", "passwordHash"}]}.
    void seed(const base::Value& content);

    // The user of a name (phone number or user name) and password; nothing when either is wrong.
    std::optional<User> login(const std::string& name, const std::string& password);
    bool isRegistered(const std::string& mobile);
    // A new phone-and-password account.
    User registerMobile(const std::string& mobile, const std::string& password);
    // The account of a social-network account, made on first use when `create`.
    std::optional<User> socialAccount(const std::string& sns, const std::string& uid, const std::string& nickname,
                                      bool create);
    std::optional<User> userOfSession(const std::string& token);
    std::string openSession(const std::string& userId);
    bool bindMobile(const std::string& userId, const std::string& mobile);
    bool setAvatar(const std::string& userId, const std::string& avatar);

    enum class CodeCheck { Ok, Wrong, Expired };
    // Sends a new six-digit code to the phone: printed to the sandbox's stderr and put in
    // the outbox (never in the app's log). False, and nothing sent, when the number has had
    // its codes for the window. A send after a passed captcha opens the resend window.
    bool sendSmsCode(const std::string& mobile, bool captchaPassed);
    // True while the number may ask for a code without a captcha.
    bool mayResend(const std::string& mobile);
    // A right code is used up.
    CodeCheck checkSmsCode(const std::string& mobile, const std::string& code);

    // A new captcha code (four digits).
    std::string newCaptcha();

    // What the sandbox's "phone" received last: the code sent to a number, if any.
    static std::optional<std::string> lastSmsCode(const std::string& mobile);
    static void clearOutbox();

    static std::string hashPassword(const std::string& salt, const std::string& password);

private:
    User* findUser(const std::string& userId);

    std::mutex m_mutex;
    std::map<std::string, User> m_users; // by userId
    struct Session {
        std::string userId;
        double expires = 0;
    };
    std::map<std::string, Session> m_sessions;
    struct SmsCode {
        std::string code;
        double expires = 0;
    };
    std::map<std::string, SmsCode> m_codes; // by phone
    std::map<std::string, std::vector<double>> m_sends; // by phone: times of the sends in the window
    std::map<std::string, double> m_resendUntil; // by phone
    std::string m_captcha;
    int m_nextId = 40001;
};

} // namespace sandbox
