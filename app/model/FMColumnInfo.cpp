/*
 * Stores one audio column's details and finds a column by id. A stored row for the same column id
 * is replaced, and its tags are carried over to the new row.
 */
#include "app/model/FMColumnInfo.h"
#include "platform/base/Json.h"

#include "app/model/OrvelDB.h"
#include "platform/store/Predicate.h"

using store::AttributeType;
using store::Predicate;

store::EntityDescription FMColumnInfo::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/FMColumnInfo.def"
    e.objectClass<FMColumnInfo>();
    return e;
}

std::shared_ptr<FMColumnInfo> FMColumnInfo::getFMColumnInfo(const std::string& columnId)
{
    // Matches the stored columnInfo_id attribute and takes the first match if several rows share
    // it.
    return std::dynamic_pointer_cast<FMColumnInfo>(
        OrvelDB::context().findFirstMatching(kEntityName, Predicate::format("columnInfo_id == %@", columnId)));
}

std::shared_ptr<FMColumnInfo> FMColumnInfo::saveFMColumnInfo(const base::Value& data)
{
    const base::Value* id = base::find(data, "id");
    if (!data.is_object() || !id || id->is_null())
        return nullptr;
    auto& ctx = OrvelDB::context();
    // Looked up before the import, so the row found is the one already stored, and its tags are
    // then copied.
    auto earlier = getFMColumnInfo(base::asString(*id));
    auto row = std::dynamic_pointer_cast<FMColumnInfo>(ctx.importObject(kEntityName, data));
    if (!row)
        return nullptr;
    row->setOptString("tags", earlier ? earlier->getOptString("tags") : std::string());
    // The earlier row is deleted only after its tags are read; one save then commits both changes.
    if (earlier)
        ctx.deleteObject(earlier);
    OrvelDB::save();
    return row;
}
