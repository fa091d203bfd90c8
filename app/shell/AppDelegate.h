#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/AlertViewDelegate.h"
#include "app/foundation/AppState.h"
#include "app/shell/DealCrashViewController.h"
#include "app/shell/OVAudioEnterView.h"
#include "platform/services/Location.h"
#include "platform/services/UserNotifications.h"
#include "platform/base/Json.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

namespace base {
struct Notification;
}
namespace media {
struct RemoteControlEvent;
}
namespace ui {
class Image;
class NavigationController;
class View;
class ViewController;
class Window;
} // namespace ui

class OVTabBarViewController;
class OVTabController;
class OVTabbarUpdate;
class iPhoneConfigure;
class UpdateInfo;

// What the life cycle asks of the background audio player (the player installs it).
class ShellAudioPlayer {
public:
    virtual ~ShellAudioPlayer() = default;
    virtual bool isAudioPlaying() const = 0;
    virtual bool isAudioPause() const = 0;
    // Paused from the remote controls.
    virtual bool isBgPause() const = 0;
    virtual void setIsBgPause(bool paused) = 0;
    virtual void resume() = 0;
    virtual void stop() = 0;
    // The player view bound to the audio, if any, goes to its failed state.
    virtual void auidoNetWorkChangedNeedToFail() = 0;
    // The play context is in audio mode, and plays an offline item.
    virtual bool isAudioMode() const = 0;
    virtual bool isPlayDownLoadType() const = 0;
};

// What the life cycle asks of the offline download manager (it installs it).
class ShellDownloadQueue {
public:
    virtual ~ShellDownloadQueue() = default;
    // Resumes the queue of downloads waiting for a network.
    virtual void autoDownloadReadyVideo() = 0;
    virtual void cancelCurrentDownload() = 0;
};

// How the process was entered: a push payload, a link, a handed-over activity.
struct LaunchOptions {
    std::optional<base::Value> remoteNotification;
    std::optional<std::string> url;
    std::optional<std::string> sourceApplication;
    // The handed-over activity's type: "NSUserActivityTypeBrowsingWeb" or a search result.
    std::optional<std::string> userActivityType;
};

