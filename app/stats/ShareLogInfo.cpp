/*
 * Fills a share record from the share target, the outcome, the page and a shared item whose class
 * decides which ids are read. The classes are tested in a fixed order, and a plain dictionary
 * comes last. Four locals start empty and are copied into the record at the end, so each share
 * overwrites all of its fields, and a field that an item kind does not supply ends up empty.
 */
#include "app/stats/ShareLogInfo.h"
#include "platform/base/Json.h"

#include "app/model/OVHomeInfo.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVLiveRecommendInfo.h"
#include "app/model/OVVideoInfo.h"

using namespace LogItemFields;

void ShareLogInfo::setShareLogInfoWithPlatformType(const std::string& platform, bool success, const LogItem& shareVideo,
                                                   const std::string& page)
{
    platformType = platform;
    pageID = page;
    isSuccess = success ? "yes" : "no";
    std::string id, path, echid, wmid;
    if (auto home = as<OVHomeInfo>(shareVideo)) {
        // Live rooms are shared by their info id; the words are compared exactly.
        const std::string kind = home->memberType();
        // The comparison is case-sensitive, so a member type of "vrlive" falls through to
        // meb_guid.
        id = kind == "vrLive" || kind == "liveRoom" ? home->infoId() : home->meb_guid();
        path = home->meb_searchPath();
        echid = LogItemFields::editorChannelId();
        wmid = home->we_id();
    } else if (auto video = as<OVVideoInfo>(shareVideo)) {
        id = video->guid();
        path = video->searchPath();
        // Other videos leave the editor channel id empty.
        if (video->isChannelVideo() || video->isTopic())
            echid = LogItemFields::editorChannelId();
        wmid = video->we_id();
    } else if (auto live = as<OVLiveChannelInfo>(shareVideo)) {
        // A live channel is shared by its title alone, with no path, editor channel or self-media
        // id.
        id = live->title();
    } else if (auto recommend = as<OVLiveRecommendInfo>(shareVideo)) {
        id = recommend->channelId();
    } else if (const base::Value* dic = dictionary(shareVideo)) {
        // A dictionary without "id" still gets the editor channel id, with an empty ID.
        if (const base::Value* value = base::find(*dic, "id"))
            id = base::asString(*value);
        echid = LogItemFields::editorChannelId();
    }
    ID = id;
    statisticId = path;
    editorChannelId = echid;
    weMediaId = wmid;
}
