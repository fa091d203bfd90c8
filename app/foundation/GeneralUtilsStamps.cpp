#include <cmath>

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/Printf.h"
#include "platform/base/Clock.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"

namespace {

base::Settings& settings()
{
    return base::Settings::standard();
}

std::string adKey(const char* kind, std::string_view adId, std::string_view channelId)
{
    return printfString("%s_%.*s_%.*s", kind, static_cast<int>(adId.size()), adId.data(),
                        static_cast<int>(channelId.size()), channelId.data());
}

std::string channelKey(const char* prefix, std::string_view channelId)
{
    return std::string(prefix) + std::string(channelId);
}

const char* pageKeyPrefix(unsigned type)
{
    switch (type) {
    case 0: return "hPage_";
    case 1: return "wPage_";
    default: return nullptr;
    }
}

constexpr const char* kList = "|||";

} // namespace

void GeneralUtils::saveADcacheTime(std::string_view cacheTime, std::string_view adId, std::string_view channelId)
{
    if (adId.empty() || channelId.empty())
        return;
    settings().setInt(adKey("adcachetime", adId, channelId), base::intValue(cacheTime));
    settings().synchronize();
}

void GeneralUtils::saveADbeginTime(double seconds, std::string_view adId, std::string_view channelId)
{
    if (adId.empty() || channelId.empty())
        return;
    settings().setInt(adKey("adbegintime", adId, channelId), static_cast<int64_t>(seconds));
    settings().synchronize();
}

bool GeneralUtils::isNeedRequestAD(double now, std::string_view adId, std::string_view channelId)
{
    if (adId.empty() || channelId.empty())
        return true;
    int64_t cache = settings().getInt(adKey("adcachetime", adId, channelId));
    int64_t begin = settings().getInt(adKey("adbegintime", adId, channelId));
    if (cache == 0)
        return true;
    return std::fabs(static_cast<double>(begin) - now) > static_cast<double>(cache);
}

void GeneralUtils::saveMixSystime(std::string_view systemTime, std::string_view channelId)
{
    if (systemTime.empty() || channelId.empty())
        return;
    settings().setString(channelKey("Mix_time_", channelId), std::string(systemTime));
    settings().synchronize();
}

std::string GeneralUtils::getMixSystimeWithChannelId(std::string_view channelId)
{
    if (channelId.empty())
        return "";
    return settings().getString(channelKey("Mix_time_", channelId));
}

void GeneralUtils::saveFlagTime(double seconds, std::string_view channelId)
{
    if (channelId.empty())
        return;
    settings().setDouble(channelKey("flag_", channelId), seconds);
    settings().synchronize();
}

double GeneralUtils::getFlagTimeWithChannelId(std::string_view channelId)
{
    if (channelId.empty())
        return 0;
    return settings().getDouble(channelKey("flag_", channelId));
}

void GeneralUtils::deleteFlagTimeWithChannel(std::string_view channelId)
{
    if (channelId.empty())
        return;
    settings().remove(channelKey("flag_", channelId));
    settings().synchronize();
}

void GeneralUtils::savePageContentOffsetY(unsigned type, std::string_view channelId, int64_t offsetY)
{
    const char* prefix = pageKeyPrefix(type);
    if (prefix && !channelId.empty())
        settings().setInt(channelKey(prefix, channelId), offsetY < 0 ? 0 : offsetY);
    settings().synchronize();
}

int64_t GeneralUtils::getPageContentOffsetY(unsigned type, std::string_view channelId)
{
    const char* prefix = pageKeyPrefix(type);
    if (!prefix || channelId.empty())
        return 0;
    return settings().getInt(channelKey(prefix, channelId));
}

void GeneralUtils::savePageTimeStampWithChannelId(std::string_view channelId)
{
    if (channelId.empty())
        return;
    settings().setInt(channelKey("h_", channelId), static_cast<int64_t>(base::Clock::current().now()));
    settings().synchronize();
}

bool GeneralUtils::isNeedRefreshWithChannelId(std::string_view channelId, bool)
{
    if (channelId.empty())
        return false;
    int64_t stamp = settings().getInt(channelKey("h_", channelId));
    if (stamp == 0)
        return false;
    return std::fabs(base::Clock::current().now() - static_cast<double>(stamp)) > 7200;
}

void GeneralUtils::saveLastVolume(double volume)
{
    settings().setDouble("LastMuteVolume", volume);
}

double GeneralUtils::getLastVolume()
{
    return settings().getDouble("LastMuteVolume");
}

std::optional<std::string> GeneralUtils::arrayChanegToString(const std::vector<std::string>& list)
{
    if (list.empty())
        return std::nullopt;
    return base::join(list, kList);
}

std::optional<std::vector<std::string>> GeneralUtils::stringChangeToArray(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    return base::split(*text, kList);
}
