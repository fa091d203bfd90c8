/*
 * Lists the unfinished rows of one kind. Outside edit mode a tap pauses or resumes a row, and a
 * control bar above the list starts or pauses all rows. refreshCachingTableView reloads
 * cachingArray from the store and sets the empty state, whose flag m_empty
 * updateSubViewConstraints also reads to keep the bars hidden. Each state change is written to the
 * rows, saved through OrvelDB and followed by downloadReadyVideo so the engine moves on. The
 * finished-list screen that holds this one forwards engine progress and completion through
 * updateCachingCellProgress and refreshCachingTableViewAfterDownload.
 */
#include "app/offline/OVCachingViewController.h"

#include <algorithm>

#include "app/foundation/DeviceInfo.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/OrvelDB.h"
#include "app/offline/OVCacheCell.h"
#include "app/offline/OVCachingControlView.h"
#include "app/offline/OVMineNoneView.h"
#include "app/offline/OVSccDeleteView.h"
#include "app/offline/OVSegmentControlView.h"
#include "app/offline/QDDownloadManager.h"
#include "app/offline/StorageSpaceView.h"
#include "app/shell/AppDelegate.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Settings.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TopMessage.h"

OVCachingViewController::OVCachingViewController() = default;
OVCachingViewController::~OVCachingViewController() = default;

std::shared_ptr<OVCachingControlView> OVCachingViewController::controlView()
{
    if (!m_controlView) {
        m_controlView = std::make_shared<OVCachingControlView>();
        // The bar is owned through m_controlView, so its handlers capture a weak pointer. A strong
        // capture would keep the screen and the bar alive through each other.
        std::weak_ptr<OVCachingViewController> weak = self<OVCachingViewController>();
        m_controlView->onTaps(
            [weak] {
                if (auto self = weak.lock())
                    self->startAllAciton();
            },
            [weak] {
                if (auto self = weak.lock())
                    self->stopAllAciton();
            });
    }
    return m_controlView;
}

void OVCachingViewController::initSubViews()
{
    installEditButton(true);
    auto root = view();
    root->addSubview(controlView());
    root->addSubview(listTableView());
    root->addSubview(deleteView());
    root->addSubview(storageView());
    root->addSubview(noneView());
    // The empty-state view starts hidden. showNoView decides its visibility once the rows are
    // loaded.
    noneView()->setHidden(true);
    updateSubViewConstraints();
}

void OVCachingViewController::updateSubViewConstraints()
{
    const double inset = topInset();
    // In edit mode the control and storage heights are zero, so the list starts just below the
    // inset and ends above the delete bar.
    const double control = isEdited ? 0 : OrvelLayoutSize::sizeForKey("Mine_scc_controlHeight");
    const double storage = isEdited ? 0 : OrvelLayoutSize::sizeForKey("Mine_scc_storageHeight");
    const double bar = OrvelLayoutSize::sizeForKey("Mine_login_tfHg");
    const ui::View& screen = *view();
    placeNoneView();
    // the bars stay away over the empty state as well
    controlView()->setHidden(isEdited || m_empty);
    storageView()->setHidden(isEdited || m_empty);
    deleteView()->setHidden(!isEdited);
    controlView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(screen);
        make.right.equalTo(screen);
        make.top.equalTo(screen).offset(inset);
        make.height.equalTo(control);
    });
    listTableView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(screen);
        make.right.equalTo(screen);
        make.top.equalTo(screen).offset(inset + control);
        make.bottom.equalTo(screen).offset(-(isEdited ? bar : storage));
    });
    storageView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(screen);
        make.right.equalTo(screen);
        make.bottom.equalTo(screen);
        make.height.equalTo(storage);
    });
    deleteView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(screen);
        make.right.equalTo(screen);
        make.bottom.equalTo(screen);
        make.height.equalTo(bar);
    });
}

void OVCachingViewController::viewWillAppear(bool animated)
{
    OrvelBaseViewController::viewWillAppear(animated);
    OVLogsObject::beginShowPage(kCachingPageId);
    // cachingArray still holds the previous load here, and it is empty on the first appearance.
    // With isFM set and segment 0 selected, a first appearance therefore always moves the segment
    // to 1 instead of loading.
    if (isFM && cachingArray.empty() && segmentView()->selectIndex() == 0)
        segmentView()->setSelectIndex(1);
    else
        getCachingInfosReloadTable();
    // The layout is redone on every appearance so the bars follow the loaded rows and the edit
    // state.
    updateSubViewConstraints();
}

void OVCachingViewController::getCachingInfosReloadTable()
{
    sendActionLogEventType(kindEvent(kTabVideo));
    refreshCachingTableView();
}

void OVCachingViewController::refreshCachingTableView()
{
    // The rows are reread from the store on every refresh, so state changes saved elsewhere show
    // up.
    cachingArray = OVSccVideoInfo::getAllCacheUnFinishVideoInfos(isFM);
    listTableView()->reloadData();
    showNoView(cachingArray.empty());
}

