#include "app/offline/QDDownloadManager.h"

#include <mutex>

#include "app/model/OrvelDB.h"
#include "app/shell/AppDelegate.h"
#include "platform/base/AppHome.h"
#include "platform/base/Files.h"
#include "platform/base/Strings.h"

std::shared_ptr<QDDownloadManager> QDDownloadManager::sharedQDDownloadManager()
{
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    auto manager = std::dynamic_pointer_cast<QDDownloadManager>(DownloadManagerContext::current());
    if (!manager) {
        manager = std::make_shared<QDDownloadManager>();
        DownloadManagerContext::setCurrent(manager);
    }
    return manager;
}

std::string QDDownloadManager::cachesDirectory()
{
    if (!m_cachesDirectory)
        m_cachesDirectory = base::fs::join(base::AppHome::caches(), "Video");
    base::fs::createDirectories(*m_cachesDirectory);
    return *m_cachesDirectory;
}

std::string QDDownloadManager::resumeDataDirectory() const
{
    return base::fs::join(base::AppHome::caches(), "com.apple.nsnetworkd");
}

std::optional<std::string> QDDownloadManager::resumeDataPath(const std::string& guid) const
{
    if (!base::fs::isPlainFileName(guid))
        return std::nullopt;
    return base::fs::join(resumeDataDirectory(), guid);
}

std::shared_ptr<OVSccVideoInfo> QDDownloadManager::currentDownload() const
{
    return downloadArray.empty() ? nullptr : downloadArray.front();
}

bool QDDownloadManager::isDownloading()
{
    return !sharedQDDownloadManager()->downloadArray.empty();
}

bool QDDownloadManager::isDownloadingVideo(const std::shared_ptr<OVSccVideoInfo>& row)
{
    auto running = sharedQDDownloadManager()->currentDownload();
    return row && running && running->objectID() == row->objectID();
}

void QDDownloadManager::removeDownload(const std::shared_ptr<OVSccVideoInfo>& row)
{
    sharedQDDownloadManager()->forgetDownload(row);
}

void QDDownloadManager::forgetDownload(const std::shared_ptr<OVSccVideoInfo>& row)
{
    auto running = currentDownload();
    if (!row || !running || running->objectID() != row->objectID())
        return;
    cancelDownloadTask();
    downloadArray.clear();
    // The in-memory resume data stays; the stored copy goes with the row.
    if (auto path = resumeDataPath(row->guid()))
        base::fs::remove(*path);
}

void QDDownloadManager::cancelDownloadTask() { }

bool QDDownloadManager::downloadVideo(const std::shared_ptr<OVSccVideoInfo>& row)
{
    if (!row || base::utf16Length(row->mediaUrl()) < 5)
        return false;
    if (row->downloadState() != OVSccVideoInfo::kDownloading)
        row->setDownloadState(OVSccVideoInfo::kWaiting);
    // Stored as waiting, it starts later.
    if (AppDelegate::shared()->isAlertShow)
        return false;
    return true;
}

void QDDownloadManager::downloadArrayWithCompletion(const Items& items, const QueuedBlock& completion)
{
    auto manager = sharedQDDownloadManager();
    for (const auto& item : items) {
        if (OVSccVideoInfo::isDownLoadVideoInfo(item))
            continue;
        auto row = OVSccVideoInfo::cacheVideoInfo(item, OVSccVideoInfo::kWaiting);
        const bool handedOn = downloadVideo(row);
        if (row)
            OrvelDB::save();
        if (completion)
            completion(handedOn ? row : nullptr);
        if (manager->startDownload) {
            auto block = std::move(manager->startDownload);
            manager->startDownload = nullptr;
            block();
        }
    }
}
