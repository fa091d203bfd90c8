/*
 * Reads the current device profile on every call and caches nothing, so sizes follow the screen
 * mode at the moment of asking. metric forwards straight to the layout-size table.
 */
#include "app/accounts/AccountStyle.h"

#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ScreenMode.h"

namespace AccountStyle {

bool isThreeTimesScreen()
{
    return ScreenMode::isThreeTimes(base::DeviceProfile::current());
}

double fieldFontSize()
{
    const auto& p = base::DeviceProfile::current();
    if (ScreenMode::isThreeTimes(p))
        return 18;
    // This check comes after the three-times check, so a 1242×2208 mode never reaches it.
    if (ScreenMode::isMode(p, 750, 1334) || ScreenMode::isMode(p, 1125, 2001))
        return 17;
    return 16;
}

ui::Font fieldFont()
{
    return ui::Font::system(fieldFontSize());
}

double hairline()
{
    return isThreeTimesScreen() ? 0.3 : 0.5;
}

double metric(const char* key)
{
    return OrvelLayoutSize::sizeForKey(key);
}

} // namespace AccountStyle
