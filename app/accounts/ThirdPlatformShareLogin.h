#pragma once

#include "app/share/ShareLoginCenter.h"

// The login centre as the share editor reaches it: a Sina Weibo account authorised in
// the editor signs the user in through ThirdPlatformLoginCenter.
class ThirdPlatformShareLogin : public ShareLoginCenter {
public:
    void thirdPartyValidationWithUserInfo(const services::SocialUser& user, int platform) override;
    // Installs it for the share editor (at start-up).
    static void install();
};
