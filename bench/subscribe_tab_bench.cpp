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
#include <cstdio>
#include <memory>
#include <vector>

#include "app/api/CommonNetwork.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/shell/OVNavController.h"
#include "app/wemedia/OVSubscribeViewController.h"
#include "bench/BenchApp.h"
#include "platform/ui/host/HeadlessHost.h"

using namespace benchapp;

namespace {

bool filled(const SubscribeList& list)
{
    return !list.empty() && !list.front().isMarker();
}

} // namespace

int main()
{
    BenchApp bench("subscribe_tab_bench", "subscribe-bench");
    if (!bench.startSandbox() || !bench.startApp())
        return 1;
    const base::DeviceProfile& profile = bench.profile;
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
    const std::vector<double> frames = flingFrames(*table, *host->window(), renderer, profile.scale);
    int rows = 0;
    for (int s = 0; s < 3; ++s)
        rows += table->numberOfRowsInSection(s);
    std::printf("subscribe tab fling: %zu frames through %d rows in 3 sections (%s): median %.2f ms (target <= 2 ms), "
                "90th %.2f ms, worst %.2f ms; %zu rows made\n",
                frames.size(), rows, bench.withPictures() ? "with pictures" : "placeholders only",
                percentile(frames, 0.5), percentile(frames, 0.9), percentile(frames, 1), table->cellsCreated());

    tab.reset();
    nav.reset();
    blank.reset();
    host.reset();
    return 0;
}
