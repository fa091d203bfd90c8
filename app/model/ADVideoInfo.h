#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/model/EntityAccessors.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

// One pre-roll video ad of the video-ad server's reply, queued by the video-ad context.
class ADVideoInfo : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "ADVideoInfo";
    static store::EntityDescription entityDescription();

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/ADVideoInfo.def"

    // One ad of the reply (a dictionary holding "data") for a unit; nothing for anything
    // but a dictionary. Not saved.
    static std::shared_ptr<ADVideoInfo> saveADVideoInfo(const base::Value& ad, const std::string& unitId);

    // Kept with the row object, not stored.
    double duration = 0;
    bool isSendLogMiddle = false;
    bool isSendLogEnd = false;
    uint64_t sequence = 0;
    // 2 for "sponsorhead", 1 for "head", 0 otherwise.
    int style() const;
};
