/*
 * The shared download manager, its network following and its queue control.
 * sharedQDDownloadManager makes or reuses the instance held by DownloadManagerContext and
 * subscribes it to reachability changes; any network applies the download policy again, and no
 * network pauses the running download and saves the store. downloadVideo gives a row its local
 * path and waiting state, then lets networkAllowsStart decide whether beginDownload runs now.
 * downloadReadyVideo and autoDownloadReadyVideo choose the next row whenever the running slot,
 * downloadArray, is empty. A row being deleted leaves through forgetDownload, which empties the
 * slot if that row was running and drops its resume data.
 */
#include "app/offline/QDDownloadManager.h"

#include <mutex>

#include "app/foundation/DiskSpace.h"
#include "app/model/OrvelDB.h"
#include "app/shell/AppDelegate.h"
#include "platform/base/AppHome.h"
#include "platform/base/Files.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"
#include "platform/net/DownloadTask.h"
#include "platform/net/Reachability.h"
#include "platform/ui/TopMessage.h"

namespace {

// The shell's life cycle resumes and pauses the queue through this.
class OfflineShellQueue : public ShellDownloadQueue {
public:
    void autoDownloadReadyVideo() override { QDDownloadManager::autoDownloadReadyVideo(); }
    void cancelCurrentDownload() override { QDDownloadManager::cancelCurrentDownload(); }
};

// Two rows match when both are set and are either the same object or share an objectID. A null on
// either side never matches, so an idle slot matches no row.
bool sameRow(const std::shared_ptr<OVSccVideoInfo>& a, const std::shared_ptr<OVSccVideoInfo>& b)
{
    return a && b && (a == b || a->objectID() == b->objectID());
}

// The extension of the path of a download address ("mp4" of "http://h/a/b.mp4?x=1"); ""
// when it has none or one that cannot be part of a file name.
std::string urlPathExtension(const std::string& url)
{
    std::string path = url;
    // Scheme and host are cut off. An address with a scheme but no slash after its host gets an
    // empty path, and so no extension.
    if (auto scheme = path.find("://"); scheme != std::string::npos) {
        auto slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? std::string() : path.substr(slash);
    }
    path = path.substr(0, path.find_first_of("?#"));
    auto name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size())
        return {};
    std::string ext = name.substr(dot + 1);
    // An extension over 16 characters, or one with any non-alphanumeric character, gives "", so
    // the file is named by the guid alone.
    if (ext.size() > 16)
        return {};
    for (char c : ext)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return {};
    return ext;
}

} // namespace

QDDownloadManager::QDDownloadManager() = default;

