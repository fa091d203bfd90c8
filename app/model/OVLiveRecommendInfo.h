#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class OVLiveRecommendInfo;
using OVLiveRecommendInfoList = std::vector<std::shared_ptr<OVLiveRecommendInfo>>;

// One recommended live programme of the live tab's list. The API client empties the
// list before a first page, so later pages append.
class OVLiveRecommendInfo : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "OVLiveRecommendInfo";
    static store::EntityDescription entityDescription();

    OV_TEXT_ATTRIBUTE(itemId, setItemId)
    OV_TEXT_ATTRIBUTE(channelId, setChannelId)
    OV_TEXT_ATTRIBUTE(title, setTitle)
    OV_TEXT_ATTRIBUTE(image, setImage)
    OV_TEXT_ATTRIBUTE(channelName, setChannelName)
    OV_TEXT_ATTRIBUTE(channelDate, setChannelDate)
    OV_TEXT_ATTRIBUTE(status, setStatus)
    // The address the row opens.
    OV_TEXT_ATTRIBUTE(url, setUrl)
    // 0-based position across the pages since the last first page: the sort key.
    OV_INT_ATTRIBUTE(index, setIndex)
    OV_INT_ATTRIBUTE(lines, setLines)

    // Appends a page; the new rows, empty when none was kept. Saves.
    static OVLiveRecommendInfoList saveOVLiveRecommendInfo(const base::Value& items);
    static OVLiveRecommendInfoList getAllOVLiveRecommendInfo();
    // Before a first page.
    static void deleteAllOVLiveRecommendInfo();
    // The width of a recommendation title.
    static double titleWidth();
};
