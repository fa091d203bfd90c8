// Saving a page of 20 feed items of a "column" channel through the feed model, with
// short titles and with titles of 10 KB and 1 MB, on a 750 x 1334 phone with the
// platform's own text measurer. Each saved row gets its title's line count and keeps a
// bounded start of its title, so a long title should cost about what a short one does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/foundation/AppState.h"
#include "platform/base/Json.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OrvelDB.h"
#include "platform/base/AppHome.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Value.h"
#include "platform/store/Store.h"

namespace {

// A fresh app home with the store open, removed at the end.
struct Home {
    Home()
    {
        root = std::filesystem::temp_directory_path() / ("lanyu-model-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        base::AppHome::setRoot(root.string());
        base::DeviceProfile profile = *base::DeviceProfile::named("750x1334");
        base::DeviceProfile::setCurrent(profile);
        state = std::make_shared<AppState>();
        state->autoLayoutSize = std::make_shared<OrvelLayoutSize>(profile);
        AppState::setCurrent(state);
        std::string error;
        store = OrvelDB::open(&error);
    }
    ~Home()
    {
        store.reset();
        store::Store::closeDefault();
        AppState::setCurrent(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root;
    std::shared_ptr<AppState> state;
    std::shared_ptr<store::Store> store;
};

// Titles of about `titleBytes` bytes: Chinese text with spaces and Latin words.
base::Value page(int first, size_t titleBytes)
{
    const std::string piece = "城市夜跑路线推荐 five riverside paths ";
    base::Value items = base::Value::array();
    for (int i = first; i < first + 20; ++i) {
        std::string title = std::to_string(i) + " ";
        while (title.size() < titleBytes)
            title += piece;
        std::string id = std::to_string(i);
        items.push_back(base::Value{{"infoId", id},
                                    {"itemId", "i" + id},
                                    {"title", title},
                                    {"memberType", "video"},
                                    {"showType", "standard"},
                                    {"memberItem", {{"guid", "g" + id}}}});
    }
    return items;
}

void BM_SaveFeedPage(benchmark::State& s)
{
    Home home;
    if (!home.store) {
        s.SkipWithError("the store did not open");
        return;
    }
    const size_t titleBytes = static_cast<size_t>(s.range(0));
    int first = 0;
    base::Value items;
    for (auto _ : s) {
        s.PauseTiming();
        // the last page's reply is let go while the clock stands, as the reply is not the save's
        items = page(first, titleBytes);
        first += 20;
        s.ResumeTiming();
        // a newer page: replaces the channel's rows, each with its title line count
        auto rows = OVHomeInfo::saveOtherInfo(items, 1, "20", "column", false);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_SaveFeedPage)->ArgName("titleBytes")->Arg(30)->Arg(10 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
