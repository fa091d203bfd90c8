/*
 * Turns screen events into statistics records through one shared OVLogsObject. Numbered action
 * events become action records tagged with a page. Page changes are tracked in currentPageId,
 * fromPageId and pageShowDate, and leaving a page sends a page record with its duration. Audio
 * play and downloads become video and download records. beginShowPage or currentPage must come
 * before sendPageLogType, because a sent record sets fromPageId to the current page and blocks a
 * second record until another page is made current. The audio item and duration come from a
 * process-wide AudioPlayerSource set through setAudioPlayerSource.
 */
#include "app/stats/OVLogsObject.h"

#include <cmath>
#include <cstdio>

#include "app/foundation/AppState.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/PlayContext.h"
#include "app/model/FMResourceInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVVideoInfo.h"
#include "app/stats/ActionLogInfo.h"
#include "app/stats/DownloadLogInfo.h"
#include "app/stats/LogStatistics.h"
#include "app/stats/PageLogInfo.h"
#include "app/stats/VideoLogInfo.h"
#include "platform/base/Clock.h"

namespace {

OVLogsObject::AudioPlayerSource& audioPlayer()
{
    // A function-local static: its two functions stay empty until setAudioPlayerSource runs, so
    // readers test each one before calling it.
    static OVLogsObject::AudioPlayerSource source;
    return source;
}

double ovLogsObjectNow()
{
    return base::Clock::current().now();
}

void sendAction(const std::string& id, const std::string& act, const std::string& page)
{
    auto info = std::make_shared<ActionLogInfo>();
    info->initData();
    info->ID = id;
    info->actStatus = act;
    info->pageID = page;
    LogStatistics::sendLogWithAction(info);
}

std::string currentPageOf(const OVLogsObject& logs)
{
    // With no current page, the action is tagged with an empty page.
    return logs.currentPageId.value_or("");
}

void sendTypedPage(const char* type, int64_t pageType)
{
    // The record is sent first and the type stored after it. endPageLogInfoWhenAPPTerminate
    // therefore repeats the type of the last typed record.
    OVLogsObject::sendPageLogType(type, "");
    OVLogsObject::shareObject()->pageType = pageType;
}

} // namespace

std::shared_ptr<OVLogsObject> OVLogsObject::shareObject()
{
    // Without an application state, one process-wide object is returned. With one, a logObject
    // that is missing or not an OVLogsObject is replaced by a new object.
    auto state = AppState::current();
    if (!state) {
        // Before the application state exists (tools, early start-up) one object stands in.
        static auto standalone = std::make_shared<OVLogsObject>();
        return standalone;
    }
    auto logs = std::dynamic_pointer_cast<OVLogsObject>(state->logObject);
    if (!logs) {
        logs = std::make_shared<OVLogsObject>();
        state->logObject = logs;
    }
    return logs;
}

void OVLogsObject::sendActionLogEventType(ActionLogEventType event)
{
    // Event 0 sends nothing.
    if (event == 0)
        return;
    const ActionLogEvents::Event entry = ActionLogEvents::lookup(event);
    std::string page = currentPageOf(*shareObject());
    // Some events carry a fixed page instead of the current one: 1, 2, 4 and 5 give "tab", 6 and 7
    // give "news", 8 and 9 give "home", and 185 gives "launchAD".
    switch (event) {
    case 1:
    case 2:
    case 4:
    case 5: page = "tab"; break;
    case 6:
    case 7: page = "news"; break;
    case 8:
    case 9: page = "home"; break;
    case 185: page = "launchAD"; break;
    default: break;
    }
    sendAction(entry.id, entry.act, page);
}

void OVLogsObject::sendActionLogEventType(ActionLogEventType event, int64_t index)
{
    if (event == 0)
        return;
    const char* prefix = nullptr;
    switch (event) {
    case 16: prefix = "focus_"; break;
    case 114: prefix = "search_his_"; break;
    case 117: prefix = "search_rec_"; break;
    case 118: prefix = "search_wemedia_"; break;
    default: break;
    }
    // Event 16 with index 3 gives "focus_3". An event not listed is still sent, with an empty id
    // and act.
    sendAction(prefix ? prefix + std::to_string(index) : "", "", currentPageOf(*shareObject()));
}

void OVLogsObject::sendActionLogEventType(ActionLogEventType event, const std::string& text)
{
    if (event == 0)
        return;
    const char* prefix = nullptr;
    switch (event) {
    case 47: prefix = "wemedia_cid_"; break;
    case 59: prefix = "my_h5_"; break;
    default: break;
    }
    // Event 47 with text "abc" gives "wemedia_cid_abc". An unlisted event sends an empty id.
    sendAction(prefix ? prefix + text : "", "", currentPageOf(*shareObject()));
}

void OVLogsObject::beginShowPage(const std::string& pageId)
{
    auto logs = shareObject();
    logs->currentPageId = pageId;
    logs->pageShowDate = ovLogsObjectNow();
}

void OVLogsObject::currentPage(const std::string& pageId)
{
    shareObject()->currentPageId = pageId;
}

void OVLogsObject::sendPageLogForVideoPlayerPage()
{
    sendTypedPage("video", 1);
}

void OVLogsObject::sendPageLogForChannelPage()
{
    sendTypedPage("ch", 2);
}

void OVLogsObject::sendPageLogForOtherPage()
{
    sendTypedPage("other", 0);
}

