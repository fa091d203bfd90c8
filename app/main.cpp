#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/accounts/ThirdPlatformShareLogin.h"
#include "app/channels/ChannelsGallery.h"
#include "app/channels/OVNewsChannelEditViewController.h"
#include "app/channels/OVOrderChViewController.h"
#include "app/controls/OVPlayerControlView.h"
#include "app/home/OVHomeViewController.h"
#include "app/live/LiveGallery.h"
#include "app/live/OVLiveViewController.h"
#include "app/mine/OVMineViewController.h"
#include "app/model/ModelInstall.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/player/PlayItemInfo.h"
#include "app/playing/PlayingGallery.h"
#include "app/share/ShareManager.h"
#include "app/offline/QDDownloadManager.h"
#include "app/shell/ADLaunchViewController.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/OVTabController.h"
#include "app/shell/PhoneTurn.h"
#include "app/shell/RouterScreens.h"
#include "app/shell/ViewControllerBase.h"
#include "app/webpages/WebPagesInstall.h"
#include "app/wemedia/OVSubscribeViewController.h"
#include "app/wemedia/WeMediaInstall.h"
#include "app/search/SearchInstall.h"
#include "app/playing/PlayingInstall.h"
#include "app/audio/AudioInstall.h"
#include "platform/base/AllocatorPolicy.h"
#include "platform/base/AppHome.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/HomeLock.h"
#include "platform/base/Log.h"
#include "platform/base/Dispatch.h"
#include "platform/base/QuitSignals.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Settings.h"
#include "platform/media/AudioOutput.h"
#include "platform/net/CurlGlobal.h"
#include "platform/net/Reachability.h"
#include "platform/services/SystemInbox.h"
#include "platform/store/Store.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/host/SdlHost.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/gfx/Font.h"
#include "platform/web/Engine.h"

