/*
 * Shared metrics for the mine screens. Width and height come from the screen's shorter and longer
 * sides, so they stay in portrait terms whatever the rotation. Hairline and row-text sizes step
 * with the device's screen mode.
 */
#include "app/mine/MineStyle.h"

#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ScreenMode.h"
#include "app/shell/ScreenSides.h"

namespace MineStyle {

double screenWidth()
{
    return ScreenSides::main().shorter;
}

double screenHeight()
{
    return ScreenSides::main().longer;
}

bool isPlus()
{
    return ScreenMode::isThreeTimes(base::DeviceProfile::current());
}

double hairline()
{
    // Thinner on three-times screens: 0.3 points against 0.5.
    return isPlus() ? 0.3 : 0.5;
}

double rowTextSize()
{
    const auto& p = base::DeviceProfile::current();
    if (ScreenMode::isThreeTimes(p))
        return 18;
    if (ScreenMode::isMode(p, 750, 1334) || ScreenMode::isMode(p, 1125, 2001))
        return 17;
    return 16;
}

double metric(const char* key)
{
    return OrvelLayoutSize::sizeForKey(key);
}

} // namespace MineStyle
