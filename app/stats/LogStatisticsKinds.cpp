// The record kinds: one template per kind, the time of use and of play, and the play
// record's side effects (push tags, the play count, the play-time total).
#include "app/stats/LogStatistics.h"
#include "platform/base/Json.h"

#include "app/api/CommonNetwork.h"
#include "app/foundation/AppState.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OVVideoInfo.h"
#include "app/model/Statistics.h"
#include "app/stats/ActionLogInfo.h"
#include "app/stats/CollectVideoInfo.h"
#include "app/stats/DownloadLogInfo.h"
#include "app/stats/LogItem.h"
#include "app/stats/OVPlayContinueLog.h"
#include "app/stats/OpenPushLogInfo.h"
#include "app/stats/PageLogInfo.h"
#include "app/stats/PushVideoTag.h"
#include "app/stats/RSSLogInfo.h"
#include "app/stats/ShareLogInfo.h"
#include "app/stats/StatisticsRecord.h"
#include "app/stats/VideoLogInfo.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/UrlCoding.h"

namespace {

double now()
{
    return base::Clock::current().now();
}

// Every kind starts its record with the current record time and its kind word, for example
// "login".
StatisticsRecord record(const char* kind)
{
    return StatisticsRecord(LogStatistics::getRecordTime(), kind);
}

const char* yesNo(bool value)
{
    return value ? "yes" : "no";
}

// The id of an entry from outside by the caller's bundle identifier or source word.
std::string outsideSource(const std::string& launchAppID)
{
    // Matching is by the whole text, so "com.tencent." matches only that exact text, not every
    // identifier that starts with it.
    static const std::pair<const char*, const char*> kSources[] = {
        {"com.tencent.mqq", "qq"},
        {"com.tencent.xin", "weixin"},
        {"com.alipay.iphoneclient", "zfb"},
        {"com.tencent.weibo", "qqweibo"},
        {"com.sina.weibo", "weibo"},
        {"com.tencent.", "qzone"},
        {"newsapp", "newsapp"},
        {"h5", "h5"},
        {"sf", "sf"},
        {"opensearch", "opensearch"},
    };
    for (const auto& [source, id] : kSources)
        if (launchAppID == source)
            return id;
    // An unknown caller gives an empty id, and the record still says "outside".
    return "";
}

bool holdsMarker(const std::string& channel)
{
    // The first marker has no underscore, so "12768" anywhere in the path counts, while the other
    // two also need the following underscore.
    for (const char* marker : {"12768", "12767_", "12766_"})
        if (channel.find(marker) != std::string::npos)
            return true;
    return false;
}

void clearPushTagID()
{
    if (auto state = AppState::current())
        state->pushTagID.clear();
}

// Counts an on-demand play for the push tags: whether it came from the push message
// that opened the application, and under which channel path.
void countPushTag(const VideoLogInfo& info)
{
    auto state = AppState::current();
    const std::string pushId = state ? state->pushTagID : std::string();
    const bool marked = holdsMarker(info.channel);
    // Example: push id "42" matches a play whose VID or VGUID is "42", or a marked channel
    // "12767_x_42" because it holds "_42"; an empty push id never matches.
    const bool isPush = !pushId.empty()
        && (pushId == info.VID || pushId == info.VGUID
            || (marked && info.channel.find("_" + pushId) != std::string::npos));
    // An unmarked path is counted at once under the play record's own channel.
    if (!marked) {
        PushVideoTag::setVideoTag(info.channel, isPush);
        clearPushTagID();
        return;
    }
    // A marked path names the special kind, not the video's channel: the video's
    // details tell its own channel path, which is counted when they arrive.
    CommonNetwork::requestVideoInfoWithGUID(info.VGUID, info.VID, false, [isPush](std::shared_ptr<OVVideoInfo> video) {
        clearPushTagID();
        if (video)
            PushVideoTag::setVideoTag(video->searchPath(), isPush);
    });
    // The push id is cleared right after the request starts, not only in the callback, so later
    // plays are not credited to the same push.
    clearPushTagID();
}

void storeEndRecord(const std::string& text)
{
    Statistics::insertLogModelWithMethod("appsta.js", DeviceInfo::GetNetWorkState(), text);
}

std::string endRecord()
{
    // Sets the end time first, because GetUseTotalTime measures from startAppTime to endAppTime.
    LogStatistics::endAppTime = now();
    return record("end")
        .addSeconds("odur", LogStatistics::GetUseTotalTime())
        .addSeconds("pdur", LogStatistics::GetPlayTotalTime())
        .text();
}

} // namespace

