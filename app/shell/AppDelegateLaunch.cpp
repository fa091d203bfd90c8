// The application delegate's start-up: per-run settings, install time, definitions, the
// store, built-in channels, outside clients, the watches, the start-up requests and the
// first screen, in that order.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/api/ApiHosts.h"
#include "app/api/CommonNetwork.h"
#include "app/api/Configure.h"
#include "app/api/LaunchInfo.h"
#include "app/api/UpdateInfo.h"
#include "app/api/iPhoneConfigure.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/LightsOffMask.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/OVChannelInfo.h"
#include "app/model/OVGrayList.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVTabbarSubItem.h"
#include "app/model/OVTabbarUpdate.h"
#include "app/model/OrvelDB.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVNavController.h"
#include "app/shell/ShellNetworkDelegate.h"
#include "app/shell/StoreFullViewController.h"
#include "app/stats/IntelligentLogInfo.h"
#include "app/stats/LogStatistics.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/AppHome.h"
#include "platform/base/Clock.h"
#include "platform/base/Digest.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"
#include "platform/base/UrlCoding.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MediaNames.h"
#include "platform/media/RemoteCommandCenter.h"
#include "platform/net/Reachability.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/services/UserNotifications.h"
#include "platform/store/Store.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

// What identifies one writing of the crash log: its digest and the time it was written.
std::string crashLogMark(const std::string& text)
{
    // The error_code overload of last_write_time does not throw. A missing or unreadable log sets
    // ec, and the stamp becomes 0, so the mark is then the digest followed by ":0".
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(base::AppHome::documents() + "/crashInfo.log", ec);
    // The stamp is the raw tick count of the file clock. It is only compared for equality with the
    // stored mark, so it needs to differ between writings, not to be a calendar time.
    const long long stamp = ec ? 0 : static_cast<long long>(written.time_since_epoch().count());
    // Digest and stamp together mean the same text written again later gives a new mark, so a
    // repeated crash with identical text still counts.
    return base::md5Hex(text) + ":" + std::to_string(stamp);
}

// The settings key holding the mark of the crash log last counted by initData, so one writing is
// counted once.
constexpr const char* kCountedCrashLogKey = "countedCrashLog";

std::function<std::shared_ptr<ui::ViewController>()>& crashScreenMaker()
{
    // A function-local static exists on first call whatever the order of initialization. It stays
    // empty until setCrashScreenMaker fills it, and initViewController skips the crash screen
    // while it is empty.
    static std::function<std::shared_ptr<ui::ViewController>()> maker;
    return maker;
}

std::function<void()>& sharePlatformInitializer()
{
    // Same pattern for the sharing registration: initSDK calls it only when one was installed.
    static std::function<void()> initializer;
    return initializer;
}

// Each phase of the start-up says when it begins (a debug line).
void phase(const char* name)
{
    base::logDebug(std::string("start-up: ") + name);
}

std::string runningVersion()
{
    // The one source of the running version for the per-version settings keys, the version
    // comparisons and the analytics configuration.
    return DeviceInfo::GetCurSoftVersion();
}

// A stored version that is missing, null or empty: a new installation.
bool isMissingVersion(const std::optional<base::Value>& value)
{
    // Example: absent, null or "" gives true; "7.1.0" gives false; a stored number is treated as
    // present.
    return !value || value->is_null() || (value->is_string() && value->get<std::string>().empty());
}

std::string versionText(const std::optional<base::Value>& value)
{
    // Anything not a string reads as "", so the comparisons below treat a non-string stored
    // version as empty.
    if (!value || !value->is_string())
        return "";
    return value->get<std::string>();
}

// The analytics host of the activation request (a setting, so it can point elsewhere).
std::string analyticsHost()
{
    // Read on each call; the default applies while the setting is absent.
    return base::Settings::standard().getString("analyticsHost", "https://stat.lanyu.example");
}

// A whole decimal text (an optional sign, digits, nothing else).
bool parseWhole(const std::string& text, double* value)
{
    // Empty texts and texts longer than 20 characters are refused. Example: "-12" passes and gives
    // -12; "+" alone, "1.5" or " 3" fail and leave *value untouched.
    if (text.empty() || text.size() > 20)
        return false;
    // A leading sign is skipped for the digit check but kept for strtod.
    const size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i >= text.size())
        return false;
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9')
            return false;
    *value = std::strtod(text.c_str(), nullptr);
    return true;
}

constexpr const char* kScreenshotNotification = "UIApplicationUserDidTakeScreenshotNotification";

} // namespace

