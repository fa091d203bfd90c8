/*
 * Stores pages of the audio column list.
 */
#include "app/model/FMColumnList.h"

#include "app/model/OrvelDB.h"

using store::AttributeType;

store::EntityDescription FMColumnList::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/FMColumnList.def"
    e.objectClass<FMColumnList>();
    return e;
}

FMColumnListRows FMColumnList::saveFMColumnList(const base::Value& columns, bool isUpdate)
{
    auto& ctx = OrvelDB::context();
    // The first page wipes every stored entry, so later pages append to it.
    if (isUpdate)
        ctx.truncate(kEntityName);
    // Nothing is saved here; the import waits for the next store save.
    return store::castAll<FMColumnList>(ctx.importObjects(kEntityName, columns));
}
