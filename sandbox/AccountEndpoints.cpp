// User centre: accounts, SMS codes, captcha.
// Users start from user_accounts.json and live in memory (AccountStore). Every reply is
// {"code": 1 or 0, "msgcode": n, "message": text, "data": {...}}; msgcode 8002 means the
// session is unknown or expired.
#include "sandbox/AccountCaptcha.h"
#include "sandbox/AccountStore.h"
#include "sandbox/Endpoints.h"

#include <memory>

namespace sandbox {

namespace {

constexpr int kExpired = 8002;

struct Accounts {
    AccountStore store;
    std::once_flag seeded;

    AccountStore& of(const Call& call)
    {
        std::call_once(seeded, [&] { store.seed(call.content.get("user_accounts")); });
        return store;
    }
};

Reply answer(int code, int msgcode, const std::string& message, base::Value data = nullptr)
{
    base::Value reply = base::Value::object();
    reply["code"] = code;
    reply["msgcode"] = msgcode;
    reply["message"] = message;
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
    data["uname"] = user.uname;
    data["nickname"] = user.nickname;
    data["avatar"] = user.avatar;
    // 0: a phone number is bound.
    data["realNameStatus"] = user.mobile.empty() ? 1 : 0;
    data["userType"] = user.sns.empty() ? 1 : 2;
    return data;
}

Reply signedIn(AccountStore& store, const AccountStore::User& user, const std::string& message)
{
    return answer(1, 0, message, userData(user, store.openSession(user.userId)));
}

bool isMobile(const std::string& text)
{
    return text.size() == 11 && text[0] == '1' && text.find_first_not_of("0123456789") == std::string::npos;
}

Reply codeRefused(AccountStore::CodeCheck check)
{
    if (check == AccountStore::CodeCheck::Expired)
        return answer(0, 1004, "验证码已过期，请重新获取");
    return answer(0, 1003, "验证码错误");
}

} // namespace

void addAccountEndpoints(Endpoints& e)
{
    auto accounts = std::make_shared<Accounts>();

    e.add(Role::User, "api/simplelogin", [accounts](const Call& call) {
        auto& store = accounts->of(call);
        auto user = store.login(call.param("u"), call.param("k"));
        if (!user)
            return answer(0, 1001, "用户名或密码错误");
        return signedIn(store, *user, "登录成功");
    });

    e.add(Role::User, "api/checkMobile", [accounts](const Call& call) {
        std::string mobile = call.param("u");
        if (!isMobile(mobile))
            return answer(0, 1002, "手机号格式不正确");
        bool registered = accounts->of(call).isRegistered(mobile);
        return answer(1, 0, registered ? "该手机号已注册" : "该手机号可以注册",
                      base::Value{{"registered", registered ? 1 : 0}});
    });

    // Registration ("comefrom") or binding ("sid") code.
    e.add(Role::User, "api/sendmsg", [accounts](const Call& call) {
        auto& store = accounts->of(call);
        std::string mobile = call.param("mobile");
        if (!isMobile(mobile))
            return answer(0, 1002, "手机号格式不正确");
        if (call.hasParam("sid")) {
            if (!store.userOfSession(call.param("sid")))
                return answer(0, kExpired, "登录已过期，请重新登录");
        } else if (store.isRegistered(mobile)) {
            return answer(0, 1006, "该手机号已注册");
        }
        store.sendSmsCode(mobile);
        return answer(1, 0, "验证码已发送");
    });

    e.add(Role::User, "api/mobileregister", [accounts](const Call& call) {
        auto& store = accounts->of(call);
        std::string mobile = call.param("u");
        std::string password = call.param("k");
        if (!isMobile(mobile))
            return answer(0, 1002, "手机号格式不正确");
        if (password.size() < 6)
            return answer(0, 1007, "密码至少6位");
        if (store.isRegistered(mobile))
            return answer(0, 1006, "该手机号已注册");
        auto check = store.checkSmsCode(mobile, call.param("cert"));
        if (check != AccountStore::CodeCheck::Ok)
            return codeRefused(check);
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
        if (!store.bindMobile(user->userId, mobile))
            return answer(0, 1006, "该手机号已绑定其他账号");
        return answer(1, 0, "绑定成功");
    });

    e.add(Role::User, "api/getuserinfo", [accounts](const Call& call) {
        auto user = accounts->of(call).userOfSession(call.param("sid"));
        if (!user)
            return answer(0, kExpired, "登录已过期，请重新登录");
        base::Value data = userData(*user);
        data["mobile"] = user->mobile;
        return answer(1, 0, "", std::move(data));
    });

    e.add(Role::User, "api/checklogin", [accounts](const Call& call) {
        auto user = accounts->of(call).userOfSession(call.param("sid"));
        if (!user)
            return answer(0, kExpired, "登录已过期，请重新登录");
        return answer(1, 0, "", base::Value{{"realNameStatus", user->mobile.empty() ? 1 : 0}});
    });

    e.add(Role::User, "api/checktrdptybind", [accounts](const Call& call) {
        auto user = accounts->of(call).socialAccount(call.param("sns"), call.param("uid"), "", false);
        return answer(1, 0, "", base::Value{{"bind", user ? 1 : 0}});
    });

    e.add(Role::User, "api/trdptyreg", [accounts](const Call& call) {
        auto& store = accounts->of(call);
        auto user = store.socialAccount(call.param("sns"), call.param("uid"), call.param("n"), true);
        if (!user)
            return answer(0, 1008, "第三方账号信息不完整");
        return signedIn(store, *user, "注册成功");
    });

    e.add(Role::User, "api/trdptylogin", [accounts](const Call& call) {
        auto& store = accounts->of(call);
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
        if (avatar.rfind("http://", 0) != 0 && avatar.rfind("https://", 0) != 0)
            return answer(0, 1009, "头像地址无效");
        store.setAvatar(user->userId, avatar);
        return answer(1, 0, "头像已更新");
    });

    e.add(Role::User, "index.php/public/authcode", [accounts](const Call& call) {
        Reply reply;
        reply.contentType = "image/png";
        reply.body = captchaPng(accounts->of(call).newCaptcha());
        return reply;
    });
}

} // namespace sandbox
