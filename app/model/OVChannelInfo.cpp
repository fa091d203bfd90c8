/*
 * Keeps the channel table in the store, one row per channelId, so importing a known id updates its
 * row. It seeds the table from the bundled list once, and merges the server's recommended list
 * (levels 2 and 3) and the paged "more" list (level 1). It also answers the queries for the bar
 * (isOrder 1), the channels that may be added, and the more list. The recommended merge follows
 * kHadEditedKey. Unedited, the order comes from the reply. Edited, the user's order stays and new
 * channels go after it. Lists shown to the user pass through a review or low-device filter.
 */
#include "app/model/OVChannelInfo.h"
#include "app/model/ModelValues.h"
#include "platform/base/Json.h"

#include <algorithm>

#include "app/foundation/AppState.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/StringVQValid.h"
#include "app/model/ModelResources.h"
#include "app/model/OrvelDB.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"
#include "platform/store/Predicate.h"

using store::AttributeType;
using store::Predicate;
using Channel = std::shared_ptr<OVChannelInfo>;

namespace {

constexpr const char* kFeaturedChannelId = "20";
constexpr const char* kFeaturedName = "精选";

OVChannelInfoList sorted(const Predicate& predicate, const char* key)
{
    // Sorted ascending by the given key.
    return store::castAll<OVChannelInfo>(
        OrvelDB::context().findAllSorted(OVChannelInfo::kEntityName, key, true, predicate));
}

Channel ovChannelInfoImportChannel(const base::Value& entry)
{
    // Can return null when the import fails.
    return std::dynamic_pointer_cast<OVChannelInfo>(OrvelDB::context().importObject(OVChannelInfo::kEntityName, entry));
}

// The display filter of the bar and of the channels the user may add.
OVChannelInfoList filtered(OVChannelInfoList list)
{
    // During review, channel "28" is hidden; otherwise, on a low-end device, channels with show
    // type "vr" are hidden. Only one of the two filters applies.
    auto state = AppState::current();
    if (state && state->isRealInReview) {
        std::erase_if(list, [](const Channel& c) { return c->channelId() == "28"; });
    } else if (DeviceInfo::checkIsLowIPhone()) {
        std::erase_if(list, [](const Channel& c) { return c->showType() == "vr"; });
    }
    return list;
}

// The server's fields as the entry gives them; a missing one empties the attribute.
void takeEntryFields(OVChannelInfo& row, const base::Value& entry)
{
    // Values of other types, such as arrays or objects, leave the attribute untouched.
    for (const char* key : {"channelId", "channelName", "showType", "channelLevel", "tag"}) {
        const base::Value* v = base::find(entry, key);
        if (!v || v->is_null())
            row.setNull(key);
        else if (v->is_string() || v->is_number() || v->is_boolean())
            row.setValue(key, base::asString(*v));
    }
}

// The name shown for a recommended channel: "推荐" is dropped from names.
std::string recommendName(const std::string& channelId, const std::string& name)
{
    // Channel "20" always gets the featured name; other names lose "推荐", so "xx推荐" becomes "xx".
    if (channelId == kFeaturedChannelId)
        return kFeaturedName;
    return base::replaceAll(name, "推荐", "");
}

void erase(OVChannelInfoList& list, const Channel& row)
{
    // Removes every occurrence of the same row pointer.
    std::erase(list, row);
}

} // namespace

store::EntityDescription OVChannelInfo::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/OVChannelInfo.def"
    // One row per channel: importing a channel that is stored updates its row.
    e.identifier("channelId");
    e.objectClass<OVChannelInfo>();
    return e;
}

void OVChannelInfo::initOVChannelInfoOnlyOnce()
{
    auto& settings = base::Settings::standard();
    // The seed is skipped only when the flag is set and the table has rows, so an emptied table is
    // seeded again.
    if (settings.getBool(kInitLocalKey) && OrvelDB::context().count(kEntityName) > 0)
        return;
    auto list = ModelResources::propertyList("channelInfo-V7");
    // Only the first element of the resource is used, and it must itself be the channel array.
    if (list && list->is_array() && !list->empty())
        saveLocalChannelsInfo(list->at(0));
    // The flag is set even when the resource was missing.
    settings.setBool(kInitLocalKey, true);
    settings.synchronize();
}

