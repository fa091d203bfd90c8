/*
 * Tests QDDownloadManager: the shared instance and its folders, forgetting download rows, and how
 * queueing answers each item. Tests either place OVSccVideoInfo rows in downloadArray directly or
 * build items through OVVideoInfo::saveTopicVideoInfo, then read the results through the manager's
 * static queries and the stored OVSccVideoInfo rows. The queueing test installs an AppDelegate as
 * the current AppState so it can switch isAlertShow per case.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVVideoInfo.h"
#include "app/offline/QDDownloadManager.h"
#include "app/shell/AppDelegate.h"
#include "platform/base/AppHome.h"
#include "platform/base/Files.h"
#include "tests/model/ModelTest.h"

namespace {

using DownloadManagerTest = ModelTest;

} // namespace

TEST_F(DownloadManagerTest, OneManagerWithItsOfflineFolder)
{
    auto manager = QDDownloadManager::sharedQDDownloadManager();
    // Every call returns the same manager, and it is also the current DownloadManagerContext.
    EXPECT_EQ(QDDownloadManager::sharedQDDownloadManager(), manager);
    EXPECT_EQ(DownloadManagerContext::current(), manager);
    const std::string folder = base::AppHome::caches() + "/Video";
    // The folder is removed first, so the directory check shows that asking for cachesDirectory
    // creates it again.
    base::fs::recursiveRemove(folder);
    EXPECT_EQ(manager->cachesDirectory(), folder);
    EXPECT_TRUE(base::fs::isDirectory(folder));
    EXPECT_EQ(DownloadManagerContext::offlineVideoDirectory(), folder);

    // Resume data for a guid sits in com.apple.nsnetworkd under the caches folder; an empty guid,
    // .., or a guid with a slash gives no path.
    EXPECT_EQ(manager->resumeDataPath("g1").value_or(""), base::AppHome::caches() + "/com.apple.nsnetworkd/g1");
    for (const char* guid : {"", "..", "a/b"})
        EXPECT_FALSE(manager->resumeDataPath(guid)) << guid;
}

// Forgetting a row that does not run leaves the running one alone, but its own resume
// data goes: nothing is left behind of a deleted row.
TEST_F(DownloadManagerTest, ForgettingARowThatIsNotRunningDropsOnlyItsResumeData)
{
    auto manager = QDDownloadManager::sharedQDDownloadManager();
    auto running = ctx().create<OVSccVideoInfo>(OVSccVideoInfo::kEntityName);
    running->setGuid("run");
    auto other = ctx().create<OVSccVideoInfo>(OVSccVideoInfo::kEntityName);
    other->setGuid("other");
    // Only running is in downloadArray, so it alone counts as downloading.
    manager->downloadArray = {running};
    // The resume folder must exist before the file is written; the path for the valid guid other
    // is present, so the dereference holds.
    ASSERT_TRUE(base::fs::createDirectories(manager->resumeDataDirectory()));
    ASSERT_TRUE(base::fs::writeFileAtomic(*manager->resumeDataPath("other"), "resume"));

    QDDownloadManager::removeDownload(other);
    // A null row changes nothing.
    QDDownloadManager::removeDownload(nullptr);
    EXPECT_TRUE(QDDownloadManager::isDownloading());
    EXPECT_TRUE(QDDownloadManager::isDownloadingVideo(running));
    EXPECT_FALSE(QDDownloadManager::isDownloadingVideo(other));
    EXPECT_FALSE(base::fs::exists(*manager->resumeDataPath("other")));

    // Removing the only running row leaves no download and no current one.
    QDDownloadManager::removeDownload(running);
    EXPECT_FALSE(QDDownloadManager::isDownloading());
    EXPECT_FALSE(manager->currentDownload());
}

// Queueing: a cached item is passed over without an answer; every other item gets its
// answer at once (the stored waiting row, or nothing when it is not handed on), and the
// start block runs once, right after the first answer.
TEST_F(DownloadManagerTest, QueueingAnswersAtOnceAndRunsTheStartBlockOnce)
{
    auto app = std::make_shared<AppDelegate>();
    AppState::setCurrent(app);
    // The item gets one mp4500k file of 512 bytes at url only when url is given. The stored video
    // is returned as a base::Object, the type downloadArrayWithCompletion takes.
    auto item = [](const std::string& guid, std::optional<std::string> url) {
        base::Value dict = base::Value::object();
        dict["guid"] = guid;
        dict["name"] = "名" + guid;
        if (url) {
            base::Value file = base::Value::object();
            file["useType"] = "mp4500k";
            file["mediaUrl"] = *url;
            file["filesize"] = 512;
            dict["videoFiles"] = base::Value::array({file});
        }
        return std::static_pointer_cast<base::Object>(OVVideoInfo::saveTopicVideoInfo(dict, "", ""));
    };
    // kept is stored as finished before the cases run, so queueing it later finds it already kept.
    auto kept = item("kept", "http://127.0.0.1:9/kept.mp4");
    ASSERT_TRUE(OVSccVideoInfo::cacheVideoInfo(kept, OVSccVideoInfo::kFinished));

    struct Case {
        const char* name;
        std::shared_ptr<base::Object> item;
        bool alertShowing;
        bool answered;
        bool rowStored;
        bool handedOn;
    };
    // The kept item gets no answer and leaves the start block waiting. Without a file nothing is
    // stored or handed on. An address of four characters is stored but not handed on, while one of
    // five is both. A showing alert stores the row but answers with nothing.
    const Case cases[] = {
        {"already kept", kept, false, false, true, false},
        {"no file", item("nofile", std::nullopt), false, true, false, false},
        {"address of 4 characters", item("short", "abcd"), false, true, true, false},
        {"address of 5 characters", item("five", "abcde"), false, true, true, true},
        {"an alert showing", item("alert", "http://127.0.0.1:9/a.mp4"), true, true, true, false},
    };
    auto manager = QDDownloadManager::sharedQDDownloadManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->isAlertShow = c.alertShowing;
        std::vector<std::string> calls;
        // A fresh start block is set for each case, since an answered case clears it.
        manager->setStartDownload([&] { calls.push_back("start"); });
        QDDownloadManager::downloadArrayWithCompletion(
            {c.item}, [&](std::shared_ptr<OVSccVideoInfo> row) { calls.push_back(row ? "row" : "none"); });
        std::vector<std::string> expected;
        if (c.answered)
            expected = {c.handedOn ? "row" : "none", "start"};
        EXPECT_EQ(calls, expected);
        // The block is cleared once it has run, so it is still set only in the case with no
        // answer.
        EXPECT_EQ(static_cast<bool>(manager->startDownload), !c.answered);
        EXPECT_EQ(OVSccVideoInfo::isDownLoadVideoInfo(c.item), c.rowStored);
    }
    // Four stored rows: kept plus short, five and alert, as nofile made none; three of them wait,
    // since kept is finished.
    EXPECT_EQ(OVSccVideoInfo::getAllCacheSccInfos().size(), 4u);
    EXPECT_EQ(OVSccVideoInfo::getDownLoadVideoInfo(OVSccVideoInfo::kWaiting).size(), 3u);

    // one call for several items: the start block after the first answer only
    app->isAlertShow = false;
    std::vector<std::string> calls;
    manager->setStartDownload([&] { calls.push_back("start"); });
    QDDownloadManager::downloadArrayWithCompletion(
        {item("m1", "http://127.0.0.1:9/1.mp4"), kept, item("m2", "http://127.0.0.1:9/2.mp4")},
        [&](std::shared_ptr<OVSccVideoInfo> row) { calls.push_back(row ? row->guid() : "none"); });
    // kept, between the two, adds no entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"m1", "start", "m2"}));
}
