/*
 * Describes the IntelligentStaticInfo entity from its attribute list and keeps one row per
 * recommendation log record, which is created, listed and deleted through the shared OrvelDB
 * context, each change saved at once.
 */
#include "app/model/IntelligentStaticInfo.h"

#include "app/model/OrvelDB.h"

using store::AttributeType;

store::EntityDescription IntelligentStaticInfo::entityDescription()
{
    store::EntityDescription e(kEntityName);
// Both macros turn every entry of the .def list into an attribute of e; the setter argument is
// dropped because only the description is built here.
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/IntelligentStaticInfo.def"
    e.objectClass<IntelligentStaticInfo>();
    return e;
}

void IntelligentStaticInfo::saveIntelligentStaticInfoWithLogInfo(const std::string& logInfo, const std::string& type)
{
    // An empty log text stores nothing and saves nothing.
    if (logInfo.empty())
        return;
    auto row = OrvelDB::context().create<IntelligentStaticInfo>(kEntityName);
    if (!row)
        return;
    row->setLogInfo(logInfo);
    row->setType(type);
    OrvelDB::save();
}

IntelligentStaticInfoList IntelligentStaticInfo::findAll()
{
    return store::castAll<IntelligentStaticInfo>(OrvelDB::context().findAll(kEntityName));
}

void IntelligentStaticInfo::deleteRows(const IntelligentStaticInfoList& rows)
{
    // An empty list skips the save.
    if (rows.empty())
        return;
    for (const auto& row : rows)
        OrvelDB::context().deleteObject(row);
    OrvelDB::save();
}
