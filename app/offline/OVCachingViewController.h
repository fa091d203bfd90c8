#pragma once

#include <memory>

#include "app/offline/OVCacheScreenBase.h"

class OVCachingControlView;

// The downloads in progress of one kind: the waiting, running and paused rows, oldest
// first, with "全部开始" / "全部暂停" over them. A tap pauses or resumes a row; rows are
// deleted by swipe, by choice in edit mode or all at once. The offline cache screen makes
// it, tells it the kind and hands it the download engine's events while it holds it.
class OVCachingViewController : public OVCacheScreenBase {
public:
    static constexpr const char* kCachingPageId = "my_caching";
    static constexpr const char* kWifiOnlyMessage = "当前设置只在wifi下缓存视频";
    static constexpr const char* kNoNetworkMessage = "网络未连接，请检查网络设置";

    OVCachingViewController();
    ~OVCachingViewController() override;

    void setIsFM(bool value) { isFM = value; }

    std::shared_ptr<OVCachingControlView> controlView();
    // The rows listed, oldest first; read again from the store on every reload.
    OVSccVideoInfoList cachingArray;

    void initSubViews() override;
    void updateSubViewConstraints() override;
    void getCachingInfosReloadTable();
    void refreshCachingTableView();
    void showNoView(bool show);
    void deleteFinishUpdateView();

    // What the offline cache screen passes on of the engine's events.
    void updateCachingCellProgress();
    void refreshCachingTableViewAfterDownload(const std::shared_ptr<OVSccVideoInfo>& row);

    void startAllAciton();
    void stopAllAciton();
    void deleteCacheInfoAction() override;
    void clearCacheInfoAction() override;

    void viewWillAppear(bool animated) override;

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& indexPath) override;

protected:
    void segmentChanged() override { getCachingInfosReloadTable(); }

private:
    // A tap outside edit mode: pauses or resumes the row.
    void toggleRow(const std::shared_ptr<OVSccVideoInfo>& row);
    // Asks for the next ready row.
    void downloadReadyVideo();

    std::shared_ptr<OVCachingControlView> m_controlView;
    bool m_empty = false;
};
