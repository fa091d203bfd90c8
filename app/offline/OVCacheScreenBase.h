#pragma once

#include <memory>
#include <string>

#include "app/offline/OVEditListScreen.h"

class OVCacheCell;
class StorageSpaceView;

// What the two offline cache screens add to the edit list: the storage bar, the cache
// rows and the download records. The screens say what they list and what their bars
// and taps do.
class OVCacheScreenBase : public OVEditListScreen {
public:
    OVCacheScreenBase();
    ~OVCacheScreenBase() override;

    std::shared_ptr<StorageSpaceView> storageView();

    // The delete bar's two actions.
    virtual void deleteCacheInfoAction() = 0;
    virtual void clearCacheInfoAction() = 0;
    void deleteInfoAction() final { deleteCacheInfoAction(); }
    void clearInfoAction() final { clearCacheInfoAction(); }

protected:
    static constexpr ActionLogEventType kStartAll = 76;
    static constexpr ActionLogEventType kPauseAll = 78;

    // Every download record of the screens goes through here.
    virtual void sendVideoDownLoadInfo(const std::shared_ptr<OVSccVideoInfo>& row, const std::string& state,
                                       const std::string& pageId);
    unsigned long emptyType() const override { return 2; }
    // A cell of the list, made or reused.
    std::shared_ptr<OVCacheCell> dequeueCell(ui::TableView& tableView);
    // The cell at a row of the list, when it shows.
    std::shared_ptr<OVCacheCell> visibleCell(size_t row);

private:
    std::shared_ptr<StorageSpaceView> m_storageView;
};

// The same stored row (one object, or two of the same record).
bool sameCacheRow(const std::shared_ptr<OVSccVideoInfo>& a, const std::shared_ptr<OVSccVideoInfo>& b);
bool holdsRow(const OVSccVideoInfoList& list, const std::shared_ptr<OVSccVideoInfo>& row);
// Removes the row; true when it was there.
bool eraseRow(OVSccVideoInfoList& list, const std::shared_ptr<OVSccVideoInfo>& row);
