#pragma once

#include "app/model/EntityAccessors.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

// One live television channel with its stream addresses per definition. Declared here
// with its attributes; the save, seed and query operations come with the live models.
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
};
