// The player's state machine: observation of its item, the position observer, the
// stall watches, the start time-out, play, pause and retry.
#include "app/player/OVPlayerView.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/api/CommonNetwork.h"
#include "app/foundation/AppState.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/ADVideoInfo.h"
#include "app/model/OVADConfigVideo.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/player/OVQueuePlayer.h"
#include "app/player/PlayItemInfo.h"
#include "app/player/PlayerControlLayer.h"
#include "app/player/VRLibrary.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/media/ImageGenerator.h"
#include "platform/media/MediaNames.h"
#include "platform/media/PlayerItem.h"
#include "platform/media/PlayerLayer.h"
#include "platform/ui/gfx/Image.h"

namespace {

// A single-shot time-out: 15 s after Buffering starts, the state becomes Failed unless something
// stops it first.
constexpr double kTimeOutSeconds = 15.0;
constexpr double kStallTick = 0.1;
// The stall watches count ticks of 0.1 s from a first tick at once: a stall is short
// once it has lasted more than 1.0 s and long once more than 2.0 s.
constexpr int kShortStallTicks = 10;
constexpr int kLongStallTicks = 20;

// Only these four item properties are observed; "isBN" and "isAutoRate" reach the same dispatcher
// through their setters.
const char* const kItemKeys[] = {media::StatusKey, media::LoadedTimeRangesKey, media::PlaybackBufferEmptyKey,
                                 media::PlaybackLikelyToKeepUpKey};

bool ovPlayerViewStatesIsLiveOrVRLive()
{
    return PlayItemInfo::isPlayLiveType() || PlayItemInfo::isPlayVRType();
}

// Whole seconds of a number, 0 for one that is not finite or out of range.
int64_t wholeSeconds(double seconds)
{
    // The cast truncates toward zero, so 14.9 gives 14 and -0.5 gives 0. The 1e15 limit keeps the
    // value well inside int64_t.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15)
        return 0;
    return static_cast<int64_t>(seconds);
}

} // namespace

// ---- Observation ----

void OVPlayerView::addPlayerObserverWithItem(const std::shared_ptr<media::PlayerItem>& item)
{
    // A null item is ignored.
    if (!item)
        return;
    // Outside ads, an item is observed only if it belongs to the current asset's URL. This
    // ignores, for example, a leftover item of a previous video. Ad items are always accepted.
    if (!isADPlaying()) {
        if (!asset || item->asset()->url() != asset->url())
            return;
    }
    auto adContext = OVADConfigVideo::shareInstance();
    // The first ad's start exposure is sent on every call made while that ad is the player item,
    // before the check for existing observers.
    if (isFristADPlaying() && adContext->currentInfo && !adContext->currentInfo->start().empty())
        sendExposures(adContext->currentInfo->start());
    // Observers are attached to one item at a time.
    if (observersFromVideoPlayerItem)
        return;
    observersFromVideoPlayerItem = true;
    // The item is kept so that removeObserver detaches from this same item even after playerItem
    // has changed.
    m_observedItem = item;
    std::weak_ptr<OVPlayerView> weak = std::static_pointer_cast<OVPlayerView>(shared_from_this());
    for (const char* key : kItemKeys) {
        std::string keyPath = key;
        m_itemObserverTokens.push_back(item->addObserver(key, [weak, keyPath](media::PlayerItem&) {
            if (auto self = weak.lock())
                self->observeValueForKeyPath(keyPath);
        }));
    }
    // Only this item's end-time notification leads to moviePlayDidEnd.
    m_itemEndToken = base::NotificationCenter::defaultCenter().addObserver(
        this, media::PlayerItemDidPlayToEndTimeNotification, item, [weak](const base::Notification&) {
            if (auto self = weak.lock())
                self->moviePlayDidEnd();
        });
}

void OVPlayerView::removeObserver()
{
    // Calling this twice is harmless: the second call returns here.
    if (!observersFromVideoPlayerItem)
        return;
    observersFromVideoPlayerItem = false;
    if (m_observedItem) {
        for (uint64_t token : m_itemObserverTokens)
            m_observedItem->removeObserver(token);
    }
    m_itemObserverTokens.clear();
    m_observedItem.reset();
    if (m_itemEndToken)
        base::NotificationCenter::defaultCenter().removeObserver(m_itemEndToken);
    m_itemEndToken = 0;
}

