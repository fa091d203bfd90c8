#include <gtest/gtest.h>

#include "app/model/OVSccVideoInfo.h"
#include "app/offline/QDDownloadManager.h"
#include "platform/base/AppHome.h"
#include "platform/base/Files.h"
#include "tests/model/ModelTest.h"

namespace {

using DownloadManagerTest = ModelTest;

} // namespace

TEST_F(DownloadManagerTest, OneManagerWithItsOfflineFolder)
{
    auto manager = QDDownloadManager::sharedQDDownloadManager();
    EXPECT_EQ(QDDownloadManager::sharedQDDownloadManager(), manager);
    EXPECT_EQ(DownloadManagerContext::current(), manager);
    const std::string folder = base::AppHome::caches() + "/Video";
    base::fs::recursiveRemove(folder);
    EXPECT_EQ(manager->cachesDirectory(), folder);
    EXPECT_TRUE(base::fs::isDirectory(folder));
    EXPECT_EQ(DownloadManagerContext::offlineVideoDirectory(), folder);

    EXPECT_EQ(manager->resumeDataPath("g1").value_or(""), base::AppHome::caches() + "/com.apple.nsnetworkd/g1");
    for (const char* guid : {"", "..", "a/b"})
        EXPECT_FALSE(manager->resumeDataPath(guid)) << guid;
}

TEST_F(DownloadManagerTest, ForgettingARowThatIsNotRunningChangesNothing)
{
    auto manager = QDDownloadManager::sharedQDDownloadManager();
    auto running = ctx().create<OVSccVideoInfo>(OVSccVideoInfo::kEntityName);
    running->setGuid("run");
    auto other = ctx().create<OVSccVideoInfo>(OVSccVideoInfo::kEntityName);
    other->setGuid("other");
    manager->downloadArray = {running};
    ASSERT_TRUE(base::fs::createDirectories(manager->resumeDataDirectory()));
    ASSERT_TRUE(base::fs::writeFileAtomic(*manager->resumeDataPath("other"), "resume"));

    QDDownloadManager::removeDownload(other);
    QDDownloadManager::removeDownload(nullptr);
    EXPECT_TRUE(QDDownloadManager::isDownloading());
    EXPECT_TRUE(QDDownloadManager::isDownloadingVideo(running));
    EXPECT_FALSE(QDDownloadManager::isDownloadingVideo(other));
    EXPECT_TRUE(base::fs::exists(*manager->resumeDataPath("other")));

    QDDownloadManager::removeDownload(running);
    EXPECT_FALSE(QDDownloadManager::isDownloading());
    EXPECT_FALSE(manager->currentDownload());
}
