/*
 * Shortens keywords by their UTF-16 length against kShownKeywordUnits, and tells whether a title
 * is long enough to have been shortened.
 */
#include "app/search/SearchLook.h"

#include "platform/base/Strings.h"

namespace SearchLook {

std::string shownKeyword(std::string_view keyword)
{
    if (base::utf16Length(keyword) <= kShownKeywordUnits)
        return std::string(keyword);
    return base::utf16Substr(keyword, 0, kShownKeywordUnits) + "...";
}

bool isShortenedTitle(std::string_view title)
{
    // A 10-unit keyword shows as 8 units plus the dots, 11 units, which counts as shortened; an
    // 8-unit title does not.
    return base::utf16Length(title) > kShownKeywordUnits;
}

} // namespace SearchLook
