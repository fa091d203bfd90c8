// The application delegate's life cycle, network watch, and the records that belong to
// the process: launch, end and opened push.
#include "app/foundation/TelephonyNetworkInfo.h"
#include "app/model/OVTabbarUpdate.h"
#include "app/model/OrvelDB.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/OVTabController.h"
#include "app/stats/IntelligentLogInfo.h"
#include "app/stats/LogStatistics.h"
#include "app/stats/OVLogsObject.h"
#include "app/stats/OpenPushLogInfo.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MediaNames.h"
#include "platform/net/Reachability.h"
#include "platform/services/UserNotifications.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"

namespace {

// The audio player is held in a function-local static, so every AppDelegate shares one slot.
// setAudioPlayer replaces it and audioPlayer hands out a shared copy; an empty pointer means no
// player is installed.
std::shared_ptr<ShellAudioPlayer>& installedAudioPlayer()
{
    static std::shared_ptr<ShellAudioPlayer> player;
    return player;
}

// The download queue uses the same shared slot pattern, and every caller below checks for an empty
// pointer before using it.
std::shared_ptr<ShellDownloadQueue>& installedDownloadQueue()
{
    static std::shared_ptr<ShellDownloadQueue> queue;
    return queue;
}

// More than this many seconds away makes the next activation a new launch.
constexpr double kNewLaunchSeconds = 30;

// Every launch and end time in this file comes from this clock, so endTime and the current time
// can be compared directly against kNewLaunchSeconds.
double now()
{
    return base::Clock::current().now();
}

// Posts a notification by name on the default centre, with no object and no user info.
void post(const char* name)
{
    base::NotificationCenter::defaultCenter().post(name);
}

// Returns false when no player is installed, so callers need no null check.
bool audioPlaying()
{
    auto player = AppDelegate::audioPlayer();
    return player && player->isAudioPlaying();
}

} // namespace

void AppDelegate::setAudioPlayer(std::shared_ptr<ShellAudioPlayer> player)
{
    installedAudioPlayer() = std::move(player);
}

std::shared_ptr<ShellAudioPlayer> AppDelegate::audioPlayer()
{
    return installedAudioPlayer();
}

void AppDelegate::setDownloadQueue(std::shared_ptr<ShellDownloadQueue> queue)
{
    installedDownloadQueue() = std::move(queue);
}

std::shared_ptr<ShellDownloadQueue> AppDelegate::downloadQueue()
{
    return installedDownloadQueue();
}

// The network info object is dropped here and in applicationDidEnterBackground, and
// applicationDidBecomeActive creates a fresh one. The current page log is closed before the resign
// notification goes out.
void AppDelegate::applicationWillResignActive()
{
    networkInfo.reset();
    OVLogsObject::endPageLogInfoWhenAPPTerminate();
    post(kApplicationWillResignActiveNotification);
}

void AppDelegate::applicationDidEnterBackground()
{
    // applicationDidBecomeActive compares this stamp against the current time to decide whether
    // the return counts as a new launch.
    endTime = now();
    isAppRunningInBack = true;
    // This is skipped once sendEndStat has sent the end log. applicationWillEnterForeground clears
    // the flag again.
    if (!isSendEndLog) {
        // Audio that plays on keeps the use going: its end comes later.
        if (!audioPlaying())
            LogStatistics::savedLogWithEnterBackground();
        // The news end log is sent only while the news tab is the current one.
        if (tabViewController && tabViewController->curentTabbarIndex == OVTabBarViewController::News)
            LogStatistics::sendEndAppLogForNewsSDK();
    }
    // The database is saved before the process can be suspended.
    OrvelDB::save();
    networkInfo.reset();
    post(kApplicationDidEnterBackgroundNotification);
}

// The floating audio entry shows on a tab other than live that shows only its root screen.
static void showAudioEntryIfDue(AppDelegate& app)
{
    // The entry never shows before the tab bar exists or while the live tab is current.
    if (!app.tabViewController || app.tabViewController->curentTabbarIndex == OVTabBarViewController::Live)
        return;
    auto tabs = app.getCurrentTabController();
    if (!tabs)
        return;
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController());
    // The entry stays hidden while the full player covers the tab, or when any screen is pushed
    // above the tab's root (stack deeper than one).
    if (!nav || app.isShowingFullPlayer(*nav) || nav->viewControllers().size() > 1)
        return;
    app.audioEnterView()->showAudioEnter();
}

// Applies the same screen test as showAudioEntryIfDue, but skips the live-tab check and shows
// nothing. It returns false whenever no audio is playing.
bool AppDelegate::keepsAudioEntry() const
{
    if (!audioPlaying())
        return false;
    auto tabs = getCurrentTabController();
    auto nav = tabs ? std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController()) : nullptr;
    return nav && !isShowingFullPlayer(*nav) && nav->viewControllers().size() <= 1;
}

