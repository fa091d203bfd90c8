/*
 * Converts the built-in layout table to points for one screen and answers lookups by key.
 * ScreenMode::scale does the conversion, and getDeviceSize picks each row's offset by display
 * mode.
 */
#include "app/foundation/OrvelLayoutSize.h"

#include <cmath>

#include "app/foundation/AppState.h"
#include "app/foundation/ScreenMode.h"

namespace {

const OrvelLayoutSize::Row kRows[] = {
#include "app/foundation/OrvelLayoutSizeTable.inc"
};

} // namespace

double ScreenMode::scale(const base::DeviceProfile& p, double value, double offset, bool roundUp)
{
    // Three-times mode takes value plus offset as pixels over 3: 100 with offset 0 gives 33.3, or
    // 34 rounded up.
    double s = isThreeTimes(p) ? 3 : 2;
    double r;
    if (isThreeTimes(p)) {
        r = (value + offset) / s;
    } else {
        // Other screens scale by the shorter side in 2× pixels against 1242: 375×667 points gives
        // 750, so 100 becomes 750/1242·100/2 ≈ 30.2.
        double w = s * p.pointWidth;
        double h = s * p.pointHeight;
        double m = w > h ? h : w;
        r = ((m / 1242) * value + offset) / s;
    }
    return roundUp ? std::ceil(r) : r;
}

OrvelLayoutSize::OrvelLayoutSize()
    : OrvelLayoutSize(base::DeviceProfile::current())
{
}

OrvelLayoutSize::OrvelLayoutSize(const base::DeviceProfile& screen)
    : m_sizeDic(getDeviceSize(screen))
{
}

std::span<const OrvelLayoutSize::Row> OrvelLayoutSize::rows()
{
    return kRows;
}

OrvelLayoutSize::SizeMap OrvelLayoutSize::getDeviceSize(const base::DeviceProfile& screen)
{
    SizeMap sizes;
    for (const Row& row : kRows) {
        double offset = row.offsetOther;
        if (ScreenMode::isMode(screen, 1242, 2208))
            offset = row.offsetThreeTimes;
        else if (ScreenMode::isMode(screen, 750, 1334) || ScreenMode::isMode(screen, 1125, 2001))
            offset = row.offsetTwoTimes;
        // emplace keeps the first row when a key repeats.
        sizes.emplace(row.key, ScreenMode::scale(screen, row.value, offset, row.roundUp));
    }
    return sizes;
}

double OrvelLayoutSize::getSizeForKey(std::string_view key) const
{
    if (key.empty())
        return 0;
    auto it = m_sizeDic.find(key);
    return it == m_sizeDic.end() ? 0 : it->second;
}

double OrvelLayoutSize::sizeForKey(std::string_view key)
{
    auto state = AppState::current();
    if (!state || !state->autoLayoutSize)
        return 0;
    return state->autoLayoutSize->getSizeForKey(key);
}
