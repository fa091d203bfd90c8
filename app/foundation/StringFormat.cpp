/*
 * Formats play times and the current date, decodes URL-encoded text, and measures text with the
 * current text measurer, rounding sizes up to whole points.
 */
#include "app/foundation/StringFormat.h"

#include "app/foundation/Printf.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormat.h"
#include "platform/base/UrlCoding.h"
#include "platform/ui/gfx/TextMeasurer.h"

#include <cmath>

namespace StringFormat {

std::string stringFormattedTimeFromSeconds(int64_t seconds)
{
    // Seconds are cut to int before formatting.
    int s = static_cast<int>(seconds);
    // 125 gives "02:05"; 3725 gives "01:02:05".
    if (s < 3600)
        return printfString("%02d:%02d", s / 60, s % 60);
    return printfString("%02d:%02d:%02d", s / 3600, (s % 3600) / 60, s % 60);
}

std::string stringFormattedTimeWithHourFromSeconds(int64_t seconds)
{
    int s = static_cast<int>(seconds);
    return printfString("%02d:%02d:%02d", s / 3600, (s % 3600) / 60, s % 60);
}

std::string stringFormattedDate()
{
    return base::formatDate(base::Clock::current().now(), "yyyy-MM-dd HH:mm:ss");
}

std::string urlDecodedString(std::string_view text)
{
    // "+" is read before the escapes are decoded, so an encoded plus stays a plus.
    return base::urlDecode(text, true).value_or("");
}

ui::Size sizeWithStringFont(std::string_view text, const ui::Font& font)
{
    ui::Size s = ui::TextMeasurer::current().singleLineSize(std::string(text), font);
    // A width of 12.2 becomes 13.
    return {std::ceil(s.width), std::ceil(s.height)};
}

ui::Size sizeWithStringFont(std::string_view text, const ui::Font& font, double width)
{
    ui::Size s = ui::TextMeasurer::current().boundingSize(std::string(text), font, {width, 0});
    return {std::ceil(s.width), std::ceil(s.height)};
}

} // namespace StringFormat
