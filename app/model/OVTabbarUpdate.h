#pragma once

#include <memory>
#include <string>

#include "app/model/EntityAccessors.h"
#include "app/model/OVTabbarSubItem.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

// A tab-bar skin sent by the server for a period: the band's colours and the icons of
// the five tabs. Stored by one start, shown from the next when complete and in its period.
class OVTabbarUpdate : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "OVTabbarUpdate";
    static store::EntityDescription entityDescription();

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/OVTabbarUpdate.def"
    // The five tabs' icons in tab order.
    OVTabbarSubItemList subItems() const
    {
        return getObjects<OVTabbarSubItem>("subItems");
    }
    void setSubItems(const OVTabbarSubItemList& items)
    {
        setObjects("subItems", items);
    }

    // Switch off: every stored skin goes and nothing comes back. Switch on: the skin is
    // stored, and returned once its five icons are usable.
    static std::shared_ptr<OVTabbarUpdate> saveTabbarUpdate(const base::Value& tarbar, bool isOnline);
    // The last stored skin with its items ordered by tab, or nothing.
    static std::shared_ptr<OVTabbarUpdate> getTabbarUpdateInfo();
    // Keeps only the last stored skin.
    static void deleteOldTabbarInfo();
    // Removes every stored skin and its items.
    static void deleteAllTabbarInfo();
};
