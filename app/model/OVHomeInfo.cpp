/*
 * Stores a channel's home feed rows and reads them back. A PageImport handles one page: its
 * constructor clears or reads what the refresh type needs and loads the stored info ids.
 * importItems then turns each reply item into a checked row with its times and title line count.
 * finishMix or finishOther orders the page with the earlier rows, places the marker for mixed
 * channels, and saves. For a mixed channel, type 0 replaces the body rows and type 1 puts new rows
 * before the earlier ones and a marker; for other channels types 0 and 1 both replace and other
 * types append. The getters sort rows by those stamps.
 */
#include "app/model/OVHomeInfo.h"

#include <algorithm>
#include "platform/base/Json.h"

#include "app/foundation/AppState.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/Printf.h"
#include "app/model/OrvelDB.h"
#include "app/model/TitleLineCount.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormat.h"
#include "platform/base/Limits.h"
#include "platform/base/Strings.h"
#include "platform/store/Predicate.h"

using store::AttributeType;
using store::Predicate;

namespace {

// Shared filter for one channel's header or body rows; each caller fills in the flag.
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
    // Printed with %f, so the stored text keeps fractional milliseconds.
    return printfString("%f", GeneralUtils::currentTimeStampMill());
}

// The reply's checks: a row that fails one of them leaves no trace.
bool acceptable(const OVHomeInfo& row, const std::string& showType)
{
    // importItems has already lower-cased the member type, so the checks below compare lower-case
    // types.
    if (!GeneralUtils::checkMemberTypeIsLegal(row.memberType()))
        return false;
    // A row needs at least one of the two ids; either one alone passes.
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
            // An entry may be a plain string or an object holding the string under "image"; any
            // other entry is skipped.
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
    // Unlike images, an absent or empty list gives no value, and importItems then sets the column
    // to null.
    if (!impressions || impressions->empty())
        return std::nullopt;
    std::vector<std::string> urls;
    for (const auto& entry : *impressions)
        urls.push_back(base::asString(entry));
    return GeneralUtils::arrayChanegToString(urls);
}

// A title beside its picture (a standard item of a mixed channel, every column item), else
// across the row.
bool pictureBeside(const std::string& pageShowType, std::string_view itemShowType)
{
    return (pageShowType == "mix" && itemShowType == "standard") || pageShowType == "column";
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
    // Covers the channel, header flag and infoId filters used by the import and the lookups below.
    e.index({"channelId", "isHeader", "infoId"});
    e.objectClass<OVHomeInfo>();
    return e;
}

bool OVHomeInfo::filterInReviewDataWithSearchPath(const std::string& searchPath) const
{
    auto state = AppState::current();
    if (!state || !state->isRealInReview || searchPath.empty())
        return false;
    // This is a plain substring test, so a path containing "185" or "1100" is filtered as well.
    return base::contains(searchPath, "85") || base::contains(searchPath, "110") || base::contains(searchPath, "117");
}

OVHomeInfo::PageImport::PageImport(bool mix, int refreshType, std::string channelId, std::string showType,
                                   bool isHeader)
    : m_mix(mix)
    , m_refreshType(refreshType)
    , m_channelId(std::move(channelId))
    , m_showType(std::move(showType))
    , m_isHeader(isHeader)
{
    // With no channel nothing is cleared or loaded, and every later call on the page does nothing.
    if (m_channelId.empty()) {
        m_skip = true;
        return;
    }
    auto& ctx = OrvelDB::context();
    if (m_mix) {
        // A mixed reset clears only body rows, whatever isHeader says; known ids are then read for
        // the given flag.
        if (m_refreshType == 0)
            ctx.deleteMatching(kEntityName, Predicate::format(kFlagPredicateBody, m_channelId, false));
        else
            m_earlier = getBodyListWithChannelId(m_channelId, m_showType);
    } else if (m_refreshType == 0 || m_refreshType == 1) {
        // For non-mixed channels, types 0 and 1 both clear the rows of this flag before the new
        // page.
        ctx.deleteMatching(kEntityName, Predicate::format(kFlagPredicateBody, m_channelId, m_isHeader));
    } else if (m_isHeader) {
        // Header lists are not paged: the caller reads the stored one.
        m_skip = true;
        return;
    } else {
        m_earlier = getBodyListWithChannelId(m_channelId, m_showType);
    }
    loadKnown();
}

