#include "app/model/OVHomeInfo.h"
#include "platform/base/Json.h"

#include "app/foundation/AppState.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/Printf.h"
#include "app/model/OrvelDB.h"
#include "app/model/TitleLineCount.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormat.h"
#include "platform/base/Strings.h"
#include "platform/store/Predicate.h"

using store::AttributeType;
using store::Predicate;

namespace {

constexpr const char* kFlagPredicateBody = "channelId == %@ AND isHeader == %@";

OVHomeInfoList rowsOf(const store::ObjectList& list)
{
    return store::castAll<OVHomeInfo>(list);
}

OVHomeInfoList sortedRows(const Predicate& predicate, const char* key, bool ascending)
{
    return rowsOf(OrvelDB::context().findAllSorted(OVHomeInfo::kEntityName, key, ascending, predicate));
}

double deviceNow()
{
    return base::Clock::current().now();
}

std::string correctedMillisText()
{
    return printfString("%f", GeneralUtils::currentTimeStampMill());
}

// The reply's checks: a row that fails one of them leaves no trace.
bool acceptable(const OVHomeInfo& row, const std::string& showType)
{
    if (!GeneralUtils::checkMemberTypeIsLegal(row.memberType()))
        return false;
    if (row.meb_guid().empty() && row.itemId().empty())
        return false;
    if (row.textView("title").empty() || row.infoId().empty())
        return false;
    if (row.filterInReviewDataWithSearchPath(row.meb_searchPath()))
        return false;
    if (showType == "picture" && row.memberType() != "video" && row.memberType() != "vrvideo")
        return false;
    return true;
}

std::optional<std::string> joinedImages(const base::Value& item)
{
    std::vector<std::string> urls;
    if (const base::Value* images = base::getArray(item, "imageList")) {
        for (const auto& entry : *images) {
            if (entry.is_string())
                urls.push_back(entry.get<std::string>());
            else if (auto image = base::getOptString(entry, "image"))
                urls.push_back(*image);
        }
    }
    return GeneralUtils::arrayChanegToString(urls);
}

std::optional<std::string> joinedImpressions(const base::Value& item)
{
    const base::Value* member = base::getObject(item, "memberItem");
    const base::Value* impressions = member ? base::getArray(*member, "impressions") : nullptr;
    if (!impressions || impressions->empty())
        return std::nullopt;
    std::vector<std::string> urls;
    for (const auto& entry : *impressions)
        urls.push_back(base::asString(entry));
    return GeneralUtils::arrayChanegToString(urls);
}

} // namespace

store::EntityDescription OVHomeInfo::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/OVHomeInfo.def"
    // The files are stored by the feed save itself (360-degree names converted), not by the import.
    e.toMany("videoFiles", "OVVideoFile", "homeInfo", {.deleteRule = store::DeleteRule::Cascade});
    e.index({"channelId", "isHeader", "infoId"});
    e.objectClass<OVHomeInfo>();
    return e;
}

bool OVHomeInfo::filterInReviewDataWithSearchPath(const std::string& searchPath) const
{
    auto state = AppState::current();
    if (!state || !state->isRealInReview || searchPath.empty())
        return false;
    return base::contains(searchPath, "85") || base::contains(searchPath, "110") || base::contains(searchPath, "117");
}

