#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/DownloadManagerContext.h"
#include "app/model/OVSccVideoInfo.h"

namespace base {
struct Notification;
}
namespace net {
class DownloadTask;
struct Response;
class Session;
struct Error;
} // namespace net

class QDDownloadManager;

// The one listener of the download manager (the offline cache screen). Every event is
// optional and arrives on the main thread.
class QDDownloadManagerDelegate {
public:
    virtual ~QDDownloadManagerDelegate() = default;
    // Progress of the running row: bytes written so far and the fraction written (0 to 1).
    virtual void downloadManager(QDDownloadManager&, double /*totalLength*/, double /*progress*/) { }
    // A row finished with a file of the expected size.
    virtual void downloadManagerDidComplete(QDDownloadManager&, const std::shared_ptr<OVSccVideoInfo>&) { }
    // A row was stopped by a resource error, or held back on the mobile network.
    virtual void downloadManagerPauseTask(QDDownloadManager&) { }
    // The manager has reacted to a change of the network (0 none, 1 mobile, 2 Wi-Fi).
    virtual void downloadManager(QDDownloadManager&, int /*netStatus*/) { }
};

// The offline download manager: one download at a time into the offline folder, its
// queue being the offline-cache rows of the store (state 0 waiting, 1 downloading,
// 2 paused, 3 finished). It holds the running slot, the running transfer and the resume
// data of paused downloads by guid, follows the network and the mobile-network setting
// "allowNetCache", and writes the sound track of each finished video beside it.
//
// Files: "<Caches>/Video/<guid>.<ext>" (the extension of the download address's path),
// "<Caches>/Video/<guid>.m4a", and the resume data "<Caches>/com.apple.nsnetworkd/<guid>",
// which names the partial file in tmp/. The resume data is written (atomically) as soon
// as a transfer's headers are in, so a process ended at any moment continues from the
// bytes its partial file holds.
class QDDownloadManager : public DownloadManagerContext {
public:
    static constexpr const char* kNoSpaceMessage = "亲，存储空间不够啦，先清理一下再尝试吧";
    static constexpr const char* kResourceErrorMessage = "亲,该视频资源错误,建议缓存其它视频";
    // Room kept free beside the download.
    static constexpr int64_t kReservedBytes = 10 * 1024 * 1024;
    static constexpr double kRequestTimeout = 30;
    // New attempts after a transient failure (a publisher down, a lost connection, a 5xx)
    // before the resource error, each after a longer wait: 10 s, then 20 s.
    static constexpr int kMaxRetries = 2;
    static constexpr double kRetryWaits[kMaxRetries] = {10, 20};
    // How far a reply's length may stray from the known one (given in kilobytes).
    static constexpr int64_t kLengthSlack = 1024;

    QDDownloadManager();
    ~QDDownloadManager() override;

    // Made on first use (and installed for the store rows to reach); never empty.
    static std::shared_ptr<QDDownloadManager> sharedQDDownloadManager();
    // Installs the shared manager as the shell's download queue (start-up).
    static void install();

    // The offline video folder "<Caches>/Video": made (with its parents) when read.
    std::string cachesDirectory() override;
    // The folder of the stored resume data, "<Caches>/com.apple.nsnetworkd".
    std::string resumeDataDirectory() const;
    // For the start-up sweep (base::AppHome::removeLeftovers): partial download files in
    // tmp/ that no stored resume data continues, left by a kill before their resume data
    // was kept. Partial files that resume data names stay for their download to go on.
    static std::function<bool(const std::string& folder, std::string_view name)> abandonedPartials();
    // The resume-data file of a guid; nothing for a guid that is not a plain file name.
    std::optional<std::string> resumeDataPath(const std::string& guid) const;

