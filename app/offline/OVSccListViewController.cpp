#include "app/offline/OVSccListViewController.h"

#include <algorithm>

#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/StringFormat.h"
#include "app/foundation/ViewBlockView.h"
#include "app/offline/OVMineNoneView.h"
#include "app/offline/OVSccBaseCell.h"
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

namespace {

constexpr ActionLogEventType kTabVideo = 64;
constexpr ActionLogEventType kEdit = 66;
constexpr ActionLogEventType kEditFinish = 68;
constexpr ActionLogEventType kChoose = 70;
constexpr ActionLogEventType kDelete = 72;
constexpr ActionLogEventType kClear = 74;

double topInset()
{
    return base::compareVersions(base::DeviceProfile::current().systemVersion, "8.0") < 0 ? 64 : 0;
}

bool holds(const OVSccVideoInfoList& list, const std::shared_ptr<OVSccVideoInfo>& row)
{
    return std::find(list.begin(), list.end(), row) != list.end();
}

} // namespace

OVSccListViewController::OVSccListViewController()
{
    // the list and the empty state begin under the navigation bar, as the phone's inset
    // adjustment shows them
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}
OVSccListViewController::~OVSccListViewController() = default;

void OVSccListViewController::sendActionLogEventType(ActionLogEventType event)
{
    OVLogsObject::sendActionLogEventType(event);
}

std::shared_ptr<OVMineNoneView> OVSccListViewController::noneView()
{
    if (!m_noneView) {
        m_noneView = std::make_shared<OVMineNoneView>(ui::Rect());
        m_noneView->setNoneType(emptyType());
    }
    return m_noneView;
}

std::shared_ptr<ui::TableView> OVSccListViewController::listTableView()
{
    if (!m_tableView) {
        m_tableView = std::make_shared<ui::TableView>(ui::TableViewStyle::Plain);
        m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        auto self = this->self<OVSccListViewController>();
        m_tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
        m_tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    }
    return m_tableView;
}

std::shared_ptr<OVSccDeleteView> OVSccListViewController::deleteView()
{
    if (!m_deleteView) {
        m_deleteView = std::make_shared<OVSccDeleteView>();
        std::weak_ptr<OVSccListViewController> weak = self<OVSccListViewController>();
        m_deleteView->clearButton()->addTarget(
            [weak](ui::Control&) {
                if (auto self = weak.lock())
                    self->clearInfoAction();
            },
            ui::ControlEventTouchUpInside);
        m_deleteView->deleteButton()->addTarget(
            [weak](ui::Control&) {
                if (auto self = weak.lock())
                    self->deleteInfoAction();
            },
            ui::ControlEventTouchUpInside);
    }
    return m_deleteView;
}

std::shared_ptr<ui::Button> OVSccListViewController::editButton()
{
    if (!m_editButton) {
        m_editButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        m_editButton->titleLabel()->setFont(ui::Font::system(14));
        m_editButton->setTitle(std::string("编辑"), ui::ControlStateNormal);
        m_editButton->setTitleColor(ui::Color::rgba255(38, 38, 38), ui::ControlStateNormal);
        m_editButton->setTitle(std::string("完成"), ui::ControlStateSelected);
        m_editButton->setTitleColor(ui::Color::rgba255(245, 67, 67), ui::ControlStateSelected);
        std::weak_ptr<OVSccListViewController> weak = self<OVSccListViewController>();
        m_editButton->addTarget(
            [weak](ui::Control&) {
                if (auto self = weak.lock())
                    self->editAction();
            },
            ui::ControlEventTouchUpInside);
    }
    return m_editButton;
}

std::shared_ptr<OVSegmentControlView> OVSccListViewController::segmentView()
{
    if (!m_segmentView) {
        m_segmentView = OVSegmentControlView::initWithTitles({"视频", "电台"});
        std::weak_ptr<OVSccListViewController> weak = self<OVSccListViewController>();
        m_segmentView->setSegmentBlock([weak](long index) {
            if (auto self = weak.lock()) {
                self->isFM = index != 0;
                self->getInfosReloadTable();
            }
        });
    }
    return m_segmentView;
}

void OVSccListViewController::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    navigationItem()->setTitleView(segmentView());
    isGestureNoThrough = true;
    initSubViews();
}

void OVSccListViewController::initSubViews()
{
    auto button = editButton();
    const double width = StringFormat::sizeWithStringFont("编辑", ui::Font::system(14)).width + 36;
    button->setFrame(ui::Rect(0, 0, width, 44));
    const double space = base::compareVersions(base::DeviceProfile::current().systemVersion, "7.0") >= 0 ? -20 : 0;
    navigationItem()->setRightBarButtonItems(
        {ui::BarButtonItem::fixedSpace(space), ui::BarButtonItem::withCustomView(button)});
    auto root = view();
    root->addSubview(noneView());
    const double inset = topInset();
    const ui::View& screen = *root;
    noneView()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(screen);
        make.right.equalTo(screen);
        make.bottom.equalTo(screen);
        make.top.equalTo(screen).offset(inset);
    });
    root->addSubview(listTableView());
    root->addSubview(deleteView());
    updateSubViewConstraints();
}

