#pragma once

#include "app/foundation/ScreenMode.h"
#include "platform/base/DeviceProfile.h"

// Sizes of the shared views that follow the main screen's current mode: one for
// 1242 × 2208, one for 750 × 1334 and 1125 × 2001, one for any other screen (also one
// that reports no mode).
namespace ViewScreenSizes {

inline double pick(double threeTimes, double twoTimes, double other)
{
    const base::DeviceProfile& p = base::DeviceProfile::current();
    if (ScreenMode::isMode(p, 1242, 2208))
        return threeTimes;
    if (ScreenMode::isMode(p, 750, 1334) || ScreenMode::isMode(p, 1125, 2001))
        return twoTimes;
    return other;
}

// The smaller side of the main screen's bounds.
inline double portraitWidth()
{
    const base::DeviceProfile& p = base::DeviceProfile::current();
    return p.pointWidth < p.pointHeight ? p.pointWidth : p.pointHeight;
}

} // namespace ViewScreenSizes
