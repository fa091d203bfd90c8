#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/stats/ActionLogEventType.h"
#include "app/stats/LogItem.h"
#include "platform/base/Object.h"

// The statistics entry point of the screens: numbered user actions become action
// records; the page now shown, since when and the page before it are kept, and a page
// that is left becomes a page record. Also the play record of audio programmes and the
// download record. One object per process (the application state's logObject); the
// class methods reach it through shareObject(). Main thread only.
class OVLogsObject : public base::Object {
public:
    // The page shown before the current one, the ref of the next page record: "push" or
    // "outside" after an entry by a push message or a link, "" after a plain return.
    std::optional<std::string> fromPageId;
    std::optional<std::string> currentPageId;
    // When the current page appeared (or the application became active), seconds since 1970.
    std::optional<double> pageShowDate;
    // A page id a screen keeps while an overlay covers it.
    std::string recordPageId;
    // Where the audio programme now playing was started from; the tag of its play record.
    std::string audioTag;
    // Playing position of the audio programme and where its current stretch began, seconds.
    float audioProgress = 0;
    float audioStart = 0;
    // Kind of the last typed page record: 0 other, 1 video, 2 channel.
    int64_t pageType = 0;
    // How the application was last entered: 0 normally, 1 by a push message, 2 by a link
    // or a system activity; consumed on activation.
    int64_t refPageIDType = 0;

    // The application state's object, made and installed there on first use.
    static std::shared_ptr<OVLogsObject> shareObject();

    // ---- Action events ----
    static void sendActionLogEventType(ActionLogEventType event);
    // Events whose id carries a number: 16 "focus_N", 114 "search_his_N", 117
    // "search_rec_N", 118 "search_wemedia_N".
    static void sendActionLogEventType(ActionLogEventType event, int64_t index);
    // Events whose id carries a text: 47 "wemedia_cid_T", 59 "my_h5_T".
    static void sendActionLogEventType(ActionLogEventType event, const std::string& text);

    // ---- Pages ----
    // Makes the page current and notes when it appeared.
    static void beginShowPage(const std::string& pageId);
    // Makes the page current without touching the time it appeared.
    static void currentPage(const std::string& pageId);
    // The record of the page being left, with its type; then the page type 1, 2 or 0.
    static void sendPageLogForVideoPlayerPage();
    static void sendPageLogForChannelPage();
    static void sendPageLogForOtherPage();
    // The record of an ad page being left, titled with the ad; the page type stays.
    static void sendPageLogForADPage(const std::string& title);
    // One record per showing of a page; none while the application is in the background.
    static void sendPageLogType(const std::string& type, const std::string& title);
    // On becoming active: the entry kind becomes the next ref, the page timer restarts.
    static void initPageLogInfoWhenAPPActive();
    // On resigning active: the record of the current page, typed as the last one.
    static void endPageLogInfoWhenAPPTerminate();

    // ---- Audio and downloads ----
    // The play record of the audio now playing; restarts its timing.
    static void sendLogForOrvelAudioPlayInfo();
    // A download record ("start", "end" or "cancel") for a video, an audio programme or
    // a cached item; nothing for no item.
    static void sendVideoDownLoadInfo(const std::shared_ptr<base::Object>& item, const std::string& state,
                                      const std::string& pageId);

    // What the audio play record reads of the background audio player, which installs it:
    // the item now loaded (or none) and its duration in seconds (0 when none).
    struct AudioPlayerSource {
        std::function<std::shared_ptr<base::Object>()> audioVideo;
        std::function<double()> duration;
    };
    static void setAudioPlayerSource(AudioPlayerSource source);
};