void OVCachingViewController::showNoView(bool show)
{
    // The flag is kept for updateSubViewConstraints, which runs independently of this method.
    m_empty = show;
    editButton()->setHidden(show);
    listTableView()->setHidden(show);
    storageView()->setHidden(show || isEdited);
    controlView()->setHidden(show || isEdited);
    noneView()->setHidden(!show);
}

int OVCachingViewController::numberOfRowsInSection(ui::TableView&, int)
{
    return int(cachingArray.size());
}

std::shared_ptr<ui::TableViewCell> OVCachingViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& indexPath)
{
    auto cell = dequeueCell(table);
    const size_t index = size_t(std::max(indexPath.row, 0));
    // An out-of-range row gives a null row, which is never shown as chosen.
    auto row = index < cachingArray.size() ? cachingArray[index] : nullptr;
    cell->setIsFM(isFM);
    cell->setCellType(OVCacheCell::Downloading);
    cell->setIsEdited(isEdited);
    cell->configureCellInfo(row);
    cell->setIsSelect(row && holdsRow(deleteArray, row));
    return cell;
}

void OVCachingViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath)
{
    const size_t index = size_t(std::max(indexPath.row, 0));
    if (index >= cachingArray.size())
        return;
    auto row = cachingArray[index];
    if (!isEdited) {
        // Outside edit mode a tap changes the row's download state instead of opening anything.
        toggleRow(row);
        return;
    }
    if (auto cell = std::dynamic_pointer_cast<OVCacheCell>(table.cellForRowAtIndexPath(indexPath)))
        cell->setIsSelect(!cell->isSelect());
    if (!eraseRow(deleteArray, row))
        deleteArray.push_back(row);
    changeDeletButtonTitle();
    sendActionLogEventType(kindEvent(kChoose));
}

void OVCachingViewController::toggleRow(const std::shared_ptr<OVSccVideoInfo>& row)
{
    const int status = AppDelegate::shared()->networkStatus;
    // With no network the tap does nothing, and no message is shown.
    if (status == net::Reachability::NotReachable)
        return;
    // On cellular, the tap is refused with a message unless the allowNetCache setting is on.
    if (status == net::Reachability::ReachableViaWWAN && !base::Settings::standard().getBool("allowNetCache")) {
        ui::TopMessage::show(kWifiOnlyMessage, ui::TopMessageType::Message);
        return;
    }
    auto manager = QDDownloadManager::sharedQDDownloadManager();
    switch (row->downloadState()) {
    // Each state has its own effect. Paused becomes waiting and is handed to the engine.
    // Downloading becomes paused and the queue moves on. Waiting simply becomes paused. The first
    // two also turn automatic downloading off.
    case OVSccVideoInfo::kPaused:
        row->setDownloadState(OVSccVideoInfo::kWaiting);
        manager->setIsAutoDownLoad(false);
        QDDownloadManager::downloadVideo(row);
        break;
    case OVSccVideoInfo::kDownloading:
        // a row left downloading by an earlier run is not the engine's: pausing it must
        // not stop the download that does run
        if (QDDownloadManager::isDownloadingVideo(row))
            QDDownloadManager::cancelCurrentDownload();
        row->setDownloadState(OVSccVideoInfo::kPaused);
        manager->setIsAutoDownLoad(false);
        QDDownloadManager::downloadReadyVideo();
        break;
    case OVSccVideoInfo::kWaiting: row->setDownloadState(OVSccVideoInfo::kPaused); break;
    default: break;
    }
    // The rows are saved and the table reloaded in every case, even when the state was left
    // unchanged.
    OrvelDB::save();
    listTableView()->reloadData();
}

void OVCachingViewController::startAllAciton()
{
    if (!DeviceInfo::isNetWorkAvaliable())
        return;
    sendActionLogEventType(kindEvent(kStartAll));
    // Every row except the running one becomes waiting, and the running row keeps its state.
    for (const auto& row : cachingArray)
        if (row->downloadState() != OVSccVideoInfo::kDownloading)
            row->setDownloadState(OVSccVideoInfo::kWaiting);
    QDDownloadManager::sharedQDDownloadManager()->setIsAutoDownLoad(false);
    OrvelDB::save();
    refreshCachingTableView();
    QDDownloadManager::downloadReadyVideo();
}

void OVCachingViewController::stopAllAciton()
{
    // Without a network, pause-all shows a message, whereas start-all returns silently.
    if (!DeviceInfo::isNetWorkAvaliable()) {
        ui::TopMessage::show(kNoNetworkMessage, ui::TopMessageType::Message);
        return;
    }
    sendActionLogEventType(kindEvent(kPauseAll));
    for (const auto& row : cachingArray) {
        // The engine's download is cancelled only when it is running this very row. Every row of
        // the list then becomes paused, waiting rows included.
        if (row->downloadState() == OVSccVideoInfo::kDownloading && QDDownloadManager::isDownloadingVideo(row))
            QDDownloadManager::cancelCurrentDownload();
        row->setDownloadState(OVSccVideoInfo::kPaused);
    }
    OrvelDB::save();
    refreshCachingTableView();
    // The queue is restarted once after all rows were changed and saved.
    QDDownloadManager::downloadReadyVideo();
}

