#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/gfx/Geometry.h"

// Colours from hexadecimal texts and 8-bit components, and the theme colours of the
// paged channel menu.
namespace ColorUtil {

// "#RGB", "#RRGGBB", with an alpha first in "#ARGB" and "#AARRGGBB"; "#" optional.
// Nothing for the empty text; white for any other length.
std::optional<ui::Color> colorWithHexString(std::string_view hex);
std::optional<ui::Color> colorWithHexString(std::string_view hex, double alpha);
ui::Color colorWith8BitRed(int red, int green, int blue, double alpha = 1);
// "#RGB" to "#RRGGBB"; any other text unchanged.
std::string hexStringTransformFromThreeCharacters(std::string_view hex);
unsigned hexValueToUnsigned(std::string_view hex);

ui::Color getVTSeparatorColor();
ui::Color getVTSliderColor();
ui::Color getVTSliderBGColor();
ui::Color getVTItemColor();
ui::Color getVTItemSelectColor();
ui::Color getVTEditBtnColor();
ui::Color getVTEditBtnHeightlightColor();
ui::Color getMainColor();
ui::Color getMainTextColor();
ui::Color getViewBackGroundColor();
ui::Color getVTHeaderViewColor();

} // namespace ColorUtil