void AppDelegate::setCrashScreenMaker(std::function<std::shared_ptr<ui::ViewController>()> maker)
{
    // Replaces any maker installed before.
    crashScreenMaker() = std::move(maker);
}

void AppDelegate::setSharePlatformInitializer(std::function<void()> initializer)
{
    sharePlatformInitializer() = std::move(initializer);
}

bool AppDelegate::didFinishLaunchingWithOptions(const LaunchOptions& options)
{
    // What the API client leaves to the application: its delegate and the ad context.
    ShellNetworkDelegate::install(self<AppDelegate>());
    base::Settings& settings = base::Settings::standard();
    // the start-up's settings reach the file together, at its end
    base::Settings::WriteBatch settingsBatch(settings);
    settings.setBool("allowNetCache", false);
    auto& center = base::NotificationCenter::defaultCenter();
    // The observer blocks hold the delegate weakly. They never keep it alive and do nothing once
    // it is gone; the cast recovers the AppDelegate from the base object.
    std::weak_ptr<base::Object> weak = weak_from_this();
    // Removing first keeps a second launch call from registering the observer twice.
    center.removeObserver(this, ui::kDeviceOrientationDidChangeNotification);
    center.addObserver(this, ui::kDeviceOrientationDidChangeNotification, nullptr, [weak](const base::Notification& n) {
        if (auto self = std::dynamic_pointer_cast<AppDelegate>(weak.lock()))
            self->orientChange(n);
    });
    // Runs before the window may exist; then only the status-bar style is skipped and the bar
    // appearance is still set.
    changeBackgroundForNavigationBar();
    checkNetwork();
    initApplication();

    phase("launch options");
    applyLaunchOptions(options);

    phase("notification permission");
    services::UserNotifications::shared().setDelegate(self<AppDelegate>());
    // Badge, sound and alert are asked for together. Remote registration happens only when the
    // user grants them; the token then arrives in
    // didRegisterForRemoteNotificationsWithDeviceToken.
    const unsigned kinds =
        services::UserNotifications::Badge | services::UserNotifications::Sound | services::UserNotifications::Alert;
    services::UserNotifications::shared().requestAuthorization(kinds, [](bool granted) {
        if (granted)
            services::UserNotifications::shared().registerForRemoteNotifications();
    });

    phase("start-up requests");
    // Creates the configuration object before its request's reply is applied by
    // applyDefinitionRule.
    iPhoneConfigure::shareInstance();
    requestServiceVersion();
    CommonNetwork::requestiPhoneConfigureWithBlock(&AppDelegate::applyDefinitionRule);
    CommonNetwork::requestLauchInfoWithBlock([weak](std::shared_ptr<LaunchInfo> info) {
        auto self = std::dynamic_pointer_cast<AppDelegate>(weak.lock());
        base::Settings& settings = base::Settings::standard();
        // A missing reply or one without a server time resets the difference to 0, on the delegate
        // if still alive and in settings. The settings are synchronized either way.
        if (!info || !info->serverTime) {
            if (self)
                self->timeDifference = 0;
            settings.setDouble("timeDifference", 0);
        }
        settings.synchronize();
    });
    IntelligentLogInfo::sendIntelligetnLoginfoForRuradUdadiLaunch();
    // The empty callbacks discard these replies here.
    CommonNetwork::requestADConfigurationWithCallbackBlcok([](std::optional<std::string>) {});
    CommonNetwork::requestOVLiveChannelInfoWithFinishBlock([](std::vector<std::shared_ptr<OVLiveChannelInfo>>) {});
    CommonNetwork::requestNewsChannelsWithBlock([](auto) {});
    // The stored skin is loaded before the request. checkTabbarUpdateInfo below can then drop it
    // when it is out of its period; the reply itself only prefetches icons and records the cancel
    // flag.
    tabbarUpdateInfo = OVTabbarUpdate::getTabbarUpdateInfo();
    CommonNetwork::requestTabbarUpdateWithBlock([weak](std::shared_ptr<OVTabbarUpdate> skin, bool cancel) {
        auto self = std::dynamic_pointer_cast<AppDelegate>(weak.lock());
        if (!self)
            return;
        // The cancel flag is kept even when no skin comes with it.
        self->isNeedCancelTabInfo = cancel;
        if (!skin)
            return;
        // The items keep the addresses of the screen's density (3x on a 1242 × 2208 screen).
        for (const auto& item : skin->subItems()) {
            self->downloadTabbarPicture(item->selectedAddress());
            self->downloadTabbarPicture(item->normalAddress());
        }
    });
    checkTabbarUpdateInfo();

    phase("window");
    // An existing window is reused; otherwise one the size of the main screen is made.
    if (!window)
        window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->setBackgroundColor(ui::Color::white());
    // initViewController needs the window: without it, the disk-full screen is skipped and the
    // crash-recovery screen is never shown.
    initViewController();
    window->makeKeyAndVisible();

    LightsOffMask::observe(*this);
    CommonNetwork::requestADStaticsWithFinishedBlock();
    // Only when a download manager is installed: it resumes the downloads waiting for a network.
    if (auto queue = downloadQueue())
        queue->autoDownloadReadyVideo();
    initAudioSessionNotification();
    phase("done");
    // Always true.
    return true;
}

