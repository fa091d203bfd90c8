// The transfer half of the download manager: the start step, resume data, progress, the
// finish and the error policy.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "app/api/CommonNetwork.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/OrvelDB.h"
#include "app/model/PlayRecord.h"
#include "app/offline/QDDownloadManager.h"
#include "app/shell/AppDelegate.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/AppHome.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/Strings.h"
#include "platform/net/DownloadTask.h"
#include "platform/net/Error.h"
#include "platform/net/Reachability.h"
#include "platform/net/ResumeData.h"
#include "platform/net/Session.h"

// One transfer of one row: what its callbacks need to know about it.
struct QDDownloadManager::Transfer {
    std::shared_ptr<OVSccVideoInfo> row;
    std::string guid;
    std::weak_ptr<net::DownloadTask> task;
    // The length the row was queued with (0 when unknown): a reply of another length is not
    // the row's file.
    int64_t known = 0;
    // The resume data is kept on disk once the headers are in.
    bool resumeStored = false;
    // Outcomes of the finish callback, acted on when the task completes.
    bool finished = false;
    bool badFile = false;
    bool moveFailed = false;
    int64_t realSize = 0;
    int64_t expected = -1;
};

namespace {

bool isTransient(const net::Error& error)
{
    if (error.domain != net::Error::UrlDomain)
        return false;
    switch (error.code) {
    case net::Error::Unknown:
    case 2:
    case 256:
    case net::Error::TimedOut:
    case net::Error::CannotFindHost:
    case net::Error::CannotConnectToHost:
    case net::Error::NetworkConnectionLost: return true;
    case net::Error::BadServerResponse: return error.status >= 500;
    default: return false;
    }
}

// The download's file could not be written: the disk is full (or the file system refuses).
bool isStorageError(const net::Error& error)
{
    return error.domain == net::Error::UrlDomain
        && (error.code == net::Error::CannotWriteToFile || error.code == net::Error::CannotCreateFile);
}

// A type that a page or a message comes in, never a video or a sound.
bool isPageType(const std::string& mime)
{
    return mime.rfind("text/", 0) == 0 || mime == "application/json" || mime == "application/xml"
        || mime == "application/xhtml+xml";
}

bool isResourceError(const net::Error& error)
{
    if (error.domain != net::Error::UrlDomain)
        return false;
    if (error.code == net::Error::UnsupportedUrl || error.code == -1100 || error.code == net::Error::BadUrl)
        return true;
    // A page of 4xx is never the video.
    return error.code == net::Error::BadServerResponse && error.status >= 400 && error.status < 500;
}

bool sameRowInSlot(const QDDownloadManager& manager, const std::shared_ptr<OVSccVideoInfo>& row)
{
    auto current = manager.currentDownload();
    return current && row && (current == row || current->objectID() == row->objectID());
}

std::string lld(int64_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    return text;
}

} // namespace

net::Session& QDDownloadManager::backgroundSession()
{
    static net::Session* session = [] {
        net::SessionConfig config;
        config.timeout = kRequestTimeout;
        return new net::Session(config);
    }();
    return *session;
}

// ---- start step -------------------------------------------------------------------------------

bool QDDownloadManager::beginDownload(const std::shared_ptr<OVSccVideoInfo>& row)
{
    auto manager = sharedQDDownloadManager();
    if (!row || !manager->downloadArray.empty())
        return false;
    if (row->downloadState() == OVSccVideoInfo::kPaused)
        return false;
    if (manager->finishFromFinalFile(row))
        return false;
    // The transfer being paused is still writing its partial file: this start waits for
    // its resume data, so that two transfers never run.
    if (manager->m_pausingGuid) {
        manager->m_startDeferred = true;
        return false;
    }
    std::optional<std::string> data;
    if (auto it = manager->dataDictionary.find(row->guid()); it != manager->dataDictionary.end())
        data = it->second;
    else if (auto path = manager->resumeDataPath(row->guid()); path && base::fs::exists(*path))
        data = manager->getResumeDataWithFilePath(*path, nullptr);
    const bool resumable = manager->isValidResumeData(data);
    // A download that continues needs room for the bytes still missing only.
    int64_t missing = row->totalLength();
    if (resumable)
        missing -= static_cast<int64_t>(base::fs::size(*manager->tempFilePathWithResumeData(data)).value_or(0));
    const float free = static_cast<float>(std::llabs(manager->availableSpace()));
    const float needed = static_cast<float>(std::max<int64_t>(missing, 0) + kReservedBytes);
    if (free < needed) {
        manager->showBanner(kNoSpaceMessage);
        return false;
    }
    if (base::utf16Length(row->mediaUrl()) <= 6) {
        incorrectResourcesHandling(row);
        return false;
    }
    row->setDownloadState(OVSccVideoInfo::kDownloading);
    OrvelDB::save();
    manager->downloadArray = {row};
    beginDownNew(resumable, manager, row, data);
    return true;
}

