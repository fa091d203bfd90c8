/*
 * Helpers shared by the two offline cache screens. Row matching compares pointers or objectID
 * values, so the list, selection and delete code find a row whichever copy of it they hold. The
 * storage bar is built on first use and kept, cells are reused under a single identifier, and
 * every download record passes through one virtual method that forwards to the stats object.
 */
#include "app/offline/OVCacheScreenBase.h"

#include <algorithm>

#include "app/offline/OVCacheCell.h"
#include "app/offline/StorageSpaceView.h"
#include "app/stats/OVLogsObject.h"

bool sameCacheRow(const std::shared_ptr<OVSccVideoInfo>& a, const std::shared_ptr<OVSccVideoInfo>& b)
{
    // A null on either side never matches, so a null row is found in no list. Two different
    // objects match when their objectID values are equal, for example a row reloaded from the
    // store and the copy held in a delete list.
    return a && b && (a == b || a->objectID() == b->objectID());
}

bool holdsRow(const OVSccVideoInfoList& list, const std::shared_ptr<OVSccVideoInfo>& row)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& r) { return sameCacheRow(r, row); });
}

bool eraseRow(OVSccVideoInfoList& list, const std::shared_ptr<OVSccVideoInfo>& row)
{
    // std::erase_if removes every match, not only the first, and returns the count. Two copies of
    // one record therefore both go in a single call.
    return std::erase_if(list, [&](const auto& r) { return sameCacheRow(r, row); }) > 0;
}

OVCacheScreenBase::OVCacheScreenBase() = default;
OVCacheScreenBase::~OVCacheScreenBase() = default;

void OVCacheScreenBase::sendVideoDownLoadInfo(const std::shared_ptr<OVSccVideoInfo>& row, const std::string& state,
                                              const std::string& pageId)
{
    OVLogsObject::sendVideoDownLoadInfo(row, state, pageId);
}

std::shared_ptr<StorageSpaceView> OVCacheScreenBase::storageView()
{
    if (!m_storageView)
        m_storageView = std::make_shared<StorageSpaceView>(ui::Rect());
    return m_storageView;
}

std::shared_ptr<OVCacheCell> OVCacheScreenBase::dequeueCell(ui::TableView& table)
{
    auto cell = std::dynamic_pointer_cast<OVCacheCell>(table.dequeueReusableCell("mine_ssc_cache"));
    if (!cell)
        cell = std::make_shared<OVCacheCell>("mine_ssc_cache");
    return cell;
}

std::shared_ptr<OVCacheCell> OVCacheScreenBase::visibleCell(size_t row)
{
    return std::dynamic_pointer_cast<OVCacheCell>(listTableView()->cellForRowAtIndexPath(ui::IndexPath(0, int(row))));
}
