// The offline cache screen: the folder row over the finished rows, the speed of the running
// download, offline play, deleting and clearing with their records and the next row, the
// downloads-in-progress screen it opens and feeds, and a whole paused and resumed download.
#include "app/foundation/OrvelLayoutSize.h"
#include "app/offline/OVMineNoneView.h"
#include "app/offline/OVProgressRingView.h"
#include "app/offline/OVSccDeleteView.h"
#include "app/offline/OVSegmentControlView.h"
#include "app/player/OVPlayerView.h"
#include "app/player/PlayItemInfo.h"
#include "app/playing/OVFullPlayerViewController.h"
#include "app/shell/RouterScreens.h"
#include "platform/media/PlayerBackend.h"
#include "platform/media/ScriptedBackend.h"
#include "platform/ui/Label.h"
#include "tests/offline/CacheScreenTest.h"

namespace {

class CacheScreenTestF : public CacheScreenTest {
protected:
    // A finished row whose file lies in the offline folder.
    std::shared_ptr<OVSccVideoInfo> finished(const std::string& guid, bool isFM = false)
    {
        auto r = cacheRow(guid, OVSccVideoInfo::kFinished, isFM);
        r->setLocalPath(manager->cachesDirectory() + "/" + guid + ".bin");
        base::fs::writeFileAtomic(r->localPath(), "x");
        r->setDownLoadLength(int64_t(kBigSize));
        r->setProgress(1);
        OrvelDB::save();
        return r;
    }
    std::shared_ptr<RouterStandInScreen> presentedPlayer() const
    {
        auto presented = std::dynamic_pointer_cast<OVNavController>(nav->presentedViewController());
        if (!presented || presented->viewControllers().empty())
            return nullptr;
        return std::dynamic_pointer_cast<RouterStandInScreen>(presented->viewControllers().front());
    }
};

} // namespace

// The folder row leads while the kind has unfinished rows; the finished rows follow,
// newest first, and are the play context's list.
TEST_F(CacheScreenTestF, FolderRowOverTheFinishedRows)
{
    auto f1 = finished("f1");
    auto f2 = finished("f2");
    auto u1 = cacheRow("u1", OVSccVideoInfo::kPaused);
    finished("fa", true);
    openCache();
    EXPECT_EQ(QDDownloadManager::sharedQDDownloadManager()->delegate.lock().get(),
              static_cast<QDDownloadManagerDelegate*>(cache.get()));
    ASSERT_TRUE(cache->isCaching);
    EXPECT_EQ(cache->listTableView()->numberOfRowsInSection(0), 3);
    auto folder = cellAt(*cache, 0);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->cellType(), OVCacheCell::Folder);
    EXPECT_EQ(folder->cellRows(), cache->cachingArray);
    EXPECT_EQ(cellAt(*cache, 1)->cellRow(), f2);
    EXPECT_EQ(cellAt(*cache, 2)->cellRow(), f1);
    EXPECT_EQ(cellAt(*cache, 1)->cellType(), OVCacheCell::Finished);
    auto context = PlayItemInfo::shareObject();
    ASSERT_EQ(context->videoList.size(), 2u);
    EXPECT_EQ(context->videoList[0], f2);
    EXPECT_FALSE(cache->storageView()->isHidden());
    EXPECT_EQ(cache->storageView()->totalSpace->text(), "总空间:32.0G/可用空间:8.0G");
    EXPECT_DOUBLE_EQ(cache->listTableView()->frame().maxY(), cache->storageView()->frame().y());

    // with the unfinished row gone, the list starts with the newest finished row
    OVSccVideoInfo::deleteCacheVideoInfo(u1);
    cache->refreshCacheTableView();
    EXPECT_FALSE(cache->isCaching);
    EXPECT_EQ(cache->listTableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(cellAt(*cache, 0)->cellRow(), f2);

    // the audio side, then nothing at all
    cache->segmentView()->setSelectIndex(1);
    settle();
    EXPECT_EQ(guids(cache->cachedArray), std::vector<std::string>{"fa"});
    EXPECT_EQ(cache->events, (std::vector<int>{64, 64, 65}));
    OVSccVideoInfo::deleteAllCacheVideoInfos(true);
    cache->refreshCacheTableView();
    EXPECT_FALSE(cache->noneView()->isHidden());
    EXPECT_TRUE(cache->listTableView()->isHidden());
    EXPECT_TRUE(cache->editButton()->isHidden());
    EXPECT_TRUE(cache->storageView()->isHidden());
    EXPECT_TRUE(context->videoList.empty());
}