void QDDownloadManager::beginDownNew(bool validResumeData, const std::shared_ptr<QDDownloadManager>& manager,
                                     const std::shared_ptr<OVSccVideoInfo>& row,
                                     const std::optional<std::string>& resumeData)
{
    if (!manager || !row)
        return;
    if (validResumeData && resumeData) {
        manager->dataDictionary.erase(row->guid());
        manager->startTransfer(row, resumeData);
    } else {
        manager->startTransfer(row, std::nullopt);
    }
}

void QDDownloadManager::startTransfer(const std::shared_ptr<OVSccVideoInfo>& row,
                                      const std::optional<std::string>& resumeData)
{
    auto transfer = std::make_shared<Transfer>();
    transfer->row = row;
    transfer->guid = row->guid();
    transfer->known = std::max<int64_t>(row->totalLength(), 0);
    ++m_slotGeneration;
    m_retryPending = false;
    std::weak_ptr<QDDownloadManager> weak = std::static_pointer_cast<QDDownloadManager>(shared_from_this());
    std::weak_ptr<Transfer> weakTransfer = transfer;
    net::DownloadTask::Callbacks callbacks;
    // Kept on disk before the first byte lands: a process ended at any moment continues.
    callbacks.didReceiveResponse = [weak, weakTransfer](const net::Response& response) {
        auto self = weak.lock();
        auto t = weakTransfer.lock();
        if (!self || !t || !self->isCurrent(t))
            return;
        if (self->replyUnlikeKnownLength(t, response)) {
            // Nothing of it is kept: the transfer stops here and its partial file goes.
            self->dropResumeData(t->guid);
            self->setRetries(0);
            incorrectResourcesHandling(t->row);
            return;
        }
        self->storeResumeDataNow(t);
    };
    callbacks.didWriteData = [weak, weakTransfer](int64_t, int64_t written, int64_t expected) {
        auto self = weak.lock();
        auto t = weakTransfer.lock();
        if (self && t)
            self->transferWrote(t, written, expected);
    };
    callbacks.didFinishDownloading = [weak, weakTransfer](const std::string& location, const net::Response& response) {
        auto self = weak.lock();
        auto t = weakTransfer.lock();
        if (self && t)
            self->transferFinished(t, location, response);
    };
    // The completion holds the transfer: it is the last word on it.
    callbacks.didComplete = [weak, transfer](const net::Response& response, const std::optional<net::Error>& error,
                                             const std::optional<std::string>& data) {
        if (auto self = weak.lock())
            self->transferCompleted(transfer, response, error, data);
    };
    std::shared_ptr<net::DownloadTask> task;
    if (resumeData) {
        task = backgroundSession().downloadTask(*resumeData, std::move(callbacks));
    } else {
        net::Request request = net::Request::get(row->mediaUrl());
        request.timeout = kRequestTimeout;
        task = backgroundSession().downloadTask(std::move(request), std::move(callbacks));
    }
    transfer->task = task;
    task->setTaskDescription(row->guid());
    m_transfer = transfer;
    downloadTask = task;
    task->resume();
}

// ---- resume data ------------------------------------------------------------------------------

