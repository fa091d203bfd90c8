#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/model/OVSccVideoInfo.h"
#include "app/shell/OrvelBaseViewController.h"
#include "app/stats/ActionLogEventType.h"
#include "platform/ui/TableView.h"

class OVMineNoneView;
class OVSccDeleteView;
class OVSegmentControlView;
namespace ui {
class Button;
}

// What the user's lists and the offline cache screens share: one kind at a time (the
// "视频" / "电台" switch in the navigation bar), the list, the empty state, and an edit mode
// that chooses rows for the delete bar or clears the kind. The screens say what they list,
// how they lay out their bars and what the delete bar's buttons do.
class OVEditListScreen : public OrvelBaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    OVEditListScreen();
    ~OVEditListScreen() override;

    bool isFM = false;
    bool isEdited = false;
    // The rows chosen in edit mode.
    OVSccVideoInfoList deleteArray;

    std::shared_ptr<OVMineNoneView> noneView();
    std::shared_ptr<ui::Button> editButton();
    std::shared_ptr<ui::TableView> listTableView();
    std::shared_ptr<OVSccDeleteView> deleteView();
    std::shared_ptr<OVSegmentControlView> segmentView();

    virtual void initSubViews() = 0;
    virtual void updateSubViewConstraints() = 0;
    // The edit button: edit mode on or off, with nothing chosen.
    virtual void editAction();
    void changeDeletButtonTitle();
    // The delete bar's "删除" and "清空".
    virtual void deleteInfoAction() = 0;
    virtual void clearInfoAction() = 0;

    void viewDidLoad() override;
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

    // Every action event of the screen goes through here.
    virtual void sendActionLogEventType(ActionLogEventType event);
    ActionLogEventType kindEvent(ActionLogEventType videoEvent) const { return videoEvent + (isFM ? 1 : 0); }

    // The segment chose a kind.
    virtual void segmentChanged() = 0;
    // The empty state's kind.
    virtual unsigned long emptyType() const = 0;
    // The edit button in the navigation bar, as wide as "编辑" at `textSize` and 36 more: a
    // 44-high button, or an 18-high one centred in a 44-high holder.
    void installEditButton(bool inHolder, double textSize = 14);
    // The empty state fills the screen under the navigation bar.
    void placeNoneView();
    // Shows the clearing question; `confirmed` runs on "清空".
    void askToClear(std::function<void(OVEditListScreen&)> confirmed);

private:
    std::shared_ptr<OVMineNoneView> m_noneView;
    std::shared_ptr<ui::Button> m_editButton;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<OVSccDeleteView> m_deleteView;
    std::shared_ptr<OVSegmentControlView> m_segmentView;
};
