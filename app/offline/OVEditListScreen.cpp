/*
 * Shared base of the edit-capable lists. It builds the empty view, edit button, table, delete bar
 * and kind segment on first use, and wires each control back through a weak pointer. Subclasses
 * supply the table's rows and the delete bar's actions. This file keeps edit mode, the chosen rows
 * and the row height in step, and editAction is the one place that flips edit mode, clears
 * deleteArray, reloads and lays out again.
 */
#include "app/offline/OVEditListScreen.h"

#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/StringFormat.h"
#include "app/foundation/ViewBlockView.h"
#include "app/offline/OVMineNoneView.h"
#include "app/offline/OVSccDeleteView.h"
#include "app/offline/OVSegmentControlView.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Strings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

OVEditListScreen::OVEditListScreen()
{
    // the bars, the list and the empty state begin under the navigation bar, as the
    // phone's inset adjustment shows them
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}
OVEditListScreen::~OVEditListScreen() = default;

double OVEditListScreen::topInset()
{
    // A negative compareVersions means the system is older than 8.0, which gets 64; newer systems
    // get 0.
    return base::compareVersions(base::DeviceProfile::current().systemVersion, "8.0") < 0 ? 64 : 0;
}

void OVEditListScreen::sendActionLogEventType(ActionLogEventType event)
{
    OVLogsObject::sendActionLogEventType(event);
}

std::shared_ptr<OVMineNoneView> OVEditListScreen::noneView()
{
    // Created once: emptyType is read on first use only, so the face is fixed from then on.
    if (!m_noneView) {
        m_noneView = std::make_shared<OVMineNoneView>(ui::Rect());
        m_noneView->setNoneType(emptyType());
    }
    return m_noneView;
}

std::shared_ptr<ui::Button> OVEditListScreen::editButton()
{
    if (!m_editButton) {
        m_editButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        m_editButton->titleLabel()->setFont(ui::Font::system(14));
        m_editButton->setTitle(std::string("编辑"), ui::ControlStateNormal);
        m_editButton->setTitleColor(ui::Color::rgba255(38, 38, 38), ui::ControlStateNormal);
        // The selected state doubles as the edit-mode marker; editAction toggles it, so the title
        // reads 完成 while editing.
        m_editButton->setTitle(std::string("完成"), ui::ControlStateSelected);
        m_editButton->setTitleColor(ui::Color::rgba255(245, 67, 67), ui::ControlStateSelected);
        // The screen holds the button, so the tap closure keeps only a weak pointer; once the
        // screen is gone, a tap does nothing.
        std::weak_ptr<OVEditListScreen> weak = self<OVEditListScreen>();
        m_editButton->addTarget(
            [weak](ui::Control&) {
                if (auto self = weak.lock())
                    self->editAction();
            },
            ui::ControlEventTouchUpInside);
    }
    return m_editButton;
}

std::shared_ptr<ui::TableView> OVEditListScreen::listTableView()
{
    if (!m_tableView) {
        m_tableView = std::make_shared<ui::TableView>(ui::TableViewStyle::Plain);
        m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        auto self = this->self<OVEditListScreen>();
        // The screen answers both roles, so the subclasses' row overrides are what the table asks.
        m_tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
        m_tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    }
    return m_tableView;
}

std::shared_ptr<OVSccDeleteView> OVEditListScreen::deleteView()
{
    if (!m_deleteView) {
        m_deleteView = std::make_shared<OVSccDeleteView>();
        std::weak_ptr<OVEditListScreen> weak = self<OVEditListScreen>();
        // The first callback runs clearInfoAction and the second deleteInfoAction, in the order
        // onTaps takes them.
        m_deleteView->onTaps(
            [weak] {
                if (auto self = weak.lock())
                    self->clearInfoAction();
            },
            [weak] {
                if (auto self = weak.lock())
                    self->deleteInfoAction();
            });
    }
    return m_deleteView;
}

std::shared_ptr<OVSegmentControlView> OVEditListScreen::segmentView()
{
    if (!m_segmentView) {
        m_segmentView = OVSegmentControlView::initWithTitles({"视频", "电台"});
        std::weak_ptr<OVEditListScreen> weak = self<OVEditListScreen>();
        m_segmentView->setSegmentBlock([weak](long index) {
            if (auto self = weak.lock()) {
                // Index 0 is 视频 and any other index counts as 电台; isFM is set before
                // segmentChanged, so the subclass reloads for the new kind.
                self->isFM = index != 0;
                self->segmentChanged();
            }
        });
    }
    return m_segmentView;
}

