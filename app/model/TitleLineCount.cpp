#include "app/model/TitleLineCount.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ScreenMode.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Strings.h"
#include "platform/ui/gfx/Font.h"

namespace TitleLineCount {

namespace {

float fontSize()
{
    const base::DeviceProfile& screen = base::DeviceProfile::current();
    if (ScreenMode::isThreeTimes(screen))
        return 18;
    if (ScreenMode::isMode(screen, 750, 1334) || ScreenMode::isMode(screen, 1125, 2001))
        return 17;
    return 16;
}

} // namespace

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

int countForWidth(std::string_view title, double width)
{
    ui::Font font = GeneralUtils::getSystemFontWith(fontSize(), true);
    size_t length = measuredLength(width);
    // Cheap test first: a title of at most `length` bytes has no more units than that.
    std::string_view prefix = title;
    std::string cut;
    if (title.size() > length) {
        cut = base::utf16Substr(title, 0, length);
        prefix = cut;
    }
    return GeneralUtils::getTextLineNumberWithFont(font, static_cast<float>(width), std::numeric_limits<float>::max(),
                                                   prefix);
}

} // namespace TitleLineCount
