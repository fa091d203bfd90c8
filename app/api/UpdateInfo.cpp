/*
 * Keeps the update reply in a process-wide instance, refreshing every field on each call, and
 * writes the newest version to the settings.
 */
#include "app/api/UpdateInfo.h"
#include "platform/base/Json.h"

#include <mutex>

#include "platform/base/Settings.h"
#include "platform/base/Strings.h"

std::shared_ptr<UpdateInfo> UpdateInfo::sharedInstance()
{
    static std::once_flag once;
    static std::shared_ptr<UpdateInfo> instance;
    std::call_once(once, [] { instance = std::make_shared<UpdateInfo>(); });
    return instance;
}

void UpdateInfo::saveUpdateInfo(const base::Value& reply)
{
    // The version is reset first, so a reply without "currentVersion" leaves no stale version.
    version.reset();
    if (auto current = base::getOptString(reply, "currentVersion")) {
        version = base::replaceAll(*current, " ", "");
        // The stored value has its spaces already removed, and synchronize follows the write at
        // once.
        base::Settings::standard().setString("Service_AppVersion", *version);
        base::Settings::standard().synchronize();
    }

    // Spaces are removed before the check, so " NO " reads as "NO" and gives false, while "0" or
    // "YES" gives true.
    std::string tipsFlag = base::replaceAll(base::getString(reply, "showTips"), " ", "");
    showTips = !(tipsFlag.empty() || tipsFlag == "NO" || tipsFlag == "no");
    // Any non-zero integer marks the update as forced.
    forceState = base::getInt(reply, "forceUpdate") != 0;

    tips = base::getOptString(reply, "updateTips");
    url = base::getOptString(reply, "updateUrl");
    contents.clear();
    if (const base::Value* lines = base::getArray(reply, "updateDetail")) {
        for (const auto& line : *lines) {
            if (line.is_string() || line.is_number())
                contents.push_back(base::asString(line));
        }
    }
}
