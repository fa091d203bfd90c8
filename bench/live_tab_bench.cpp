// The live tab shown and left 100 times, then its programme bill shown and hidden 100 times,
// in a navigation controller on the headless 750x1334 phone, against a sandbox serving the
// live playlists over the media that scripts/make-media made ($LANYU_MEDIA_CACHE, by default
// ~/.cache/lanyu-media), on the FFmpeg player. Each appearance makes a player that plays the
// first channel until its first picture; each disappearance tears it down. Printed: resident
// memory and threads after the first round and after the last (with the allocator's share:
// what is in use and what it holds free), the time a round takes, and the median and slowest
// time from an appearance to its first picture. Targets: memory
// within 2 MB of the first round's over the 100 appearances, threads as after the first, and
// a first picture in 500 ms (median, quiet machine). Printed, not asserted. The sandbox
// runs in a child process, forked before anything else starts: its worker threads, their
// stacks and its record of requests are the harness's memory, not the app's, and stay out
// of the figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <optional>
#include <signal.h>
#include <string>
#include <vector>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/api/ApiHosts.h"
#include "app/controls/OVPlayerControlView.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/live/OVLiveViewController.h"
#include "app/model/ModelInstall.h"
#include "app/model/OrvelDB.h"
#include "app/player/OVPlayerView.h"
#include "app/shell/AppDelegate.h"
#include "platform/base/AllocatorPolicy.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Settings.h"
#include "platform/media/AudioOutput.h"
#include "platform/net/Reachability.h"
#include "platform/store/Store.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/host/HeadlessHost.h"
#include "sandbox/Server.h"

namespace {

double residentMb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024 * 1024);
}

size_t threads()
{
    size_t n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++n;
    return n;
}

struct Figure {
    double mb = 0;
    size_t threads = 0;
    double heapMb = 0; // in use by the allocator's callers
    double freeMb = 0; // free, held by the allocator
};

Figure measure()
{
    // the pictures the screen asked for in (on a busy machine they come after the round), and
    // players and loaders that were let go wound down
    base::RunLoop::main().runUntil([] { return ui::ImageLoader::shared().pendingDownloads() == 0; }, 10);
    base::RunLoop::main().runFor(0.5);
    Figure f{residentMb(), threads()};
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    f.heapMb = static_cast<double>(info.uordblks + info.hblkhd) / (1024 * 1024);
    f.freeMb = static_cast<double>(info.fordblks) / (1024 * 1024);
#endif
    return f;
}

// The sandbox in a child process until the parent goes: its address, or "" when it did not
// start. Called before any thread starts, so the child is a plain copy of this one.
struct SandboxChild {
    pid_t pid = -1;
    std::string baseUrl;

    explicit SandboxChild(const std::string& media)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM); // also when the bench dies first
            ::close(fds[0]);
            sandbox::Server::Options options;
            options.mediaDir = media;
            sandbox::Server server(options);
            std::string line = server.start(0) > 0 ? server.baseUrl() : std::string();
            line += "\n";
            if (::write(fds[1], line.data(), line.size()) < 0)
                ::_exit(1);
            // until the parent ends it
            for (;;)
                ::pause();
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            return;
        }
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            baseUrl += c;
        ::close(fds[0]);
    }
    ~SandboxChild()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

} // namespace

