/*
 * Configure holds one configuration rule: lists of device codes, app versions and channel ids,
 * plus a function code and a sampling ratio. setValue fills these from an entry, and isRatio tests
 * the running app against them, with an optional random draw. Empty lists place no restriction.
 * random32 takes numbers from an injectable source, or else from a lazily seeded engine, with both
 * guarded by one mutex.
 */
#include "app/api/Configure.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <random>

#include "app/foundation/AppBundle.h"
#include "app/foundation/DeviceInfo.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"

namespace {

std::mutex g_randomMutex;
std::function<uint32_t()> g_randomSource;

std::vector<std::string> configureListOf(const base::Value& entry, const char* key)
{
    // For example, "a#b" gives ["a", "b"], "a" gives ["a"], and an empty string gives an empty
    // list, which means no restriction.
    std::string text = base::getString(entry, key);
    if (text.empty())
        return {};
    if (text.find('#') == std::string::npos)
        return {text};
    return base::split(text, "#");
}

// For example, 5000000000 becomes 2147483647.
int32_t clampToInt32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool listHas(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

void Configure::setValue(const base::Value& entry)
{
    devList = configureListOf(entry, "devCode");
    versionList = configureListOf(entry, "ver");
    publishIDList = configureListOf(entry, "channelId");
    if (std::string code = base::getString(entry, "funCode"); !code.empty())
        funCode = clampToInt32(base::intValue(code));
    if (std::string r = base::getString(entry, "ratio"); !r.empty())
        ratio = clampToInt32(base::intValue(r));
}

bool Configure::isRatio(bool sampling) const
{
    const bool publishPasses = publishIDList.empty() || listHas(publishIDList, DeviceInfo::GetPublishID());

    bool devicePasses = devList.empty();
    if (!devicePasses) {
        auto installTime = base::Settings::standard().getOptString("kDefaultsInstallTime");
        if (installTime && !installTime->empty()) {
            // The device check compares only the last UTF-16 unit of the stored install time. For
            // example, text ending in "7" passes when "7" is in devList.
            std::string last = base::utf16Substr(*installTime, base::utf16Length(*installTime) - 1);
            devicePasses = listHas(devList, last);
        }
    }

    const bool versionPasses = versionList.empty() || listHas(versionList, AppBundle::shortVersion());

    // Without sampling, all three checks must pass. With sampling, the draw is made after the
    // channel and device checks, and the version check is applied last.
    if (!sampling)
        return publishPasses && devicePasses && versionPasses;
    if (!publishPasses || !devicePasses)
        return false;
    uint32_t r = random32();
    bool drawn;
    // For example, a ratio of 4 passes when r % 4 == 0, about one draw in four. A ratio of 0
    // passes only when r is 0, and a negative ratio never passes.
    if (ratio > 0)
        drawn = r % static_cast<uint32_t>(ratio) == 0;
    else if (ratio == 0)
        drawn = r == 0;
    else
        drawn = false;
    return drawn && versionPasses;
}

void Configure::setRandomSource(std::function<uint32_t()> source)
{
    std::lock_guard lock(g_randomMutex);
    g_randomSource = std::move(source);
}

uint32_t Configure::random32()
{
    std::lock_guard lock(g_randomMutex);
    if (g_randomSource)
        return g_randomSource();
    // The fallback engine is seeded once, on the first call without a source, and is used only
    // while the lock is held.
    static std::mt19937 engine{std::random_device{}()};
    return static_cast<uint32_t>(engine());
}
