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
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/home/OVHomeViewController.h"
#include "app/shell/OVNavController.h"
#include "bench/BenchApp.h"
#include "platform/ui/host/HeadlessHost.h"
#include "sandbox/Roles.h"

using namespace benchapp;

int main()
{
    BenchApp bench("feed_bench", "feed-bench");
    if (!bench.startSandbox())
        return 1;
    sandbox::Server& server = *bench.server;

    // ---- cold start to the first feed frame ----
    const auto t0 = Clock::now();
    if (!bench.startApp())
        return 1;
    const base::DeviceProfile& profile = bench.profile;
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
    const std::vector<double> frames = flingFrames(*table, *host->window(), renderer, profile.scale);
    std::printf(
        "feed fling: %zu frames through %d rows (%s): median %.2f ms (target <= 2 ms), 90th %.2f ms, worst %.2f ms\n",
        frames.size(), table->numberOfRowsInSection(0), bench.withPictures() ? "with pictures" : "placeholders only",
        percentile(frames, 0.5), percentile(frames, 0.9), percentile(frames, 1));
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
    return 0;
}
