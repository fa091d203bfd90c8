#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Object.h"
#include "platform/services/SharingClient.h"

namespace ui {
class ViewController;
}

// Signs the user in with a WeChat, QQ zone or Sina Weibo account: the sharing client
// authorises the network account, the account server says whether it knows it, then logs
// it in or registers it; the signed-in user is stored. Every login ends with one result
// (success with the account's phone status "0", "1" or "-1", or failure with a text to
// show), unless a newer login has replaced it. Shows nothing itself. Main thread only.
class ThirdPlatformLoginCenter : public base::Object {
public:
    using ResultBlock = std::function<void(bool success, const std::string& message)>;

    static std::shared_ptr<ThirdPlatformLoginCenter> sharedInstance();

    // platform: the sharing client's network (services::platform::Wechat, QQ, SinaWeibo).
    void loginWithPlatformType(int platform, ResultBlock block);
    // Asks the account server about an authorised network account and goes on from there
    // (the share editor calls this with a Sina Weibo account); reports to loginResultBlock.
    void thirdPartyValidationWithUserInfo(const services::SocialUser& user, int platform);
    // Makes the screen's navigation bar opaque.
    void viewOnWillDisplay(ui::ViewController& screen, int shareType);

    // The block of the last login; replaced by every login.
    ResultBlock loginResultBlock;

    // The account server may answer "try again" (-1); the validation is asked this often at most.
    static constexpr int kMaxValidationRounds = 5;
    static constexpr double kValidationRetryDelay = 2.0;

    // A "try again" round waits for its time.
    bool isWaitingForValidationRound() const { return m_roundWaiting; }

    // The "sns" value, the stored user type and the login-record kind of a network.
    static std::string snsOf(int platform);
    static int userTypeOf(int platform);
    // The network of a stored user type (1 WeChat, 2 QQ zone, 3 Sina Weibo); 0 for others.
    static int platformOfUserType(int64_t userType);
    // "RuradUdadi" and the last six digits of the seconds since 1970.
    static std::string registrationName(int64_t secondsSince1970);

private:
    void validate(const services::SocialUser& user, int platform, uint64_t chain, int round);
    void thirdPartyRegisterWithUserInfo(const services::SocialUser& user, int platform, uint64_t chain);
    void thirdPartyOrvelLoginWithUserInfo(const services::SocialUser& user, int platform, uint64_t chain);
    void loginSucceeded(const services::SocialUser& user, int platform, const base::Value& reply, uint64_t chain);
    // Stores the user; false when the network account lacks what the stored user needs.
    bool saveLoginInfoWithUserInfo(const services::SocialUser& user, int platform, const std::string& token,
                                   const std::string& realNameStatus, const std::string& guid);
    void uploadThirdUserAvatar(const std::string& avatar, const std::string& token);
    // The one result of a chain; a chain that a newer one replaced reports nothing.
    void finish(uint64_t chain, bool success, const std::string& message);
    std::weak_ptr<ThirdPlatformLoginCenter> weakSelf();

    uint64_t m_chain = 0;
    bool m_finished = true;
    bool m_roundWaiting = false;
};
