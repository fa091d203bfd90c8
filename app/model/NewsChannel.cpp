/*
 * Keeps the news channel list in the store, seeded once from the bundled property list, with
 * orderId giving the display order. A server list either replaces all channels or, once the user
 * has edited the list, is merged into the stored rows. In a merge, the user's order is kept, new
 * channels go to the end, and channels the server dropped are deleted. Every entry needs a valid
 * id and name, and each stored api gets the app marker appended.
 */
#include "app/model/NewsChannel.h"
#include "app/model/ModelValues.h"
#include "platform/base/Json.h"

#include <algorithm>

#include "app/foundation/StringVQValid.h"
#include "app/model/ModelResources.h"
#include "app/model/OrvelDB.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"
#include "platform/store/Predicate.h"

using store::AttributeType;
using Channel = std::shared_ptr<NewsChannel>;

namespace {

Channel importChannel(const base::Value& entry)
{
    return std::dynamic_pointer_cast<NewsChannel>(OrvelDB::context().importObject(NewsChannel::kEntityName, entry));
}

bool isValidEntry(const base::Value& entry)
{
    // Both id and name must pass StringVQValid; otherwise the entry is imported and then deleted.
    return StringVQValid::isValid(base::getOptString(entry, "id"))
        && StringVQValid::isValid(base::getOptString(entry, "name"));
}

std::string apiOf(const base::Value& entry)
{
    return NewsChannel::getAPI(base::getString(entry, "api"));
}

} // namespace

store::EntityDescription NewsChannel::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/NewsChannel.def"
    e.objectClass<NewsChannel>();
    return e;
}

std::string NewsChannel::getAPI(const std::string& address)
{
    // "a/b" gives "a/b?fromapp=videoios", and "a?x=1" gives "a?x=1&fromapp=videoios".
    return address + (base::contains(address, "?") ? "&" : "?") + "fromapp=videoios";
}

void NewsChannel::initNewsChannelInfoOnlyOnce()
{
    // Seeds only an empty table, so later calls never overwrite stored channels.
    if (OrvelDB::context().count(kEntityName) > 0)
        return;
    auto list = ModelResources::propertyList("channelNewsInfo-V7");
    if (list && list->is_array() && !list->empty())
        saveLocalChannelsInfo(list->at(0));
}

NewsChannelList NewsChannel::saveLocalChannelsInfo(const base::Value& list)
{
    NewsChannelList kept;
    if (!list.is_array())
        return kept;
    for (const auto& entry : list) {
        Channel row = importChannel(entry);
        if (!row)
            continue;
        if (!isValidEntry(entry)) {
            OrvelDB::context().deleteObject(row);
            continue;
        }
        row->setApi(apiOf(entry));
        // orderId is the position among the kept entries, so skipped entries leave no gap: 0, 1, 2
        // and so on.
        row->setOrderId(static_cast<int64_t>(kept.size()));
        kept.push_back(row);
    }
    OrvelDB::save();
    return kept;
}

NewsChannelList NewsChannel::saveChannelsInfo(const base::Value& list)
{
    NewsChannelList result;
    if (!list.is_array())
        return result;
    auto& ctx = OrvelDB::context();
    if (base::Settings::standard().getBool(kHadEditedKey)) {
        NewsChannelList stored = getChannels();
        // getChannels sorts ascending, so the last stored row holds the highest orderId. With
        // stored orders 0 to 4, the first new channel gets 5.
        int64_t next = stored.empty() ? 0 : stored.back()->orderId();
        for (const auto& entry : list) {
            if (!entry.is_object())
                continue;
            std::string id = base::getString(entry, "id");
            auto row = id.empty()
                ? nullptr
                : std::dynamic_pointer_cast<NewsChannel>(ctx.findFirstByAttribute(kEntityName, "channelId", id));
            if (row) {
                // The user's order stays; the server's fields are refreshed.
                row->setChannelId(id);
                row->setName(ModelValues::replyText(entry, "name", base::limits::kMaxShortTextBytes));
                row->setLevel(ModelValues::replyText(entry, "level"));
                row->setApi(apiOf(entry));
                row->setType(ModelValues::replyText(entry, "type"));
                row->setOffline(ModelValues::replyText(entry, "offline"));
                row->setOnline(ModelValues::replyText(entry, "online"));
                // What remains in stored afterwards are the channels the reply no longer lists.
                std::erase(stored, row);
            } else if ((row = importChannel(entry))) {
                row->setApi(apiOf(entry));
                if (isValidEntry(entry))
                    row->setOrderId(++next); // new channels go to the end
            }
            if (!row)
                continue;
            if (isValidEntry(entry))
                result.push_back(row);
            else
                ctx.deleteObject(row);
        }
        // Deletes the stored channels missing from the reply.
        ctx.deleteObjects(store::ObjectList(stored.begin(), stored.end()));
    } else {
        // When the list was never edited, everything is rebuilt in the server's order.
        ctx.truncate(kEntityName);
        for (const auto& entry : list) {
            Channel row = importChannel(entry);
            if (!row)
                continue;
            if (!isValidEntry(entry)) {
                ctx.deleteObject(row);
                continue;
            }
            row->setOrderId(static_cast<int64_t>(result.size()));
            row->setApi(apiOf(entry));
            result.push_back(row);
        }
    }
    OrvelDB::save();
    return result;
}

NewsChannelList NewsChannel::getChannels()
{
    return store::castAll<NewsChannel>(
        OrvelDB::context().findAllSorted(kEntityName, "orderId", true, store::Predicate()));
}

bool NewsChannel::isChannelInfoInDB(const std::string& channelId)
{
    // An empty id never counts as stored.
    if (channelId.empty())
        return false;
    return OrvelDB::context().count(kEntityName, store::Predicate::format("channelId == %@", channelId)) > 0;
}
