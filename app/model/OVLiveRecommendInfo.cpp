/*
 * Describes the stored recommendation entity and appends pages of recommendations to it. Each
 * saved row gets an index that continues from the current row count, plus a title line count
 * measured at titleWidth, so getAllOVLiveRecommendInfo returns pages in arrival order.
 * deleteAllOVLiveRecommendInfo empties the entity, so numbering restarts at 0.
 */
#include "app/model/OVLiveRecommendInfo.h"
#include "platform/base/Json.h"

#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/StringVQValid.h"
#include "app/model/OrvelDB.h"
#include "app/model/TitleLineCount.h"
#include "platform/store/Predicate.h"

using store::AttributeType;
using store::Predicate;

store::EntityDescription OVLiveRecommendInfo::entityDescription()
{
    store::EntityDescription e(kEntityName);
// Both macros describe each attribute listed in the .def file; the header includes the same file
// to make the accessors, so one list drives both the schema and the accessors.
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/OVLiveRecommendInfo.def"
    e.objectClass<OVLiveRecommendInfo>();
    return e;
}

double OVLiveRecommendInfo::titleWidth()
{
    // Screen width less the cell's margin on each side. For example, a 375 wide screen with a 15
    // margin gives 345.
    return TitleLineCount::screenWidth() - 2 * OrvelLayoutSize::sizeForKey("LiveRecommendCell_leftRightSpace");
}

OVLiveRecommendInfoList OVLiveRecommendInfo::saveOVLiveRecommendInfo(const base::Value& items)
{
    OVLiveRecommendInfoList added;
    if (!items.is_array() || items.empty())
        return added;
    auto& ctx = OrvelDB::context();
    // Numbering continues from the stored count: with 20 rows stored, the first new row gets index
    // 20.
    int64_t next = static_cast<int64_t>(ctx.count(kEntityName));
    for (const auto& item : items) {
        if (!item.is_object())
            continue;
        // One row per channel.
        if (ctx.count(kEntityName, Predicate::format("channelId == %@", base::getOptString(item, "channelId"))) > 0)
            continue;
        auto row = std::dynamic_pointer_cast<OVLiveRecommendInfo>(ctx.importObject(kEntityName, item));
        if (!row)
            continue;
        // A row without a valid url is removed again before it takes an index, so the kept rows
        // are numbered without gaps.
        if (!StringVQValid::isValid(row->getOptString("url"))) {
            ctx.deleteObject(row);
            continue;
        }
        row->setIndex(next++);
        // An empty title keeps whatever lines value the import gave.
        if (std::string_view title = row->textView("title"); !title.empty())
            row->setLines(TitleLineCount::countForWidth(title, titleWidth()));
        added.push_back(std::move(row));
    }
    // Nothing is saved when no row was kept.
    if (!added.empty())
        OrvelDB::save();
    return added;
}

OVLiveRecommendInfoList OVLiveRecommendInfo::getAllOVLiveRecommendInfo()
{
    return store::castAll<OVLiveRecommendInfo>(OrvelDB::context().findAllSorted(kEntityName, "index", true));
}

void OVLiveRecommendInfo::deleteAllOVLiveRecommendInfo()
{
    OrvelDB::context().truncate(kEntityName);
    OrvelDB::save();
}
