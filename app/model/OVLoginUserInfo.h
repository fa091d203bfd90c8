#pragma once

#include <memory>
#include <string>

#include "app/model/EntityAccessors.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

// The signed-in account: at most one row; its presence means a user is signed in.
// The session token is a secret and lives in the keychain, not in the store.
class OVLoginUserInfo : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "OVLoginUserInfo";
    static store::EntityDescription entityDescription();

    // The account server's session token ("" when none).
    std::string token() const;
#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/OVLoginUserInfo.def"

    // Replaces the stored user with the one of the login dictionary ("token", "uname",
    // "nickname", "userId", "avatar", "realNameStatus", "userType"); anything but a
    // dictionary changes nothing.
    static void saveCurrentLgoinUserInfo(const base::Value& dict);
    static std::shared_ptr<OVLoginUserInfo> getCurrentLoginUserInfo();
    static bool isLogin();
    // A user is signed in and has a bound phone number.
    static bool isHadRealNameStatusForCurrentLoginUser();
    static void currentUserBecomeBindUser();
    // Log-out.
    static void deleteLoginUserInfo();
};
