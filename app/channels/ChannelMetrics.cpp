/*
 * Picks the editors' size table from the main screen's pixel mode. Every call checks the screen
 * again, so nothing is cached.
 */
#include "app/channels/ChannelMetrics.h"

#include "platform/ui/Screen.h"

namespace {

// clang-format off
const ChMetrics kLarge{ChScreenClass::Large, 15, 116, 39,
                       145, 27, 15, 20, -7, 17, 10, 3,
                       {145, 49}, {58, 19}, 24.5, 19.5,
                       17, 17, 80.0 / 3, 14, 100, 15, 18, 9, 9,
                       9, 3, 2, 17.5, 17, 19};
// These are positional aggregates: the values follow the field order of ChMetrics, so a field
// added or moved there shifts every later value. Gap, tile width and height come first (medium:
// 14, 105, 35).
const ChMetrics kMedium{ChScreenClass::Medium, 14, 105, 35,
                        131, 24, 13, 18, -6, 16, 9, 2,
                        {131, 44}, {52, 17}, 22, 17.5,
                        16, 16, 16, 13, 97, 14, 16, 8, 8,
                        8, 2, 2, 16, 16, 18};
const ChMetrics kSmall{ChScreenClass::Small, 12, 90, 30,
                       112, 21, 12, 16, -6, 14, 7, 2,
                       {112, 43}, {45, 15}, 21.5, 15,
                       14, 13, 5, 10, 93, 12, 16, 8, 5,
                       8, 1, 4, 18, 14, 16};
// clang-format on

} // namespace

ChScreenClass chScreenClass()
{
    const ui::Screen& screen = ui::Screen::main();
    // The large mode is tested first, so a screen that reports several modes gets the first class
    // that matches.
    if (screen.hasPixelMode("1242x2208"))
        return ChScreenClass::Large;
    if (screen.hasPixelMode("750x1334") || screen.hasPixelMode("1125x2001"))
        return ChScreenClass::Medium;
    return ChScreenClass::Small;
}

const ChMetrics& chMetrics(ChScreenClass screenClass)
{
    switch (screenClass) {
    case ChScreenClass::Large: return kLarge;
    case ChScreenClass::Medium: return kMedium;
    // Small breaks out to the shared return, which also answers any value outside the three
    // classes.
    case ChScreenClass::Small: break;
    }
    return kSmall;
}

const ChMetrics& chMetrics()
{
    return chMetrics(chScreenClass());
}