namespace {

struct Args {
    std::string host; // "sdl", "headless" or "" (by display)
    std::string shots;
    std::string profile;
    double windowScale = 1;
    bool keepRunning = false;
    double seconds = -1;
    double screenshotAfter = -1;
    double quitAfter = -1;
    std::string gallery; // "playing", "channels" or "live": sample views instead of the app
    // headless: taps at window points, each a number of seconds after the start
    struct Tap {
        double x, y, after;
        bool afterFeed = false; // after counts from the home feed's settling
    };
    std::vector<Tap> taps;
};

void usage()
{
    std::printf("usage: lanyu [--host sdl|headless] [--headless] [--shots DIR] [--profile WxH|none]\n"
                "             [--window-scale N] [--keep-running] [--seconds N]\n"
                "             [--screenshot-after SECONDS] [--quit-after SECONDS] [--gallery playing|channels|live]\n"
                "             [--tap X,Y@SECONDS]...\n"
                "  --host sdl        a desktop window (the default when a display is set)\n"
                "  --headless        no window: writes a PNG of each screen it settles on, paging through the\n"
                "                    welcome pages, until the home feed's first channel has settled with its\n"
                "                    pictures, then exits (--seconds N: after N seconds instead); no sound\n"
                "                    device unless LANYU_AUDIO asks for one\n"
                "  --shots DIR       where pictures go (default: shots/ in the build folder)\n"
                "  --profile         device profile by pixel mode: 1242x2208, 750x1334, 1125x2001,\n"
                "                    640x1136, 640x960 or none\n"
                "  --window-scale    window pixels per point (sdl)\n"
                "  --keep-running    headless: keep running (and writing shots) until --seconds or killed\n"
                "  --gallery playing the detail page's views with sample content (headless: one PNG a page)\n"
                "  --gallery channels the home channel order view with sample channels, to try by hand\n"
                "  --gallery live    the live views with the servers' channels and recommendations\n"
                "  --tap X,Y@S       headless: a tap at the window point X,Y S seconds after the start\n"
                "  --tap X,Y@feed+S  headless: the same, S seconds after the home feed has settled\n"
                "                    (points: a picture's pixels divided by the profile's scale, which\n"
                "                    lanyu-devinfo prints)\n"
                "keys in the window: R rotate, N network override, S screenshot (Ctrl+key while typing),\n"
                "Ctrl+Q quit; SIGINT (Ctrl+C) and SIGTERM quit the same way, saving what Ctrl+Q saves\n");
}

bool parse(int argc, char** argv, Args& a)
{
    auto value = [&](int& i) -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        const char* v = nullptr;
        if (k == "--help" || k == "-h") {
            usage();
            std::exit(0);
        } else if (k == "--headless") {
            a.host = "headless";
        } else if (k == "--keep-running") {
            a.keepRunning = true;
        } else if (k == "--host" && (v = value(i))) {
            a.host = v;
        } else if (k == "--shots" && (v = value(i))) {
            a.shots = v;
        } else if (k == "--profile" && (v = value(i))) {
            a.profile = v;
        } else if (k == "--window-scale" && (v = value(i))) {
            a.windowScale = std::atof(v);
        } else if (k == "--seconds" && (v = value(i))) {
            a.seconds = std::atof(v);
        } else if (k == "--gallery" && (v = value(i))) {
            a.gallery = v;
        } else if (k == "--screenshot-after" && (v = value(i))) {
            a.screenshotAfter = std::atof(v);
        } else if (k == "--quit-after" && (v = value(i))) {
            a.quitAfter = std::atof(v);
        } else if (k == "--tap" && (v = value(i))) {
            Args::Tap tap{};
            char end = 0;
            int used = 0;
            bool parsed = std::sscanf(v, "%lf,%lf@%n", &tap.x, &tap.y, &used) == 2 && used > 0;
            const char* when = v + (parsed ? used : 0);
            if (parsed && std::strncmp(when, "feed+", 5) == 0) {
                tap.afterFeed = true;
                when += 5;
            }
            if (!parsed || std::sscanf(when, "%lf%c", &tap.after, &end) != 1 || !(tap.after >= 0)) {
                std::fprintf(stderr, "lanyu: --tap is X,Y@SECONDS or X,Y@feed+SECONDS\n");
                return false;
            }
            a.taps.push_back(tap);
        } else {
            std::fprintf(stderr, "lanyu: unknown or incomplete option %s\n", k.c_str());
            return false;
        }
    }
    if (a.host != "" && a.host != "sdl" && a.host != "headless") {
        std::fprintf(stderr, "lanyu: --host is sdl or headless\n");
        return false;
    }
    if (!a.gallery.empty() && a.gallery != "playing" && a.gallery != "channels" && a.gallery != "live") {
        std::fprintf(stderr, "lanyu: --gallery is playing, channels or live\n");
        return false;
    }
    if (!(a.windowScale > 0 && a.windowScale <= 4)) {
        std::fprintf(stderr, "lanyu: --window-scale is a number above 0, up to 4\n");
        return false;
    }
    return true;
}

// The background audio player as the shell's life cycle asks after it.
class AudioPlayerForShell : public ShellAudioPlayer {
public:
    bool isAudioPlaying() const override { return OVAudioPlayerManager::shareObject()->isAudioPlaying(); }
    bool isAudioPause() const override { return OVAudioPlayerManager::shareObject()->isAudioPause(); }
    bool isBgPause() const override { return OVAudioPlayerManager::shareObject()->isBgPause; }
    void setIsBgPause(bool paused) override { OVAudioPlayerManager::shareObject()->isBgPause = paused; }
    void resume() override { OVAudioPlayerManager::shareObject()->resume(); }
    void stop() override { OVAudioPlayerManager::shareObject()->stop(); }
    void auidoNetWorkChangedNeedToFail() override
    {
        OVAudioPlayerManager::shareObject()->auidoNetWorkChangedNeedToFail();
    }
    bool isAudioMode() const override { return PlayItemInfo::shareObject()->isAudioMode; }
    bool isPlayDownLoadType() const override { return PlayItemInfo::isPlayDownLoadType(); }
};

