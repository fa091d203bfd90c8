/*
 * Answers the share screens' size and font questions from the shared layout-metrics table and the
 * current device profile's screen mode. Each call reads the profile afresh, so nothing is cached
 * between calls.
 */
#include "app/share/ShareStyle.h"

#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ScreenMode.h"

namespace ShareStyle {

double metric(std::string_view key)
{
    return OrvelLayoutSize::sizeForKey(key);
}

bool isThreeTimes()
{
    return ScreenMode::isThreeTimes(base::DeviceProfile::current());
}

bool isTwoTimes()
{
    const auto& p = base::DeviceProfile::current();
    return ScreenMode::isMode(p, 750, 1334) || ScreenMode::isMode(p, 1125, 2001);
}

double buttonFontSize()
{
    return isThreeTimes() ? 18 : isTwoTimes() ? 17 : 16;
}

double hairline()
{
    return isThreeTimes() ? 0.33 : 0.5;
}

ui::Color rgb(int r, int g, int b)
{
    return ui::Color::rgba255(r, g, b);
}

} // namespace ShareStyle
