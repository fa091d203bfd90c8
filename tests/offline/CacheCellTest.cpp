// The offline cache row: finished, unfinished and folder rows against the engine's state
// and the network policy, the sizes texts, the ring and the updates during a download.
#include "app/foundation/TZLabel.h"
#include "app/model/DownloadManagerContext.h"
#include "app/offline/OVCacheCell.h"
#include "app/offline/OVProgressRingView.h"
#include "app/offline/QDDownloadManager.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/offline/OfflineScreensTest.h"

namespace {

// Each test gets a fresh manager installed as the current one and WiFi status; TearDown empties
// the running slot before dropping the manager and the context.
class CacheCellTest : public OfflineScreensTest {
protected:
    void SetUp() override
    {
        OfflineScreensTest::SetUp();
        manager = std::make_shared<QDDownloadManager>();
        DownloadManagerContext::setCurrent(manager);
        app->networkStatus = net::Reachability::ReachableViaWiFi;
    }
    void TearDown() override
    {
        manager->downloadArray.clear();
        DownloadManagerContext::setCurrent(nullptr);
        manager.reset();
        OfflineScreensTest::TearDown();
    }

    // By default 5 MiB done of 10 MiB, so progress 0.5 and "5.0M/10.0M"; a zero total gives
    // progress 0 instead of dividing by zero. Every row is saved before it is returned.
    std::shared_ptr<OVSccVideoInfo> cacheRow(const std::string& guid, int state, bool isFM = false,
                                             int64_t done = 5 << 20, int64_t total = 10 << 20)
    {
        auto r = row(3, guid, isFM, "", "125");
        r->setDownloadState(state);
        r->setDownLoadLength(done);
        r->setTotalLength(total);
        r->setProgress(total > 0 ? double(done) / double(total) : 0);
        OrvelDB::save();
        return r;
    }

    // Something of the kind is downloading (the engine's running slot).
    void running(const std::shared_ptr<OVSccVideoInfo>& r) { manager->downloadArray = {r}; }

