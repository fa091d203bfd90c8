// User centre: accounts, SMS codes, captcha.
// Users start from user_accounts.json and live in memory (AccountStore). Every reply is
// {"code": 1 or 0, "msgcode": n, "message": text, "data": {...}}; msgcode 8002 means the
// session is unknown or expired.
#include "platform/base/UrlCoding.h"
#include "platform/base/Strings.h"
#include "sandbox/AccountCaptcha.h"
#include "sandbox/AccountSessions.h"
#include "platform/base/Json.h"
#include "sandbox/AccountStore.h"
#include "sandbox/Endpoints.h"

#include <memory>

namespace sandbox {

namespace {

constexpr int kExpired = 8002;
// The message sent with msgcode 1006 when a phone number already belongs to an account.
constexpr const char* kNumberTaken = "手机号码已存在";

// Every endpoint lambda shares one Accounts object, so all of them see the same users, sessions
// and captchas. Both parts are seeded once, from the content of whichever call arrives first;
// later calls' content is not read for seeding.
struct Accounts {
    AccountStore store;
    AccountSessions sessions;
    std::once_flag seeded;

    AccountStore& of(const Call& call)
    {
        std::call_once(seeded, [&] {
            store.seed(call.content.get("user_accounts"));
            sessions.seed(call.content.get("social_accounts"));
        });
        return store;
    }
    AccountSessions& sessionsOf(const Call& call)
    {
        // Calls of() so the sessions are seeded even when an endpoint uses only them.
        of(call);
        return sessions;
    }
};

Reply answer(int code, int msgcode, const std::string& message, base::Value data = nullptr)
{
    base::Value reply = base::Value::object();
    reply["code"] = code;
    reply["msgcode"] = msgcode;
    reply["message"] = message;
    // A null data is left out of the reply, as for plain errors.
    if (!data.is_null())
        reply["data"] = std::move(data);
    return Reply::json(reply);
}

base::Value userData(const AccountStore::User& user, const std::string& token = "")
{
    base::Value data = base::Value::object();
    if (!token.empty())
        data["token"] = token;
    data["userId"] = user.userId;
    data["guid"] = user.userId;
    data["uname"] = user.uname;
    data["nickname"] = user.nickname;
    data["avatar"] = user.avatar;
    // 0: a phone number is bound.
    data["realNameStatus"] = user.mobile.empty() ? 1 : 0;
    // 1 when the user has no social-network link, 2 when there is one.
    data["userType"] = user.sns.empty() ? 1 : 2;
    return data;
}

Reply signedIn(AccountStore& store, const AccountStore::User& user, const std::string& message)
{
    // Each sign-in opens a new session, and its token goes into data.token.
    return answer(1, 0, message, userData(user, store.openSession(user.userId)));
}

bool isMobile(const std::string& text)
{
    // Example: "13800000000" passes; "+8613800000000" and any 10-digit number fail.
    return text.size() == 11 && text[0] == '1' && text.find_first_not_of("0123456789") == std::string::npos;
}

Reply codeRefused(AccountStore::CodeCheck check)
{
    // Only Expired gets 1004; any other refused check gets 1003.
    if (check == AccountStore::CodeCheck::Expired)
        return answer(0, 1004, "验证码已过期，请重新获取");
    return answer(0, 1003, "验证码错误");
}

constexpr const char* kFindPasswordText =
    "请输入注册时使用的手机号码或电子邮箱，我们将发送重设密码的方法。如无法收到，请联系客服。";
constexpr const char* kAgreementText =
    "欢迎注册澜屿通行证。注册即表示您同意遵守本协议：请妥善保管账号与密码，不得发布违法或侵权内容；"
    "我们依法保护您的个人信息，仅在提供服务所需的范围内使用。";

// The account server's own pages (forgotten password, registration agreement).
Reply accountPage(const std::string& title, const std::string& text)
{
    return Reply::text("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>"
                           + title + "</title></head><body style=\"font-family: sans-serif; margin: 16px\"><h2>" + title
                           + "</h2><p>" + text + "</p></body></html>",
                       "text/html; charset=utf-8");
}

} // namespace

// Every endpoint is registered for Role::User and captures the same Accounts through a shared_ptr.
void addAccountEndpoints(Endpoints& e)
{
    auto accounts = std::make_shared<Accounts>();

    // Three wrong passwords for a name in a row, and its next logins need the code of the
    // captcha picture last sent to the same browser session.
    e.add(Role::User, "api/simplelogin", [accounts](const Call& call) {
        auto& store = accounts->of(call);
        auto& sessions = accounts->sessionsOf(call);
        const std::string name = call.param("u");
        // For a name that needs a captcha, the picture's code from the browser session is checked
        // before the password is tried; authcode 1 in the reply asks the client for a captcha.
        if (sessions.needsCaptcha(name)
            && !sessions.takeCaptcha(AccountSessions::sessionOf(call.request), call.param("auth")))
            return answer(0, 1010, "验证码错误", base::Value{{"authcode", 1}});
        auto user = store.login(name, call.param("k"));
        if (!user) {
            // The failure that reaches the threshold already asks for a captcha, so the client can
            // show one before the next try.
            sessions.addFailure(name);
            if (sessions.needsCaptcha(name))
                return answer(0, 1001, "用户名或密码错误", base::Value{{"authcode", 1}});
            return answer(0, 1001, "用户名或密码错误");
        }
        // A successful login resets the name's failure count.
        sessions.clearFailures(name);
        return signedIn(store, *user, "登录成功");
    });

    // "code" 1: the number belongs to an account; 0: it is free.
    e.add(Role::User, "api/checkMobile", [accounts](const Call& call) {
        std::string mobile = call.param("u");
        // A malformed number answers with code 2 here, not 0.
        if (!isMobile(mobile))
            return answer(2, 1002, "手机号格式不正确");
        if (accounts->of(call).isRegistered(mobile))
            return answer(1, 1006, kNumberTaken, base::Value{{"registered", 1}});
        return answer(0, 0, "该手机号可以注册", base::Value{{"registered", 0}});
    });

    // A code for registration ("comefrom") or for binding ("sid"). The first send needs
    // the picture captcha of the browser session ("auth"); for a while after it the
    // number may ask again without one. Each number gets a few codes per twelve hours.
    e.add(Role::User, "api/sendmsg", [accounts](const Call& call) {
        auto& store = accounts->of(call);
        std::string mobile = call.param("mobile");
        if (!isMobile(mobile))
            return answer(0, 1002, "手机号格式不正确");
        std::optional<AccountStore::User> user;
        // With sid the code is for binding, and the session has to belong to a live user.
        if (call.hasParam("sid")) {
            user = store.userOfSession(call.param("sid"));
            if (!user)
                return answer(0, kExpired, "登录已过期，请重新登录");
        }
        // With auth present, the captcha has to match; without it, only a number that mayResend
        // allows can proceed. Whether a captcha was shown is passed on to sendSmsCode.
        const bool withCaptcha = call.hasParam("auth");
        if (withCaptcha) {
            if (!accounts->sessionsOf(call).takeCaptcha(AccountSessions::sessionOf(call.request), call.param("auth")))
                return answer(0, 1010, "验证码错误");
        } else if (!store.mayResend(mobile)) {
            return answer(0, 1013, "请输入图片验证码");
        }
        // A registered number gets a code only when the signed-in user already holds that number.
        if (store.isRegistered(mobile) && (!user || user->mobile != mobile))
            return answer(0, 1006, kNumberTaken);
        if (!store.sendSmsCode(mobile, withCaptcha))
            return answer(0, 1014, "发送验证码次数达到上限");
        return answer(1, 0, "验证码已发送");
    });

    e.add(Role::User, "api/mobileregister", [accounts](const Call& call) {
        auto& store = accounts->of(call);
        std::string mobile = call.param("u");
        std::string password = call.param("k");
        if (!isMobile(mobile))
            return answer(0, 1002, "手机号格式不正确");
        // Lengths are counted in bytes: 6 to 20 bytes pass.
        if (password.size() < 6 || password.size() > 20)
            return answer(0, 1007, "密码格式不正确");
        if (store.isRegistered(mobile))
            return answer(0, 1006, kNumberTaken);
        // The code is checked only after the number is known to be free.
        auto check = store.checkSmsCode(mobile, call.param("cert"));
        if (check == AccountStore::CodeCheck::Expired)
            return answer(0, 1004, "验证码已过期，请重新获取");
        if (check != AccountStore::CodeCheck::Ok)
            return answer(0, 1003, "验证码不正确");
        return signedIn(store, store.registerMobile(mobile, password), "注册成功");
    });

    e.add(Role::User, "api/bindrealnamemobile", [accounts](const Call& call) {
        auto& store = accounts->of(call);
        auto user = store.userOfSession(call.param("sid"));
        if (!user)
            return answer(0, kExpired, "登录已过期，请重新登录");
        std::string mobile = call.param("mobile");
        auto check = store.checkSmsCode(mobile, call.param("cert"));
        if (check != AccountStore::CodeCheck::Ok)
            return codeRefused(check);
        // When binding fails, it is reported as the number being taken.
        if (!store.bindMobile(user->userId, mobile))
            return answer(0, 1006, kNumberTaken);
        return answer(1, 0, "绑定成功");
    });

    e.add(Role::User, "api/getuserinfo", [accounts](const Call& call) {
        auto user = accounts->of(call).userOfSession(call.param("sid"));
        if (!user)
            return answer(0, kExpired, "登录已过期，请重新登录");
        base::Value data = userData(*user);
        // The mobile number is added only in this reply, not in the sign-in data.
        data["mobile"] = user->mobile;
        // The avatar's address as the user-information reply carries it: percent-encoded,
        // so its placeholder is filled in first.
        data["image"] = base::urlEncode(base::replaceAll(user->avatar, "{{base}}", call.base));
        return answer(1, 0, "", std::move(data));
    });

    e.add(Role::User, "api/checklogin", [accounts](const Call& call) {
        auto user = accounts->of(call).userOfSession(call.param("sid"));
        if (!user)
            return answer(0, kExpired, "登录已过期，请重新登录");
        return answer(1, 0, "", base::Value{{"realNameStatus", user->mobile.empty() ? 1 : 0}});
    });

    // "uid" carries the network's token here: 1 for a network account that has an account
    // here, 0 for one that has none yet; a token the network never gave is refused.
    e.add(Role::User, "api/checktrdptybind", [accounts](const Call& call) {
        // If the token does not resolve to an account on that network, the reply is invalid
        // authorization.
        auto social = accounts->sessionsOf(call).accountOfToken(call.param("sns"), call.param("uid"));
        if (!social)
            return answer(2, 1011, "第三方授权无效");
        auto user = accounts->of(call).socialAccount(social->sns, social->uid, "", false);
        // The reply's code mirrors bind, so 0 here is not an error.
        return answer(user ? 1 : 0, 0, "", base::Value{{"bind", user ? 1 : 0}});
    });

    // Registration and login name the network account by its uid, proven by its token.
    e.add(Role::User, "api/trdptyreg", [accounts](const Call& call) {
        auto& store = accounts->of(call);
        // The uid has to be proven by its token before anything is looked up.
        if (!accounts->sessionsOf(call).isProven(call.param("sns"), call.param("uid"), call.param("token")))
            return answer(0, 1011, "第三方授权无效");
        if (store.socialAccount(call.param("sns"), call.param("uid"), "", false))
            return answer(0, 1012, "第三方账号已绑定");
        // Called with the n parameter and true after the lookup found nothing; a null result is
        // reported as incomplete account information.
        auto user = store.socialAccount(call.param("sns"), call.param("uid"), call.param("n"), true);
        if (!user)
            return answer(0, 1008, "第三方账号信息不完整");
        return signedIn(store, *user, "注册成功");
    });

    e.add(Role::User, "api/trdptylogin", [accounts](const Call& call) {
        auto& store = accounts->of(call);
        if (!accounts->sessionsOf(call).isProven(call.param("sns"), call.param("uid"), call.param("token")))
            return answer(0, 1011, "第三方授权无效");
        // The same lookup form as the check above: an empty name and false.
        auto user = store.socialAccount(call.param("sns"), call.param("uid"), "", false);
        if (!user)
            return answer(0, 1005, "该账号尚未绑定");
        return signedIn(store, *user, "登录成功");
    });

    e.add(Role::User, "api/setavatar", [accounts](const Call& call) {
        auto& store = accounts->of(call);
        auto user = store.userOfSession(call.param("sid"));
        if (!user)
            return answer(0, kExpired, "登录已过期，请重新登录");
        std::string avatar = call.param("ma");
        // Only absolute http or https addresses are accepted, matched as case-sensitive prefixes.
        if (avatar.rfind("http://", 0) != 0 && avatar.rfind("https://", 0) != 0)
            return answer(0, 1009, "头像地址无效");
        store.setAvatar(user->userId, avatar);
        return answer(1, 0, "头像已更新");
    });

    // The picture's code is kept for the browser session; a request without one gets a new
    // session cookie with it.
    e.add(Role::User, "index.php/public/authcode", [accounts](const Call& call) {
        Reply reply;
        reply.contentType = "image/png";
        // A fresh code is made for each picture request and stored under the browser session
        // below.
        const std::string code = accounts->of(call).newCaptcha();
        std::string session = AccountSessions::sessionOf(call.request);
        // A request with no session gets a new id, sent back in Set-Cookie, so a following login
        // or sendmsg call can present the same session.
        if (session.empty()) {
            session = AccountSessions::newSessionId();
            reply.headers.emplace_back(
                "Set-Cookie", std::string(AccountSessions::kCookieName) + "=" + session + "; Path=/; HttpOnly");
        }
        accounts->sessionsOf(call).setCaptcha(session, code);
        reply.body = captchaPng(code);
        return reply;
    });

    // The account pages use no account state and capture nothing.
    e.add(Role::User, "muser/findpass", [](const Call&) { return accountPage("找回密码", kFindPasswordText); });
    e.add(Role::User, "muser/agreement", [](const Call&) { return accountPage("澜屿通行证注册协议", kAgreementText); });
}

} // namespace sandbox
