// The detail page's ads: the banner under the related videos and the video ads placed
// between them, the lists that follow each placement, and the banner's tap.
#include "app/playing/OVVodPlayerViewController.h"

#include <algorithm>

#include "app/model/ADNormalInfo.h"
#include "app/model/OVADConfigInfo.h"
#include "app/model/OVVideoInfo.h"
#include "app/player/PlayItemInfo.h"
#include "app/playing/OVVodBannerADView.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/ViewControllerBase.h"

void OVVodPlayerViewController::showVodPlayerBannerAd()
{
    // No ad at all while the installed version is under store review.
    if (AppDelegate::shared()->isRealInReview)
        return;
    auto weak = weakSelf();
    OVADConfigInfo::getBannerCurrentWillShowAdInfoWithBlock([weak](std::shared_ptr<ADNormalInfo> ad) {
        if (auto self = weak.lock())
            self->afterGetWillShowBannAdInfo(ad);
    });
}

// The ad is always stored on the table; a reload happens only when related videos exist, and
// isBannerReload is true only during that reload and layout, so table code can tell it apart from
// other reloads.
void OVVodPlayerViewController::afterGetWillShowBannAdInfo(const std::shared_ptr<ADNormalInfo>& ad)
{
    auto table = vodTableView();
    table->setAdInfo(ad);
    // With an empty list the stored ad shows up at the next reload.
    if (table->relateVideoArray()->empty())
        return;
    table->isBannerReload = true;
    table->reloadData();
    table->layoutIfNeeded();
    table->isBannerReload = false;
}

void OVVodPlayerViewController::showVideoPlayerInfoAd()
{
    if (AppDelegate::shared()->isRealInReview)
        return;
    auto weak = weakSelf();
    OVADConfigInfo::getVideoInfoCurrentWillShowAdInfoWithBlock([weak](ADNormalInfoList ads) {
        if (auto self = weak.lock())
            self->afterGetWillShowVideoAdInfo(ads);
    });
}

void OVVodPlayerViewController::afterGetWillShowVideoAdInfo(const std::vector<std::shared_ptr<ADNormalInfo>>& ads)
{
    insertADWithADArray(ads);
    insertVideoADInfo();
}

void OVVodPlayerViewController::insertADWithADArray(
    const std::optional<std::vector<std::shared_ptr<ADNormalInfo>>>& ads)
{
    // A missing list keeps the ads already waiting; a given list replaces them.
    if (ads)
        videoADArray.assign(ads->begin(), ads->end());
}

// Rebuilds the related list: old ad entries are removed, then each waiting ad is placed by the
// slot whose adId matches its adPositionId, and after each ad the list goes to the table and the
// play context and the playing index is found again.
void OVVodPlayerViewController::insertVideoADInfo()
{
    auto table = vodTableView();
    auto context = PlayItemInfo::shareObject();
    // Removing earlier ads first keeps repeated calls from adding duplicates.
    std::erase_if(playVideosArray, [](const auto& entry) { return std::dynamic_pointer_cast<ADNormalInfo>(entry); });
    if (videoADArray.empty()) {
        // No ads waiting: the list goes to the table and the player as it stands.
        *table->relateVideoArray() = playVideosArray;
        handListToPlayContext();
        context->tableInfos = playVideosArray;
        return;
    }
    const auto positions =
        OVADConfigInfo::getSubAdinfoWithChannelId(OVADConfigInfo::kVideoInfoChannel, OVADConfigInfo::kTypeTextbar);
    for (const auto& entry : videoADArray) {
        auto ad = std::dynamic_pointer_cast<ADNormalInfo>(entry);
        if (!ad || playVideosArray.empty())
            continue;
        auto position = std::find_if(positions.begin(), positions.end(),
                                     [&](const auto& slot) { return slot && slot->adId == ad->adPositionId(); });
        if (position == positions.end())
            continue;
        // Slot indexes are 1-based: index 3 puts the ad before the third entry; an index past the
        // end appends it; an index below 1 or an empty adId inserts nothing, though the list is
        // still pushed.
        const int64_t index = (*position)->index.value_or(0);
        if (index >= 1 && !(*position)->adId.empty()) {
            // Each ad goes into the list that already holds the ads before it.
            const auto place = static_cast<size_t>(index - 1);
            if (place < playVideosArray.size())
                playVideosArray.insert(playVideosArray.begin() + static_cast<long>(place), ad);
            else
                playVideosArray.push_back(ad);
            ad->isSended = false;
        }
        *table->relateVideoArray() = playVideosArray;
        handListToPlayContext();
        context->tableInfos = playVideosArray;
        if (!playInfo)
            continue;
        // Insertions shift the playing video, so the last entry whose guid matches playInfo sets
        // the focus, the context's play index and savePlayIndex; if none matches they stay as they
        // were.
        long playing = -1;
        for (size_t i = 0; i < playVideosArray.size(); ++i) {
            auto video = std::dynamic_pointer_cast<OVVideoInfo>(playVideosArray[i]);
            if (video && video->guid() == playInfo->guid())
                playing = static_cast<long>(i);
        }
        if (playing < 0)
            continue;
        table->focusIndex = playing;
        context->playIndex = playing;
        savePlayIndex = playing;
        PlayItemInfo::updatePlayIndex();
    }
    // Not flagged: the ad rows shown now count as seen.
    table->reloadData();
}

void OVVodPlayerViewController::showAdWebViewAction(ui::Button&)
{
    // Without banner ad info the tap does nothing.
    if (auto ad = vodTableView()->bannerAdView()->adInfo())
        ViewControllerBase::parseAndResponseActionWith(*this, ad);
}
