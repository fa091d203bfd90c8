/*
 * Keeps the signed-in account as a single store row and its session token in the keychain under
 * one fixed service and account. Saving a login truncates the entity before importing, so at most
 * one row exists through this path, and it writes or removes the token alongside. Log-out clears
 * both. Whether a user is signed in is read from the row count alone.
 */
#include "app/model/OVLoginUserInfo.h"
#include "platform/base/Json.h"

#include "app/model/OrvelDB.h"
#include "platform/base/Keychain.h"

using store::AttributeType;

namespace {

// Service and account naming the single keychain entry of the token.
constexpr const char* kTokenService = "OVLoginUserInfo";
constexpr const char* kTokenAccount = "token";

} // namespace

store::EntityDescription OVLoginUserInfo::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/OVLoginUserInfo.def"
    e.objectClass<OVLoginUserInfo>();
    return e;
}

std::string OVLoginUserInfo::token() const
{
    // Read from the keychain on each call; a missing entry gives "".
    return base::Keychain::get(kTokenService, kTokenAccount).value_or("");
}

void OVLoginUserInfo::saveCurrentLgoinUserInfo(const base::Value& dict)
{
    if (!dict.is_object())
        return;
    auto& ctx = OrvelDB::context();
    // The previous user's row goes first, which keeps the entity to one row.
    ctx.truncate(kEntityName);
    base::Value fields = dict;
    std::string token = base::getString(dict, "token");
    // The token is taken out of the fields, so it is written only to the keychain and never to the
    // store row.
    fields.erase("token");
    ctx.importObject(kEntityName, fields);
    // An empty or missing token removes the keychain entry, so a previous user's token does not
    // stay behind.
    if (token.empty())
        base::Keychain::remove(kTokenService, kTokenAccount);
    else
        base::Keychain::set(kTokenService, kTokenAccount, token);
    OrvelDB::save();
}

std::shared_ptr<OVLoginUserInfo> OVLoginUserInfo::getCurrentLoginUserInfo()
{
    auto rows = OrvelDB::context().findAll(kEntityName);
    // The last row. Through saveCurrentLgoinUserInfo there is never more than one.
    return rows.empty() ? nullptr : std::dynamic_pointer_cast<OVLoginUserInfo>(rows.back());
}

bool OVLoginUserInfo::isLogin()
{
    // Counts rows only; the keychain token is not checked.
    return OrvelDB::context().count(kEntityName) > 0;
}

bool OVLoginUserInfo::isHadRealNameStatusForCurrentLoginUser()
{
    auto user = getCurrentLoginUserInfo();
    if (!user)
        return false;
    // The status read as a number: 0 is bound, and so is an empty or missing status.
    return base::intValue(user->realNameStatus()) == 0;
}

void OVLoginUserInfo::currentUserBecomeBindUser()
{
    // An empty status reads as bound.
    if (auto user = getCurrentLoginUserInfo())
        user->setRealNameStatus("");
    // Saves even when no user is stored.
    OrvelDB::save();
}

void OVLoginUserInfo::deleteLoginUserInfo()
{
    OrvelDB::context().truncate(kEntityName);
    base::Keychain::remove(kTokenService, kTokenAccount);
    OrvelDB::save();
}
