/*
 * Stores the server's tab-bar skin and reads it back. saveTabbarUpdate either wipes every skin
 * when switched off, or trims old skins down to the last one and then imports the new skin with
 * its five icon rows. getTabbarUpdateInfo returns the last stored skin with its icons sorted by
 * tab.
 */
#include "app/model/OVTabbarUpdate.h"
#include "platform/base/Json.h"

#include "app/model/OrvelDB.h"

using store::AttributeType;

store::EntityDescription OVTabbarUpdate::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/OVTabbarUpdate.def"
    // This is the inverse of OVTabbarSubItem's "tabbarUpdateInfo" link.
    e.toMany("subItems", "OVTabbarSubItem", "tabbarUpdateInfo");
    e.objectClass<OVTabbarUpdate>();
    return e;
}

std::shared_ptr<OVTabbarUpdate> OVTabbarUpdate::saveTabbarUpdate(const base::Value& tarbar, bool isOnline)
{
    if (!isOnline) {
        // When switched off, rows of both entities are truncated and saved, and nullptr tells the
        // caller there is no skin.
        deleteAllTabbarInfo();
        return nullptr;
    }
    // The trim runs before the import, so the skin it keeps is the previous one, and the new skin
    // is added beside it.
    deleteOldTabbarInfo();
    auto skin = std::dynamic_pointer_cast<OVTabbarUpdate>(OrvelDB::context().importObject(kEntityName, tarbar));
    if (!skin)
        return nullptr;
    const base::Value* icons = base::getObject(tarbar, "iconArray");
    // Five icon entries are required here, and saveTabbarSubItem checks again that all five items
    // were usable.
    if (icons && icons->size() == 5) {
        auto items = OVTabbarSubItem::saveTabbarSubItem(*icons);
        if (items.size() == 5) {
            skin->setSubItems(items);
            OrvelDB::save();
            return skin;
        }
    }
    // Kept without items: the next start reads it back and finds it incomplete.
    OrvelDB::save();
    return nullptr;
}

std::shared_ptr<OVTabbarUpdate> OVTabbarUpdate::getTabbarUpdateInfo()
{
    const auto skins = OrvelDB::context().findAll(kEntityName);
    if (skins.empty())
        return nullptr;
    // The last row found is taken as the skin to show.
    auto skin = std::dynamic_pointer_cast<OVTabbarUpdate>(skins.back());
    if (!skin)
        return nullptr;
    auto items = skin->subItems();
    // The relation is read, sorted by tab number and set again, so callers get tabs "1" to "5" in
    // order.
    OVTabbarSubItem::sortByIndexName(items);
    skin->setSubItems(items);
    return skin;
}

void OVTabbarUpdate::deleteOldTabbarInfo()
{
    const auto skins = store::castAll<OVTabbarUpdate>(OrvelDB::context().findAll(kEntityName));
    if (skins.size() < 2)
        return;
    // Every skin but the last loses its icon rows and then itself; with three skins, those at
    // positions 0 and 1 go and the one at 2 stays.
    for (size_t i = 0; i + 1 < skins.size(); ++i) {
        for (const auto& item : skins[i]->subItems())
            OrvelDB::context().deleteObject(item);
        OrvelDB::context().deleteObject(skins[i]);
        OrvelDB::save();
    }
}

void OVTabbarUpdate::deleteAllTabbarInfo()
{
    // Item rows are truncated before the skins that link to them.
    OrvelDB::context().truncate(OVTabbarSubItem::kEntityName);
    OrvelDB::context().truncate(kEntityName);
    OrvelDB::save();
}
