#pragma once

#include <string>

#include "app/stats/LogItem.h"
#include "platform/base/Object.h"

// Values of a continuous-play record ("continuesplay").
class OVPlayContinueLog : public base::Object {
public:
    std::string editorChannelId;
    std::string type; // where the continuous play ran ("picPlayer" for the feed's list player)
    std::string num; // number of items played
    std::string dur; // seconds, as text
    std::string chid; // channel path

    void initData() { editorChannelId = type = num = dur = chid = ""; }
    // Fills the record from the item that played (by its class) and the run's values.
    void setContinueInfoWithWithVideo(const LogItem& video, const std::string& playType, const std::string& seconds,
                                      const std::string& count);
};
