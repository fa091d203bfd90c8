/*
 * Builds a collection view wired to the refreshslots header and footer, and lets callers hide them
 * or bring them back. initWithFrame stores the delegate so that any header or footer built later
 * uses the same one.
 */
#include "app/foundation/OVCollectionView.h"

#include "app/foundation/RefreshSlots.h"

using refreshslots::makeFooter;
using refreshslots::makeHeader;

OVCollectionView::OVCollectionView(const ui::Rect& frame, std::shared_ptr<ui::CollectionViewLayout> layout)
    : ui::CollectionView(frame, std::move(layout))
{
}

OVCollectionView::~OVCollectionView() = default;

std::shared_ptr<OVCollectionView> OVCollectionView::initWithFrame(
    const ui::Rect& frame, std::shared_ptr<ui::CollectionViewLayout> layout,
    const std::weak_ptr<OVCollectionRequestDelegate>& delegate)
{
    auto collection = std::make_shared<OVCollectionView>(frame, std::move(layout));
    // Each view is kept in a field as well as installed, so the hide helpers can find it or
    // replace it.
    collection->headerView = makeHeader(delegate);
    collection->setRefreshHeader(collection->headerView);
    collection->footerView = makeFooter(delegate);
    collection->setRefreshFooter(collection->footerView);
    collection->controllerDelegate = delegate;
    return collection;
}

void OVCollectionView::setHeaderViewIsHidden(bool hidden)
{
    // A factory is passed instead of a view, so any header built there reads controllerDelegate at
    // that moment.
    refreshslots::setHeaderHidden(*this, headerView, hidden, [this] { return makeHeader(controllerDelegate); });
}

void OVCollectionView::setFooterViewIsHidden(bool hidden)
{
    refreshslots::setFooterHidden(*this, footerView, hidden, [this] { return makeFooter(controllerDelegate); });
}
