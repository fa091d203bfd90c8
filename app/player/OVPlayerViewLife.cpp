// The player's life around its state machine: the end of each queue item (ad to ad,
// ad to feature, feature to the next item or the host), the hosting screen coming and
// going, the audio route, and the teardown.
#include "app/player/OVPlayerView.h"
#include "platform/base/Json.h"

#include <cmath>
#include <cstdio>

#include "app/foundation/AppState.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/ADCount.h"
#include "app/model/ADVideoInfo.h"
#include "app/model/OVADConfigVideo.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/player/OVQueuePlayer.h"
#include "app/player/PlayItemInfo.h"
#include "app/player/PlayerControlLayer.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MediaNames.h"
#include "platform/media/PlayerItem.h"
#include "platform/media/PlayerLayer.h"
#include "platform/net/Task.h"
#include "platform/ui/Window.h"

namespace {

double seconds(const media::Time& time)
{
    double s = time.seconds();
    return std::isfinite(s) ? s : 0;
}

} // namespace

// Does nothing when no ad is current. Otherwise it records the ad's length, printed by "%.0f" with
// no decimals, and the position reached in the current item. The position is 0 when there is no
// player or no current item.
void OVPlayerView::saveADCountOfCurrentAd()
{
    auto ad = OVADConfigVideo::shareInstance()->currentInfo;
    if (!ad)
        return;
    char time[32];
    std::snprintf(time, sizeof time, "%.0f", static_cast<double>(GeneralUtils::notRounding(ad->length(), 0)));
    double position = 0;
    if (videoPlayer)
        if (auto current = videoPlayer->currentItem())
            position = seconds(current->currentTime());
    ADCount::saveAdCount(ad->adId(), ADCount::kVideo, time, position, false);
}

// Runs only while an ad item is current. The old observer is removed first because
// monitoringPlayback returns at once while one exists, so this rebinds it to the item now current.
void OVPlayerView::restartPositionObserverForAd()
{
    if (!isADPlaying() || !videoPlayer)
        return;
    removePlayerTimer();
    monitoringPlayback(videoPlayer->currentItem());
}

// Reached through the end-of-item notification; later notifications are ignored once deallocObject
// has run. The queue's size tells what ended. With two or more items an ad ended and items[1]
// follows; with exactly two that follower is the feature. With fewer than two the feature itself
// ended.
void OVPlayerView::moviePlayDidEnd()
{
    if (m_isTornDown || !videoPlayer)
        return;
    auto adContext = OVADConfigVideo::shareInstance();
    auto context = PlayItemInfo::shareObject();
    const auto& items = videoPlayer->items();
    const size_t n = items.size();
    if (n >= 2) {
        // An ad ended and another item follows.
        removeObserver();
        playerItem = items[1];
        addPlayerObserverWithItem(playerItem);
        // The ended ad is taken from currentInfo and counted before nextADInfo is asked for the
        // one that follows.
        auto ended = adContext->currentInfo;
        saveADCountOfCurrentAd();
        // ADTotalTime is what remains of all the ads. For example, 30 s in total with a 15 s ad
        // ended leaves 15.
        if (ended && std::isfinite(ended->duration))
            ADTotalTime -= ended->duration;
        auto next = OVADConfigVideo::nextADInfo();
        if (next && !next->start().empty())
            sendExposures(next->start());
        // With no next ad the style is 0. Style 2 shows the remaining total once per switch; style
        // 1 is counted down each second by the position observer.
        unsigned style = next ? static_cast<unsigned>(next->style()) : 0;
        controlView()->beforeViewSetInterfaceStyle(style);
        if (style == 2)
            controlView()->beforeViewSetTimeValue(static_cast<int>(ADTotalTime));
        // This is 0 while the new item's length is not yet finite.
        duration = playerItem ? seconds(playerItem->duration()) : 0;
        // An ad without a length of its own takes its item's, known by now.
        if (next && !(next->duration > 0) && duration > 0)
            next->duration = duration;
        adContext->setDuration(duration);
        // The old observer captured the ended item, so a new one is bound to the item that
        // follows.
        removePlayerTimer();
        monitoringPlayback(playerItem);
        if (n == 2) {
            // The last ad is ending: the feature follows.
            controlView()->hiddenADView();
            // Resetting this means the next Ready state in setPlayState is compared against 0
            // rather than a fraction from the ads.
            saveCacheValue = 0;
            // A resume position is applied to the feature once and then cleared, so playVideo does
            // not seek to it again.
            if (context->start > 0 && playerItem) {
                playerItem->seekToTime(media::Time::withSeconds(context->start, 1000000000));
                context->start = 0;
                context->setVideoLogStartTime(0);
            }
            // The player pauses at the feature's end instead of advancing, and the end
            // notification decides what comes next.
            videoPlayer->setActionAtItemEnd(media::QueuePlayer::ActionAtItemEnd::Pause);
        }
        return;
    }

    // The feature ended.
    adContext->setAdInfoList({});
    // For example, with playIndex 2 and 3 videos, 3 < 3 is false, so the list ends. playEndBlock
    // is called whether the list moves on or ends.
    if (PlayItemInfo::isPlayListType()) {
        if (context->playIndex + 1 < static_cast<int64_t>(context->videoList.size()))
            jumpToNextVideo();
        else
            minScreenActionIsEnd(true);
        if (playEndBlock)
            playEndBlock(isFullScreen);
    } else if (PlayItemInfo::isPlayVRVideoType()) {
        backAction();
    } else if (isCommenting) {
        isNeedNext = true;
    } else {
        jumpToNextVideo();
    }
}

