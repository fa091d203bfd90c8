#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/model/JsonMapper.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

class OVCurrentLiveScheduleInfo;
using OVLiveScheduleList = std::vector<std::shared_ptr<OVCurrentLiveScheduleInfo>>;

// One programme of a live channel. Times read "yyyy-MM-dd HH:mm:ss".
class OVCurrentLiveScheduleInfo : public base::Object {
public:
    static const JsonMapper<OVCurrentLiveScheduleInfo>& jsonMapper();

    // The programmes now on air by lower-cased channel id, from the entries of the
    // current-programme reply; a programme without title or start is left out, an
    // entry without a channel id is skipped. Empty for an absent or empty list.
    static std::map<std::string, OVLiveScheduleList> getCurrentChannelInfos(const base::Value& entries);
    // One channel's day bill in reply order; empty for an absent or empty list.
    static OVLiveScheduleList getChannelDayBillInfos(const base::Value& programmes);

    std::string programTitle;
    std::string startTime;
    std::string endTime;
};