double OVPlayerView::durationForFraction() const
{
    // For example, a stored duration of 0 with an item of 120 s gives 120. When neither is known
    // the result is 0, and callers treat the fraction as 0.
    if (duration > 0 && std::isfinite(duration))
        return duration;
    // The item gave no duration: the media's own, once it is known.
    if (videoPlayer) {
        if (auto item = videoPlayer->currentItem()) {
            double d = item->duration().seconds();
            if (std::isfinite(d) && d > 0)
                return d;
        }
    }
    return 0;
}

void OVPlayerView::observeValueForKeyPath(const std::string& keyPath)
{
    auto context = PlayItemInfo::shareObject();
    auto current = videoPlayer ? videoPlayer->currentItem() : nullptr;
    // The two stall flags feed the dispatcher as extra keys. Stalls are counted only outside ads
    // and only when the flag turns true.
    if (keyPath == "isBN") {
        if (!isADPlaying() && m_isBN) {
            ++context->stuckCount;
            ++context->liveStuckCount;
        }
    } else if (keyPath == "isAutoRate") {
        if (m_isAutoRate)
            ++rateCount;
    } else if (keyPath == media::StatusKey) {
        // Any status other than ReadyToPlay, or no current item at all, sets Failed.
        if (current && current->status() == media::PlayerItemStatus::ReadyToPlay) {
            // An ad without a length of its own takes its item's once that is known.
            if (auto ad = OVADConfigVideo::shareInstance()->currentInfo; ad && isADPlaying() && !(ad->duration > 0)) {
                double d = current->duration().seconds();
                if (std::isfinite(d) && d > 0)
                    ad->duration = d;
            }
            isFirstFrame = true;
            if (!blocksResumption()) {
                setPlayState(PlayerPlayStateReady);
                controlView()->updateDuration(duration);
            }
        } else {
            setPlayState(PlayerPlayStateFailed);
        }
    } else if (keyPath == media::LoadedTimeRangesKey) {
        double d = durationForFraction();
        // Once the loaded end already equals the duration, the item is fully loaded. The fraction
        // is then 1 (for example 120/120) and is not measured again.
        if (d > 0 && cMTimeRange == d) {
            cacheValue = cMTimeRange / d;
            if (cacheValue > 0 && !isPlayingInfo() && !blocksResumption())
                setPlayState(PlayerPlayStateReady);
            return;
        }
        // The loaded end is floored. For example, 37.6 s of 120 gives 37 and a fraction of about
        // 0.308.
        cMTimeRange = std::floor(availableDuration());
        double fraction = d > 0 ? cMTimeRange / d : 0;
        if (fraction != cacheValue)
            cacheValue = fraction;
        // Live playback reacts only while playing, setting Ready or Failed by the network.
        // On-demand playback becomes Ready when something is buffered, nothing plays and the view
        // is showing.
        if (ovPlayerViewStatesIsLiveOrVRLive()) {
            if (isPlayingInfo() && !blocksResumption())
                setPlayState(DeviceInfo::isNetWorkAvaliable() ? PlayerPlayStateReady : PlayerPlayStateFailed);
        } else if (cacheValue > 0 && !isPlayingInfo() && !blocksResumption() && isViewShowing) {
            setPlayState(PlayerPlayStateReady);
        }
    } else if (keyPath == media::PlaybackBufferEmptyKey) {
        if (current && current->isPlaybackBufferEmpty()) {
            setPlayState(PlayerPlayStateBuffering);
            // rateCount counts the short stalls. At a buffer-empty event with exactly 2 counted,
            // the bad-network alert is shown and the count starts over.
            if (rateCount == 2) {
                rateCount = 0;
                controlView()->showBadNetAlertView();
            }
        }
    } else if (keyPath == media::PlaybackLikelyToKeepUpKey) {
        // Downloaded media can resume without any network.
        if (current && current->isPlaybackLikelyToKeepUp() && !blocksResumption() && isViewShowing
            && (PlayItemInfo::isPlayDownLoadType() || DeviceInfo::isNetWorkAvaliable()))
            setPlayState(PlayerPlayStateReady);
    }
}

