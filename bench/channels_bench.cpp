// A drag in the home channel editor on a 1242x2208 phone: a tile of a 30-tile own grid is
// picked up, then the finger passes over 200 slots (near and far ones), each step asking the
// grid's hit test and sliding the tiles between. Target: under 1 ms a move (per_move).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/channels/ChannelsGallery.h"
#include "app/channels/OVChannelOrderView.h"
#include "app/model/ModelInstall.h"
#include "app/model/OrvelDB.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/RunLoop.h"
#include "platform/store/Store.h"
#include "platform/ui/Screen.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

constexpr int kTiles = 30;
constexpr int kMoves = 200;

struct Scene {
    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<OVChannelOrderView> view;
};

Scene& scene()
{
    static Scene& s = *new Scene([] {
        Scene sc;
        base::RunLoop::main().bindToCurrentThread();
        // the hold and the flights run on a manual clock: the bench waits for nothing
        base::Clock::setCurrent(std::make_shared<base::ManualClock>());
        const base::DeviceProfile profile = *base::DeviceProfile::named("1242x2208");
        base::DeviceProfile::setCurrent(profile);
        installModel();
        std::string error;
        if (!ChannelsGallery::prepare(&error))
            std::fprintf(stderr, "channels_bench: no store: %s\n", error.c_str());
        sc.host = std::make_unique<ui::HeadlessHost>(profile);
        OVChannelInfoList own;
        for (int i = 0; i < kTiles; ++i) {
            auto row = OrvelDB::context().create<OVChannelInfo>(OVChannelInfo::kEntityName);
            row->setChannelId("b" + std::to_string(i));
            row->setChannelName("频道" + std::to_string(i));
            own.push_back(row);
        }
        const ui::Rect screen = ui::Screen::main().bounds();
        sc.view = OVChannelOrderView::initWithFrame(ui::Rect(0, 64, screen.width(), screen.height() - 64), own,
                                                    ChannelsGallery::sampleRecommendedChannels());
        sc.host->setRootView(sc.view);
        sc.host->settle();
        return sc;
    }());
    return s;
}

// The window point of a slot's middle.
ui::Point slotPoint(OVChannelOrderView& view, int index)
{
    auto grid = view.orderContainerView();
    const ui::Rect slot = grid->framesArray.at(size_t(index));
    return grid->convertPointTo(ui::Point{slot.midX(), slot.midY()}, nullptr);
}

void BM_DragOverOwnGrid(benchmark::State& state)
{
    Scene& sc = scene();
    OVChannelOrderView& view = *sc.view;
    ui::Point last;
    for (auto _ : state) {
        state.PauseTiming();
        // the finger held on tile 1 until the tile is picked up
        sc.host->touchDown(slotPoint(view, 1));
        sc.host->advance(0.6);
        state.ResumeTiming();
        for (int k = 1; k <= kMoves; ++k) {
            // mostly the next slot, every fifth step a far one
            const int target = k % 5 == 0 ? 1 + (k * 11) % (kTiles - 1) : 1 + k % (kTiles - 1);
            last = slotPoint(view, target);
            sc.host->touchMove(last);
        }
        state.PauseTiming();
        // the put-down flies, the slides' completions run
        sc.host->touchUp(last);
        sc.host->advance(1.0);
        state.ResumeTiming();
    }
    if (view.fromTag() != 0)
        state.SkipWithError("the tile was not put down");
    // the time of one move
    state.counters["per_move"] =
        benchmark::Counter(double(kMoves), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DragOverOwnGrid)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // the views go before the store closes and the statics go
    Scene& sc = scene();
    sc.view.reset();
    sc.host.reset();
    store::Store::closeDefault();
    return 0;
}
