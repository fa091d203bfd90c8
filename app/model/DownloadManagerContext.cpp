/*
 * Keeps the one installed download manager behind a mutex and answers the stored rows' questions
 * through it. When none is installed, it falls back to the "Video" folder in the caches folder.
 */
#include "app/model/DownloadManagerContext.h"

#include <mutex>

#include "platform/base/AppHome.h"
#include "platform/base/Files.h"

namespace {

// Guards only the copy and swap of the pointer; calls on the manager run outside the lock.
std::mutex g_downloadManagerContextMutex;
std::shared_ptr<DownloadManagerContext> g_downloadManagerContextCurrent;

std::string videoFolder()
{
    std::string path = base::fs::join(base::AppHome::caches(), "Video");
    // Called on every lookup, so the folder is made again if it was removed.
    base::fs::createDirectories(path);
    return path;
}

} // namespace

DownloadManagerContext::~DownloadManagerContext() = default;

std::shared_ptr<DownloadManagerContext> DownloadManagerContext::current()
{
    std::lock_guard<std::mutex> lock(g_downloadManagerContextMutex);
    return g_downloadManagerContextCurrent;
}

void DownloadManagerContext::setCurrent(std::shared_ptr<DownloadManagerContext> context)
{
    std::lock_guard<std::mutex> lock(g_downloadManagerContextMutex);
    g_downloadManagerContextCurrent = std::move(context);
}

std::string DownloadManagerContext::cachesDirectory()
{
    return videoFolder();
}

void DownloadManagerContext::forgetDownload(const std::shared_ptr<OVSccVideoInfo>&) { }

std::string DownloadManagerContext::offlineVideoDirectory()
{
    // The copy keeps the manager alive for this call even if setCurrent replaces it meanwhile.
    if (auto manager = current())
        return manager->cachesDirectory();
    return videoFolder();
}

void DownloadManagerContext::removeDownloadOf(const std::shared_ptr<OVSccVideoInfo>& row)
{
    if (auto manager = current())
        manager->forgetDownload(row);
}