void LogStatistics::sendLogWithLaunchApp(int, const base::Value& localDic)
{
    // The location is escaped as a query component (letters, digits, "-._~/?" kept),
    // which leaves none of the record's separators in it.
    std::string loc;
    // A missing, non-object or empty dictionary, or one that yields no JSON, leaves loc empty.
    if (localDic.is_object() && !localDic.empty())
        if (auto json = JSONRepresentation(localDic))
            loc = base::percentEncode(*json, "/?");
    const std::string systz = DeviceInfo::checkSystemPushStateClosed() ? "close" : "open";
    const std::string status = OVLoginUserInfo::isLogin() ? "on" : "off";
    const std::string time = getRecordTime();
    StatisticsRecord in(time, "in");
    // Kind 2 is an outside entry with its source id; 0 is direct, and every other value counts as
    // push.
    if (launchAppType == 2) {
        in.add("type", "outside").add("id", outsideSource(launchAppID));
    } else {
        in.add("type", launchAppType == 0 ? "direct" : "push");
    }
    in.add("status", status).add("systz", systz).addEscaped("loc", loc);
    sendLog(in.text());
    // The news-app launch record runs 3 seconds later with the same record time as this one.
    base::dispatch::after(3, [time] { sendLaunchAppLogForNewsApp(time); });
    // Reset after the record is built, so a later launch record with no new entry reads as direct.
    launchAppType = 0;
}

void LogStatistics::sendLogWithOpenPush(const std::shared_ptr<OpenPushLogInfo>& info)
{
    OpenPushLogInfo empty;
    // A null info is sent as a default-constructed object; the same pattern recurs in the other
    // kinds below.
    const OpenPushLogInfo& i = info ? *info : empty;
    sendLog(record("openpush").add("id", i.ID).add("type", i.type).text());
}

void LogStatistics::sendLogWithOpenSearch(const std::string& itemId)
{
    sendLog(record("opensearch").add("id", itemId).add("type", "video").text());
}

void LogStatistics::sendLogWithRSS(const std::shared_ptr<RSSLogInfo>& info)
{
    RSSLogInfo empty;
    const RSSLogInfo& i = info ? *info : empty;
    sendLog(record("sub").add("type", i.type).add("sub", i.action).add("id", i.ID).add("title", i.name).text());
}

void LogStatistics::sendLogWithVideoInfo(const std::shared_ptr<VideoLogInfo>& info)
{
    // A null record or one without an id sends nothing and leaves the play-time total unchanged.
    if (!info || info->ID.empty())
        return;
    const VideoLogInfo& i = *info;
    // Push tags are counted only for these two play types.
    if (i.playType == "rv" || i.playType == "ra")
        countPushTag(i);

    sendLog(record("v")
                .add("vid", i.ID)
                .add("chid", GetVideoChannelID(i.channel))
                .add("title", i.name)
                .add("vtype", i.lengthType)
                .addSeconds("pdur", i.playTime)
                .add("ptype", i.playType)
                .add("op", i.downloadPlay)
                .add("yn", i.firstPage)
                .add("sp", i.SP)
                .add("bn", i.BN)
                .add("echid", i.editorChannelID)
                .add("tag", i.tag)
                .add("vlen", i.vlength)
                .addSeconds("ynw", i.ynwait)
                .add("wmid", i.weMediaId)
                .add("wmname", i.weMediaName)
                .text());

    // Every play except the "lv" and "la" types adds to the play count; offline the VGUID is
    // stored as a "playNums" row, which readLog later sends.
    if (i.playType != "lv" && i.playType != "la") {
        if (DeviceInfo::isNetWorkAvaliable())
            CommonNetwork::requestUploadPlayNumOfVideoWithGUID(i.VGUID, {});
        else
            Statistics::insertLogModelWithMethod("playNums", DeviceInfo::GetNetWorkState(), i.VGUID);
    }
    // The total grows only after the record is sent, so this play's time shows up in the next end
    // record.
    UpdateTotalPlayTime(i.playTime);
}

void LogStatistics::sendLogH5VideoInfoWithId(const std::string& videoId, const std::string& title,
                                             const std::string& pdur)
{
    if (videoId.empty())
        return;
    // Uses the same keys in the same order as the play record, with the fields a web page cannot
    // supply left empty.
    sendLog(record("v")
                .add("vid", videoId)
                .add("chid", "")
                .add("title", title)
                .add("vtype", "")
                .add("pdur", pdur.empty() ? "0" : pdur)
                .add("ptype", "h5")
                .add("op", "")
                .add("yn", "")
                .add("sp", "")
                .add("bn", "")
                .add("echid", LogItemFields::editorChannelId())
                .add("tag", "")
                .add("vlen", "")
                .add("ynw", "")
                .add("wmid", "")
                .add("wmname", "")
                .text());
}

void LogStatistics::sendLogWithDownloadInfo(const std::shared_ptr<DownloadLogInfo>& info, bool isAudio)
{
    DownloadLogInfo empty;
    const DownloadLogInfo& i = info ? *info : empty;
    sendLog(record("od")
                .add("done", i.state)
                .add("id", i.ID)
                .add("title", i.name)
                .add("page", i.pageID)
                .add("type", isAudio ? "audio" : "video")
                .text());
}

