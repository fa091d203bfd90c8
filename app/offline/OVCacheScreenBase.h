#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/model/OVSccVideoInfo.h"
#include "app/shell/OrvelBaseViewController.h"
#include "app/stats/ActionLogEventType.h"
#include "platform/ui/TableView.h"

class OVCacheCell;
class OVMineNoneView;
class OVSccDeleteView;
class OVSegmentControlView;
class StorageSpaceView;
namespace ui {
class Button;
}

// What the two offline cache screens share: one kind at a time ("视频" / "电台" in the
// navigation bar), an edit mode with the delete bar in place of the bottom bars, the
// storage bar, the empty state and the cache rows. The screens say what they list and
// what their bars and taps do.
class OVCacheScreenBase : public OrvelBaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    OVCacheScreenBase();
    ~OVCacheScreenBase() override;

    bool isFM = false;
    bool isEdited = false;
    // The rows chosen in edit mode.
    OVSccVideoInfoList deleteArray;

    std::shared_ptr<OVMineNoneView> noneView();
    std::shared_ptr<ui::Button> editButton();
    std::shared_ptr<ui::TableView> listTableView();
    std::shared_ptr<OVSccDeleteView> deleteView();
    std::shared_ptr<StorageSpaceView> storageView();
    std::shared_ptr<OVSegmentControlView> segmentView();

    void changeDeletButtonTitle();

    // The edit button and the two bar actions.
    virtual void editAction() = 0;
    virtual void deleteCacheInfoAction() = 0;
    virtual void clearCacheInfoAction() = 0;

    void viewWillDisappear(bool animated) override;

    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& tableView,
                                                                const ui::IndexPath& indexPath) override;
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView& tableView,
                                                                  const ui::IndexPath& indexPath) override;

    // 64 when the bar's top runs under an old system's navigation bar, else 0.
    static double topInset();

protected:
    // The video numbers of the action events; the audio number is one more.
    static constexpr ActionLogEventType kTabVideo = 64;
    static constexpr ActionLogEventType kEdit = 66;
    static constexpr ActionLogEventType kEditFinish = 68;
    static constexpr ActionLogEventType kChoose = 70;
    static constexpr ActionLogEventType kDelete = 72;
    static constexpr ActionLogEventType kClear = 74;
    static constexpr ActionLogEventType kStartAll = 76;
    static constexpr ActionLogEventType kPauseAll = 78;

    // Every action event and download record of the screens goes through here.
    virtual void sendActionLogEventType(ActionLogEventType event);
    virtual void sendVideoDownLoadInfo(const std::shared_ptr<OVSccVideoInfo>& row, const std::string& state,
                                       const std::string& pageId);
    ActionLogEventType kindEvent(ActionLogEventType videoEvent) const { return videoEvent + (isFM ? 1 : 0); }

    // The segment chose a kind.
    virtual void segmentChanged() = 0;
    // A cell of the list, made or reused.
    std::shared_ptr<OVCacheCell> dequeueCell(ui::TableView& tableView);
    // The edit button in the navigation bar: a 44-high button, or an 18-high one centred
    // in a 44-high holder.
    void installEditButton(bool inHolder);
    // Shows the clearing question; `confirmed` runs on "清空".
    void askToClear(std::function<void(OVCacheScreenBase&)> confirmed);
    // The cell at a row of the list, when it shows.
    std::shared_ptr<OVCacheCell> visibleCell(size_t row);

private:
    std::shared_ptr<OVMineNoneView> m_noneView;
    std::shared_ptr<ui::Button> m_editButton;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<OVSccDeleteView> m_deleteView;
    std::shared_ptr<StorageSpaceView> m_storageView;
    std::shared_ptr<OVSegmentControlView> m_segmentView;
};

// The same stored row (one object, or two of the same record).
bool sameCacheRow(const std::shared_ptr<OVSccVideoInfo>& a, const std::shared_ptr<OVSccVideoInfo>& b);
bool holdsRow(const OVSccVideoInfoList& list, const std::shared_ptr<OVSccVideoInfo>& row);
// Removes the row; true when it was there.
bool eraseRow(OVSccVideoInfoList& list, const std::shared_ptr<OVSccVideoInfo>& row);
