#include "app/live/LivePublisherTime.h"

#include "platform/base/DateFormat.h"
#include "platform/base/Value.h"

double LivePublisherTime::secondsOf(std::string_view text)
{
    if (text.empty())
        return 0;
    const char* pattern = text.find('-') != std::string_view::npos ? "yyyy-MM-dd HH:mm:ss" : "yyyy/MM/dd HH:mm:ss";
    // read as a UTC wall clock, then moved back by the publisher's offset
    if (auto wall = base::parseDate(text, pattern, "UTC"))
        return *wall - kOffset;
    const double number = base::doubleValue(text);
    return number > 1e8 ? number : 0;
}

std::string LivePublisherTime::weekdayName(double seconds)
{
    return base::formatDate(seconds + kOffset, "EEE", "UTC");
}
