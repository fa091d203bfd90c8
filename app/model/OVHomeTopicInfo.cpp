/*
 * Keeps a topic channel's rows in the OrvelDB context, each tagged with its channel id and whether
 * it is a header (carousel) or body row. saveTopicInfo first either reads the stored part (kind 2)
 * or deletes it (any other kind). It then lets saveInfoWithArray import each acceptable item,
 * stamping it with its channel, part, local time and title line count, and finally saves and
 * builds the list it returns. Reads go through sortedPart, ordered on localTime. Repeats are
 * dropped by findDateWithChannelId, which counts matching rows in the context.
 */
#include "app/model/OVHomeTopicInfo.h"
#include "platform/base/Json.h"

#include "app/foundation/GeneralUtils.h"
#include "app/model/OrvelDB.h"
#include "app/model/TitleLineCount.h"
#include "platform/base/Clock.h"
#include "platform/store/Predicate.h"

using store::AttributeType;
using store::Predicate;

namespace {

// With an empty channel id no fetch is made; otherwise the part's rows come back sorted on
// localTime, the time saveInfoWithArray stamps on import.
OVHomeTopicInfoList sortedPart(const std::string& channelId, bool isHeader)
{
    if (channelId.empty())
        return {};
    return store::castAll<OVHomeTopicInfo>(OrvelDB::context().findAllSorted(
        OVHomeTopicInfo::kEntityName, "localTime", true,
        Predicate::format(isHeader ? "channelId == %@ AND isHeader == YES" : "channelId == %@ AND isHeader == NO",
                          channelId)));
}

} // namespace

store::EntityDescription OVHomeTopicInfo::entityDescription()
{
    store::EntityDescription e(kEntityName);
// Attributes and plain columns of the .def list are described alike, so every entry becomes a
// stored attribute.
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/OVHomeTopicInfo.def"
    // Covers the three fields findDateWithChannelId matches on for each imported item.
    e.index({"channelId", "isHeader", "itemId"});
    e.objectClass<OVHomeTopicInfo>();
    return e;
}

OVHomeTopicInfoList OVHomeTopicInfo::saveTopicInfo(const base::Value& items, unsigned refreshType,
                                                   const std::string& channelId, const std::string& showType,
                                                   bool isHeader)
{
    OVHomeTopicInfoList earlier;
    // The earlier rows are read before the import, so they hold none of the new rows that kind 2
    // later appends for the body. Any other kind deletes the part, and that delete saves at once.
    if (refreshType == 2)
        earlier =
            isHeader ? getHeaderListWithChannelId(channelId, showType) : getBodyListWithChannelId(channelId, showType);
    else
        deleteDataWithChannelId(channelId, isHeader);

    OVHomeTopicInfoList added = saveInfoWithArray(items, refreshType, channelId, showType, isHeader);
    if (!isHeader || refreshType != 2)
        OrvelDB::save();

    // Kinds 0 and 1 give the new rows only; kind 2 of a header part gives only the earlier rows.
    if (refreshType != 2)
        return added;
    if (!isHeader)
        earlier.insert(earlier.end(), added.begin(), added.end());
    return earlier;
}

OVHomeTopicInfoList OVHomeTopicInfo::saveInfoWithArray(const base::Value& items, unsigned /*refreshType*/,
                                                       const std::string& channelId, const std::string& showType,
                                                       bool isHeader)
{
    OVHomeTopicInfoList added;
    // A reply that is not an array imports nothing and gives an empty list.
    if (!items.is_array())
        return added;
    auto& ctx = OrvelDB::context();
    for (const auto& item : items) {
        if (!item.is_object())
            continue;
        // Also catches an item repeated in the same page: the context sees its own inserts.
        if (findDateWithChannelId(channelId, base::getString(item, "itemId"), isHeader))
            continue;
        // A null result means the import made no row of this kind, and the item is skipped.
        auto row = std::dynamic_pointer_cast<OVHomeTopicInfo>(ctx.importObject(kEntityName, item));
        if (!row)
            continue;
        row->setChannelId(channelId);
        row->setIsHeader(isHeader);
        // Rows failing the member-type check, or lacking an item id or title text, are removed
        // from the context again, so they are neither saved nor returned.
        if (!GeneralUtils::checkMemberTypeIsLegal(row->getOptString("memberType")) || row->itemId().empty()
            || row->textView("title").empty()) {
            ctx.deleteObject(row);
            continue;
        }
        // Rows of one page get clock times in page order, so sorting on localTime keeps the page's
        // order as far as those times differ.
        row->setLocalTime(base::Clock::current().now());
        // For example, a "column" channel, or a "standard" row of a "mix" channel, counts its
        // title lines with the picture beside it; every other case uses the full width.
        bool pictureBeside = showType == "column" || (showType == "mix" && row->showType() == "standard");
        row->setLines(TitleLineCount::count(row->textView("title"),
                                            pictureBeside ? TitleLineCount::Layout::PictureBeside
                                                          : TitleLineCount::Layout::FullWidth));
        added.push_back(std::move(row));
    }
    return added;
}

OVHomeTopicInfoList OVHomeTopicInfo::getBodyListWithChannelId(const std::string& channelId,
                                                              const std::string& /*showType*/)
{
    return sortedPart(channelId, false);
}

OVHomeTopicInfoList OVHomeTopicInfo::getHeaderListWithChannelId(const std::string& channelId,
                                                                const std::string& /*showType*/)
{
    return sortedPart(channelId, true);
}

bool OVHomeTopicInfo::findDateWithChannelId(const std::string& channelId, const std::string& itemId, bool isHeader)
{
    // Empty ids count as already stored, so an item without an item id, or any item of a channel
    // without an id, is never imported.
    if (channelId.empty() || itemId.empty())
        return true;
    return OrvelDB::context().count(
               kEntityName,
               Predicate::format("channelId == %@ AND itemId == %@ AND isHeader == %@", channelId, itemId, isHeader))
        > 0;
}

// Unlike the import, this saves right away.
void OVHomeTopicInfo::deleteDataWithChannelId(const std::string& channelId, bool isHeader)
{
    if (channelId.empty())
        return;
    OrvelDB::context().deleteMatching(kEntityName,
                                      Predicate::format("channelId == %@ AND isHeader == %@", channelId, isHeader));
    OrvelDB::save();
}

// Removes both header and body rows.
void OVHomeTopicInfo::deleteAllDataWithChannelId(const std::string& channelId)
{
    if (channelId.empty())
        return;
    OrvelDB::context().deleteMatching(kEntityName, Predicate::format("channelId == %@", channelId));
    OrvelDB::save();
}
