#pragma once

#include "platform/ui/gfx/Geometry.h"

// The channel editors' fixed sizes, in points, by screen class. The class follows the main
// screen's pixel mode each time it is asked: 1242x2208 is large, 750x1334 and 1125x2001 are
// medium, any other mode (or none) is small. These are constants of the editors, not keys of
// the layout table.
enum class ChScreenClass { Large, Medium, Small };

struct ChMetrics {
    ChScreenClass screenClass;
    // the grid: gap (margins and spacing), tile width and height
    double g, W, H;
    // the tile: dragged width, hot mark size, badge side and top, fonts, hot-mark radius
    double P, hotW, hotH, badge, badgeY, titleFont, hotFont, hotRadius;
    // the dragged tile: size, centre from the picked tile's origin, radii held and released
    ui::Size dragSize;
    ui::Point dragOffset;
    double dragRadius, releaseRadius;
    // the editor layout
    double labelTitleFont, titleX, titleY, promptFont, promptX, editFont, editExtra, editInset, editMargin;
    double separatorGap, gridInset, gridTop, recTitleGap, noRecommendFont, noRecommendHeight;
};

ChScreenClass chScreenClass();
// The sizes of the screen class now.
const ChMetrics& chMetrics();
const ChMetrics& chMetrics(ChScreenClass screenClass);
