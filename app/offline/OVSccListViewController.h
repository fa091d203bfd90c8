#pragma once

#include <memory>
#include <string>

#include "app/model/OVSccVideoInfo.h"
#include "app/shell/OrvelBaseViewController.h"
#include "app/stats/ActionLogEventType.h"
#include "platform/ui/TableView.h"

class OVMineNoneView;
class OVSccBaseCell;
class OVSccDeleteView;
class OVSegmentControlView;
namespace ui {
class Button;
}

// What the history and favourites screens share: one kind of stored rows at a time (the
// "视频" / "电台" switch in the navigation bar), newest first, an edit mode that chooses
// rows for the delete bar or clears the kind, swipe deletion outside edit mode, and the
// empty state. The screens say which rows, how they are deleted and what a tap opens.
class OVSccListViewController : public OrvelBaseViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
public:
    OVSccListViewController();
    ~OVSccListViewController() override;

    std::shared_ptr<OVMineNoneView> noneView();
    std::shared_ptr<ui::TableView> listTableView();
    std::shared_ptr<OVSccDeleteView> deleteView();
    std::shared_ptr<ui::Button> editButton();
    std::shared_ptr<OVSegmentControlView> segmentView();

    bool isFM = false;
    bool isEdited = false;
    // The rows listed, and those chosen in edit mode.
    OVSccVideoInfoList listArray;
    OVSccVideoInfoList deleteArray;

    void initSubViews();
    void updateSubViewConstraints();
    void getInfosReloadTable();
    void showNoView();
    void editAction();
    void changeDeletButtonTitle();
    void deleteInfoAction();
    void clearInfoAction();
    void deleteFinishUpdateView();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& tableView,
                                                                const ui::IndexPath& indexPath) override;
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView& tableView,
                                                                  const ui::IndexPath& indexPath) override;
    void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& indexPath) override;

protected:
    // The stored rows of the kind, newest first, at most 100.
    virtual OVSccVideoInfoList loadRows(bool isFM) = 0;
    virtual void deleteStoredRows(const OVSccVideoInfoList& rows) = 0;
    virtual void deleteStoredRow(const std::shared_ptr<OVSccVideoInfo>& row) = 0;
    virtual void deleteAllStored(bool isFM) = 0;
    virtual const char* pageId() const = 0;
    virtual unsigned long emptyType() const = 0;
    virtual const char* reuseIdentifier() const = 0;
    virtual std::shared_ptr<OVSccBaseCell> makeCell() const = 0;
    virtual void bindCell(OVSccBaseCell& cell, const std::shared_ptr<OVSccVideoInfo>& row) = 0;
    // A tap outside edit mode.
    virtual void openRow(const std::shared_ptr<OVSccVideoInfo>& row) = 0;
    // Every action event of the screen goes through here.
    virtual void sendActionLogEventType(ActionLogEventType event);

private:
    ActionLogEventType kindEvent(ActionLogEventType videoEvent) const { return videoEvent + (isFM ? 1 : 0); }

    std::shared_ptr<OVMineNoneView> m_noneView;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<OVSccDeleteView> m_deleteView;
    std::shared_ptr<ui::Button> m_editButton;
    std::shared_ptr<OVSegmentControlView> m_segmentView;
};
