// The queue of offline downloads: which row may start on which network, which row comes
// next, the room a download needs, and how network changes pause and resume it.

#include "tests/offline/OfflineTest.h"

namespace {

using DownloadQueueTest = OfflineTest;

} // namespace

// The network status, the mobile-network setting and the auto flag decide whether a
// handed-on row starts now or waits; only a row held back by the auto flag tells the listener.
TEST_F(DownloadQueueTest, NetworkPolicyStartsOrHolds)
{
    struct Case {
        int status;
        bool allowNetCache;
        bool autoFlag;
        bool starts;
        bool tellsPause;
    };
    const Case cases[] = {
        {1, false, false, false, false}, {1, false, true, false, false}, {1, true, true, false, true},
        {1, true, false, true, false},   {2, false, false, true, false}, {2, true, true, true, false},
        {0, true, false, false, false},  {0, false, true, false, false},
    };
    fault("big/*", throttled(64 * 1024));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("status " + std::to_string(c.status) + ", allowNetCache " + std::to_string(c.allowNetCache)
                     + ", auto " + std::to_string(c.autoFlag));
        app->networkStatus = c.status;
        base::Settings::standard().setBool("allowNetCache", c.allowNetCache);
        manager->isAutoDownLoad = c.autoFlag;
        listener->events.clear();
        auto r = row("p" + std::to_string(n++), "big/b.bin");
        EXPECT_TRUE(QDDownloadManager::downloadVideo(r));
        EXPECT_EQ(QDDownloadManager::isDownloadingVideo(r), c.starts);
        EXPECT_EQ(r->downloadState(), c.starts ? OVSccVideoInfo::kDownloading : OVSccVideoInfo::kWaiting);
        EXPECT_EQ(listener->events, c.tellsPause ? std::vector<std::string>{"pause"} : std::vector<std::string>{});
        EXPECT_EQ(r->localPath(), manager->cachesDirectory() + "/" + r->guid() + ".bin");
        EXPECT_TRUE(manager->banners.empty());
        OVSccVideoInfo::deleteCacheVideoInfo(r);
        EXPECT_FALSE(QDDownloadManager::isDownloading());
    }

    // An alert of the application up: stored as waiting, not handed on. A paused row
    // handed on waits again.
    app->networkStatus = 2;
    app->isAlertShow = true;
    auto held = row("alert", "big/b.bin", OVSccVideoInfo::kPaused);
    EXPECT_FALSE(QDDownloadManager::downloadVideo(held));
    EXPECT_EQ(held->downloadState(), OVSccVideoInfo::kWaiting);
    EXPECT_FALSE(QDDownloadManager::isDownloading());
    app->isAlertShow = false;
    // The extension comes from the address's path, never from its query.
    auto queried = row("query", "big/b.bin");
    queried->setMediaUrl(mediaUrl("big/b.bin?name=x.exe"));
    EXPECT_TRUE(QDDownloadManager::downloadVideo(queried));
    EXPECT_EQ(queried->localPath(), manager->cachesDirectory() + "/query.bin");
}

// Next row: a row left downloading first (newest of them), then the oldest waiting one;
// a paused row never.
TEST_F(DownloadQueueTest, NextRowPrefersALeftDownloadAndNeverAPausedOne)
{
    fault("big/*", throttled(64 * 1024));
    auto paused = row("paused", "big/b.bin", OVSccVideoInfo::kPaused);
    auto older = row("older", "big/b.bin");
    auto newer = row("newer", "big/b.bin");
    row("left1", "big/b.bin", OVSccVideoInfo::kDownloading);
    auto left = row("left2", "big/b.bin", OVSccVideoInfo::kDownloading);
    std::vector<std::string> order;
    for (int i = 0; i < 6; ++i) {
        QDDownloadManager::downloadReadyVideo();
        auto running = manager->currentDownload();
        if (!running)
            break;
        order.push_back(running->guid());
        // taken out of the queue by hand: the next one
        QDDownloadManager::removeDownload(running);
        running->setDownloadState(OVSccVideoInfo::kFinished);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"left2", "left1", "older", "newer"}));
    EXPECT_EQ(paused->downloadState(), OVSccVideoInfo::kPaused);
    (void)left;
}

