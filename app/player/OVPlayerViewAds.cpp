// Pre-roll ads: when they are skipped, the ad type of the request, the request, one
// item per ad, the order of play, the countdown totals and the queue player that holds
// the ads followed by the feature.
#include "app/player/OVPlayerView.h"

#include <algorithm>
#include <cmath>

#include "app/api/CommonNetwork.h"
#include "app/foundation/AppState.h"
#include "app/model/ADVideoInfo.h"
#include "app/model/OVADConfigVideo.h"
#include "app/model/PlayingVideoObject.h"
#include "app/player/OVQueuePlayer.h"
#include "app/player/PlayItemInfo.h"
#include "app/player/PlayerControlLayer.h"
#include "platform/base/Dispatch.h"
#include "platform/media/Asset.h"
#include "platform/media/PlayerItem.h"
#include "platform/media/PlayerLayer.h"
#include "platform/net/Task.h"

namespace {

// Whole seconds of an ad's length, 0 for one that is missing or not a number.
double wholeLength(double seconds)
{
    // Negative, zero, NaN and infinite lengths all give 0, so one bad ad adds nothing to a
    // countdown total; a length of 12.7 seconds counts as 12.
    return std::isfinite(seconds) && seconds > 0 ? std::floor(seconds) : 0;
}

// Maps the item's member type, and failing that its topic type, to an ad type of the video-ad
// context, with the video type as the fallback.
uint64_t adTypeFor(const PlayingVideoObject& item)
{
    // The table's order is the order of matching, and the member type is tried against all four
    // names before any topic type is looked at.
    static const std::pair<const char*, uint64_t> kTypes[] = {
        {"video", OVADConfigVideo::kTypeVideo},
        {"cmpptopic", OVADConfigVideo::kTypeSpecial},
        {"lianbo", OVADConfigVideo::kTypeLianbo},
        {"focus", OVADConfigVideo::kTypeFocus},
    };
    for (const auto& [name, type] : kTypes)
        if (item.memberType == name)
            return type;
    // The topic type is asked only when the member type is none of the four.
    for (const auto& [name, type] : kTypes)
        if (item.topicType == name && std::string_view(name) != "video")
            return type;
    // Reached when neither field names a known type; a topic type of "video" is skipped by the
    // second loop and also ends here, giving the same video type.
    return OVADConfigVideo::kTypeVideo;
}

} // namespace

void OVPlayerView::changeVideoADType(const std::shared_ptr<PlayingVideoObject>& item)
{
    // A null item leaves the ad context unchanged.
    if (!item)
        return;
    auto adContext = OVADConfigVideo::shareInstance();
    // We-media items use their own ad type and an empty channel; every other item takes the
    // channel id of the current app state, or an empty channel when there is no state.
    if (item->isWeMedia) {
        adContext->setAdType(OVADConfigVideo::kTypeWeMedia);
        adContext->setChannel(std::string());
    } else {
        adContext->setAdType(adTypeFor(*item));
        auto state = AppState::current();
        adContext->setChannel(state ? state->echannelId : std::string());
    }
    // These three fields are set in both branches, so the ad request carries the item's title and
    // id whether or not it is we-media.
    adContext->setWemeida(item->weMedia);
    adContext->setTitle(item->title);
    adContext->setVideoID(item->guid);
}

// True when any one condition holds: an offline item, the review state, a retry, the list, VR, VR
// video or live kinds, a definition change in progress, a user retry or a resumed play. Pre-roll
// ads are asked for only when all of them are false.
bool OVPlayerView::needSkipAdverts()
{
    if (playObject && playObject->isDownLoad)
        return true;
    if (auto state = AppState::current(); state && state->isRealInReview)
        return true;
    if (isRetry)
        return true;
    if (PlayItemInfo::isPlayListType() || PlayItemInfo::isPlayVRType() || PlayItemInfo::isPlayVRVideoType()
        || PlayItemInfo::isPlayLiveType())
        return true;
    // Every call to controlView() also shows the control layer's play button, and makes the layer
    // first if it does not exist yet.
    if (controlView()->isChangingDataRate())
        return true;
    if (isUserRetry)
        return true;
    return isResume;
}

