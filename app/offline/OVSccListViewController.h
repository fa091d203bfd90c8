#pragma once

#include <memory>
#include <string>

#include "app/offline/OVEditListScreen.h"

class OVSccBaseCell;

// What the history and favourites screens share: stored rows of the kind, newest first,
// an edit mode that chooses rows for the delete bar or clears the kind, swipe deletion
// outside edit mode, and the empty state. The screens say which rows, how they are
// deleted and what a tap opens.
class OVSccListViewController : public OVEditListScreen {
public:
    OVSccListViewController();
    ~OVSccListViewController() override;

    // The rows listed.
    OVSccVideoInfoList listArray;

    void initSubViews() override;
    void updateSubViewConstraints() override;
    void getInfosReloadTable();
    void showNoView();
    void deleteInfoAction() override;
    void clearInfoAction() override;
    void deleteFinishUpdateView();

    void viewWillAppear(bool animated) override;

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& indexPath) override;

protected:
    // The stored rows of the kind, newest first, at most 100.
    virtual OVSccVideoInfoList loadRows(bool isFM) = 0;
    virtual void deleteStoredRows(const OVSccVideoInfoList& rows) = 0;
    virtual void deleteStoredRow(const std::shared_ptr<OVSccVideoInfo>& row) = 0;
    virtual void deleteAllStored(bool isFM) = 0;
    virtual const char* pageId() const = 0;
    virtual const char* reuseIdentifier() const = 0;
    virtual std::shared_ptr<OVSccBaseCell> makeCell() const = 0;
    virtual void bindCell(OVSccBaseCell& cell, const std::shared_ptr<OVSccVideoInfo>& row) = 0;
    // A tap outside edit mode.
    virtual void openRow(const std::shared_ptr<OVSccVideoInfo>& row) = 0;
    void segmentChanged() override { getInfosReloadTable(); }
};
