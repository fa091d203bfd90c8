#pragma once

#include <string>

#include "app/model/EntityAccessors.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

// Which feed items the user opened in which channel during this run, so that the
// rows can show their titles as seen. Emptied at every start.
class OVGrayList : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "OVGrayList";
    static store::EntityDescription entityDescription();

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/OVGrayList.def"

    static void saveGrayWithInfoId(const std::string& infoId, const std::string& channelId);
    static bool getGrayWithInfoId(const std::string& infoId, const std::string& channelId);
    // Start-up clean-up; left for the next save.
    static void deleteAllGrayList();
};