// The counters go up before the request, once per feature play; topic plays and video plays have
// separate counters, and every other kind counts in neither.
void OVPlayerView::prepareAdvertsForFeature(const std::shared_ptr<media::Asset>& featureAsset)
{
    auto adContext = OVADConfigVideo::shareInstance();
    if (playObject) {
        adContext->setTitle(playObject->title);
        adContext->setVideoID(playObject->guid);
    }
    // duration was set by the file-choice callback before playeVideoWithTitle ran.
    adContext->setDuration(duration);
    if (PlayItemInfo::isPlayTopicType())
        adContext->setTopicCount(adContext->topicCount() + 1);
    else if (PlayItemInfo::isPlayVideoType())
        adContext->setVideoCount(adContext->videoCount() + 1);
    adContext->resetUnitIDForHead();
    auto feature = media::PlayerItem::make(featureAsset);
    // Zeroed here and again when the reply comes, so a countdown never carries over from an
    // earlier feature.
    ADTotalTime = 0;
    requestAdvertInfoWithFeatureItem(feature);
}

// Any earlier ad request is cancelled first, so only the newest reply goes on to
// readyToPlayAdvertsAndFeature; the bundle is shared with the callback and carries the feature
// item through to it.
void OVPlayerView::requestAdvertInfoWithFeatureItem(const std::shared_ptr<media::PlayerItem>& featureItem)
{
    auto bundle = std::make_shared<AdvertBundle>();
    bundle->feature_item = featureItem;
    if (adOperation)
        adOperation->cancel();
    cancelRequestOperation();
    adOperation.reset();

    // The callback holds the player weakly and does nothing once the player is gone or torn down.
    std::weak_ptr<OVPlayerView> weak = std::static_pointer_cast<OVPlayerView>(shared_from_this());
    requestAllADInfoWithCallbackBlcok([weak, bundle](std::optional<std::vector<std::shared_ptr<ADVideoInfo>>> ads) {
        auto self = weak.lock();
        if (!self || self->m_isTornDown)
            return;
        bundle->advert_items.clear();
        self->ADTotalTime = 0;
        // A missing reply is handled as an empty list, so the feature is still queued, alone.
        for (const auto& ad : ads.value_or(std::vector<std::shared_ptr<ADVideoInfo>>{})) {
            if (!ad)
                continue;
            auto adAsset = media::Asset::make(ad->url());
            auto item = adAsset ? media::PlayerItem::make(adAsset) : nullptr;
            // An ad whose address gives no item is left out of both lists.
            if (!item)
                continue;
            bundle->advert_infos.push_back(ad);
            bundle->advert_items.push_back(item);
            // Only style-1 ads add to ADTotalTime; two style-1 ads of 15.4 and 10 seconds give 25.
            if (ad->style() == 1)
                self->ADTotalTime += wholeLength(ad->length());
            // An ad without a positive length takes its item's duration now; for an item whose
            // duration is not yet finite, 0 is stored.
            if (!(ad->length() > 0)) {
                // Unknown until the item is ready; filled then (see observeValueForKeyPath).
                double d = item->duration().seconds();
                ad->duration = std::isfinite(d) && d > 0 ? d : 0;
            }
        }
        // The countdown gets whole seconds; with no ads the value is 0 and the ad view is not
        // shown.
        self->controlView()->beforeViewSetTimeValue(static_cast<int>(self->ADTotalTime));
        if (!bundle->advert_infos.empty())
            self->controlView()->showADView();
        self->readyToPlayAdvertsAndFeature(*bundle);
    });
}

// Empty and missing lists both reach the callback as nullopt. The task is kept as the current ad
// operation, which the next request cancels, and in the request list, which cancelRequestOperation
// clears.
void OVPlayerView::requestAllADInfoWithCallbackBlcok(AdListCallback callback)
{
    auto task = CommonNetwork::requestAllADDataWithParamsCallbackBlcok(
        [callback](std::optional<std::vector<std::shared_ptr<ADVideoInfo>>> ads) {
            if (!callback)
                return;
            if (ads && !ads->empty())
                callback(std::move(ads));
            else
                callback(std::nullopt);
        });
    adOperation = task;
    addRequestOperation(task);
}

void OVPlayerView::readyToPlayAdvertsAndFeature(AdvertBundle& bundle)
{
    // The total starts at half a second and adds the whole length of every ad except style 2; a
    // style-1 ad of 15 s and a style-3 ad of 5.9 s give 0.5 + 15 + 5 = 20.5. ADTotalTime, by
    // contrast, counts style 1 only.
    double total = 0.5;
    for (const auto& ad : bundle.advert_infos)
        if (ad->style() != 2)
            total += wholeLength(ad->length());
    // The order does not change the total; sorting before the ad context is filled means the
    // context sees the ads in play order.
    reorderWithAdInfos(bundle.advert_infos, bundle.advert_items);

    auto adContext = OVADConfigVideo::shareInstance();
    adContext->items.assign(bundle.advert_items.begin(), bundle.advert_items.end());
    adContext->setAdInfoList(bundle.advert_infos);
    adContext->totleTime = total;

    // Ads in play order, then the feature last; with no ads the queue holds only the feature.
    std::vector<std::shared_ptr<media::PlayerItem>> queue = bundle.advert_items;
    if (bundle.feature_item)
        queue.push_back(bundle.feature_item);
    addADItemsToQueue(queue);
}