// The application delegate and the one application-wide state holder. It lives for
// the whole process; every subsystem reaches it through shared() and reads or writes
// the fields below. Flags start false, numbers 0 and objects empty until start-up sets
// them. The fields the foundation services read live in AppState, which this is.
class AppDelegate : public AppState,
                    public OVAudioEnterViewDelegate,
                    public AlertViewDelegate,
                    public services::LocationManagerDelegate,
                    public services::RemoteNotificationDelegate,
                    public DealCrashViewControllerDelegate {
public:
    // The process's delegate, made and installed as the state holder on first use.
    static std::shared_ptr<AppDelegate> shared();

    // ---- Start-up ----
    // The launch, once per process: per-run settings, install time, definitions, the
    // store, built-in channels, outside clients, the watches, the start-up requests and
    // the first screen. Returns true.
    bool didFinishLaunchingWithOptions(const LaunchOptions& options);
    // The payload, link or activity the process was entered with, and the launch kind.
    void applyLaunchOptions(const LaunchOptions& options);
    void initApplication();
    void initData();
    void initFirstLogInData();
    void initSDK();
    void deleteRubbshData();
    void addSnapshotEventHandleForApp();
    void changeBackgroundForNavigationBar();
    // Starts the reachability watch of the API host.
    void checkNetwork();
    // Learns the server's newest version once.
    void requestServiceVersion();
    // The first root: the disk-full screen when the store could not open for want of
    // room; the crash-recovery screen when it could not open otherwise (damaged) or after
    // repeated store crashes; else the launch-ad screen.
    void initViewController();
    // The built-in video and live channels, stored once (again when their rows are gone);
    // nothing while the store is not open, so a start without a store seeds them later.
    static void seedBuiltInChannels();
    // The store opened after a start without one (the disk had room again): the built-in
    // channels are stored, the launch-ad screen follows and the channel lists are asked
    // for, as after the crash-recovery screen.
    void storeOpenedAfterStart();
    void initAudioSessionNotification();
    void orientChange(const base::Notification& notification);
    // The default definition chosen by the remote configuration.
    static void applyDefinitionRule(const std::shared_ptr<iPhoneConfigure>& configure);
    // The crash-recovery screen, installed at start-up; it calls restartInitViewControllers.
    static void setCrashScreenMaker(std::function<std::shared_ptr<ui::ViewController>()> maker);
    // Registers the social networks with the sharing client (installed with the sharing).
    static void setSharePlatformInitializer(std::function<void()> initializer);
    // The usage-analytics key (24 hexadecimal digits).
    static std::string analyticsKey();
    static std::string idfaString();
    static std::string idfvString();
    static std::string macString();

    // ---- Life cycle and network watch ----
    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidBecomeActive();
    void applicationWillTerminate();
    // After applicationWillTerminate, before the process ends: the screens go, and with
    // them every page, player and request they hold, while the process-wide services they
    // reach in their teardown still stand; then this stops being the state holder.
    void tearDown();
    void handleEventsForBackgroundURLSession(std::function<void()> completion);
    // Portrait, landscape left and right (never upside down).
    unsigned supportedInterfaceOrientations() const;
    void applicationDidReceiveMemoryWarning();
    void reachabilityChanged(const base::Notification& notification);
    void sendLaunchApp(const base::Value& addressDic);
    void sendEndStat();
    void sendOpenPushLog();
    void sendLocalNotification();
    void resetIOS7BadegNumber();
    void resuemAudioPlay();
    // The services above the shell that the life cycle drives; absent ones are skipped.
    static void setAudioPlayer(std::shared_ptr<ShellAudioPlayer> player);
    static std::shared_ptr<ShellAudioPlayer> audioPlayer();
    static void setDownloadQueue(std::shared_ptr<ShellDownloadQueue> queue);
    static std::shared_ptr<ShellDownloadQueue> downloadQueue();
    // Registers the stored token when push messages are on (a test may put its own
    // registration in sendTokenHandler).
    std::function<void()> sendTokenHandler;
    void sendToken();

    // ---- Push messages ----
    // The token's hexadecimal digits; then sendToken.
    void didRegisterForRemoteNotificationsWithDeviceToken(const std::string& token) override;
    void didFailToRegisterForRemoteNotifications(const std::string&) override { }
    // A push in front: kept and handled; shown with badge, sound and alert (7).
    unsigned willPresentNotification(const base::Value& payload, bool isRemote) override;
    // A push the user opened.
    void didReceiveNotificationResponse(const base::Value& payload, bool isRemote) override;
    // The older receive callbacks; from system 10 on the one with a completion only completes.
    void didReceiveRemoteNotification(const base::Value& payload);
    void didReceiveRemoteNotification(const base::Value& payload, std::function<void(int result)> completion);
    // Registers the token with its tags: "put", then "replace", then "savedTag".
    void sendToken(const std::string& token);
    // The tag list with the tag appended ("," between; an empty tag changes nothing).
    static std::string getTag(const std::string& list, const std::string& newTag);
    // The tags that describe the user, in their order.
    static std::string pushTagList();
    // Keeps a received payload and handles it.
    void pushInfo(const base::Value& payload);
    // Launched or resumed by the message: open it; in front: ask first.
    void doPushNotification();
    // {"message": the alert's text} ("推送格式error" for an alert neither text nor dictionary).
    static base::Value alertResolve(const base::Value& alert);
    // Posts "PushNotification" for the payload being handled (after closing a store sheet).
    void pushSingleResource(const std::optional<std::string>& pushId);
    // Records the first kept "awaken" payload as opened.
    void awakenAlert(const base::Value& payload);
    // Tells the user this version cannot play the content.
    void pushNotSupport();

    // ---- Links, universal links and system search ----
    // The three open-URL callbacks.
    bool openURL(const std::string& url, const std::optional<std::string>& sourceApplication = std::nullopt);
    // Records the entry and posts "LaunchAppFromURL" for links of the application's scheme.
    bool launchFromOutSet(const std::string& url, const std::optional<std::string>& source);
    bool willContinueUserActivityWithType(const std::string&) const { return true; }
    // A universal link (webpageURL) or a system-search result (userInfo).
    bool continueUserActivity(const std::string& webpageURL, const base::Value& userInfo);
    // Opens the waiting system-search result.
    void launchSpotlight();
    void pushSpotlightResource(const std::shared_ptr<base::Object>& object);
    // Rebuilds the system search index from the stored home videos (in the background).
    void addSearchItemsArray();
    // The scheme link a universal link stands for; nothing when it names no content.
    static std::optional<std::string> universalLinkTarget(const std::string& webpageURL);
    // A delivery of the system inbox: {"push": payload, "delivery": "foreground" or
    // "response"}, {"url": link} or {"activity": {"webpageURL", "userInfo"}}. False for
    // anything else.
    bool handleSystemDelivery(const base::Value& delivery);

    // ---- Location ----
    // Asks for permission and starts one fix; with services off the fix fails at once.
    void authorizeLocation();
    void locationManagerDidUpdateLocations(const std::vector<services::Coordinate>& locations) override;
    void locationManagerDidFailWithError(const std::string& error) override;
    // Keeps the coordinates, stops locating and turns the position into a region.
    void getLocationInfo(const services::Coordinate& location);
    // The region's settings, the push region tags and the waiting launch record.
    void didReverseGeocode(const std::vector<services::Placemark>& placemarks, const std::string& error);

    // ---- Version update and alerts ----
    void showUpdateViewWithVersion(const std::string& version, const std::string& content);
    // {"message", "tag", "title"}: the alert of the tag, shown with this as its delegate.
    void showAlertwithDic(const base::Value& dic);
    void alertViewClickedButtonAtIndex(base::Object& alert, long buttonIndex) override;
    void pushControlOptionWithMessage(const std::string& message);
    void checkUpdateAndLaunchRequestStatus();
    // The update reply: the alert when due, then "bFirstLogin" for this version.
    void handleUpdateInfo(const std::shared_ptr<UpdateInfo>& info);
    // Opens the push payload's item (pushSingleResource unless a test puts its own here).
    std::function<void(const std::string& pushId)> pushSingleResourceHandler;
    // The application's page in the store.
    static std::string appStoreUrl();
    // The black layer under the forced-update alert, once laid.
    std::shared_ptr<ui::View> forceUpdateLayer;

    // Removes the per-run settings (paging offsets, page stamps, ad stamps, flag rows,
    // mixed-channel times, the saved volume) and writes the settings.
    void cleanUserDefault();

    // ---- Window and screens ----
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<OVTabBarViewController> tabViewController;
    // The store sheet of an application-download ad or push, kept while it is shown.
    std::shared_ptr<base::Object> storeProductVC;

    // ---- Network and playback coordination ----
    // networkStatus, isNeedShow3GView, isFromAudioEnter, saveDeviceOrientation, isShowMaskView, onlinePlayDate,
    // livePlayDate, isAppRunningInBack and the action-log object (logObject) are in AppState.
    // 2 while a player screen is shown, 1 while the full-screen player plays an offline item.
    unsigned playNetType = 0;
    bool isHasAlertInWWLAN = false;
    bool isAlertShow = false;
    double systemVolumeValue = 0;
    bool willListFullOffLight = false;
    bool isAnimation = false;
    bool isButtonClick = false;
    std::function<void()> backgroundSessionCompletionHandler;

    // ---- Launch, activation and entry ----
    bool isDidfinishLaunch = false;
    bool isNeedSendLaunchApp = false;
    int64_t launchTimes = 0;
    double endTime = 0;
    bool isFirstNetChange = false;
    bool isLaunch = false;
    base::Value remoteNotiUserInfo;
    base::Value openUrlDic;
    bool isHaveSpotLight = false;
    bool isEnterWithOpenUrl = false;
    bool isFromNewsApp = false;
    bool isDidHandleReNoti = false;

    // ---- Push (the token and the push item id are in AppState) ----
    int64_t sendTokenCount = 0;
    std::string pushID;
    std::string pushType;
    // Payloads received while running, neither opened nor dismissed yet, oldest first.
    base::Value pushNotiArray = base::Value::array();

    // ---- Version, review and configuration ----
    bool isLowOrSameCurrenVersion = false;
    bool isShowWelcomeView = false;
    double timeDifference = 0;
    int64_t upLoadTimes = 0;
    std::shared_ptr<OVTabbarUpdate> tabbarUpdateInfo;
    bool isNeedCancelTabInfo = false;

    // Setting either of these recomputes the review state.
    const std::string& serverVersion() const { return m_serverVersion; }
    void setServerVersion(std::string version);
    bool isInReview() const { return m_isInReview; }
    void setIsInReview(bool inReview);
    // Review mode: in review and the running version numerically newer than the server's
    // newest. Before the server's version is known the running one counts as newer, so
    // the state follows isInReview alone. Kept under "CurrentVersionIsReviewing".
    void updateReviewState();

    // ---- Floating audio entry ----
    // Made on first use, with this as its delegate; every call starts its disc turning.
    std::shared_ptr<OVAudioEnterView> audioEnterView();
    // A tap on the entry: on a tab showing only its root screen, that screen reopens the
    // audio's player; with a screen pushed on the tab nothing happens.
    void tapAudioEnterViewEnterPlayerVC() override;

    // ---- Location ----
    // Made on first use with the best accuracy and this as its delegate.
    std::shared_ptr<services::LocationManager> locationManager();
    // Stops locating and drops the manager (the next fix makes a new one).
    void stopLocation();

    // ---- First screens ----
    // The launch-ad screen (an ad address or "", seconds, the launch image as placeholder),
    // installed at start-up. Without one the tab root comes at once.
    using LaunchScreenMaker = std::function<std::shared_ptr<ui::ViewController>(
        const std::string& adUrl, double seconds, std::shared_ptr<ui::Image> placeholder)>;
    static void setLaunchScreenMaker(LaunchScreenMaker maker);
    // The launch image for the screen's longer side in points.
    static std::string launchImageName();
    // The crash-recovery screen goes on into the application: the launch-ad screen again.
    void restartInitViewControllers() override;

    // ---- Tab root and tab-bar skin ----
    // Makes the tab root (once), puts its tab controller in the window and lays the
    // lights-off masks over it.
    void setRootViewController();
    // The tab root's tab controller, or nothing before it exists.
    std::shared_ptr<OVTabController> getCurrentTabController() const;
    // A full-screen player is presented over the navigation controller.
    bool isShowingFullPlayer(const ui::NavigationController& nav) const;
    // Audio plays and the visible tab shows its root screen: the audio entry stays.
    bool keepsAudioEntry() const;
    // Drops the skin in tabbarUpdateInfo unless it is in its period now and complete.
    void checkTabbarUpdateInfo();
    // Fetches a skin icon into the icon cache unless it is already in its memory.
    void downloadTabbarPicture(const std::string& address);
    // The version check run when the tab root first shows (a test may put its own in
    // softUpdateCheck).
    void checkSoftUpdate();
    std::function<void()> softUpdateCheck;

    // ---- Lights-off masks and the control bar ----
    std::shared_ptr<ui::View> topMaskView();
    std::shared_ptr<ui::View> bottomMaskView();
    // The lights-off control bar, made on first use (hidden, on the window).
    std::shared_ptr<ui::View> bigControlView();
    // What the player controls make as the control bar; a plain view until they install it.
    static void setBigControlViewMaker(std::function<std::shared_ptr<ui::View>()> maker);
    // On "showMaskView": dims the top and the tab bar (0.5 s) and starts the page "play_night".
    void showMaskView();
    // On "hiddenMaskView": lifts the masks (0.2 s) and starts again the page they covered.
    void hiddenMaskView();
    // A tap on a mask: the list player shows its controls.
    void showPlayerControlView() override;
    void showBigControlView(bool animated);
    void hiddenBigControlView(bool animated);

    // ---- Remote control and volume ----
    // While audio plays the delegate receives the remote-control events and hands them to
    // the audio player (which installs the handler).
    void registeriPodCenter();
    void dealWithiPodCenter();
    void unRegisteiPodCenter();
    void remoteControlReceivedWithEvent(const media::RemoteControlEvent& event);
    std::function<void(const media::RemoteControlEvent&)> audioRemoteControlHandler;
    // Keeps a reported system volume; a volume other than 0 posts "didChangeVolume".
    void volumeChanged(const base::Notification& notification);
    // Observes "showMaskView", "hiddenMaskView" and the system volume (start-up does this).
    void observeShellNotifications();

private:
    // The launch-ad screen in a navigation controller with its bar hidden as the window's
    // root; the tab root when no launch-ad screen is installed.
    void showLaunchScreen();

    // Opens exactly the payload an accepted push alert showed (or drops it on "关闭").
    void answerPushAlert(const base::Value& payload, long buttonIndex);
    // Takes a kept payload out and opens it 0.3 s later.
    void openKeptPayload(base::Value::array_t::iterator payload);
    // Runs post at once, or once a showing store sheet has closed (and is forgotten).
    void afterClosingStoreSheet(std::function<void()> post);

    std::string m_serverVersion;
    // A launch or resume push waits for the tab root (one retry chain at a time).
    bool m_pushRetryPending = false;
    std::shared_ptr<OVAudioEnterView> m_audioEnterView;
    std::shared_ptr<services::LocationManager> m_locationManager;
    bool m_isInReview = false;
    std::shared_ptr<ui::View> m_topMaskView;
    std::shared_ptr<ui::View> m_bottomMaskView;
    std::shared_ptr<ui::View> m_bigControlView;
    // The masks' fade in ended and "play_night" began.
    bool m_nightPageBegun = false;
};