std::optional<std::string> QDDownloadManager::tempFilePathWithResumeData(const std::optional<std::string>& data) const
{
    if (!data || data->empty())
        return std::nullopt;
    auto decoded = net::ResumeData::decode(*data);
    if (!decoded)
        return std::nullopt;
    return decoded->tempFilePath();
}

std::function<bool(const std::string& folder, std::string_view name)> QDDownloadManager::abandonedPartials()
{
    // The names the kept resume data continue: a bounded number of small files is read,
    // links refused by the reader.
    auto inUse = std::make_shared<std::set<std::string>>();
    std::error_code ec;
    size_t seen = 0;
    const std::string folder = base::fs::join(base::AppHome::caches(), "com.apple.nsnetworkd");
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end && ++seen <= 10000; it.increment(ec))
        if (auto bytes = base::fs::readFile(it->path().string(), 1 << 20))
            if (auto decoded = net::ResumeData::decode(*bytes))
                inUse->insert(decoded->tempFileName);
    const std::string tmp = base::fs::join(base::AppHome::root(), "tmp");
    return [inUse, tmp](const std::string& dir, std::string_view name) {
        return dir == tmp && name.size() > 13 && name.substr(0, 9) == "Download_"
            && name.substr(name.size() - 4) == ".tmp" && !inUse->count(std::string(name));
    };
}

bool QDDownloadManager::isValidResumeData(const std::optional<std::string>& data) const
{
    auto path = tempFilePathWithResumeData(data);
    return path && base::fs::isFile(*path);
}

bool QDDownloadManager::saveResumeData(const std::string& data, const std::string& guid)
{
    auto path = resumeDataPath(guid);
    if (data.empty() || !path)
        return false;
    dataDictionary[guid] = data;
    base::fs::createDirectories(resumeDataDirectory());
    return base::fs::writeFileAtomic(*path, data, 0600);
}

std::optional<std::string> QDDownloadManager::getResumeDataWithFilePath(
    const std::string& path, const std::function<void(const std::string&)>& completion)
{
    auto bytes = base::fs::readFile(path, 1 << 20);
    if (!bytes)
        return std::nullopt;
    // The decoder keeps the partial file's last name only, so it is always found in the
    // current tmp/ folder, wherever the app home was when it was written.
    auto decoded = net::ResumeData::decode(*bytes);
    if (!decoded)
        return std::nullopt;
    const std::string partial = decoded->tempFilePath();
    if (!base::fs::isFile(partial)) {
        base::fs::remove(path);
        return std::nullopt;
    }
    if (completion)
        completion(partial);
    return decoded->encode();
}

void QDDownloadManager::dropResumeData(const std::string& guid)
{
    std::optional<std::string> partial;
    if (auto it = dataDictionary.find(guid); it != dataDictionary.end()) {
        partial = tempFilePathWithResumeData(it->second);
        dataDictionary.erase(it);
    }
    if (partial)
        base::fs::remove(*partial);
    if (auto path = resumeDataPath(guid); path && base::fs::exists(*path)) {
        getResumeDataWithFilePath(*path, [](const std::string& file) { base::fs::remove(file); });
        base::fs::remove(*path);
    }
}

void QDDownloadManager::storeResumeDataNow(const std::shared_ptr<Transfer>& transfer)
{
    auto task = transfer->task.lock();
    if (!task)
        return;
    if (auto data = task->currentResumeData()) {
        if (auto path = resumeDataPath(transfer->guid)) {
            base::fs::createDirectories(resumeDataDirectory());
            transfer->resumeStored = base::fs::writeFileAtomic(*path, *data, 0600);
        }
    }
}

bool QDDownloadManager::replyUnlikeKnownLength(const std::shared_ptr<Transfer>& transfer,
                                               const net::Response& response) const
{
    if (transfer->known <= 0)
        return false;
    auto task = transfer->task.lock();
    const int64_t expected = task ? task->countOfBytesExpectedToReceive() : -1;
    const std::string mime = response.mimeType();
    if (isPageType(mime) || (expected >= 0 && std::llabs(expected - transfer->known) >= kLengthSlack)) {
        base::logWarning("offline: " + transfer->guid + " answered with " + lld(expected) + " bytes of \"" + mime
                         + "\", " + lld(transfer->known) + " known");
        return true;
    }
    return false;
}

