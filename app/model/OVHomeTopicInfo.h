#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class OVHomeTopicInfo;
using OVHomeTopicInfoList = std::vector<std::shared_ptr<OVHomeTopicInfo>>;

// One topic of a topic channel's page: a header row (the carousel) or a body row (the
// list below it). The stored rows are also the channel's offline copy.
class OVHomeTopicInfo : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "OVHomeTopicInfo";
    static store::EntityDescription entityDescription();

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/OVHomeTopicInfo.def"

    // One part (header or body) of a topic-list page by refresh kind: 0 and 1 replace
    // the part, 2 appends. Kinds 0 and 1 give the new rows; kind 2 the earlier rows
    // followed (for the body) by the new ones. Saves.
    static OVHomeTopicInfoList saveTopicInfo(const base::Value& items, unsigned refreshType,
                                             const std::string& channelId, const std::string& showType, bool isHeader);
    // Stores the page's new and acceptable items and returns them. Does not save.
    static OVHomeTopicInfoList saveInfoWithArray(const base::Value& items, unsigned refreshType,
                                                 const std::string& channelId, const std::string& showType,
                                                 bool isHeader);
    // The channel's rows of a part by save time; empty for an empty channel id.
    static OVHomeTopicInfoList getBodyListWithChannelId(const std::string& channelId, const std::string& showType);
    static OVHomeTopicInfoList getHeaderListWithChannelId(const std::string& channelId, const std::string& showType);
    // True when the item is stored in that part of the channel (saved or not), and when
    // the channel or item id is empty.
    static bool findDateWithChannelId(const std::string& channelId, const std::string& itemId, bool isHeader);
    static void deleteDataWithChannelId(const std::string& channelId, bool isHeader);
    static void deleteAllDataWithChannelId(const std::string& channelId);
};
