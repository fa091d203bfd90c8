#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/player/OVPayerControlDelegate.h"
#include "platform/media/Time.h"
#include "platform/ui/gfx/Geometry.h"
#include "platform/ui/ViewController.h"

namespace base {
class Timer;
}
namespace media {
class Asset;
class PlayerItem;
class PlayerLayer;
} // namespace media
namespace net {
class Task;
}
namespace ui {
class Image;
}

class OVQueuePlayer;
class OVVideoFile;
class PlayerControlLayer;
class PlayingVideoObject;

// Play states: 0 failed, 1 buffering, 2 ready (playing, or paused by the user or
// while its screen is hidden).
enum PlayerPlayState : int64_t {
    PlayerPlayStateFailed = 0,
    PlayerPlayStateBuffering = 1,
    PlayerPlayStateReady = 2,
};

// Error view styles.
enum PlayerErrorStyle : int {
    PlayerErrorStyleNoNetwork = 0,
    PlayerErrorStyleMobileNetwork = 1,
    PlayerErrorStyleLoadFailed = 2,
};

// Log status codes of the play logs.
enum PlayLogStatus : int64_t {
    PlayLogStatusLeave = 0,
    PlayLogStatusFailed = 1,
    PlayLogStatusNext = 2,
    PlayLogStatusRetry = 4,
    PlayLogStatusBackground = 5,
    PlayLogStatusActive = 6,
    PlayLogStatusAudioVideoSwitch = 8,
};

// The video player: one per hosting screen. It plays one item at a time on a queue
// player whose picture a player layer draws inside its view, with the control layer
// laid over it. The host makes it, embeds its view, fills the play context and calls
// a play entry with an item. Main thread only; every callback that outlives a call
// holds the player weakly.
class OVPlayerView : public ui::ViewController, public OVPayerControlDelegate {
public:
    // Player type 0 is embedded in a page or list, 1 is the full-screen page.
    static std::shared_ptr<OVPlayerView> initWithFrame(const ui::Rect& frame, int64_t playerType, bool autoPlay);
    OVPlayerView();
    ~OVPlayerView() override;

    void resetPlayerViewFrame(const ui::Rect& frame);
    const std::string& videoTitle() const { return m_videoTitle; }
    void setVideoTitle(const std::string& title);
    // Made on first use (tag 1000000, this player as its delegate); every access shows
    // its play button.
    std::shared_ptr<PlayerControlLayer> controlView();

    // ---- Play entry ----
    // Starts video play of a feed, video, live channel, cache or audio row, or a push payload.
    void playVideoWithObject(const std::shared_ptr<base::Object>& object, bool isRetry);
    void playBigPicVideo(const std::shared_ptr<PlayingVideoObject>& item, bool isRetry);
    void playNormalVideo(const std::shared_ptr<PlayingVideoObject>& item, bool isRetry);
    void playDownLoadVideo(const std::shared_ptr<PlayingVideoObject>& item, bool isRetry);
    // Plays one address (or offline file) of the item.
    void playeVideoWithTitle(const std::string& title, const std::optional<std::string>& urlStr,
                             const std::string& videoID);
    // The network gate: false without a network (failing the play unless it is a retry).
    bool isCanContinueExecutiveWithIsRetry(bool isRetry);
    static bool noAddressAlertWithMdeiaUrl(const std::optional<std::string>& url);
    // Hands one item to the queue player and observes it.
    void setSinglePlayerItem(const std::shared_ptr<media::PlayerItem>& item);
    void resetPlayerOptionItem();
    // Steps the play context to the next row of its list and plays it.
    void playNextVideo();
    // The loading view's picture in list play.
    void setListStyleBigPicture(const std::string& url);

    // ---- File and definition choice ----
    using FileCompletion = std::function<void(std::shared_ptr<OVVideoFile> file, bool success, float duration)>;
    // Answers once, before it returns.
    void getVieoFileWithVideo(const std::shared_ptr<base::Object>& video, bool isRetry,
                              const FileCompletion& completion);
    // The keys of the kind found in the list, once each, best first; the keys found are
    // taken out of the list. Nothing for an empty list.
    static std::optional<std::vector<std::string>> dataRateListSort(std::vector<std::string>& list, bool isLive);

    // ---- Observation and play states ----
    void addPlayerObserverWithItem(const std::shared_ptr<media::PlayerItem>& item);
    void removeObserver();
    void observeValueForKeyPath(const std::string& keyPath);
    void monitoringPlayback(const std::shared_ptr<media::PlayerItem>& item);
    void removePlayerTimer();
    int64_t playState() const { return m_playState; }
    void setPlayState(int64_t state);
    void playVideoWhenPlayStatsChange();
    void resetBNRateItem();
    void startBNTimer();
    void stopBNTimer();
    void startRateTimer();
    void stopRateTimer();
    void startTimeOutTimer();
    void timeOutHandler();
    void stopTimeOutTimer();
    void removeAllTimer();
    void playVideo();
    void pauseWithIsUser(bool isUser);
    void justPauseVideo();
    void justResume() { }
    void retryAction(bool isUserRetry);
    void streamNoFound();
    bool hasFirstFrame() const;
    bool liveVideoHasFirstFrame() const { return isFirstFrame; }
    bool isPlayingInfo() const;
    media::Time playerItemDuration() const;
    double availableDuration() const;
    float getLoadDuration() const;
    std::shared_ptr<media::PlayerItem> getQueuePlayingItem() const;
    int32_t currentPlayIndex() const;
    double getPlayItemDuration() const override;
    double getPlayItemCurrentTime() const override;
    bool isVideoLoading();
    bool isPlayerVisible() const;
    bool isIndicatorHidden();
    std::shared_ptr<ui::Image> screenshotForPlayer() const;
    // An ad item, the first ad item, is the queue's current item.
    bool isADPlaying() const override;
    bool isFristADPlaying() const;