OVHomeInfo::PageImport::PageImport(NoCleanUp, int refreshType, std::string channelId, std::string showType,
                                   bool isHeader)
    : m_mix(false)
    , m_refreshType(refreshType)
    , m_channelId(std::move(channelId))
    , m_showType(std::move(showType))
    , m_isHeader(isHeader)
{
    // Nothing is cleared and no earlier rows are read, so only the page's own rows end up in the
    // result.
    m_skip = m_channelId.empty();
    if (!m_skip)
        loadKnown();
}

// What is stored already, read once: an item found there (or earlier in the page) is skipped.
void OVHomeInfo::PageImport::loadKnown()
{
    for (const auto& row : rowsOf(OrvelDB::context().findAllMatching(
             kEntityName, Predicate::format("channelId == %@ AND isHeader == %@", m_channelId, m_isHeader))))
        if (!row->infoId().empty())
            m_known.insert(row->infoId());
}

void OVHomeInfo::PageImport::importItems(const base::Value& items, size_t from, size_t to)
{
    if (m_skip || !items.is_array())
        return;
    auto& ctx = OrvelDB::context();
    // The range is clamped to the array, so a from at or past the end imports nothing.
    to = std::min(to, items.size());
    for (size_t i = from; i < to; ++i) {
        const base::Value& item = items[i];
        if (!item.is_object())
            continue;
        const std::string infoId = base::getString(item, "infoId");
        // Ids found in the store or earlier in this page are skipped; an item without an id is
        // never skipped here.
        if (!infoId.empty() && m_known.count(infoId))
            continue;
        auto row = std::dynamic_pointer_cast<OVHomeInfo>(ctx.importObject(kEntityName, item));
        if (!row)
            continue;
        row->setChannelId(m_channelId);
        row->setIsHeader(m_isHeader);
        row->setMemberType(base::toLower(row->memberType()));
        // Rejected rows are removed from the context, so the finish never saves them.
        if (!acceptable(*row, m_showType)) {
            ctx.deleteObject(row);
            continue;
        }
        if (!row->infoId().empty())
            m_known.insert(row->infoId());

        if (auto images = joinedImages(item))
            row->setImageList(*images);
        else
            row->setNull("imageList");
        if (auto impressions = joinedImpressions(item))
            row->setMeb_impressions(*impressions);
        else
            row->setNull("meb_impressions");

        // Remembers the latest dated row, which the undated rows after it are placed behind.
        if (!row->updateDate().empty())
            m_lastUpdateDate = row->updateDate();

        const base::Value* member = base::getObject(item, "memberItem");
        if (const base::Value* files = member ? base::getArray(*member, "videoFiles") : nullptr)
            row->setVideoFiles(OVVideoFile::saveHomePageVideofileInfo(*files, row->memberType() == "vrvideo"));

        if (m_refreshType == 0 || m_refreshType == 2) {
            // An item without a date sorts just after the one before it.
            if (row->updateDate().empty() && !m_lastUpdateDate.empty()) {
                double millis = GeneralUtils::computeTimeWithDateStringMill(m_lastUpdateDate);
                if (millis > 0) {
                    // Each undated row gets one second before the last date: after 10:00:00 an
                    // undated row gets 09:59:59, and the next undated one 09:59:58, because the
                    // remembered date moves too. An unparseable date leaves the row undated.
                    m_lastUpdateDate = base::formatDate((millis - 1000) / 1000, "yyyy-MM-dd HH:mm:ss");
                    row->setUpdateDate(m_lastUpdateDate);
                }
            }
            // requestDateTime holds the date in milliseconds as text; the mixed getters sort by
            // this key.
            row->setRequestDateTime(printfString("%f", GeneralUtils::computeTimeWithDateStringMill(row->updateDate())));
        }
        row->setLocalTime(deviceNow());
        row->setRefreshType(m_refreshType);

        const bool beside = pictureBeside(m_showType, row->showType());
        const std::string_view title = row->textView("title");
        const std::optional<CountedTitle>* counted = m_counted && i < m_counted->size() ? &(*m_counted)[i] : nullptr;
        // A precount is used only when one exists for this index and its layout and truncated
        // title match the row's; otherwise the title is counted now.
        if (counted && *counted && (*counted)->pictureBeside == beside && (*counted)->title == title)
            row->setLines((*counted)->lines);
        else
            row->setLines(TitleLineCount::count(
                title, beside ? TitleLineCount::Layout::PictureBeside : TitleLineCount::Layout::FullWidth));
        if (m_stampOnImport && stampsRows()) {
            // a later item of a mixed pull-down sorts older, of a pull-up newer
            const double step = m_mix ? static_cast<double>(items.size() - i) : static_cast<double>(i);
            row->setRequestDateTime(printfString("%f", m_stampBase + step * 0.001));
            row->setLocalTime(m_stampTime);
        }
        m_added.push_back(std::move(row));
    }
}

