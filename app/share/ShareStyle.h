#pragma once

#include <string>
#include <string_view>

#include "platform/ui/gfx/Geometry.h"

// One share target as the panel lists it and its views show it: the text under the icon
// and the name of the icon picture in the application package.
struct ShareItem {
    std::string platformName;
    std::string platformIcon;
    bool operator==(const ShareItem&) const = default;
};

// Sizes and fonts of the share screens that follow the phone's screen mode.
namespace ShareStyle {

// A size of the layout-metrics table.
double metric(std::string_view key);
bool isThreeTimes(); // a 1242×2208 screen mode
bool isTwoTimes(); // a 750×1334 or 1125×2001 screen mode
// 18 points on 1242×2208, 17 on 750×1334 and 1125×2001, 16 on any other mode.
double buttonFontSize();
// 0.33 on 1242×2208, 0.5 on any other mode.
double hairline();
ui::Color rgb(int r, int g, int b);

} // namespace ShareStyle