void AppDelegate::applicationWillEnterForeground()
{
    // Clearing the flag lets the next background or terminate send the end log again.
    isSendEndLog = false;
    // This runs before the audioPlaying check below, which decides whether the entry is shown or
    // hidden.
    resuemAudioPlay();
    if (audioPlaying())
        showAudioEntryIfDue(*this);
    else if (m_audioEnterView)
        m_audioEnterView->hiddenAnimation();
    post(kApplicationWillEnterForegroundNotification);
}

// A player in audio mode that is not paused is resumed. Otherwise only the playback audio session
// is set and reactivated.
void AppDelegate::resuemAudioPlay()
{
    auto player = audioPlayer();
    if (player && player->isAudioMode() && !player->isAudioPause()) {
        player->resume();
        return;
    }
    auto session = media::AudioSession::sharedInstance();
    session->setCategory(media::AudioSessionCategoryPlayback);
    session->setActive(true);
}

void AppDelegate::applicationDidBecomeActive()
{
    networkInfo = std::make_shared<TelephonyNetworkInfo>();
    const double current = now();
    // Back without a stay in the background (a call, the notification centre): no new launch.
    if (!isAppRunningInBack && launchTimes != 0)
        endTime = current;
    authorizeLocation();
    LogStatistics::initLaunchApp();
    isAppRunningInBack = false;
    isNeedSendLaunchApp = false;
    // Example: backgrounded at endTime 100 and active again at 140 gives 40 > 30, so it counts as
    // a new launch. Returning at 120 gives 20, which is not. With no stay in the background,
    // endTime was just set to current, so the difference is 0.
    if (current - endTime > kNewLaunchSeconds) {
        isNeedSendLaunchApp = true;
        if (tabViewController && tabViewController->curentTabbarIndex == OVTabBarViewController::News)
            LogStatistics::sendLaunchAppLogForNewsSDK();
    }
    // enteredFromOutside sets this to 2, and sendLaunchApp reads it and clears it.
    LogStatistics::launchAppType = 0;
    endTime = current;
    ++launchTimes;
    LogStatistics::readLog();
    // A badge of one or more sends a local notification at once.
    if (services::UserNotifications::shared().applicationIconBadgeNumber() >= 1)
        sendLocalNotification();
    // Ready videos are downloaded only while networkStatus, the int stored by reachabilityChanged,
    // is not 0.
    if (networkStatus != 0)
        if (auto queue = downloadQueue())
            queue->autoDownloadReadyVideo();
    // This runs only while isDidfinishLaunch is false and a window exists. playNetType 0 shows the
    // status bar. On the live tab the bar follows the live screen's full-screen state. Any other
    // case hides it.
    if (!isDidfinishLaunch && window) {
        auto tabs = getCurrentTabController();
        if (playNetType == 0) {
            window->setStatusBarHidden(false);
        } else if (tabs && tabs->selectedIndex() == OVTabBarViewController::Live) {
            // If the live controller is not a TabRootScreen, the cast yields null and the status
            // bar is left as it was.
            if (auto live = dynamic_cast<TabRootScreen*>(tabViewController->liveViewController.get()))
                window->setStatusBarHidden(live->isFullScreen());
        } else {
            window->setStatusBarHidden(true);
        }
    }
    if (audioPlaying()) {
        showAudioEntryIfDue(*this);
    } else {
        // A player that holds the background-pause flag is stopped and the flag is cleared.
        if (auto player = audioPlayer(); player && player->isBgPause()) {
            player->stop();
            player->setIsBgPause(false);
        }
        if (m_audioEnterView)
            m_audioEnterView->hiddenAnimation();
    }
    OVLogsObject::initPageLogInfoWhenAPPActive();
    post(kApplicationDidBecomeActiveNotification);
}

void AppDelegate::applicationWillTerminate()
{
    // The running download is cancelled first. The end log goes out only if sendEndStat has not
    // sent it, and the database is saved last.
    if (auto queue = downloadQueue())
        queue->cancelCurrentDownload();
    if (!isSendEndLog) {
        sendEndStat();
        if (tabViewController && tabViewController->curentTabbarIndex == OVTabBarViewController::News)
            LogStatistics::sendEndAppLogForNewsSDK();
    }
    // Stored tab bar info is deleted only when isNeedCancelTabInfo is set.
    if (isNeedCancelTabInfo)
        OVTabbarUpdate::deleteAllTabbarInfo();
    OrvelDB::save();
}

void AppDelegate::tearDown()
{
    // Observation is removed before anything is released, so no notification reaches a
    // half-cleared delegate. The reachability notifier is stopped before the object is dropped,
    // and the root controller is detached before the window goes.
    base::NotificationCenter::defaultCenter().removeObserver(this);
    if (reachability)
        reachability->stopNotifier();
    reachability.reset();
    if (window)
        window->setRootViewController(nullptr);
    forceUpdateLayer.reset();
    storeProductVC.reset();
    tabViewController.reset();
    window.reset();
    // The current AppState is cleared only while it still points to this delegate, so one
    // installed in the meantime stays.
    if (AppState::current().get() == this)
        AppState::setCurrent(nullptr);
}