void OVPlayerView::setIsBN(bool value)
{
    m_isBN = value;
    // The setter reaches the dispatcher only while an item is observed.
    if (observersFromVideoPlayerItem)
        observeValueForKeyPath("isBN");
}

void OVPlayerView::setIsAutoRate(bool value)
{
    m_isAutoRate = value;
    if (observersFromVideoPlayerItem)
        observeValueForKeyPath("isAutoRate");
}

void OVPlayerView::sendExposures(const std::string& addresses)
{
    // Nothing is sent when the address string cannot be turned into a list.
    if (auto list = GeneralUtils::stringChangeToArray(addresses))
        CommonNetwork::sendADExposeWithStarts(*list);
}

// ---- Position observer ----

void OVPlayerView::monitoringPlayback(const std::shared_ptr<media::PlayerItem>& item)
{
    // No observer is set for live playback. Only one exists at a time, so a restart needs
    // removePlayerTimer first.
    if (ovPlayerViewStatesIsLiveOrVRLive() || m_playbackTimeObserver || !videoPlayer)
        return;
    std::weak_ptr<OVPlayerView> weak = std::static_pointer_cast<OVPlayerView>(shared_from_this());
    // The observer fires every 1.0 s. It reads the captured item, not the queue's current one.
    m_playbackTimeObserver = videoPlayer->addPeriodicTimeObserver(1.0, [weak, item](media::Time) {
        auto self = weak.lock();
        // While the slider is dragged, neither currentTime nor the shown time is updated.
        if (!self || self->isDragingSlider)
            return;
        double t = item ? item->currentTime().seconds() : 0;
        if (!std::isfinite(t))
            t = 0;
        auto ad = OVADConfigVideo::shareInstance()->currentInfo;
        // Style 1 counts down the remaining ad time, never below 1. For example, with 30 s in
        // total, t = 12.4 leaves 17.6 and shows 17; t = 29.5 leaves 0.5 and shows 1.
        if (t >= 0 && ad && ad->style() == 1) {
            double left = self->ADTotalTime - t;
            self->controlView()->beforeViewSetTimeValue(left < 1 ? 1 : static_cast<int>(wholeSeconds(left)));
        }
        self->currentTime = t;
        // An ad's duration is unknown until its item is ready; no ping is due before.
        if (ad && self->isADPlaying() && std::isfinite(ad->duration) && ad->duration > 0) {
            int64_t second = wholeSeconds(t);
            int64_t whole = wholeSeconds(ad->duration);
            // Each ping fires once through its flag. For a 15.8 s ad, whole is 15: the middle ping
            // fires while t is in [7, 8) and the end ping while t is in [14, 15).
            if (whole / 2 == second && !ad->isSendLogMiddle && !ad->middle().empty()) {
                ad->isSendLogMiddle = true;
                self->sendExposures(ad->middle());
            }
            if (whole - 1 == second && !ad->isSendLogEnd && !ad->end().empty()) {
                ad->isSendLogEnd = true;
                self->sendExposures(ad->end());
            }
        }
        self->controlView()->updatePlayTime(static_cast<float>(t), static_cast<float>(self->duration));
    });
}

void OVPlayerView::removePlayerTimer()
{
    if (!m_playbackTimeObserver)
        return;
    // Without a player, only the token is dropped.
    if (videoPlayer)
        videoPlayer->removeTimeObserver(*m_playbackTimeObserver);
    m_playbackTimeObserver.reset();
}

// ---- Play states ----

