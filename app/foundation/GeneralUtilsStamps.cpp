/*
 * Persists per-ad and per-channel stamps in the standard settings store, under keys built from a
 * kind prefix and the ids, and converts lists to and from "|||"-joined texts. Each write except
 * the volume's calls synchronize() right after setting. An empty id skips the write, and a read
 * with one gives 0, the empty text or a fixed answer. Ad requests are gated by the saved begin
 * time and cache span, and channel refreshes by a two-hour age.
 */
#include <cmath>

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/Printf.h"
#include "platform/base/Clock.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"

namespace {

base::Settings& generalUtilsStampsSettings()
{
    return base::Settings::standard();
}

// Builds keys such as "adcachetime_42_7" for ad id 42 and channel 7; the %.*s form bounds the
// views, which need not end in a zero.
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
    // Types 0 and 1 get separate prefixes; any other type gives no prefix, so saving skips the
    // write and reading gives 0.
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
    // The cache span is stored as the integer parsed from the text; a span stored as 0 makes
    // isNeedRequestAD ask for the ad every time.
    generalUtilsStampsSettings().setInt(adKey("adcachetime", adId, channelId), base::intValue(cacheTime));
    generalUtilsStampsSettings().synchronize();
}

void GeneralUtils::saveADbeginTime(double seconds, std::string_view adId, std::string_view channelId)
{
    if (adId.empty() || channelId.empty())
        return;
    generalUtilsStampsSettings().setInt(adKey("adbegintime", adId, channelId), static_cast<int64_t>(seconds));
    generalUtilsStampsSettings().synchronize();
}

bool GeneralUtils::isNeedRequestAD(double now, std::string_view adId, std::string_view channelId)
{
    if (adId.empty() || channelId.empty())
        return true;
    int64_t cache = generalUtilsStampsSettings().getInt(adKey("adcachetime", adId, channelId));
    int64_t begin = generalUtilsStampsSettings().getInt(adKey("adbegintime", adId, channelId));
    // A span of 0 means the ad is requested each time.
    if (cache == 0)
        return true;
    // Request when now and the saved begin time are further apart than the span, in either
    // direction: begin 1000, span 600 and now 1700 give 700 > 600, so true; now 1500 gives false.
    return std::fabs(static_cast<double>(begin) - now) > static_cast<double>(cache);
}

void GeneralUtils::saveMixSystime(std::string_view systemTime, std::string_view channelId)
{
    if (systemTime.empty() || channelId.empty())
        return;
    generalUtilsStampsSettings().setString(channelKey("Mix_time_", channelId), std::string(systemTime));
    generalUtilsStampsSettings().synchronize();
}

std::string GeneralUtils::getMixSystimeWithChannelId(std::string_view channelId)
{
    if (channelId.empty())
        return "";
    return generalUtilsStampsSettings().getString(channelKey("Mix_time_", channelId));
}

void GeneralUtils::saveFlagTime(double seconds, std::string_view channelId)
{
    if (channelId.empty())
        return;
    generalUtilsStampsSettings().setDouble(channelKey("flag_", channelId), seconds);
    generalUtilsStampsSettings().synchronize();
}

double GeneralUtils::getFlagTimeWithChannelId(std::string_view channelId)
{
    if (channelId.empty())
        return 0;
    return generalUtilsStampsSettings().getDouble(channelKey("flag_", channelId));
}

void GeneralUtils::deleteFlagTimeWithChannel(std::string_view channelId)
{
    if (channelId.empty())
        return;
    generalUtilsStampsSettings().remove(channelKey("flag_", channelId));
    generalUtilsStampsSettings().synchronize();
}

void GeneralUtils::savePageContentOffsetY(unsigned type, std::string_view channelId, int64_t offsetY)
{
    const char* prefix = pageKeyPrefix(type);
    if (prefix && !channelId.empty())
        generalUtilsStampsSettings().setInt(channelKey(prefix, channelId), offsetY < 0 ? 0 : offsetY);
    // synchronize() runs even when the type or channel caused the write to be skipped.
    generalUtilsStampsSettings().synchronize();
}

int64_t GeneralUtils::getPageContentOffsetY(unsigned type, std::string_view channelId)
{
    const char* prefix = pageKeyPrefix(type);
    if (!prefix || channelId.empty())
        return 0;
    return generalUtilsStampsSettings().getInt(channelKey(prefix, channelId));
}

void GeneralUtils::savePageTimeStampWithChannelId(std::string_view channelId)
{
    if (channelId.empty())
        return;
    // Stored in whole seconds; the clock's fraction is truncated.
    generalUtilsStampsSettings().setInt(channelKey("h_", channelId),
                                        static_cast<int64_t>(base::Clock::current().now()));
    generalUtilsStampsSettings().synchronize();
}

bool GeneralUtils::isNeedRefreshWithChannelId(std::string_view channelId, bool)
{
    if (channelId.empty())
        return false;
    int64_t stamp = generalUtilsStampsSettings().getInt(channelKey("h_", channelId));
    // A channel that was never stamped is not refreshed. Only a stamp more than 7200 seconds (two
    // hours) away from now, in either direction, asks for a refresh.
    if (stamp == 0)
        return false;
    return std::fabs(base::Clock::current().now() - static_cast<double>(stamp)) > 7200;
}

void GeneralUtils::saveLastVolume(double volume)
{
    // Not synchronized at once, unlike the other stamps.
    generalUtilsStampsSettings().setDouble("LastMuteVolume", volume);
}

double GeneralUtils::getLastVolume()
{
    return generalUtilsStampsSettings().getDouble("LastMuteVolume");
}

std::optional<std::string> GeneralUtils::arrayChanegToString(const std::vector<std::string>& list)
{
    // An empty list gives nothing instead of the empty text.
    if (list.empty())
        return std::nullopt;
    return base::join(list, kList);
}

std::optional<std::vector<std::string>> GeneralUtils::stringChangeToArray(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    // Splits on the three-character separator "|||" that arrayChanegToString writes.
    return base::split(*text, kList);
}
