#pragma once

#include "platform/base/DeviceProfile.h"

// The screen facts that sizes and texts depend on: the main screen's current
// display mode in pixels (absent when the screen reports none) and its bounds.
namespace ScreenMode {

inline bool hasMode(const base::DeviceProfile& p)
{
    return p.pixelWidth > 0 && p.pixelHeight > 0;
}

// The current mode is exactly w × h pixels, width first.
inline bool isMode(const base::DeviceProfile& p, int w, int h)
{
    return hasMode(p) && p.pixelWidth == w && p.pixelHeight == h;
}

inline bool isThreeTimes(const base::DeviceProfile& p)
{
    return isMode(p, 1242, 2208);
}

// The scaling rule from a design value on the 1242-pixel canvas to points.
double scale(const base::DeviceProfile& p, double value, double offset, bool roundUp);

} // namespace ScreenMode
