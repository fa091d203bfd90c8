/*
 * Runs the stored-row list screens that subclasses specialise. listArray holds the rows shown and
 * deleteArray holds the rows chosen in edit mode, and both are kept in step with the table.
 * Appearing and segment changes reload from the store through loadRows. Edit mode shows the delete
 * bar under a shortened table. Delete and clear first update the arrays and the view, then change
 * the store, then toggle the segment switch's touch state. Subclasses supply the rows, the cells,
 * the storage deletes and what a tap opens.
 */
#include "app/offline/OVSccListViewController.h"

#include <algorithm>

#include "app/foundation/OrvelLayoutSize.h"
#include "app/offline/OVMineNoneView.h"
#include "app/offline/OVSccBaseCell.h"
#include "app/offline/OVSccDeleteView.h"
#include "app/offline/OVSegmentControlView.h"
#include "app/stats/OVLogsObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"

namespace {

// Compares shared_ptr identity, not row contents, so two equal rows held in different objects
// count as different.
bool holds(const OVSccVideoInfoList& list, const std::shared_ptr<OVSccVideoInfo>& row)
{
    return std::find(list.begin(), list.end(), row) != list.end();
}

} // namespace

OVSccListViewController::OVSccListViewController() = default;
OVSccListViewController::~OVSccListViewController() = default;

void OVSccListViewController::initSubViews()
{
    installEditButton(false);
    auto root = view();
    root->addSubview(noneView());
    placeNoneView();
    root->addSubview(listTableView());
    root->addSubview(deleteView());
    updateSubViewConstraints();
}

void OVSccListViewController::updateSubViewConstraints()
{
    // The bar height comes from the same layout key the delete bar uses. When editing, the table's
    // bottom rises by that height so the last row stays above the bar; when not editing, the bar
    // collapses to height 0 and is hidden.
    const double bar = OrvelLayoutSize::sizeForKey("Mine_login_tfHg");
    const double inset = topInset();
    const ui::View& screen = *view();
    listTableView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(screen);
        make.right.equalTo(screen);
        make.top.equalTo(screen).offset(inset);
        make.bottom.equalTo(screen).offset(isEdited ? -bar : 0);
    });
    deleteView()->setHidden(!isEdited);
    deleteView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(screen);
        make.right.equalTo(screen);
        make.bottom.equalTo(screen);
        make.height.equalTo(isEdited ? bar : 0);
    });
}

void OVSccListViewController::viewWillAppear(bool animated)
{
    OrvelBaseViewController::viewWillAppear(animated);
    OVLogsObject::beginShowPage(pageId());
    // Reloading on every appearance picks up rows the player added or moved while the screen was
    // away.
    getInfosReloadTable();
}

void OVSccListViewController::getInfosReloadTable()
{
    // Logs the tab view for the current kind before loading rows.
    sendActionLogEventType(kindEvent(kTabVideo));
    OVSccVideoInfoList rows = loadRows(isFM);
    if (!rows.empty()) {
        editButton()->setHidden(false);
        listTableView()->setHidden(false);
        noneView()->setHidden(true);
        listArray = std::move(rows);
        listTableView()->reloadData();
    } else {
        // The array is cleared and the table reloaded before the empty state shows, so no stale
        // rows stay behind the hidden table.
        listArray.clear();
        listTableView()->reloadData();
        showNoView();
    }
}

void OVSccListViewController::showNoView()
{
    editButton()->setHidden(true);
    listTableView()->setHidden(true);
    deleteView()->setHidden(true);
    noneView()->setHidden(false);
}

void OVSccListViewController::deleteInfoAction()
{
    sendActionLogEventType(kindEvent(kDelete));
    if (deleteArray.empty())
        return;
    // std::exchange empties deleteArray and keeps the chosen rows, so the reload inside
    // deleteFinishUpdateView draws no select marks.
    const OVSccVideoInfoList chosen = std::exchange(deleteArray, {});
    // Removes every listed row that is identical to a chosen one, keeping the order of the rows
    // that remain.
    std::erase_if(listArray, [&](const auto& row) { return holds(chosen, row); });
    deleteFinishUpdateView();
    // The store changes only after the view is consistent, and it gets the same chosen rows that
    // were removed from listArray.
    deleteStoredRows(chosen);
    segmentView()->changeSegmentTouchEnabledOrNo();
}

