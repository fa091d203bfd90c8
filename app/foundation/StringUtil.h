#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/gfx/Geometry.h"

namespace ui {
class Font;
}

// Small text helpers.
namespace StringUtil {

bool isEmpty(std::string_view text);
// White space cut at both ends; line breaks stay.
std::string trim(std::string_view text);
// The text's 64-bit integer value as an unsigned number.
uint64_t numericValue(std::string_view text);
// Bounding size within the width, height unbounded, not rounded.
ui::Size suggestedSizeWithFont(std::string_view text, const ui::Font& font, double width);
// 40 lower-case hexadecimal digits of the SHA-1 of the UTF-8 bytes.
std::string sha1(std::string_view text);

} // namespace StringUtil