// The play context as the item router reads and writes it.
class PlayContextForRouter : public RouterPlayContext {
public:
    std::shared_ptr<base::Object> playVideo() const override { return PlayItemInfo::shareObject()->playVideo; }
    void setPlayVideo(const std::shared_ptr<base::Object>& item) override
    {
        PlayItemInfo::shareObject()->playVideo = item;
    }
    void setLogChannelId(const std::string& channelId) override
    {
        PlayItemInfo::shareObject()->logChannelId = channelId;
    }
    void playFromTableInfos(const std::shared_ptr<base::Object>& item) override
    {
        auto context = PlayItemInfo::shareObject();
        context->videoList = context->tableInfos;
        for (size_t i = 0; i < context->videoList.size(); ++i)
            if (context->videoList[i] == item)
                context->playIndex = static_cast<int64_t>(i);
    }
};

// The root screens of the five tabs. A tab whose subsystem has not installed its screen
// shows a blank one; the live tab a stand-in until the live subsystem lands.
void installTabScreens()
{
    // the home tab's root screen: the channel pager, whose rows open through the item router
    OVHomeViewController::install();
    // its channel editor, from the edit button at the end of the channel bar
    OVOrderChViewController::install();
    OVHomeViewController::setItemRouter([](ui::ViewController& from, const std::shared_ptr<base::Object>& item) {
        ViewControllerBase::parseAndResponseActionWith(from, item);
    });
    // the live tab's root screen: the channel playing over the recommendations
    OVLiveViewController::install();
    RouterScreens::setPlayContext(std::make_shared<PlayContextForRouter>());
    // the browser and the text message page, the news tab and its channel editor
    WebPagesInstall::install();
    OVNewsChannelEditViewController::install();
    // the on-demand page, for the router and the feed's no-gap hand-over
    PlayingInstall::install();
    // the audio player page's tabs and tool bar
    AudioInstall::install();
    // the self-media screens the router opens
    WeMediaInstall::install();
    // the search start page, for the search entries of the home, subscribe and live tabs
    SearchInstall::install();
    // the subscribe tab's root screen
    OVSubscribeViewController::install();
    // the 我的 tab: the user centre
    OVMineViewController::install();
}

// The application's start-up in the host's window, then its first activation.
std::shared_ptr<AppDelegate> startApp(const std::shared_ptr<ui::Window>& window)
{
    installTabScreens();
    // The social networks are registered at start-up; the share editor signs in through the accounts.
    AppDelegate::setSharePlatformInitializer(&ShareManager::initSharePlatform);
    ThirdPlatformShareLogin::install();
    // the launch ad (or the crash-recovery screen) comes first, then the tab root
    ADLaunchViewController::install();
    AppDelegate::setAudioPlayer(std::make_shared<AudioPlayerForShell>());
    // the offline downloads follow the launch, the network and the end of the process
    QDDownloadManager::install();
    auto app = AppDelegate::shared();
    app->window = window;
    app->didFinishLaunchingWithOptions({});
    app->applicationDidBecomeActive();
    // Push messages, links and search results handed over by scripts/deliver.
    static std::shared_ptr<base::Timer> inbox =
        base::Timer::scheduled(1.0, true, [weak = std::weak_ptr(app)](base::Timer&) {
            auto running = weak.lock();
            if (!running)
                return;
            for (const auto& delivery : services::SystemInbox::take())
                if (!running->handleSystemDelivery(delivery))
                    std::fprintf(stderr, "lanyu: a delivery of an unknown kind was dropped\n");
        });
    return app;
}

// N key: real links → no network → mobile → Wi-Fi → real links.
std::string cycleNetwork()
{
    auto current = net::Reachability::overrideStatus();
    std::optional<net::Reachability::Status> next;
    std::string label;
    if (!current) {
        next = net::Reachability::NotReachable;
        label = "none";
    } else if (*current == net::Reachability::NotReachable) {
        next = net::Reachability::ReachableViaWWAN;
        label = "mobile";
    } else if (*current == net::Reachability::ReachableViaWWAN) {
        next = net::Reachability::ReachableViaWiFi;
        label = "wifi";
    } else {
        label = "real links";
    }
    net::Reachability::setOverride(next);
    return label;
}

