#include "app/model/FMColumnInfo.h"

#include "app/model/OrvelDB.h"
#include "platform/store/Predicate.h"

using store::AttributeType;
using store::Predicate;

store::EntityDescription FMColumnInfo::entityDescription()
{
    store::EntityDescription e(kEntityName);
    e.attribute("columnInfo_id", AttributeType::Text, {.keyPath = "id", .indexed = true});
    for (const char* text :
         {"programName",     "shortName",     "programDetails",    "programLogo",        "thumbnail",
          "img100_100",      "img194_194",    "img370_370",        "img640_640",         "compere",
          "creator",         "comfrom",       "programStatus",     "playOrder",          "sortRank",
          "createTime",      "crTime",        "updateTime",        "resourceCreateTime", "resourceNum",
          "listenNum",       "listenNumShow", "collectionNum",     "collectionNumShow",  "conversationNum",
          "downloadNumShow", "subscribesNum", "subscribesNumShow", "videoViewNum",       "isYss"})
        e.attribute(text, AttributeType::Text);
    e.attribute("column_operator", AttributeType::Text, {.keyPath = "operator"})
        // Not the server's: set by the player screen, carried over by each save.
        .attribute("tags", AttributeType::Text)
        .objectClass<FMColumnInfo>();
    return e;
}

std::shared_ptr<FMColumnInfo> FMColumnInfo::getFMColumnInfo(const std::string& columnId)
{
    return std::dynamic_pointer_cast<FMColumnInfo>(
        OrvelDB::context().findFirstMatching(kEntityName, Predicate::format("columnInfo_id == %@", columnId)));
}

std::shared_ptr<FMColumnInfo> FMColumnInfo::saveFMColumnInfo(const base::Value& data)
{
    const base::Value* id = base::find(data, "id");
    if (!data.is_object() || !id || id->is_null())
        return nullptr;
    auto& ctx = OrvelDB::context();
    auto earlier = getFMColumnInfo(base::asString(*id));
    auto row = std::dynamic_pointer_cast<FMColumnInfo>(ctx.importObject(kEntityName, data));
    if (!row)
        return nullptr;
    row->setOptString("tags", earlier ? earlier->getOptString("tags") : std::string());
    if (earlier)
        ctx.deleteObject(earlier);
    OrvelDB::save();
    return row;
}