void AppDelegate::seedBuiltInChannels()
{
    // Marked as stored only once they are: a start without a store seeds them later.
    if (!OrvelDB::context().isOpen())
        return;
    base::Settings& settings = base::Settings::standard();
    OVChannelInfo::initOVChannelInfoOnlyOnce();
    // The flag makes seeding of live channels happen once. Any live rows already stored are
    // deleted first, so the built-in ones are never duplicated.
    if (!settings.getBool("init_liveChannelInfo")) {
        for (const auto& channel : OVLiveChannelInfo::getAllLiveChannels())
            OrvelDB::context().deleteObject(channel);
        OVLiveChannelInfo::initLocalLiveChannelInfo();
        settings.setBool("init_liveChannelInfo", true);
        settings.synchronize();
    }
}

void AppDelegate::storeOpenedAfterStart()
{
    // Room again, but the file itself fails to open: the crash-recovery screen.
    if (store::Store::defaultFailure() != store::Store::OpenFailure::None) {
        // initViewController rechecks the failure: DiskFull shows the disk-full screen again, and
        // any other failure leads to the crash-recovery screen.
        initViewController();
        return;
    }
    // Seeding was skipped while the store was closed, so it happens now, before the launch screen.
    seedBuiltInChannels();
    showLaunchScreen();
    CommonNetwork::requestOVChannelInfoIsRecommend(true, std::nullopt, std::nullopt,
                                                   [](std::vector<std::shared_ptr<OVChannelInfo>>) {});
    CommonNetwork::requestOVLiveChannelInfoWithFinishBlock([](std::vector<std::shared_ptr<OVLiveChannelInfo>>) {});
    CommonNetwork::requestNewsChannelsWithBlock([](auto) {});
}

void AppDelegate::applyLaunchOptions(const LaunchOptions& options)
{
    // Reset on each call: with no payload it becomes a null value, which a link may then replace.
    remoteNotiUserInfo = options.remoteNotification ? *options.remoteNotification : base::Value();
    // Only a push payload marks the launch, not a link.
    isLaunch = options.remoteNotification.has_value();
    // Launch type 1 for a push and 2 for a link; a push wins when both are given.
    if (options.remoteNotification) {
        LogStatistics::launchAppType = 1;
    } else if (options.url) {
        LogStatistics::launchAppType = 2;
        remoteNotiUserInfo = *options.url;
    }
    // A handed-over activity sets type 2 even after a push set 1. The id is the source application
    // for a web activity ("" when none), else "opensearch".
    if (options.userActivityType) {
        LogStatistics::launchAppType = 2;
        LogStatistics::launchAppID = *options.userActivityType == "NSUserActivityTypeBrowsingWeb"
            ? options.sourceApplication.value_or("")
            : "opensearch";
    }
}

