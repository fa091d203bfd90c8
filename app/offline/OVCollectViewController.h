/*
 * Favourites screen on the shared list screen. The protected overrides say which store to read and
 * delete, which empty face, page id and reuse id to use, and how to make, bind and open cells. The
 * public wrappers give callers the base class's table, rows and edit, delete and clear actions
 * under collect names.
 */
#pragma once

#include "app/offline/OVSccListViewController.h"

// The user's favourites, newest first; a tap opens the row without touching the resume
// position.
class OVCollectViewController : public OVSccListViewController {
public:
    std::shared_ptr<ui::TableView> collectTableView() { return listTableView(); }
    OVSccVideoInfoList& collectArray() { return listArray; }

    void getCollectInfosReloadTable() { getInfosReloadTable(); }
    void collectEditAction() { editAction(); }
    void deleteCollectInfoAction() { deleteInfoAction(); }
    void clearCollectInfoAction() { clearInfoAction(); }

protected:
    OVSccVideoInfoList loadRows(bool isFM) override;
    void deleteStoredRows(const OVSccVideoInfoList& rows) override;
    void deleteStoredRow(const std::shared_ptr<OVSccVideoInfo>& row) override;
    void deleteAllStored(bool isFM) override;
    const char* pageId() const override { return "my_collected"; }
    // Index 3 of the empty view's face table, the one with the collect picture and line.
    unsigned long emptyType() const override { return 3; }
    const char* reuseIdentifier() const override { return "mine_ssc_collect"; }
    std::shared_ptr<OVSccBaseCell> makeCell() const override;
    void bindCell(OVSccBaseCell& cell, const std::shared_ptr<OVSccVideoInfo>& row) override;
    void openRow(const std::shared_ptr<OVSccVideoInfo>& row) override;
};