// The speed: none at the first report, at most every 0.2 s, "%.0fKB/s" up to 1000 KB/s
// and MB/s above; a new running row or fewer bytes start a new measurement.
TEST_F(CacheScreenTestF, SpeedOnTheFolderRow)
{
    auto a = cacheRow("a", OVSccVideoInfo::kDownloading);
    auto b = cacheRow("b", OVSccVideoInfo::kWaiting);
    openCache();
    manager->downloadArray = {a};
    auto folder = cellAt(*cache, 0);
    ASSERT_TRUE(folder);
    auto report = [&](double bytes, double progress) { cache->downloadManager(*manager, bytes, progress); };
    const std::string before = folder->progressLabel()->text();
    report(100 * 1024, 0.1);
    EXPECT_EQ(folder->progressLabel()->text(), before);
    advance(0.1);
    report(300 * 1024, 0.2);
    EXPECT_EQ(folder->progressLabel()->text(), before);
    advance(0.15);
    // 250 KB in 0.25 s
    report(350 * 1024, 0.3);
    EXPECT_EQ(folder->progressLabel()->text(), "1000KB/s");
    EXPECT_DOUBLE_EQ(folder->progressView()->progress(), 0.3);
    advance(0.5);
    // 1001 KB/s
    report(350 * 1024 + 1001 * 512, 0.4);
    EXPECT_EQ(folder->progressLabel()->text(), "1.0MB/s");
    advance(0.5);
    report(350 * 1024 + 1001 * 512 + 2048 * 512, 0.6);
    EXPECT_EQ(folder->progressLabel()->text(), "2.0MB/s");

    // the engine moved on to another row: no speed made of the two rows' bytes
    manager->downloadArray = {b};
    advance(0.5);
    report(10 * 1024, 0.01);
    EXPECT_EQ(folder->progressLabel()->text(), "2.0MB/s");
    advance(0.5);
    report(60 * 1024, 0.02);
    EXPECT_EQ(folder->progressLabel()->text(), "100KB/s");
    // the same row again from fewer bytes (a fresh start): a new measurement, never negative
    advance(0.5);
    report(1024, 0.0);
    EXPECT_EQ(folder->progressLabel()->text(), "100KB/s");
    EXPECT_EQ(cache->downloadSize, 1024);
    manager->downloadArray.clear();
    EXPECT_EQ(OVCacheViewController::speedText(1000), "1000KB/s");
    EXPECT_EQ(OVCacheViewController::speedText(1000.5), "1.0MB/s");
}

// A finished row plays in the full-screen player, style 3, from its file: the play list is
// the kind's finished rows, newest first, at the tapped row.
TEST_F(CacheScreenTestF, AFinishedRowPlaysOffline)
{
    finished("old");
    auto middle = finished("middle");
    finished("new");
    cacheRow("u", OVSccVideoInfo::kPaused);
    openCache();
    tapRow(*cache, 2);
    auto player = presentedPlayer();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->kind(), RouterScreens::Kind::FullPlayer);
    const auto& calls = player->calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "setStyle 3");
    EXPECT_NE(calls[1].find("middle"), std::string::npos) << calls[1];
    EXPECT_EQ(calls[2], "setGuid nil");
    auto context = PlayItemInfo::shareObject();
    ASSERT_EQ(context->videoList.size(), 3u);
    EXPECT_EQ(context->tableInfos.size(), 3u);
    EXPECT_EQ(context->playIndex, 1);
    EXPECT_EQ(context->videoList[1], middle);
    EXPECT_EQ(std::dynamic_pointer_cast<OVSccVideoInfo>(context->videoList[0])->guid(), "new");
}

