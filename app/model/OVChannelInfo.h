#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class OVChannelInfo;
using OVChannelInfoList = std::vector<std::shared_ptr<OVChannelInfo>>;

// The home tab's video channels: those in the user's channel bar (isOrder 1, by
// sortedIndex), the recommended ones the user may add, and the "more" channels
// (channelLevel 1, by moreIndex). Seeded from the package list "channelInfo-V7" and
// merged with the server's lists; once the user edited the bar ("hadedited") the
// merges keep the user's choice and order.
class OVChannelInfo : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "OVChannelInfo";
    static store::EntityDescription entityDescription();

    // Settings keys.
    static constexpr const char* kHadEditedKey = "hadedited";
    static constexpr const char* kInitLocalKey = "initlocal";

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/OVChannelInfo.def"

    // Stores the built-in channels unless they are stored already.
    static void initOVChannelInfoOnlyOnce();
    static OVChannelInfoList saveLocalChannelsInfo(const base::Value& list);
    // Empty for an absent or empty list (nothing changes then).
    static OVChannelInfoList saveOvChannelInfo(const base::Value& list, bool isRecommend);
    static OVChannelInfoList dealWithRecommendTypeChannelsInfo(const base::Value& list);
    static OVChannelInfoList dealWithMoreTypeChannelsInfo(const base::Value& list);
    // Renumbers the recommended channels outside the bar, new ones first; not saved.
    static void sortedUnOrderedChannels();

    static OVChannelInfoList getRecommendChannels();
    // The bar, in order (without channel "28" in review, without "vr" channels on a low-end phone).
    static OVChannelInfoList getOrderedChannedls();
    // The recommended channels the user may add, in order, with the same filter.
    static OVChannelInfoList getUnOrderedChannels();
    static OVChannelInfoList getMoreChannelsInfo();
    static OVChannelInfoList getMoreUnOrderChannelsInfo();
    static std::shared_ptr<OVChannelInfo> getChannelInfoByChannelId(const std::string& channelId);
};
