#include "app/model/ADNormalList.h"

#include "app/foundation/GeneralUtils.h"
#include "app/model/OVADConfigSubInfo.h"
#include "app/model/OrvelDB.h"

using store::AttributeType;

store::EntityDescription ADNormalList::entityDescription()
{
    return store::EntityDescription(kEntityName)
        .attribute("adPositionId", AttributeType::Text)
        .attribute("adType", AttributeType::Text)
        .attribute("adMaterialType", AttributeType::Text)
        .attribute("adIndex", AttributeType::Text)
        .attribute("cacheTime", AttributeType::Int64)
        .attribute("aDNormalListID", AttributeType::Int64)
        .toMany("adInfoList", ADNormalInfo::kEntityName, "listInfo")
        .objectClass<ADNormalList>();
}

void ADNormalList::takeMaterials(const base::Value& dict, int64_t position, int style)
{
    const base::Value* materials = base::getArray(dict, "adMaterials");
    if (materials && !materials->empty())
        setAdInfoList(ADNormalInfo::saveADNormalInfo(*materials, position, style, adPositionId()));
    else
        setAdInfoList({});
}

std::shared_ptr<ADNormalList> ADNormalList::saveInfo(const base::Value& dict,
                                                     const std::shared_ptr<OVADConfigSubInfo>& slot, int style,
                                                     bool isMore)
{
    auto list = std::dynamic_pointer_cast<ADNormalList>(OrvelDB::context().importObject(kEntityName, dict));
    if (!list)
        return nullptr;
    if (!list->isNull("cacheTime") && !isMore && slot)
        GeneralUtils::saveADcacheTime(std::to_string(list->cacheTime()), slot->adId, slot->channelId);
    list->takeMaterials(dict, slot && slot->index ? *slot->index : 0, style);
    OrvelDB::save();
    return list;
}

std::shared_ptr<ADNormalList> ADNormalList::saveTopicInfo(const base::Value& dict, int style)
{
    auto list = std::dynamic_pointer_cast<ADNormalList>(OrvelDB::context().importObject(kEntityName, dict));
    if (!list)
        return nullptr;
    list->takeMaterials(dict, 0, style);
    return list;
}
