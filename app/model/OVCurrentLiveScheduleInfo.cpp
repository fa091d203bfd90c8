/*
 * Parses live programme replies through one shared field mapper. The current-programme reply
 * becomes lists keyed by channel, and a day bill becomes a flat list.
 */
#include "app/model/OVCurrentLiveScheduleInfo.h"

#include "app/foundation/StringVQValid.h"
#include "platform/base/Strings.h"

const JsonMapper<OVCurrentLiveScheduleInfo>& OVCurrentLiveScheduleInfo::jsonMapper()
{
    // The title is read with the short-text byte limit; the two times are read without one.
    static const auto mapper =
        JsonMapper<OVCurrentLiveScheduleInfo>()
            .text("programTitle", &OVCurrentLiveScheduleInfo::programTitle, base::limits::kMaxShortTextBytes)
            .text("startTime", &OVCurrentLiveScheduleInfo::startTime)
            .text("endTime", &OVCurrentLiveScheduleInfo::endTime);
    return mapper;
}

std::map<std::string, OVLiveScheduleList> OVCurrentLiveScheduleInfo::getCurrentChannelInfos(const base::Value& entries)
{
    std::map<std::string, OVLiveScheduleList> byChannel;
    if (!entries.is_array())
        return byChannel;
    for (const auto& entry : entries) {
        // Without an id the programmes cannot be told to any channel.
        std::string channelId = base::toLower(base::getString(entry, "channelId"));
        if (channelId.empty())
            continue;
        OVLiveScheduleList kept;
        // An entry without a schedule array still gets a key, with an empty list.
        if (const base::Value* schedule = base::getArray(entry, "schedule")) {
            for (auto& programme : JsonModel::modelsWithArray<OVCurrentLiveScheduleInfo>(*schedule))
                if (StringVQValid::isValid(programme->programTitle) && StringVQValid::isValid(programme->startTime))
                    kept.push_back(std::move(programme));
        }
        // Lower-casing makes "ABC" and "abc" the same key, so a later entry with either spelling
        // replaces the earlier entry's list.
        byChannel[channelId] = std::move(kept);
    }
    return byChannel;
}

OVLiveScheduleList OVCurrentLiveScheduleInfo::getChannelDayBillInfos(const base::Value& programmes)
{
    OVLiveScheduleList bill;
    if (!programmes.is_array())
        return bill;
    // Unlike the current-programme list, no element is filtered out here.
    for (const auto& element : programmes) {
        auto programme = std::make_shared<OVCurrentLiveScheduleInfo>();
        jsonMapper().fill(*programme, element);
        bill.push_back(std::move(programme));
    }
    return bill;
}