// A gallery of views in place of the app.
std::shared_ptr<ui::View> galleryRoot()
{
    std::string error;
    if (!PlayingGallery::prepare(&error))
        std::fprintf(stderr, "lanyu: the gallery has no store (%s)\n", error.c_str());
    return PlayingGallery::makeRoot();
}

// The channel order view with sample channels in place of the app.
std::shared_ptr<ui::View> channelsGalleryRoot()
{
    std::string error;
    if (!ChannelsGallery::prepare(&error))
        std::fprintf(stderr, "lanyu: the gallery has no store (%s)\n", error.c_str());
    return ChannelsGallery::makeRoot();
}

// The live views with the servers' channels and recommendations in place of the app.
std::shared_ptr<ui::View> liveGalleryRoot()
{
    std::string error;
    if (!LiveGallery::prepare(&error))
        std::fprintf(stderr, "lanyu: the gallery has no store (%s)\n", error.c_str());
    return LiveGallery::makeRoot();
}

// The R key: the phone turns in the hand, and the console says whether the screen turned.
void turnPhoneByKey()
{
    const bool landscape = ui::isLandscape(turnPhone());
    const bool turned = ui::isLandscape(ui::Orientation::shared().statusBarOrientation()) == landscape;
    base::logInfo(std::string("window: the phone turned to ") + (landscape ? "landscape" : "portrait")
                  + (turned ? "" : "; this screen keeps its orientation"));
}

// Pictures go to --shots, or else to shots/ in the build folder the app was built in
// (build/app/lanyu writes to build/shots), never into the current folder.
std::string shotsFolder(const Args& a)
{
    if (!a.shots.empty())
        return a.shots;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path())
        return (std::filesystem::temp_directory_path(ec) / "lanyu-shots").string();
    return (exe.parent_path().parent_path() / "shots").string();
}

// SIGINT and SIGTERM end the run the way Ctrl+Q does: the host stops, then the app is
// torn down as at any other end (store and settings saved).
std::function<void()>& hostQuit()
{
    static std::function<void()> quit;
    return quit;
}

void quitBy(std::function<void()> quit)
{
    hostQuit() = std::move(quit);
}

void watchSignals()
{
    base::watchQuitSignals([](int signal) {
        std::printf("lanyu: signal %d, quitting\n", signal);
        std::fflush(stdout);
        if (auto quit = hostQuit())
            quit();
    });
}

// The controller at the bottom of a navigation stack, or the controller itself.
std::shared_ptr<ui::ViewController> firstOf(std::shared_ptr<ui::ViewController> controller)
{
    if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(controller))
        return nav->viewControllers().empty() ? nullptr : nav->viewControllers().front();
    return controller;
}

// The home feed's first channel has its rows and every picture asked for has arrived
// (or failed): the tab root shows, the launch screen is gone.
bool feedSettled(const AppDelegate& app)
{
    auto tabs = app.getCurrentTabController();
    if (!tabs || !app.window || app.window->rootViewController() != std::static_pointer_cast<ui::ViewController>(tabs))
        return false;
    auto home = std::dynamic_pointer_cast<OVHomeViewController>(firstOf(app.tabViewController->homeViewController));
    if (!home || !home->currentPage())
        return false;
    auto loaded = home->hasRequestDic.find(home->channelId());
    return loaded != home->hasRequestDic.end() && loaded->second && ui::ImageLoader::shared().pendingDownloads() == 0;
}

// A headless run given no time shows what a newcomer sees: a picture of each screen it
// settles on, the welcome pages paged through as a finger would, until the home feed's
// first channel has settled with its pictures. A feed that never settles (no sandbox,
// no network) ends such a run after kFeedTourLimit seconds. In every headless run the
// taps given as feed+S fall S seconds after that moment.
constexpr double kFeedTourLimit = 60;