void OVSccListViewController::deleteFinishUpdateView()
{
    isEdited = false;
    editButton()->setSelected(false);
    listTableView()->reloadData();
    updateSubViewConstraints();
    // Deleting the last rows switches to the empty state. This happens after the constraints are
    // redone, so the delete bar that updateSubViewConstraints would otherwise leave showing ends
    // up hidden.
    if (listArray.empty())
        showNoView();
    changeDeletButtonTitle();
}

void OVSccListViewController::clearInfoAction()
{
    // The callback gets the base screen and casts it back. It runs only if the user confirms, and
    // possibly after the state has changed.
    askToClear([](OVEditListScreen& base) {
        auto& self = static_cast<OVSccListViewController&>(base);
        // an edit mode that ended meanwhile has nothing left to clear
        if (!self.isEdited)
            return;
        self.listArray.clear();
        self.deleteArray.clear();
        self.deleteFinishUpdateView();
        // The store is cleared for the current kind only (video or audio), matching the rows just
        // dropped from the table.
        self.deleteAllStored(self.isFM);
        self.segmentView()->changeSegmentTouchEnabledOrNo();
        self.sendActionLogEventType(self.kindEvent(kClear));
    });
}

int OVSccListViewController::numberOfRowsInSection(ui::TableView&, int)
{
    return int(listArray.size());
}

std::shared_ptr<ui::TableViewCell> OVSccListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& indexPath)
{
    // A reused cell that is not an OVSccBaseCell is discarded and a fresh one is made by the
    // subclass.
    auto cell = std::dynamic_pointer_cast<OVSccBaseCell>(table.dequeueReusableCell(reuseIdentifier()));
    if (!cell)
        cell = makeCell();
    // A negative row index clamps to 0; an index past the end binds a null row instead of reading
    // out of range.
    const size_t index = size_t(std::max(indexPath.row, 0));
    auto row = index < listArray.size() ? listArray[index] : nullptr;
    cell->setIsFM(isFM);
    bindCell(*cell, row);
    // Kind is set before binding and the edit state after it, so a reused cell shows the mark
    // state of this row and not of its last row.
    cell->setIsEdited(isEdited);
    // The mark comes from deleteArray, so a choice survives the cell scrolling off and being
    // reused.
    cell->setIsSelect(row && holds(deleteArray, row));
    return cell;
}

void OVSccListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath)
{
    const size_t index = size_t(std::max(indexPath.row, 0));
    if (index >= listArray.size())
        return;
    auto row = listArray[index];
    if (isEdited) {
        // The visible cell's mark and deleteArray are toggled separately. They agree because
        // cellForRowAtIndexPath set the mark from deleteArray. A cell that is off screen just
        // skips the mark.
        if (auto cell = std::dynamic_pointer_cast<OVSccBaseCell>(table.cellForRowAtIndexPath(indexPath)))
            cell->setIsSelect(!cell->isSelect());
        if (holds(deleteArray, row))
            std::erase(deleteArray, row);
        else
            deleteArray.push_back(row);
        changeDeletButtonTitle();
        sendActionLogEventType(kindEvent(kChoose));
        return;
    }
    openRow(row);
}

void OVSccListViewController::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                                                 const ui::IndexPath& indexPath)
{
    const size_t index = size_t(std::max(indexPath.row, 0));
    // Only swipe deletion of a row in range acts; other editing styles are ignored.
    if (style != ui::TableViewCellEditingStyle::Delete || index >= listArray.size())
        return;
    auto row = listArray[index];
    // The row is taken out of the array before the reload, so the table's row count matches at
    // once; the store delete follows.
    listArray.erase(listArray.begin() + long(index));
    table.reloadData();
    deleteStoredRow(row);
    sendActionLogEventType(kindEvent(kDelete));
    if (listArray.empty())
        showNoView();
}
