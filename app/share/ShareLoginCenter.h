#pragma once

#include <memory>

#include "platform/services/SharingClient.h"

// The social-network login centre as the share editor reaches it: a network account the
// editor authorised signs the user in when nobody is. The accounts install it at start-up.
class ShareLoginCenter {
public:
    virtual ~ShareLoginCenter() = default;
    // platform: the sharing client's network.
    virtual void thirdPartyValidationWithUserInfo(const services::SocialUser& user, int platform) = 0;

    static void install(std::shared_ptr<ShareLoginCenter> center);
    // None until installed.
    static std::shared_ptr<ShareLoginCenter> installed();
};