void LogStatistics::sendLogWithContinueInfo(const std::shared_ptr<OVPlayContinueLog>& info)
{
    if (!info)
        return;
    sendLog(record("continuesplay")
                .add("type", info->type)
                .add("num", info->num)
                .add("dur", info->dur)
                .add("chid", info->chid)
                .add("echid", info->editorChannelId)
                .text());
}

void LogStatistics::sendLogWithEndApp()
{
    const std::string text = endRecord();
    // The end record goes through sendLog, so it is stored instead when no network is reachable.
    sendLog(text);
    // Called after endRecord, so this total uses the end time just set.
    sendEndAppLogForNewsApp(GetUseTotalTime());
}

void LogStatistics::savedLogWithEnterBackground()
{
    const std::string text = endRecord();
    // Unlike the termination path, the record is stored rather than sent, and the app state is
    // flagged afterwards.
    sendEndAppLogForNewsApp(GetUseTotalTime());
    storeEndRecord(text);
    if (auto state = AppState::current())
        state->isSendEndLog = true;
}

void LogStatistics::sendLogWithAction(const std::shared_ptr<ActionLogInfo>& info)
{
    ActionLogInfo empty;
    const ActionLogInfo& i = info ? *info : empty;
    sendLog(record("action").add("id", i.ID).add("act", i.actStatus).add("page", i.pageID).text());
}

void LogStatistics::sendLogWithPage(const std::shared_ptr<PageLogInfo>& info)
{
    PageLogInfo empty;
    const PageLogInfo& i = info ? *info : empty;
    sendLog(record("page")
                .add("id", i.pageID)
                .add("title", i.title)
                .add("type", i.type)
                .add("ref", i.ref)
                .add("tag", i.tag)
                .add("dur", i.dur)
                .text());
}

void LogStatistics::sendLogWithLoginSuccess(const std::string& type, bool isSuccess)
{
    // The bool becomes "yes" or "no" in the "yn" key.
    sendLog(record("login").add("type", type).add("yn", yesNo(isSuccess)).text());
}

void LogStatistics::sendLogWithRegisterSuccess(const std::string& type, bool isSuccess)
{
    sendLog(record("register").add("type", type).add("yn", yesNo(isSuccess)).text());
}

void LogStatistics::sendLogWithShareLogInfo(const std::shared_ptr<ShareLogInfo>& info)
{
    ShareLogInfo empty;
    const ShareLogInfo& i = info ? *info : empty;
    // Here "yn" takes the info's isSuccess value as it stands rather than converting a bool.
    sendLog(record("ts")
                .add("id", i.ID)
                .add("share", i.platformType)
                .add("yn", i.isSuccess)
                .add("page", i.pageID)
                .add("echid", i.editorChannelId)
                .add("chid", i.statisticId)
                .add("wmid", i.weMediaId)
                .text());
}

void LogStatistics::sendLogWithCollectInfo(const std::shared_ptr<CollectVideoInfo>& info)
{
    CollectVideoInfo empty;
    const CollectVideoInfo& i = info ? *info : empty;
    sendLog(record("store")
                .add("id", i.videoId)
                .add("yn", i.action)
                .add("page", i.pageId)
                .add("echid", i.editorChannelId)
                .add("chid", i.statisticId)
                .add("wmid", i.weMediaId)
                .text());
}

void LogStatistics::initLaunchApp()
{
    // Starts a new session: use time counts from here and the play total restarts at 0, while
    // endAppTime keeps its old value.
    startAppTime = now();
    totalPlayTime = 0;
}

float LogStatistics::GetUseTotalTime()
{
    // For example, startAppTime 100 and endAppTime 160.5 give 60.5 seconds.
    return static_cast<float>(endAppTime - startAppTime);
}

float LogStatistics::GetPlayTotalTime()
{
    return static_cast<float>(totalPlayTime);
}

void LogStatistics::UpdateTotalPlayTime(double seconds)
{
    totalPlayTime += seconds;
}

std::string LogStatistics::GetVideoChannelID(const std::string& channel)
{
    // A path without a dash is returned unchanged.
    if (channel.find('-') == std::string::npos)
        return channel;
    std::string out;
    size_t start = 0;
    bool first = true;
    // Splits on each dash; for "a-b--c" the parts are "a", "b", "" and "c", giving "a_b_c".
    while (true) {
        const size_t dash = channel.find('-', start);
        const std::string part = channel.substr(start, dash == std::string::npos ? std::string::npos : dash - start);
        // The first part is kept even when empty, so "-b" gives "" and then "_b"; later empty
        // parts, as from "--" or a trailing dash, are dropped.
        if (first)
            out = part;
        else if (!part.empty())
            out += "_" + part;
        first = false;
        if (dash == std::string::npos)
            break;
        start = dash + 1;
    }
    return out;
}

std::optional<std::string> LogStatistics::JSONRepresentation(const base::Value& dic)
{
    // Delegates to GeneralUtils::DataToJsonString, which decides when a dictionary yields no text.
    return GeneralUtils::DataToJsonString(dic);
}