void OVLogsObject::sendPageLogForADPage(const std::string& title)
{
    // pageType is left unchanged, so the record sent on resigning active keeps the type from
    // before the ad.
    sendPageLogType("other", title);
}

void OVLogsObject::sendPageLogType(const std::string& type, const std::string& title)
{
    auto state = AppState::current();
    // In the background nothing is sent and no page state changes.
    if (state && state->isAppRunningInBack)
        return;
    auto logs = shareObject();
    // One record per showing: once sent, the page is its own ref until another is shown.
    if (logs->fromPageId && logs->currentPageId && *logs->fromPageId == *logs->currentPageId)
        return;
    // Without a show date the duration is 0, and fabs keeps it non-negative if the clock went
    // back. With "%f", 2.5 seconds becomes "2.500000".
    const double seconds = logs->pageShowDate ? std::fabs(ovLogsObjectNow() - *logs->pageShowDate) : 0;
    char dur[64];
    std::snprintf(dur, sizeof dur, "%f", seconds);

    auto info = std::make_shared<PageLogInfo>();
    info->initData();
    info->type = type;
    info->pageID = logs->currentPageId.value_or("");
    info->title = title;
    info->ref = logs->fromPageId.value_or("");
    info->tag = "";
    info->dur = dur;
    LogStatistics::sendLogWithPage(info);

    // The current page becomes the ref of the next record and the entry kind is cleared.
    logs->fromPageId = logs->currentPageId;
    logs->refPageIDType = 0;
}

void OVLogsObject::initPageLogInfoWhenAPPActive()
{
    auto logs = shareObject();
    // Kind 0 sets the ref to "", which also reopens the guard in sendPageLogType so the current
    // page can be recorded again after a return. Kinds other than 0, 1 and 2 leave the ref as it
    // was.
    switch (logs->refPageIDType) {
    case 0: logs->fromPageId = ""; break;
    case 1: logs->fromPageId = "push"; break;
    case 2: logs->fromPageId = "outside"; break;
    default: break;
    }
    logs->refPageIDType = 0;
    logs->pageShowDate = ovLogsObjectNow();
}

void OVLogsObject::endPageLogInfoWhenAPPTerminate()
{
    // A pageType other than 0, 1 or 2 sends nothing.
    switch (shareObject()->pageType) {
    case 2: sendPageLogForChannelPage(); break;
    case 1: sendPageLogForVideoPlayerPage(); break;
    case 0: sendPageLogForOtherPage(); break;
    default: break;
    }
}

void OVLogsObject::sendLogForOrvelAudioPlayInfo()
{
    auto logs = shareObject();
    auto state = AppState::current();
    auto context = PlayContext::current();
    auto info = std::make_shared<VideoLogInfo>();
    info->initData();
    const auto& player = audioPlayer();
    const std::shared_ptr<base::Object> item = player.audioVideo ? player.audioVideo() : nullptr;
    const LogItem logItem{item};

    if (context && context->playsLive()) {
        // Without a live play date the start is taken as now. The elapsed time is then 0 and the
        // record's flag is false.
        const double since = state && state->livePlayDate ? *state->livePlayDate : ovLogsObjectNow();
        const auto elapsed = static_cast<float>(std::fabs(ovLogsObjectNow() - since));
        info->setLogInfo(logItem, elapsed, elapsed != 0, "");
    } else {
        // Called for its side effect: the accumulated play and ad times start again.
        GeneralUtils::computePlayTime(logs->audioProgress, state && state->onlinePlayDate ? *state->onlinePlayDate : 0,
                                      player.duration ? player.duration() : 0);
        // A negative or NaN difference counts as 0. Example: audioProgress 30 and audioStart 12
        // give 18 with the flag true.
        float progress = logs->audioProgress - logs->audioStart;
        if (!(progress > 0))
            progress = 0;
        info->setLogInfo(logItem, progress, progress > 0, logs->audioTag);
    }
    LogStatistics::sendLogWithVideoInfo(info);

    // Both play timers and both audio positions restart only after the record is sent.
    if (state) {
        state->onlinePlayDate = ovLogsObjectNow();
        state->livePlayDate = ovLogsObjectNow();
    }
    logs->audioStart = 0;
    logs->audioProgress = 0;
}

void OVLogsObject::sendVideoDownLoadInfo(const std::shared_ptr<base::Object>& item, const std::string& state,
                                         const std::string& pageId)
{
    // A null item sends nothing. An item of no listed class still sends a record, with an empty id
    // and name and isAudio false.
    if (!item)
        return;
    std::string id, name;
    bool isAudio = false;
    if (auto video = std::dynamic_pointer_cast<OVVideoInfo>(item)) {
        id = video->guid();
        name = video->name();
    } else if (auto audio = std::dynamic_pointer_cast<FMResourceInfo>(item)) {
        id = audio->source_id();
        // An audio programme with an empty title falls back to its programme name.
        name = !audio->title().empty() ? audio->title() : audio->programName();
        isAudio = true;
    } else if (auto cached = std::dynamic_pointer_cast<OVSccVideoInfo>(item)) {
        id = cached->guid();
        name = cached->name();
        isAudio = cached->isFM();
    }
    auto info = std::make_shared<DownloadLogInfo>();
    info->initData();
    info->setLogInfoWithID(id, state, name, pageId);
    LogStatistics::sendLogWithDownloadInfo(info, isAudio);
}

void OVLogsObject::setAudioPlayerSource(AudioPlayerSource source)
{
    audioPlayer() = std::move(source);
}
