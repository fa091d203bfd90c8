#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Value.h"
#include "platform/net/UrlEncoding.h"

class OpenPushLogInfo;
class RSSLogInfo;
class VideoLogInfo;
class DownloadLogInfo;
class OVPlayContinueLog;
class ActionLogInfo;
class PageLogInfo;
class ShareLogInfo;
class CollectVideoInfo;

// The publisher's own statistics. Every statistics event becomes one record text
// (StatisticsRecord) that is sent at once with the device and user parameters when a
// network is reachable, and otherwise kept in the object store (entity Statistics)
// until a resend pass finds a network. Statistics are best effort: nothing is reported
// to the caller. Main thread only.
//
// A stored row leaves the store only once its request was answered with 2xx; a row
// whose request is on its way is skipped by further passes, so every stored record is
// delivered once.
class LogStatistics {
public:
    LogStatistics() = delete;

    // ---- Sending and the offline queue ----
    // Sends the record now (GET "appsta.js" on the statistics host) and runs a resend
    // pass, or stores it when no network is reachable.
    static void sendLog(const std::string& record);
    // The resend pass: hands every stored row to its sender by the row's method; nothing
    // while no network is reachable. Rows of an unknown method are removed unsent.
    static void readLog();
    // Resends one stored "appsta.js" row ("session", "network") with the base parameters
    // of now; `done` learns whether the server took it (NO at once without a network).
    static void sendSavedLog(const base::Value& dic, std::function<void(bool delivered)> done = {});

    // The device and user parameters of every "appsta.js" line; keys without a value
    // are left out.
    static net::Params getBaseInfo();
    // Local time "yyyy-MM-dd+HH:mm:ss".
    static std::string getRecordTime();
    static std::string getAppType();
    static std::string getIsUpdate();
    static std::string getPid();

    // ---- Record kinds ----
    // The launch record; `launchType` as `launchAppType`, location as reverse-geocoded
    // (empty when location failed). The news-app launch record follows 3 s later.
    static void sendLogWithLaunchApp(int launchType, const base::Value& localDic);
    static void sendLogWithOpenPush(const std::shared_ptr<OpenPushLogInfo>& info);
    static void sendLogWithOpenSearch(const std::string& itemId);
    static void sendLogWithRSS(const std::shared_ptr<RSSLogInfo>& info);
    // The play record: counts push tags and the play, and adds to the play-time total.
    // Nothing for a record without an id.
    static void sendLogWithVideoInfo(const std::shared_ptr<VideoLogInfo>& info);
    // The play record of a video played inside a web page; nothing for an empty id.
    static void sendLogH5VideoInfoWithId(const std::string& videoId, const std::string& title, const std::string& pdur);
    static void sendLogWithDownloadInfo(const std::shared_ptr<DownloadLogInfo>& info, bool isAudio);
    static void sendLogWithContinueInfo(const std::shared_ptr<OVPlayContinueLog>& info);
    // The end record at termination (sent) and on entering the background (stored).
    static void sendLogWithEndApp();
    static void savedLogWithEnterBackground();
    static void sendLogWithAction(const std::shared_ptr<ActionLogInfo>& info);
    static void sendLogWithPage(const std::shared_ptr<PageLogInfo>& info);
    static void sendLogWithLoginSuccess(const std::string& type, bool isSuccess);
    static void sendLogWithRegisterSuccess(const std::string& type, bool isSuccess);
    static void sendLogWithShareLogInfo(const std::shared_ptr<ShareLogInfo>& info);
    static void sendLogWithCollectInfo(const std::shared_ptr<CollectVideoInfo>& info);

    // ---- Time of use and of play ----
    static void initLaunchApp();
    static float GetUseTotalTime();
    static float GetPlayTotalTime();
    static void UpdateTotalPlayTime(double seconds);
    // The channel path of a play record: "a-b--c" becomes "a_b_c", "-b" "_b".
    static std::string GetVideoChannelID(const std::string& channel);
    // Pretty-printed JSON of a dictionary; nothing when it is none.
    static std::optional<std::string> JSONRepresentation(const base::Value& dic);

    // Process-wide values, main thread only. Times are seconds since 1970.
    static inline double startAppTime = 0;
    static inline double endAppTime = 0;
    static inline double totalPlayTime = 0;
    // How the application was entered: 0 directly, 2 from a link or another
    // application, anything else from a push message. Back to 0 after each launch record.
    static inline int launchAppType = 0;
    // For an entry of kind 2: the calling application's bundle identifier or a source word.
    static inline std::string launchAppID;

    // ---- News-tab streams ----
    static net::Params getBasicInfoForNewsApp();
    static net::Params getBasicInfoForNewsSDK();

    // News-app stream, made only when the remote configuration's "newsStatistics"
    // switch applies to this client and is on.
    static void sendLaunchAppLogForNewsApp(const std::string& recordTime);
    // Always stored, never sent at once.
    static void sendEndAppLogForNewsApp(float seconds);
    static void sendLogForNewsApp(const std::string& record);
    static void sendSavedLogForNewsApp(const base::Value& dic, std::function<void(bool delivered)> done = {});

    // News-SDK stream: entry into and stay in the news tab, pages, list items and ads.
    static void sendLaunchAppLogForNewsSDK();
    // Always stored, never sent at once.
    static void sendEndAppLogForNewsSDK();
    static void sendNewsSDKPageLog(const std::string& pageId, const std::string& type, const std::string& ref,
                                   const std::string& tag, const std::string& blt, const std::string& sw,
                                   const std::string& simid, const std::string& refType, const std::string& rToken);
    static void sendNewsSDKPageDurLogInfo(const std::string& pageId, const std::string& type, const std::string& dur);
    // One "pageinfo" record per entry ("listId", "index", "refType", "channelId",
    // "rToken"), joined with "@" and posted as one session; nothing for no entries.
    static void sendPageInfoLog(const base::Value& array);
    static void sendADPVLog(const std::string& position, const std::string& adId, const std::string& channelId,
                            bool isFirst);
    static void sendADClickLog(const std::string& position, const std::string& adId, const std::string& channelId);
    // "POST" posts to the second statistics host; any other method is a GET.
    static void sendLogForNewsSDK(const std::string& record, const std::string& method);
    static void sendSavedLogForNewsSDK(const base::Value& dic, std::function<void(bool delivered)> done = {});
    static float GetUseNewsSDKTotalTime();

    static inline double startNewsSDKTime = 0;
    static inline double endNewsSDKTime = 0;
};