// Returns the watch's timer, to be ended with the run.
std::shared_ptr<base::Timer> watchForFeed(ui::HeadlessHost& host, const std::shared_ptr<AppDelegate>& app,
                                          const Args& a, bool tour)
{
    std::vector<Args::Tap> feedTaps;
    for (const auto& tap : a.taps)
        if (tap.afterFeed)
            feedTaps.push_back(tap);
    auto reached = std::make_shared<bool>(false);
    std::weak_ptr<AppDelegate> weak = app;
    auto feedCheck = [&host, weak, tour, feedTaps, reached] {
        auto app = weak.lock();
        if (!app || !app->window || *reached)
            return;
        if (std::dynamic_pointer_cast<ADLaunchViewController>(firstOf(app->window->rootViewController()))
            || !feedSettled(*app))
            return;
        *reached = true;
        std::printf("lanyu: the home feed has settled\n");
        std::fflush(stdout);
        for (const auto& tap : feedTaps)
            base::dispatch::after(tap.after, [&host, tap] { host.tap(ui::Point{tap.x, tap.y}); });
        if (tour)
            host.stop();
    };
    host.setSettledHandler([&host, weak, tour, feedCheck](const std::string&) {
        auto app = weak.lock();
        if (!app || !app->window)
            return;
        auto launch = std::dynamic_pointer_cast<ADLaunchViewController>(firstOf(app->window->rootViewController()));
        if (tour && launch && launch->welcomeView() && !launch->isHandedOver()) {
            // one page on; the drag's own frames are not pictures of a settled screen
            const ui::Rect bounds = app->window->bounds();
            const double y = bounds.height() / 2;
            const std::string shots = host.shotsDirectory();
            host.setShotsDirectory("");
            host.drag(ui::Point{bounds.width() * 0.8, y}, ui::Point{bounds.width() * 0.1, y}, 8, 0.2);
            host.setShotsDirectory(shots);
            app->window->markDirty();
            return;
        }
        feedCheck();
    });
    // pictures that fail leave the screen as it was: no settling follows them
    auto poll = base::Timer::scheduled(0.5, true, [feedCheck, reached](base::Timer& timer) {
        feedCheck();
        if (*reached)
            timer.invalidate();
    });
    if (tour)
        base::dispatch::after(kFeedTourLimit, [&host] {
            std::printf("lanyu: the home feed did not settle within %.0f seconds; ending the run\n", kFeedTourLimit);
            host.stop();
        });
    return poll;
}

// The app's objects go while the process-wide services they reach in their teardown
// still stand: the screens with their pages, players and requests, then what the app
// installed in the services, then the work they left on the main loop. The store closes
// after them (main's CloseStore); the services themselves live until the process ends.
void tearDownApp(std::shared_ptr<AppDelegate>& app)
{
    if (!app)
        return;
    app->applicationWillTerminate();
    base::Settings::standard().synchronize();
    app->tearDown();
    app.reset();
    AppDelegate::setAudioPlayer(nullptr);
    RouterScreens::setPlayContext(nullptr);
    base::RunLoop::main().drain();
}