// ---- pause ------------------------------------------------------------------------------------

void QDDownloadManager::cancelCurrentDownload()
{
    auto manager = sharedQDDownloadManager();
    auto row = manager->currentDownload();
    if (!row)
        return;
    auto task = manager->downloadTask;
    manager->leaveSlot();
    manager->setRetries(0);
    OrvelDB::save();
    if (!task)
        return;
    const std::string guid = row->guid();
    manager->m_pausingGuid = guid;
    manager->m_pauseDropped = false;
    std::weak_ptr<QDDownloadManager> weak = manager;
    task->cancelByProducingResumeData([weak, guid](const std::optional<std::string>& data) {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->m_pauseDropped) {
            // The row was deleted meanwhile: its partial file goes too.
            if (auto partial = self->tempFilePathWithResumeData(data))
                base::fs::remove(*partial);
        } else if (data) {
            self->saveResumeData(*data, guid);
        }
        self->m_pausingGuid.reset();
        self->m_pauseDropped = false;
        if (self->m_startDeferred) {
            self->m_startDeferred = false;
            downloadReadyVideo();
        }
    });
}

void QDDownloadManager::cancelDownloadTask()
{
    if (downloadTask)
        downloadTask->cancel();
}

void QDDownloadManager::leaveSlot()
{
    ++m_slotGeneration;
    m_retryPending = false;
    downloadArray.clear();
    downloadTask.reset();
    m_transfer.reset();
}

void QDDownloadManager::setRetries(int count)
{
    m_retries = count;
    backgroundSession().setSessionDescription(count ? std::to_string(count) : std::string());
}

bool QDDownloadManager::isCurrent(const std::shared_ptr<Transfer>& transfer) const
{
    return transfer && m_transfer == transfer;
}

// ---- progress and finish ----------------------------------------------------------------------

void QDDownloadManager::transferWrote(const std::shared_ptr<Transfer>& transfer, int64_t written, int64_t expected)
{
    if (!isCurrent(transfer))
        return;
    if (!transfer->resumeStored)
        storeResumeDataNow(transfer);
    auto row = transfer->row;
    row->setDownloadState(OVSccVideoInfo::kDownloading);
    row->setDownLoadLength(written);
    // An unknown length keeps the size the row was queued with, and a known one stays.
    double fraction = row->progress();
    if (expected > 0) {
        fraction = std::clamp(static_cast<double>(written) / static_cast<double>(expected), 0.0, 1.0);
        row->setProgress(fraction);
        if (transfer->known <= 0)
            row->setTotalLength(expected);
    }
    if (auto listener = delegate.lock())
        listener->downloadManager(*this, static_cast<double>(written), fraction);
}

void QDDownloadManager::transferFinished(const std::shared_ptr<Transfer>& transfer, const std::string& location,
                                         const net::Response&)
{
    auto row = transfer->row;
    // A row deleted, paused or given up meanwhile, or one without its place, keeps nothing.
    if (!isCurrent(transfer) || !row || row->isDeleted() || row->localPath().empty()
        || row->downloadState() == OVSccVideoInfo::kFinished)
        return;
    auto task = transfer->task.lock();
    transfer->expected = task ? task->countOfBytesExpectedToReceive() : -1;
    transfer->realSize = static_cast<int64_t>(base::fs::size(location).value_or(0));
    if (transfer->realSize == 0 || (transfer->expected >= 0 && transfer->realSize != transfer->expected)
        || (transfer->known > 0 && std::llabs(transfer->realSize - transfer->known) >= kLengthSlack)) {
        transfer->badFile = true;
        return;
    }
    const std::string& target = row->localPath();
    // The place is the guid's name in the offline folder, nowhere else.
    if (!base::fs::isInside(cachesDirectory(), target)
        || !base::fs::isPlainFileName(std::filesystem::path(target).filename().string())) {
        transfer->moveFailed = true;
        return;
    }
    // The whole file takes its name in one step, so the name never holds half a file.
    std::error_code ec;
    std::filesystem::rename(location, target, ec);
    if (ec) {
        const std::string staging = target + ".part";
        if (!base::fs::copy(location, staging, true) || !base::fs::move(staging, target)) {
            base::fs::remove(staging);
            transfer->moveFailed = true;
            return;
        }
    }
    // Only once the file stands under its final name the row is finished.
    transfer->finished = true;
    markFinished(row, transfer->realSize);
}

