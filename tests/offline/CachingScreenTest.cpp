// The downloads-in-progress screen against the engine and the sandbox: pausing and
// resuming by tap, start all and pause all, deleting by swipe, by choice and all at once,
// a download finishing under it, and the kind it opens on.
#include "app/offline/OVCachingControlView.h"
#include "app/offline/OVMineNoneView.h"
#include "app/offline/OVSccDeleteView.h"
#include "app/offline/OVSegmentControlView.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "tests/offline/CacheScreenTest.h"

namespace {

using CachingScreenTest = CacheScreenTest;

} // namespace

// A tap outside edit mode, by network, setting and the row's state.
TEST_F(CachingScreenTest, TapsPauseAndResume)
{
    struct Case {
        const char* name;
        int status;
        bool allowNetCache;
        int64_t state;
        // the row is the engine's running one (else another row runs, when `busy`)
        bool runs;
        bool busy;
        int64_t after;
        const char* banner;
        // the engine runs the tapped row afterwards
        bool runsAfter;
    };
    const Case cases[] = {
        {"no network", 0, true, 2, false, false, 2, "", false},
        {"mobile without the setting", 1, false, 2, false, false, 2, OVCachingViewController::kWifiOnlyMessage, false},
        {"waiting becomes paused", 2, false, 0, false, true, 2, "", false},
        {"paused is handed on and starts", 2, false, 2, false, false, 1, "", true},
        {"paused is handed on and waits", 2, false, 2, false, true, 0, "", false},
        {"running is paused", 2, false, 1, true, false, 2, "", false},
        {"left downloading, not running", 2, false, 1, false, true, 2, "", false},
        {"mobile with the setting", 1, true, 2, false, false, 1, "", true},
    };
    fault("big/*", throttled(64 * 1024));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = std::to_string(n++);
        auto r = cacheRow("r" + id, c.state);
        std::shared_ptr<OVSccVideoInfo> other;
        if (c.busy) {
            // younger than the tapped row, so listed after it
            other = cacheRow("o" + id, OVSccVideoInfo::kWaiting);
            running(other);
        }
        if (c.runs)
            running(r);
        netTo(c.status);
        base::Settings::standard().setBool("allowNetCache", c.allowNetCache);
        openCaching();
        ui::TopMessage::reset();
        tapRow(*caching, 0);
        EXPECT_EQ(r->downloadState(), c.after);
        EXPECT_EQ(banner(), c.banner);
        if (c.runsAfter) {
            EXPECT_TRUE(waitRunning(r));
        } else {
            EXPECT_FALSE(QDDownloadManager::isDownloadingVideo(r));
        }
        // another row's download is never stopped by the tap
        if (other) {
            EXPECT_TRUE(QDDownloadManager::isDownloadingVideo(other));
        }
        EXPECT_TRUE(caching->events.size() == 1 && caching->events[0] == 64);
        // the change is stored
        EXPECT_EQ(OVSccVideoInfo::getsccVideoByGuid(r->guid(), OVSccVideoInfo::kCache)->downloadState(), c.after);
        nav->popViewControllerAnimated(false);
        settle();
        caching.reset();
        netTo(2);
        if (auto current = manager->currentDownload())
            OVSccVideoInfo::deleteCacheVideoInfo(current);
        OVSccVideoInfo::deleteCacheVideoInfo(r);
        if (other)
            OVSccVideoInfo::deleteCacheVideoInfo(other);
        ASSERT_TRUE(waitIdle());
    }
}

// Running twice: paused, then waiting again once handed on; the running row's tap starts
// the next ready row.
TEST_F(CachingScreenTest, PausingTheRunningRowStartsTheNextOne)
{
    fault("big/*", throttled(64 * 1024));
    auto first = cacheRow("first", OVSccVideoInfo::kWaiting);
    auto second = cacheRow("second", OVSccVideoInfo::kWaiting);
    running(first);
    openCaching();
    EXPECT_EQ(guids(caching->cachingArray), (std::vector<std::string>{"first", "second"}));
    tapRow(*caching, 0);
    EXPECT_EQ(first->downloadState(), OVSccVideoInfo::kPaused);
    ASSERT_TRUE(waitRunning(second));
    EXPECT_FALSE(manager->isAutoDownLoad);
    // tapped again it waits its turn
    tapRow(*caching, 0);
    EXPECT_EQ(first->downloadState(), OVSccVideoInfo::kWaiting);
    EXPECT_TRUE(QDDownloadManager::isDownloadingVideo(second));
}

