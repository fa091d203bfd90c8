// The home feed in the headless host at scale 2 (750x1334) against an in-process sandbox:
//  - cold start: from the first line of the program (the sandbox already up) through the
//    store, the channel pager and its first page's request to the first frame that shows
//    the channel's rows from the server;
//  - a fling through 200 rows with pictures (the first page's rows over again), once to
//    load the pictures and once measured: the time to lay out and draw each frame.
//  - a pull-down answered with a page of 5,000 items: the longest time the main loop was
//    held while the reply became rows.
// Targets: first feed frame <= 300 ms; median frame <= 2 ms; longest stall <= 50 ms.
// Printed, not asserted.
// The sandbox serves the pictures made by scripts/make-media (LANYU_MEDIA_CACHE, else
// ~/.cache/lanyu-media); without them the rows show their placeholders.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/api/ApiHosts.h"
#include "app/foundation/AppState.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/home/OVHomeViewController.h"
#include "app/model/ModelInstall.h"
#include "app/model/OrvelDB.h"
#include "app/shell/OVNavController.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/RunLoop.h"
#include "platform/net/Reachability.h"
#include "platform/store/Store.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "platform/ui/host/HeadlessHost.h"
#include "sandbox/Roles.h"
#include "sandbox/Server.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

std::string mediaFolder()
{
    const char* env = std::getenv("LANYU_MEDIA_CACHE");
    std::string dir =
        env && *env ? env : std::string(std::getenv("HOME") ? std::getenv("HOME") : "") + "/.cache/lanyu-media";
    std::error_code ec;
    return std::filesystem::is_directory(dir + "/pic", ec) ? dir : std::string();
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

} // namespace

int main()
{
    // a home of its own
    char folder[] = "/tmp/lanyu-feed-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("feed_bench: mkdtemp");
        return 1;
    }
    setenv("LANYU_HOME", folder, 1);
    sandbox::Server::Options options;
    options.mediaDir = mediaFolder();
    sandbox::Server server(options);
    if (server.start(0) <= 0) {
        std::fprintf(stderr, "feed_bench: the sandbox did not start: %s\n", server.error().c_str());
        return 1;
    }
    ApiHosts::setSandboxBaseUrl(server.baseUrl());

    // ---- cold start to the first feed frame ----
    const auto t0 = Clock::now();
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
        std::fprintf(stderr, "feed_bench: no store: %s\n", error.c_str());
        return 1;
    }
    const double storeMs = msSince(t0);
    auto host = std::make_unique<ui::HeadlessHost>(profile);
    auto home = ui::ViewController::make<OVHomeViewController>();
    auto nav = std::make_shared<OVNavController>(home);
    host->window()->setRootViewController(nav);
    const double screenMs = msSince(t0);
    ui::Renderer renderer;
    const bool loaded =
        base::RunLoop::main().runUntil([&] { return home->hasRequestDic.count(home->channelId()) > 0; }, 10);
    host->window()->layoutIfNeeded();
    auto first = renderer.render(*host->window(), profile.scale);
    const double firstFrameMs = msSince(t0);
    auto page = home->currentPage();
    if (!loaded || !page || page->bodyList()->empty()) {
        std::fprintf(stderr, "feed_bench: the first page did not arrive\n");
        return 1;
    }
    std::printf("feed cold start: first feed frame after %.1f ms (target <= 300 ms); store open %.1f ms, pager on "
                "screen %.1f ms\n",
                firstFrameMs, storeMs, screenMs);

    // ---- a fling through 200 rows with pictures ----
    HomeList rows;
    const auto& firstPage = *page->bodyList();
    while (rows.size() < 200)
        rows.push_back(firstPage[rows.size() % firstPage.size()]);
    page->setBodyList(std::make_shared<const HomeList>(std::move(rows)));
    auto table = page->tableView();
    host->window()->layoutIfNeeded();
    const double end = table->maximumContentOffset().y;
    // once through, a screen at a time, to fetch and decode the pictures
    for (double y = 0; y <= end + 1; y += table->bounds().height() / 2) {
        table->setContentOffset(ui::Point{0, std::min(y, end)});
        host->window()->layoutIfNeeded();
        base::RunLoop::main().runFor(0.05);
    }
    base::RunLoop::main().runFor(0.5);
    table->setContentOffset(ui::Point{0, 0});
    host->window()->layoutIfNeeded();
    // the measured fling: 20 points a frame, 2400 points a second at 120 frames a second
    std::vector<double> frames;
    for (double y = 0; y <= end; y += 20) {
        const auto f0 = Clock::now();
        table->setContentOffset(ui::Point{0, y});
        host->window()->layoutIfNeeded();
        auto image = renderer.render(*host->window(), profile.scale);
        frames.push_back(msSince(f0));
        base::RunLoop::main().drain();
    }
    std::printf(
        "feed fling: %zu frames through %d rows (%s): median %.2f ms (target <= 2 ms), 90th %.2f ms, worst %.2f ms\n",
        frames.size(), table->numberOfRowsInSection(0),
        options.mediaDir.empty() ? "placeholders only" : "with pictures", percentile(frames, 0.5),
        percentile(frames, 0.9), percentile(frames, 1));
    std::printf("feed fling: %zu rows made for %d\n", table->cellsCreated(), table->numberOfRowsInSection(0));

    // ---- a pull-down answered with 5,000 items ----
    {
        std::string body = "{\"bodyList\":[";
        for (int i = 0; i < 5000; ++i) {
            body += (i ? "," : "");
            body += "{\"infoId\":\"big" + std::to_string(i) + "\",\"itemId\":\"" + std::to_string(900000 + i)
                + "\",\"title\":\"五千条的列表 第" + std::to_string(i)
                + "条 一个足够长的标题让它换行\",\"memberType\":\"video\",\"updateDate\":\"2023-11-14 10:00:00\","
                  "\"memberItem\":{\"guid\":\"big-guid-"
                + std::to_string(i) + "\",\"duration\":\"60\"}}";
        }
        body += "],\"header\":[]}";
        server.setFault(sandbox::rolePath(sandbox::Role::Api, "api/homePageList"), sandbox::Fault{.body = body});
        home->requestHomeDataWith(1);
        // the loop as the window runs it: what is ready runs (a drain: the time the loop is
        // held), then the window would draw and wait for more
        double longest = 0;
        int turns = 0;
        const auto s0 = Clock::now();
        while (msSince(s0) < 60000) {
            const auto turn = Clock::now();
            if (base::RunLoop::main().drain() > 0)
                ++turns;
            longest = std::max(longest, msSince(turn));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            auto shown = home->currentPage();
            if (shown && shown->bodyList() && shown->bodyList()->size() >= 1000)
                break;
        }
        host->window()->layoutIfNeeded();
        auto image = renderer.render(*host->window(), profile.scale);
        auto shown = home->currentPage();
        std::printf("feed 5,000 items: %zu rows after %.0f ms in %d turns of the loop; longest main-loop stall %.1f "
                    "ms (target <= 50 ms)\n",
                    shown && shown->bodyList() ? shown->bodyList()->size() : size_t(0), msSince(s0), turns, longest);
        server.clearFaults();
    }

    home.reset();
    nav.reset();
    host.reset();
    store.reset();
    store::Store::closeDefault();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