    // ---- Queue and control ----
    using Items = std::vector<std::shared_ptr<base::Object>>;
    using QueuedBlock = std::function<void(std::shared_ptr<OVSccVideoInfo>)>;
    // Queues the items one by one (the plain name downloadArray is the running slot's).
    // An item already in the offline cache is skipped without a call of the completion.
    // Any other is stored as a waiting cache row and handed on; the completion gets that
    // row when it was handed on, nullptr when not (no file, an address under 5
    // characters, an alert of the application showing). The start block runs after the
    // first completion and is cleared.
    static void downloadArrayWithCompletion(const Items& items, const QueuedBlock& completion);
    // Hands a cache row on: false for no row, an unusable guid, an address under 5
    // characters or while an alert of the application shows; a row not downloading is made
    // waiting. The network policy then starts it or holds it.
    static bool downloadVideo(const std::shared_ptr<OVSccVideoInfo>& row);
    // Starts the next row when nothing runs: a row left downloading first, then the oldest
    // waiting one. Paused rows are never chosen.
    static void downloadReadyVideo();
    // Applies the network policy again to the running and the next row.
    static void autoDownloadReadyVideo();
    // Pauses the running download, keeping its resume data; the row keeps its state.
    static void cancelCurrentDownload();
    // Forgets a cache row that is being deleted: a running transfer stops, and the row's
    // resume data (in memory and stored) and its partial file go.
    static void removeDownload(const std::shared_ptr<OVSccVideoInfo>& row);
    void forgetDownload(const std::shared_ptr<OVSccVideoInfo>& row) override;

    // ---- Transfer ----
    // The start step: free space, the address, state 1, then a transfer from resume data
    // when there is usable data, else a fresh one. true when a transfer started.
    static bool beginDownload(const std::shared_ptr<OVSccVideoInfo>& row);
    static void beginDownNew(bool validResumeData, const std::shared_ptr<QDDownloadManager>& manager,
                             const std::shared_ptr<OVSccVideoInfo>& row, const std::optional<std::string>& resumeData);
    // The resource error: the banner, the row paused, the next row started, the delegate told.
    static void incorrectResourcesHandling(const std::shared_ptr<OVSccVideoInfo>& row);
    // The one session of the offline downloads (30-second request time-out).
    static net::Session& backgroundSession();
    // Keeps resume data for a guid, in memory and (atomically) on disk; true when written.
    bool saveResumeData(const std::string& data, const std::string& guid);
    // Reads a stored resume-data file: the data, pointed at the partial file in the current
    // tmp/ folder, or nothing (the file is removed when its partial file is gone).
    std::optional<std::string> getResumeDataWithFilePath(const std::string& path,
                                                         const std::function<void(const std::string&)>& completion);
    std::optional<std::string> tempFilePathWithResumeData(const std::optional<std::string>& data) const;
    bool isValidResumeData(const std::optional<std::string>& data) const;
    // Ends a finished download: the slot empties and the next row starts.
    void downloadCompleteHandle();
    // Calls the application's background-session completion handler once.
    void URLSessionDidFinishEventsForBackgroundURLSession();

    // ---- Sound track ----
    // Writes the video's sound beside it as "<guid>.m4a" (pass-through). Audio programmes
    // and rows whose sound file exists only get the completion.
    static void generateAudioWithDownload(const std::shared_ptr<OVSccVideoInfo>& row,
                                          const std::function<void(std::shared_ptr<OVSccVideoInfo>)>& completion);
    // The second attempt, from the ".mp4" of the same name; its outcome is not acted on.
    static void retrySeparateAudioWithVideo(const std::string& audioPath);

    // ---- State ----
    // true while a download the manager itself held back on the mobile network waits.
    bool isAutoDownLoad = false;
    void setIsAutoDownLoad(bool isAuto) { isAutoDownLoad = isAuto; }
    // Runs once, right after the next item was queued (or refused), then is dropped.
    std::function<void()> startDownload;
    void setStartDownload(std::function<void()> block) { startDownload = std::move(block); }
    std::weak_ptr<QDDownloadManagerDelegate> delegate;
    void setDelegate(const std::shared_ptr<QDDownloadManagerDelegate>& listener) { delegate = listener; }