// Start all and pause all, with and without a network; pausing the videos lets a waiting
// audio row start.
TEST_F(CachingScreenTest, StartAllAndPauseAll)
{
    fault("big/*", throttled(64 * 1024));
    auto runningRow = cacheRow("running", OVSccVideoInfo::kWaiting);
    auto paused = cacheRow("paused", OVSccVideoInfo::kPaused);
    auto waiting = cacheRow("waiting", OVSccVideoInfo::kWaiting);
    auto audio = cacheRow("audio", OVSccVideoInfo::kWaiting, true);
    running(runningRow);
    openCaching();
    ASSERT_EQ(guids(caching->cachingArray), (std::vector<std::string>{"running", "paused", "waiting"}));
    caching->events.clear();

    // no network: start all does nothing quietly, pause all says why
    netTo(0);
    tap(caching->controlView()->startButton());
    EXPECT_EQ(banner(), "");
    tap(caching->controlView()->stopButton());
    EXPECT_TRUE(caching->events.empty());
    EXPECT_EQ(banner(), OVCachingViewController::kNoNetworkMessage);
    EXPECT_EQ(paused->downloadState(), OVSccVideoInfo::kPaused);
    EXPECT_EQ(waiting->downloadState(), OVSccVideoInfo::kWaiting);
    EXPECT_TRUE(QDDownloadManager::isDownloadingVideo(runningRow));

    netTo(2);
    tap(caching->controlView()->stopButton());
    EXPECT_EQ(caching->events, std::vector<int>{78});
    for (const auto& r : {runningRow, paused, waiting})
        EXPECT_EQ(r->downloadState(), OVSccVideoInfo::kPaused) << r->guid();
    ASSERT_TRUE(waitRunning(audio));
    ASSERT_TRUE(waitFor([&] { return manager->dataDictionary.count("running") > 0; }));

    // start all: the paused rows wait again; the engine goes on with the audio row
    caching->events.clear();
    tap(caching->controlView()->startButton());
    EXPECT_EQ(caching->events, std::vector<int>{76});
    for (const auto& r : {runningRow, paused, waiting})
        EXPECT_EQ(r->downloadState(), OVSccVideoInfo::kWaiting) << r->guid();
    EXPECT_TRUE(QDDownloadManager::isDownloadingVideo(audio));
    EXPECT_FALSE(manager->isAutoDownLoad);
    // stored, not only shown
    EXPECT_EQ(OVSccVideoInfo::getDownLoadVideoInfo(OVSccVideoInfo::kWaiting).size(), 3u);
}

// Start all keeps a row left downloading at 1 and lets the engine take it first.
TEST_F(CachingScreenTest, StartAllLeavesTheDownloadingRow)
{
    fault("big/*", throttled(64 * 1024));
    auto left = cacheRow("left", OVSccVideoInfo::kDownloading);
    auto paused = cacheRow("paused", OVSccVideoInfo::kPaused);
    openCaching();
    tap(caching->controlView()->startButton());
    EXPECT_EQ(paused->downloadState(), OVSccVideoInfo::kWaiting);
    EXPECT_TRUE(waitRunning(left));
    EXPECT_EQ(left->downloadState(), OVSccVideoInfo::kDownloading);
}