void OVSccListViewController::updateSubViewConstraints()
{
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
    getInfosReloadTable();
}

void OVSccListViewController::viewWillDisappear(bool animated)
{
    OrvelBaseViewController::viewWillDisappear(animated);
    OVLogsObject::sendPageLogForOtherPage();
}

void OVSccListViewController::getInfosReloadTable()
{
    sendActionLogEventType(kindEvent(kTabVideo));
    OVSccVideoInfoList rows = loadRows(isFM);
    if (!rows.empty()) {
        editButton()->setHidden(false);
        listTableView()->setHidden(false);
        noneView()->setHidden(true);
        listArray = std::move(rows);
        listTableView()->reloadData();
    } else {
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

void OVSccListViewController::editAction()
{
    auto button = editButton();
    button->setSelected(!button->isSelected());
    isEdited = !isEdited;
    sendActionLogEventType(kindEvent(isEdited ? kEdit : kEditFinish));
    deleteArray.clear();
    listTableView()->reloadData();
    updateSubViewConstraints();
    changeDeletButtonTitle();
    segmentView()->changeSegmentTouchEnabledOrNo();
}

void OVSccListViewController::changeDeletButtonTitle()
{
    if (isEdited)
        deleteView()->setDeleteCount(int64_t(deleteArray.size()));
    else
        deleteView()->deleteButton()->setTitle(std::string("删除"), ui::ControlStateNormal);
}

void OVSccListViewController::deleteInfoAction()
{
    sendActionLogEventType(kindEvent(kDelete));
    if (deleteArray.empty())
        return;
    const OVSccVideoInfoList chosen = std::exchange(deleteArray, {});
    std::erase_if(listArray, [&](const auto& row) { return holds(chosen, row); });
    deleteFinishUpdateView();
    deleteStoredRows(chosen);
    segmentView()->changeSegmentTouchEnabledOrNo();
}

void OVSccListViewController::deleteFinishUpdateView()
{
    isEdited = false;
    editButton()->setSelected(false);
    listTableView()->reloadData();
    updateSubViewConstraints();
    if (listArray.empty())
        showNoView();
    changeDeletButtonTitle();
}

void OVSccListViewController::clearInfoAction()
{
    auto alert = ui::AlertView::make("", "亲,您确认清空所有视频吗?", {}, std::nullopt, {"取消", "清空"});
    baseAlertView = alert;
    std::weak_ptr<OVSccListViewController> weak = self<OVSccListViewController>();
    ViewBlockView::showWithCompletionHandler(*alert, [weak](int64_t index) {
        auto self = weak.lock();
        if (!self || index != 1)
            return;
        // an edit mode that ended meanwhile has nothing left to clear
        if (!self->isEdited)
            return;
        self->listArray.clear();
        self->deleteArray.clear();
        self->deleteFinishUpdateView();
        self->deleteAllStored(self->isFM);
        self->segmentView()->changeSegmentTouchEnabledOrNo();
        self->sendActionLogEventType(self->kindEvent(kClear));
    });
}

int OVSccListViewController::numberOfRowsInSection(ui::TableView&, int)
{
    return int(listArray.size());
}

double OVSccListViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return OrvelLayoutSize::sizeForKey(isFM ? "Mine_scc_cellhg_FM" : "Mine_scc_cellhg");
}

std::shared_ptr<ui::TableViewCell> OVSccListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<OVSccBaseCell>(table.dequeueReusableCell(reuseIdentifier()));
    if (!cell)
        cell = makeCell();
    const size_t index = size_t(std::max(indexPath.row, 0));
    auto row = index < listArray.size() ? listArray[index] : nullptr;
    cell->setIsFM(isFM);
    bindCell(*cell, row);
    cell->setIsEdited(isEdited);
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

ui::TableViewCellEditingStyle OVSccListViewController::editingStyleForRowAtIndexPath(ui::TableView&,
                                                                                     const ui::IndexPath&)
{
    return isEdited ? ui::TableViewCellEditingStyle::None : ui::TableViewCellEditingStyle::Delete;
}

std::string OVSccListViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView&,
                                                                                       const ui::IndexPath&)
{
    return "删除";
}

void OVSccListViewController::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                                                 const ui::IndexPath& indexPath)
{
    const size_t index = size_t(std::max(indexPath.row, 0));
    if (style != ui::TableViewCellEditingStyle::Delete || index >= listArray.size())
        return;
    auto row = listArray[index];
    listArray.erase(listArray.begin() + long(index));
    table.reloadData();
    deleteStoredRow(row);
    sendActionLogEventType(kindEvent(kDelete));
    if (listArray.empty())
        showNoView();
}
