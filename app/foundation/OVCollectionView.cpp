#include "app/foundation/OVCollectionView.h"

#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/OVRefreshHeader.h"

namespace {

std::shared_ptr<OVRefreshHeader> makeHeader(const std::weak_ptr<OVCollectionRequestDelegate>& delegate)
{
    auto header = ui::RefreshComponent::make<OVRefreshHeader>();
    header->setRefreshingAction([delegate] {
        if (auto d = delegate.lock())
            d->refreshPullingloadData();
    });
    return header;
}

std::shared_ptr<OVRefreshFooter> makeFooter(const std::weak_ptr<OVCollectionRequestDelegate>& delegate)
{
    auto footer = ui::RefreshComponent::make<OVRefreshFooter>();
    footer->setRefreshingAction([delegate] {
        if (auto d = delegate.lock())
            d->refreshMoreloadData();
    });
    return footer;
}

} // namespace

OVCollectionView::OVCollectionView(const ui::Rect& frame, std::shared_ptr<ui::CollectionViewLayout> layout)
    : ui::CollectionView(frame, std::move(layout))
{
}

OVCollectionView::~OVCollectionView() = default;

std::shared_ptr<OVCollectionView> OVCollectionView::initWithFrame(const ui::Rect& frame,
    std::shared_ptr<ui::CollectionViewLayout> layout, const std::weak_ptr<OVCollectionRequestDelegate>& delegate)
{
    auto collection = std::make_shared<OVCollectionView>(frame, std::move(layout));
    collection->headerView = makeHeader(delegate);
    collection->setRefreshHeader(collection->headerView);
    collection->footerView = makeFooter(delegate);
    collection->setRefreshFooter(collection->footerView);
    collection->controllerDelegate = delegate;
    return collection;
}

void OVCollectionView::setHeaderViewIsHidden(bool hidden)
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

void OVCollectionView::setFooterViewIsHidden(bool hidden)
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