// Swiping the running row away starts the next ready row; swiping a waiting row leaves
// the running download alone. Each deleted row is reported.
TEST_F(CachingScreenTest, SwipingRows)
{
    fault("big/*", throttled(64 * 1024));
    auto first = cacheRow("first", OVSccVideoInfo::kWaiting);
    auto second = cacheRow("second", OVSccVideoInfo::kWaiting);
    auto third = cacheRow("third", OVSccVideoInfo::kWaiting);
    running(first);
    openCaching();
    EXPECT_EQ(caching->editingStyleForRowAtIndexPath(*caching->listTableView(), ui::IndexPath(0, 0)),
              ui::TableViewCellEditingStyle::Delete);
    EXPECT_EQ(
        caching->titleForDeleteConfirmationButtonForRowAtIndexPath(*caching->listTableView(), ui::IndexPath(0, 0)),
        "删除");
    caching->events.clear();
    swipeRow(*caching, 2);
    EXPECT_EQ(caching->records, std::vector<std::string>{"cancel my_caching third"});
    EXPECT_TRUE(QDDownloadManager::isDownloadingVideo(first));
    EXPECT_FALSE(OVSccVideoInfo::getsccVideoByGuid("third", OVSccVideoInfo::kCache));

    swipeRow(*caching, 0);
    EXPECT_EQ(caching->records.back(), "cancel my_caching first");
    ASSERT_TRUE(waitRunning(second));
    EXPECT_EQ(guids(caching->cachingArray), std::vector<std::string>{"second"});
    EXPECT_EQ(caching->events, (std::vector<int>{72, 72}));
    EXPECT_TRUE(partials().size() <= 1u);
}

