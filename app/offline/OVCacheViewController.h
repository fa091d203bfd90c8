#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/offline/OVCacheScreenBase.h"
#include "app/offline/QDDownloadManager.h"

class OVCachingViewController;

// The offline cache of one kind, newest first, under a folder row that stands for the
// downloads in progress while there are any, with the running download's speed and ring.
// A finished row plays from its file in the full-screen player; the folder row opens the
// downloads-in-progress screen. It is the download engine's one listener and passes the
// events on to the downloads-in-progress screen while it holds one.
class OVCacheViewController : public OVCacheScreenBase, public QDDownloadManagerDelegate {
public:
    static constexpr const char* kPageId = "my_cached";
    // The speed shown at most this often, in seconds.
    static constexpr double kSpeedInterval = 0.2;

    OVCacheViewController();
    ~OVCacheViewController() override;

    // The kind has unfinished rows: the first list row is the folder row.
    bool isCaching = false;
    // In edit mode: the folder row is chosen.
    bool hasFolder = false;
    // The unfinished rows of the kind, oldest first (the folder row's rows).
    std::shared_ptr<OVSccVideoInfoList> cachingArray = std::make_shared<OVSccVideoInfoList>();
    // The finished rows of the kind, newest first.
    OVSccVideoInfoList cachedArray;
    // The last speed measurement: its time and the bytes written then.
    std::optional<double> downloadInterval;
    int64_t downloadSize = 0;

    // The downloads-in-progress screen, made on first need; dropped on each appearance.
    std::shared_ptr<OVCachingViewController> cachingVC();
    bool holdsCachingVC() const { return static_cast<bool>(m_cachingVC); }

    void initSubViews() override;
    void updateSubViewConstraints() override;
    void refreshCacheTableView();
    void getCurrentCacheData();
    void refreshCacheTableViewAfterDownload(const std::shared_ptr<OVSccVideoInfo>& row);
    void showNoView(bool show);
    void deleteFinishUpdateView();
    // List rows: the folder row (when isCaching) and the finished rows.
    size_t tableCount() const { return (isCaching ? 1 : 0) + cachedArray.size(); }

    void editAction() override;
    void deleteCacheInfoAction() override;
    void clearCacheInfoAction() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& indexPath) override;

    // The engine's events.
    void downloadManager(QDDownloadManager& manager, double totalLength, double progress) override;
    void downloadManagerDidComplete(QDDownloadManager& manager, const std::shared_ptr<OVSccVideoInfo>& row) override;
    void downloadManagerPauseTask(QDDownloadManager& manager) override;
    void downloadManager(QDDownloadManager& manager, int netStatus) override;

    // "%.0fKB/s" up to 1000 KB/s, "%.1fMB/s" above.
    static std::string speedText(double kilobytesPerSecond);

protected:
    void segmentChanged() override { refreshCacheTableView(); }
    // Makes a new downloads-in-progress screen (a test puts its own).
    virtual std::shared_ptr<OVCachingViewController> makeCachingVC();

private:
    // The finished row at a list row, or nothing (the folder row, or out of range).
    std::shared_ptr<OVSccVideoInfo> finishedRow(size_t index) const;
    void playOffline(const std::shared_ptr<OVSccVideoInfo>& row);
    void reportFolderRows();

    std::shared_ptr<OVCachingViewController> m_cachingVC;
    // The running row at the last measurement.
    std::optional<int64_t> m_speedRowId;
};
