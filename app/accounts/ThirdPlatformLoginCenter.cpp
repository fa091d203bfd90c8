/*
 * Signs a user in through a social network in steps: the sharing client authorizes, the account
 * server is asked whether that network account is known, and then the code logs in or registers,
 * stores the login and calls the result block. Each attempt takes a new number from m_chain, and
 * each asynchronous answer is dropped unless its number is still current, so a newer attempt
 * quietly replaces an older one. finish reports at most once per attempt through m_finished, and
 * every callback holds the shared instance only weakly.
 */
#include "app/accounts/ThirdPlatformLoginCenter.h"

#include "app/api/CommonNetwork.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/OVLoginUserInfo.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace {

namespace thirdPlatformLoginCenterSp = services::platform;

constexpr const char* kThirdPlatformLoginCenterLoginFailed = "登录失败";

// The account server's form fields of every social-network request.
base::Value withSource(base::Value params)
{
    // These fields are added to the validation, registration and login requests, but not to the
    // avatar upload.
    params["cf"] = "19";
    params["pf"] = "2";
    return params;
}

base::Value withClientInfo(const base::Value& params)
{
    // When the client parameters cannot be built, the request goes out with the given fields
    // unchanged.
    return GeneralUtils::getUSerCommentParams(params).value_or(params);
}

} // namespace

std::shared_ptr<ThirdPlatformLoginCenter> ThirdPlatformLoginCenter::sharedInstance()
{
    // Created on the first call, and it lasts for the rest of the program, so the weak pointers in
    // callbacks normally still lock.
    static const auto instance = std::make_shared<ThirdPlatformLoginCenter>();
    return instance;
}

std::weak_ptr<ThirdPlatformLoginCenter> ThirdPlatformLoginCenter::weakSelf()
{
    return std::static_pointer_cast<ThirdPlatformLoginCenter>(shared_from_this());
}

// SinaWeibo must match exactly, while any member of the Wechat family counts. Every other
// identifier falls to "qzone".
std::string ThirdPlatformLoginCenter::snsOf(int platform)
{
    if (platform == thirdPlatformLoginCenterSp::SinaWeibo)
        return "sina";
    if (services::platformFamily(platform) == thirdPlatformLoginCenterSp::Wechat)
        return "weixin";
    return "qzone";
}

// The codes 3, 1 and 2 are the reverse of platformOfUserType. Any identifier that is neither
// SinaWeibo nor Wechat-family gets 2.
int ThirdPlatformLoginCenter::userTypeOf(int platform)
{
    if (platform == thirdPlatformLoginCenterSp::SinaWeibo)
        return 3;
    if (services::platformFamily(platform) == thirdPlatformLoginCenterSp::Wechat)
        return 1;
    return 2;
}

int ThirdPlatformLoginCenter::platformOfUserType(int64_t userType)
{
    switch (userType) {
    case 1: return thirdPlatformLoginCenterSp::Wechat;
    case 2: return thirdPlatformLoginCenterSp::QQ;
    case 3: return thirdPlatformLoginCenterSp::SinaWeibo;
    // loginWithPlatformType reads 0 as "no earlier network".
    default: return 0;
    }
}

std::string ThirdPlatformLoginCenter::registrationName(int64_t secondsSince1970)
{
    std::string digits = std::to_string(secondsSince1970);
    // For example, 1234567890 keeps its last six digits and gives "RuradUdadi567890", while a
    // number with six digits or fewer is kept whole.
    if (digits.size() >= 7)
        digits = digits.substr(digits.size() - 6);
    return "RuradUdadi" + digits;
}

void ThirdPlatformLoginCenter::loginWithPlatformType(int platform, ResultBlock block)
{
    // Replacing the block at once means an earlier attempt can no longer report, and its stale
    // answers are dropped by the new chain number.
    loginResultBlock = std::move(block);
    const uint64_t chain = ++m_chain;
    m_finished = false;

    auto& settings = base::Settings::standard();
    auto& client = services::SharingClient::shared();
    int64_t last = settings.getInt("lastLoginType");
    // Only a network's identifier is ever asked about: a stored user type is turned into its network.
    int previous = last != 0 ? static_cast<int>(last) : platformOfUserType(settings.getInt("thirdLoginType"));
    // For example, with no lastLoginType and a thirdLoginType of 1, the Wechat identifier's
    // earlier authorization is cancelled before the new one is asked for.
    if (previous != 0 && client.hasAuthorized(previous))
        client.cancelAuthorize(previous);
    // The new network is recorded before authorization answers, so a cancelled or failed attempt
    // still counts as the last one.
    settings.setInt("lastLoginType", platform);
    settings.synchronize();

    // The same authorization page style is set for every network.
    services::AuthPageStyle style;
    style.barRed = 245;
    style.barGreen = 67;
    style.barBlue = 67;
    style.barAlpha = 1;
    style.title = "新浪微博";
    style.titleRed = style.titleGreen = style.titleBlue = 255;
    style.portrait = true;
    style.landscape = false;
    client.setAuthPageStyle(style);

    // Only SinaWeibo gets an extra scope; other networks get null settings.
    base::Value authSettings = nullptr;
    if (platform == thirdPlatformLoginCenterSp::SinaWeibo)
        authSettings = base::Value{{"scopes", base::Value::array({"follow_app_official_microblog"})}};

    auto weak = weakSelf();
    client.authorize(platform, authSettings,
                     [weak, platform, chain](services::ShareState state,
                                             const std::optional<services::SocialUser>& user,
                                             const std::optional<services::ShareError>&) {
                         // The client may answer on another thread.
                         base::dispatch::main([weak, platform, chain, state, user] {
                             auto self = weak.lock();
                             if (!self)
                                 return;
                             // Success without a user counts as a plain failure.
                             if (state == services::ShareState::Success && user)
                                 self->validate(*user, platform, chain, 1);
                             else if (state == services::ShareState::Cancel)
                                 self->finish(chain, false, "尚未授权");
                             else
                                 self->finish(chain, false, kThirdPlatformLoginCenterLoginFailed);
                         });
                     });
}

