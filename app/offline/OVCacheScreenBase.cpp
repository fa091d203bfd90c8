#include "app/offline/OVCacheScreenBase.h"

#include <algorithm>

#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/StringFormat.h"
#include "app/foundation/ViewBlockView.h"
#include "app/foundation/ViewScreenSizes.h"
#include "app/offline/OVCacheCell.h"
#include "app/offline/OVMineNoneView.h"
#include "app/offline/OVSccDeleteView.h"
#include "app/offline/OVSegmentControlView.h"
#include "app/offline/StorageSpaceView.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Strings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

bool sameCacheRow(const std::shared_ptr<OVSccVideoInfo>& a, const std::shared_ptr<OVSccVideoInfo>& b)
{
    return a && b && (a == b || a->objectID() == b->objectID());
}

bool holdsRow(const OVSccVideoInfoList& list, const std::shared_ptr<OVSccVideoInfo>& row)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& r) { return sameCacheRow(r, row); });
}

bool eraseRow(OVSccVideoInfoList& list, const std::shared_ptr<OVSccVideoInfo>& row)
{
    return std::erase_if(list, [&](const auto& r) { return sameCacheRow(r, row); }) > 0;
}

OVCacheScreenBase::OVCacheScreenBase()
{
    // the bars and the list begin under the navigation bar, as the phone's inset
    // adjustment shows them
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}
OVCacheScreenBase::~OVCacheScreenBase() = default;

double OVCacheScreenBase::topInset()
{
    return base::compareVersions(base::DeviceProfile::current().systemVersion, "8.0") < 0 ? 64 : 0;
}

void OVCacheScreenBase::sendActionLogEventType(ActionLogEventType event)
{
    OVLogsObject::sendActionLogEventType(event);
}

void OVCacheScreenBase::sendVideoDownLoadInfo(const std::shared_ptr<OVSccVideoInfo>& row, const std::string& state,
                                              const std::string& pageId)
{
    OVLogsObject::sendVideoDownLoadInfo(row, state, pageId);
}

std::shared_ptr<OVMineNoneView> OVCacheScreenBase::noneView()
{
    if (!m_noneView) {
        m_noneView = std::make_shared<OVMineNoneView>(ui::Rect());
        m_noneView->setNoneType(2);
    }
    return m_noneView;
}

std::shared_ptr<ui::Button> OVCacheScreenBase::editButton()
{
    if (!m_editButton) {
        m_editButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        m_editButton->titleLabel()->setFont(ui::Font::system(14));
        m_editButton->setTitle(std::string("编辑"), ui::ControlStateNormal);
        m_editButton->setTitleColor(ui::Color::rgba255(38, 38, 38), ui::ControlStateNormal);
        m_editButton->setTitle(std::string("完成"), ui::ControlStateSelected);
        m_editButton->setTitleColor(ui::Color::rgba255(245, 67, 67), ui::ControlStateSelected);
        std::weak_ptr<OVCacheScreenBase> weak = self<OVCacheScreenBase>();
        m_editButton->addTarget(
            [weak](ui::Control&) {
                if (auto self = weak.lock())
                    self->editAction();
            },
            ui::ControlEventTouchUpInside);
    }
    return m_editButton;
}

std::shared_ptr<ui::TableView> OVCacheScreenBase::listTableView()
{
    if (!m_tableView) {
        m_tableView = std::make_shared<ui::TableView>(ui::TableViewStyle::Plain);
        m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        auto self = this->self<OVCacheScreenBase>();
        m_tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
        m_tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    }
    return m_tableView;
}

std::shared_ptr<OVSccDeleteView> OVCacheScreenBase::deleteView()
{
    if (!m_deleteView) {
        m_deleteView = std::make_shared<OVSccDeleteView>();
        std::weak_ptr<OVCacheScreenBase> weak = self<OVCacheScreenBase>();
        m_deleteView->clearButton()->addTarget(
            [weak](ui::Control&) {
                if (auto self = weak.lock())
                    self->clearCacheInfoAction();
            },
            ui::ControlEventTouchUpInside);
        m_deleteView->deleteButton()->addTarget(
            [weak](ui::Control&) {
                if (auto self = weak.lock())
                    self->deleteCacheInfoAction();
            },
            ui::ControlEventTouchUpInside);
    }
    return m_deleteView;
}

std::shared_ptr<StorageSpaceView> OVCacheScreenBase::storageView()
{
    if (!m_storageView)
        m_storageView = std::make_shared<StorageSpaceView>(ui::Rect());
    return m_storageView;
}

std::shared_ptr<OVSegmentControlView> OVCacheScreenBase::segmentView()
{
    if (!m_segmentView) {
        m_segmentView = OVSegmentControlView::initWithTitles({"视频", "电台"});
        std::weak_ptr<OVCacheScreenBase> weak = self<OVCacheScreenBase>();
        m_segmentView->setSegmentBlock([weak](long index) {
            if (auto self = weak.lock()) {
                self->isFM = index != 0;
                self->segmentChanged();
            }
        });
    }
    return m_segmentView;
}

void OVCacheScreenBase::installEditButton(bool inHolder)
{
    auto button = editButton();
    std::shared_ptr<ui::View> item = button;
    if (inHolder) {
        const double width = StringFormat::sizeWithStringFont("编辑", ui::Font::system(14)).width + 36;
        auto holder = std::make_shared<ui::View>(ui::Rect(0, 0, width, 44));
        button->setFrame(ui::Rect(0, (44 - 18) / 2.0, width, 18));
        holder->addSubview(button);
        item = holder;
    } else {
        const double size = ViewScreenSizes::pick(14, 12, 12);
        const double width = StringFormat::sizeWithStringFont("编辑", ui::Font::system(size)).width + 36;
        button->setFrame(ui::Rect(0, 0, width, 44));
    }
    const double space = base::compareVersions(base::DeviceProfile::current().systemVersion, "7.0") >= 0 ? -20 : 0;
    navigationItem()->setRightBarButtonItems(
        {ui::BarButtonItem::fixedSpace(space), ui::BarButtonItem::withCustomView(item)});
}

void OVCacheScreenBase::viewWillDisappear(bool animated)
{
    OrvelBaseViewController::viewWillDisappear(animated);
    OVLogsObject::sendPageLogForOtherPage();
}

void OVCacheScreenBase::changeDeletButtonTitle()
{
    if (isEdited)
        deleteView()->setDeleteCount(int64_t(deleteArray.size()));
    else
        deleteView()->deleteButton()->setTitle(std::string("删除"), ui::ControlStateNormal);
}

void OVCacheScreenBase::askToClear(std::function<void(OVCacheScreenBase&)> confirmed)
{
    auto alert = ui::AlertView::make("", "亲,您确认清空所有视频吗?", {}, std::nullopt, {"取消", "清空"});
    baseAlertView = alert;
    std::weak_ptr<OVCacheScreenBase> weak = self<OVCacheScreenBase>();
    ViewBlockView::showWithCompletionHandler(*alert, [weak, confirmed](int64_t index) {
        auto self = weak.lock();
        if (!self || index != 1)
            return;
        confirmed(*self);
    });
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

double OVCacheScreenBase::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return OrvelLayoutSize::sizeForKey(isFM ? "Mine_scc_cellhg_FM" : "Mine_scc_cellhg");
}

ui::TableViewCellEditingStyle OVCacheScreenBase::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return isEdited ? ui::TableViewCellEditingStyle::None : ui::TableViewCellEditingStyle::Delete;
}

std::string OVCacheScreenBase::titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return "删除";
}
