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

class ADVideoInfo;
class OVQueuePlayer;
class OVVideoFile;
class VideoLogInfo;
class playerViewDelegate;
class PlayItemInfo;
class PlayerControlLayer;
class PlayingVideoObject;
class VRLibrary;
struct VRConfig;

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

// Slider events the control layer sends with playerViewEventType.
enum PlayerSliderEvent : unsigned {
    PlayerSliderEventBegin = 8,
    PlayerSliderEventMoving = 9,
    PlayerSliderEventEnd = 10,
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
    // Audio play of an item through the background audio player.
    void playAudioWithObject(const std::shared_ptr<base::Object>& object, bool isRetry);
    // A playing page takes over the audio started from the floating audio entry.
    void playAudioFromAudioEnter();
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

    // ---- Pre-roll ads ----
    // Sets the ad type and the item's fields in the video-ad context.
    void changeVideoADType(const std::shared_ptr<PlayingVideoObject>& item);
    // The feature plays without pre-roll ads.
    bool needSkipAdverts();
    // Counts the play in the ad context, then asks for the ads of a feature item.
    void prepareAdvertsForFeature(const std::shared_ptr<media::Asset>& featureAsset);
    void requestAdvertInfoWithFeatureItem(const std::shared_ptr<media::PlayerItem>& featureItem);
    using AdListCallback = std::function<void(std::optional<std::vector<std::shared_ptr<ADVideoInfo>>>)>;
    void requestAllADInfoWithCallbackBlcok(AdListCallback callback);
    void requestADInfoWithCallbackBlcok(const AdListCallback&) { }
    // The ads and their items of one request, then the feature's item.
    struct AdvertBundle {
        std::vector<std::shared_ptr<ADVideoInfo>> advert_infos;
        std::vector<std::shared_ptr<media::PlayerItem>> advert_items;
        std::shared_ptr<media::PlayerItem> feature_item;
    };
    void readyToPlayAdvertsAndFeature(AdvertBundle& bundle);
    // Orders the ads by sequence, sponsors' head ads last, keeping the items aligned.
    static void reorderWithAdInfos(std::vector<std::shared_ptr<ADVideoInfo>>& infos,
                                   std::vector<std::shared_ptr<media::PlayerItem>>& items);
    // A new queue player holding the list (ads, then the feature); nothing fails the play.
    void addADItemsToQueue(const std::optional<std::vector<std::shared_ptr<media::PlayerItem>>>& list);

    // ---- Control events (the control layer's reports) ----
    void playerViewDealActionEventButton(PlayerControlLayer& control, ui::Button* button, unsigned eventType) override;
    bool answersSliderEvents() const override { return true; }
    void playerViewEventType(PlayerControlLayer& control, unsigned eventType) override;
    void playerViewWithRate(PlayerControlLayer& control, const std::string& title) override;
    void playerViewSontrolViewPlayButtonStatus(ui::Button& playButton) override;
    void didBeginSeekToTime();
    void updateShowTime();
    void didSeekToTime();
    void commonRetryAction(bool fromAudio);
    void changePlayMode();
    void changeToVideo();
    void changeToAudio();
    void changeDeviceOrientationFull();

    // ---- Play logs ----
    int64_t logStatus() const { return m_logStatus; }
    // Records the log status; the play logs go out at the points it marks.
    void setLogStatus(int64_t status);
    void sendLog(const std::shared_ptr<PlayItemInfo>& context);
    float logPlayTime();
    // The continue-play record of the span ending in the orientation left ("vPlayer", "hPlayer").
    void sendContinueLog(const std::string& type);
    std::shared_ptr<VideoLogInfo> logInfo;

    // ---- Orientation, full screen and hosting ----
    void deviceOrientation(int64_t orientation, bool animation);
    void orientationView();
    void statusBarOrientationChange();
    void fullScreenAction();
    void minScreenActionIsEnd(bool isEnd);
    void backAction();
    void backNavigationBar();
    void setNavigationBarHidden(bool hidden);
    std::shared_ptr<ui::ViewController> ViewController();
    void showShareAction();
    void hiddenShareAction();
    void showWebViewWithPlayerEvent(unsigned event);
    void removeSuViewtimer();

    std::weak_ptr<playerViewDelegate> delegate;
    std::function<void()> backClickBlock;
    std::function<void(bool isFullScreen)> playEndBlock;
    std::function<void(const std::shared_ptr<base::Object>& item)> playNextBlock;
    std::function<void(bool isFullScreen)> changeOrientationBlock;
    bool saveStatusBarHidden = false;
    int saveStatusBarStyle = 0;

    // ---- Item end, visibility and teardown ----
    void moviePlayDidEnd();
    void jumpToNextVideo();
    void setIsViewShowing(bool showing);
    void addListenNotifiation();
    void removeListenNotifiation();
    void handleRouteChange(int reason);
    void cancelVideoPlayerItem();
    void addRequestOperation(const std::shared_ptr<net::Task>& task);
    void cancelRequestOperation();
    void deallocObject();
    void registerAudioSession();
    // The ad context's lists kept while the hosting screen is hidden.
    std::vector<std::shared_ptr<base::Object>> saveItems;
    std::vector<std::shared_ptr<ADVideoInfo>> saveADItems;
    int64_t saveADIndex = 0;

    // ---- Data ----
    std::shared_ptr<OVQueuePlayer> videoPlayer;
    std::shared_ptr<media::PlayerLayer> playerLayer;
    std::shared_ptr<media::PlayerItem> playerItem;
    std::shared_ptr<media::Asset> asset;
    std::shared_ptr<ui::View> contentView;
    std::vector<std::shared_ptr<net::Task>> adRquestOPArray;
    std::shared_ptr<net::Task> adOperation;
    // The 360-degree renderer of VR items and what it is built from.
    std::shared_ptr<VRLibrary> vrLibrary;
    std::shared_ptr<VRConfig> vrConfig;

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

    // The hosting screen is on screen (setIsViewShowing changes it).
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
    // Keeps the screen from locking while this player exists.
    void holdIdleTimer(bool hold);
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
    void handOverFeature(const std::shared_ptr<media::Asset>& featureAsset, bool withAdverts);
    void sendExposures(const std::string& addresses);
    double durationForFraction() const;
    bool blocksResumption() const { return isPauseByUser || isEnterBackground || isShowWebView; }
    void stopStallTimer(std::shared_ptr<base::Timer>& timer);
    void saveADCountOfCurrentAd();
    void restartPositionObserverForAd();
    void queueAdverts(const std::vector<std::shared_ptr<media::PlayerItem>>& list);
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
    uint64_t m_routeChangeToken = 0;
    uint64_t m_itemEndToken = 0;
    uint64_t m_orientationToken = 0;
    std::shared_ptr<base::Timer> m_suViewTimer;
    bool m_isTornDown = false;
    bool m_holdsIdleTimer = false;
};
