/*
 * Hands an account authorised in the share editor to the shared login centre, and installs itself
 * for the share editor.
 */
#include "app/accounts/ThirdPlatformShareLogin.h"

#include "app/accounts/ThirdPlatformLoginCenter.h"

void ThirdPlatformShareLogin::thirdPartyValidationWithUserInfo(const services::SocialUser& user, int platform)
{
    ThirdPlatformLoginCenter::sharedInstance()->thirdPartyValidationWithUserInfo(user, platform);
}

void ThirdPlatformShareLogin::install()
{
    ShareLoginCenter::install(std::make_shared<ThirdPlatformShareLogin>());
}
