#pragma once

#include "app/offline/OVSccListViewController.h"

// What the user watched or listened to, newest first; a tap plays a row again from where
// the user stopped.
class OVSeenViewController : public OVSccListViewController {
public:
    std::shared_ptr<ui::TableView> seenTableView() { return listTableView(); }
    OVSccVideoInfoList& seenArray() { return listArray; }

    void getSeenInfosReloadTable() { getInfosReloadTable(); }
    void seenEditAction() { editAction(); }
    void deleteSeenInfoAction() { deleteInfoAction(); }
    void clearSeenInfoAction() { clearInfoAction(); }

protected:
    OVSccVideoInfoList loadRows(bool isFM) override;
    void deleteStoredRows(const OVSccVideoInfoList& rows) override;
    void deleteStoredRow(const std::shared_ptr<OVSccVideoInfo>& row) override;
    void deleteAllStored(bool isFM) override;
    const char* pageId() const override { return "my_played"; }
    unsigned long emptyType() const override { return 1; }
    const char* reuseIdentifier() const override { return "mine_ssc_seen"; }
    std::shared_ptr<OVSccBaseCell> makeCell() const override;
    void bindCell(OVSccBaseCell& cell, const std::shared_ptr<OVSccVideoInfo>& row) override;
    // The play context resumes at the watched position (0 for an item watched to its end).
    void openRow(const std::shared_ptr<OVSccVideoInfo>& row) override;
};