OVChannelInfoList OVChannelInfo::saveLocalChannelsInfo(const base::Value& list)
{
    OVChannelInfoList kept;
    if (!list.is_array())
        return kept;
    auto& ctx = OrvelDB::context();
    for (const auto& entry : list) {
        Channel row = ovChannelInfoImportChannel(entry);
        if (!row)
            continue;
        // Rows with an invalid id or name are deleted straight after import.
        if (!StringVQValid::isValid(row->getOptString("channelId"))
            || !StringVQValid::isValid(row->getOptString("channelName"))) {
            ctx.deleteObject(row);
            continue;
        }
        // A repeated id imports into the same row, so a duplicate is found by pointer and keeps
        // its first place.
        if (std::find(kept.begin(), kept.end(), row) != kept.end())
            continue; // the same channel twice in the list
        // Seeded channels are level 3 and on the bar, in list order. The name goes through
        // replyText, limited to kMaxShortTextBytes.
        row->setChannelLevel(3);
        row->setIsOrder(1);
        row->setSortedIndex(static_cast<int64_t>(kept.size()));
        row->setChannelName(base::getString(entry, "channelId") == kFeaturedChannelId
                                ? std::string(kFeaturedName)
                                : ModelValues::replyText(entry, "channelName", base::limits::kMaxShortTextBytes));
        kept.push_back(row);
    }
    OrvelDB::save();
    return kept;
}

OVChannelInfoList OVChannelInfo::saveOvChannelInfo(const base::Value& list, bool isRecommend)
{
    // An empty list returns nothing and changes nothing; in particular, no leftover channel is
    // deleted.
    if (!list.is_array() || list.empty())
        return {};
    return isRecommend ? dealWithRecommendTypeChannelsInfo(list) : dealWithMoreTypeChannelsInfo(list);
}

OVChannelInfoList OVChannelInfo::dealWithRecommendTypeChannelsInfo(const base::Value& list)
{
    OVChannelInfoList result;
    if (!list.is_array())
        return result;
    auto& ctx = OrvelDB::context();
    // Starts as every non-more channel. Each listed channel is removed from it, and whatever
    // remains is deleted at the end.
    OVChannelInfoList leftover = getRecommendChannels();
    const bool edited = base::Settings::standard().getBool(kHadEditedKey);
    // When edited, new channels are numbered after the existing count; when unedited, numbering
    // restarts at 0 in reply order.
    int64_t counter = edited ? static_cast<int64_t>(leftover.size()) : 0;

    for (const auto& entry : list) {
        if (!entry.is_object())
            continue;
        const std::string channelId = base::getString(entry, "channelId");
        Channel row = getChannelInfoByChannelId(channelId);
        if (edited) {
            if (row) {
                // The user's bar and order stay; the server's fields are refreshed.
                takeEntryFields(*row, entry);
                row->setIsNew(false);
                erase(leftover, row);
            } else if ((row = ovChannelInfoImportChannel(entry))) {
                row->setIsOrder(0);
                row->setIsNew(true);
                row->setSortedIndex(counter++);
            }
        } else {
            if (row) {
                takeEntryFields(*row, entry);
                erase(leftover, row);
            } else {
                row = ovChannelInfoImportChannel(entry);
            }
            if (row) {
                // Unedited: level 3 stays on the bar, and any other level becomes 2 and off the
                // bar, including a level-1 row that this list now names.
                if (row->channelLevel() == 3) {
                    row->setIsOrder(1);
                } else {
                    row->setChannelLevel(2);
                    row->setIsOrder(0);
                }
                row->setSortedIndex(counter++);
            }
        }
        if (!row)
            continue;
        auto name = base::getOptString(entry, "channelName");
        // Validity is checked after the merge, so a stored row with an invalid entry is deleted
        // too; it was already taken out of leftover.
        if (StringVQValid::isValid(channelId) && StringVQValid::isValid(name)
            && StringVQValid::isValid(base::getOptString(entry, "showType"))) {
            row->setChannelName(recommendName(channelId, *name));
            result.push_back(row);
        } else {
            ctx.deleteObject(row);
        }
    }
    // Channels the server no longer lists go, from the user's bar too.
    ctx.deleteObjects(store::ObjectList(leftover.begin(), leftover.end()));
    // Only the edited path renumbers the unordered channels.
    if (edited)
        sortedUnOrderedChannels();
    OrvelDB::save();
    return result;
}