    // The running slot: empty when idle, else the row being downloaded.
    std::vector<std::shared_ptr<OVSccVideoInfo>> downloadArray;
    std::shared_ptr<OVSccVideoInfo> currentDownload() const;
    std::shared_ptr<net::DownloadTask> downloadTask;
    static bool isDownloading();
    static bool isDownloadingVideo(const std::shared_ptr<OVSccVideoInfo>& row);
    // Resume data of paused downloads, by guid.
    std::map<std::string, std::string> dataDictionary;
    // Fresh attempts made for the running transfer (the session's retry counter).
    int retryCount() const { return m_retries; }
    // true while the running row waits for its next attempt after a transient failure.
    bool isWaitingToRetry() const { return m_retryPending; }
    // true while a paused transfer is still handing over its resume data (no start before).
    bool isPausing() const { return m_pausingGuid.has_value(); }

protected:
    // Stops the running transfer without keeping resume data.
    virtual void cancelDownloadTask();
    // Free bytes where the offline files go.
    virtual int64_t availableSpace() const;
    // Shows a top banner.
    virtual void showBanner(const std::string& text);
    // Exports the sound track of `source` into `output`; `done` gets whether the export
    // reported completion.
    virtual void exportAudioTrack(const std::string& source, const std::string& output,
                                  std::function<void(bool completed)> done);
    // Saves the store with the row finished (a process ended right after it must find the
    // row's file under its final name).
    virtual void saveFinished(const std::shared_ptr<OVSccVideoInfo>& row);

private:
    struct Transfer;

    void observeNetwork();
    void reachabilityChanged(const base::Notification& notification);
    // The network policy for one row: true to start it now.
    bool networkAllowsStart();
    void startTransfer(const std::shared_ptr<OVSccVideoInfo>& row, const std::optional<std::string>& resumeData);
    void transferWrote(const std::shared_ptr<Transfer>& transfer, int64_t totalWritten, int64_t totalExpected);
    void transferFinished(const std::shared_ptr<Transfer>& transfer, const std::string& location,
                          const net::Response& response);
    void transferCompleted(const std::shared_ptr<Transfer>& transfer, const net::Response& response,
                           const std::optional<net::Error>& error, const std::optional<std::string>& resumeData);
    void storeResumeDataNow(const std::shared_ptr<Transfer>& transfer);
    bool isCurrent(const std::shared_ptr<Transfer>& transfer) const;
    void setRetries(int count);
    // The slot empties and the transfer is forgotten.
    void leaveSlot();
    // Removes resume data and the partial file it names.
    void dropResumeData(const std::string& guid);
    void reportSizeMismatch(const std::shared_ptr<OVSccVideoInfo>& row, int64_t realSize, int64_t expected);
    // A reply that cannot be the row's file: a length or a type unlike the known length's.
    bool replyUnlikeKnownLength(const std::shared_ptr<Transfer>& transfer, const net::Response& response) const;
    // A row whose whole file already stands under its final name (a process ended between
    // the file's rename and the row's save) is finished without a request.
    bool finishFromFinalFile(const std::shared_ptr<OVSccVideoInfo>& row);
    // What a finished file makes of its row: finished, saved, resume data gone, the record,
    // the listener's event and the sound track.
    void markFinished(const std::shared_ptr<OVSccVideoInfo>& row, int64_t size);
    // The row waits for the user: the storage banner (the disk is full).
    void pauseForStorage(const std::shared_ptr<OVSccVideoInfo>& row);
    void retryAfterWait(const std::shared_ptr<OVSccVideoInfo>& row);

    std::shared_ptr<Transfer> m_transfer;
    int m_retries = 0;
    bool m_retryPending = false;
    uint64_t m_slotGeneration = 0;
    // A pause whose resume data is on its way: nothing starts until it is in.
    std::optional<std::string> m_pausingGuid;
    bool m_pauseDropped = false;
    bool m_startDeferred = false;
    bool m_observing = false;
};
