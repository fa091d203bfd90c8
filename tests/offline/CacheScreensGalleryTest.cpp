// The offline cache and downloads-in-progress screens drawn on both phones for a look by
// eye: the folder row with its speed and ring over finished rows, the running, waiting,
// paused and held rows, edit mode and the empty states, for videos and audio.
#include "app/offline/OVSegmentControlView.h"
#include "platform/ui/Renderer.h"
#include "tests/offline/CacheScreenTest.h"

namespace {

using CacheScreensGalleryTest = CacheScreenTest;

TEST_F(CacheScreensGalleryTest, BothScreensOnBothPhones)
{
    // Real text layout for the pictures, only for this test's scope.
    ui::ScopedTextMeasurer realText(ui::TextMeasurer::pango());
    // Every row is 48 MiB long.
    const int64_t size = int64_t(48) << 20;
    auto make = [&](const std::string& guid, int64_t state, bool audio, int64_t done, const std::string& title) {
        auto r = cacheRow(guid, state, audio);
        r->setTitle(title);
        r->setDuration(audio ? "1800" : "754");
        r->setTotalLength(size);
        r->setDownLoadLength(done);
        // Progress is done over size: 30 MiB of 48 MiB gives 0.625.
        r->setProgress(double(done) / double(size));
        OrvelDB::save();
        return r;
    };
    // Indexed by the audio flag: 0 holds the video row, 1 the audio row.
    std::shared_ptr<OVSccVideoInfo> runningRows[2];
    for (bool audio : {false, true}) {
        const std::string t = audio ? "晚间电台：城市里的声音 第" : "海边小城的清晨：渔船归港与早市 第";
        // States used here: 3 finished, 1 downloading, 0 waiting, 2 paused.
        make(audio ? "fa1" : "fv1", 3, audio, size, t + "1集");
        make(audio ? "fa2" : "fv2", 3, audio, size, t + "2集");
        runningRows[audio] = make(audio ? "ra" : "rv", 1, audio, int64_t(30) << 20, t + "3集");
        make(audio ? "wa" : "wv", 0, audio, 0, t + "4集");
        make(audio ? "pa" : "pv", 2, audio, int64_t(12) << 20, t + "5集");
    }
    // Each phone and each kind gets a fresh host and navigation stack from onPhone.
    for (const std::string mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        for (bool audio : {false, true}) {
            onPhone(mode);
            const std::string kind = audio ? "audio-" : "videos-";
            const double scale = base::DeviceProfile::current().scale;
            auto shot = [&](const std::string& name) {
                settle();
                EXPECT_TRUE(ui::snapshot(*nav->view(), testsupport::snapshotFile("offline-" + name + "-" + kind + mode),
                                         scale));
            };
            // The engine's list holds only this kind's running row, which the folder row shows.
            manager->downloadArray = {runningRows[audio]};
            openCache();
            // Segment 1 is the audio kind.
            if (audio)
                cache->segmentView()->setSelectIndex(1);
            settle();
            // two reports 0.5 s apart: 356 KB/s
            cache->downloadManager(*manager, double(int64_t(30) << 20), 0.62);
            advance(0.5);
            cache->downloadManager(*manager, double((int64_t(30) << 20) + 178 * 1024), 0.625);
            host->settle();
            EXPECT_TRUE(ui::snapshot(*nav->view(), testsupport::snapshotFile("offline-cache-" + kind + mode), scale));
            // Edit mode is entered, row 0 is chosen for the picture, and edit mode is left again.
            cache->editAction();
            cache->didSelectRowAtIndexPath(*cache->listTableView(), ui::IndexPath(0, 0));
            shot("cache-edit");
            cache->editAction();
            tapRow(*cache, 0);
            // The cast holds because TestCacheScreen pushes a TestCachingScreen.
            caching = std::dynamic_pointer_cast<TestCachingScreen>(nav->topViewController());
            ASSERT_TRUE(caching);
            shot("caching");
            caching->editAction();
            caching->didSelectRowAtIndexPath(*caching->listTableView(), ui::IndexPath(0, 1));
            shot("caching-edit");
            caching->editAction();
            // On mobile the rows are shown as held.
            netTo(1);
            caching->refreshCachingTableView();
            shot("caching-held");
            // Wi-Fi and an empty engine list are restored before the next round.
            netTo(2);
            manager->downloadArray.clear();
        }
    }
    // With every cache row gone, both screens show their empty states.
    OVSccVideoInfo::deleteAllCacheVideoInfos(false);
    for (const std::string mode : {"750x1334", "1242x2208"}) {
        onPhone(mode);
        const double scale = base::DeviceProfile::current().scale;
        openCache();
        EXPECT_TRUE(ui::snapshot(*nav->view(), testsupport::snapshotFile("offline-cache-empty-" + mode), scale));
        openCaching();
        EXPECT_TRUE(ui::snapshot(*nav->view(), testsupport::snapshotFile("offline-caching-empty-" + mode), scale));
    }
}

} // namespace