OVHomeInfoList OVHomeInfo::saveInfoWithArray(const base::Value& items, int refreshType, const std::string& channelId,
                                             const std::string& showType, bool isHeader)
{
    OVHomeInfoList added;
    if (channelId.empty() || !items.is_array())
        return added;
    auto& ctx = OrvelDB::context();
    std::string lastUpdateDate;
    for (const auto& item : items) {
        if (!item.is_object())
            continue;
        // Also catches an item given twice in one page: the context sees its own inserts.
        if (findDateWithChannelId(channelId, base::getString(item, "infoId"), isHeader))
            continue;
        auto row = std::dynamic_pointer_cast<OVHomeInfo>(ctx.importObject(kEntityName, item));
        if (!row)
            continue;
        row->setChannelId(channelId);
        row->setIsHeader(isHeader);
        row->setMemberType(base::toLower(row->memberType()));
        if (!acceptable(*row, showType)) {
            ctx.deleteObject(row);
            continue;
        }

        if (auto images = joinedImages(item))
            row->setImageList(*images);
        else
            row->setNull("imageList");
        if (auto impressions = joinedImpressions(item))
            row->setMeb_impressions(*impressions);
        else
            row->setNull("meb_impressions");

        if (!row->updateDate().empty())
            lastUpdateDate = row->updateDate();

        const base::Value* member = base::getObject(item, "memberItem");
        if (const base::Value* files = member ? base::getArray(*member, "videoFiles") : nullptr)
            row->setVideoFiles(OVVideoFile::saveHomePageVideofileInfo(*files, row->memberType() == "vrvideo"));

        if (refreshType == 0 || refreshType == 2) {
            // An item without a date sorts just after the one before it.
            if (row->updateDate().empty() && !lastUpdateDate.empty()) {
                double millis = GeneralUtils::computeTimeWithDateStringMill(lastUpdateDate);
                if (millis > 0) {
                    lastUpdateDate = base::formatDate((millis - 1000) / 1000, "yyyy-MM-dd HH:mm:ss");
                    row->setUpdateDate(lastUpdateDate);
                }
            }
            row->setRequestDateTime(printfString("%f", GeneralUtils::computeTimeWithDateStringMill(row->updateDate())));
        }
        row->setLocalTime(deviceNow());
        row->setRefreshType(refreshType);

        bool pictureBeside = (showType == "mix" && row->showType() == "standard") || showType == "column";
        row->setLines(TitleLineCount::count(row->textView("title"),
                                            pictureBeside ? TitleLineCount::Layout::PictureBeside
                                                          : TitleLineCount::Layout::FullWidth));
        added.push_back(std::move(row));
    }
    return added;
}

OVHomeList OVHomeInfo::saveMixInfo(const base::Value& items, int refreshType, const std::string& channelId,
                                   const std::string& showType, bool isHeader)
{
    OVHomeList list;
    if (channelId.empty())
        return list;
    if (refreshType == 0) {
        OrvelDB::context().deleteMatching(kEntityName, Predicate::format(kFlagPredicateBody, channelId, false));
    } else {
        for (auto& row : getBodyListWithChannelId(channelId, showType))
            list.push_back({row});
    }

    OVHomeInfoList added = saveInfoWithArray(items, refreshType, channelId, showType, isHeader);

    if (refreshType == 0) {
        for (auto& row : added)
            list.push_back({row});
        GeneralUtils::deleteFlagTimeWithChannel(channelId);
    } else if (refreshType == 1 && !added.empty()) {
        // Newer items in front, then the marker where the earlier reading stopped.
        const double now = deviceNow();
        list.insert(list.begin(), OVHomeListEntry::flag());
        GeneralUtils::saveFlagTime(now, channelId);
        for (auto it = added.rbegin(); it != added.rend(); ++it) {
            (*it)->setRequestDateTime(correctedMillisText());
            (*it)->setLocalTime(now);
            list.insert(list.begin(), {*it});
        }
    } else {
        // The marker stays after the latest pull-down when it brought two rows or more.
        double flagTime = GeneralUtils::getFlagTimeWithChannelId(channelId);
        if (flagTime != 0) {
            size_t count = 0;
            while (count < list.size() && list[count].info && list[count].info->localTime() >= flagTime)
                ++count;
            if (count >= 2)
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(count), OVHomeListEntry::flag());
        }
        if (refreshType != 1)
            for (auto& row : added)
                list.push_back({row});
    }

    OrvelDB::save();
    return list;
}

