/*
 * Lists the finished offline rows of one kind, chosen by isFM. While unfinished rows exist, a
 * folder row at index 0 stands for all of them, and finishedRow maps each later list row onto
 * cachedArray. getCurrentCacheData reloads both lists from the store, and refreshCacheTableView
 * runs it before every reload so that tableCount and the table agree. In edit mode, taps toggle
 * rows in deleteArray, and the delete actions remove rows from the store, leave edit mode and
 * restart the download queue. As the engine's delegate, the screen turns progress events into a
 * throttled speed on the folder cell and forwards events to the downloads-in-progress screen while
 * one is held.
 */
#include "app/offline/OVCacheViewController.h"

#include <algorithm>
#include <cstdio>

#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ViewScreenSizes.h"
#include "app/offline/OVCacheCell.h"
#include "app/offline/OVCachingViewController.h"
#include "app/offline/OVMineNoneView.h"
#include "app/offline/OVSccDeleteView.h"
#include "app/offline/OVSegmentControlView.h"
#include "app/offline/StorageSpaceView.h"
#include "app/player/PlayItemInfo.h"
#include "app/shell/OVNavController.h"
#include "app/shell/RouterScreens.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace {

} // namespace

OVCacheViewController::OVCacheViewController() = default;
OVCacheViewController::~OVCacheViewController() = default;

std::shared_ptr<OVCachingViewController> OVCacheViewController::makeCachingVC()
{
    return OrvelBaseViewController::initWithBackItem<OVCachingViewController>();
}

std::shared_ptr<OVCachingViewController> OVCacheViewController::cachingVC()
{
    // The screen is built once and kept in m_cachingVC. viewWillAppear drops it, so the next tap
    // on the folder row after returning builds a fresh one.
    if (!m_cachingVC)
        m_cachingVC = makeCachingVC();
    return m_cachingVC;
}

std::string OVCacheViewController::speedText(double kilobytesPerSecond)
{
    char text[64];
    // Above 1000 KB/s the value is divided by 1024 and shown with one decimal, so 1536 gives
    // "1.5MB/s", while 512.4 gives "512KB/s". snprintf truncates to the 64-byte buffer instead of
    // writing past it.
    if (kilobytesPerSecond > 1000)
        std::snprintf(text, sizeof text, "%.1fMB/s", kilobytesPerSecond / 1024);
    else
        std::snprintf(text, sizeof text, "%.0fKB/s", kilobytesPerSecond);
    return text;
}

// ---- life -------------------------------------------------------------------------------------

void OVCacheViewController::viewDidLoad()
{
    OVCacheScreenBase::viewDidLoad();
    auto self = this->self<OVCacheViewController>();
    // The engine's events below reach this screen only after this registration. The
    // downloads-in-progress screen receives them only through the forwarding done here.
    QDDownloadManager::sharedQDDownloadManager()->setDelegate(
        std::static_pointer_cast<QDDownloadManagerDelegate>(self));
}

void OVCacheViewController::initSubViews()
{
    installEditButton(false, ViewScreenSizes::pick(14, 12, 12));
    auto root = view();
    root->addSubview(noneView());
    root->addSubview(listTableView());
    root->addSubview(deleteView());
    root->addSubview(storageView());
    // The empty-state view is placed before the constraints are set. updateSubViewConstraints does
    // not position it itself.
    placeNoneView();
    updateSubViewConstraints();
}

