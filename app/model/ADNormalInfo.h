#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class ADNormalInfo;
using ADNormalInfoList = std::vector<std::shared_ptr<ADNormalInfo>>;

// One picture or text ad of an ad list, as a feed row, a carousel picture, the player
// banner, a video-information ad or a topic-page ad shows it.
class ADNormalInfo : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "ADNormalInfo";
    static store::EntityDescription entityDescription();

    // Display styles: the slot kind the list was asked for, 3 for a topic page.
    static constexpr int kStyleFocus = 0;
    static constexpr int kStyleTextbar = 1;
    static constexpr int kStyleBanner = 2;
    static constexpr int kStyleTopic = 3;

    OV_TEXT_ATTRIBUTE(adId, setAdId)
    OV_TEXT_ATTRIBUTE(imageURL, setImageURL)
    // The title.
    OV_TEXT_ATTRIBUTE(text, setText)
    OV_TEXT_ATTRIBUTE(showType, setShowType)
    // A placeholder: the ad server wants a "more" request for its position.
    OV_BOOL_ATTRIBUTE(needMoreAd, setNeedMoreAd)
    OV_TEXT_ATTRIBUTE(iconText, setIconText)
    OV_BOOL_ATTRIBUTE(showIcon, setShowIcon)
    OV_TEXT_ATTRIBUTE(vdescription, setVdescription)
    OV_TEXT_ATTRIBUTE(kkrand, setKkrand)
    // The 1-based row of its list at which the ad goes.
    OV_INT_ATTRIBUTE(position, setPosition)
    // "dev_app", "webfull" or "browser".
    OV_TEXT_ATTRIBUTE(actionType, setActionType)
    OV_TEXT_ATTRIBUTE(actionURL, setActionURL)
    // Exposure addresses joined with "|||".
    OV_TEXT_ATTRIBUTE(impression, setImpression)
    OV_TEXT_ATTRIBUTE(adpvurl, setAdpvurl)
    // Addresses pinged on a tap, joined with "|||".
    OV_TEXT_ATTRIBUTE(async_click, setAsync_click)
    OV_TEXT_ATTRIBUTE(loadingUrl, setLoadingUrl)
    OV_TEXT_ATTRIBUTE(photos, setPhotos)
    OV_TEXT_ATTRIBUTE(async_download, setAsync_download)
    OV_TEXT_ATTRIBUTE(adPositionId, setAdPositionId)
    OV_DOUBLE_ATTRIBUTE(adStartTime, setAdStartTime)
    OV_DOUBLE_ATTRIBUTE(adEndTime, setAdEndTime)
    OV_TEXT_ATTRIBUTE(actionCondition, setActionCondition)
    OV_BOOL_ATTRIBUTE(isNeedMoreAd, setIsNeedMoreAd)

    // The showable ads of a materials array, in reply order; empty when none is kept.
    // Not saved.
    static ADNormalInfoList saveADNormalInfo(const base::Value& materials, int64_t position, int style,
                                             const std::string& positionId);

    // Kept with the row object, not stored: the exposure was reported; the title line count.
    bool isSended = false;
    int lines = 0;
};
