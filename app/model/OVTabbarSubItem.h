#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class OVTabbarSubItem;
using OVTabbarSubItemList = std::vector<std::shared_ptr<OVTabbarSubItem>>;

// The icons of one tab of a server-sent tab-bar skin.
class OVTabbarSubItem : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "OVTabbarSubItem";
    static store::EntityDescription entityDescription();

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/OVTabbarSubItem.def"

    // True on a screen whose mode is exactly 1242 by 2208 pixels (the 3x icons).
    static bool isThreeX();
    // The selected and the unselected icon for the screen's density.
    std::string selectedAddress() const;
    std::string normalAddress() const;

    // Stores the icons of "homeIcon", "newsIcon", "liveIcon", "subIcon" and "myIcon" (tabs
    // "1" to "5"); an entry that is not a dictionary or lacks an address for the screen's
    // density is left out. The five items sorted by tab, or nothing when fewer are usable.
    static OVTabbarSubItemList saveTabbarSubItem(const base::Value& iconArray);
    // Sorted by indexName as text.
    static void sortByIndexName(OVTabbarSubItemList& items);
};