// Edit mode: a choice deleted (the next row asked for), then a clear of the kind that lets
// the other kind's waiting row start; the bars swap and the empty state shows.
TEST_F(CachingScreenTest, EditModeDeletesAndClears)
{
    fault("big/*", throttled(64 * 1024));
    auto first = cacheRow("first", OVSccVideoInfo::kWaiting);
    auto second = cacheRow("second", OVSccVideoInfo::kPaused);
    auto third = cacheRow("third", OVSccVideoInfo::kWaiting);
    auto audio = cacheRow("audio", OVSccVideoInfo::kPaused, true);
    running(first);
    openCaching();
    caching->events.clear();
    tap(caching->editButton());
    EXPECT_TRUE(caching->isEdited);
    EXPECT_TRUE(caching->controlView()->isHidden());
    EXPECT_TRUE(caching->storageView()->isHidden());
    EXPECT_FALSE(caching->deleteView()->isHidden());
    EXPECT_FALSE(caching->segmentView()->isUserInteractionEnabled());
    EXPECT_DOUBLE_EQ(caching->listTableView()->frame().y(), 0);
    EXPECT_DOUBLE_EQ(caching->listTableView()->frame().maxY(), caching->deleteView()->frame().y());
    EXPECT_TRUE(cellAt(*caching, 0)->isEdited());

    tapRow(*caching, 0);
    tapRow(*caching, 1);
    tapRow(*caching, 1);
    tapRow(*caching, 1);
    EXPECT_EQ(guids(caching->deleteArray), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(caching->deleteView()->deleteCount(), 2);
    EXPECT_EQ(first->downloadState(), OVSccVideoInfo::kDownloading);
    tap(caching->deleteView()->deleteButton());
    EXPECT_EQ(caching->records, (std::vector<std::string>{"cancel my_caching first", "cancel my_caching second"}));
    EXPECT_FALSE(caching->isEdited);
    EXPECT_EQ(caching->editButton()->currentTitle(), "编辑");
    EXPECT_TRUE(caching->segmentView()->isUserInteractionEnabled());
    EXPECT_EQ(guids(caching->cachingArray), std::vector<std::string>{"third"});
    // the deleted running row does not leave the queue standing
    ASSERT_TRUE(waitRunning(third));

    tap(caching->editButton());
    tap(caching->deleteView()->clearButton());
    answerClear(0);
    EXPECT_EQ(caching->cachingArray.size(), 1u);
    tap(caching->deleteView()->clearButton());
    answerClear(1);
    EXPECT_EQ(caching->records.back(), "cancel my_caching third");
    EXPECT_TRUE(OVSccVideoInfo::getAllCacheUnFinishVideoInfos(false).empty());
    EXPECT_FALSE(caching->noneView()->isHidden());
    EXPECT_TRUE(caching->listTableView()->isHidden());
    EXPECT_TRUE(caching->editButton()->isHidden());
    EXPECT_TRUE(caching->controlView()->isHidden());
    EXPECT_TRUE(caching->storageView()->isHidden());
    EXPECT_EQ(caching->events, (std::vector<int>{66, 70, 70, 70, 70, 72, 66, 74}));
    // the audio row was paused: it stays; a waiting one of the other kind starts
    EXPECT_FALSE(QDDownloadManager::isDownloading());
    EXPECT_EQ(audio->downloadState(), OVSccVideoInfo::kPaused);
}

TEST_F(CachingScreenTest, ClearingLetsTheOtherKindStart)
{
    fault("big/*", throttled(64 * 1024));
    auto video = cacheRow("video", OVSccVideoInfo::kWaiting);
    auto audio = cacheRow("audio", OVSccVideoInfo::kWaiting, true);
    running(video);
    openCaching();
    tap(caching->editButton());
    tap(caching->deleteView()->clearButton());
    answerClear(1);
    EXPECT_TRUE(waitRunning(audio));
}

// A download finishing under edit mode leaves the choice; the last one shows the empty
// state with edit mode still on, which a clear then ends.
TEST_F(CachingScreenTest, ACompletionInEditMode)
{
    auto a = cacheRow("a", OVSccVideoInfo::kPaused);
    auto b = cacheRow("b", OVSccVideoInfo::kPaused);
    openCaching();
    tap(caching->editButton());
    tapRow(*caching, 0);
    tapRow(*caching, 1);
    EXPECT_EQ(caching->deleteView()->deleteCount(), 2);
    a->setDownloadState(OVSccVideoInfo::kFinished);
    caching->refreshCachingTableViewAfterDownload(a);
    EXPECT_EQ(caching->deleteView()->deleteCount(), 1);
    EXPECT_EQ(guids(caching->cachingArray), std::vector<std::string>{"b"});
    EXPECT_TRUE(caching->controlView()->isHidden());
    EXPECT_TRUE(caching->storageView()->isHidden());
    b->setDownloadState(OVSccVideoInfo::kFinished);
    caching->refreshCachingTableViewAfterDownload(b);
    EXPECT_FALSE(caching->noneView()->isHidden());
    EXPECT_TRUE(caching->editButton()->isHidden());
    EXPECT_TRUE(caching->isEdited);
    EXPECT_FALSE(caching->deleteView()->isHidden());
    tap(caching->deleteView()->clearButton());
    answerClear(1);
    EXPECT_FALSE(caching->isEdited);
    EXPECT_TRUE(caching->deleteView()->isHidden());
    EXPECT_TRUE(caching->controlView()->isHidden());
    // the finished rows are the offline cache screen's, never cleared here
    EXPECT_EQ(OVSccVideoInfo::getAllCacheFinishVideoInfos(false).size(), 2u);
}

// Opened for audio, a new screen shows "电台" and the audio rows; for video, "视频".
TEST_F(CachingScreenTest, OpensOnTheOpenersKind)
{
    cacheRow("v", OVSccVideoInfo::kPaused);
    cacheRow("a", OVSccVideoInfo::kPaused, true);
    openCaching(true);
    EXPECT_EQ(caching->segmentView()->selectIndex(), 1);
    EXPECT_EQ(guids(caching->cachingArray), std::vector<std::string>{"a"});
    EXPECT_EQ(caching->events, std::vector<int>{65});
    EXPECT_DOUBLE_EQ(cellAt(*caching, 0)->frame().height(), OrvelLayoutSize::sizeForKey("Mine_scc_cellhg_FM"));
    EXPECT_EQ(cellAt(*caching, 0)->cellType(), OVCacheCell::Downloading);
    nav->popViewControllerAnimated(false);
    settle();
    openCaching(false);
    EXPECT_EQ(caching->segmentView()->selectIndex(), 0);
    EXPECT_EQ(guids(caching->cachingArray), std::vector<std::string>{"v"});
    // layout: the start/pause bar at the top, the list under it, the storage bar at the bottom
    const double control = OrvelLayoutSize::sizeForKey("Mine_scc_controlHeight");
    EXPECT_DOUBLE_EQ(caching->controlView()->frame().height(), control);
    EXPECT_DOUBLE_EQ(caching->listTableView()->frame().y(), control);
    EXPECT_DOUBLE_EQ(caching->storageView()->frame().height(), OrvelLayoutSize::sizeForKey("Mine_scc_storageHeight"));
    EXPECT_DOUBLE_EQ(caching->listTableView()->frame().maxY(), caching->storageView()->frame().y());
}
