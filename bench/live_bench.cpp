// The live tab's recommendation list with 200 rows (two-line and one-line titles, every
// status, pictures from the placeholder) under the channel strip on the 1242x2208 phone,
// scrolled from the top to the end in steps of a 120 Hz fling: the time to lay out and draw
// each frame (mean, 95th percentile, worst), and the rows made for it. Target: under 8 ms a
// frame. Printed, not asserted.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/foundation/AppState.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/live/OVLiveChannelCollectView.h"
#include "app/live/OVLiveRecomTableView.h"
#include "app/model/ModelInstall.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVLiveRecommendInfo.h"
#include "app/model/OrvelDB.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormat.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/RunLoop.h"
#include "platform/store/Store.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "platform/ui/host/HeadlessHost.h"

int main()
{
    // mkdtemp replaces the trailing XXXXXX in place, so folder then holds the real directory that
    // LANYU_HOME points at and that the end of main removes.
    char folder[] = "/tmp/lanyu-live-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("live_bench: mkdtemp");
        return 1;
    }
    // The third argument 1 overwrites any LANYU_HOME already in the environment, so this run uses
    // only the new temporary folder.
    setenv("LANYU_HOME", folder, 1);
    // A manual clock, moved only by explicit calls, so the channel dates built from clock->now()
    // below all come from one fixed moment.
    auto clock = std::make_shared<base::ManualClock>();
    base::Clock::setCurrent(clock);
    base::RunLoop::main().bindToCurrentThread();
    const base::DeviceProfile profile = *base::DeviceProfile::named("1242x2208");
    base::DeviceProfile::setCurrent(profile);
    installModel();
    auto state = std::make_shared<AppState>();
    AppState::setCurrent(state);
    state->autoLayoutSize = std::make_shared<OrvelLayoutSize>(profile);
    std::string error;
    auto store = OrvelDB::open(&error);
    if (!store) {
        std::fprintf(stderr, "live_bench: no store: %s\n", error.c_str());
        return 1;
    }

    std::vector<std::shared_ptr<OVLiveRecommendInfo>> rows;
    const char* statuses[] = {"0", "1", "2", ""};
    // Row mix: i % 3 == 0 gives 67 two-line titles (0, 3, … 198), statuses cycle "0", "1", "2", ""
    // through i % 4, and dates run from two days before to two days after the clock's time through
    // i % 5 - 2.
    for (int i = 0; i < 200; ++i) {
        auto row = OrvelDB::context().create<OVLiveRecommendInfo>(OVLiveRecommendInfo::kEntityName);
        row->setItemId("lr" + std::to_string(i));
        row->setChannelName("澜屿资讯台");
        const bool two = i % 3 == 0;
        row->setTitle(two ? "特别节目：城市之光跨年夜大型直播晚会全程陪伴，与您一起迎接新年的到来 " + std::to_string(i)
                          : "早间新闻联播 " + std::to_string(i));
        row->setLines(two ? 2 : 1);
        row->setStatus(statuses[i % 4]);
        row->setChannelDate(base::formatDate(clock->now() + (i % 5 - 2) * 86400.0, "yyyy-MM-dd HH:mm:ss"));
        rows.push_back(row);
    }
    std::vector<std::shared_ptr<OVLiveChannelInfo>> channels;
    for (int i = 0; i < 6; ++i) {
        auto channel = OrvelDB::context().create<OVLiveChannelInfo>(OVLiveChannelInfo::kEntityName);
        channel->setChannelId("c" + std::to_string(i));
        channel->setCName(i % 2 ? "澜屿资讯台" : "澜屿国际财经频道");
        channels.push_back(channel);
    }

    ui::HeadlessHost host(profile);
    const double width = profile.pointWidth;
    const double playerHeight = OrvelLayoutSize::sizeForKey("BigVideoPicCell_pic_height");
    // The list is the screen height less two fixed bars and the player's height, so only part of
    // the 200 rows fits and the rest must be scrolled into view.
    auto list = OVLiveRecomTableView::initWithFrame(ui::Rect(0, 0, width, profile.pointHeight - 64 - 49 - playerHeight),
                                                    ui::TableViewStyle::Grouped, {});
    auto strip = OVLiveChannelCollectView::initOVLiveChannelCollectViewWithFrame(
        ui::Rect(0, 0, width, OrvelLayoutSize::sizeForKey("Live_channel_height")));
    strip->channelsArray = channels;
    strip->reloadData();
    // The strip gets its channels and reloads before it becomes the header, and the rows are set
    // before the list reloads, so the first layout sees both.
    list->setTableHeaderView(strip);
    list->setRecommendLiveInfos(rows);
    list->reloadData();
    host.setRootView(list);
    // A first layout before timing starts, so maximumContentOffset below reflects the real content
    // height.
    host.window()->layoutIfNeeded();

    ui::Renderer renderer;
    const double end = list->maximumContentOffset().y;
    const double step = 40; // points a frame: a brisk fling at 120 Hz
    std::vector<double> frames;
    // The offset walks from 0 in 40-point steps. If end is 10000, that gives 251 frames; if end is
    // not a multiple of 40, the last offset falls short of end.
    for (double y = 0; y <= end; y += step) {
        list->setContentOffset({0, y});
        // The timer starts after the offset changes, so each frame's time covers only layout and
        // rendering.
        const auto t0 = std::chrono::steady_clock::now();
        host.window()->layoutIfNeeded();
        auto picture = renderer.render(*host.window(), profile.scale);
        const auto t1 = std::chrono::steady_clock::now();
        frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        (void)picture;
    }
    // The first frame also loads the fonts and makes the first rows; it is shown apart.
    const double first = frames.empty() ? 0 : frames.front();
    // Every frame except the first is kept. With a single frame the range is empty, so mean, p95
    // and worst all print 0.
    std::vector<double> sorted(frames.size() > 1 ? frames.begin() + 1 : frames.end(), frames.end());
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double f : sorted)
        sum += f;
    const double mean = sorted.empty() ? 0 : sum / static_cast<double>(sorted.size());
    // The 95th percentile is read by index. With 250 sorted frames, 250 * 95 / 100 = 237.
    const double p95 = sorted.empty() ? 0 : sorted[sorted.size() * 95 / 100];
    const double worst = sorted.empty() ? 0 : sorted.back();
    std::printf("live_bench list: %zu frames over 200 rows (%.0f points): first %.2f ms, then mean %.2f ms, "
                "p95 %.2f ms, worst %.2f ms a frame (target < 8 ms)\n",
                frames.size(), end, first, mean, p95, worst);
    std::printf("live_bench list: %zu rows made for 200 records, %zu waiting for reuse\n", list->cellsCreated(),
                list->reuseQueueSize());

    // The view is detached from the host before the list is released, and the store handle is
    // dropped before the default store is closed.
    host.setRootView(nullptr);
    list.reset();
    strip.reset();
    rows.clear();
    channels.clear();
    store.reset();
    store::Store::closeDefault();
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing, so the
    // bench still ends with 0.
    std::filesystem::remove_all(folder, ec);
    return 0;
}
