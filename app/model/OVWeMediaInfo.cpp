/*
 * Stores and reads self-media account rows, each list told apart by its weMediaChannel value and,
 * for category lists, by the isFromAll flag. Imports go through importAccount, which drops rows
 * lacking an id or a name. List reads go through sortedByIndex, so weMediaIndex fixes the order on
 * screen. Subscription and search pages are numbered on from the rows already stored, and their
 * first page clears the list beforehand. Every save or delete call here except
 * deleteWeMediaInfoWithChannelId leaves no unsaved change behind.
 */
#include "app/model/OVWeMediaInfo.h"
#include "platform/base/Json.h"

#include "app/model/OVLoginUserInfo.h"
#include "app/model/OrvelDB.h"
#include "platform/store/Predicate.h"

using store::AttributeType;
using store::Predicate;

namespace {

// Sorts by weMediaIndex, ascending; every list read in this file returns this order.
OVWeMediaInfoList sortedByIndex(const Predicate& predicate)
{
    return store::castAll<OVWeMediaInfo>(
        OrvelDB::context().findAllSorted(OVWeMediaInfo::kEntityName, "weMediaIndex", true, predicate));
}

// A row of the account, or nothing when it has no id or no name.
std::shared_ptr<OVWeMediaInfo> importAccount(const base::Value& account)
{
    auto& ctx = OrvelDB::context();
    auto row = std::dynamic_pointer_cast<OVWeMediaInfo>(ctx.importObject(OVWeMediaInfo::kEntityName, account));
    // importObject has already put the row into the context, so a rejected row must be deleted or
    // the next save would store it; a null import falls through and returns nullptr as well.
    if (row && (row->weMediaID().empty() || row->name().empty())) {
        ctx.deleteObject(row);
        return nullptr;
    }
    return row;
}

// A page of a list numbered on from what is stored; no duplicate check.
OVWeMediaInfoList savePage(const base::Value& accounts, const std::string& channelId, int64_t firstIndex)
{
    OVWeMediaInfoList added;
    // A missing, non-array or empty page changes nothing and skips the save.
    if (!accounts.is_array() || accounts.empty())
        return added;
    int64_t index = firstIndex;
    for (const auto& account : accounts) {
        auto row = importAccount(account);
        if (!row)
            continue;
        row->setWeMediaChannel(channelId);
        // Rejected accounts take no number: with firstIndex 3 and the accounts A, one without a
        // name, then B, A gets 3 and B gets 4.
        row->setWeMediaIndex(index++);
        added.push_back(std::move(row));
    }
    OrvelDB::save();
    return added;
}

} // namespace

store::EntityDescription OVWeMediaInfo::entityDescription()
{
    store::EntityDescription e(kEntityName);
// Each entry of the .def list becomes an attribute of e; the header expands the same list into
// accessors through OV_ATTRIBUTE_ACCESSORS, so declarations and accessors stay in step.
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/OVWeMediaInfo.def"
    // Binds the entity to this class, which lets the dynamic_pointer_cast on imported and fetched
    // rows succeed.
    e.objectClass<OVWeMediaInfo>();
    return e;
}

OVWeMediaInfoList OVWeMediaInfo::saveWeMediaInfo(const base::Value& accounts, const std::string& channelId,
                                                 unsigned isFromAll, unsigned refreshType)
{
    auto& ctx = OrvelDB::context();
    OVWeMediaInfoList list;
    // Kind 2 starts the result with the channel's stored all-list rows (isFromAll YES), whatever
    // isFromAll says. Any other kind deletes the channel's rows with the same flag, so the result
    // holds only this page's new rows.
    if (refreshType == 2)
        list = getWeMediaAllListWithChannelId(channelId);
    else
        deleteWeMediaInfoWithChannelId(channelId, isFromAll != 0);

    if (accounts.is_array()) {
        for (const auto& account : accounts) {
            std::string id = base::getString(account, "weMediaID");
            // An account is skipped when it has no weMediaID or when the channel already holds
            // that id with the same flag, so a repeated page adds nothing.
            if (id.empty()
                || ctx.count(kEntityName,
                             Predicate::format("weMediaChannel == %@ AND weMediaID == %@ AND isFromAll == %d",
                                               channelId, id, isFromAll != 0 ? 1 : 0))
                    > 0)
                continue;
            auto row = importAccount(account);
            if (!row)
                continue;
            row->setWeMediaChannel(channelId);
            row->setIsFromAll(isFromAll != 0);
            // The index is one more than the entity's row count across every channel and flag, not
            // only this list's.
            row->setWeMediaIndex(static_cast<int64_t>(ctx.count(kEntityName)) + 1);
            list.push_back(std::move(row));
        }
    }
    OrvelDB::save();
    return list;
}