// The start needs the row's size plus 10 MiB free; the address needs 7 characters.
TEST_F(DownloadQueueTest, StartNeedsRoomAndAnAddress)
{
    fault("big/*", throttled(64 * 1024));
    auto r = row("room", "big/b.bin");
    manager->space = QDDownloadManager::kReservedBytes - 1;
    EXPECT_TRUE(QDDownloadManager::downloadVideo(r));
    EXPECT_FALSE(QDDownloadManager::isDownloading());
    EXPECT_EQ(r->downloadState(), OVSccVideoInfo::kWaiting);
    EXPECT_EQ(manager->banners, std::vector<std::string>{QDDownloadManager::kNoSpaceMessage});

    manager->space = QDDownloadManager::kReservedBytes;
    EXPECT_TRUE(QDDownloadManager::downloadVideo(r));
    EXPECT_TRUE(QDDownloadManager::isDownloadingVideo(r));
    // a known size counts too
    QDDownloadManager::removeDownload(r);
    r->setTotalLength(1000);
    r->setDownloadState(OVSccVideoInfo::kWaiting);
    manager->banners.clear();
    EXPECT_TRUE(QDDownloadManager::downloadVideo(r));
    EXPECT_FALSE(QDDownloadManager::isDownloading());
    EXPECT_EQ(manager->banners.size(), 1u);
    manager->space = int64_t(1) << 40;
    OVSccVideoInfo::deleteCacheVideoInfo(r);

    struct Case {
        const char* url;
        bool handedOn;
        bool resourceError;
    };
    const Case cases[] = {{"abcd", false, false}, {"abcdef", true, true}, {"abcdefg", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        manager->banners.clear();
        listener->events.clear();
        auto bad = row(std::string("u") + c.url, "x");
        bad->setMediaUrl(c.url);
        EXPECT_EQ(QDDownloadManager::downloadVideo(bad), c.handedOn);
        if (c.resourceError) {
            EXPECT_EQ(manager->banners, std::vector<std::string>{QDDownloadManager::kResourceErrorMessage});
            EXPECT_EQ(bad->downloadState(), OVSccVideoInfo::kPaused);
            EXPECT_EQ(listener->events, std::vector<std::string>{"pause"});
        }
        if (c.handedOn && !c.resourceError) {
            // a transfer starts, and ends as an unusable address
            EXPECT_TRUE(QDDownloadManager::isDownloadingVideo(bad));
            EXPECT_TRUE(waitIdle());
            EXPECT_EQ(bad->downloadState(), OVSccVideoInfo::kPaused);
        }
        OVSccVideoInfo::deleteCacheVideoInfo(bad);
    }
}

// Losing the network pauses the running row quietly with its resume data; when the network
// returns, that row continues from its bytes before an older waiting row.
TEST_F(DownloadQueueTest, NetworkLossPausesQuietlyAndTheLeftRowResumesFirst)
{
    fault("big/*", throttled(256 * 1024, 1));
    auto waiting = row("waiting", "big/b.bin");
    auto r = row("running", "big/b.bin");
    EXPECT_TRUE(QDDownloadManager::beginDownload(r));
    ASSERT_TRUE(waitForBytes(r));

    network(0);
    EXPECT_FALSE(QDDownloadManager::isDownloading());
    EXPECT_EQ(r->downloadState(), OVSccVideoInfo::kDownloading);
    EXPECT_EQ(listener->events, std::vector<std::string>{"net 0"});
    ASSERT_TRUE(waitFor([&] { return manager->dataDictionary.count("running") > 0; }));
    const int64_t offset = partialSize("running");
    EXPECT_GT(offset, 0);

    network(2);
    EXPECT_EQ(listener->events, (std::vector<std::string>{"net 0", "net 2"}));
    ASSERT_TRUE(QDDownloadManager::isDownloadingVideo(r));
    ASSERT_TRUE(waitFor([&] { return waiting->downloadState() == OVSccVideoInfo::kFinished; }));
    EXPECT_EQ(r->downloadState(), OVSccVideoInfo::kFinished);
    auto got = fetches("big/b.bin");
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].header("Range"), "bytes=" + std::to_string(offset) + "-");
    EXPECT_TRUE(sameBytes(r->localPath(), mediaDir + "/big/b.bin"));
    EXPECT_TRUE(sameBytes(waiting->localPath(), mediaDir + "/big/b.bin"));
    EXPECT_TRUE(manager->banners.empty());
    EXPECT_TRUE(partials().empty());
}