void ThirdPlatformLoginCenter::thirdPartyValidationWithUserInfo(const services::SocialUser& user, int platform)
{
    const uint64_t chain = ++m_chain;
    m_finished = false;
    // Used when authorization happened elsewhere: it skips the sharing client and starts a new
    // chain at round 1.
    validate(user, platform, chain, 1);
}

void ThirdPlatformLoginCenter::validate(const services::SocialUser& user, int platform, uint64_t chain, int round)
{
    if (chain != m_chain)
        return;
    // An empty token fails at once, without any request.
    if (user.token.empty()) {
        finish(chain, false, kThirdPlatformLoginCenterLoginFailed);
        return;
    }
    base::Value params{{"sns", snsOf(platform)}, {"uid", user.token}};
    auto weak = weakSelf();
    CommonNetwork::requestThirdPartyValidation(
        withSource(std::move(params)), [weak, user, platform, chain, round](std::optional<base::Value> reply) {
            auto self = weak.lock();
            if (!self || chain != self->m_chain)
                return;
            if (!reply) {
                self->finish(chain, false, kThirdPlatformLoginCenterLoginFailed);
                return;
            }
            // Code 1 means a known account and logs in, code 0 registers, and code -1 asks again
            // after kValidationRetryDelay. Any other code fails. Because rounds count from 1, a -1
            // answer to round kMaxValidationRounds ends the chain, so there are at most that many
            // requests.
            switch (base::getInt(*reply, "code")) {
            case 1: self->thirdPartyOrvelLoginWithUserInfo(user, platform, chain); break;
            case 0: self->thirdPartyRegisterWithUserInfo(user, platform, chain); break;
            case -1:
                if (round >= kMaxValidationRounds) {
                    self->finish(chain, false, kThirdPlatformLoginCenterLoginFailed);
                    break;
                }
                // m_roundWaiting stays true during the delay. The delayed block checks only the
                // weak pointer, and validate itself drops a chain that has become stale.
                self->m_roundWaiting = true;
                base::dispatch::after(kValidationRetryDelay, [weak, user, platform, chain, round] {
                    if (auto again = weak.lock()) {
                        again->m_roundWaiting = false;
                        again->validate(user, platform, chain, round + 1);
                    }
                });
                break;
            default: self->finish(chain, false, kThirdPlatformLoginCenterLoginFailed); break;
            }
        });
}

void ThirdPlatformLoginCenter::thirdPartyRegisterWithUserInfo(const services::SocialUser& user, int platform,
                                                              uint64_t chain)
{
    // The time in whole seconds becomes the registration name through registrationName.
    const auto seconds = static_cast<int64_t>(base::Clock::current().now());
    // The network token goes along so that the server can check the account is the user's.
    base::Value params{
        {"uid", user.uid}, {"sns", snsOf(platform)}, {"n", registrationName(seconds)}, {"token", user.token}};
    auto weak = weakSelf();
    CommonNetwork::requestThirdPartyRegister(withClientInfo(withSource(std::move(params))),
                                             [weak, user, platform, chain](std::optional<base::Value> reply) {
                                                 auto self = weak.lock();
                                                 if (!self || chain != self->m_chain)
                                                     return;
                                                 if (!reply) {
                                                     self->finish(chain, false, kThirdPlatformLoginCenterLoginFailed);
                                                     return;
                                                 }
                                                 const int64_t code = base::getInt(*reply, "code");
                                                 const std::string message = base::getString(*reply, "message");
                                                 // Code 1 succeeds. Code 0 with exactly "第三方账号已绑定"
                                                 // logs in instead, while any other code-0 message
                                                 // cancels the authorization and is passed on as is.
                                                 if (code == 1) {
                                                     self->loginSucceeded(user, platform, *reply, chain);
                                                 } else if (code == 0 && message == "第三方账号已绑定") {
                                                     self->thirdPartyOrvelLoginWithUserInfo(user, platform, chain);
                                                 } else if (code == 0) {
                                                     services::SharingClient::shared().cancelAuthorize(platform);
                                                     self->finish(chain, false, message);
                                                 } else {
                                                     self->finish(chain, false, kThirdPlatformLoginCenterLoginFailed);
                                                 }
                                             });
}