void AppDelegate::initApplication()
{
    base::Settings& settings = base::Settings::standard();
    phase("definitions reset");
    const std::string running = runningVersion();
    // Example: stored "7.1.0", running "7.2.0": the comparison is below 0, so both definition
    // choices are removed and initData writes defaults again. An equal or newer stored version
    // keeps them.
    if (auto latest = settings.getOptString("LatestVersion"); latest && base::compareVersions(*latest, running) < 0) {
        settings.remove("defaultUsetype");
        settings.remove("defaultLiveUseType");
    }

    phase("install time");
    std::string installed;
    if (GeneralUtils::isExistsLocalFile("LoginTimeData"))
        installed = GeneralUtils::readDataFromFile("LoginTimeData");
    double installTime = 0;
    // A missing or unreadable install time is written anew.
    if (installed.empty() || !parseWhole(installed, &installTime)) {
        installed = GeneralUtils::getCurSystemTime();
        GeneralUtils::writeDataToFile(installed, "LoginTimeData");
        // The fresh time is parsed again; if that also fails, installTime stays 0.
        parseWhole(installed, &installTime);
    }
    settings.setDouble("kDefaultsInstallTime", installTime);
    settings.synchronize();

    // set_closelight records that the default was written once, so a later choice of closelight is
    // never overwritten.
    if (!settings.contains("set_closelight")) {
        settings.setBool("closelight", true);
        settings.setBool("set_closelight", true);
        settings.synchronize();
    }
    isShowWelcomeView = false;
    initData();
    initFirstLogInData();

    phase("built-in channels");
    seedBuiltInChannels();

    initSDK();

    phase("location");
    isNeedSendLaunchApp = true;
    authorizeLocation();
    autoLayoutSize = std::make_shared<OrvelLayoutSize>();
    isNeedShow3GView = true;
    deleteRubbshData();
    // The review state saved by the last run, until updateReviewState recomputes it.
    isRealInReview = settings.getBool("CurrentVersionIsReviewing");
    echannelId = "";
    isDidfinishLaunch = true;
    isHaveSpotLight = false;
    logObject = OVLogsObject::shareObject();
    media::AudioSession::sharedInstance()->setCategory(media::AudioSessionCategoryPlayback);
    addSnapshotEventHandleForApp();
}

void AppDelegate::initData()
{
    base::Settings& settings = base::Settings::standard();
    phase("definitions");
    // Unless the user chose a definition, the default is forced to mp4500k on every launch. A user
    // choice is kept, and gets mp4500k only when its key is missing.
    if (settings.getBool("userChangeUseType")) {
        if (!settings.contains("defaultUsetype"))
            settings.setString("defaultUsetype", "mp4500k");
    } else {
        settings.setString("defaultUsetype", "mp4500k");
    }
    // The live default is written only when missing.
    if (!settings.contains("defaultLiveUseType"))
        settings.setString("defaultLiveUseType", "video");
    LogStatistics::initLaunchApp();
    iPhoneConfigure::shareInstance();
    // The reply may then replace the video default through applyDefinitionRule, again only while
    // the user has not chosen one.
    CommonNetwork::requestiPhoneConfigureWithBlock(&AppDelegate::applyDefinitionRule);

    // A store crash written to the crash log counts "1", then "2" at a later start. A log
    // is counted once: the count the crash-recovery screen removes stays away until the
    // store crashes again.
    const std::string crash = GeneralUtils::readCrashDataFromFile("crashInfo.log");
    const std::string crashMark = crash.empty() ? std::string() : crashLogMark(crash);
    // Example: a new log mentioning "CoreData" with no count stored gives "1"; a different writing
    // at a later start gives "2", the threshold initViewController uses. Seeing the same log again
    // matches the mark and changes nothing.
    if (!crash.empty() && base::contains(crash, "CoreData") && settings.getString(kCountedCrashLogKey) != crashMark) {
        settings.setString(kCountedCrashLogKey, crashMark);
        // Any existing count, whatever its value, becomes "2", so the count never goes beyond "2".
        if (settings.contains("coreData_crash")) {
            settings.remove("coreData_crash");
            settings.setString("coreData_crash", "2");
        } else {
            settings.setString("coreData_crash", "1");
        }
        // on disk before the store opens, in case it crashes again
        settings.synchronizeNow();
    }

    isAlertShow = false;
    isDidHandleReNoti = false;
    isSendEndLog = false;
    isAppRunningInBack = false;
    launchTimes = 0;
    pushTagID = "";
    // Pending push payloads start empty on each launch.
    pushNotiArray = base::Value::array();
}