    // The two stall flags; a change is seen by the player's own observation.
    bool isBN() const { return m_isBN; }
    void setIsBN(bool value);
    bool isAutoRate() const { return m_isAutoRate; }
    void setIsAutoRate(bool value);

    // ---- Around the play ----
    int64_t logStatus() const { return m_logStatus; }
    // Records the log status; the play logs go out at the points it marks.
    void setLogStatus(int64_t status) { m_logStatus = status; }
    void cancelVideoPlayerItem();
    void addRequestOperation(const std::shared_ptr<net::Task>& task);
    void cancelRequestOperation();
    void registerAudioSession();

    // ---- Data ----
    std::shared_ptr<OVQueuePlayer> videoPlayer;
    std::shared_ptr<media::PlayerLayer> playerLayer;
    std::shared_ptr<media::PlayerItem> playerItem;
    std::shared_ptr<media::Asset> asset;
    std::shared_ptr<ui::View> contentView;
    std::vector<std::shared_ptr<net::Task>> adRquestOPArray;
    std::shared_ptr<net::Task> adOperation;

    std::shared_ptr<PlayingVideoObject> playObject;
    std::shared_ptr<base::Object> currentVideo;
    std::string currentUrl;
    double duration = 0;
    double currentTime = 0;
    int64_t currentSecond = 0;
    std::optional<double> touchEndDate;
    double cacheValue = 0;
    double saveCacheValue = 0;
    double cMTimeRange = 0;
    double ADTotalTime = 0;

    // The hosting screen is on screen.
    bool isViewShowing = true;
    bool isPauseByUser = false;
    bool isAutoPlay = false;
    bool isEnterBackground = false;
    bool isFullScreen = false;
    bool isShowWebView = false;
    bool isShowFailedView = false;
    bool isFirstFrame = false;
    bool isResume = false;
    bool isUserRetry = false;
    bool isRetry = false;
    bool isChangeRateByUser = false;
    bool isCommenting = false;
    bool isNeedNext = false;
    bool isADingChangeNet = false;
    bool isDragingSlider = false;
    bool observersFromVideoPlayerItem = false;
    bool isManualDealloc = false;
    bool isSendBackGroundLog = false;

    ui::Rect orgFrame;
    int64_t orientation = 1;
    int64_t playerType = 0;
    bool autoPlay = false;
    int32_t continueNum = 0;
    double continueDate = 0;
    double durTime = 0;
    int32_t rateCount = 0;

private:
    void registerNotifications();
    void removeOVPlayerNotification();
    void userUpdateLayoutSubviews();
    void setPlayer(const std::shared_ptr<OVQueuePlayer>& player);
    void becomeActiveAction();
    void didEnterBackground();
    void willOVPlayerResignActive();
    void willEnterForeground();
    void volumeChange();
    void netWorkDidChange();
    void playWithFileChoice(const std::shared_ptr<PlayingVideoObject>& item, bool isRetry,
                            std::function<void(OVPlayerView&, const std::shared_ptr<OVVideoFile>&, float)> onSuccess);
    void failLater();
    void handOverFeature(const std::shared_ptr<media::Asset>& featureAsset);
    void sendExposures(const std::string& addresses);
    double durationForFraction() const;
    bool blocksResumption() const { return isPauseByUser || isEnterBackground || isShowWebView; }
    void stopStallTimer(std::shared_ptr<base::Timer>& timer);
    std::shared_ptr<base::Timer> makeStallTimer(int ticksToFire, void (OVPlayerView::*flagSetter)(bool),
                                                bool (OVPlayerView::*flagGetter)() const, void (OVPlayerView::*stop)());

    std::shared_ptr<PlayerControlLayer> m_controlView;
    std::string m_videoTitle;
    int64_t m_playState = PlayerPlayStateFailed;
    int64_t m_logStatus = 0;
    bool m_isBN = false;
    bool m_isAutoRate = false;
    std::shared_ptr<base::Timer> m_bNtimer;
    std::shared_ptr<base::Timer> m_ratetimer;
    std::shared_ptr<base::Timer> m_timeOutTimer;
    std::optional<uint64_t> m_playbackTimeObserver;
    std::shared_ptr<media::PlayerItem> m_observedItem;
    std::vector<uint64_t> m_itemObserverTokens;
    std::vector<uint64_t> m_notificationTokens;
};