QDDownloadManager::~QDDownloadManager()
{
    // The observer exists only if observeNetwork ran.
    if (m_observing)
        base::NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<QDDownloadManager> QDDownloadManager::sharedQDDownloadManager()
{
    // The static mutex makes the lookup and the creation one step, so two first callers cannot
    // each make a manager.
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    // The context's current manager is reused only when it is a QDDownloadManager; any other kind
    // is replaced.
    auto manager = std::dynamic_pointer_cast<QDDownloadManager>(DownloadManagerContext::current());
    if (!manager) {
        manager = std::make_shared<QDDownloadManager>();
        DownloadManagerContext::setCurrent(manager);
    }
    // observeNetwork needs shared_from_this, so it runs here, once the instance is owned by a
    // shared_ptr.
    if (!manager->m_observing)
        manager->observeNetwork();
    return manager;
}

void QDDownloadManager::install()
{
    sharedQDDownloadManager();
    // The queue holds no state. It forwards the shell's calls to the static methods, which reach
    // the shared manager themselves.
    AppDelegate::setDownloadQueue(std::make_shared<OfflineShellQueue>());
}

void QDDownloadManager::observeNetwork()
{
    m_observing = true;
    // The weak pointer keeps the notification center from holding the manager alive; a
    // notification that arrives after the manager is gone does nothing.
    std::weak_ptr<QDDownloadManager> weak = std::static_pointer_cast<QDDownloadManager>(shared_from_this());
    base::NotificationCenter::defaultCenter().addObserver(this, net::Reachability::ChangedNotification, nullptr,
                                                          [weak](const base::Notification& n) {
                                                              if (auto self = weak.lock())
                                                                  self->reachabilityChanged(n);
                                                          });
}

void QDDownloadManager::reachabilityChanged(const base::Notification& notification)
{
    // The status comes from the posting Reachability object, else from the user info's "status"
    // key. With neither source it stays 0 and counts as no network.
    int status = 0;
    if (auto watch = std::dynamic_pointer_cast<net::Reachability>(notification.object))
        status = static_cast<int>(watch->currentStatus());
    else if (notification.userInfo->is_object())
        status = static_cast<int>(base::getInt(*notification.userInfo, "status"));
    // Any nonzero status applies the policy again. Status 0 pauses the running download, keeping
    // its resume data, and saves the store.
    if (status != 0) {
        autoDownloadReadyVideo();
    } else {
        cancelCurrentDownload();
        OrvelDB::save();
    }
    if (auto listener = delegate.lock())
        listener->downloadManager(*this, status);
}

std::string QDDownloadManager::cachesDirectory()
{
    // Looked up each time: the app home is fixed in the app, but not between tests.
    std::string folder = base::fs::join(base::AppHome::caches(), "Video");
    // The folder is made on every read, so callers can write into it at once.
    base::fs::createDirectories(folder);
    return folder;
}

std::string QDDownloadManager::resumeDataDirectory() const
{
    return base::fs::join(base::AppHome::caches(), "com.apple.nsnetworkd");
}

std::optional<std::string> QDDownloadManager::resumeDataPath(const std::string& guid) const
{
    // A guid that isPlainFileName rejects gets no path, and every caller then skips reading or
    // writing its resume data.
    if (!base::fs::isPlainFileName(guid))
        return std::nullopt;
    return base::fs::join(resumeDataDirectory(), guid);
}

std::shared_ptr<OVSccVideoInfo> QDDownloadManager::currentDownload() const
{
    // beginDownload assigns {row}, so the slot holds at most one row, and its front is the running
    // row.
    return downloadArray.empty() ? nullptr : downloadArray.front();
}

bool QDDownloadManager::isDownloading()
{
    return !sharedQDDownloadManager()->downloadArray.empty();
}

bool QDDownloadManager::isDownloadingVideo(const std::shared_ptr<OVSccVideoInfo>& row)
{
    return sameRow(sharedQDDownloadManager()->currentDownload(), row);
}

int64_t QDDownloadManager::availableSpace() const
{
    return freeSpace();
}

void QDDownloadManager::showBanner(const std::string& text)
{
    ui::TopMessage::show(text, ui::TopMessageType::Message);
}

// ---- network policy ---------------------------------------------------------------------------

bool QDDownloadManager::networkAllowsStart()
{
    const int status = AppDelegate::shared()->networkStatus;
    // Wi-Fi always starts the row and no network never does. On mobile the row starts only with
    // allowNetCache set, and not while isAutoDownLoad is set; in that case the listener hears of a
    // pause.
    if (status == net::Reachability::ReachableViaWiFi)
        return true;
    if (status != net::Reachability::ReachableViaWWAN)
        return false;
    if (!base::Settings::standard().getBool("allowNetCache"))
        return false;
    if (isAutoDownLoad) {
        if (auto listener = delegate.lock())
            listener->downloadManagerPauseTask(*this);
        return false;
    }
    return true;
}

// ---- queue and control ------------------------------------------------------------------------

bool QDDownloadManager::downloadVideo(const std::shared_ptr<OVSccVideoInfo>& row)
{
    if (!row)
        return false;
    auto manager = sharedQDDownloadManager();
    const std::string url = row->mediaUrl();
    // The file is named by the guid, which must stay one name inside the offline folder.
    const bool safeGuid = base::fs::isPlainFileName(row->guid());
    // The local path is set before any refusing check, and is emptied when there is no address or
    // no usable guid. For example, guid "g1" with ".../b.mp4" gives "<Caches>/Video/g1.mp4".
    if (url.empty() || !safeGuid) {
        row->setLocalPath("");
    } else {
        const std::string ext = urlPathExtension(url);
        row->setLocalPath(
            base::fs::join(manager->cachesDirectory(), ext.empty() ? row->guid() : row->guid() + "." + ext));
    }
    // The length is counted in UTF-16 units.
    if (base::utf16Length(url) < 5 || !safeGuid)
        return false;
    // A row already downloading keeps its state, so the store still ranks it first for
    // downloadReadyVideo.
    if (row->downloadState() != OVSccVideoInfo::kDownloading)
        row->setDownloadState(OVSccVideoInfo::kWaiting);
    // Stored as waiting, it starts later.
    if (AppDelegate::shared()->isAlertShow)
        return false;
    // The result is true even when the policy holds the row or beginDownload refuses it.
    if (manager->networkAllowsStart())
        beginDownload(row);
    return true;
}

void QDDownloadManager::downloadReadyVideo()
{
    auto manager = sharedQDDownloadManager();
    if (!manager->downloadArray.empty())
        return;
    // A row still in state downloading, for example one left by an ended process, comes before the
    // oldest waiting row.
    auto left = OVSccVideoInfo::getDownLoadVideoInfo(OVSccVideoInfo::kDownloading);
    std::shared_ptr<OVSccVideoInfo> candidate = left.empty() ? nullptr : left.front();
    if (!candidate)
        candidate = OVSccVideoInfo::getReadyDownloadVideoInfo();
    if (candidate)
        downloadVideo(candidate);
}

void QDDownloadManager::autoDownloadReadyVideo()
{
    auto manager = sharedQDDownloadManager();
    auto status = [] { return AppDelegate::shared()->networkStatus; };
    if (!manager->downloadArray.empty() && status() == net::Reachability::ReachableViaWWAN) {
        manager->isAutoDownLoad = true;
        // The list is read before the pause. Its first downloading row is made waiting and handed
        // on again, and networkAllowsStart holds it because isAutoDownLoad is now set.
        auto left = OVSccVideoInfo::getDownLoadVideoInfo(OVSccVideoInfo::kDownloading);
        cancelCurrentDownload();
        if (!left.empty()) {
            left.front()->setDownloadState(OVSccVideoInfo::kWaiting);
            downloadVideo(left.front());
        }
    }
    if (status() == net::Reachability::ReachableViaWiFi) {
        manager->isAutoDownLoad = false;
        downloadReadyVideo();
    }
    // With allowNetCache set, the flag is cleared and the next row is chosen. While the pause's
    // resume data is still pending, beginDownload defers that start until the pause callback runs.
    if (status() == net::Reachability::ReachableViaWWAN && base::Settings::standard().getBool("allowNetCache")) {
        manager->isAutoDownLoad = false;
        downloadReadyVideo();
    }
}

void QDDownloadManager::downloadArrayWithCompletion(const Items& items, const QueuedBlock& completion)
{
    auto manager = sharedQDDownloadManager();
    for (const auto& item : items) {
        if (OVSccVideoInfo::isDownLoadVideoInfo(item))
            continue;
        auto row = OVSccVideoInfo::cacheVideoInfo(item, OVSccVideoInfo::kWaiting);
        const bool handedOn = downloadVideo(row);
        // The store is saved whenever a row was made, even if it was not handed on.
        if (row)
            OrvelDB::save();
        if (completion)
            completion(handedOn ? row : nullptr);
        if (manager->startDownload) {
            // The block is taken out before it runs, so one it sets anew waits for the next item.
            // The moved-from function is also cleared explicitly, because its state is
            // unspecified.
            auto block = std::move(manager->startDownload);
            manager->startDownload = nullptr;
            block();
        }
    }
}

void QDDownloadManager::removeDownload(const std::shared_ptr<OVSccVideoInfo>& row)
{
    sharedQDDownloadManager()->forgetDownload(row);
}

void QDDownloadManager::forgetDownload(const std::shared_ptr<OVSccVideoInfo>& row)
{
    if (!row)
        return;
    // Only the running row's transfer is cancelled without resume data and its slot emptied; any
    // other row only loses its stored data.
    if (sameRow(currentDownload(), row)) {
        cancelDownloadTask();
        leaveSlot();
    }
    // A pause of this row still on its way leaves nothing behind either.
    if (m_pausingGuid && *m_pausingGuid == row->guid())
        m_pauseDropped = true;
    dropResumeData(row->guid());
}