void ThirdPlatformLoginCenter::thirdPartyOrvelLoginWithUserInfo(const services::SocialUser& user, int platform,
                                                                uint64_t chain)
{
    base::Value params{{"uid", user.uid}, {"sns", snsOf(platform)}, {"token", user.token}};
    auto weak = weakSelf();
    CommonNetwork::requestThirdPartyLogin(withClientInfo(withSource(std::move(params))),
                                          [weak, user, platform, chain](std::optional<base::Value> reply) {
                                              auto self = weak.lock();
                                              if (!self || chain != self->m_chain)
                                                  return;
                                              // A missing reply reads as -1, so the reply is
                                              // dereferenced only in branches whose code came from
                                              // a real reply.
                                              const int64_t code = reply ? base::getInt(*reply, "code") : -1;
                                              if (code == 1) {
                                                  self->loginSucceeded(user, platform, *reply, chain);
                                              } else if (code == 0) {
                                                  services::SharingClient::shared().cancelAuthorize(platform);
                                                  self->finish(chain, false, base::getString(*reply, "message"));
                                              } else {
                                                  self->finish(chain, false, kThirdPlatformLoginCenterLoginFailed);
                                              }
                                          });
}

void ThirdPlatformLoginCenter::loginSucceeded(const services::SocialUser& user, int platform, const base::Value& reply,
                                              uint64_t chain)
{
    const base::Value* data = base::getObject(reply, "data");
    // Success needs a non-empty data.token. realNameStatus becomes "-1" when the key is absent.
    const std::string token = data ? base::getString(*data, "token") : "";
    if (token.empty()) {
        finish(chain, false, kThirdPlatformLoginCenterLoginFailed);
        return;
    }
    const std::string status = base::has(*data, "realNameStatus") ? base::getString(*data, "realNameStatus") : "-1";
    if (!saveLoginInfoWithUserInfo(user, platform, token, status, base::getString(*data, "guid"))) {
        finish(chain, false, kThirdPlatformLoginCenterLoginFailed);
        return;
    }
    // On success the message carries the real-name status, not readable text.
    finish(chain, true, status);
}

bool ThirdPlatformLoginCenter::saveLoginInfoWithUserInfo(const services::SocialUser& user, int platform,
                                                         const std::string& token, const std::string& realNameStatus,
                                                         const std::string& guid)
{
    // An empty nickname or uid turns the whole login into a failure in loginSucceeded.
    if (user.nickname.empty() || user.uid.empty())
        return false;
    std::string avatar = user.icon;
    // For QZone or any QQ-family identifier, the raw "figureurl_qq_2" field replaces the icon.
    if (platform == thirdPlatformLoginCenterSp::QZone
        || services::platformFamily(platform) == thirdPlatformLoginCenterSp::QQ)
        avatar = base::getString(user.rawData, "figureurl_qq_2");
    // An avatar of more than 9 UTF-16 units is uploaded and stored; a shorter one, such as an
    // empty one, is stored as empty.
    if (base::utf16Length(avatar) > 9)
        uploadThirdUserAvatar(avatar, token);
    else
        avatar.clear();

    const int userType = userTypeOf(platform);
    OVLoginUserInfo::saveCurrentLgoinUserInfo(base::Value{{"token", token},
                                                          {"uname", user.nickname},
                                                          {"nickname", user.nickname},
                                                          {"userId", guid},
                                                          {"avatar", avatar},
                                                          {"realNameStatus", realNameStatus},
                                                          {"userType", userType}});
    // The login token stays with the stored user in the keychain; no copy goes to the settings.
    auto& settings = base::Settings::standard();
    settings.remove("uname");
    // The stored user type lets the next loginWithPlatformType find this network and cancel its
    // authorization.
    settings.setInt("thirdLoginType", userType);
    settings.synchronize();
    return true;
}

void ThirdPlatformLoginCenter::uploadThirdUserAvatar(const std::string& avatar, const std::string& token)
{
    // The upload's reply is ignored, and the login does not wait for it.
    CommonNetwork::uploadThirdPartyAvatar(withClientInfo(base::Value{{"ma", avatar}, {"sid", token}}),
                                          [](std::optional<base::Value>) {});
}

void ThirdPlatformLoginCenter::finish(uint64_t chain, bool success, const std::string& message)
{
    // Answers from other chains and second calls within the same chain are dropped.
    if (chain != m_chain || m_finished)
        return;
    m_finished = true;
    if (loginResultBlock)
        loginResultBlock(success, message);
}

void ThirdPlatformLoginCenter::viewOnWillDisplay(ui::ViewController& screen, int)
{
    // The screen's navigation bar becomes opaque; the int argument is not used.
    if (auto nav = screen.navigationController())
        nav->navigationBar()->setTranslucent(false);
}
