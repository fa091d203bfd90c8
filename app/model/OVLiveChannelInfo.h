#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class OVLiveChannelInfo;
using OVLiveChannelInfoList = std::vector<std::shared_ptr<OVLiveChannelInfo>>;

// One live television channel with its stream addresses per definition. Seeded from
// the package list "LiveChannelInfo-V7" and replaced by every live-channel reply.
class OVLiveChannelInfo : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "OVLiveChannelInfo";
    static store::EntityDescription entityDescription();

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/OVLiveChannelInfo.def"

    // Replaces the stored channels with the reply's valid entries (ids lower-cased; a
    // channel given twice keeps its later entry). A reply without one valid entry is
    // refused and the stored channels stay. The rows made, in order; saves.
    static OVLiveChannelInfoList saveLiveChannelInfos(const base::Value& channels);
    // Stores the channels of the package list.
    static void initLocalLiveChannelInfo();
    // The channels by their position in the last saved list; empty when none.
    static OVLiveChannelInfoList getAllLiveChannels();
    static OVLiveChannelInfoList getRecommendLiveChannels();
    static std::shared_ptr<OVLiveChannelInfo> getLiveChannelInfo(const std::string& channelId);
    static std::shared_ptr<OVLiveChannelInfo> findLiveChannelInfoByTitle(const std::string& title);
    static std::shared_ptr<OVLiveChannelInfo> findLiveChannelInfoByChannelId(const std::string& channelId);
};