// The folder row opens the downloads-in-progress screen on the same kind, which hears the
// engine's events while it is held; after a return the next tap opens a new one.
TEST_F(CacheScreenTestF, TheFolderRowOpensTheDownloadsInProgress)
{
    cacheRow("v", OVSccVideoInfo::kPaused);
    auto a = cacheRow("a", OVSccVideoInfo::kPaused, true);
    openCache();
    cache->segmentView()->setSelectIndex(1);
    settle();
    tapRow(*cache, 0);
    auto first = std::dynamic_pointer_cast<TestCachingScreen>(nav->topViewController());
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isFM);
    EXPECT_EQ(guids(first->cachingArray), std::vector<std::string>{"a"});

    // a completion reaches both screens
    a->setDownloadState(OVSccVideoInfo::kFinished);
    OrvelDB::save();
    cache->downloadManagerDidComplete(*manager, a);
    EXPECT_TRUE(first->cachingArray.empty());
    EXPECT_FALSE(cache->isCaching);
    EXPECT_EQ(guids(cache->cachedArray), std::vector<std::string>{"a"});
    // a pause reaches it a turn later
    cacheRow("a2", OVSccVideoInfo::kPaused, true);
    cache->downloadManagerPauseTask(*manager);
    EXPECT_TRUE(first->cachingArray.empty());
    settle();
    EXPECT_EQ(guids(first->cachingArray), std::vector<std::string>{"a2"});

    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_FALSE(cache->holdsCachingVC());
    // a network change makes one when none is held
    cache->downloadManager(*manager, 2);
    ASSERT_TRUE(cache->holdsCachingVC());
    tapRow(*cache, 0);
    auto second = std::dynamic_pointer_cast<TestCachingScreen>(nav->topViewController());
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
}

// In edit mode the folder row chooses every unfinished row: deleting sends one "cancel"
// each, stops the running one and lets the next row start.
TEST_F(CacheScreenTestF, DeletingTheChosenFolder)
{
    fault("big/*", throttled(64 * 1024));
    auto f = finished("f");
    auto u1 = cacheRow("u1", OVSccVideoInfo::kWaiting);
    auto u2 = cacheRow("u2", OVSccVideoInfo::kPaused);
    auto audio = cacheRow("audio", OVSccVideoInfo::kWaiting, true);
    running(u1);
    openCache();
    cache->events.clear();
    tap(cache->editButton());
    EXPECT_TRUE(cache->storageView()->isHidden());
    EXPECT_FALSE(cache->deleteView()->isHidden());
    EXPECT_DOUBLE_EQ(cache->listTableView()->frame().maxY(), cache->deleteView()->frame().y());
    tapRow(*cache, 0);
    EXPECT_TRUE(cache->hasFolder);
    EXPECT_TRUE(cellAt(*cache, 0)->isSelect());
    EXPECT_EQ(guids(cache->deleteArray), (std::vector<std::string>{"u1", "u2"}));
    EXPECT_EQ(cache->deleteView()->deleteCount(), 2);
    tap(cache->deleteView()->deleteButton());
    EXPECT_EQ(cache->records, (std::vector<std::string>{"cancel my_cached u1", "cancel my_cached u2"}));
    EXPECT_TRUE(OVSccVideoInfo::getAllCacheUnFinishVideoInfos(false).empty());
    EXPECT_FALSE(cache->isEdited);
    EXPECT_FALSE(cache->isCaching);
    EXPECT_EQ(guids(cache->cachedArray), std::vector<std::string>{"f"});
    EXPECT_TRUE(waitRunning(audio));
    EXPECT_EQ(cache->events, (std::vector<int>{66, 70, 72, 64}));
}

// Swiping the folder row away deletes every unfinished row, the running one too; the
// queue goes on with the other kind.
TEST_F(CacheScreenTestF, SwipingTheFolderRow)
{
    fault("big/*", throttled(64 * 1024));
    auto u1 = cacheRow("u1", OVSccVideoInfo::kWaiting);
    auto audio = cacheRow("audio", OVSccVideoInfo::kWaiting, true);
    auto f = finished("f");
    running(u1);
    openCache();
    swipeRow(*cache, 0);
    EXPECT_EQ(cache->records, std::vector<std::string>{"cancel my_cached u1"});
    EXPECT_FALSE(OVSccVideoInfo::getsccVideoByGuid("u1", OVSccVideoInfo::kCache));
    EXPECT_TRUE(waitRunning(audio));
    // a finished row swiped: its file goes, no record
    swipeRow(*cache, 0);
    EXPECT_EQ(cache->records.size(), 1u);
    EXPECT_FALSE(base::fs::exists(f->localPath()));
    EXPECT_FALSE(cache->noneView()->isHidden());
}