OVHomeInfo::PageImport::CountedTitles OVHomeInfo::PageImport::countTitles(const base::Value& items,
                                                                          const std::string& showType)
{
    CountedTitles counted;
    if (!items.is_array())
        return counted;
    counted.reserve(items.size());
    // Both widths are fetched once for the whole array.
    const double besideWidth = TitleLineCount::titleWidth(TitleLineCount::Layout::PictureBeside);
    const double fullWidth = TitleLineCount::titleWidth(TitleLineCount::Layout::FullWidth);
    for (const auto& item : items) {
        // A slot is kept for every item, empty when there is no string title, so the indexes line
        // up with those importItems walks.
        const base::Value* title = item.is_object() ? base::find(item, "title") : nullptr;
        if (!title || !title->is_string()) {
            counted.emplace_back();
            continue;
        }
        CountedTitle entry;
        // what the store keeps of a long title
        entry.title = std::string(
            base::limits::utf8Prefix(title->get_ref<const std::string&>(), base::limits::kMaxShortTextBytes));
        const base::Value* type = base::find(item, "showType");
        entry.pictureBeside =
            pictureBeside(showType, type && type->is_string() ? type->get_ref<const std::string&>() : std::string());
        entry.lines = TitleLineCount::countForWidth(entry.title, entry.pictureBeside ? besideWidth : fullWidth);
        counted.push_back(std::move(entry));
    }
    return counted;
}

// A pull-down of a mixed channel gives its new rows the time of the finish, the last row
// first (so the first sorts newest); a pull-up of another channel gives them in order.
bool OVHomeInfo::PageImport::stampsRows() const
{
    // True for mixed type 1 and for non-mixed types other than 0 and 1. False for every type 0,
    // for non-mixed type 1, and for mixed types other than 1.
    return !m_skip && m_refreshType != 0 && (m_mix ? m_refreshType == 1 : m_refreshType != 1);
}

void OVHomeInfo::PageImport::stampRows()
{
    // Runs at most once per page, and not at all when stampOnImport already set the stamps during
    // the import.
    if (m_stamped || !stampsRows())
        return;
    m_stamped = true;
    m_stampTime = deviceNow();
    auto stamp = [&](OVHomeInfo& row) {
        row.setRequestDateTime(correctedMillisText());
        row.setLocalTime(m_stampTime);
    };
    // Stamping a mixed page from its last row gives the first row the latest stamp; the getters
    // sort these rows by requestDateTime, descending.
    if (m_mix)
        for (auto it = m_added.rbegin(); it != m_added.rend(); ++it)
            stamp(**it);
    else
        for (auto& row : m_added)
            stamp(*row);
}

void OVHomeInfo::PageImport::stampOnImport()
{
    // Must come before importItems: once any row is added it does nothing, and the page falls back
    // to stampRows at the finish.
    if (m_stamped || !m_added.empty())
        return;
    m_stamped = m_stampOnImport = true;
    m_stampTime = deviceNow();
    // Rows imported later get this base plus a per-index step in thousandths, instead of separate
    // clock readings.
    m_stampBase = GeneralUtils::currentTimeStampMill();
}