void OVPlayerView::jumpToNextVideo()
{
    // playNextBlock receives whatever playVideo that playNextVideo left in the shared context.
    playNextVideo();
    isAutoPlay = true;
    if (playNextBlock)
        playNextBlock(PlayItemInfo::shareObject()->playVideo);
}

void OVPlayerView::setIsViewShowing(bool showing)
{
    // Repeated calls with the same value are ignored, so a showing span is never added to durTime
    // twice.
    if (showing == isViewShowing)
        return;
    isViewShowing = showing;
    const double now = base::Clock::current().now();
    auto context = PlayItemInfo::shareObject();
    auto adContext = OVADConfigVideo::shareInstance();
    auto audio = OVAudioPlayerManager::shareObject();
    if (!showing) {
        durTime += now - continueDate;
        // In audio mode, playback goes on while the view is hidden, and nothing is saved or
        // paused.
        if (context->isAudioMode)
            return;
        // The ad state is saved so that it can be restored when the view shows again.
        saveADItems = adContext->adInfoList();
        saveADIndex = adContext->infoIndex;
        saveItems = adContext->items;
        if (!isPauseByUser)
            pauseWithIsUser(false);
        return;
    }

    continueDate = now;
    auto state = AppState::current();
    // A status of 1 with isNeedShow3GView set is the case that setPlayState answers with the
    // mobile-network error view.
    if (state && state->isNeedShow3GView && DeviceInfo::checkNetworkStatus() == 1) {
        setPlayState(PlayerPlayStateFailed);
        return;
    }
    adContext->items = saveItems;
    adContext->setAdInfoList(saveADItems);
    adContext->infoIndex = saveADIndex;
    // currentInfo is restored only for an index inside the saved list. For example, index 2 in a
    // list of 2 leaves it unchanged.
    if (saveADIndex >= 0 && static_cast<size_t>(saveADIndex) < saveADItems.size())
        adContext->currentInfo = saveADItems[static_cast<size_t>(saveADIndex)];

    auto self = std::static_pointer_cast<OVPlayerView>(shared_from_this());
    // A failed view or a web view without a user pause leaves everything as it is. A user pause
    // brings back the video observers if the audio manager plays for this view; otherwise it stops
    // the audio.
    if (isShowFailedView || isPauseByUser || isShowWebView) {
        if (!isPauseByUser)
            return;
        if (audio->isSamePlayerView(self)) {
            context->isAudioMode = false;
            restartPositionObserverForAd();
            if (videoPlayer)
                addPlayerObserverWithItem(videoPlayer->currentItem());
        } else {
            audio->stop();
        }
        return;
    }
    // While audio still plays for this view, only its background is shown and the video is not
    // resumed.
    if (context->isAudioMode && audio->isAudioPlaying() && audio->isSamePlayerView(self)) {
        controlView()->setAudioBackgroundHidden(false);
        return;
    }
    context->isAudioMode = false;
    restartPositionObserverForAd();
    // Without item observers the item is rebuilt by changeToVideo; with them it simply plays.
    if (!observersFromVideoPlayerItem) {
        changeToVideo();
    } else {
        if (audio->isAudioPlaying())
            audio->stop();
        playVideo();
    }
}

