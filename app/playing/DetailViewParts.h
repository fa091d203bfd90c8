#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/gfx/Font.h"
#include "platform/ui/gfx/Geometry.h"

namespace ui {
class Button;
}

// What the detail page's small views share: layout metrics, the screen classes their
// sizes follow and the transparent buttons they lay over their parts.
namespace DetailViewParts {

// A layout-metrics value in points.
double key(std::string_view name);
// 1242 × 2208 is large; 750 × 1334 and 1125 × 2001 middle; any other mode (or none) small.
bool isLarge();
double bySize(double large, double middle, double small);
// The shorter side of the main screen.
double screenWidth();

// The named face the comment row sets its texts in (a free substitute on this machine).
ui::Font avenirMedium(double size);

// A plain button with no title and no image on a clear background: a tap area.
std::shared_ptr<ui::Button> tapArea();

ui::Color rgb(int r, int g, int b);

} // namespace DetailViewParts