void AppDelegate::initFirstLogInData()
{
    base::Settings& settings = base::Settings::standard();
    phase("first run of the version");
    const std::string running = runningVersion();
    std::optional<base::Value> oldVersion;
    // "bFirstLogin" plus the running version equals 1 once this version is marked; anything else
    // means its first run.
    bool firstRun = settings.getInt("bFirstLogin" + running) != 1;
    if (firstRun) {
        oldVersion = settings.object("LatestVersion");
        if (isMissingVersion(oldVersion)) {
            settings.setString("isUpdateUser", "0");
            settings.setBool("needChannelUpdate", true);
        } else {
            settings.setString("isUpdateUser", "1");
            // Only a stored version different from the running one asks for the recommended
            // channels again.
            if (versionText(oldVersion) != running)
                CommonNetwork::requestOVChannelInfoIsRecommend(true, std::nullopt, std::nullopt, [](auto) {});
        }
        // LatestVersion is overwritten here, so oldVersion keeps the previous value for the
        // welcome decision and the store upgrade below.
        settings.setString("LatestVersion", running);
        // Example: stored "7.1.0", running "7.2.0" shows the welcome; a new installation shows it;
        // the same version before it is marked does not.
        isShowWelcomeView =
            isMissingVersion(oldVersion) || base::compareVersions(versionText(oldVersion), running) != 0;
    }
    // 0 is taken as never set, and the setting then becomes 2.
    if (settings.getInt("kRemotePushNotification") == 0)
        settings.setInt("kRemotePushNotification", 2);
    settings.synchronize();

    phase("store");
    std::string error;
    // A failed open is only logged. initViewController later reads the store's failure and picks
    // the disk-full or crash-recovery screen.
    if (!OrvelDB::open(&error))
        base::logError("start-up: the store did not open: " + error);
    // Versions before 7.2.0 stored no audio rows: their kept rows become video rows. The
    // comparison is by characters, as that upgrade always was.
    if (firstRun && !isMissingVersion(oldVersion) && versionText(oldVersion) < std::string("7.2.0"))
        OVSccVideoInfo::forceUpdateSccInfo();
}

void AppDelegate::applyDefinitionRule(const std::shared_ptr<iPhoneConfigure>& configure)
{
    // Nothing changes without a play configuration that passes isRatio(true), or when the user
    // chose a definition.
    if (!configure || !configure->playConfigure || !configure->playConfigure->isRatio(true))
        return;
    base::Settings& settings = base::Settings::standard();
    if (settings.getBool("userChangeUseType"))
        return;
    // funCode 2, 1 and 0 give mp4350k, mp4500k and mp41M; any other code leaves the stored choice.
    switch (configure->playConfigure->funCode) {
    case 2: settings.setString("defaultUsetype", "mp4350k"); break;
    case 1: settings.setString("defaultUsetype", "mp4500k"); break;
    case 0: settings.setString("defaultUsetype", "mp41M"); break;
    default: break;
    }
}

std::string AppDelegate::analyticsKey()
{
    // The default applies while the setting is absent.
    return base::Settings::standard().getString("analyticsKey", "5a1c3e7b9d2f4a6c8e0b1d3f");
}

std::string AppDelegate::idfaString()
{
    return DeviceInfo::ADSuppertUUID();
}

std::string AppDelegate::idfvString()
{
    return DeviceInfo::GetOpenUDID();
}

std::string AppDelegate::macString()
{
    // No link-level address is read on this machine (synthetic identities only).
    return DeviceInfo::GetMacAddress().value_or("");
}

void AppDelegate::initSDK()
{
    phase("outside clients");
    if (const auto& initializer = sharePlatformInitializer())
        initializer();
    // Analytics starts before the activation request below, which runs on another queue.
    services::UsageAnalytics::Config config;
    config.appKey = analyticsKey();
    config.channelId = "20001";
    config.crashReports = true;
    config.reportPolicy = 1;
    config.appVersion = runningVersion();
    config.logEnabled = false;
    services::UsageAnalytics::shared().start(config);
    // The service's own escaping of the reserved characters.
    auto escape = [](const std::string& text) { return base::percentEncode(text, ""); };
    // The buffer is fixed; snprintf stops at its size and always ends the text. Only the device
    // name and the address are escaped.
    char query[2048];
    std::snprintf(query, sizeof query, "ak=%s&device_name=%s&idfa=%s&openudid=%s&idfv=%s&mac=%s", config.appKey.c_str(),
                  escape(DeviceInfo::GetUserDevice()).c_str(), idfaString().c_str(), DeviceInfo::GetOpenUDID().c_str(),
                  idfvString().c_str(), escape(macString()).c_str());
    const std::string url = analyticsHost() + "/stat.htm?" + query;
    // The activation is sent off the calling thread with its own copy of the URL.
    base::dispatch::global([url] { services::UsageAnalytics::shared().sendActivation(url); });
}

void AppDelegate::deleteRubbshData()
{
    phase("per-run settings");
    // Gray-list rows and the per-run settings are cleared on every launch.
    OVGrayList::deleteAllGrayList();
    cleanUserDefault();
}

void AppDelegate::addSnapshotEventHandleForApp()
{
    auto& center = base::NotificationCenter::defaultCenter();
    center.removeObserver(this, kScreenshotNotification);
    // Every screenshot sends action event 174.
    center.addObserver(this, kScreenshotNotification, nullptr,
                       [](const base::Notification&) { OVLogsObject::sendActionLogEventType(174); });
}