void OVPlayerView::reorderWithAdInfos(std::vector<std::shared_ptr<ADVideoInfo>>& infos,
                                      std::vector<std::shared_ptr<media::PlayerItem>>& items)
{
    // A stable sort: ads of the same sequence keep the reply's order.
    auto sorted = infos;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->sequence < b->sequence; });
    // After the sequence sort, sponsor-head ads move behind all others, each group keeping its
    // order: sequences 1, 2 (sponsor head), 3 become 1, 3, 2.
    std::stable_partition(sorted.begin(), sorted.end(), [](const auto& ad) { return ad->pos() != "sponsorhead"; });
    // When the order is unchanged both lists are left as they are.
    if (sorted == infos)
        return;
    std::vector<std::shared_ptr<media::PlayerItem>> reordered;
    for (const auto& ad : sorted) {
        // Each sorted ad is found by pointer in the original list and takes the item at the same
        // place, which relies on the two lists being aligned as the request callback built them;
        // an ad present twice resolves to its first place.
        auto at = std::find(infos.begin(), infos.end(), ad) - infos.begin();
        if (static_cast<size_t>(at) < items.size())
            reordered.push_back(items[static_cast<size_t>(at)]);
    }
    infos = std::move(sorted);
    items = std::move(reordered);
}

void OVPlayerView::addADItemsToQueue(const std::optional<std::vector<std::shared_ptr<media::PlayerItem>>>& list)
{
    if (playerItem)
        removeObserver();
    if (videoPlayer)
        videoPlayer->removeAllItems();
    // The item to observe is the last of the list, the feature; an empty or missing list clears
    // the old queue and then fails the play.
    playerItem = list && !list->empty() ? list->back() : nullptr;
    if (!list || list->empty()) {
        setPlayState(PlayerPlayStateFailed);
        return;
    }
    // A list of one is the feature without ads, so the ad view is hidden; otherwise the style of
    // the ad context's current info, or 0 when there is none, sets the ad view's style.
    if (list->size() == 1) {
        controlView()->hiddenADView();
    } else {
        auto current = OVADConfigVideo::shareInstance()->currentInfo;
        unsigned style = current ? static_cast<unsigned>(current->style()) : 0;
        controlView()->beforeViewSetInterfaceStyle(style);
        if (style == 2)
            controlView()->beforeViewSetTimeValue(static_cast<int>(ADTotalTime));
    }
    std::weak_ptr<OVPlayerView> weak = std::static_pointer_cast<OVPlayerView>(shared_from_this());
    // The queue is built on a later main-thread pass from a copy of the list; a player torn down
    // in between never builds it.
    base::dispatch::onMain([weak, items = *list] {
        if (auto self = weak.lock(); self && !self->m_isTornDown)
            self->queueAdverts(items);
    });
}

void OVPlayerView::queueAdverts(const std::vector<std::shared_ptr<media::PlayerItem>>& list)
{
    // The old player is paused and replaced by a new one rather than refilled.
    removePlayerTimer();
    if (videoPlayer)
        videoPlayer->pause();
    videoPlayer = OVQueuePlayer::make<OVQueuePlayer>(list);
    // With a single item the player pauses at its end; with ads it advances through them to the
    // feature.
    videoPlayer->setActionAtItemEnd(list.size() < 2 ? media::QueuePlayer::ActionAtItemEnd::Pause
                                                    : media::QueuePlayer::ActionAtItemEnd::Advance);
    // The previous player's layer is taken out of the view and released before the new player is
    // set.
    if (playerLayer) {
        playerLayer->removeFromSuperview();
        playerLayer.reset();
    }
    setPlayer(videoPlayer);
    registerAudioSession();
    view()->setClipsToBounds(true);
    // playerItem now becomes the first queued item, an ad when there are ads, in place of the
    // feature set earlier, so observation follows whatever plays first.
    playerItem = videoPlayer->currentItem();
    addPlayerObserverWithItem(playerItem);
}