    std::shared_ptr<QDDownloadManager> manager;
    const ui::Color grey = ui::Color::rgba255(153, 153, 153);
    const ui::Color warn = ui::Color::rgba255(245, 67, 67);
};

TEST_F(CacheCellTest, RowBinds)
{
    // One expected binding per state code, engine state and network.
    struct Case {
        int state;
        bool engineRunning;
        bool mobileWithoutPermission;
        const char* text;
        bool warned;
        const char* icon; // nullptr: no icon shown
        bool ring;
    };
    // Read down the table: on mobile status every unfinished state shows the WiFi text in the
    // warning color with the pause icon; with another row running, state 0 waits and state 1 shows
    // the ring with no icon; with nothing running, every unfinished state shows the pause text.
    // State 3 shows the total size on either network.
    const Case cases[] = {
        {0, false, false, "暂停缓存", false, "mine_cache_pause", false},
        {0, true, false, "等待缓存", false, "mine_cache_waiting", false},
        {0, true, true, "将在WiFi下缓存", true, "mine_cache_pause", false},
        {1, false, false, "暂停缓存", false, "mine_cache_pause", false},
        {1, true, false, "正在缓存", false, nullptr, true},
        {1, false, true, "将在WiFi下缓存", true, "mine_cache_pause", false},
        {2, false, false, "暂停缓存", false, "mine_cache_pause", false},
        {2, true, false, "暂停缓存", false, "mine_cache_pause", false},
        {2, true, true, "将在WiFi下缓存", true, "mine_cache_pause", false},
        {3, false, false, "10.0M", false, nullptr, false},
        {3, true, true, "10.0M", false, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state) + (c.engineRunning ? " running" : " idle")
                     + (c.mobileWithoutPermission ? " mobile" : ""));
        // "other" fills the running slot when engineRunning is set; both rows are deleted at the
        // end of each case so the next one starts empty.
        auto other = cacheRow("other", 1);
        auto r = cacheRow("r", c.state);
        manager->downloadArray.clear();
        if (c.engineRunning)
            running(other);
        app->networkStatus =
            c.mobileWithoutPermission ? net::Reachability::ReachableViaWWAN : net::Reachability::ReachableViaWiFi;
        OVCacheCell cell;
        cell.setIsFM(false);
        cell.setCellType(c.state == 3 ? OVCacheCell::Finished : OVCacheCell::Downloading);
        cell.setIsEdited(false);
        cell.configureCellInfo(r);
        EXPECT_EQ(cell.descLabel()->text(), c.text);
        EXPECT_EQ(cell.descLabel()->textColor(), c.warned ? warn : grey);
        EXPECT_EQ(cell.sscTitleLabel()->text(), r->title());
        if (c.icon) {
            EXPECT_FALSE(cell.stateImgView()->isHidden());
            EXPECT_EQ(cell.stateImgView()->image(), ui::Image::named(c.icon));
        } else {
            EXPECT_TRUE(cell.stateImgView()->isHidden());
        }
        EXPECT_EQ(!cell.progressView()->isHidden(), c.ring);
        if (c.state == 3) {
            EXPECT_FALSE(cell.videoTimeLabel()->isHidden());
            // Built from the "125" given to row(): 125 s is 2 min 5 s.
            EXPECT_EQ(cell.videoTimeLabel()->text(), "02:05");
            EXPECT_TRUE(cell.progressLabel()->isHidden());
            EXPECT_TRUE(cell.bgView()->isHidden());
        } else {
            EXPECT_EQ(cell.progressLabel()->text(), "5.0M/10.0M");
            EXPECT_FALSE(cell.progressLabel()->isHidden());
            EXPECT_FALSE(cell.bgView()->isHidden());
        }
        if (c.ring) {
            // 5 MiB of 10 MiB gives 0.5.
            EXPECT_DOUBLE_EQ(cell.progressView()->progress(), 0.5);
        }
        OVSccVideoInfo::deleteAllCacheVideoInfos(false);
    }
}

TEST_F(CacheCellTest, SizeTexts)
{
    // Sizes stay in MiB with one decimal even past a GiB: 1 << 30 bytes is 1024 MiB, "1024.0M".
    EXPECT_EQ(OVCacheCell::getDownLoadInfolengthString(0), "0.0M");
    EXPECT_EQ(OVCacheCell::getDownLoadInfolengthString(int64_t(1536) << 20), "1536.0M");
    EXPECT_EQ(OVCacheCell::getDownLoadInfolengthString(int64_t(1) << 30), "1024.0M");
    // an unknown size: "0.0M" and an empty ring
    auto r = cacheRow("z", 1, false, 0, 0);
    running(r);
    OVCacheCell cell;
    cell.setCellType(OVCacheCell::Downloading);
    cell.configureCellInfo(r);
    EXPECT_EQ(cell.progressLabel()->text(), "0.0M/0.0M");
    EXPECT_DOUBLE_EQ(cell.progressView()->progress(), 0);
}

