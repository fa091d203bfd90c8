/*
 * Stores the live tab's channel list from a server reply or a bundled seed, and reads it back.
 * saveLiveChannelInfos is the only writer here. It checks and lower-cases each channel, imports
 * the rows numbered in reply order, then deletes every stored channel the reply did not name, so a
 * usable reply replaces the whole list. The readers sort by liveIndex or look up one channel by id
 * or title.
 */
#include "app/model/OVLiveChannelInfo.h"
#include "platform/base/Json.h"

#include <algorithm>

#include "app/foundation/StringVQValid.h"
#include "app/model/ModelResources.h"
#include "app/model/OrvelDB.h"
#include "platform/base/Strings.h"
#include "platform/store/Predicate.h"

using store::Predicate;

namespace {

// Typed view of a store result, used by saveLiveChannelInfos and getAllLiveChannels.
OVLiveChannelInfoList rows(const store::ObjectList& list)
{
    return store::castAll<OVLiveChannelInfo>(list);
}

} // namespace

OVLiveChannelInfoList OVLiveChannelInfo::saveLiveChannelInfos(const base::Value& channels)
{
    OVLiveChannelInfoList made;
    if (!channels.is_array() || channels.empty())
        return made;
    auto& ctx = OrvelDB::context();
    // Snapshot of every stored row. Rows the reply names again are taken out of it below, and
    // whatever remains is deleted at the end.
    OVLiveChannelInfoList old = rows(ctx.findAll(kEntityName));
    // Numbers the imported rows in reply order. A skipped or failed entry takes no number, and a
    // number used by a row replaced later in the reply is not reused. Example: a reply A, B, A
    // gives B index 1 and A index 2.
    int64_t index = 0;
    bool anyValid = false;
    for (const auto& entry : channels) {
        if (!entry.is_object())
            continue;
        base::Value copy = entry;
        // Ids are lower-cased before the check and the lookup, so "AbC" and "abc" are one channel.
        std::string channelId = base::toLower(base::getString(entry, "channelId"));
        if (!StringVQValid::isValid(channelId) || !StringVQValid::isValid(base::getOptString(entry, "video"))
            || !StringVQValid::isValid(base::getOptString(entry, "cName")))
            continue;
        copy["channelId"] = channelId;
        anyValid = true;
        // A channel given again replaces its row (stored, or made earlier in this reply).
        for (const auto& existing : rows(ctx.findByAttribute(kEntityName, "channelId", channelId))) {
            // Erasing from old keeps the final deleteObjects from deleting this row a second time;
            // erasing from made drops a row imported earlier in this reply.
            std::erase(old, existing);
            std::erase(made, existing);
            ctx.deleteObject(existing);
        }
        auto row = std::dynamic_pointer_cast<OVLiveChannelInfo>(ctx.importObject(kEntityName, copy));
        if (!row)
            continue;
        row->setLiveIndex(index++);
        made.push_back(std::move(row));
    }
    // A reply without one usable channel is a bad reply: the stored channels stay.
    if (!anyValid)
        return made;
    // Deletes the stored channels the reply did not name, then saves once for the whole reply.
    ctx.deleteObjects(store::ObjectList(old.begin(), old.end()));
    OrvelDB::save();
    return made;
}

void OVLiveChannelInfo::initLocalLiveChannelInfo()
{
    // A missing resource or an empty liveInfo array leaves the stored channels as they are;
    // otherwise the seed goes through the same replacing save.
    auto seed = ModelResources::propertyList("LiveChannelInfo-V7");
    if (!seed)
        return;
    const base::Value* channels = base::getArray(*seed, "liveInfo");
    if (channels && !channels->empty())
        saveLiveChannelInfos(*channels);
}

OVLiveChannelInfoList OVLiveChannelInfo::getAllLiveChannels()
{
    // Ascending liveIndex, which is the reply order.
    return rows(OrvelDB::context().findAllSorted(kEntityName, "liveIndex", true));
}

OVLiveChannelInfoList OVLiveChannelInfo::getRecommendLiveChannels()
{
    // The same list as getAllLiveChannels.
    return getAllLiveChannels();
}

std::shared_ptr<OVLiveChannelInfo> OVLiveChannelInfo::getLiveChannelInfo(const std::string& channelId)
{
    // The argument is not lower-cased here, while saveLiveChannelInfos stores lower-cased ids.
    return std::dynamic_pointer_cast<OVLiveChannelInfo>(
        OrvelDB::context().findFirstMatching(kEntityName, Predicate::format("channelId == %@", channelId)));
}

std::shared_ptr<OVLiveChannelInfo> OVLiveChannelInfo::findLiveChannelInfoByTitle(const std::string& title)
{
    // The first row with exactly this title, or nullptr.
    return std::dynamic_pointer_cast<OVLiveChannelInfo>(
        OrvelDB::context().findFirstByAttribute(kEntityName, "title", title));
}

std::shared_ptr<OVLiveChannelInfo> OVLiveChannelInfo::findLiveChannelInfoByChannelId(const std::string& channelId)
{
    // As in getLiveChannelInfo, the argument is matched as given, without lower-casing.
    return std::dynamic_pointer_cast<OVLiveChannelInfo>(
        OrvelDB::context().findFirstByAttribute(kEntityName, "channelId", channelId));
}
