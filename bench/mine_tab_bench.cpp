// The user's own tab in the headless host at scale 2 (750x1334), offline and signed out, with
// 200 history rows (100 video, 100 audio), 200 favourite rows (the same) and 2,000 offline
// cache rows stored:
//  - an appearance: from the tab's viewWillAppear (the counters counted in the store) through
//    the layout of the window with the table's rows, repeated after a push and pop; median
//    and worst of the runs, also with the frame drawn;
//  - for comparison, the three counts taken by fetching every row as the list screens do.
// Target: an appearance under 20 ms. Printed, not asserted.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchApp.h"

#include "app/mine/OVMineHeadView.h"
#include "app/mine/OVMineViewController.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/shell/OVNavController.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

using benchapp::Clock;
using benchapp::msSince;
using benchapp::percentile;

void addRows(int16_t sccType, bool isFM, int n)
{
    for (int i = 0; i < n; ++i) {
        auto row = OrvelDB::context().create<OVSccVideoInfo>(OVSccVideoInfo::kEntityName);
        row->setGuid(std::to_string(sccType) + (isFM ? "a" : "v") + std::to_string(i));
        row->setSccType(sccType);
        row->setIsFM(isFM);
        row->setTitle("第" + std::to_string(i) + "期");
        row->setDownloadState(static_cast<int16_t>(i % 4));
    }
}

} // namespace

int main()
{
    benchapp::BenchApp app("mine_tab_bench", "mine-tab-bench");
    if (!app.startSandbox() || !app.startApp())
        return 1;
    const base::DeviceProfile& profile = app.profile;
    // offline and under review: nothing is asked of a server, only the store is read
    net::Reachability::setOverride(net::Reachability::NotReachable);
    app.state->isRealInReview = true;
    addRows(1, false, 100);
    addRows(1, true, 100);
    addRows(2, false, 100);
    addRows(2, true, 100);
    addRows(3, false, 1800);
    addRows(3, true, 200);
    OrvelDB::save();

    auto host = std::make_unique<ui::HeadlessHost>(profile);
    ui::Renderer renderer;
    auto blank = ui::ViewController::make<ui::ViewController>();
    host->window()->setRootViewController(std::make_shared<OVNavController>(blank));
    host->settle();
    renderer.render(*host->window(), profile.scale);

    // the first appearance, the view built with it
    const auto t0 = Clock::now();
    auto tab = ui::ViewController::make<OVMineViewController>();
    auto nav = std::make_shared<OVNavController>(tab);
    host->window()->setRootViewController(nav);
    host->window()->layoutIfNeeded();
    const double firstMs = msSince(t0);
    const auto& items = tab->classifyView->itemsArray;
    std::printf("counters: %s %s, %s %s, %s %s\n", items[0]->titleString().c_str(), items[0]->countString().c_str(),
                items[1]->titleString().c_str(), items[1]->countString().c_str(), items[2]->titleString().c_str(),
                items[2]->countString().c_str());
    if (items[0]->countString() != "200" || items[1]->countString() != "2000" || items[2]->countString() != "200") {
        std::fprintf(stderr, "mine_tab_bench: the counters are wrong\n");
        return 1;
    }

    // later appearances: leave for another screen, time the way back
    std::vector<double> appearances;
    std::vector<double> drawn;
    for (int run = 0; run < 30; ++run) {
        nav->pushViewController(ui::ViewController::make<ui::ViewController>(), false);
        host->window()->layoutIfNeeded();
        base::RunLoop::main().drain();
        const auto a0 = Clock::now();
        nav->popViewControllerAnimated(false);
        host->window()->layoutIfNeeded();
        appearances.push_back(msSince(a0));
        auto frame = renderer.render(*host->window(), profile.scale);
        drawn.push_back(msSince(a0));
        base::RunLoop::main().drain();
    }

    // the same counts by fetching the rows
    std::vector<double> fetched;
    for (int run = 0; run < 10; ++run) {
        const auto f0 = Clock::now();
        const size_t n = OVSccVideoInfo::getAllSeenSccInfos().size() + OVSccVideoInfo::getAllCollectSccInfos().size()
            + OVSccVideoInfo::getAllCacheSccInfos().size();
        fetched.push_back(msSince(f0));
        if (n != 2400)
            std::fprintf(stderr, "mine_tab_bench: fetched %zu rows\n", n);
    }
    std::vector<double> counted;
    for (int run = 0; run < 10; ++run) {
        const auto c0 = Clock::now();
        const size_t n = OVMineViewController::seenCount() + OVMineViewController::collectCount()
            + OVMineViewController::cacheCount();
        counted.push_back(msSince(c0));
        if (n != 2400)
            std::fprintf(stderr, "mine_tab_bench: counted %zu rows\n", n);
    }

    std::printf("user-centre tab, 200 history, 200 favourite and 2,000 cache rows: first appearance (view built) "
                "%.2f ms; appearance median %.2f ms (target < 20 ms), worst %.2f ms over %zu runs\n",
                firstMs, percentile(appearances, 0.5), percentile(appearances, 1), appearances.size());
    std::printf("appearance with its frame drawn: median %.2f ms, worst %.2f ms\n", percentile(drawn, 0.5),
                percentile(drawn, 1));
    std::printf("the three counts: counted in the store median %.2f ms; by fetching every row median %.2f ms\n",
                percentile(counted, 0.5), percentile(fetched, 0.5));

    tab.reset();
    nav.reset();
    blank.reset();
    host.reset();
    return 0;
}
