/*
 * Stores channel plays as push-tag counts under the kind "SP" or "PSP" through PushTag, and reads
 * a tag back by asking PushTag for the channel of that kind that passed a threshold. The threshold
 * comes from the matching configure object of iPhoneConfigure. setVideoTag normalises the path
 * with getChannelID before saving, and the getters add the kind as a prefix. cleanSP and cleanPSP
 * delete every count of one kind.
 */
#include "app/stats/PushVideoTag.h"

#include <vector>

#include "app/api/iPhoneConfigure.h"
#include "app/foundation/DeviceInfo.h"
#include "app/model/PushTag.h"
#include "platform/base/Clock.h"

namespace {

// Used only when the configure object is absent.
constexpr int32_t kDefaultThreshold = 5;

// A present configure supplies its funCode as the threshold, whatever value it holds.
int32_t threshold(const std::shared_ptr<Configure>& configure)
{
    return configure ? configure->funCode : kDefaultThreshold;
}

// Empty parts are kept: "a--b" on '-' gives "a", "", "b", a trailing separator gives a trailing
// "", and "" gives one empty part.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

} // namespace

void PushVideoTag::setVideoTag(const std::string& channelPath, bool isPush)
{
    if (channelPath.empty())
        return;
    // The kind string is chosen by isPush, and the time of the play comes from the shared clock.
    PushTag::savePushTagInfo(getChannelID(channelPath), isPush ? "PSP" : "SP", base::Clock::current().now(), 1);
}

std::string PushVideoTag::getPushSPTag()
{
    // PushTag returns an empty id when no channel qualifies, and no prefix is added then.
    const std::string id = PushTag::getPushTag("SP", threshold(iPhoneConfigure::shareInstance()->SPConfigure));
    return id.empty() ? "" : "SP:" + id;
}

std::string PushVideoTag::getPushPSPTag()
{
    const std::string id = PushTag::getPushTag("PSP", threshold(iPhoneConfigure::shareInstance()->PSPConfigure));
    return id.empty() ? "" : "PSP:" + id;
}

std::string PushVideoTag::getPublishID()
{
    return "C:" + DeviceInfo::GetPublishID();
}

std::string PushVideoTag::getDev()
{
    return "D:apple";
}

void PushVideoTag::cleanSP()
{
    PushTag::deleteAllLogModel("SP");
}

void PushVideoTag::cleanPSP()
{
    PushTag::deleteAllLogModel("PSP");
}

std::string PushVideoTag::getChannelID(const std::string& channelPath)
{
    if (channelPath.empty())
        return "";
    // A single dash anywhere makes '-' the only separator, so "news-sports_ball" splits into
    // "news" and "sports_ball" and gives "news_sports_ball".
    const auto parts = split(channelPath, channelPath.find('-') != std::string::npos ? '-' : '_');
    if (parts.size() < 2)
        return "";
    if (parts.size() == 2)
        return parts[0] + "_" + parts[1];
    // The first part is the top channel; the id is made of the parts below it. Empty
    // parts (a doubled or trailing separator) are left out.
    std::string id = parts[1];
    // For example, "a_b__c" splits into "a", "b", "", "c" and gives "b_c".
    for (size_t i = 2; i < parts.size(); ++i)
        if (!parts[i].empty())
            id += "_" + parts[i];
    return id;
}
