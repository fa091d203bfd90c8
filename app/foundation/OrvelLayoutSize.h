#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/DeviceProfile.h"
#include "platform/base/Object.h"

// The layout-metrics table: every built-in row converted once to points for the
// screen as it is when the table is made. Screens look sizes up by key.
class OrvelLayoutSize : public base::Object {
public:
    using SizeMap = std::map<std::string, double, std::less<>>;

    // One built-in row: design value on the 1242-pixel canvas, round-up flag and the
    // offset in device pixels on the three-times mode, on 750×1334 or 1125×2001, elsewhere.
    struct Row {
        const char* key;
        double value;
        bool roundUp;
        double offsetThreeTimes;
        double offsetTwoTimes;
        double offsetOther;
    };

    // Converts every row for the current screen.
    OrvelLayoutSize();
    explicit OrvelLayoutSize(const base::DeviceProfile& screen);

    const SizeMap& sizeDic() const { return m_sizeDic; }
    void setSizeDic(SizeMap sizeDic) { m_sizeDic = std::move(sizeDic); }
    // Points for a key; 0 for an empty key or one the table does not hold.
    double getSizeForKey(std::string_view key) const;

    static SizeMap getDeviceSize(const base::DeviceProfile& screen);
    static std::span<const Row> rows();

    // The lookup every screen makes: through the state holder's table, 0 while
    // there is no table yet.
    static double sizeForKey(std::string_view key);

private:
    SizeMap m_sizeDic;
};
