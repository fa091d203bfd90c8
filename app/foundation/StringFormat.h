#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/gfx/Geometry.h"

namespace ui {
class Font;
}

// Time texts and URL decoding of texts.
namespace StringFormat {

// "mm:ss" below one hour, else "hh:mm:ss".
std::string stringFormattedTimeFromSeconds(int64_t seconds);
// Always "hh:mm:ss".
std::string stringFormattedTimeWithHourFromSeconds(int64_t seconds);
// Now as "yyyy-MM-dd HH:mm:ss".
std::string stringFormattedDate();
// Percent escapes decoded as UTF-8, a literal "+" read as a space; "" when the text
// cannot be decoded.
std::string urlDecodedString(std::string_view text);
// One-line size of the text in the font, each side rounded up.
ui::Size sizeWithStringFont(std::string_view text, const ui::Font& font);
// Bounding size within the width (height unbounded), each side rounded up.
ui::Size sizeWithStringFont(std::string_view text, const ui::Font& font, double width);

} // namespace StringFormat
