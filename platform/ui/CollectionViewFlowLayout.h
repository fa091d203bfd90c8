#pragma once

#include <vector>

#include "platform/ui/CollectionViewLayout.h"

namespace ui {

enum class CollectionViewScrollDirection { Vertical, Horizontal };

// Lays items in lines across the scroll direction: as many as fit with at least the item
// spacing between them, the line's items spread to fill it (one alone is centred) and
// centred on the line; lines are the line spacing apart, inside the section's insets,
// after the section header and before its footer. Sizes, spacings, insets and header and
// footer sizes come from the delegate (CollectionViewDelegateFlowLayout) when it answers,
// else from the layout's own values.
class CollectionViewFlowLayout : public CollectionViewLayout {
public:
    CollectionViewFlowLayout();
    ~CollectionViewFlowLayout() override;

    Size itemSize() const { return m_itemSize; }
    void setItemSize(Size size);
    double minimumLineSpacing() const { return m_lineSpacing; }
    void setMinimumLineSpacing(double spacing);
    double minimumInteritemSpacing() const { return m_itemSpacing; }
    void setMinimumInteritemSpacing(double spacing);
    const EdgeInsets& sectionInset() const { return m_sectionInset; }
    void setSectionInset(const EdgeInsets& inset);
    // Only the height counts when vertical, the width when horizontal.
    Size headerReferenceSize() const { return m_headerSize; }
    void setHeaderReferenceSize(Size size);
    Size footerReferenceSize() const { return m_footerSize; }
    void setFooterReferenceSize(Size size);
    CollectionViewScrollDirection scrollDirection() const { return m_direction; }
    void setScrollDirection(CollectionViewScrollDirection direction);

    void prepareLayout() override;
    Size collectionViewContentSize() const override;
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& rect) const override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath& indexPath) const override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryView(
        const std::string& kind, const IndexPath& indexPath) const override;

private:
    struct Line {
        double start = 0; // along the scroll direction
        double end = 0;
        int first = 0;
        int count = 0;
    };
    struct Section {
        double start = 0;
        double end = 0;
        Rect header;
        Rect footer;
        std::vector<Rect> items;
        std::vector<Line> lines;
    };
    double along(const Rect& r, bool end) const;

    Size m_itemSize{50, 50};
    double m_lineSpacing = 10;
    double m_itemSpacing = 10;
    EdgeInsets m_sectionInset;
    Size m_headerSize;
    Size m_footerSize;
    CollectionViewScrollDirection m_direction = CollectionViewScrollDirection::Vertical;

    std::vector<Section> m_sections;
    Size m_contentSize;
};

} // namespace ui
