#pragma once

#include "platform/ui/gfx/Geometry.h"
#include "platform/ui/gfx/Font.h"

// What the user-centre views share: the screen's sides, sizes that follow the main
// screen's current mode, the layout table's sizes and the user centre's colours.
namespace MineStyle {

// The shorter and the longer side of the main screen in points.
double screenWidth();
double screenHeight();
// The 1242×2208 mode.
bool isPlus();
// 0.3 points on the 1242×2208 mode, 0.5 otherwise.
double hairline();
// 18 points on 1242×2208, 17 on 750×1334 or 1125×2001, 16 otherwise.
double rowTextSize();
// A size of the layout-metrics table (0 for a key it does not hold).
double metric(const char* key);

inline ui::Color rgb(int r, int g, int b)
{
    return ui::Color::rgba255(r, g, b);
}
inline ui::Color mainText()
{
    return rgb(38, 38, 38);
}
inline ui::Color secondaryText()
{
    return rgb(153, 153, 153);
}
inline ui::Color counterText()
{
    return rgb(99, 99, 99);
}
inline ui::Color hairlineColor()
{
    return rgb(226, 226, 226);
}
inline ui::Color pageBackground()
{
    return rgb(238, 238, 238);
}
inline ui::Color accentRed()
{
    return rgb(245, 67, 67);
}

} // namespace MineStyle
