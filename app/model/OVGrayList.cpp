/*
 * Keeps a record of opened feed items as store rows keyed by item id and channel id. Saving
 * replaces any row for the pair and saves at once, a lookup counts matching rows, and the wipe
 * truncates the table.
 */
#include "app/model/OVGrayList.h"

#include "app/model/OrvelDB.h"
#include "platform/store/Predicate.h"

using store::AttributeType;
using store::Predicate;

store::EntityDescription OVGrayList::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/OVGrayList.def"
    e.identifier("oVGrayListID");
    // Covers the pair that every lookup and delete below filters on.
    e.index({"itemId", "channelId"});
    e.objectClass<OVGrayList>();
    return e;
}

void OVGrayList::saveGrayWithInfoId(const std::string& infoId, const std::string& channelId)
{
    if (infoId.empty() || channelId.empty())
        return;
    auto& ctx = OrvelDB::context();
    // Deleting first keeps repeated saves of one pair from piling up rows.
    ctx.deleteMatching(kEntityName, Predicate::format("itemId == %@ AND channelId ==%@", infoId, channelId));
    if (auto row = ctx.create<OVGrayList>(kEntityName)) {
        row->setItemId(infoId);
        row->setChannelId(channelId);
    }
    OrvelDB::save();
}

bool OVGrayList::getGrayWithInfoId(const std::string& infoId, const std::string& channelId)
{
    if (infoId.empty() || channelId.empty())
        return false;
    return OrvelDB::context().count(kEntityName,
                                    Predicate::format("itemId == %@ AND channelId ==%@", infoId, channelId))
        > 0;
}

void OVGrayList::deleteAllGrayList()
{
    OrvelDB::context().truncate(kEntityName);
}