void OVCacheViewController::updateSubViewConstraints()
{
    const double inset = topInset();
    // In edit mode the storage height is zero. The list then ends above the delete bar's height,
    // and otherwise above the storage bar's height.
    const double storage = isEdited ? 0 : OrvelLayoutSize::sizeForKey("Mine_scc_storageHeight");
    const double bar = OrvelLayoutSize::sizeForKey("Mine_login_tfHg");
    const ui::View& screen = *view();
    listTableView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(screen);
        make.right.equalTo(screen);
        make.top.equalTo(screen).offset(inset);
        make.bottom.equalTo(screen).offset(-(isEdited ? bar : storage));
    });
    // The delete bar keeps its constraints in both modes and is only shown or hidden, so leaving
    // edit mode needs no other layout change for it.
    deleteView()->setHidden(!isEdited);
    deleteView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(screen);
        make.right.equalTo(screen);
        make.bottom.equalTo(screen);
        make.height.equalTo(bar);
    });
    // the storage bar stays away over the empty state as well
    storageView()->setHidden(isEdited || tableCount() == 0);
    storageView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(screen);
        make.right.equalTo(screen);
        make.bottom.equalTo(screen);
        make.height.equalTo(storage);
    });
}

void OVCacheViewController::viewWillAppear(bool animated)
{
    OrvelBaseViewController::viewWillAppear(animated);
    OVLogsObject::beginShowPage(kPageId);
    // The list is reloaded from the store on every appearance, because rows may have finished or
    // been deleted while another screen was on top.
    refreshCacheTableView();
    // Dropping the held screen stops progress and completion forwarding until the folder row is
    // tapped again.
    m_cachingVC.reset();
}

// ---- loading ----------------------------------------------------------------------------------

void OVCacheViewController::refreshCacheTableView()
{
    // Each refresh, including the one on every appearance and segment change, records a tab event.
    sendActionLogEventType(kindEvent(kTabVideo));
    getCurrentCacheData();
    listTableView()->reloadData();
    // The empty check runs after the reload, so it uses the counts just read from the store.
    showNoView(tableCount() == 0);
}

void OVCacheViewController::getCurrentCacheData()
{
    // a new list each time: the folder cell looks at the one it was given
    cachingArray = std::make_shared<OVSccVideoInfoList>(OVSccVideoInfo::getAllCacheUnFinishVideoInfos(isFM));
    cachedArray = OVSccVideoInfo::getAllCacheFinishVideoInfos(isFM);
    auto context = PlayItemInfo::shareObject();
    // The shared play context's videoList always ends up matching the finished rows read here, and
    // it is emptied when there are none.
    if (!cachedArray.empty())
        context->videoList.assign(cachedArray.begin(), cachedArray.end());
    else
        context->videoList.clear();
    isCaching = !cachingArray->empty();
    // Once the folder row leaves the list, it is also unchosen. A stale hasFolder would otherwise
    // make a later delete report "cancel" for the folder's rows.
    if (!isCaching)
        hasFolder = false;
}

void OVCacheViewController::showNoView(bool show)
{
    editButton()->setHidden(show);
    listTableView()->setHidden(show);
    // The storage bar stays hidden in edit mode even when the list has rows.
    storageView()->setHidden(show || isEdited);
    noneView()->setHidden(!show);
}

// ---- list -------------------------------------------------------------------------------------

int OVCacheViewController::numberOfRowsInSection(ui::TableView&, int)
{
    return int(tableCount());
}

std::shared_ptr<OVSccVideoInfo> OVCacheViewController::finishedRow(size_t index) const
{
    // With isCaching set, list row 0 is the folder and row 3 maps to cachedArray[2]. Without it,
    // row 3 maps to cachedArray[3]. An index at or past the end yields null.
    if (isCaching) {
        if (index == 0)
            return nullptr;
        --index;
    }
    return index < cachedArray.size() ? cachedArray[index] : nullptr;
}