int main()
{
    // as the app's main does
    base::applyAllocatorPolicy();
    const char* cache = std::getenv("LANYU_MEDIA_CACHE");
    const char* userHome = std::getenv("HOME");
    const std::string media = cache ? cache : std::string(userHome ? userHome : "") + "/.cache/lanyu-media";
    if (!std::filesystem::is_regular_file(media + "/live/seg0.ts")) {
        std::fprintf(stderr, "live_tab_bench: no live media in %s (run scripts/make-media)\n", media.c_str());
        return 1;
    }
    SandboxChild sandboxChild(media);
    if (sandboxChild.baseUrl.empty()) {
        std::fprintf(stderr, "live_tab_bench: the sandbox did not start\n");
        return 1;
    }
    char folder[] = "/tmp/lanyu-live-tab-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("live_tab_bench: mkdtemp");
        return 1;
    }
    setenv("LANYU_HOME", folder, 1);
    base::RunLoop::main().bindToCurrentThread();
    const base::DeviceProfile profile = *base::DeviceProfile::named("750x1334");
    base::DeviceProfile::setCurrent(profile);
    installModel();
    OVPlayerControlView::install();
    media::AudioOutput::shared().setMode(media::AudioOutput::Mode::Silent);
    net::Reachability::setOverride(net::Reachability::ReachableViaWiFi);
    // The live picture choice that the launch sets (AppDelegate::initData): without it the
    // player finds no live address, fails at once, and no appearance ever shows a picture.
    base::Settings::standard().setString("defaultLiveUseType", "video");

    ApiHosts::setSandboxBaseUrl(sandboxChild.baseUrl);

    auto app = std::make_shared<AppDelegate>();
    app->autoLayoutSize = std::make_shared<OrvelLayoutSize>(profile);
    app->reachability = net::Reachability::forInternet();
    app->networkStatus = 2;
    AppState::setCurrent(app);
    std::string error;
    auto store = OrvelDB::open(&error);
    if (!store) {
        std::fprintf(stderr, "live_tab_bench: no store: %s\n", error.c_str());
        return 1;
    }

    ui::HeadlessHost host(profile);
    app->window = host.window();
    auto screen = ui::ViewController::make<OVLiveViewController>();
    auto nav = ui::ViewController::make<ui::NavigationController>(screen);
    host.window()->setRootViewController(nav);
    host.settle();
    // the channel list and the first recommendations in
    base::RunLoop::main().runUntil([&] { return screen->liveChannels && !screen->liveChannels->empty(); }, 10);

    // One appearance: shown until its first picture (at most two seconds), then left.
    // Gives the milliseconds from the appearance to the first picture, or nothing.
    auto round = [&]() -> std::optional<double> {
        const auto t0 = std::chrono::steady_clock::now();
        screen->viewWillAppear(false);
        screen->viewDidAppear(false);
        host.settle();
        // the stream ready and its first picture on the player's layer
        const bool shown = base::RunLoop::main().runUntil(
            [&] {
                auto player = screen->playerView();
                return player && player->liveVideoHasFirstFrame() && player->isPlayerVisible();
            },
            2);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        screen->viewWillDisappear(false);
        return shown ? std::optional<double>(ms) : std::nullopt;
    };
    auto timed = [](auto&& work, int times) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < times; ++i)
            work();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / times;
    };

    std::vector<double> pictures;
    int missed = 0;
    auto appearance = [&] {
        if (auto ms = round())
            pictures.push_back(*ms);
        else
            ++missed;
    };
    appearance();
    const Figure first = measure();
    const double each = timed(appearance, 99);
    const Figure last = measure();
    std::sort(pictures.begin(), pictures.end());
    const double median = pictures.empty() ? 0 : pictures[pictures.size() / 2];
    const double worst = pictures.empty() ? 0 : pictures.back();
    std::printf("live_tab_bench appearances: after the first %.1f MB, %zu threads; after 100 %.1f MB, %zu threads "
                "(%+.1f MB, %+ld threads); %.0f ms a round\n",
                first.mb, first.threads, last.mb, last.threads, last.mb - first.mb,
                static_cast<long>(last.threads) - static_cast<long>(first.threads), each);
    std::printf("live_tab_bench appearances heap: after the first %.1f MB in use, %.1f MB free; after 100 %.1f MB in "
                "use (%+.1f MB), %.1f MB free\n",
                first.heapMb, first.freeMb, last.heapMb, last.heapMb - first.heapMb, last.freeMb);
    std::printf("live_tab_bench first picture: median %.0f ms, slowest %.0f ms over %zu appearances; "
                "%d without a picture in 2 s\n",
                median, worst, pictures.size(), missed);

    screen->viewWillAppear(false);
    screen->viewDidAppear(false);
    host.settle();
    auto bill = [&] {
        screen->showProgrammeView();
        host.settle();
        base::RunLoop::main().runFor(0.05);
        screen->showProgrammeView();
        base::RunLoop::main().runFor(0.4); // the slide out, after which the panel goes
        host.settle();
    };
    bill();
    const Figure billFirst = measure();
    const double billEach = timed(bill, 99);
    const Figure billLast = measure();
    std::printf("live_tab_bench bill: after the first %.1f MB, %zu threads; after 100 %.1f MB, %zu threads "
                "(%+.1f MB, %+ld threads); %.0f ms a showing and hiding\n",
                billFirst.mb, billFirst.threads, billLast.mb, billLast.threads, billLast.mb - billFirst.mb,
                static_cast<long>(billLast.threads) - static_cast<long>(billFirst.threads), billEach);
    screen->viewWillDisappear(false);

    host.window()->setRootViewController(nullptr);
    nav.reset();
    screen.reset();
    base::RunLoop::main().runFor(0.5);
    app->window.reset();
    AppState::setCurrent(nullptr);
    app.reset();
    store.reset();
    store::Store::closeDefault();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