OVHomeList OVHomeInfo::PageImport::finishMix()
{
    OVHomeList list;
    if (m_skip)
        return list;
    stampRows();
    OVHomeInfoList& added = m_added;
    const std::string& channelId = m_channelId;
    // A type 1 page with no new rows falls through: the earlier rows come back with the marker
    // re-placed and nothing appended.
    if (m_refreshType == 1 && !added.empty()) {
        // Newer items in front, then the marker where the earlier reading stopped.
        list.reserve(added.size() + 1 + m_earlier.size());
        for (auto& row : added)
            list.push_back({row});
        list.push_back(OVHomeListEntry::flag());
        for (auto& row : m_earlier)
            list.push_back({row});
        // Later pages compare localTime against the stamp time saved here to re-place the marker.
        GeneralUtils::saveFlagTime(m_stampTime, channelId);
        OrvelDB::save();
        return list;
    }
    for (auto& row : m_earlier)
        list.push_back({row});
    // For type 0 the constructor left the earlier list empty, so the list holds just the new rows,
    // and the stored marker time is dropped.
    if (m_refreshType == 0) {
        for (auto& row : added)
            list.push_back({row});
        GeneralUtils::deleteFlagTimeWithChannel(channelId);
    } else {
        // The marker stays after the latest pull-down when it brought two rows or more.
        double flagTime = GeneralUtils::getFlagTimeWithChannelId(channelId);
        if (flagTime != 0) {
            size_t count = 0;
            // Counts the leading rows stamped at or after the marker time. With rows at T+2, T+1,
            // T and T-5, the marker goes before the fourth.
            while (count < list.size() && list[count].info && list[count].info->localTime() >= flagTime)
                ++count;
            if (count >= 2)
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(count), OVHomeListEntry::flag());
        }
        // Type 1 reaches here only with no new rows; other types append their new rows at the end.
        if (m_refreshType != 1)
            for (auto& row : added)
                list.push_back({row});
    }
    OrvelDB::save();
    return list;
}

OVHomeInfoList OVHomeInfo::PageImport::finishOther()
{
    if (m_skip)
        return {};
    // Types 0 and 1 cleared the stored rows in the constructor, so the page alone makes up the
    // list.
    if (m_refreshType == 0 || m_refreshType == 1) {
        OrvelDB::save();
        return m_added;
    }
    stampRows();
    OVHomeInfoList list = m_earlier;
    list.insert(list.end(), m_added.begin(), m_added.end());
    if (list.empty())
        return {};
    OrvelDB::save();
    return list;
}

OVHomeInfoList OVHomeInfo::saveInfoWithArray(const base::Value& items, int refreshType, const std::string& channelId,
                                             const std::string& showType, bool isHeader)
{
    if (channelId.empty() || !items.is_array())
        return {};
    // the import without its opening clean-up: only the page's own rows
    PageImport page(PageImport::NoCleanUp{}, refreshType, channelId, showType, isHeader);
    page.importItems(items, 0, items.size());
    // No finish runs, so nothing is stamped, ordered or saved here; the rows stay in the context
    // until a later save.
    return page.m_added;
}

OVHomeList OVHomeInfo::saveMixInfo(const base::Value& items, int refreshType, const std::string& channelId,
                                   const std::string& showType, bool isHeader)
{
    // The constructor clears or reads the earlier rows even when items is not an array. A type 0
    // refresh with such a reply still ends with the channel's body rows cleared and saved.
    PageImport page(true, refreshType, channelId, showType, isHeader);
    if (items.is_array())
        page.importItems(items, 0, items.size());
    return page.finishMix();
}

OVHomeInfoList OVHomeInfo::saveOtherInfo(const base::Value& items, int refreshType, const std::string& channelId,
                                         const std::string& showType, bool isHeader)
{
    PageImport page(false, refreshType, channelId, showType, isHeader);
    if (items.is_array())
        page.importItems(items, 0, items.size());
    return page.finishOther();
}

OVHomeInfoList OVHomeInfo::getBodyListWithChannelId(const std::string& channelId, const std::string& showType)
{
    if (channelId.empty())
        return {};
    if (showType == "mix") {
        // Pull-down rows come first, with the largest request stamp first, followed by the rest,
        // with the oldest local time first.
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
    // Mixed header lists put the largest request stamp first; other lists sort by local time,
    // ascending.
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
    // Saved at once, unlike the clearing inside a page, which waits for the finish.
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
    // No sort key is given, so the store decides which 40 rows come back.
    return rowsOf(OrvelDB::context().fetchLimited(
        kEntityName, Predicate::format("channelId == %@ AND memberType == %@", "20", "video"), 40));
}

std::shared_ptr<OVHomeInfo> OVHomeInfo::findOVHomeInfoWithInfoId(const std::string& infoId)
{
    if (infoId.empty())
        return nullptr;
    // Searches every channel and both header flags, and returns the first match.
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
    // Only the first row with the guid is checked, so the same video stored in another channel can
    // make this false.
    return row && state && row->channelId() == state->echannelId;
}
