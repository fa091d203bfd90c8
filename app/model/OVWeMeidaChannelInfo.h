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

    OV_TEXT_ATTRIBUTE(name, setName)
    OV_TEXT_ATTRIBUTE(weMediaCid, setWeMediaCid)
    // 1-based position in the last reply: the sort key.
    OV_INT_ATTRIBUTE(infoId, setInfoId)

    // Replaces the categories with the reply's; the new rows. Saves.
    static OVWeMeidaChannelInfoList saveWeMeidaChannelInfo(const base::Value& categories);
    static OVWeMeidaChannelInfoList getWeMediaChannelInfo();
};
