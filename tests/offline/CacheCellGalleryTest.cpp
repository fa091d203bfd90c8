// The offline cache rows drawn on both phones for a look by eye: the folder row with the
// speed and ring, then a finished, a running, a waiting, a paused and a held row, for videos
// and audio.
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/DownloadManagerContext.h"
#include "app/offline/OVCacheCell.h"
#include "app/offline/QDDownloadManager.h"
#include "platform/ui/Renderer.h"
#include "tests/offline/OfflineScreensTest.h"

namespace {

using CacheCellGalleryTest = OfflineScreensTest;

TEST_F(CacheCellGalleryTest, RowsOnBothPhones)
{
    // Real text measurement, so titles in the snapshots wrap and truncate as drawn.
    ui::ScopedTextMeasurer realText(ui::TextMeasurer::pango());
    auto manager = std::make_shared<QDDownloadManager>();
    // The cells read this manager's running slot; it is unset again at the end.
    DownloadManagerContext::setCurrent(manager);
    for (const std::string mode : {"750x1334", "1242x2208"}) {
        for (bool audio : {false, true}) {
            onPhone(mode);
            // Every row is 48 MiB (48 << 20 = 50331648 bytes) in total, with progress done /
            // total: 30 MiB running gives 0.625, 12 MiB paused 0.25, 48 MiB finished 1.
            auto make = [&](const std::string& guid, int state, int64_t done) {
                auto r = row(3, guid, audio, "", "754");
                r->setTitle(audio ? "晚间电台：城市里的声音 " + guid : "海边小城的清晨：渔船归港与早市 " + guid);
                r->setDownloadState(state);
                r->setDownLoadLength(done);
                r->setTotalLength(int64_t(48) << 20);
                r->setProgress(double(done) / double(int64_t(48) << 20));
                return r;
            };
            auto runningRow = make("running", 1, int64_t(30) << 20);
            auto rows = std::make_shared<OVSccVideoInfoList>(
                OVSccVideoInfoList{runningRow, make("waiting", 0, 0), make("paused", 2, int64_t(12) << 20)});
            auto finished = make("finished", 3, int64_t(48) << 20);
            // Only runningRow takes the running slot, so the waiting and paused rows are drawn in
            // their idle states.
            manager->downloadArray = {runningRow};
            const double width = base::DeviceProfile::current().pointWidth;
            const double height = OrvelLayoutSize::sizeForKey(audio ? "Mine_scc_cellhg_FM" : "Mine_scc_cellhg");
            // Six rows high: the folder row, the finished row, three downloading rows and the held
            // row.
            auto page = std::make_shared<ui::View>(ui::Rect(0, 0, width, height * 6));
            page->setBackgroundColor(ui::Color::white());
            int index = 0;
            // index++ stacks each cell directly below the previous one.
            auto add = [&](unsigned long type, auto info) {
                auto cell = std::make_shared<OVCacheCell>();
                cell->setIsFM(audio);
                cell->setCellType(type);
                cell->setIsEdited(false);
                cell->configureCellInfo(info);
                if (type == OVCacheCell::Folder)
                    cell->setNetSpeed("356KB/s");
                cell->setFrame(ui::Rect(0, height * index++, width, height));
                page->addSubview(cell);
            };
            add(OVCacheCell::Folder, rows);
            add(OVCacheCell::Finished, finished);
            for (const auto& r : *rows)
                add(OVCacheCell::Downloading, r);
            // Only the extra copy of the paused row is configured under the mobile status, giving
            // the held look; WiFi is back before the next pass.
            app->networkStatus = net::Reachability::ReachableViaWWAN;
            add(OVCacheCell::Downloading, (*rows)[2]);
            app->networkStatus = net::Reachability::ReachableViaWiFi;
            page->layoutIfNeeded();
            const double scale = base::DeviceProfile::current().scale;
            // One file per kind and mode, such as "offline-cache-rows-audio-750x1334", drawn at
            // the device scale.
            EXPECT_TRUE(ui::snapshot(
                *page,
                testsupport::snapshotFile(std::string("offline-cache-rows-") + (audio ? "audio-" : "videos-") + mode),
                scale));
            // Cleared so the next pass starts with only its own running row.
            manager->downloadArray.clear();
        }
    }
    DownloadManagerContext::setCurrent(nullptr);
}

} // namespace
