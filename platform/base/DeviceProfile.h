#pragma once

#include <optional>
#include <string>
#include <vector>

namespace base {

// The phone the app believes it runs on: the screen's pixel mode, scale, bounds in
// points, the system version and synthetic model, machine and device names.
struct DeviceProfile {
    // "1242x2208", "750x1334", "1125x2001", "640x1136", "640x960", or "" (none of them)
    std::string pixelMode;
    int pixelWidth = 750;
    int pixelHeight = 1334;
    double scale = 2;
    double pointWidth = 375;
    double pointHeight = 667;
    std::string systemVersion = "10.3.1";
    std::string model = "iPhone";
    std::string machine = "iPhone7,2";
    std::string deviceName = "Lanyu Phone";

    // The profiles by pixel mode; "none" (or "") gives the profile whose mode matches none.
    static std::optional<DeviceProfile> named(const std::string& mode);
    static const std::vector<DeviceProfile>& all();
    // The current profile: set by a flag, else $LANYU_PROFILE, else 750x1334.
    static const DeviceProfile& current();
    static void setCurrent(const DeviceProfile& profile);
};

} // namespace base
