/*
 * Replaces and reads the self-media category list. A save truncates the entity, imports each
 * category of the reply, numbers it in infoId and saves. A read returns the rows by ascending
 * infoId.
 */
#include "app/model/OVWeMeidaChannelInfo.h"
#include "platform/base/Json.h"

#include "app/model/OrvelDB.h"

using store::AttributeType;

store::EntityDescription OVWeMeidaChannelInfo::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/OVWeMeidaChannelInfo.def"
    e.objectClass<OVWeMeidaChannelInfo>();
    return e;
}

OVWeMeidaChannelInfoList OVWeMeidaChannelInfo::saveWeMeidaChannelInfo(const base::Value& categories)
{
    auto& ctx = OrvelDB::context();
    // The old categories go before the import, so a non-array reply leaves the list empty after
    // the save.
    ctx.truncate(kEntityName);
    OVWeMeidaChannelInfoList added;
    if (categories.is_array()) {
        for (const auto& category : categories) {
            auto row = std::dynamic_pointer_cast<OVWeMeidaChannelInfo>(ctx.importObject(kEntityName, category));
            if (!row)
                continue;
            // infoId is the entity's row count at the moment of import, the key
            // getWeMediaChannelInfo sorts on.
            row->setInfoId(static_cast<int64_t>(ctx.count(kEntityName)));
            added.push_back(std::move(row));
        }
    }
    OrvelDB::save();
    return added;
}

OVWeMeidaChannelInfoList OVWeMeidaChannelInfo::getWeMediaChannelInfo()
{
    return store::castAll<OVWeMeidaChannelInfo>(OrvelDB::context().findAllSorted(kEntityName, "infoId", true));
}
