#include "app/model/OVLoginUserInfo.h"

#include "app/foundation/StringVQValid.h"
#include "app/model/OrvelDB.h"
#include "platform/base/Keychain.h"
#include "platform/base/Strings.h"

using store::AttributeType;

namespace {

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
    return base::Keychain::get(kTokenService, kTokenAccount).value_or("");
}

void OVLoginUserInfo::saveCurrentLgoinUserInfo(const base::Value& dict)
{
    if (!dict.is_object())
        return;
    auto& ctx = OrvelDB::context();
    ctx.truncate(kEntityName);
    base::Value fields = dict;
    std::string token = base::getString(dict, "token");
    fields.erase("token");
    ctx.importObject(kEntityName, fields);
    if (token.empty())
        base::Keychain::remove(kTokenService, kTokenAccount);
    else
        base::Keychain::set(kTokenService, kTokenAccount, token);
    OrvelDB::save();
}

std::shared_ptr<OVLoginUserInfo> OVLoginUserInfo::getCurrentLoginUserInfo()
{
    auto rows = OrvelDB::context().findAll(kEntityName);
    return rows.empty() ? nullptr : std::dynamic_pointer_cast<OVLoginUserInfo>(rows.back());
}

bool OVLoginUserInfo::isLogin()
{
    return OrvelDB::context().count(kEntityName) > 0;
}

bool OVLoginUserInfo::isHadRealNameStatusForCurrentLoginUser()
{
    auto user = getCurrentLoginUserInfo();
    if (!user)
        return false;
    // Only an explicit status of 0 counts as bound: a missing one must not let an
    // account without a phone number comment or subscribe.
    std::string status = base::trim(user->realNameStatus());
    return StringVQValid::isValid(status) && base::intValue(status) == 0
        && status.find_first_not_of("+-0") == std::string::npos;
}

void OVLoginUserInfo::currentUserBecomeBindUser()
{
    if (auto user = getCurrentLoginUserInfo())
        user->setRealNameStatus("0");
    OrvelDB::save();
}

void OVLoginUserInfo::deleteLoginUserInfo()
{
    OrvelDB::context().truncate(kEntityName);
    base::Keychain::remove(kTokenService, kTokenAccount);
    OrvelDB::save();
}