void OVPlayerView::setPlayState(int64_t state)
{
    // The state is stored before it is handled, so a recursive call into Failed leaves Failed as
    // the final state.
    m_playState = state;
    auto context = PlayItemInfo::shareObject();
    if (state == PlayerPlayStateReady) {
        if (ovPlayerViewStatesIsLiveOrVRLive()) {
            if (!DeviceInfo::isNetWorkAvaliable()) {
                setPlayState(PlayerPlayStateFailed);
                return;
            }
            resetBNRateItem();
            playVideoWhenPlayStatsChange();
            return;
        }
        // For on-demand video, Ready does nothing while the buffered fraction is the same as when
        // Buffering began. For example, buffering at 0.30 and Ready at 0.30 leaves the player
        // waiting.
        if (saveCacheValue == cacheValue)
            return;
        resetBNRateItem();
        // Playback starts only if nothing plays yet and the media is either downloaded or partly
        // buffered.
        if (!isPlayingInfo() && (PlayItemInfo::isPlayDownLoadType() || cacheValue > 0))
            playVideoWhenPlayStatsChange();
        removePlayerTimer();
        monitoringPlayback(playerItem);
    } else if (state == PlayerPlayStateBuffering) {
        // The fraction at the start of buffering is what a later Ready is compared with.
        saveCacheValue = cacheValue;
        startBNTimer();
        startRateTimer();
        startTimeOutTimer();
        if (!isPauseByUser)
            controlView()->activityStartAnimatingInMidway(false);
    } else if (state == PlayerPlayStateFailed) {
        if (context->isAudioMode)
            OVAudioPlayerManager::shareObject()->stop();
        // Whether an ad was playing must be read now, because isADPlaying needs the current item,
        // which is gone once videoPlayer is released.
        bool adWasPlaying = isADPlaying();
        cancelRequestOperation();
        streamNoFound();
        // The log start returns to its earlier value before the Failed code is stored.
        context->setVideoLogStartTime(context->videoLogPreStartTime);
        setLogStatus(PlayLogStatusFailed);
        isShowFailedView = true;
        controlView()->activityStopAnimating();
        removePlayerTimer();
        removeObserver();
        removeAllTimer();
        // A failed player watches for no more stalls.
        stopBNTimer();
        stopRateTimer();
        if (videoPlayer) {
            videoPlayer->pause();
            videoPlayer.reset();
        }
        if (playerLayer) {
            playerLayer->removeFromSuperview();
            playerLayer.reset();
        }
        // A retry resumes at the point of failure. A mobile-network failure during an ad instead
        // starts over from 0 and sets isADingChangeNet.
        context->start = currentTime;
        isADingChangeNet = false;
        switch (DeviceInfo::checkNetworkStatus()) {
        case 0: controlView()->showErrorViewStyle(PlayerErrorStyleNoNetwork); break;
        case 1: {
            auto state = AppState::current();
            if (state && state->isNeedShow3GView) {
                if (adWasPlaying) {
                    isADingChangeNet = true;
                    currentTime = 0;
                    context->start = 0;
                }
                controlView()->showErrorViewStyle(PlayerErrorStyleMobileNetwork);
            } else {
                controlView()->showErrorViewStyle(PlayerErrorStyleLoadFailed);
            }
            break;
        }
        default: controlView()->showErrorViewStyle(PlayerErrorStyleLoadFailed); break;
        }
    }
}

void OVPlayerView::playVideoWhenPlayStatsChange()
{
    // The player plays only while the view is showing. Otherwise the pause is not counted as the
    // user's.
    OVADConfigVideo::shareInstance()->setOpenFirst(false);
    resetBNRateItem();
    if (isViewShowing)
        playVideo();
    else
        pauseWithIsUser(false);
}

void OVPlayerView::resetBNRateItem()
{
    // Both flags are cleared, then both watches and the time-out stop, and the spinner is stopped.
    setIsBN(false);
    setIsAutoRate(false);
    stopBNTimer();
    stopRateTimer();
    removeAllTimer();
    controlView()->activityStopAnimating();
}

// ---- Stall watches and time-out ----

std::shared_ptr<base::Timer> OVPlayerView::makeStallTimer(int ticksToFire, void (OVPlayerView::*flagSetter)(bool),
                                                          bool (OVPlayerView::*flagGetter)() const,
                                                          void (OVPlayerView::*stop)())
{
    // The tick count is shared by the repeating timer and the first tick sent to the main queue.
    // The watch fires on tick ticksToFire + 1, which for 10 is tick 11, about 1.0 s after the
    // start. Firing stops the watch and sets the flag only if it is not already set.
    std::weak_ptr<OVPlayerView> weak = std::static_pointer_cast<OVPlayerView>(shared_from_this());
    auto ticks = std::make_shared<int>(0);
    auto onTick = [weak, ticks, ticksToFire, flagSetter, flagGetter, stop] {
        auto self = weak.lock();
        if (!self)
            return;
        if (++*ticks > ticksToFire) {
            ((*self).*stop)();
            if (!((*self).*flagGetter)())
                ((*self).*flagSetter)(true);
        }
    };
    auto timer = base::Timer::scheduled(kStallTick, true, [onTick](base::Timer&) { onTick(); });
    // The watch ticks once at once, then every 0.1 s.
    base::dispatch::main([onTick, alive = std::weak_ptr<base::Timer>(timer)] {
        if (auto t = alive.lock(); t && t->isValid())
            onTick();
    });
    return timer;
}

