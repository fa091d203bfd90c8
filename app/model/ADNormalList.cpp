/*
 * Imports an ad server reply into an ADNormalList and replaces its ads with the showable ones that
 * ADNormalInfo::saveADNormalInfo builds. saveInfo serves configured slots: it stamps the slot's
 * cache time on a first page and saves. saveTopicInfo does the same import for topic pages but
 * does not save.
 */
#include "app/model/ADNormalList.h"
#include "platform/base/Json.h"

#include "app/foundation/GeneralUtils.h"
#include "app/model/OVADConfigSubInfo.h"
#include "app/model/OrvelDB.h"

using store::AttributeType;

store::EntityDescription ADNormalList::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/ADNormalList.def"
    e.toMany("adInfoList", "ADNormalInfo", "listInfo");
    e.objectClass<ADNormalList>();
    return e;
}

void ADNormalList::takeMaterials(const base::Value& dict, int64_t position, int style)
{
    const base::Value* materials = base::getArray(dict, "adMaterials");
    // A missing or empty adMaterials clears the list's ads instead of keeping earlier ones.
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
    // The cache time is recorded only for a first page that has a cacheTime and a slot, keyed by
    // the slot's ad id and channel id.
    if (!list->isNull("cacheTime") && !isMore && slot)
        GeneralUtils::saveADcacheTime(std::to_string(list->cacheTime()), slot->adId, slot->channelId);
    // The slot's index becomes the position of every ad, or 0 when there is no slot or no index.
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
