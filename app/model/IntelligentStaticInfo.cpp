#include "app/model/IntelligentStaticInfo.h"

#include "app/model/OrvelDB.h"

using store::AttributeType;

store::EntityDescription IntelligentStaticInfo::entityDescription()
{
    return store::EntityDescription(kEntityName)
        .attribute("logInfo", AttributeType::Text)
        .attribute("type", AttributeType::Text)
        .objectClass<IntelligentStaticInfo>();
}

void IntelligentStaticInfo::saveIntelligentStaticInfoWithLogInfo(const std::string& logInfo, const std::string& type)
{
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
    if (rows.empty())
        return;
    for (const auto& row : rows)
        OrvelDB::context().deleteObject(row);
    OrvelDB::save();
}
