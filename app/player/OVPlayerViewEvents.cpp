// What the player does for each report of its control layer: the numbered button
// events, the slider and its seek, the definition change, the play button's state,
// the retry from the error view and the switch between video and audio-only play.
#include "app/player/OVPlayerView.h"

#include <cmath>

#include "app/foundation/AppState.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/PlayingVideoObject.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/player/OVQueuePlayer.h"
#include "app/player/PlayItemInfo.h"
#include "app/player/PlayerControlLayer.h"
#include "app/player/VRLibrary.h"
#include "app/player/playerViewDelegate.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Clock.h"
#include "platform/media/MoviePlayer.h"
#include "platform/media/PlayerItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/TopMessage.h"

namespace {

// A null button counts as not selected, so every event that reads a selection (6, 7, 14, 17, 19)
// takes its off branch when no button comes with it.
bool isSelected(const ui::Button* button)
{
    return button && button->isSelected();
}

// The seek target of a slider value on an item of d seconds: a seek to the very end
// lands 3 seconds before it, and never before the start.
double seekTarget(double d, double value)
{
    // For example, d = 200 and value 0.5 gives floor(100) = 100, value 1.0 gives 200 - 3 = 197,
    // and on a 2-second item value 1.0 gives -1, which is clamped to 0.
    double t = std::floor(d * value);
    if (value == 1.0)
        t -= 3;
    return t > 0 ? t : 0;
}

} // namespace

// Dispatches on the raw event number; 5, 8 to 11 and anything above 20 fall to default and do
// nothing. In audio mode play and pause go straight to OVAudioPlayerManager, so this code must
// update the play button and isPauseByUser itself. In video mode playVideo and pauseWithIsUser are
// called instead.
void OVPlayerView::playerViewDealActionEventButton(PlayerControlLayer& /*control*/, ui::Button* button,
                                                   unsigned eventType)
{
    auto context = PlayItemInfo::shareObject();
    auto audio = OVAudioPlayerManager::shareObject();
    switch (eventType) {
    case 0:
        if (context->isAudioMode) {
            audio->play();
            controlView()->updatePlayButtonState(true);
            isPauseByUser = false;
        } else {
            playVideo();
        }
        // The play log 143 is sent in both modes, as is the pause log 144 below.
        OVLogsObject::sendActionLogEventType(143);
        break;
    case 1:
        if (context->isAudioMode) {
            audio->pause();
            controlView()->updatePlayButtonState(false);
            isPauseByUser = true;
        } else {
            pauseWithIsUser(true);
        }
        OVLogsObject::sendActionLogEventType(144);
        break;
    case 2:
        OVLogsObject::sendActionLogEventType(148);
        fullScreenAction();
        break;
    case 3:
        // The full-screen page (playerType 1) leaves through backAction; any other page returns to
        // the small screen with isEnd false.
        if (playerType == 1)
            backAction();
        else
            minScreenActionIsEnd(false);
        break;
    case 4: backAction(); break;
    case 6:
        if (vrLibrary)
            vrLibrary->switchDisplayMode(isSelected(button) ? VRDisplayMode::Glass : VRDisplayMode::Normal);
        break;
    case 7:
        if (vrLibrary)
            vrLibrary->switchInteractiveMode(isSelected(button) ? VRInteractiveMode::Motion : VRInteractiveMode::Touch);
        break;
    case 12: showShareAction(); break;
    case 13: commonRetryAction(false); break;
    case 14:
        // The switch status is recorded only once some play time has been logged. Case 17 below
        // records it unconditionally.
        if (logPlayTime() != 0)
            setLogStatus(PlayLogStatusAudioVideoSwitch);
        // isAudioMode must be set before the retry, because commonRetryAction and the play paths
        // read it. Passing true keeps a load-failed error from sending log 145.
        context->isAudioMode = isSelected(button);
        OVLogsObject::sendActionLogEventType(isSelected(button) ? 141 : 142);
        commonRetryAction(true);
        break;
    case 15:
        controlView()->hideControlView();
        OVLogsObject::sendActionLogEventType(153);
        break;
    case 16: showWebViewWithPlayerEvent(16); break;
    case 17:
        // Unlike case 14, this switches in place through changePlayMode rather than going through
        // the error-view retry.
        setLogStatus(PlayLogStatusAudioVideoSwitch);
        context->isAudioMode = isSelected(button);
        OVLogsObject::sendActionLogEventType(isSelected(button) ? 141 : 142);
        changePlayMode();
        break;
    case 18:
        if (auto host = delegate.lock())
            host->showProgrammeView();
        break;
    case 19:
        if (videoPlayer)
            videoPlayer->setMuted(isSelected(button));
        break;
    case 20:
        if (videoPlayer)
            videoPlayer->setMuted(false);
        break;
    default: break;
    }
}

