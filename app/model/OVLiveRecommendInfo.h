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

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/OVLiveRecommendInfo.def"

    // Appends a page; the new rows, empty when none was kept. Saves.
    static OVLiveRecommendInfoList saveOVLiveRecommendInfo(const base::Value& items);
    static OVLiveRecommendInfoList getAllOVLiveRecommendInfo();
    // Before a first page.
    static void deleteAllOVLiveRecommendInfo();
    // The width of a recommendation title.
    static double titleWidth();
};
