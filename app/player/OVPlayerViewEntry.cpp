// How a play starts: the video entry and its three paths, the reset before each
// play, the network gate, the playing of one address and the step to the next item.
#include "app/player/OVPlayerView.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/api/CommonNetwork.h"
#include "app/foundation/AppState.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/DownloadManagerContext.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVVideoFile.h"
#include "app/model/PlayRecord.h"
#include "app/model/PlayingVideoObject.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/player/OVQueuePlayer.h"
#include "app/player/PlayItemInfo.h"
#include "app/player/PlayerControlLayer.h"
#include "app/player/VRLibrary.h"
#include "platform/base/Files.h"
#include "platform/base/Strings.h"
#include "platform/media/Asset.h"
#include "platform/media/PlayerItem.h"
#include "platform/net/Task.h"
#include "platform/ui/TopMessage.h"

namespace fs = std::filesystem;

namespace {

// Push payloads are unwrapped to their inner object; both cases go through changeToPlayingObject,
// and a null result fails the play.
std::shared_ptr<PlayingVideoObject> normalise(const std::shared_ptr<base::Object>& object)
{
    if (auto push = std::dynamic_pointer_cast<PlayPushPayload>(object))
        return PlayingVideoObject::changeToPlayingObject(push->payload);
    return PlayingVideoObject::changeToPlayingObject(object);
}

bool isOfflineKind()
{
    return PlayItemInfo::isPlayDownLoadType();
}

bool ovPlayerViewEntryIsWebAddress(const std::string& url)
{
    std::string head = url.substr(0, 8);
    for (auto& c : head)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return head.starts_with("http://") || head.starts_with("https://");
}

// An empty path is never a file, and an error of the file check counts as false instead of
// throwing.
bool isRegularFile(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

} // namespace

void OVPlayerView::playVideoWithObject(const std::shared_ptr<base::Object>& object, bool isRetry)
{
    // continueNum counts fresh plays only; retries do not add to it.
    if (!isRetry)
        ++continueNum;
    isPauseByUser = false;
    isAutoPlay = false;
    auto control = controlView();
    control->setAudioBackgroundHidden(true);

    // The reset runs before the object is normalised, so the previous item's requests, observers
    // and timers are gone even when this object fails.
    resetPlayerOptionItem();
    control->removeErrorView();
    startTimeOutTimer();
    control->activityStartAnimating();

    playObject = normalise(object);
    if (!playObject) {
        // The timeout timer and loading animation are already running when the play fails here.
        failLater();
        return;
    }
    // Offline items are checked first, then the list kind; every other item takes the normal path.
    if (playObject->isDownLoad)
        playDownLoadVideo(playObject, isRetry);
    else if (PlayItemInfo::isPlayListType())
        playBigPicVideo(playObject, isRetry);
    else
        playNormalVideo(playObject, isRetry);
}

// Shared by the three paths: it sets the ad type and title, then asks for a file. Only success
// runs the path's own step, failure sets the failed state, and in both cases the user's
// definition-change flag is cleared.
void OVPlayerView::playWithFileChoice(
    const std::shared_ptr<PlayingVideoObject>& item, bool isRetry,
    std::function<void(OVPlayerView&, const std::shared_ptr<OVVideoFile>&, float)> onSuccess)
{
    changeVideoADType(item);
    controlView()->setNavTitle(item->title);
    std::weak_ptr<OVPlayerView> weak = std::static_pointer_cast<OVPlayerView>(shared_from_this());
    getVieoFileWithVideo(item, isRetry,
                         [weak, onSuccess](std::shared_ptr<OVVideoFile> file, bool success, float seconds) {
                             auto self = weak.lock();
                             // A player gone before the answer leaves the flag and the state as
                             // they were.
                             if (!self)
                                 return;
                             if (success)
                                 onSuccess(*self, file, seconds);
                             else
                                 self->setPlayState(PlayerPlayStateFailed);
                             self->isChangeRateByUser = false;
                         });
}

void OVPlayerView::playBigPicVideo(const std::shared_ptr<PlayingVideoObject>& item, bool isRetry)
{
    auto pictures = GeneralUtils::stringChangeToArray(item->image);
    // The loading view shows the first picture of the item's image list, or an empty address when
    // the list is empty or missing.
    setListStyleBigPicture(pictures && !pictures->empty() ? pictures->front() : "");
    playWithFileChoice(item, isRetry, [item](OVPlayerView& self, const std::shared_ptr<OVVideoFile>& file, float d) {
        // A play record for the guid sets the start: 0 when its last location reads as finished,
        // otherwise the seen time parsed as seconds, with unparsable, negative or non-finite text
        // giving 0 ("125.5" starts at 125.5). Without a record the context's start stays as it
        // was.
        if (auto seen = OVSccVideoInfo::getsccVideoByGuid(item->guid, 1)) {
            auto context = PlayItemInfo::shareObject();
            if (GeneralUtils::GetLastTimePlayLocation(seen->seenTime(), seen->duration()) == "已播完") {
                context->start = 0;
            } else {
                char* end = nullptr;
                double value = std::strtod(seen->seenTime().c_str(), &end);
                context->start = std::isfinite(value) && value > 0 ? value : 0;
            }
        }
        self.duration = d;
        self.playeVideoWithTitle(item->title, file ? std::optional(file->mediaUrl()) : std::nullopt, item->guid);
    });
}

void OVPlayerView::playNormalVideo(const std::shared_ptr<PlayingVideoObject>& item, bool isRetry)
{
    // For VR kinds the share button is hidden when the item has no mUrl.
    if (PlayItemInfo::isPlayVRType() || PlayItemInfo::isPlayVRVideoType())
        controlView()->updateVRShareButtonHidden(item->mUrl.empty());
    playWithFileChoice(item, isRetry, [item](OVPlayerView& self, const std::shared_ptr<OVVideoFile>& file, float d) {
        self.duration = d;
        self.playeVideoWithTitle(item->title, file ? std::optional(file->mediaUrl()) : std::nullopt, item->guid);
    });
}

void OVPlayerView::playDownLoadVideo(const std::shared_ptr<PlayingVideoObject>& item, bool isRetry)
{
    playWithFileChoice(item, isRetry, [item](OVPlayerView& self, const std::shared_ptr<OVVideoFile>& file, float d) {
        std::string path = file ? file->mediaUrl() : "";
        if (path.starts_with("file://"))
            path = path.substr(7);
        // A stored path that no longer exists (the app home moved) is looked up by its
        // name in the offline folder.
        if (!path.empty() && !isRegularFile(path)) {
            // A path without '/' makes rfind give npos, and npos + 1 wraps to 0, so the whole path
            // is the name. When no path is found in the offline folder the path becomes empty and
            // the play fails in playeVideoWithTitle.
            std::string name = path.substr(path.rfind('/') + 1);
            path = base::fs::confinedPath(DownloadManagerContext::offlineVideoDirectory(), name).value_or("");
        }
        std::string audioPath = base::replaceAll(path, ".mp4", ".m4a");
        std::error_code ec;
        // The switch to audio is enabled only when the .m4a file next to the video exists and
        // holds at least one byte.
        bool hasAudio = isRegularFile(audioPath) && fs::file_size(audioPath, ec) >= 1 && !ec;
        self.controlView()->updateChanegeButtonIsEnable(hasAudio);
        self.duration = d;
        self.playeVideoWithTitle(item->title, path, item->guid);
    });
}

void OVPlayerView::setListStyleBigPicture(const std::string& url)
{
    controlView()->activitySetBigPicImageViewWithUrl(url);
}

bool OVPlayerView::noAddressAlertWithMdeiaUrl(const std::optional<std::string>& url)
{
    // True for no address and for an empty one.
    return !url || url->empty();
}

bool OVPlayerView::isCanContinueExecutiveWithIsRetry(bool isRetry)
{
    // Status 0 gives false; on a retry the play state is left alone for the caller's retry
    // handling.
    if (DeviceInfo::checkNetworkStatus() == 0) {
        if (!isRetry)
            setPlayState(PlayerPlayStateFailed);
        return false;
    }
    return true;
}

void OVPlayerView::playeVideoWithTitle(const std::string& title, const std::optional<std::string>& urlStr,
                                       const std::string& /*videoID*/)
{
    const bool offline = isOfflineKind();
    // The gate is called as a fresh play, so without a network a web play always fails here;
    // offline kinds skip it.
    if (!offline && !isCanContinueExecutiveWithIsRetry(false))
        return;
    if (noAddressAlertWithMdeiaUrl(urlStr)) {
        setPlayState(PlayerPlayStateFailed);
        return;
    }
    std::string address = *urlStr;
    if (PlayItemInfo::isPlayLiveType())
        address = GeneralUtils::encryptWithLiveUrl(address).value_or(address);
    if (offline) {
        // Offline paths are turned into file addresses so the asset reads a local file.
        if (!address.starts_with("file://"))
            address = "file://" + address;
    } else if (!ovPlayerViewEntryIsWebAddress(address)) {
        // Addresses from servers and push messages play over the web only; local files
        // are for the offline kinds.
        setPlayState(PlayerPlayStateFailed);
        return;
    }
    currentUrl = address;

    // The player is made once and reused by later items; ad plays replace it in queueAdverts.
    if (!videoPlayer) {
        videoPlayer = OVQueuePlayer::make<OVQueuePlayer>();
        setPlayer(videoPlayer);
        registerAudioSession();
        view()->setClipsToBounds(true);
    }
    videoPlayer->setMuted(false);
    controlView()->updateADViewMuteButtonStatus();
    setVideoTitle(title);
    auto context = PlayItemInfo::shareObject();
    currentVideo = context->playVideo;
    // The seek comes before the new item is set; a start of 0 or less seeks to 0, and the
    // nanosecond timescale keeps fractions such as 125.5 seconds.
    videoPlayer->seekToTime(media::Time::withSeconds(context->start > 0 ? context->start : 0, 1000000000));

    asset = media::Asset::make(address);
    if (!asset) {
        setPlayState(PlayerPlayStateFailed);
        return;
    }
    // With ads skipped, offline items go straight to the player while web items first pass the
    // resource check; the user-retry and resume flags are cleared so they affect this play only.
    if (needSkipAdverts()) {
        isUserRetry = false;
        isResume = false;
        controlView()->hiddenADView();
        if (offline)
            setSinglePlayerItem(media::PlayerItem::make(asset));
        else
            handOverFeature(asset, false);
    } else {
        handOverFeature(asset, true);
    }
    // Only addresses on the web are probed; an offline file has no server.
    if (!offline) {
        CommonNetwork::requestIPAddressWithUrl(address, [address](std::optional<std::string> ip) {
            // The probe's answer is stored with the address, with an empty string when no IP comes
            // back.
            PlayRecord::saveInfoWithItem(address, ip.value_or(""));
        });
    }
}

void OVPlayerView::handOverFeature(const std::shared_ptr<media::Asset>& featureAsset, bool withAdverts)
{
    std::weak_ptr<OVPlayerView> weak = std::static_pointer_cast<OVPlayerView>(shared_from_this());
    videoPlayer->checkResourceAvailable(featureAsset, [weak, featureAsset, withAdverts](bool available) {
        auto self = weak.lock();
        if (!self || self->m_isTornDown)
            return;
        if (!available) {
            // An unavailable resource reaches addADItemsToQueue with no list, which clears the
            // queue and fails the play.
            self->addADItemsToQueue(std::nullopt);
            return;
        }
        // The answer for an address that is no longer the one to play is dropped.
        if (featureAsset->url() != self->currentUrl || !self->videoPlayer)
            return;
        if (withAdverts)
            self->prepareAdvertsForFeature(featureAsset);
        else
            self->setSinglePlayerItem(media::PlayerItem::make(featureAsset));
    });
}

void OVPlayerView::setSinglePlayerItem(const std::shared_ptr<media::PlayerItem>& item)
{
    // Nothing happens for a null item, for the item already set, or without a player.
    if (!item || item == playerItem || !videoPlayer)
        return;
    if (playerItem)
        removeObserver();
    playerItem = item;
    videoPlayer->pause();
    videoPlayer->replaceCurrentItemWithPlayerItem(item);
    // For VR kinds the config is pointed at the player's new current item, this player and its
    // view; the old renderer is dropped.
    if (PlayItemInfo::isPlayVRType() || PlayItemInfo::isPlayVRVideoType()) {
        // the renderer is built again for the new item when play starts
        vrLibrary.reset();
        if (!vrConfig)
            vrConfig = std::make_shared<VRConfig>();
        vrConfig->video = videoPlayer->currentItem();
        vrConfig->player = weak_from_this();
        vrConfig->container = view();
        vrConfig->pinchEnabled = true;
        vrConfig->displayMode = VRDisplayMode::Normal;
        vrConfig->projection = VRProjection::Sphere;
        vrConfig->interactive = VRInteractiveMode::Motion;
    }
    // A single item pauses at its end instead of advancing.
    videoPlayer->setActionAtItemEnd(media::QueuePlayer::ActionAtItemEnd::Pause);
    playerItem = videoPlayer->currentItem();
    addPlayerObserverWithItem(playerItem);
    // The old time observer is removed before a new one is started for this item.
    removePlayerTimer();
    monitoringPlayback(playerItem);
}

// Cancels pending ad and other requests, the current item, the timeout timer and the observers,
// then zeroes the per-play time, cache, first-frame and rate-count values and lays out the
// subviews again.
void OVPlayerView::resetPlayerOptionItem()
{
    if (adOperation) {
        adOperation->cancel();
        adOperation.reset();
    }
    cancelRequestOperation();
    cancelVideoPlayerItem();
    stopTimeOutTimer();
    removeObserver();
    currentTime = 0;
    cacheValue = 0;
    saveCacheValue = 0;
    isShowFailedView = false;
    isShowWebView = false;
    isFirstFrame = false;
    rateCount = 0;
    controlView()->currentItemTime = 0;
    userUpdateLayoutSubviews();
}

void OVPlayerView::playNextVideo()
{
    isCommenting = false;
    isNeedNext = false;
    cacheValue = 0;
    isResume = false;
    auto context = PlayItemInfo::shareObject();
    // finishMedia records the item just played; the log status and the log and stuck counters are
    // reset even when there is no next row.
    context->finishMedia = context->playVideo;
    setLogStatus(PlayLogStatusNext);
    auto next = PlayItemInfo::nextPlayVideo();
    context->setVideoLogStartTime(0);
    context->videoLogFinishTime = 0;
    context->stuckCount = 0;
    context->liveStuckCount = 0;
    if (!next)
        return;
    stopTimeOutTimer();
    controlView()->activityStartAnimating();
    context->playVideo = next;
    auto state = AppState::current();
    // On network status 1 the next item plays with a top message, unless the app state asks for
    // the 3G view, in which case the play fails and stops here.
    if (state && state->networkStatus == 1) {
        if (!state->isNeedShow3GView) {
            ui::TopMessage::show("您正在使用运营商网络");
        } else {
            setPlayState(PlayerPlayStateFailed);
            return;
        }
    }
    playVideoWithObject(context->playVideo, false);
}

// Same reset as the video entry, but without the loading animation; the video is paused before
// audio starts.
void OVPlayerView::playAudioWithObject(const std::shared_ptr<base::Object>& object, bool isRetry)
{
    if (!isRetry)
        ++continueNum;
    resetPlayerOptionItem();
    controlView()->removeErrorView();
    startTimeOutTimer();
    playObject = normalise(object);
    if (!playObject) {
        failLater();
        return;
    }
    auto control = controlView();
    control->setAudioBackgroundHidden(false);
    control->updateAudioImageView(playObject);
    justPauseVideo();
    // The audio manager is given the context's current video, while the object passed in only
    // fills the audio picture.
    OVAudioPlayerManager::shareObject()->playAudio(PlayItemInfo::shareObject()->playVideo,
                                                   std::static_pointer_cast<OVPlayerView>(shared_from_this()));
}

// Takes over the running audio without a reset or a new request: audio mode is set and the slider
// starts at the audio manager's progress.
void OVPlayerView::playAudioFromAudioEnter()
{
    auto context = PlayItemInfo::shareObject();
    context->isAudioMode = true;
    controlView()->removeErrorView();
    playObject = normalise(context->playVideo);
    if (!playObject) {
        failLater();
        return;
    }
    auto control = controlView();
    auto audio = OVAudioPlayerManager::shareObject();
    control->setAudioBackgroundHidden(false);
    control->updateAudioImageView(playObject);
    control->currentItemTime = static_cast<float>(audio->progress());
    audio->playingAudioWithVideoPlayer(std::static_pointer_cast<OVPlayerView>(shared_from_this()));
}
