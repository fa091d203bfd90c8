#include "app/foundation/OVTableView.h"

#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/OVRefreshHeader.h"

namespace {

std::shared_ptr<OVRefreshHeader> makeHeader(const std::weak_ptr<OVTableRequestDelegate>& delegate)
{
    auto header = ui::RefreshComponent::make<OVRefreshHeader>();
    header->setRefreshingAction([delegate] {
        if (auto d = delegate.lock())
            d->refreshPullingloadData();
    });
    header->setBackgroundColor(OVTableView::listGrey());
    return header;
}

std::shared_ptr<OVRefreshFooter> makeFooter(const std::weak_ptr<OVTableRequestDelegate>& delegate)
{
    auto footer = ui::RefreshComponent::make<OVRefreshFooter>();
    footer->setRefreshingAction([delegate] {
        if (auto d = delegate.lock())
            d->refreshMoreloadData();
    });
    footer->setBackgroundColor(OVTableView::listGrey());
    return footer;
}

} // namespace

OVTableView::OVTableView(const ui::Rect& frame, ui::TableViewStyle style)
    : ui::TableView(frame, style)
{
}

OVTableView::~OVTableView() = default;

std::shared_ptr<OVTableView> OVTableView::initWithFrame(
    const ui::Rect& frame, ui::TableViewStyle style, const std::weak_ptr<OVTableRequestDelegate>& delegate)
{
    auto table = std::make_shared<OVTableView>(frame, style);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->installComponents(delegate);
    return table;
}

std::shared_ptr<OVTableView> OVTableView::initWithFrame(
    const ui::Rect& frame, const std::weak_ptr<OVTableRequestDelegate>& delegate)
{
    auto table = std::make_shared<OVTableView>(frame, ui::TableViewStyle::Plain);
    table->installComponents(delegate);
    return table;
}

void OVTableView::installComponents(const std::weak_ptr<OVTableRequestDelegate>& delegate)
{
    headerView = makeHeader(delegate);
    setRefreshHeader(headerView);
    footerView = makeFooter(delegate);
    setRefreshFooter(footerView);
    controllerDelegate = delegate;
    setBackgroundColor(listGrey());
}

void OVTableView::setHeaderViewIsHidden(bool hidden)
{
    if (hidden) {
        if (auto installed = refreshHeader())
            installed->endRefreshing();
        setRefreshHeader(nullptr);
        return;
    }
    if (!headerView)
        headerView = makeHeader(controllerDelegate);
    setRefreshHeader(headerView);
}

void OVTableView::setFooterViewIsHidden(bool hidden)
{
    if (hidden) {
        // a footer with no more data keeps that state for when it comes back
        if (auto installed = refreshFooter(); installed && installed->isRefreshing())
            installed->endRefreshing();
        setRefreshFooter(nullptr);
        return;
    }
    if (!footerView)
        footerView = makeFooter(controllerDelegate);
    setRefreshFooter(footerView);
}

void OVTableView::addFooterPullMoreViewWithTableRequestDelegate(const std::weak_ptr<OVTableRequestDelegate>& delegate)
{
    footerView = makeFooter(delegate);
    setRefreshFooter(footerView);
    controllerDelegate = delegate;
}

void OVTableView::addHeaderRefreshViewWithTableRequestDelegate(const std::weak_ptr<OVTableRequestDelegate>& delegate)
{
    headerView = makeHeader(delegate);
    setRefreshHeader(headerView);
    controllerDelegate = delegate;
}