// From Wi-Fi to the mobile network: without the setting the row waits for Wi-Fi; with it
// the row continues from its bytes once its pause is complete, never beside it.
TEST_F(DownloadQueueTest, WifiToMobileHoldsOrContinuesOneTransferAtATime)
{
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "mobile caching on" : "mobile caching off");
        base::Settings::standard().setBool("allowNetCache", allowed);
        app->networkStatus = 2;
        server->clearRequests();
        fault("big/*", throttled(256 * 1024, 1));
        auto r = row(allowed ? "on" : "off", "big/b.bin");
        QDDownloadManager::downloadReadyVideo();
        ASSERT_TRUE(QDDownloadManager::isDownloadingVideo(r));
        ASSERT_TRUE(waitForBytes(r));

        network(1);
        // the paused transfer is still writing: nothing runs until its resume data is in
        EXPECT_FALSE(manager->downloadTask);
        EXPECT_EQ(r->downloadState(), OVSccVideoInfo::kWaiting);
        EXPECT_EQ(manager->isAutoDownLoad, !allowed);
        ASSERT_TRUE(waitFor([&] { return manager->dataDictionary.count(r->guid()) > 0 || manager->downloadTask; }));
        if (!allowed) {
            waitFor([] { return false; }, 0.2);
            EXPECT_FALSE(QDDownloadManager::isDownloading());
            EXPECT_EQ(fetches("big/b.bin").size(), 1u);
            OVSccVideoInfo::deleteCacheVideoInfo(r);
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return r->downloadState() == OVSccVideoInfo::kFinished; }));
        auto got = fetches("big/b.bin");
        ASSERT_EQ(got.size(), 2u);
        EXPECT_NE(got[1].header("Range"), "");
        EXPECT_TRUE(sameBytes(r->localPath(), mediaDir + "/big/b.bin"));
    }
}

// Deleting an unfinished row, running or paused, leaves no resume data, no partial file and
// no offline file, and the manager idle.
TEST_F(DownloadQueueTest, DeletingARunningOrPausedRowLeavesNothing)
{
    for (bool running : {true, false}) {
        SCOPED_TRACE(running ? "running" : "paused");
        fault("big/*", throttled(256 * 1024));
        auto r = row(running ? "run" : "paused", "big/b.bin");
        QDDownloadManager::downloadReadyVideo();
        ASSERT_TRUE(waitForBytes(r));
        if (!running) {
            pause(r);
            r->setDownloadState(OVSccVideoInfo::kPaused);
        }
        OVSccVideoInfo::deleteCacheVideoInfo(r);
        EXPECT_FALSE(QDDownloadManager::isDownloading());
        EXPECT_FALSE(base::fs::exists(*manager->resumeDataPath(r->guid())));
        EXPECT_EQ(manager->dataDictionary.count(r->guid()), 0u);
        EXPECT_TRUE(waitFor([] { return partials().empty(); }, 5));
        EXPECT_FALSE(base::fs::exists(manager->cachesDirectory() + "/" + r->guid() + ".bin"));
        EXPECT_FALSE(OVSccVideoInfo::getsccVideoByGuid(r->guid(), OVSccVideoInfo::kCache));
    }

    // deleted while its pause is on the way: the pause leaves nothing either
    fault("big/*", throttled(256 * 1024));
    auto r = row("between", "big/b.bin");
    QDDownloadManager::downloadReadyVideo();
    ASSERT_TRUE(waitForBytes(r));
    QDDownloadManager::cancelCurrentDownload();
    OVSccVideoInfo::deleteCacheVideoInfo(r);
    waitFor([] { return false; }, 0.3);
    EXPECT_EQ(manager->dataDictionary.count("between"), 0u);
    EXPECT_FALSE(base::fs::exists(*manager->resumeDataPath("between")));
    EXPECT_TRUE(waitFor([] { return partials().empty(); }, 5));
}

// Installed as the shell's download queue, the manager is resumed and paused by the
// application's life cycle; once a download ends and nothing waits, the session's stored
// completion handler is called, once.
TEST_F(DownloadQueueTest, TheShellDrivesTheQueue)
{
    QDDownloadManager::install();
    auto queue = AppDelegate::downloadQueue();
    ASSERT_TRUE(queue);
    int handlerCalls = 0;
    app->backgroundSessionCompletionHandler = [&] { ++handlerCalls; };
    fault("big/*", throttled(256 * 1024, 1));
    auto r = row("shell", "big/b.bin");
    queue->autoDownloadReadyVideo();
    ASSERT_TRUE(QDDownloadManager::isDownloadingVideo(r));
    ASSERT_TRUE(waitForBytes(r));
    queue->cancelCurrentDownload();
    EXPECT_FALSE(QDDownloadManager::isDownloading());
    EXPECT_EQ(r->downloadState(), OVSccVideoInfo::kDownloading);
    ASSERT_TRUE(waitFor([&] { return manager->dataDictionary.count("shell") > 0; }));
    EXPECT_EQ(handlerCalls, 0);

    queue->autoDownloadReadyVideo();
    ASSERT_TRUE(waitFor([&] { return r->downloadState() == OVSccVideoInfo::kFinished; }));
    EXPECT_EQ(handlerCalls, 1);
    EXPECT_FALSE(app->backgroundSessionCompletionHandler);
    AppDelegate::setDownloadQueue(nullptr);
}