void OVPlayerView::addListenNotifiation()
{
    // Removing the previous registration first leaves at most one route observer.
    removeListenNotifiation();
    std::weak_ptr<OVPlayerView> weak = std::static_pointer_cast<OVPlayerView>(shared_from_this());
    m_routeChangeToken = base::NotificationCenter::defaultCenter().addObserver(
        this, media::AudioSessionRouteChangeNotification, media::AudioSession::sharedInstance(),
        [weak](const base::Notification& note) {
            auto self = weak.lock();
            if (!self)
                return;
            // The reason stays 0 when userInfo has no integer under the reason key.
            int reason = 0;
            if (note.userInfo->is_object() && note.userInfo->contains(media::AudioSessionRouteChangeReasonKey)
                && (*note.userInfo)[media::AudioSessionRouteChangeReasonKey].is_number_integer())
                reason = (*note.userInfo)[media::AudioSessionRouteChangeReasonKey].get<int>();
            self->handleRouteChange(reason);
        });
}

void OVPlayerView::removeListenNotifiation()
{
    if (m_routeChangeToken)
        base::NotificationCenter::defaultCenter().removeObserver(m_routeChangeToken);
    // A token of 0 means that no observer is registered.
    m_routeChangeToken = 0;
}

void OVPlayerView::handleRouteChange(int reason)
{
    // The player pauses as if by the user when the previous output route goes away. Because the
    // pause counts as the user's, setIsViewShowing will not resume it.
    if (reason == media::AudioSession::RouteChangeReasonOldDeviceUnavailable && !isADPlaying())
        pauseWithIsUser(true);
}

void OVPlayerView::deallocObject()
{
    // This runs once only. Logs and the ad count come first, while videoPlayer still exists:
    // saveADCountOfCurrentAd reads its position, and isADPlaying needs its current item.
    if (m_isTornDown)
        return;
    auto context = PlayItemInfo::shareObject();
    auto audio = OVAudioPlayerManager::shareObject();
    const bool listPlay = PlayItemInfo::isPlayListType();
    if (!listPlay)
        sendContinueLog(isFullScreen ? "hPlayer" : "vPlayer");
    if (isADPlaying())
        saveADCountOfCurrentAd();
    if (auto* window = view()->window() ? view()->window() : ui::Window::keyWindow().get())
        window->setStatusBarHidden(saveStatusBarHidden);
    removeOVPlayerNotification();
    // A Leave log is sent only for video with a playVideo. In list play it needs a dismissal by
    // hand; otherwise it needs no background log already sent, because that log already closed the
    // span.
    if (!context->isAudioMode && !audio->isAudioPlaying() && context->playVideo) {
        if ((listPlay && isManualDealloc) || (!listPlay && !isSendBackGroundLog))
            setLogStatus(PlayLogStatusLeave);
    }

    // This is set before anything is cancelled, so an end notification that arrives now returns at
    // once from moviePlayDidEnd.
    m_isTornDown = true;
    cancelRequestOperation();
    if (adOperation) {
        adOperation->cancel();
        adOperation.reset();
    }
    if (videoPlayer)
        videoPlayer->pause();
    if (m_controlView)
        m_controlView->cancelDelayFunction();
    removeObserver();
    removeAllTimer();
    // Unlike the phone's, the stall watches are stopped too: nothing of this player runs later.
    stopBNTimer();
    stopRateTimer();
    removeSuViewtimer();
    cancelVideoPlayerItem();

    // The time observer must be removed before videoPlayer is released, because removing it goes
    // through the player.
    removePlayerTimer();
    videoPlayer.reset();
    if (playerLayer) {
        playerLayer->removeFromSuperview();
        playerLayer.reset();
    }
    // Clearing the ad items makes isADPlaying false for any item after this.
    OVADConfigVideo::shareInstance()->items.clear();

    delegate.reset();
    if (m_controlView) {
        m_controlView->delegate.reset();
        m_controlView->removeFromSuperview();
        m_controlView.reset();
    }
    if (playerItem) {
        playerItem->asset()->cancelLoading();
        playerItem.reset();
    }
    vrLibrary.reset();
    vrConfig.reset();
    playObject.reset();
    removeListenNotifiation();
    saveItems.clear();
    saveADItems.clear();
    saveADIndex = 0;
    holdIdleTimer(false);

    // The shared context is kept while the audio manager plays, since that playback goes on
    // without this view.
    if (!audio->isAudioPlaying()) {
        context->playVideo.reset();
        context->videoList.clear();
        audio->stop();
    }
}