void AppDelegate::changeBackgroundForNavigationBar()
{
    if (window)
        window->setStatusBarStyle(ui::StatusBarStyle::LightContent);
    // The one grey, 54/255 in each channel, is given as both colours of the bar appearance.
    const ui::Color grey(54 / 255.0, 54 / 255.0, 54 / 255.0, 1);
    OVNavController::setBarAppearance(OVNavController::BarAppearance{grey, false, grey});
}

void AppDelegate::checkNetwork()
{
    // The watch covers the API host's base address and is kept in the shared state.
    reachability = net::Reachability::forHost(ApiHosts::baseUrl(HostRole::Api));
    auto& center = base::NotificationCenter::defaultCenter();
    center.removeObserver(this, net::Reachability::ChangedNotification);
    std::weak_ptr<base::Object> weak = weak_from_this();
    center.addObserver(this, net::Reachability::ChangedNotification, nullptr, [weak](const base::Notification& n) {
        if (auto self = std::dynamic_pointer_cast<AppDelegate>(weak.lock()))
            self->reachabilityChanged(n);
    });
    // The notifier starts after the observer is in place, so its first report is received.
    reachability->startNotifier();
    isFirstNetChange = true;
}

void AppDelegate::initViewController()
{
    OVLogsObject::sendActionLogEventType(1);
    const store::Store::OpenFailure storeFailure = store::Store::defaultFailure();
    // The disk-full screen is shown only when there is a window; it calls storeOpenedAfterStart
    // once the store opens.
    if (storeFailure == store::Store::OpenFailure::DiskFull && window) {
        window->setStatusBarHidden(false);
        auto screen = StoreFullViewController::make();
        std::weak_ptr<base::Object> weak = weak_from_this();
        screen->onStoreOpened = [weak] {
            if (auto self = std::dynamic_pointer_cast<AppDelegate>(weak.lock()))
                self->storeOpenedAfterStart();
        };
        window->setRootViewController(screen);
        return;
    }
    // A store that did not open, or opened damaged, goes to the crash-recovery screen at
    // once: its clearing sets the file aside and starts a fresh one.
    const bool storeFailed = storeFailure != store::Store::OpenFailure::None;
    base::Settings& settings = base::Settings::standard();
    const auto crashes = settings.getOptString("coreData_crash");
    double count = 0;
    // Example: with the store open, a count of "2" or more still leads to the crash screen; "1",
    // "" or a non-number goes on to the launch screen.
    if (storeFailed || (crashes && !crashes->empty() && parseWhole(*crashes, &count) && count >= 2)) {
        // Without an installed maker, or when it makes no screen, the launch screen follows even
        // after a store failure.
        if (const auto& maker = crashScreenMaker()) {
            if (auto screen = maker()) {
                if (window) {
                    window->setStatusBarHidden(false);
                    auto nav = std::make_shared<OVNavController>(screen);
                    nav->setNavigationBarHidden(false);
                    window->setRootViewController(nav);
                }
                return;
            }
        }
    }
    showLaunchScreen();
}

void AppDelegate::initAudioSessionNotification()
{
    media::AudioSession::sharedInstance()->setActive(true);
    auto& center = base::NotificationCenter::defaultCenter();
    // Removing first keeps a repeated call from observing twice.
    center.removeObserver(this, media::SystemVolumeDidChangeNotification);
    std::weak_ptr<base::Object> weak = weak_from_this();
    center.addObserver(this, media::SystemVolumeDidChangeNotification, nullptr, [weak](const base::Notification& n) {
        if (auto self = std::dynamic_pointer_cast<AppDelegate>(weak.lock()))
            self->volumeChanged(n);
    });
    // Remote-control events reach remoteControlReceivedWithEvent from here on.
    media::RemoteCommandCenter::shared().beginReceivingRemoteControlEvents();
}

void AppDelegate::orientChange(const base::Notification&)
{
    // Face up, face down, upside down and unknown leave the saved value as it was, so it always
    // holds the last portrait or landscape orientation.
    const ui::DeviceOrientation o = ui::Orientation::shared().deviceOrientation();
    if (o == ui::DeviceOrientation::Portrait || o == ui::DeviceOrientation::LandscapeLeft
        || o == ui::DeviceOrientation::LandscapeRight)
        saveDeviceOrientation = static_cast<int>(o);
}
