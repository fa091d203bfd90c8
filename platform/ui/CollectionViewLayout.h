#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/gfx/Geometry.h"
#include "platform/ui/IndexPath.h"

namespace ui {

class CollectionView;

// Kinds of the supplementary views a flow layout places.
inline constexpr const char* CollectionElementKindSectionHeader = "CollectionElementKindSectionHeader";
inline constexpr const char* CollectionElementKindSectionFooter = "CollectionElementKindSectionFooter";

// Where one cell or supplementary view of a collection goes.
struct CollectionViewLayoutAttributes {
    IndexPath indexPath;
    Rect frame;
    // Empty for a cell, else the supplementary view's kind.
    std::string elementKind;
    int zIndex = 0;
    bool isCell() const { return elementKind.empty(); }
};

// Places the items and supplementary views of a collection. The collection calls
// prepareLayout() when the layout is invalid, then asks for the content size and for the
// elements in the rectangle on screen.
class CollectionViewLayout : public base::Object {
public:
    ~CollectionViewLayout() override;

    virtual void prepareLayout() { }
    virtual Size collectionViewContentSize() const = 0;
    virtual std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& rect) const = 0;
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath& indexPath) const = 0;
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryView(
        const std::string& kind, const IndexPath& indexPath) const;
    // Yes when a change of the visible bounds needs a new layout (by default a new size).
    virtual bool shouldInvalidateLayoutForBoundsChange(const Rect& oldBounds, const Rect& newBounds) const;

    // Asks the collection to prepare the layout again before its next layout pass.
    void invalidateLayout();
    bool isValid() const { return m_valid; }
    CollectionView* collectionView() const { return m_collectionView; }

    // --- used by the collection ---------------------------------------------------------------
    void attach(CollectionView* collectionView) { m_collectionView = collectionView; }
    void setValid(bool valid) { m_valid = valid; }

private:
    CollectionView* m_collectionView = nullptr;
    bool m_valid = false;
};

} // namespace ui
