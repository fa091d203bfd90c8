#pragma once

#include "platform/ui/gfx/Geometry.h"
#include "platform/ui/gfx/Font.h"

// What the account screens share: sizes that follow the main screen's current mode, and
// the colours of their texts and lines.
namespace AccountStyle {

// 18 points on a 1242×2208 mode, 17 on 750×1334 or 1125×2001, 16 otherwise and without a mode.
double fieldFontSize();
ui::Font fieldFont();
// 0.3 points on a 1242×2208 mode, 0.5 otherwise.
double hairline();
bool isThreeTimesScreen();
// A size of the layout-metrics table.
double metric(const char* key);

inline ui::Color rgb(int r, int g, int b)
{
    return ui::Color::rgba255(r, g, b);
}
inline ui::Color bodyText()
{
    return rgb(38, 38, 38);
}
inline ui::Color lineColor()
{
    return rgb(238, 238, 238);
}
inline ui::Color activeRed()
{
    return rgb(245, 67, 67);
}
inline ui::Color waitingGrey()
{
    return rgb(153, 153, 153);
}
inline ui::Color disabledGrey()
{
    return rgb(204, 204, 204);
}

} // namespace AccountStyle