void QDDownloadManager::markFinished(const std::shared_ptr<OVSccVideoInfo>& row, int64_t size)
{
    row->setDownloadState(OVSccVideoInfo::kFinished);
    row->setCreateDate(base::Clock::current().now());
    row->setDownLoadLength(size);
    row->setTotalLength(size);
    row->setProgress(1.0);
    saveFinished(row);
    // Only now the resume data goes: until the row is saved finished it is what a restart needs.
    dataDictionary.erase(row->guid());
    if (auto path = resumeDataPath(row->guid()))
        base::fs::remove(*path);
    OVLogsObject::sendVideoDownLoadInfo(row, "end", "");
    if (auto listener = delegate.lock())
        listener->downloadManagerDidComplete(*this, row);
    generateAudioWithDownload(row, nullptr);
}

void QDDownloadManager::saveFinished(const std::shared_ptr<OVSccVideoInfo>&)
{
    OrvelDB::save();
}

bool QDDownloadManager::finishFromFinalFile(const std::shared_ptr<OVSccVideoInfo>& row)
{
    const std::string target = row->localPath();
    if (target.empty() || !base::fs::isInside(cachesDirectory(), target) || !base::fs::isFile(target))
        return false;
    // Only a whole file is ever renamed to the final name; one of another length is not ours.
    const int64_t size = static_cast<int64_t>(base::fs::size(target).value_or(0));
    if (size <= 0 || (row->totalLength() > 0 && std::llabs(size - row->totalLength()) >= kLengthSlack))
        return false;
    // The resume data named the partial file that became this file: nothing is left to resume.
    dropResumeData(row->guid());
    markFinished(row, size);
    downloadReadyVideo();
    return true;
}

void QDDownloadManager::downloadCompleteHandle()
{
    if (downloadTask)
        downloadTask->cancel();
    leaveSlot();
    downloadReadyVideo();
    if (downloadArray.empty())
        URLSessionDidFinishEventsForBackgroundURLSession();
}

void QDDownloadManager::URLSessionDidFinishEventsForBackgroundURLSession()
{
    auto app = AppDelegate::shared();
    if (!app->backgroundSessionCompletionHandler)
        return;
    auto handler = std::move(app->backgroundSessionCompletionHandler);
    app->backgroundSessionCompletionHandler = nullptr;
    handler();
}

void QDDownloadManager::reportSizeMismatch(const std::shared_ptr<OVSccVideoInfo>& row, int64_t realSize,
                                           int64_t expected)
{
    const std::string url = row->mediaUrl();
    const std::string guid = row->guid();
    const std::string real = lld(realSize);
    const std::string want = lld(expected);
    CommonNetwork::requestIPAddressWithUrl(url, [url, guid, real, want](std::optional<std::string> address) {
        if (!address || address->empty())
            return;
        PlayRecord::saveInfoWithItem(url, *address, guid, want, real, "download");
        CommonNetwork::sendFeedbackWithContent("", "", 1, nullptr);
    });
}

// ---- errors -----------------------------------------------------------------------------------

