#include "app/model/TitleLineCount.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ScreenMode.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/gfx/Font.h"

namespace TitleLineCount {

namespace {

// One code point at text[i] and its length in bytes; a byte that starts no valid
// sequence reads as U+FFFD on its own, as the platform's UTF-16 counting reads it.
std::pair<char32_t, size_t> decodeAt(std::string_view text, size_t i)
{
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    if (c < 0x80)
        return {c, 1};
    size_t need = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
    constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (need == 0 || i + need >= text.size())
        return {0xFFFD, 1};
    char32_t cp = c & (0x7F >> (need + 1));
    for (size_t k = 1; k <= need; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return {0xFFFD, 1};
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < kLeast[need] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {0xFFFD, 1};
    return {cp, need + 1};
}

// Ideographs, kana, Hangul syllables and full-width forms: a font-size wide each.
bool isFullWidth(char32_t c)
{
    return (c >= 0x3001 && c <= 0x3029) || (c >= 0x3030 && c <= 0x303E) || (c >= 0x3041 && c <= 0x3096)
        || (c >= 0x309B && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF)
        || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF01 && c <= 0xFF60)
        || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

} // namespace

float fontSize()
{
    const base::DeviceProfile& screen = base::DeviceProfile::current();
    if (ScreenMode::isThreeTimes(screen))
        return 18;
    if (ScreenMode::isMode(screen, 750, 1334) || ScreenMode::isMode(screen, 1125, 2001))
        return 17;
    return 16;
}

bool takesRoom(char32_t c)
{
    return (c > 0x20 && c < 0x7F) || isFullWidth(c);
}

double screenWidth()
{
    const base::DeviceProfile& screen = base::DeviceProfile::current();
    return std::min(screen.pointWidth, screen.pointHeight);
}

double titleWidth(Layout layout)
{
    double left = OrvelLayoutSize::sizeForKey("Common_left_offset");
    if (layout == Layout::FullWidth)
        return screenWidth() - 2 * left;
    double padding = ScreenMode::isThreeTimes(base::DeviceProfile::current())
        ? OrvelLayoutSize::sizeForKey("NormalCell_title_padding")
        : 13;
    return screenWidth() - padding - 2 * left - OrvelLayoutSize::sizeForKey("NormalCell_pic_width");
}

int count(std::string_view title, Layout layout)
{
    return countForWidth(title, titleWidth(layout));
}

size_t measuredLength(double width)
{
    double perLine = std::max(width, 1.0) / (kNarrowestAdvance * fontSize());
    double units = std::ceil((kMostLinesShown + 1) * perLine);
    return std::min(kMeasuredLength, static_cast<size_t>(units));
}

int layoutLines(std::string_view text, double width)
{
    ui::Font font = GeneralUtils::getSystemFontWith(fontSize(), true);
    return GeneralUtils::getTextLineNumberWithFont(font, static_cast<float>(width), std::numeric_limits<float>::max(),
                                                   text);
}

int countForWidth(std::string_view title, double width)
{
    const size_t limit = measuredLength(width);
    const double em = fontSize();
    // One line more than a row shows: as much as `limit` characters that take room surely
    // fill (unless the limit cut it short), and the first slice's goal by a guess of widths.
    const double overflow = (kMostLinesShown + 1) * width;
    const bool limitOverflows = static_cast<double>(limit) * kNarrowestAdvance * em >= overflow;
    size_t units = 0, roomy = 0;
    size_t limitEnd = 0; // bytes of the first `limit` units
    size_t sliceEnd = std::string_view::npos;
    double guess = 0;
    for (size_t i = 0; i < title.size() && units < 2 * limit;) {
        auto [c, bytes] = decodeAt(title, i);
        units += c > 0xFFFF ? 2 : 1;
        i += bytes;
        if (units <= limit)
            limitEnd = i;
        if (takesRoom(c) && ++roomy >= limit && limitOverflows)
            return kMostLinesShown + 1;
        guess += isFullWidth(c) ? em : em / 2;
        if (sliceEnd == std::string_view::npos && guess >= overflow)
            sliceEnd = i;
    }
    size_t end = std::min(sliceEnd, limitEnd);
    while (true) {
        int lines = layoutLines(title.substr(0, end), width);
        if (end >= limitEnd || lines > kMostLinesShown)
            return lines;
        // still within the row: twice as much, cut at the next character's start
        end = std::min(2 * end, limitEnd);
        while (end < limitEnd && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80)
            ++end;
    }
}

} // namespace TitleLineCount