OVWeMediaInfoList OVWeMediaInfo::getWeMediaListWithChannelId(const std::string& channelId)
{
    return sortedByIndex(Predicate::format("weMediaChannel == %@ AND isFromAll == NO", channelId));
}

OVWeMediaInfoList OVWeMediaInfo::getWeMediaAllListWithChannelId(const std::string& channelId)
{
    return sortedByIndex(Predicate::format("weMediaChannel == %@ AND isFromAll == YES", channelId));
}

void OVWeMediaInfo::deleteWeMediaInfoWithChannelId(const std::string& channelId, bool isFromAll)
{
    OrvelDB::context().deleteMatching(
        kEntityName, Predicate::format("weMediaChannel == %@ AND isFromAll == %d", channelId, isFromAll ? 1 : 0));
}

OVWeMediaInfoList OVWeMediaInfo::saveMyWeMediaInfo(const base::Value& accounts, const std::string& channelId,
                                                   const std::optional<std::string>& position)
{
    // Only the first page (no position) clears the subscription list, and that clearing saves on
    // its own.
    if (!position)
        deleteMySubscribeWeMedais();
    // The first new row takes as its index the number of followed rows in the subscription list,
    // so a first page starts at 0 after the clearing.
    return savePage(accounts, channelId, static_cast<int64_t>(getMySubscribeWeMedias().size()));
}

OVWeMediaInfoList OVWeMediaInfo::getMySubscribeWeMedias()
{
    return sortedByIndex(Predicate::format("followed == %@ AND weMediaChannel == %@", true, kMineSubscribe));
}

void OVWeMediaInfo::saveMySubscribeWeMedia(const std::shared_ptr<OVWeMediaInfo>& row)
{
    if (!row)
        return;
    // A followed value of 1 becomes 0, and any other value becomes 1.
    row->setFollowed(row->followed() == 1 ? 0 : 1);
    OrvelDB::save();
}

void OVWeMediaInfo::deleteMySubscribeWeMedais()
{
    // Removes every row of the subscription list, followed or not.
    OrvelDB::context().deleteMatching(kEntityName, Predicate::format("weMediaChannel == %@", kMineSubscribe));
    OrvelDB::save();
}

OVWeMediaInfoList OVWeMediaInfo::saveSearchWeMediaInfo(const base::Value& accounts,
                                                       const std::optional<std::string>& positionId)
{
    if (!positionId)
        deleteSearchWeMediaInfos();
    // Same paging as subscriptions: a first page starts at 0 after the clear, and a later page
    // starts at the count already stored.
    return savePage(accounts, kSearchList, static_cast<int64_t>(getSearchWeMediaInfos().size()));
}

void OVWeMediaInfo::deleteSearchWeMediaInfos()
{
    OrvelDB::context().deleteMatching(kEntityName, Predicate::format("weMediaChannel == %@", kSearchList));
    OrvelDB::save();
}

OVWeMediaInfoList OVWeMediaInfo::getSearchWeMediaInfos()
{
    return sortedByIndex(Predicate::format(" weMediaChannel == %@", kSearchList));
}

bool OVWeMediaInfo::isSubcribeWeMedia(const std::string& weMediaId) const
{
    // Without a signed-in user this is false and the store is not queried. Otherwise any row in
    // the subscription list with the given id counts, whatever its followed value; the argument is
    // used, not this row's own id.
    return OVLoginUserInfo::isLogin()
        && OrvelDB::context().count(
               kEntityName, Predicate::format("weMediaID == %@ AND weMediaChannel == %@", weMediaId, kMineSubscribe))
        > 0;
}