OVHomeInfoList OVHomeInfo::saveOtherInfo(const base::Value& items, int refreshType, const std::string& channelId,
                                         const std::string& showType, bool isHeader)
{
    if (channelId.empty())
        return {};
    if (refreshType == 0 || refreshType == 1) {
        OrvelDB::context().deleteMatching(kEntityName, Predicate::format(kFlagPredicateBody, channelId, isHeader));
        OVHomeInfoList list = saveInfoWithArray(items, refreshType, channelId, showType, isHeader);
        OrvelDB::save();
        return list;
    }
    // Header lists are not paged: the caller reads the stored one.
    if (isHeader)
        return {};
    OVHomeInfoList list = getBodyListWithChannelId(channelId, showType);
    const double now = deviceNow();
    for (auto& row : saveInfoWithArray(items, refreshType, channelId, showType, isHeader)) {
        row->setRequestDateTime(correctedMillisText());
        row->setLocalTime(now);
        list.push_back(std::move(row));
    }
    if (list.empty())
        return {};
    OrvelDB::save();
    return list;
}

OVHomeInfoList OVHomeInfo::getBodyListWithChannelId(const std::string& channelId, const std::string& showType)
{
    if (channelId.empty())
        return {};
    if (showType == "mix") {
        OVHomeInfoList list =
            sortedRows(Predicate::format("channelId == %@ AND isHeader == NO AND refreshType == %d", channelId, 1),
                       "requestDateTime", false);
        OVHomeInfoList rest =
            sortedRows(Predicate::format("channelId == %@ AND isHeader == NO AND refreshType != %d", channelId, 1),
                       "localTime", true);
        list.insert(list.end(), rest.begin(), rest.end());
        return list;
    }
    return sortedRows(Predicate::format("channelId == %@ AND isHeader == NO", channelId), "localTime", true);
}

OVHomeInfoList OVHomeInfo::getHeaderListWithChannelId(const std::string& channelId, const std::string& showType)
{
    if (channelId.empty())
        return {};
    bool mix = showType == "mix";
    return sortedRows(Predicate::format("channelId == %@ AND isHeader == YES", channelId),
                      mix ? "requestDateTime" : "localTime", !mix);
}

bool OVHomeInfo::findDateWithChannelId(const std::string& channelId, const std::string& infoId, bool isHeader)
{
    if (channelId.empty() || infoId.empty())
        return false;
    return OrvelDB::context().count(
               kEntityName,
               Predicate::format("channelId == %@ AND infoId == %@ AND isHeader == %@", channelId, infoId, isHeader))
        > 0;
}

void OVHomeInfo::deleteDataWithChannelId(const std::string& channelId, bool isHeader)
{
    if (channelId.empty())
        return;
    OrvelDB::context().deleteMatching(kEntityName, Predicate::format(kFlagPredicateBody, channelId, isHeader));
    OrvelDB::save();
}

void OVHomeInfo::deleteAllDataWithChannelId(const std::string& channelId)
{
    if (channelId.empty())
        return;
    OrvelDB::context().deleteMatching(kEntityName, Predicate::format("channelId == %@", channelId));
    OrvelDB::save();
}

OVHomeInfoList OVHomeInfo::getOVHomeSpotlightArray()
{
    return rowsOf(OrvelDB::context().fetchLimited(
        kEntityName, Predicate::format("channelId == %@ AND memberType == %@", "20", "video"), 40));
}

std::shared_ptr<OVHomeInfo> OVHomeInfo::findOVHomeInfoWithInfoId(const std::string& infoId)
{
    if (infoId.empty())
        return nullptr;
    return std::dynamic_pointer_cast<OVHomeInfo>(
        OrvelDB::context().findFirstByAttribute(kEntityName, "infoId", infoId));
}

bool OVHomeInfo::isHomeVideoInfo(const std::string& guid)
{
    if (guid.empty())
        return false;
    auto row =
        std::dynamic_pointer_cast<OVHomeInfo>(OrvelDB::context().findFirstByAttribute(kEntityName, "meb_guid", guid));
    auto state = AppState::current();
    return row && state && row->channelId() == state->echannelId;
}