std::shared_ptr<ui::TableViewCell> OVCacheViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& indexPath)
{
    auto cell = dequeueCell(table);
    // A negative row is clamped to 0 before the size_t conversion, so it counts as the first row
    // instead of wrapping to a huge index.
    const size_t index = size_t(std::max(indexPath.row, 0));
    cell->setIsFM(isFM);
    // The folder cell receives the shared unfinished list itself, so edits made to that list
    // later, such as a completed row being erased, are seen by the cell.
    if (isCaching && index == 0) {
        cell->setCellType(OVCacheCell::Folder);
        cell->setIsSelect(hasFolder);
        cell->setIsEdited(isEdited);
        cell->configureCellInfo(cachingArray);
    } else {
        auto row = finishedRow(index);
        cell->setCellType(OVCacheCell::Finished);
        // Selection is read from deleteArray each time, so a reused cell never keeps the mark of
        // the row it showed before.
        cell->setIsSelect(row && holdsRow(deleteArray, row));
        cell->setIsEdited(isEdited);
        cell->configureCellInfo(row);
    }
    return cell;
}

void OVCacheViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath)
{
    const size_t index = size_t(std::max(indexPath.row, 0));
    // Taps beyond tableCount are ignored, which covers a tap that arrives after the lists shrank.
    if (index >= tableCount())
        return;
    const bool folder = isCaching && index == 0;
    if (!isEdited) {
        if (folder) {
            auto caching = cachingVC();
            caching->setIsFM(isFM);
            // The downloads-in-progress screen is told the current kind before it is pushed,
            // because the instance may be reused from an earlier tap.
            ViewControllerBase::pushViewController(*this, caching, false);
        } else if (auto row = finishedRow(index)) {
            playOffline(row);
        }
        return;
    }
    // The visible cell's mark is flipped directly instead of reloading the table. The model update
    // below keeps the two in step.
    if (auto cell = std::dynamic_pointer_cast<OVCacheCell>(table.cellForRowAtIndexPath(indexPath)))
        cell->setIsSelect(!cell->isSelect());
    if (folder) {
        // Choosing the folder toggles each unfinished row on its own: a row already in deleteArray
        // is removed and any other row is added. With rows A and B, a first tap adds both and a
        // second tap removes both.
        hasFolder = !hasFolder;
        for (const auto& row : *cachingArray)
            if (!eraseRow(deleteArray, row))
                deleteArray.push_back(row);
    } else if (auto row = finishedRow(index)) {
        // A finished row toggles in the same way, matched by sameCacheRow, so a reloaded copy of a
        // chosen row unchooses it.
        if (!eraseRow(deleteArray, row))
            deleteArray.push_back(row);
    }
    // The delete button's title is updated after every toggle so it follows the new selection.
    changeDeletButtonTitle();
    sendActionLogEventType(kindEvent(kChoose));
}

void OVCacheViewController::playOffline(const std::shared_ptr<OVSccVideoInfo>& row)
{
    auto player = RouterScreens::make(RouterScreens::Kind::FullPlayer);
    // When the router does not yield a full-screen player, nothing is played.
    auto* full = dynamic_cast<FullPlayerScreen*>(player.get());
    if (!full)
        return;
    full->setStyle(FullPlayerScreen::DownLoad);
    full->setPlayObject(row);
    full->setGuid(std::nullopt);
    // The finished rows are read again from the store instead of taken from cachedArray, and they
    // fill both videoList and tableInfos. playIndex ends at the last matching position: a match at
    // the third entry gives 2, and no match leaves it at 0.
    const OVSccVideoInfoList finished = OVSccVideoInfo::getAllCacheFinishVideoInfos(isFM);
    auto context = PlayItemInfo::shareObject();
    context->videoList.assign(finished.begin(), finished.end());
    context->tableInfos.assign(finished.begin(), finished.end());
    context->playIndex = 0;
    for (size_t i = 0; i < finished.size(); ++i)
        if (sameCacheRow(finished[i], row))
            context->playIndex = int64_t(i);
    auto nav = std::make_shared<OVNavController>(player);
    // The player is presented from the navigation controller when there is one, and from this
    // screen otherwise.
    if (auto own = navigationController())
        own->presentViewController(nav, true, [] {});
    else
        presentViewController(nav, true, [] {});
}

// ---- edit mode and deletion -------------------------------------------------------------------

