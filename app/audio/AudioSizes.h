#pragma once

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/ViewScreenSizes.h"
#include "platform/base/DeviceProfile.h"

// Sizes of the audio views: design values on the 1242-pixel canvas in points, rounded up,
// and the screen's sides whatever the orientation.
namespace AudioSizes {

inline double m(double value)
{
    return GeneralUtils::autoSaleUIWithValue(value, 0, true);
}

inline double screenWidth()
{
    return ViewScreenSizes::portraitWidth();
}

inline double screenHeight()
{
    const base::DeviceProfile& p = base::DeviceProfile::current();
    return p.pointWidth > p.pointHeight ? p.pointWidth : p.pointHeight;
}

// A hairline: thinner on the three-times screen.
inline double hairline()
{
    return ViewScreenSizes::pick(0.3, 0.5, 0.5);
}

} // namespace AudioSizes