void OVPlayerView::startRateTimer()
{
    // While the watch is running, another start does nothing.
    if (m_ratetimer)
        return;
    m_ratetimer = makeStallTimer(kShortStallTicks, &OVPlayerView::setIsAutoRate, &OVPlayerView::isAutoRate,
                                 &OVPlayerView::stopRateTimer);
}

void OVPlayerView::startBNTimer()
{
    if (m_bNtimer)
        return;
    // The long watch sets isBN after 20 ticks, while the rate watch sets isAutoRate after 10.
    m_bNtimer =
        makeStallTimer(kLongStallTicks, &OVPlayerView::setIsBN, &OVPlayerView::isBN, &OVPlayerView::stopBNTimer);
}

void OVPlayerView::stopStallTimer(std::shared_ptr<base::Timer>& timer)
{
    // The member is taken by reference, so it is left null here and a later start can create a new
    // watch.
    if (!timer)
        return;
    timer->invalidate();
    timer.reset();
}

void OVPlayerView::stopRateTimer()
{
    stopStallTimer(m_ratetimer);
}

void OVPlayerView::stopBNTimer()
{
    stopStallTimer(m_bNtimer);
}

void OVPlayerView::startTimeOutTimer()
{
    // Starting again replaces any earlier time-out, so the 15 s are counted from the latest
    // Buffering.
    stopTimeOutTimer();
    std::weak_ptr<OVPlayerView> weak = std::static_pointer_cast<OVPlayerView>(shared_from_this());
    m_timeOutTimer = base::Timer::scheduled(kTimeOutSeconds, false, [weak](base::Timer&) {
        if (auto self = weak.lock())
            self->timeOutHandler();
    });
}

void OVPlayerView::timeOutHandler()
{
    // The timer has already fired, so it is only released.
    m_timeOutTimer.reset();
    setPlayState(PlayerPlayStateFailed);
}

void OVPlayerView::stopTimeOutTimer()
{
    if (m_timeOutTimer && m_timeOutTimer->isValid())
        m_timeOutTimer->invalidate();
    m_timeOutTimer.reset();
}

void OVPlayerView::removeAllTimer()
{
    // Only the time-out is stopped here; the stall watches have their own stop calls.
    stopTimeOutTimer();
}

// ---- Play, pause, retry ----

void OVPlayerView::playVideo()
{
    isPauseByUser = false;
    auto context = PlayItemInfo::shareObject();
    // The saved resume position is applied once, and never to an ad.
    if (context->start > 0 && !isADPlaying() && videoPlayer) {
        videoPlayer->seekToTime(media::Time::withSeconds(context->start, 1000000000));
        context->start = 0;
        context->setVideoLogStartTime(0);
    }
    if (PlayItemInfo::isPlayVRType() || PlayItemInfo::isPlayVRVideoType()) {
        auto controls = controlView();
        // The VR library is made once from vrConfig, and its interaction mode is chosen only then.
        // Its display mode follows the glass button on every play.
        if (!vrLibrary && vrConfig) {
            vrLibrary = VRLibrary::make(*vrConfig);
            vrLibrary->switchDisplayMode(VRDisplayMode::Normal);
            vrLibrary->switchInteractiveMode(controls->bottomVRMotionSelected() ? VRInteractiveMode::Motion
                                                                                : VRInteractiveMode::Touch);
        }
        if (vrLibrary)
            vrLibrary->switchDisplayMode(controls->bottomVRGlassSelected() ? VRDisplayMode::Glass
                                                                           : VRDisplayMode::Normal);
    }
    removeAllTimer();
    controlView()->activityStopAnimating();
    // The play button is updated even when there is no player.
    if (videoPlayer)
        videoPlayer->play();
    controlView()->updatePlayButtonState(true);
}

