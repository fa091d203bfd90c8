/*
 * Converts design values drawn on a 1242-pixel-wide canvas to points, either through ScreenMode
 * for the real device or with a fixed simulated screen for tests.
 */
#include <cmath>

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/ScreenMode.h"

double GeneralUtils::autoSaleUIWithValue(double value, double offset, bool isInt)
{
    return ScreenMode::scale(base::DeviceProfile::current(), value, offset, isInt);
}

double GeneralUtils::autoSaleUIWithValue(double value, double offset, bool isInt, const std::shared_ptr<base::Object>&)
{
    const base::DeviceProfile& p = base::DeviceProfile::current();
    double s = ScreenMode::isThreeTimes(p) ? 3 : 2;
    double m = std::min(s * p.pointWidth, s * p.pointHeight);
    // Example at scale 2 on a 375 × 667 point screen: m is 750, so a value of 100 with no offset
    // gives (750/1242 × 100)/2 ≈ 30.19, or 31 when rounded up.
    double r = ((m / 1242) * value + offset) / s;
    return isInt ? std::ceil(r) : r;
}

double GeneralUtils::autoSaleUIWithValueTest(double value, double offset, bool isInt, int deviceKind)
{
    double width = 0;
    double scale = 2;
    switch (deviceKind) {
    case 5: width = 640; break;
    case 6: width = 750; break;
    case 7:
        width = 1242;
        scale = 3;
        break;
    default: break;
    }
    double r = (width / 1242 * value + offset) / scale;
    return isInt ? std::ceil(r) : r;
}

void GeneralUtils::fontOffsetOff(double, double, double) { }
