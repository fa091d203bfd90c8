#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "app/model/OVVideoFile.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class OVHomeInfo;
using OVHomeInfoList = std::vector<std::shared_ptr<OVHomeInfo>>;

// One entry of a channel's list to show: a stored feed item, or the marker "flag"
// that shows where the earlier reading of a mixed channel stopped.
struct OVHomeListEntry {
    std::shared_ptr<OVHomeInfo> info; // nullptr for the marker
    bool isFlag() const { return info == nullptr; }
    static OVHomeListEntry flag() { return {}; }
};
using OVHomeList = std::vector<OVHomeListEntry>;

// A stored feed item: one row of a home channel's page, in its header (the focus
// pictures) or its body. "meb_" attributes hold the fields of the item's member
// object ("memberItem"), "we_" ones its self-media account.
class OVHomeInfo : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "OVHomeInfo";
    static store::EntityDescription entityDescription();

    OV_TEXT_ATTRIBUTE(abstractDesc, setAbstractDesc)
    OV_TEXT_ATTRIBUTE(channelId, setChannelId)
    OV_TEXT_ATTRIBUTE(headPic, setHeadPic)
    // Picture addresses joined with "|||".
    OV_TEXT_ATTRIBUTE(imageList, setImageList)
    OV_BOOL_ATTRIBUTE(isHeader, setIsHeader)
    OV_INT_ATTRIBUTE(refreshType, setRefreshType)
    OV_TEXT_ATTRIBUTE(meb_appId, setMeb_appId)
    OV_TEXT_ATTRIBUTE(meb_appScheme, setMeb_appScheme)
    OV_TEXT_ATTRIBUTE(meb_appUrl, setMeb_appUrl)
    OV_TEXT_ATTRIBUTE(meb_clickType, setMeb_clickType)
    OV_TEXT_ATTRIBUTE(meb_clickUrl, setMeb_clickUrl)
    OV_TEXT_ATTRIBUTE(meb_commentNo, setMeb_commentNo)
    OV_TEXT_ATTRIBUTE(createDate, setCreateDate)
    OV_TEXT_ATTRIBUTE(meb_duration, setMeb_duration)
    OV_TEXT_ATTRIBUTE(meb_guid, setMeb_guid)
    OV_TEXT_ATTRIBUTE(meb_id, setMeb_id)
    OV_TEXT_ATTRIBUTE(meb_image, setMeb_image)
    OV_TEXT_ATTRIBUTE(meb_imageList, setMeb_imageList)
    // Exposure addresses joined with "|||".
    OV_TEXT_ATTRIBUTE(meb_impressions, setMeb_impressions)
    OV_TEXT_ATTRIBUTE(meb_itemId, setMeb_itemId)
    OV_TEXT_ATTRIBUTE(meb_liveUrl, setMeb_liveUrl)
    OV_TEXT_ATTRIBUTE(meb_name, setMeb_name)
    OV_TEXT_ATTRIBUTE(meb_onlineNo, setMeb_onlineNo)
    OV_TEXT_ATTRIBUTE(meb_playTime, setMeb_playTime)
    OV_TEXT_ATTRIBUTE(meb_shareTimes, setMeb_shareTimes)
    OV_TEXT_ATTRIBUTE(meb_pcUrl, setMeb_pcUrl)
    OV_TEXT_ATTRIBUTE(meb_videoH, setMeb_videoH)
    OV_TEXT_ATTRIBUTE(meb_videoM, setMeb_videoM)
    OV_TEXT_ATTRIBUTE(meb_videoL, setMeb_videoL)
    OV_TEXT_ATTRIBUTE(meb_topicId, setMeb_topicId)
    OV_TEXT_ATTRIBUTE(meb_mUrl, setMeb_mUrl)
    OV_TEXT_ATTRIBUTE(meb_searchPath, setMeb_searchPath)
    OV_TEXT_ATTRIBUTE(updateDate, setUpdateDate)
    OV_TEXT_ATTRIBUTE(itemId, setItemId)
    OV_TEXT_ATTRIBUTE(memberType, setMemberType)
    OV_TEXT_ATTRIBUTE(playTime, setPlayTime)
    OV_TEXT_ATTRIBUTE(showType, setShowType)
    OV_TEXT_ATTRIBUTE(tag, setTag)
    OV_TEXT_ATTRIBUTE(title, setTitle)
    OV_TEXT_ATTRIBUTE(we_desc, setWe_desc)
    OV_TEXT_ATTRIBUTE(we_headPic, setWe_headPic)
    OV_TEXT_ATTRIBUTE(we_id, setWe_id)
    OV_TEXT_ATTRIBUTE(we_name, setWe_name)
    // Milliseconds since 1970 as "%f" text: the sort key of a mixed channel's pulls.
    OV_TEXT_ATTRIBUTE(requestDateTime, setRequestDateTime)
    // Device time of storing, seconds since 1970.
    OV_DOUBLE_ATTRIBUTE(localTime, setLocalTime)
    OV_TEXT_ATTRIBUTE(meb_leId, setMeb_leId)
    OV_TEXT_ATTRIBUTE(infoId, setInfoId)
    OV_TEXT_ATTRIBUTE(meb_cpName, setMeb_cpName)
    // Title line count.
    OV_INT_ATTRIBUTE(lines, setLines)
    OV_TEXT_ATTRIBUTE(meb_liveStatus, setMeb_liveStatus)
    OVVideoFileList videoFiles() const { return getObjects<OVVideoFile>("videoFiles"); }
    void setVideoFiles(const OVVideoFileList& files) { setObjects("videoFiles", files); }

    // A mixed channel's page (always body rows): the list to show, newer items of a
    // pull-down in front of the marker; empty when there is nothing to show. Saves.
    static OVHomeList saveMixInfo(const base::Value& items, int refreshType, const std::string& channelId,
                                  const std::string& showType, bool isHeader);
    // Any other channel's page, body or header (headers only with kinds 0 and 1). Saves.
    static OVHomeInfoList saveOtherInfo(const base::Value& items, int refreshType, const std::string& channelId,
                                        const std::string& showType, bool isHeader);
    // Imports the page's new and acceptable items and returns them; does not save.
    static OVHomeInfoList saveInfoWithArray(const base::Value& items, int refreshType, const std::string& channelId,
                                            const std::string& showType, bool isHeader);

    // The stored rows in display order; empty when none.
    static OVHomeInfoList getBodyListWithChannelId(const std::string& channelId, const std::string& showType);
    static OVHomeInfoList getHeaderListWithChannelId(const std::string& channelId, const std::string& showType);
    static bool findDateWithChannelId(const std::string& channelId, const std::string& infoId, bool isHeader);
    static void deleteDataWithChannelId(const std::string& channelId, bool isHeader);
    static void deleteAllDataWithChannelId(const std::string& channelId);
    // At most 40 videos of channel "20" for the system-search index.
    static OVHomeInfoList getOVHomeSpotlightArray();
    static std::shared_ptr<OVHomeInfo> findOVHomeInfoWithInfoId(const std::string& infoId);
    // Whether the first row of that guid belongs to the current editor channel.
    static bool isHomeVideoInfo(const std::string& guid);

    // True when the row must not be shown during store review.
    bool filterInReviewDataWithSearchPath(const std::string& searchPath) const;
};