void OVCacheViewController::editAction()
{
    // the folder row is never chosen on entering or leaving edit mode
    hasFolder = false;
    OVCacheScreenBase::editAction();
}

void OVCacheViewController::reportFolderRows()
{
    // Each unfinished row still in cachingArray gets a "cancel" record under this page id.
    for (const auto& row : *cachingArray)
        sendVideoDownLoadInfo(row, "cancel", kPageId);
}

void OVCacheViewController::deleteCacheInfoAction()
{
    // The delete event is recorded even when nothing is chosen.
    sendActionLogEventType(kindEvent(kDelete));
    if (deleteArray.empty())
        return;
    // Folder rows are reported only when the folder itself was chosen. Finished rows that are
    // deleted get no download record.
    if (hasFolder)
        reportFolderRows();
    // std::exchange empties deleteArray before the store delete, so the refresh that follows shows
    // no row as chosen.
    const OVSccVideoInfoList chosen = std::exchange(deleteArray, {});
    OVSccVideoInfo::deleteCacheVideInfosArray(chosen);
    deleteFinishUpdateView();
    segmentView()->changeSegmentTouchEnabledOrNo();
    // a deleted running row leaves the engine idle: the next row goes on
    QDDownloadManager::downloadReadyVideo();
}

void OVCacheViewController::clearCacheInfoAction()
{
    // The callback receives the base screen, and the cast holds because this callback is only
    // registered by this class.
    askToClear([](OVEditListScreen& base) {
        auto& self = static_cast<OVCacheViewController&>(base);
        // an edit mode that ended meanwhile has nothing left to clear
        if (!self.isEdited)
            return;
        if (self.hasFolder)
            self.reportFolderRows();
        self.deleteArray.clear();
        // The store call takes the kind instead of a list, so rows that are not in deleteArray are
        // removed too.
        OVSccVideoInfo::deleteAllCacheVideoInfos(self.isFM);
        self.deleteFinishUpdateView();
        self.segmentView()->changeSegmentTouchEnabledOrNo();
        self.sendActionLogEventType(self.kindEvent(kClear));
        // a row of the other kind waits its turn: the queue goes on
        QDDownloadManager::downloadReadyVideo();
    });
}

void OVCacheViewController::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                                               const ui::IndexPath& indexPath)
{
    const size_t index = size_t(std::max(indexPath.row, 0));
    if (style != ui::TableViewCellEditingStyle::Delete || index >= tableCount())
        return;
    // Swiping the folder row deletes every unfinished row. The rows are copied first, and
    // isCaching is cleared with a reload so the folder row is gone from the table before the store
    // delete and the records.
    if (isCaching && index == 0) {
        const OVSccVideoInfoList rows = *cachingArray;
        isCaching = false;
        table.reloadData();
        reportFolderRows();
        OVSccVideoInfo::deleteCacheVideInfosArray(rows);
    } else {
        auto row = finishedRow(index);
        // The row leaves cachedArray and the table is reloaded before the store delete, so the
        // table's count already reflects the removed row.
        eraseRow(cachedArray, row);
        table.reloadData();
        OVSccVideoInfo::deleteCacheVideoInfo(row);
    }
    // The lists are then reread from the store, which recomputes isCaching and the empty state.
    refreshCacheTableView();
    sendActionLogEventType(kindEvent(kDelete));
    // The queue is restarted after either kind of swipe delete, in case the removed row was the
    // running download.
    QDDownloadManager::downloadReadyVideo();
}

void OVCacheViewController::deleteFinishUpdateView()
{
    // Edit mode is turned off before the refresh and the constraints, so the cells and the bars
    // are laid out for normal mode.
    isEdited = false;
    editButton()->setSelected(false);
    refreshCacheTableView();
    updateSubViewConstraints();
    // An empty list after the delete switches to the empty-state view.
    if (tableCount() == 0)
        showNoView(true);
    changeDeletButtonTitle();
    storageView()->refreshSpace();
}

