// Play logs: the log status codes, one play log (the play record, the
// recommendation-engine "play" record and the viewing history), the seconds watched
// and the continue-play record.
#include "app/player/OVPlayerView.h"

#include <cmath>
#include <cstdio>

#include "app/foundation/AppState.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/player/PlayItemInfo.h"
#include "app/stats/IntelligentLogInfo.h"
#include "app/stats/LogStatistics.h"
#include "app/stats/OVPlayContinueLog.h"
#include "app/stats/VideoLogInfo.h"
#include "platform/base/Clock.h"

namespace {

double ovPlayerViewLogsNow()
{
    return base::Clock::current().now();
}

// Live and VR live playback is timed by the wall clock rather than by position.
bool ovPlayerViewLogsIsLiveOrVRLive()
{
    return PlayItemInfo::isPlayLiveType() || PlayItemInfo::isPlayVRType();
}

// The record is filled from the item, or from a push message's dictionary.
LogItem logItemFor(const std::shared_ptr<base::Object>& item)
{
    if (auto push = std::dynamic_pointer_cast<PlayPushPayload>(item))
        return push->payload;
    return item;
}

// The value is written into 64 characters; snprintf cuts off any longer output.
std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

} // namespace

void OVPlayerView::setLogStatus(int64_t status)
{
    // Codes given while a pre-roll ad plays are not even kept.
    if (isADPlaying())
        return;
    // Every code that arrives outside ads is stored, and logInfo is reset, even for codes that
    // send nothing.
    m_logStatus = status;
    if (!logInfo)
        logInfo = std::make_shared<VideoLogInfo>();
    logInfo->initData();
    auto context = PlayItemInfo::shareObject();
    switch (status) {
    case PlayLogStatusLeave:
    case PlayLogStatusNext: sendLog(context); break;
    // Code 3 is handled like Background. Setting the background flag stops deallocObject from
    // sending a second Leave for the same span.
    case 3:
    case PlayLogStatusBackground:
        isSendBackGroundLog = true;
        sendLog(context);
        break;
    case PlayLogStatusActive:
        isSendBackGroundLog = false;
        // For on-demand video a new span starts at the current position; for live it starts at the
        // current clock time.
        if (!ovPlayerViewLogsIsLiveOrVRLive()) {
            context->setVideoLogStartTime(currentTime);
        } else if (auto state = AppState::current()) {
            state->livePlayDate = ovPlayerViewLogsNow();
        }
        break;
    case PlayLogStatusAudioVideoSwitch:
        // In audio mode, a switch stops the audio and sends nothing; in video mode, the span is
        // sent.
        if (context->isAudioMode)
            OVAudioPlayerManager::shareObject()->stop();
        else
            sendLog(context);
        break;
    default: break;
    }
}

void OVPlayerView::sendLog(const std::shared_ptr<PlayItemInfo>& context)
{
    if (!context)
        return;
    if (!logInfo)
        logInfo = std::make_shared<VideoLogInfo>();
    // The seconds played are computed before logInfo is filled, from the span dates as they stand
    // at this point.
    float played = logPlayTime();
    logInfo->setLogInfo(logItemFor(context->playVideo), played, hasFirstFrame(), false, context->tag);
    IntelligentLogInfo::sendIntelligetnLoginfoForRuradUdadiOperationWithOperation(
        6, logInfo->weMediaName, logInfo->intelName, context->IntelTag, "", format("%.2f", logInfo->playTime));
    // The viewing history keeps the position printed with "%f".
    if (context->playVideo)
        OVSccVideoInfo::saveSeenVideoInfo(context->playVideo, format("%f", currentTime));
    // The record is written out at once; then it is reset for the next span.
    LogStatistics::sendLogWithVideoInfo(logInfo);
    logInfo->initData();
    // After sending, the span start moves to now and the stall counters are reset, so the next log
    // measures only what follows.
    if (auto state = AppState::current())
        state->onlinePlayDate = ovPlayerViewLogsNow();
    context->stuckCount = 0;
    context->liveStuckCount = 0;
    context->setVideoLogStartTime(0);
    context->videoLogFinishTime = 0;
    // The channel id is kept across an audio/video switch and cleared after any other status.
    if (m_logStatus != PlayLogStatusAudioVideoSwitch)
        context->logChannelId = "";
    isFirstFrame = false;
}

float OVPlayerView::logPlayTime()
{
    auto state = AppState::current();
    if (ovPlayerViewLogsIsLiveOrVRLive()) {
        // The elapsed time is taken as an absolute value, and it is 0 when there is no
        // livePlayDate yet.
        double since = state && state->livePlayDate ? *state->livePlayDate : ovPlayerViewLogsNow();
        return static_cast<float>(std::fabs(since - ovPlayerViewLogsNow()));
    }
    double since = state && state->onlinePlayDate ? *state->onlinePlayDate : ovPlayerViewLogsNow();
    return GeneralUtils::computePlayTime(currentTime, since, duration);
}

void OVPlayerView::sendContinueLog(const std::string& type)
{
    // No continue record is kept for live, VR live or VR video.
    if (ovPlayerViewLogsIsLiveOrVRLive() || PlayItemInfo::isPlayVRVideoType())
        return;
    durTime += ovPlayerViewLogsNow() - continueDate;
    auto record = std::make_shared<OVPlayContinueLog>();
    char seconds[32];
    // The total is whole seconds, truncated by the cast; a total that is not finite is printed as
    // 0.
    std::snprintf(seconds, sizeof seconds, "%d", static_cast<int>(std::isfinite(durTime) ? durTime : 0));
    record->setContinueInfoWithWithVideo(logItemFor(PlayItemInfo::shareObject()->playVideo), type, seconds,
                                         std::to_string(continueNum));
    // A record is sent only after more than one continued play; in every case the count returns to
    // 1 and a new span starts.
    if (continueNum > 1)
        LogStatistics::sendLogWithContinueInfo(record);
    continueNum = 1;
    continueDate = ovPlayerViewLogsNow();
}