TEST_F(CacheCellTest, FolderRow)
{
    auto v1 = cacheRow("v1", 2);
    v1->setProgress(0.25);
    auto rows = std::make_shared<OVSccVideoInfoList>(OVSccVideoInfoList{v1, cacheRow("v2", 2), cacheRow("v3", 2)});
    OVCacheCell cell;
    cell.setIsFM(false);
    cell.setCellType(OVCacheCell::Folder);
    cell.setNetSpeed("120KB/s");

    // idle
    cell.configureCellInfo(rows);
    // The title counts the three rows passed in.
    EXPECT_EQ(cell.sscTitleLabel()->text(), "正在缓存(3)");
    EXPECT_EQ(cell.descLabel()->text(), "已暂停");
    EXPECT_EQ(cell.descLabel()->textColor(), warn);
    EXPECT_FALSE(cell.descLabel()->isHidden());
    EXPECT_TRUE(cell.subLabel()->isHidden());
    EXPECT_TRUE(cell.progressLabel()->isHidden());
    EXPECT_FALSE(cell.progressView()->isHidden());
    EXPECT_DOUBLE_EQ(cell.progressView()->progress(), 0.25);
    EXPECT_EQ(cell.videoImgView()->image(), ui::Image::named("mine_cache_finder"));
    EXPECT_EQ(cell.cellRows(), rows);

    // an audio programme downloads: only paused videos remain, then one waits
    auto audio = cacheRow("a1", 1, true);
    running(audio);
    cell.configureCellInfo(rows);
    EXPECT_EQ(cell.descLabel()->text(), "暂停缓存");
    EXPECT_TRUE(cell.progressLabel()->isHidden());
    // v4 is not in rows, yet once saved the folder shows its waiting text and its 0.75 progress.
    auto waiting = cacheRow("v4", 0);
    waiting->setProgress(0.75);
    cell.configureCellInfo(rows);
    EXPECT_EQ(cell.descLabel()->text(), "等待缓存");
    EXPECT_DOUBLE_EQ(cell.progressView()->progress(), 0.75);
    // While no video runs, the ring ignores updateProgressView and keeps 0.75.
    cell.updateProgressView(0.1);
    EXPECT_DOUBLE_EQ(cell.progressView()->progress(), 0.75);

    // a video downloads: its title, the speed and the ring
    auto current = cacheRow("v5", 1);
    running(current);
    cell.configureCellInfo(rows);
    EXPECT_TRUE(cell.descLabel()->isHidden());
    EXPECT_FALSE(cell.subLabel()->isHidden());
    EXPECT_EQ(cell.subLabel()->text(), current->title());
    EXPECT_FALSE(cell.progressLabel()->isHidden());
    EXPECT_EQ(cell.progressLabel()->text(), "120KB/s");
    // With a video running, the ring follows updateProgressView and the label follows setNetSpeed.
    cell.updateProgressView(0.6);
    EXPECT_DOUBLE_EQ(cell.progressView()->progress(), 0.6);
    cell.setNetSpeed("1.2MB/s");
    EXPECT_EQ(cell.progressLabel()->text(), "1.2MB/s");
    // the row update does nothing in the folder row
    cell.updateCachingCell();
    EXPECT_EQ(cell.progressLabel()->text(), "1.2MB/s");
}

TEST_F(CacheCellTest, DownloadingRowUpdates)
{
    auto r = cacheRow("r", 1);
    running(r);
    OVCacheCell cell;
    cell.setCellType(OVCacheCell::Downloading);
    cell.configureCellInfo(r);
    // 8 MiB of 10 MiB gives "8.0M/10.0M" and 0.8.
    r->setDownLoadLength(8 << 20);
    r->setProgress(0.8);
    cell.updateCachingCell();
    EXPECT_EQ(cell.progressLabel()->text(), "8.0M/10.0M");
    EXPECT_DOUBLE_EQ(cell.progressView()->progress(), 0.8);
    // The finish animation counter is still 0 at 0.8 and reaches 1 once progress is 1.
    EXPECT_EQ(cell.progressView()->finishAnimations(), 0);
    r->setProgress(1);
    cell.updateCachingCell();
    EXPECT_EQ(cell.progressView()->finishAnimations(), 1);
    // the ring lies over the veil, the icon over the ring
    const auto& views = cell.contentView()->subviews();
    // Position in the subviews list: a higher index is drawn above, so the order is thumbnail,
    // veil, ring, state icon.
    auto at = [&](const std::shared_ptr<ui::View>& v) {
        return std::find(views.begin(), views.end(), v) - views.begin();
    };
    EXPECT_LT(at(cell.videoImgView()), at(cell.bgView()));
    EXPECT_LT(at(cell.bgView()), at(cell.progressView()));
    EXPECT_LT(at(cell.progressView()), at(cell.stateImgView()));
}

} // namespace
