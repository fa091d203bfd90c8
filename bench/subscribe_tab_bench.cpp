// The subscribe tab in the headless host at scale 2 (750x1334) against an in-process sandbox,
// signed in with two followed accounts:
//  - the first frame: from the tab's screen put on the window, through its three requests
//    (the user's subscriptions, the editors' picks, the recommended accounts with their
//    videos), to the first frame drawn with all three sections filled; the store starts
//    empty, the window is drawn once before so the fonts' first loading is not counted;
//  - a fling: the recommended section paged to its end (seven accounts with their videos),
//    then the table scrolled from the top to the end 20 points a frame, each frame laid out
//    and drawn; after one pass that fetches the pictures.
// Targets: first frame <= 300 ms; median frame of the fling <= 2 ms. Printed, not asserted.
// The sandbox serves the pictures made by scripts/make-media (LANYU_MEDIA_CACHE, else
// ~/.cache/lanyu-media); without them the rows show their placeholders.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/api/ApiHosts.h"
#include "app/api/CommonNetwork.h"
#include "app/foundation/AppState.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/ModelInstall.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OrvelDB.h"
#include "app/shell/OVNavController.h"
#include "app/wemedia/OVSubscribeViewController.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/RunLoop.h"
#include "platform/net/Reachability.h"
#include "platform/store/Store.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "platform/ui/host/HeadlessHost.h"
#include "sandbox/Server.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

std::string mediaFolder()
{
    const char* env = std::getenv("LANYU_MEDIA_CACHE");
    std::string dir =
        env && *env ? env : std::string(std::getenv("HOME") ? std::getenv("HOME") : "") + "/.cache/lanyu-media";
    std::error_code ec;
    return std::filesystem::is_directory(dir + "/pic", ec) ? dir : std::string();
}

bool filled(const SubscribeList& list)
{
    return !list.empty() && !list.front().isMarker();
}

} // namespace

int main()
{
    char folder[] = "/tmp/lanyu-subscribe-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("subscribe_tab_bench: mkdtemp");
        return 1;
    }
    setenv("LANYU_HOME", folder, 1);
    sandbox::Server::Options options;
    options.mediaDir = mediaFolder();
    sandbox::Server server(options);
    if (server.start(0) <= 0) {
        std::fprintf(stderr, "subscribe_tab_bench: the sandbox did not start: %s\n", server.error().c_str());
        return 1;
    }
    ApiHosts::setSandboxBaseUrl(server.baseUrl());

    base::RunLoop::main().bindToCurrentThread();
    const base::DeviceProfile profile = *base::DeviceProfile::named("750x1334");
    base::DeviceProfile::setCurrent(profile);
    installModel();
    auto state = std::make_shared<AppState>();
    AppState::setCurrent(state);
    state->autoLayoutSize = std::make_shared<OrvelLayoutSize>(profile);
    state->reachability = net::Reachability::forInternet();
    net::Reachability::setOverride(net::Reachability::ReachableViaWiFi);
    std::string error;
    auto store = OrvelDB::open(&error);
    if (!store) {
        std::fprintf(stderr, "subscribe_tab_bench: no store: %s\n", error.c_str());
        return 1;
    }
    // a user who follows two accounts
    OVLoginUserInfo::saveCurrentLgoinUserInfo({{"userId", "bench-user"}, {"nickname", "澜屿"}});
    int follows = 0;
    for (const char* id : {"1001", "1002"})
        CommonNetwork::requestSubWeMediaWithWeMediaID(id, "bench-user", true, [&](bool ok) { follows += ok; });
    base::RunLoop::main().runUntil([&] { return follows == 2; }, 10);

    auto host = std::make_unique<ui::HeadlessHost>(profile);
    ui::Renderer renderer;
    auto blank = ui::ViewController::make<ui::ViewController>();
    host->window()->setRootViewController(std::make_shared<OVNavController>(blank));
    host->settle();
    // the process's own first costs (fonts, the renderer) are not the tab's
    renderer.render(*host->window(), profile.scale);

    // ---- the first frame ----
    const auto t0 = Clock::now();
    auto tab = ui::ViewController::make<OVSubscribeViewController>();
    auto nav = std::make_shared<OVNavController>(tab);
    host->window()->setRootViewController(nav);
    const bool loaded = base::RunLoop::main().runUntil(
        [&] { return filled(tab->userWeMediaList) && filled(tab->orvelWeMediaList) && filled(tab->weMediaRecList); },
        10);
    host->window()->layoutIfNeeded();
    auto first = renderer.render(*host->window(), profile.scale);
    const double firstFrameMs = msSince(t0);
    if (!loaded || !first) {
        std::fprintf(stderr, "subscribe_tab_bench: the sections did not fill\n");
        return 1;
    }
    std::printf("subscribe tab: first frame with its three sections after %.1f ms (target <= 300 ms)\n", firstFrameMs);

    // ---- the recommended accounts to their end, then a fling ----
    for (int page = 0; page < 4; ++page) {
        const size_t before = tab->weMediaRecList.size();
        tab->refreshMoreloadData();
        base::RunLoop::main().runUntil([&] { return tab->weMediaRecList.size() != before; }, 2);
    }
    auto table = tab->tableView;
    host->window()->layoutIfNeeded();
    const double end = table->maximumContentOffset().y;
    for (double y = 0; y <= end + 1; y += table->bounds().height() / 2) {
        table->setContentOffset(ui::Point{0, std::min(y, end)});
        host->window()->layoutIfNeeded();
        base::RunLoop::main().runFor(0.05);
    }
    base::RunLoop::main().runFor(0.5);
    table->setContentOffset(ui::Point{0, 0});
    host->window()->layoutIfNeeded();
    std::vector<double> frames;
    for (double y = 0; y <= end; y += 20) {
        const auto f0 = Clock::now();
        table->setContentOffset(ui::Point{0, y});
        host->window()->layoutIfNeeded();
        auto image = renderer.render(*host->window(), profile.scale);
        frames.push_back(msSince(f0));
        base::RunLoop::main().drain();
    }
    int rows = 0;
    for (int s = 0; s < 3; ++s)
        rows += table->numberOfRowsInSection(s);
    std::printf("subscribe tab fling: %zu frames through %d rows in 3 sections (%s): median %.2f ms (target <= 2 ms), "
                "90th %.2f ms, worst %.2f ms; %zu rows made\n",
                frames.size(), rows, options.mediaDir.empty() ? "placeholders only" : "with pictures",
                percentile(frames, 0.5), percentile(frames, 0.9), percentile(frames, 1), table->cellsCreated());

    tab.reset();
    nav.reset();
    blank.reset();
    host.reset();
    store.reset();
    store::Store::closeDefault();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
