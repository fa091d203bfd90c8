/*
 * Describes and stores the per-tab icon rows of a tab-bar skin. The entity lists the .def
 * attributes plus the link back to OVTabbarUpdate, and the address getters pick the 3x or 2x icons
 * by screen size. saveTabbarSubItem imports one row per known key, numbers it by tab, and returns
 * all five sorted or nothing.
 */
#include "app/model/OVTabbarSubItem.h"

#include <algorithm>

#include "app/model/OrvelDB.h"
#include "platform/base/DeviceProfile.h"

using store::AttributeType;

store::EntityDescription OVTabbarSubItem::entityDescription()
{
    store::EntityDescription e(kEntityName);
// Both macros expand each entry of the .def file into an attribute description on e.
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/OVTabbarSubItem.def"
    e.toOne("tabbarUpdateInfo", "OVTabbarUpdate", "subItems");
    e.objectClass<OVTabbarSubItem>();
    return e;
}

bool OVTabbarSubItem::isThreeX()
{
    const auto& profile = base::DeviceProfile::current();
    // Only this exact pixel size selects the 3x icons; every other screen uses the 2x ones.
    return profile.pixelWidth == 1242 && profile.pixelHeight == 2208;
}

std::string OVTabbarSubItem::selectedAddress() const
{
    return isThreeX() ? selected3x() : selected2x();
}

std::string OVTabbarSubItem::normalAddress() const
{
    return isThreeX() ? normal3x() : normal2x();
}

void OVTabbarSubItem::sortByIndexName(OVTabbarSubItemList& items)
{
    // indexName compares as text, so "10" would sort before "2"; with tabs "1" to "5" text order
    // matches tab order. stable_sort keeps equal names in their input order.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a->indexName() < b->indexName(); });
}

OVTabbarSubItemList OVTabbarSubItem::saveTabbarSubItem(const base::Value& iconArray)
{
    static const char* const kKeys[] = {"homeIcon", "newsIcon", "liveIcon", "subIcon", "myIcon"};
    OVTabbarSubItemList items;
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        const base::Value* icon = base::getObject(iconArray, kKeys[i]);
        if (!icon)
            continue;
        auto item = std::dynamic_pointer_cast<OVTabbarSubItem>(OrvelDB::context().importObject(kEntityName, *icon));
        if (!item)
            continue;
        // Only the addresses for the current screen's density are checked.
        if (item->selectedAddress().empty() || item->normalAddress().empty()) {
            // Left out of the skin, and not kept as a stray row either.
            OrvelDB::context().deleteObject(item);
            continue;
        }
        items.push_back(item);
        // The tab number comes from the key's position: "homeIcon" becomes "1" and "myIcon"
        // becomes "5".
        item->setIndexName(std::to_string(i + 1));
        // The store is saved after each item, so rows already stored stay stored even when a later
        // key fails.
        OrvelDB::save();
    }
    // Fewer than five usable items discards the returned list; rows already saved are not removed
    // here.
    if (items.size() != std::size(kKeys))
        return {};
    sortByIndexName(items);
    return items;
}