void OVPlayerView::pauseWithIsUser(bool isUser)
{
    // Whether the pause came from the user is recorded, and setIsViewShowing and the route handler
    // read it.
    isPauseByUser = isUser;
    if (videoPlayer)
        videoPlayer->pause();
    controlView()->updatePlayButtonState(false);
}

void OVPlayerView::justPauseVideo()
{
    // Observation stops first, so cancelling the load cannot reach the state machine.
    removeObserver();
    if (videoPlayer) {
        videoPlayer->pause();
        if (auto item = videoPlayer->currentItem())
            item->asset()->cancelLoading();
    }
}

void OVPlayerView::failLater()
{
    std::weak_ptr<OVPlayerView> weak = std::static_pointer_cast<OVPlayerView>(shared_from_this());
    // Failed is set after 1 s, unless the view is gone by then.
    GeneralUtils::methodAfterDelayRunWithTime(1.0, [weak] {
        if (auto self = weak.lock())
            self->setPlayState(PlayerPlayStateFailed);
    });
}

void OVPlayerView::retryAction(bool userRetry)
{
    isDragingSlider = false;
    isPauseByUser = false;
    auto context = PlayItemInfo::shareObject();
    if (context->isAudioMode) {
        controlView()->removeErrorView();
        controlView()->activityStartAnimating();
        // In audio mode, audio resumes from the control view's time. Without a network, and with
        // media that is not downloaded, the player fails after 1 s.
        if (!DeviceInfo::isNetWorkAvaliable() && !PlayItemInfo::isPlayDownLoadType()) {
            failLater();
            return;
        }
        context->start = controlView()->currentItemTime;
        playAudioWithObject(context->playVideo, true);
        return;
    }
    controlView()->activityStartAnimating();
    // Unless the media is downloaded, isCanContinueExecutiveWithIsRetry must allow the retry;
    // otherwise the player fails after 1 s.
    if (!PlayItemInfo::isPlayDownLoadType() && !isCanContinueExecutiveWithIsRetry(true)) {
        controlView()->activityStartAnimating();
        failLater();
        return;
    }
    if (userRetry)
        isUserRetry = true;
    setLogStatus(PlayLogStatusRetry);
    playVideoWithObject(PlayItemInfo::shareObject()->playVideo, true);
}

void OVPlayerView::streamNoFound()
{
    auto context = PlayItemInfo::shareObject();
    context->streamNoFoundOfNoneSeekState = false;
    context->streamNoFoundOfSeekSate = false;
    // Exactly one of the two flags ends up true. For example, a 200 s item with the slider at 0.25
    // gives 50; a currentSecond of 50 after a touch counts as a failure after seeking.
    bool afterSeek = false;
    if (touchEndDate) {
        double itemDuration = playerItem ? playerItem->duration().seconds() : 0;
        double target = std::floor(itemDuration * controlView()->bottomSliderValue());
        afterSeek = std::isfinite(target) && static_cast<double>(currentSecond) == target;
    }
    if (afterSeek)
        context->streamNoFoundOfSeekSate = true;
    else
        context->streamNoFoundOfNoneSeekState = true;
    // The touch is cleared, so a later failure counts as after seeking only if a new touch
    // follows.
    touchEndDate.reset();
}

bool OVPlayerView::hasFirstFrame() const
{
    // The check is false when this view's video is not the context's. With no player the position
    // is NaN and prints as "nan"; a position of exactly 0 prints as "0.000000"; both give false.
    if (currentVideo != PlayItemInfo::shareObject()->playVideo)
        return false;
    double position = videoPlayer ? videoPlayer->currentTime().seconds() : std::nan("");
    char text[64];
    std::snprintf(text, sizeof text, "%f", position);
    if (std::strstr(text, "nan") || std::strcmp(text, "0.000000") == 0)
        return false;
    if (isShowWebView && PlayItemInfo::isPlayLiveType())
        return false;
    return true;
}

// ---- Queries ----

bool OVPlayerView::isPlayingInfo() const
{
    // The player counts as playing only at a rate above 0.
    return videoPlayer && videoPlayer->rate() > 0;
}

media::Time OVPlayerView::playerItemDuration() const
{
    if (videoPlayer && videoPlayer->status() == media::QueuePlayer::Status::ReadyToPlay) {
        if (auto item = videoPlayer->currentItem())
            return item->duration();
    }
    // The duration is invalid until the player is ready.
    return media::Time::invalid();
}