void QDDownloadManager::transferCompleted(const std::shared_ptr<Transfer>& transfer, const net::Response&,
                                          const std::optional<net::Error>& error,
                                          const std::optional<std::string>& resumeData)
{
    const bool current = isCurrent(transfer);
    auto row = transfer->row;
    if (transfer->finished) {
        if (current) {
            setRetries(0);
            downloadCompleteHandle();
        }
        return;
    }
    if (!current) {
        // Paused or deleted meanwhile: the pause keeps its own resume data.
        return;
    }
    if (transfer->moveFailed) {
        // Most likely a full disk: the row waits for the user, with the space banner.
        pauseForStorage(row);
        return;
    }
    if (transfer->badFile) {
        base::logWarning("offline: " + transfer->guid + " arrived with " + lld(transfer->realSize) + " bytes, "
                         + lld(transfer->expected) + " expected");
        reportSizeMismatch(row, transfer->realSize, transfer->expected);
        dropResumeData(transfer->guid);
        setRetries(0);
        incorrectResourcesHandling(row);
        return;
    }
    if (!error) {
        // Ended without a file (a row deleted or finished elsewhere meanwhile).
        setRetries(0);
        downloadCompleteHandle();
        return;
    }
    if (resumeData)
        saveResumeData(*resumeData, transfer->guid);
    if (error->isCancelled())
        return;
    // The disk is full: what arrived stays for a resume once there is room.
    if (isStorageError(*error)) {
        base::logWarning("offline: " + transfer->guid + " could not be written: " + error->message);
        setRetries(0);
        pauseForStorage(row);
        return;
    }
    // No network: the row waits in its state for the network to come back, quietly.
    if (error->code == net::Error::NotConnectedToInternet
        || AppDelegate::shared()->networkStatus == net::Reachability::NotReachable) {
        leaveSlot();
        setRetries(0);
        OrvelDB::save();
        return;
    }
    if (isResourceError(*error)) {
        setRetries(0);
        incorrectResourcesHandling(row);
        return;
    }
    // A transient failure, or another one that left resume data: a new attempt from what
    // has arrived after a wait, longer each time, at most kMaxRetries times in a row. The
    // row keeps its slot meanwhile; a pause or a delete of it ends the wait.
    if (isTransient(*error) || resumeData) {
        if (m_retries >= kMaxRetries) {
            setRetries(0);
            incorrectResourcesHandling(row);
            return;
        }
        setRetries(m_retries + 1);
        base::logInfo("offline: " + transfer->guid + " failed (" + std::to_string(error->code) + "), next attempt in "
                      + std::to_string(static_cast<int>(kRetryWaits[m_retries - 1])) + " s");
        m_transfer.reset();
        downloadTask.reset();
        retryAfterWait(row);
        return;
    }
    base::logWarning("offline: " + transfer->guid + " failed: " + std::to_string(error->code) + " " + error->message);
    setRetries(0);
    incorrectResourcesHandling(row);
    OrvelDB::save();
}

void QDDownloadManager::retryAfterWait(const std::shared_ptr<OVSccVideoInfo>& row)
{
    m_retryPending = true;
    const uint64_t generation = ++m_slotGeneration;
    std::weak_ptr<QDDownloadManager> weak = std::static_pointer_cast<QDDownloadManager>(shared_from_this());
    base::dispatch::after(kRetryWaits[m_retries - 1], [weak, row, generation] {
        auto self = weak.lock();
        if (!self || self->m_slotGeneration != generation || !sameRowInSlot(*self, row))
            return;
        self->m_retryPending = false;
        std::optional<std::string> data;
        if (auto it = self->dataDictionary.find(row->guid()); it != self->dataDictionary.end())
            data = it->second;
        beginDownNew(self->isValidResumeData(data), self, row, data);
    });
}

void QDDownloadManager::pauseForStorage(const std::shared_ptr<OVSccVideoInfo>& row)
{
    leaveSlot();
    row->setDownloadState(OVSccVideoInfo::kPaused);
    OrvelDB::save();
    showBanner(kNoSpaceMessage);
    if (auto listener = delegate.lock())
        listener->downloadManagerPauseTask(*this);
}

void QDDownloadManager::incorrectResourcesHandling(const std::shared_ptr<OVSccVideoInfo>& row)
{
    auto manager = sharedQDDownloadManager();
    manager->showBanner(kResourceErrorMessage);
    if (row) {
        row->setDownloadState(OVSccVideoInfo::kPaused);
        OrvelDB::save();
    }
    if (manager->downloadTask)
        manager->downloadTask->cancel();
    manager->leaveSlot();
    downloadReadyVideo();
    if (auto listener = manager->delegate.lock())
        listener->downloadManagerPauseTask(*manager);
}
