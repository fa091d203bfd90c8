#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ScreenMode.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/gfx/Geometry.h"
#include "platform/ui/View.h"

// Measures, colours and keyword titles the search views share.
namespace SearchLook {

inline double key(std::string_view name)
{
    return OrvelLayoutSize::sizeForKey(name);
}

// The shorter (W) and the longer (H) side of the main screen, whatever the orientation.
inline double screenW()
{
    const auto& p = base::DeviceProfile::current();
    return std::min(p.pointWidth, p.pointHeight);
}

inline double screenH()
{
    const auto& p = base::DeviceProfile::current();
    return std::max(p.pointWidth, p.pointHeight);
}

// The large phone's mode (1242 × 2208 pixels).
inline bool isPlus()
{
    return ScreenMode::isThreeTimes(base::DeviceProfile::current());
}

// The 750 × 1334 or 1125 × 2001 mode.
inline bool isTwoTimesClass()
{
    const auto& p = base::DeviceProfile::current();
    return ScreenMode::isMode(p, 750, 1334) || ScreenMode::isMode(p, 1125, 2001);
}

inline ui::Color rgb(int r, int g, int b)
{
    return ui::Color::rgba255(r, g, b);
}

// The longest keyword a chip shows whole, in UTF-16 units.
inline constexpr size_t kShownKeywordUnits = 8;

// A keyword of 9 or more UTF-16 units shows its first 8 and "..." (a pair of surrogates is
// never cut: the title then holds 7 units before the dots); shorter ones show whole.
std::string shownKeyword(std::string_view keyword);
// The title is a shortened keyword's.
bool isShortenedTitle(std::string_view title);

} // namespace SearchLook
