/*
 * Holds a fixed table of device profiles, looks one up by pixel mode, and keeps one process-wide
 * current profile behind a mutex. current creates it on first use from the environment or the
 * 750x1334 entry. setCurrent assigns into that same object.
 */
#include "platform/base/DeviceProfile.h"

#include <cstdlib>
#include <mutex>

namespace base {

namespace {

// Fills only the screen, machine and version fields; model and deviceName keep their defaults.
DeviceProfile make(std::string mode, int pw, int ph, double scale, double w, double h, std::string machine,
                   std::string version)
{
    DeviceProfile p;
    p.pixelMode = std::move(mode);
    p.pixelWidth = pw;
    p.pixelHeight = ph;
    p.scale = scale;
    p.pointWidth = w;
    p.pointHeight = h;
    p.machine = std::move(machine);
    p.systemVersion = std::move(version);
    return p;
}

std::mutex g_deviceProfileMutex;
DeviceProfile* g_deviceProfileCurrent = nullptr;

} // namespace

const std::vector<DeviceProfile>& DeviceProfile::all()
{
    // Built once on the first call. The last entry's empty mode is what named("none") and
    // named("") find.
    static const std::vector<DeviceProfile> profiles{
        make("1242x2208", 1242, 2208, 3, 414, 736, "iPhone7,1", "10.3.1"),
        make("750x1334", 750, 1334, 2, 375, 667, "iPhone7,2", "10.3.1"),
        make("1125x2001", 1125, 2001, 3, 375, 667, "iPhone8,2", "10.3.1"),
        make("640x1136", 640, 1136, 2, 320, 568, "iPhone6,2", "9.3.5"),
        make("640x960", 640, 960, 2, 320, 480, "iPhone4,1", "8.4.1"),
        make("", 828, 1792, 2, 414, 896, "iPhone11,8", "12.4"),
    };
    return profiles;
}

std::optional<DeviceProfile> DeviceProfile::named(const std::string& mode)
{
    // The first entry with a matching mode wins.
    std::string key = mode == "none" ? "" : mode;
    for (const auto& p : all())
        if (p.pixelMode == key)
            return p;
    return std::nullopt;
}

const DeviceProfile& DeviceProfile::current()
{
    std::lock_guard<std::mutex> lock(g_deviceProfileMutex);
    if (!g_deviceProfileCurrent) {
        std::optional<DeviceProfile> p;
        // An unset or empty variable, or one naming no profile, falls back to the 750x1334 entry.
        if (const char* env = std::getenv("LANYU_PROFILE"); env && *env)
            p = named(env);
        g_deviceProfileCurrent = new DeviceProfile(p ? *p : *named("750x1334"));
    }
    return *g_deviceProfileCurrent;
}

void DeviceProfile::setCurrent(const DeviceProfile& profile)
{
    std::lock_guard<std::mutex> lock(g_deviceProfileMutex);
    // Before any current call, the given profile becomes the first current one, so the environment
    // is never read.
    if (!g_deviceProfileCurrent)
        g_deviceProfileCurrent = new DeviceProfile(profile);
    else
        *g_deviceProfileCurrent = profile;
}

} // namespace base
