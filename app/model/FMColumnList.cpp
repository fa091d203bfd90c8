#include "app/model/FMColumnList.h"

#include "app/model/OrvelDB.h"

using store::AttributeType;

store::EntityDescription FMColumnList::entityDescription()
{
    store::EntityDescription e(kEntityName);
    for (const char* text : {"fmColoum_id",      "programName",     "programLogo",        "thumbnail",
                             "img100_100",       "img130_130",      "img180_240",         "img194_194",
                             "img297_194",       "img370_370",      "img640_640",         "playerBackground",
                             "listenNumShow",    "downloadNumShow", "subscribesNumShow",  "resourceNum",
                             "resourceId",       "resourceTitle",   "resourceCreateTime", "reProgramName",
                             "reProgramDetails", "reCompere",       "rePlayerBackground", "isYss"})
        e.attribute(text, AttributeType::Text);
    e.objectClass<FMColumnList>();
    return e;
}

FMColumnListRows FMColumnList::saveFMColumnList(const base::Value& columns, bool isUpdate)
{
    auto& ctx = OrvelDB::context();
    if (isUpdate)
        ctx.truncate(kEntityName);
    return store::castAll<FMColumnList>(ctx.importObjects(kEntityName, columns));
}
