#pragma once

#include "platform/ui/gfx/Geometry.h"

namespace ui {

// How content of its own size is placed in a view's bounds.
enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// Where content of a size goes inside bounds for a content mode.
Rect contentModeRect(ContentMode mode, Size content, const Rect& bounds);

} // namespace ui
