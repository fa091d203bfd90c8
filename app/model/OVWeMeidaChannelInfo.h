#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class OVWeMeidaChannelInfo;
using OVWeMeidaChannelInfoList = std::vector<std::shared_ptr<OVWeMeidaChannelInfo>>;

// One self-media category of the all-subscriptions screen.
class OVWeMeidaChannelInfo : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "OVWeMeidaChannelInfo";
    static store::EntityDescription entityDescription();

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/OVWeMeidaChannelInfo.def"

    // Replaces the categories with the reply's; the new rows. Saves.
    static OVWeMeidaChannelInfoList saveWeMeidaChannelInfo(const base::Value& categories);
    static OVWeMeidaChannelInfoList getWeMediaChannelInfo();
};
