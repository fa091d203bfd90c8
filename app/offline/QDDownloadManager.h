#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/DownloadManagerContext.h"
#include "app/model/OVSccVideoInfo.h"

// The offline download manager: one download at a time into the offline folder, its
// queue being the offline-cache rows of the store. It holds the running slot and the
// resume data of paused downloads by guid.
class QDDownloadManager : public DownloadManagerContext {
public:
    // Made on first use (and installed for the store rows to reach); never empty.
    static std::shared_ptr<QDDownloadManager> sharedQDDownloadManager();

    // The offline video folder "<Caches>/Video": made (with its parents) on first
    // read and kept.
    std::string cachesDirectory() override;
    // The folder of the stored resume data, "<Caches>/com.apple.nsnetworkd".
    std::string resumeDataDirectory() const;
    // The resume-data file of a guid; nothing for a guid that is not a plain file name.
    std::optional<std::string> resumeDataPath(const std::string& guid) const;

    // Forgets a cache row that is being deleted: when it is the running download its
    // transfer stops, it leaves the running slot and its resume data goes.
    static void removeDownload(const std::shared_ptr<OVSccVideoInfo>& row);
    void forgetDownload(const std::shared_ptr<OVSccVideoInfo>& row) override;

    using Items = std::vector<std::shared_ptr<base::Object>>;
    using QueuedBlock = std::function<void(std::shared_ptr<OVSccVideoInfo>)>;
    // Queues the items one by one (the plain name downloadArray is the running slot's).
    // An item already in the offline cache is skipped without a call of the completion.
    // Any other is stored as a waiting cache row and handed on; the completion gets that
    // row at once when it was handed on, nullptr when not (no file, an address under 5
    // characters, an alert of the application showing). The start block runs after each
    // completion and is cleared.
    static void downloadArrayWithCompletion(const Items& items, const QueuedBlock& completion);
    // Hands a cache row on for downloading: false for no row, an address under 5
    // characters or while an alert of the application shows; a row not downloading is made
    // waiting. The transfer itself does not run yet.
    static bool downloadVideo(const std::shared_ptr<OVSccVideoInfo>& row);

    // false marks the next queued download as the user's own.
    bool isAutoDownLoad = false;
    void setIsAutoDownLoad(bool isAuto) { isAutoDownLoad = isAuto; }
    // Runs once, right after the next item was queued (or refused), then is dropped.
    std::function<void()> startDownload;
    void setStartDownload(std::function<void()> block) { startDownload = std::move(block); }

    // The running slot: empty when idle, else the row being downloaded.
    std::vector<std::shared_ptr<OVSccVideoInfo>> downloadArray;
    std::shared_ptr<OVSccVideoInfo> currentDownload() const;
    static bool isDownloading();
    static bool isDownloadingVideo(const std::shared_ptr<OVSccVideoInfo>& row);
    // Resume data of paused downloads, by guid.
    std::map<std::string, std::string> dataDictionary;

protected:
    // Stops the running transfer without keeping resume data.
    virtual void cancelDownloadTask();

private:
    std::optional<std::string> m_cachesDirectory;
};