void OVChannelInfo::sortedUnOrderedChannels()
{
    // New unordered rows come first, then older ones, each group by sortedIndex, and all are
    // renumbered from 0. The predicates do not test channelLevel, so unordered level-1 rows are
    // renumbered with them.
    OVChannelInfoList list = sorted(Predicate::format(" isOrder == %@ AND isNew == %@ ", 0, true), "sortedIndex");
    OVChannelInfoList older = sorted(Predicate::format(" isOrder == %@ AND isNew == %@ ", 0, false), "sortedIndex");
    list.insert(list.end(), older.begin(), older.end());
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->setSortedIndex(static_cast<int64_t>(i));
}

OVChannelInfoList OVChannelInfo::dealWithMoreTypeChannelsInfo(const base::Value& list)
{
    OVChannelInfoList result;
    if (!list.is_array())
        return result;
    auto& ctx = OrvelDB::context();
    // A page deletes nothing: the more list still shows (and may save) the rows of earlier
    // pages, and a "more" channel on the home bar stays whether a page lists it or not. The
    // list's opening clean-up is what drops the stale ones.
    // new places count on after the stored ones (the last one's moreIndex), never reusing one
    const OVChannelInfoList stored = getMoreChannelsInfo();
    // If the last stored moreIndex is 7 with 5 rows, the counter starts at 8; if it is 1 with 3
    // rows, it starts at 3.
    int64_t counter = stored.empty() ? 0 : std::max<int64_t>(stored.back()->moreIndex() + 1, int64_t(stored.size()));
    for (const auto& entry : list) {
        if (!entry.is_object())
            continue;
        // A row of any level refreshes only pic, name and moreIndex, unchecked. Its level is kept,
        // so a recommended channel listed here stays out of getMoreChannelsInfo.
        if (Channel row = getChannelInfoByChannelId(base::getString(entry, "channelId"))) {
            row->setValue("pic", base::getString(entry, "pic"));
            row->setValue("channelName", base::getString(entry, "channelName"));
            row->setMoreIndex(counter++);
            result.push_back(row);
            continue;
        }
        Channel row = ovChannelInfoImportChannel(entry);
        if (!row)
            continue;
        if (StringVQValid::isValid(row->getOptString("channelId"))
            && StringVQValid::isValid(row->getOptString("channelName"))) {
            // New rows become level 1; isOrder is whatever the import gave.
            row->setChannelLevel(1);
            row->setMoreIndex(counter++);
            result.push_back(row);
        } else {
            ctx.deleteObject(row);
        }
    }
    OrvelDB::save();
    return result;
}

OVChannelInfoList OVChannelInfo::getRecommendChannels()
{
    // Every non-more row, neither filtered nor sorted.
    return store::castAll<OVChannelInfo>(
        OrvelDB::context().findAllMatching(kEntityName, Predicate::format("channelLevel != %@", 1)));
}

OVChannelInfoList OVChannelInfo::getOrderedChannedls()
{
    return filtered(sorted(Predicate::format("isOrder == %@", 1), "sortedIndex"));
}

OVChannelInfoList OVChannelInfo::getUnOrderedChannels()
{
    return filtered(sorted(Predicate::format("channelLevel != %@ AND isOrder == %@", 1, 0), "sortedIndex"));
}

OVChannelInfoList OVChannelInfo::getMoreChannelsInfo()
{
    return sorted(Predicate::format("channelLevel == %@", 1), "moreIndex");
}

OVChannelInfoList OVChannelInfo::getMoreUnOrderChannelsInfo()
{
    return sorted(Predicate::format("channelLevel == %@ AND isOrder = %@", 1, 0), "moreIndex");
}

Channel OVChannelInfo::getChannelInfoByChannelId(const std::string& channelId)
{
    // An empty id returns null without a lookup, so an entry that lacks channelId is imported as a
    // new row.
    if (channelId.empty())
        return nullptr;
    return std::dynamic_pointer_cast<OVChannelInfo>(
        OrvelDB::context().findFirstByAttribute(kEntityName, "channelId", channelId));
}