void OVCachingViewController::deleteCacheInfoAction()
{
    sendActionLogEventType(kindEvent(kDelete));
    if (deleteArray.empty())
        return;
    // Each chosen row gets a "cancel" record before the store delete.
    for (const auto& row : deleteArray)
        sendVideoDownLoadInfo(row, "cancel", kCachingPageId);
    // std::exchange empties deleteArray first, so the refresh that follows shows no row as chosen.
    const OVSccVideoInfoList chosen = std::exchange(deleteArray, {});
    OVSccVideoInfo::deleteCacheVideInfosArray(chosen);
    deleteFinishUpdateView();
    // The queue restarts only after the view has reloaded from the store.
    downloadReadyVideo();
    segmentView()->changeSegmentTouchEnabledOrNo();
}

void OVCachingViewController::clearCacheInfoAction()
{
    askToClear([](OVEditListScreen& base) {
        auto& self = static_cast<OVCachingViewController&>(base);
        // an edit mode that ended meanwhile has nothing left to clear
        if (!self.isEdited)
            return;
        for (const auto& row : self.cachingArray)
            self.sendVideoDownLoadInfo(row, "cancel", kCachingPageId);
        // The shown rows are taken out of cachingArray, leaving it empty. The store then deletes
        // exactly the rows that were listed.
        const OVSccVideoInfoList rows = std::exchange(self.cachingArray, {});
        self.deleteArray.clear();
        OVSccVideoInfo::deleteCacheVideInfosArray(rows);
        self.deleteFinishUpdateView();
        self.segmentView()->changeSegmentTouchEnabledOrNo();
        self.sendActionLogEventType(self.kindEvent(kClear));
        // a row of the other kind waits its turn: the queue goes on
        self.downloadReadyVideo();
    });
}

void OVCachingViewController::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                 const ui::IndexPath& indexPath)
{
    const size_t index = size_t(std::max(indexPath.row, 0));
    if (style != ui::TableViewCellEditingStyle::Delete || index >= cachingArray.size())
        return;
    auto row = cachingArray[index];
    // The row leaves cachingArray before the store delete, so the list never holds a deleted row.
    cachingArray.erase(cachingArray.begin() + long(index));
    sendVideoDownLoadInfo(row, "cancel", kCachingPageId);
    // If deleting the row stopped a running download, automatic downloading is turned off and the
    // queue restarts.
    const bool wasDownloading = QDDownloadManager::isDownloading();
    OVSccVideoInfo::deleteCacheVideoInfo(row);
    if (wasDownloading && !QDDownloadManager::isDownloading()) {
        QDDownloadManager::sharedQDDownloadManager()->setIsAutoDownLoad(false);
        QDDownloadManager::downloadReadyVideo();
    }
    // The refresh reloads from the store and sets the empty state. The queue is then restarted
    // once more.
    refreshCachingTableView();
    QDDownloadManager::downloadReadyVideo();
    sendActionLogEventType(kindEvent(kDelete));
}

void OVCachingViewController::deleteFinishUpdateView()
{
    // Edit mode is turned off before the refresh and the layout, so cells and bars come back for
    // normal mode.
    isEdited = false;
    editButton()->setSelected(false);
    refreshCachingTableView();
    updateSubViewConstraints();
    // When no rows are left after the delete, the empty state is shown.
    if (cachingArray.empty())
        showNoView(true);
    changeDeletButtonTitle();
    storageView()->refreshSpace();
}

void OVCachingViewController::downloadReadyVideo()
{
    QDDownloadManager::downloadReadyVideo();
}

void OVCachingViewController::updateCachingCellProgress()
{
    // Only the engine's current row is looked for. Its cell is updated when it is on screen, and
    // nothing happens when it is off screen or not listed.
    auto current = QDDownloadManager::sharedQDDownloadManager()->currentDownload();
    if (!current)
        return;
    // The search stops at the first match, which is the row's position in cachingArray.
    for (size_t i = 0; i < cachingArray.size(); ++i) {
        if (sameCacheRow(cachingArray[i], current)) {
            if (auto cell = visibleCell(i))
                cell->updateCachingCell();
            return;
        }
    }
}

void OVCachingViewController::refreshCachingTableViewAfterDownload(const std::shared_ptr<OVSccVideoInfo>& row)
{
    // In edit mode, a completed row that was chosen leaves the selection before the reload drops
    // it from the list.
    if (isEdited && eraseRow(deleteArray, row))
        changeDeletButtonTitle();
    refreshCachingTableView();
    storageView()->refreshSpace();
}