void OVEditListScreen::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    navigationItem()->setTitleView(segmentView());
    isGestureNoThrough = true;
    // Runs after the segment is in the navigation bar; subclasses build their own views here.
    initSubViews();
}

void OVEditListScreen::viewWillDisappear(bool animated)
{
    OrvelBaseViewController::viewWillDisappear(animated);
    OVLogsObject::sendPageLogForOtherPage();
}

void OVEditListScreen::installEditButton(bool inHolder, double textSize)
{
    auto button = editButton();
    std::shared_ptr<ui::View> item = button;
    // The width is 编辑 measured at textSize plus 36: a 28-wide text gives 64. 完成 shares this width.
    const double width = StringFormat::sizeWithStringFont("编辑", ui::Font::system(textSize)).width + 36;
    if (inHolder) {
        auto holder = std::make_shared<ui::View>(ui::Rect(0, 0, width, 44));
        // (44 - 18) / 2 = 13 centres the 18-high button in the 44-high holder.
        button->setFrame(ui::Rect(0, (44 - 18) / 2.0, width, 18));
        holder->addSubview(button);
        item = holder;
    } else {
        button->setFrame(ui::Rect(0, 0, width, 44));
    }
    // On 7.0 and later, a -20 fixed space shifts the item toward the bar's edge; earlier systems
    // get no shift.
    const double space = base::compareVersions(base::DeviceProfile::current().systemVersion, "7.0") >= 0 ? -20 : 0;
    navigationItem()->setRightBarButtonItems(
        {ui::BarButtonItem::fixedSpace(space), ui::BarButtonItem::withCustomView(item)});
}

void OVEditListScreen::placeNoneView()
{
    const double inset = topInset();
    const ui::View& screen = *view();
    noneView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(screen);
        make.right.equalTo(screen);
        make.bottom.equalTo(screen);
        // Offset by topInset, so on systems before 8.0 the empty view starts 64 down.
        make.top.equalTo(screen).offset(inset);
    });
}

void OVEditListScreen::editAction()
{
    auto button = editButton();
    // The button's selection and isEdited flip together, so they stay equal while editAction is
    // the only place that toggles them.
    button->setSelected(!button->isSelected());
    isEdited = !isEdited;
    // kindEvent adds 1 for the radio kind: entering edit mode logs 66 for video and 67 for 电台.
    sendActionLogEventType(kindEvent(isEdited ? kEdit : kEditFinish));
    // The choice starts empty both when entering and when leaving, so the delete bar's count
    // resets to 0.
    deleteArray.clear();
    listTableView()->reloadData();
    updateSubViewConstraints();
    changeDeletButtonTitle();
    segmentView()->changeSegmentTouchEnabledOrNo();
}

void OVEditListScreen::changeDeletButtonTitle()
{
    // In edit mode the delete button shows how many rows are chosen; outside it, the plain 删除
    // title comes back.
    if (isEdited)
        deleteView()->setDeleteCount(int64_t(deleteArray.size()));
    else
        deleteView()->deleteButton()->setTitle(std::string("删除"), ui::ControlStateNormal);
}

void OVEditListScreen::askToClear(std::function<void(OVEditListScreen&)> confirmed)
{
    // The buttons are 取消 at index 0 and 清空 at index 1.
    auto alert = ui::AlertView::make("", "亲,您确认清空所有视频吗?", {}, std::nullopt, {"取消", "清空"});
    baseAlertView = alert;
    std::weak_ptr<OVEditListScreen> weak = self<OVEditListScreen>();
    ViewBlockView::showWithCompletionHandler(*alert, [weak, confirmed](int64_t index) {
        auto self = weak.lock();
        // confirmed runs only for 清空 (index 1), and only while the screen still exists.
        if (!self || index != 1)
            return;
        confirmed(*self);
    });
}

double OVEditListScreen::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    // Radio rows and video rows read different layout keys, so the height changes with the
    // segment.
    return OrvelLayoutSize::sizeForKey(isFM ? "Mine_scc_cellhg_FM" : "Mine_scc_cellhg");
}

ui::TableViewCellEditingStyle OVEditListScreen::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    // In edit mode rows are chosen, not swiped away; outside it, a swipe offers delete under the
    // title 删除.
    return isEdited ? ui::TableViewCellEditingStyle::None : ui::TableViewCellEditingStyle::Delete;
}

std::string OVEditListScreen::titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return "删除";
}