double OVPlayerView::availableDuration() const
{
    auto item = videoPlayer ? videoPlayer->currentItem() : nullptr;
    if (!item)
        return 0;
    auto ranges = item->loadedTimeRanges();
    if (ranges.empty())
        return 0;
    // This is the end of the first loaded range. For example, a start of 30 and a length of 12
    // give 42; any other ranges are ignored.
    float start = static_cast<float>(ranges.front().startSeconds());
    float length = static_cast<float>(ranges.front().durationSeconds());
    double total = static_cast<double>(start) + static_cast<double>(length);
    return std::isfinite(total) ? total : 0;
}

float OVPlayerView::getLoadDuration() const
{
    auto item = videoPlayer ? videoPlayer->currentItem() : nullptr;
    if (!item)
        return 0;
    auto ranges = item->loadedTimeRanges();
    if (ranges.empty())
        return 0;
    // Only the first range's length counts, so the same range as above gives 12.
    double length = ranges.front().durationSeconds();
    return std::isfinite(length) ? static_cast<float>(length) : 0;
}

int32_t OVPlayerView::currentPlayIndex() const
{
    if (!videoPlayer)
        return 0;
    const auto& items = videoPlayer->items();
    auto current = videoPlayer->currentItem();
    // The index is 0 when the current item is not found in the queue.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == current)
            return static_cast<int32_t>(i);
    return 0;
}

std::shared_ptr<media::PlayerItem> OVPlayerView::getQueuePlayingItem() const
{
    if (!videoPlayer)
        return nullptr;
    auto index = static_cast<size_t>(currentPlayIndex());
    const auto& items = videoPlayer->items();
    return index < items.size() ? items[index] : nullptr;
}

double OVPlayerView::getPlayItemDuration() const
{
    // In audio mode the audio manager's values are used.
    if (PlayItemInfo::shareObject()->isAudioMode)
        return OVAudioPlayerManager::shareObject()->duration();
    return duration;
}

double OVPlayerView::getPlayItemCurrentTime() const
{
    if (PlayItemInfo::shareObject()->isAudioMode)
        return OVAudioPlayerManager::shareObject()->progress();
    if (!videoPlayer)
        return 0;
    double t = videoPlayer->currentTime().seconds();
    return std::isfinite(t) ? t : 0;
}

bool OVPlayerView::isVideoLoading()
{
    // Live video checks the big-picture indicator; any other video checks the logo.
    return PlayItemInfo::isPlayLiveType() ? controlView()->activityIsBigPicShow() : controlView()->activityIsLogoShow();
}

bool OVPlayerView::isPlayerVisible() const
{
    return playerLayer && playerLayer->isReadyForDisplay();
}

bool OVPlayerView::isIndicatorHidden()
{
    // The indicator is hidden, and the result is always true.
    controlView()->activitySetHidden(true);
    return true;
}

std::shared_ptr<ui::Image> OVPlayerView::screenshotForPlayer() const
{
    if (videoPlayer && playerItem) {
        media::Time now = videoPlayer->currentTime();
        // The image is the frame at the current time taken from playerItem's asset. Without one, a
        // placeholder for the screen size is returned.
        if (now.isValid() && !now.isIndefinite()) {
            media::ImageGenerator generator(playerItem->asset());
            generator.setAppliesPreferredTrackTransform(true);
            if (auto image = generator.copyImageAtTime(media::Time::withSeconds(now.seconds(), 1000000000)))
                return image;
        }
    }
    return ui::Image::named(isFullScreen ? "OVPlayer_full_PlaceHolder" : "OVPlayer_PlaceHolder");
}

bool OVPlayerView::isADPlaying() const
{
    auto current = videoPlayer ? videoPlayer->currentItem() : nullptr;
    if (!current)
        return false;
    // An ad is playing when the current item is one of the ad items, so clearing that list makes
    // this false.
    for (const auto& item : OVADConfigVideo::shareInstance()->items)
        if (item == current)
            return true;
    return false;
}

bool OVPlayerView::isFristADPlaying() const
{
    const auto& items = OVADConfigVideo::shareInstance()->items;
    // This compares playerItem, not the queue's current item, with the first ad item.
    return playerItem && !items.empty() && items.front() == playerItem;
}