// isDragingSlider is set on begin and on each move. On the audio path didSeekToTime clears it at
// once; on the video path only the seek completion clears it.
void OVPlayerView::playerViewEventType(PlayerControlLayer& /*control*/, unsigned eventType)
{
    switch (eventType) {
    case PlayerSliderEventBegin:
        isDragingSlider = true;
        didBeginSeekToTime();
        break;
    case PlayerSliderEventMoving:
        updateShowTime();
        isDragingSlider = true;
        break;
    case PlayerSliderEventEnd: didSeekToTime(); break;
    default: break;
    }
}

void OVPlayerView::didBeginSeekToTime()
{
    if (PlayItemInfo::shareObject()->isAudioMode)
        OVAudioPlayerManager::shareObject()->stopProgressTimer();
}

void OVPlayerView::updateShowTime()
{
    // The preview uses floor(d * value) without seekTarget's end offset, so at value 1.0 on a
    // 200-second item it shows 200 while the seek goes to 197.
    double value = controlView()->getCurrentProgressSliderValue();
    double d = PlayItemInfo::shareObject()->isAudioMode ? OVAudioPlayerManager::shareObject()->duration()
                                                        : playerItemDuration().seconds();
    // A non-finite duration, such as an item whose length is not yet known, leaves the shown time
    // unchanged.
    if (!std::isfinite(d))
        return;
    controlView()->updatePlayTime(static_cast<float>(std::floor(d * value)), static_cast<float>(d));
}

void OVPlayerView::didSeekToTime()
{
    auto context = PlayItemInfo::shareObject();
    double value = controlView()->getCurrentProgressSliderValue();
    if (context->isAudioMode) {
        auto audio = OVAudioPlayerManager::shareObject();
        // The audio is paused, seeked, resumed and its progress timer restarted in that order. A
        // non-finite duration seeks to 0.
        audio->pause();
        double d = audio->duration();
        double t = std::isfinite(d) ? seekTarget(d, value) : 0;
        controlView()->updatePlayTime(static_cast<float>(t), static_cast<float>(d));
        if (auto player = audio->audioPlayer())
            player->setCurrentPlaybackTime(t);
        audio->play();
        audio->startProgressTimer();
        isDragingSlider = false;
        return;
    }
    // This pause is not the user's, so isPauseByUser is not set by it.
    pauseWithIsUser(false);
    double d = playerItemDuration().seconds();
    // With no finite duration or no player, no seek is made and isDragingSlider is not cleared
    // here.
    if (std::isfinite(d) && videoPlayer) {
        double t = seekTarget(d, value);
        // Buffering is shown when less than a second is loaded or the target lies beyond what is
        // available.
        if (getLoadDuration() < 1.0f || t > availableDuration())
            setPlayState(PlayerPlayStateBuffering);
        controlView()->updatePlayTime(static_cast<float>(t), static_cast<float>(d));
        // The completion holds only a weak reference, so a pending seek does not keep the view
        // alive. The m_isTornDown check skips the state change after teardown.
        std::weak_ptr<OVPlayerView> weak = std::static_pointer_cast<OVPlayerView>(shared_from_this());
        // A timescale of 1e9 gives the seek nanosecond precision, although t is first narrowed to
        // float.
        videoPlayer->seekToTime(media::Time::withSeconds(static_cast<float>(t), 1000000000), [weak](bool) {
            auto self = weak.lock();
            if (!self || self->m_isTornDown)
                return;
            self->isDragingSlider = false;
            self->setPlayState(PlayerPlayStateReady);
        });
        // currentSecond and touchEndDate record the request, not the completion of the seek.
        currentSecond = static_cast<int64_t>(t);
        touchEndDate = base::Clock::current().now();
    }
    // Reached only on the video path, even when no seek was made; the audio path returns before
    // this.
    context->setVideoLogStartTime(currentTime);
}