// Clearing removes the kind, finished or not, and asks for the next row; the empty view
// shows and the storage bar is measured again.
TEST_F(CacheScreenTestF, ClearingTheKind)
{
    fault("big/*", throttled(64 * 1024));
    auto u1 = cacheRow("u1", OVSccVideoInfo::kWaiting);
    auto f = finished("f");
    auto audio = cacheRow("audio", OVSccVideoInfo::kWaiting, true);
    running(u1);
    openCache();
    tap(cache->editButton());
    tap(cache->deleteView()->clearButton());
    answerClear(0);
    EXPECT_TRUE(cache->isEdited);
    EXPECT_TRUE(QDDownloadManager::isDownloadingVideo(u1));
    StorageSpaceView::setSpaceSource([] { return StorageSpaceView::Space{int64_t(32) << 30, int64_t(16) << 30}; });
    tap(cache->deleteView()->clearButton());
    answerClear(1);
    // the folder was not chosen: no records
    EXPECT_TRUE(cache->records.empty());
    EXPECT_TRUE(OVSccVideoInfo::getAllCacheVideoInfos(false).empty());
    EXPECT_FALSE(base::fs::exists(f->localPath()));
    EXPECT_FALSE(cache->noneView()->isHidden());
    EXPECT_FALSE(cache->isEdited);
    EXPECT_EQ(cache->storageView()->totalSpace->text(), "总空间:32.0G/可用空间:16.0G");
    EXPECT_TRUE(waitRunning(audio));
    EXPECT_EQ(cache->events.back(), 74);
}

// A download completing while its row is chosen through the folder leaves the choice;
// the last unfinished row finishing takes the folder row away.
TEST_F(CacheScreenTestF, ACompletionUnderEditMode)
{
    auto u1 = cacheRow("u1", OVSccVideoInfo::kPaused);
    auto u2 = cacheRow("u2", OVSccVideoInfo::kPaused);
    openCache();
    tap(cache->editButton());
    tapRow(*cache, 0);
    EXPECT_EQ(cache->deleteView()->deleteCount(), 2);
    u1->setDownloadState(OVSccVideoInfo::kFinished);
    OrvelDB::save();
    cache->downloadManagerDidComplete(*manager, u1);
    EXPECT_EQ(cache->deleteView()->deleteCount(), 1);
    EXPECT_TRUE(cache->isCaching);
    EXPECT_EQ(guids(cache->cachedArray), std::vector<std::string>{"u1"});
    EXPECT_TRUE(cache->storageView()->isHidden());
    u2->setDownloadState(OVSccVideoInfo::kFinished);
    OrvelDB::save();
    cache->downloadManagerDidComplete(*manager, u2);
    EXPECT_FALSE(cache->isCaching);
    EXPECT_FALSE(cache->hasFolder);
    EXPECT_EQ(guids(cache->cachedArray), (std::vector<std::string>{"u2", "u1"}));
    EXPECT_FALSE(cellAt(*cache, 0)->cellType() == OVCacheCell::Folder);
}

// Both kinds' events of the screen, in the order they are sent.
TEST_F(CacheScreenTestF, EventsOfBothKinds)
{
    for (bool audio : {false, true}) {
        SCOPED_TRACE(audio ? "audio" : "videos");
        finished(audio ? "fa" : "fv", audio);
        finished(audio ? "fa2" : "fv2", audio);
        openCache();
        if (audio) {
            cache->segmentView()->setSelectIndex(1);
            settle();
        }
        cache->events.clear();
        const int k = audio ? 1 : 0;
        tap(cache->editButton());
        tapRow(*cache, 0);
        tapRow(*cache, 0);
        tap(cache->editButton());
        tap(cache->editButton());
        tap(cache->deleteView()->deleteButton());
        tapRow(*cache, 1);
        tap(cache->deleteView()->deleteButton());
        tap(cache->editButton());
        tap(cache->deleteView()->clearButton());
        answerClear(1);
        EXPECT_EQ(cache->events,
                  (std::vector<int>{66 + k, 70 + k, 70 + k, 68 + k, 66 + k, 72 + k, 70 + k, 72 + k, 64 + k, 66 + k,
                                    64 + k, 74 + k}));
        nav->popViewControllerAnimated(false);
        settle();
    }
}

