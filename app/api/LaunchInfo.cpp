/*
 * Keeps the launch reply in a process-wide instance and decides from it whether the channel entry
 * shows a red dot. saveLaunchInfo overwrites every field on each call, so a key missing from a
 * later reply clears the earlier value. The red-dot check compares the stored stamp with the
 * setting "channelUpdate" and reads channelStatus through textBoolValue.
 */
#include "app/api/LaunchInfo.h"
#include "platform/base/Json.h"

#include <mutex>

#include "platform/base/Settings.h"

std::shared_ptr<LaunchInfo> LaunchInfo::sharedInstance()
{
    static std::once_flag once;
    static std::shared_ptr<LaunchInfo> instance;
    // call_once creates the instance only once, even when the first calls race.
    std::call_once(once, [] { instance = std::make_shared<LaunchInfo>(); });
    return instance;
}

void LaunchInfo::saveLaunchInfo(const base::Value& reply)
{
    serverDate = base::getOptString(reply, "date");
    serverTime = base::getOptString(reply, "systemTime");
    serverWeek = base::getOptString(reply, "day");
    channelUpdate = base::getOptString(reply, "channelUpdate");
    liveTypeUpdate = base::getOptString(reply, "liveUpdate");
    channelStatus = base::getOptString(reply, "channelStatus");
    myMediaUpdate = base::getOptString(reply, "myMediaUpdate");
    // The list is cleared first, so hot words from an earlier reply do not remain.
    hotwords.clear();
    if (const base::Value* words = base::getArray(reply, "hotwords")) {
        for (const auto& word : *words) {
            // Numbers are kept as text; other kinds of element are skipped.
            if (word.is_string() || word.is_number())
                hotwords.push_back(base::asString(word));
        }
    }
    // Missing, null or empty counts as under review; so does any text but "0".
    auto review = base::getOptString(reply, "inreview");
    isInReview = !review || review->empty() || *review != "0";
}

bool LaunchInfo::channelUpdateShowRedDotOrNot()
{
    auto info = sharedInstance();
    // With no stamp, there is no dot, whatever the status says.
    if (!info->channelUpdate || info->channelUpdate->empty())
        return false;
    // A stamp equal to the one the user last saw gives no dot.
    if (*info->channelUpdate == base::Settings::standard().getString("channelUpdate"))
        return false;
    return textBoolValue(info->channelStatus.value_or(""));
}

bool textBoolValue(const std::string& text)
{
    // Examples: " +007" skips the space, the sign and the zeros, and '7' gives true. "-0" runs out
    // of characters and gives false. "yes" gives true, "no" gives false.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    while (i < text.size() && text[i] == '0')
        ++i;
    if (i >= text.size())
        return false;
    char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}