// Handles a definition change by restarting the current item. A live channel restarts at 0,
// anything else at currentTime.
void OVPlayerView::playerViewWithRate(PlayerControlLayer& /*control*/, const std::string& /*title*/)
{
    if (videoPlayer)
        videoPlayer->pause();
    controlView()->hideBadNetAlertView();
    auto context = PlayItemInfo::shareObject();
    context->start = std::dynamic_pointer_cast<OVLiveChannelInfo>(context->playVideo) ? 0 : currentTime;
    if (isPauseByUser)
        isPauseByUser = false;
    OVLogsObject::sendActionLogEventType(153);
    // isChangeRateByUser tells getVieoFileWithVideo that this is not an automatic retry, so the
    // stored definition is used instead of stepping to the next one.
    isChangeRateByUser = true;
    playVideoWithObject(context->playVideo, true);
}

// The host's close-light action runs only when the button is selected and the player was not
// paused by the user.
void OVPlayerView::playerViewSontrolViewPlayButtonStatus(ui::Button& playButton)
{
    if (isPauseByUser || !playButton.isSelected())
        return;
    if (auto host = delegate.lock())
        host->playerCloseLightAction();
}

void OVPlayerView::commonRetryAction(bool fromAudio)
{
    // Logs the retry by the error style currently shown. A retry from mobile network also clears
    // the app's isNeedShow3GView flag.
    switch (controlView()->getCurrentFailStyle()) {
    case PlayerErrorStyleNoNetwork: OVLogsObject::sendActionLogEventType(145); break;
    case PlayerErrorStyleMobileNetwork:
        if (auto state = AppState::current())
            state->isNeedShow3GView = false;
        OVLogsObject::sendActionLogEventType(146);
        break;
    case PlayerErrorStyleLoadFailed:
        if (!fromAudio)
            OVLogsObject::sendActionLogEventType(145);
        break;
    default: break;
    }
    // A retry after the feature had started is the user's: the pre-roll ads are not played again.
    bool userRetry = currentTime > 0 && !isADingChangeNet;
    // The flag is cleared so that the next retry is judged afresh.
    isADingChangeNet = false;
    controlView()->removeErrorView();
    retryAction(userRetry);
}

void OVPlayerView::changePlayMode()
{
    isPauseByUser = false;
    if (PlayItemInfo::shareObject()->isAudioMode)
        changeToAudio();
    else
        changeToVideo();
    auto state = AppState::current();
    // After the switch, a top message is shown on network status 1, unless the 3G view is still
    // due.
    if (state && state->networkStatus == 1 && !state->isNeedShow3GView)
        ui::TopMessage::show("您正在使用运营商网络");
}

void OVPlayerView::changeToAudio()
{
    auto control = controlView();
    control->setAudioBackgroundHidden(false);
    control->updateAudioImageView(playObject);
    justPauseVideo();
    auto context = PlayItemInfo::shareObject();
    context->start = control->currentItemTime;
    OVAudioPlayerManager::shareObject()->playAudio(context->playVideo,
                                                   std::static_pointer_cast<OVPlayerView>(shared_from_this()));
}

// The video resumes from the audio progress, for example 42.5, or from the control's
// currentItemTime when that progress is NaN or 0. isChangeRateByUser keeps the stored definition
// for the retry.
void OVPlayerView::changeToVideo()
{
    auto control = controlView();
    control->setAudioBackgroundHidden(true);
    auto context = PlayItemInfo::shareObject();
    double position = OVAudioPlayerManager::shareObject()->progress();
    context->start = std::isnan(position) || position == 0 ? control->currentItemTime : position;
    isChangeRateByUser = true;
    retryAction(true);
    controlView()->updatePlayButtonState(true);
}

void OVPlayerView::changeDeviceOrientationFull()
{
    // isFullScreen is set before the orientation request, so the layout that follows sees full
    // screen.
    isFullScreen = true;
    deviceOrientation(3, true);
}
