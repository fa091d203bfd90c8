// Measuring the image loader's disk cache (Library/Caches/ImageLoader) the way the settings
// screen's cache row does: 20,000 files of 256 MB in all, walked off the main thread, the
// size handed back to the main run loop. Reports the walk's time and the longest the main
// loop went without a turn while the walk ran (target: under 300 ms, no stall over 16 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "app/mine/OVSettingViewController.h"
#include "platform/base/AppHome.h"
#include "platform/base/Dispatch.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/ImageCache.h"

namespace {

constexpr int kFiles = 20000;
constexpr uint64_t kTotalBytes = 256ull << 20;

// A fresh app home whose image cache holds the files, removed at the end.
struct Home {
    Home()
    {
        root = std::filesystem::temp_directory_path() / ("lanyu-mine-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        base::AppHome::setRoot(root.string());
        base::RunLoop::main().bindToCurrentThread();
        const std::string folder = ui::ImageCache::shared()->folder();
        std::filesystem::create_directories(folder);
        const std::string bytes(kTotalBytes / kFiles, 'x');
        for (int i = 0; i < kFiles; ++i)
            std::ofstream(folder + "/" + std::to_string(i), std::ios::binary) << bytes;
    }
    ~Home()
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root;
};

Home& home()
{
    static Home h;
    return h;
}

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The walk alone, on the calling thread.
void BM_WalkImageCache(benchmark::State& state)
{
    home();
    auto cache = ui::ImageCache::shared();
    uint64_t bytes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = cache->diskSize());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["files"] = static_cast<double>(cache->diskCount());
}
BENCHMARK(BM_WalkImageCache)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The walk off the main thread with the result handed to the main loop, while the main loop
// keeps turning every millisecond: the time until the size arrives, and the longest turn.
void BM_MeasureOffMainThread(benchmark::State& state)
{
    home();
    auto cache = ui::ImageCache::shared();
    double longestTurn = 0;
    double untilResult = 0;
    for (auto _ : state) {
        std::atomic<bool> arrived = false;
        uint64_t bytes = 0;
        const auto start = Clock::now();
        base::dispatch::global([cache, &arrived, &bytes] {
            const uint64_t measured = cache->diskSize();
            base::dispatch::main([&arrived, &bytes, measured] {
                bytes = measured;
                arrived = true;
            });
        });
        auto turn = Clock::now();
        while (!arrived) {
            base::RunLoop::main().drain();
            longestTurn = std::max(longestTurn, msSince(turn));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            turn = Clock::now();
        }
        untilResult = std::max(untilResult, msSince(start));
        benchmark::DoNotOptimize(bytes);
        benchmark::DoNotOptimize(OVSettingViewController::cacheSizeText(bytes));
    }
    state.counters["until_result_ms"] = untilResult;
    state.counters["longest_main_turn_ms"] = longestTurn;
}
BENCHMARK(BM_MeasureOffMainThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