void AppDelegate::handleEventsForBackgroundURLSession(std::function<void()> completion)
{
    // The completion is only stored here. It is not called in this file.
    backgroundSessionCompletionHandler = std::move(completion);
}

unsigned AppDelegate::supportedInterfaceOrientations() const
{
    // Portrait and both landscape sides are allowed; upside-down portrait is left out.
    return ui::InterfaceOrientationMaskPortrait | ui::InterfaceOrientationMaskLandscapeLeft
        | ui::InterfaceOrientationMaskLandscapeRight;
}

void AppDelegate::applicationDidReceiveMemoryWarning()
{
    // Pending image loads are cancelled and the in-memory image cache is emptied.
    ui::ImageLoader::shared().cancelAll();
    ui::ImageCache::shared()->clearMemory();
}

void AppDelegate::reachabilityChanged(const base::Notification& notification)
{
    // Only this delegate's own watch counts.
    if (!reachability || notification.object.get() != reachability.get())
        return;
    const int status = static_cast<int>(reachability->currentStatus());
    // A repeated notification with an unchanged status returns here, so the messages and download
    // actions below run once per change.
    if (status == networkStatus)
        return;
    networkStatus = status;
    auto player = audioPlayer();
    if (status == net::Reachability::ReachableViaWiFi) {
        post(ViewControllerBase::kNetworkChangedReachableViaWIFINotification);
        requestServiceVersion();
        if (auto queue = downloadQueue())
            queue->autoDownloadReadyVideo();
    } else if (status == net::Reachability::ReachableViaWWAN) {
        post(ViewControllerBase::kNetworkChangedReachableViaWWANNotification);
        requestServiceVersion();
        // The carrier-network message appears only when isNeedShow3GView is set and playNetType is
        // not 2.
        if (isNeedShow3GView && playNetType != 2)
            ui::TopMessage::show("您正在使用运营商网络", ui::TopMessageType::Message);
        if (auto queue = downloadQueue())
            queue->autoDownloadReadyVideo();
        // Streaming audio (not a downloaded file) stops on a switch to the carrier network. It is
        // marked as failed only when isNeedShow3GView is false.
        if (player && player->isAudioPlaying() && !player->isPlayDownLoadType()) {
            player->stop();
            if (!isNeedShow3GView)
                player->auidoNetWorkChangedNeedToFail();
        }
    } else {
        post(kNetworkChangedReachableViaNoNetNotification);
        ui::TopMessage::show("网络未连接，请检查网络设置", ui::TopMessageType::Message);
        if (auto queue = downloadQueue())
            queue->cancelCurrentDownload();
        // With no network, streaming audio stops and is always marked as failed.
        if (player && player->isAudioPlaying() && !player->isPlayDownLoadType()) {
            player->stop();
            player->auidoNetWorkChangedNeedToFail();
        }
    }
    // The first change after start only clears the flag. Every later change sends the net-change
    // log.
    if (isFirstNetChange)
        isFirstNetChange = false;
    else
        IntelligentLogInfo::sendIntelligetnLoginfoForRuradUdadiNetChange();
}

void AppDelegate::sendLaunchApp(const base::Value& addressDic)
{
    // The log uses the current launchAppType, which is then cleared to 0.
    LogStatistics::sendLogWithLaunchApp(LogStatistics::launchAppType, addressDic);
    LogStatistics::launchAppType = 0;
}

void AppDelegate::sendEndStat()
{
    // The guard means the end log is sent once, until applicationWillEnterForeground clears the
    // flag.
    if (isSendEndLog)
        return;
    LogStatistics::sendLogWithEndApp();
    isSendEndLog = true;
}

void AppDelegate::sendOpenPushLog()
{
    // refPageIDType is set to 1 here, while enteredFromOutside uses 2.
    OVLogsObject::shareObject()->refPageIDType = 1;
    auto info = std::make_shared<OpenPushLogInfo>();
    info->initData();
    std::string id = pushID;
    // For live pushes, three numeric ids are swapped for names before logging; any other id or
    // type passes unchanged. Example: type "live" with pushID "12" logs id "info".
    if (pushType == "live") {
        if (pushID == "11")
            id = "chinese";
        else if (pushID == "12")
            id = "info";
        else if (pushID == "13")
            id = "hongkong";
    }
    info->setLogInfoWithID(id, pushType);
    LogStatistics::sendLogWithOpenPush(info);
}

void AppDelegate::sendLocalNotification()
{
    services::UserNotifications::shared().presentLocalNotificationNow(-1);
}

void AppDelegate::resetIOS7BadegNumber()
{
    auto& notifications = services::UserNotifications::shared();
    notifications.setApplicationIconBadgeNumber(1);
    // Setting 1 and then 0 leaves the badge cleared.
    notifications.setApplicationIconBadgeNumber(0);
}