// A throttled download paused and resumed from the in-progress screen continues by Range;
// its completion moves the row to the top of the finished rows.
TEST_F(CacheScreenTestF, PausedAndResumedDownloadEndToEnd)
{
    fault("big/*", throttled(256 * 1024, 1));
    auto older = finished("older");
    auto r = cacheRow("r", OVSccVideoInfo::kWaiting);
    openCache();
    ASSERT_TRUE(QDDownloadManager::downloadVideo(r));
    ASSERT_TRUE(waitForBytes(r));
    // progress moves the folder row's ring and speed
    auto speedShown = [&] { return cellAt(*cache, 0)->progressLabel()->text().find("/s") != std::string::npos; };
    for (int i = 0; i < 40 && !speedShown(); ++i) {
        waitFor([] { return false; }, 0.05);
        advance(0.21);
    }
    EXPECT_TRUE(speedShown());
    EXPECT_GT(cellAt(*cache, 0)->progressView()->progress(), 0);
    tapRow(*cache, 0);
    auto progress = std::dynamic_pointer_cast<TestCachingScreen>(nav->topViewController());
    ASSERT_TRUE(progress);
    tapRow(*progress, 0);
    EXPECT_EQ(r->downloadState(), OVSccVideoInfo::kPaused);
    ASSERT_TRUE(waitFor([&] { return manager->dataDictionary.count("r") > 0; }));
    const int64_t offset = partialSize("r");
    EXPECT_GT(offset, 0);
    EXPECT_FALSE(QDDownloadManager::isDownloading());
    // the resumed request waits at the server until the test has seen it running: at full
    // speed it could otherwise end inside the tap's settling
    sandbox::Fault held;
    held.held = true;
    held.times = 1;
    fault("big/*", held);
    tapRow(*progress, 0);
    EXPECT_TRUE(QDDownloadManager::isDownloadingVideo(r));
    EXPECT_EQ(r->downloadState(), OVSccVideoInfo::kDownloading);
    server->releaseHeld();
    ASSERT_TRUE(waitFor([&] { return r->downloadState() == OVSccVideoInfo::kFinished; }, 30));
    auto got = fetches("big/b.bin");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].header("Range"), "");
    EXPECT_EQ(got[1].header("Range"), "bytes=" + std::to_string(offset) + "-");
    EXPECT_TRUE(sameBytes(r->localPath(), mediaDir + "/big/b.bin"));
    settle();
    EXPECT_TRUE(progress->cachingArray.empty());
    EXPECT_FALSE(progress->noneView()->isHidden());
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_FALSE(cache->isCaching);
    EXPECT_EQ(guids(cache->cachedArray), (std::vector<std::string>{"r", "older"}));
}

// With no network the tapped row plays in the full-screen player from its file, and no
// request leaves the phone.
TEST_F(CacheScreenTestF, OfflinePlayInTheFullScreenPlayer)
{
    auto backend = std::make_shared<media::ScriptedBackend>();
    media::ScriptedBackend::Script script;
    script.local = true;
    script.duration = 30;
    backend->setDefaultScript(script);
    media::PlayerBackend::setCurrent(backend);
    RouterScreens::setMaker(RouterScreens::Kind::FullPlayer,
                            [] { return ui::ViewController::make<OVFullPlayerViewController>(); });
    auto r = finished("offline");
    finished("newer");
    openCache();
    netTo(0);
    const size_t requests = server->requests().size();
    tapRow(*cache, 1);
    auto presented = std::dynamic_pointer_cast<OVNavController>(nav->presentedViewController());
    ASSERT_TRUE(presented);
    auto player = std::dynamic_pointer_cast<OVFullPlayerViewController>(presented->viewControllers().front());
    ASSERT_TRUE(player);
    EXPECT_EQ(player->style, FullPlayerScreen::DownLoad);
    EXPECT_EQ(player->playObject, r);
    EXPECT_FALSE(player->guid);
    advance(1);
    host->settle();
    std::vector<std::string> opened;
    for (const auto& line : backend->journal())
        if (line.starts_with("open "))
            opened.push_back(line.substr(5));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "file://" + r->localPath());
    EXPECT_TRUE(player->playerView()->isPlayingInfo());
    EXPECT_EQ(server->requests().size(), requests);
    player->playerView()->deallocObject();
    presented->dismissViewController(false);
    host->settle();
    RouterScreens::setMaker(RouterScreens::Kind::FullPlayer, nullptr);
    media::PlayerBackend::setCurrent(nullptr);
}
