// A self-media account's page in the headless host at scale 2 (750x1334) against an
// in-process sandbox: from the tap's push of the page through its request of the newest
// videos and the header's picture, blurred, to the first frame that shows the rows and the
// blurred backdrop. The first opening starts with empty picture caches and an empty store;
// the next ones (other pages of the same account) find the picture in memory. The window is
// drawn once before, so the fonts' first loading is not counted.
// Target: <= 300 ms to the first frame. Printed, not asserted.
// The sandbox serves the pictures made by scripts/make-media (LANYU_MEDIA_CACHE, else
// ~/.cache/lanyu-media); without them the backdrop is the blurred placeholder.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/shell/OVNavController.h"
#include "app/wemedia/OVWeMediaHeadView.h"
#include "app/wemedia/OVWeMediaInfoViewController.h"
#include "bench/BenchApp.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/host/HeadlessHost.h"

using namespace benchapp;

int main()
{
    BenchApp bench("wemedia_home_bench", "wemedia-bench");
    if (!bench.startSandbox() || !bench.startApp())
        return 1;
    const base::DeviceProfile& profile = bench.profile;
    auto host = std::make_unique<ui::HeadlessHost>(profile);
    auto root = ui::ViewController::make<ui::ViewController>();
    auto nav = std::make_shared<OVNavController>(root);
    host->window()->setRootViewController(nav);
    host->settle();
    ui::Renderer renderer;
    auto placeholder = ui::Image::named("home_wemedia_default");
    // the process's own first costs (fonts, the renderer) are not the page's
    renderer.render(*host->window(), profile.scale);

    std::vector<double> openings;
    double firstRowsMs = 0;
    for (int round = 0; round < 6; ++round) {
        const auto t0 = Clock::now();
        auto page = ui::ViewController::make<OVWeMediaInfoViewController>();
        page->initWithWeMediaId("2001");
        nav->pushViewController(page, false);
        if (round == 0) {
            base::RunLoop::main().runUntil([&] { return page->weMediaBodyNewList.has_value(); }, 10);
            firstRowsMs = msSince(t0);
        }
        const bool ready = base::RunLoop::main().runUntil(
            [&] {
                return page->weMediaBodyNewList && page->weMediaHeadView
                    && page->weMediaHeadView->bgImageView->image() != placeholder;
            },
            10);
        host->window()->layoutIfNeeded();
        auto frame = renderer.render(*host->window(), profile.scale);
        const double ms = msSince(t0);
        if (!ready || !frame) {
            std::fprintf(stderr, "wemedia_home_bench: the page did not fill\n");
            return 1;
        }
        openings.push_back(ms);
        nav->popToRootViewControllerAnimated(false);
        base::RunLoop::main().runFor(0.05);
    }
    std::vector<double> warm(openings.begin() + 1, openings.end());
    std::sort(warm.begin(), warm.end());
    std::printf("self-media page: first frame with rows and the blurred backdrop after %.1f ms the first time "
                "(rows after %.1f ms), %.1f ms median and %.1f ms worst the next %zu times (target <= 300 ms; %s)\n",
                openings.front(), firstRowsMs, warm[warm.size() / 2], warm.back(), warm.size(),
                bench.withPictures() ? "with the account's picture" : "placeholder picture");

    root.reset();
    nav.reset();
    host.reset();
    return 0;
}
