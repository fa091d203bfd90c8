/*
 * Supplies the defaults every collection layout inherits: no supplementary views, a new layout
 * only when the visible bounds change size, and invalidation that clears the valid flag and asks
 * the attached collection for another layout pass.
 */
#include "platform/ui/CollectionViewLayout.h"

#include "platform/ui/CollectionView.h"

namespace ui {

CollectionViewLayout::~CollectionViewLayout() = default;

std::optional<CollectionViewLayoutAttributes> CollectionViewLayout::layoutAttributesForSupplementaryView(
    const std::string&, const IndexPath&) const
{
    return std::nullopt;
}

bool CollectionViewLayout::shouldInvalidateLayoutForBoundsChange(const Rect& oldBounds, const Rect& newBounds) const
{
    // A change of origin alone, with the same size, keeps the current layout.
    return oldBounds.size != newBounds.size;
}

void CollectionViewLayout::invalidateLayout()
{
    m_valid = false;
    if (m_collectionView)
        m_collectionView->setNeedsLayout();
}

} // namespace ui
