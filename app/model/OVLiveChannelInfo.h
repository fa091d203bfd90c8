#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class OVLiveChannelInfo;
using OVLiveChannelInfoList = std::vector<std::shared_ptr<OVLiveChannelInfo>>;

// One live television channel with its stream addresses per definition. Seeded from
// the package list "LiveChannelInfo-V7" and replaced by every live-channel reply.
class OVLiveChannelInfo : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "OVLiveChannelInfo";
    static store::EntityDescription entityDescription();

    OV_TEXT_ATTRIBUTE(channelId, setChannelId)
    OV_TEXT_ATTRIBUTE(cName, setCName)
    OV_TEXT_ATTRIBUTE(title, setTitle)
    OV_TEXT_ATTRIBUTE(video, setVideo)
    OV_TEXT_ATTRIBUTE(videoH, setVideoH)
    OV_TEXT_ATTRIBUTE(videoM, setVideoM)
    OV_TEXT_ATTRIBUTE(videoL, setVideoL)
    OV_TEXT_ATTRIBUTE(audio, setAudio)
    OV_TEXT_ATTRIBUTE(videoInReview, setVideoInReview)
    OV_TEXT_ATTRIBUTE(img490_490, setImg490_490)
    OV_TEXT_ATTRIBUTE(smallIconURL, setSmallIconURL)
    OV_TEXT_ATTRIBUTE(bigIconURL, setBigIconURL)
    OV_TEXT_ATTRIBUTE(shareUrl, setShareUrl)
    OV_TEXT_ATTRIBUTE(pcUrl, setPcUrl)
    OV_TEXT_ATTRIBUTE(mUrl, setMUrl)
    OV_TEXT_ATTRIBUTE(liveDescription, setLiveDescription)
    OV_INT_ATTRIBUTE(liveIndex, setLiveIndex)

    // Replaces the stored channels with the reply's valid entries (ids lower-cased; a
    // channel given twice keeps its later entry). A reply without one valid entry is
    // refused and the stored channels stay. The rows made, in order; saves.
    static OVLiveChannelInfoList saveLiveChannelInfos(const base::Value& channels);
    // Stores the channels of the package list.
    static void initLocalLiveChannelInfo();
    // The channels by their position in the last saved list; empty when none.
    static OVLiveChannelInfoList getAllLiveChannels();
    static OVLiveChannelInfoList getRecommendLiveChannels();
    static std::shared_ptr<OVLiveChannelInfo> getLiveChannelInfo(const std::string& channelId);
    static std::shared_ptr<OVLiveChannelInfo> findLiveChannelInfoByTitle(const std::string& title);
    static std::shared_ptr<OVLiveChannelInfo> findLiveChannelInfoByChannelId(const std::string& channelId);
};