// ---- the engine's events ----------------------------------------------------------------------

void OVCacheViewController::downloadManager(QDDownloadManager& manager, double totalLength, double progress)
{
    // totalLength is taken as the byte count written so far, and a non-positive value becomes 0.
    const int64_t written = totalLength > 0 ? int64_t(totalLength) : 0;
    const double now = base::Clock::current().now();
    auto current = manager.currentDownload();
    const std::optional<int64_t> rowId = current ? std::optional<int64_t>(current->objectID()) : std::nullopt;
    // a new running row, or one that starts again from fewer bytes, starts a new
    // measurement: no speed is made of another row's bytes
    if (!downloadInterval || rowId != m_speedRowId || written < downloadSize) {
        downloadSize = written;
        downloadInterval = now;
        m_speedRowId = rowId;
    } else {
        const double elapsed = now - *downloadInterval;
        // With kSpeedInterval at 0.2, suppose a call at time 10.0 with 100000 bytes sets the
        // baseline. A call at 10.1 changes nothing. A call at 10.25 with 151200 bytes gives 51200
        // / 0.25 / 1024 = 200, shown as "200KB/s", and becomes the new baseline.
        if (elapsed >= kSpeedInterval) {
            const double speed = double(written - downloadSize) / elapsed / 1024;
            downloadSize = written;
            downloadInterval = now;
            // Speed and progress are drawn only on the folder cell, and only while it exists and
            // row 0 is on screen. Progress is therefore redrawn at most once per interval.
            if (isCaching) {
                if (auto cell = visibleCell(0)) {
                    cell->setNetSpeed(speedText(speed));
                    cell->updateProgressView(progress);
                }
            }
        }
    }
    // The storage bar is refreshed on every progress event, not only on measured ones.
    storageView()->refreshSpace();
    // Events are forwarded only to a held screen. This handler never creates one.
    if (m_cachingVC)
        m_cachingVC->updateCachingCellProgress();
}

void OVCacheViewController::downloadManagerDidComplete(QDDownloadManager&, const std::shared_ptr<OVSccVideoInfo>& row)
{
    // The measurement state is cleared so the next running row starts a new baseline instead of
    // measuring against this row's bytes.
    downloadInterval.reset();
    downloadSize = 0;
    m_speedRowId.reset();
    refreshCacheTableViewAfterDownload(row);
    if (m_cachingVC)
        m_cachingVC->refreshCachingTableViewAfterDownload(row);
}

void OVCacheViewController::refreshCacheTableViewAfterDownload(const std::shared_ptr<OVSccVideoInfo>& row)
{
    // The completed row is erased from the shared list the folder cell holds, before
    // refreshCacheTableView replaces the list with a new one.
    eraseRow(*cachingArray, row);
    // In edit mode, a chosen row that completes leaves the selection, so the delete title counts
    // only rows still present.
    if (isEdited && eraseRow(deleteArray, row))
        changeDeletButtonTitle();
    refreshCacheTableView();
    storageView()->refreshSpace();
}

void OVCacheViewController::downloadManagerPauseTask(QDDownloadManager&)
{
    refreshCacheTableView();
    if (!m_cachingVC)
        return;
    std::weak_ptr<OVCacheViewController> weak = self<OVCacheViewController>();
    // The caching screen's refresh is posted to the main queue and skipped if this screen is gone
    // or has dropped its caching screen by then.
    base::dispatch::main([weak] {
        auto self = weak.lock();
        if (self && self->m_cachingVC)
            self->m_cachingVC->refreshCachingTableView();
    });
}

void OVCacheViewController::downloadManager(QDDownloadManager&, int)
{
    refreshCacheTableView();
    // cachingVC() builds a downloads-in-progress screen here if none is held, unlike the other
    // event handlers.
    cachingVC()->refreshCachingTableView();
}
