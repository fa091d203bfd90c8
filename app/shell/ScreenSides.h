#pragma once

#include <algorithm>

#include "platform/ui/Screen.h"

// The shorter and the longer side of the main screen in points: the portrait screens lay
// themselves out on them whatever the device's orientation.
struct ScreenSides {
    double shorter;
    double longer;

    static ScreenSides main()
    {
        const ui::Rect bounds = ui::Screen::main().bounds();
        return {std::min(bounds.width(), bounds.height()), std::max(bounds.width(), bounds.height())};
    }
};

// The 1242×2208 screen mode, which has its own sizes and pictures.
inline bool isLargeScreenMode()
{
    return ui::Screen::main().hasPixelMode("1242x2208");
}