int runHeadless(const Args& a)
{
    // no sound device unless LANYU_AUDIO asks for one
    const char* audio = std::getenv("LANYU_AUDIO");
    if (!audio || !*audio)
        media::AudioOutput::shared().setMode(media::AudioOutput::Mode::Silent);
    std::string shots = shotsFolder(a);
    ui::HeadlessHost host;
    host.setShotsDirectory(shots);
    std::shared_ptr<AppDelegate> app;
    if (a.gallery == "playing") {
        host.setRootView(galleryRoot());
        for (const std::string& file : PlayingGallery::writePages(shots))
            std::printf("lanyu: wrote %s\n", file.c_str());
    } else if (a.gallery == "channels") {
        host.setRootView(channelsGalleryRoot());
    } else if (a.gallery == "live") {
        host.setRootView(liveGalleryRoot());
    } else {
        app = startApp(host.window());
    }
    for (const auto& tap : a.taps)
        if (!tap.afterFeed)
            base::dispatch::after(tap.after, [&host, tap] { host.tap(ui::Point{tap.x, tap.y}); });
    quitBy([&host] { host.stop(); });
    std::printf("lanyu: headless, screenshots in %s\n", std::filesystem::absolute(shots).string().c_str());
    std::fflush(stdout);
    double seconds = a.seconds;
    const bool tour = seconds < 0 && !a.keepRunning;
    std::shared_ptr<base::Timer> feedWatch;
    if (app)
        feedWatch = watchForFeed(host, app, a, tour);
    else if (tour)
        seconds = 0.5;
    host.run(seconds);
    if (feedWatch)
        feedWatch->invalidate();
    host.setSettledHandler(nullptr);
    quitBy(nullptr);
    tearDownApp(app);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // before any allocation of note and before any thread starts
    base::applyAllocatorPolicy();
    Args args;
    if (!parse(argc, argv, args)) {
        usage();
        return 2;
    }
    if (!args.profile.empty()) {
        auto profile = base::DeviceProfile::named(args.profile);
        if (!profile) {
            std::fprintf(stderr, "lanyu: unknown profile %s\n", args.profile.c_str());
            return 2;
        }
        base::DeviceProfile::setCurrent(*profile);
    }
    base::RunLoop::main().bindToCurrentThread();
    // what the web engine reads from the environment when a first page starts it, set while
    // this is the only thread
    web::Engine::prepareProcess();
    // before any library (SDL) installs handlers of its own, and before any thread starts
    watchSignals();
    // One app per home, held until the store has closed: a second start on this home ends
    // here, naming the one that runs.
    std::string lockMessage;
    const auto homeLock = base::HomeLock::acquire(base::AppHome::root(), &lockMessage);
    if (!homeLock) {
        std::fprintf(stderr, "lanyu: %s\n", lockMessage.c_str());
        return 3;
    }
    // the font setup loads beside the start-up; the first text laid out waits for it
    ui::Font::prepareInBackground();
    // the network's threads start now, before the start-up makes threads of its own: the
    // transfer worker loads libcurl (with what it brings) meanwhile
    net::prepareInBackground();
    // what an earlier run killed mid-write left behind
    if (size_t removed = base::AppHome::removeLeftovers(QDDownloadManager::abandonedPartials()))
        std::printf("lanyu: removed %zu unfinished files of an earlier run\n", removed);
    // a store opened during the run is closed before the process tears its statics down
    struct CloseStore {
        ~CloseStore() { store::Store::closeDefault(); }
    } closeStore;
    installModel();
    // every player gets the full control layer
    OVPlayerControlView::install();
    std::printf("lanyu: app home %s\n", base::AppHome::root().c_str());

    bool display = (std::getenv("DISPLAY") && *std::getenv("DISPLAY"))
        || (std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY"));
    std::string host = args.host.empty() ? (display ? "sdl" : "headless") : args.host;
    if (host == "headless")
        return runHeadless(args);

    ui::SdlHost::Options options;
    options.windowScale = args.windowScale;
    options.shotsDir = shotsFolder(args);
    auto sdl = std::make_unique<ui::SdlHost>(base::DeviceProfile::current(), options);
    std::string error;
    if (!sdl->open(&error)) {
        sdl.reset();
        std::printf("lanyu: no display (%s); running headless instead\n", error.c_str());
        return runHeadless(args);
    }
    std::shared_ptr<AppDelegate> app;
    if (args.gallery == "playing")
        sdl->setRootView(galleryRoot());
    else if (args.gallery == "channels")
        sdl->setRootView(channelsGalleryRoot());
    else if (args.gallery == "live")
        sdl->setRootView(liveGalleryRoot());
    else
        app = startApp(sdl->window());
    sdl->setNetworkCycleHandler(cycleNetwork);
    sdl->setRotateHandler(turnPhoneByKey);
    if (args.screenshotAfter >= 0)
        sdl->screenshotAfter(args.screenshotAfter);
    sdl->quitAfter(args.quitAfter);
    quitBy([window = sdl.get()] { window->quit(); });
    const int status = sdl->run();
    quitBy(nullptr);
    tearDownApp(app);
    sdl.reset();
    return status;
}
