#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class ADCount;
using ADCountList = std::vector<std::shared_ptr<ADCount>>;

// The show and click counter of one ad and kind ("info" for picture and text ads,
// "video" for pre-roll ads, which also sum the seconds played). The counters go out
// with the ad-count log at the next start-up.
class ADCount : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "ADCount";
    static store::EntityDescription entityDescription();

    static constexpr const char* kInfo = "info";
    static constexpr const char* kVideo = "video";

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/ADCount.def"

    // Counts one show or click; nothing for an empty ad id. Saves.
    static void saveAdCount(const std::string& adId, const std::string& info, const std::string& time, double totalTime,
                            bool isClick);
    static std::shared_ptr<ADCount> getAdCountWithId(const std::string& adId, const std::string& info);
    // Every counter in the order they were stored (what the ad-count log sends).
    static ADCountList getAllADCount();
    // After the ad-count log was sent: removes the counters and saves, so that they are
    // not sent again after an abnormal exit.
    static void deleteAllADCount();

    // "info,<id>,<shows>,<clicks>" or "<kind>,<id>,<shows>,<clicks>,<seconds>,<last play>".
    std::string getSessionString() const;
};
