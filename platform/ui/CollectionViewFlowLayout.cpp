/*
 * Places items in lines that fill the extent across the scroll direction, starting a new line when
 * the next item would not fit. Each section can have a header before it and a footer after it.
 * prepareLayout does all the geometry at once, taking sizes and spacings from the collection's
 * delegate when it is a CollectionViewDelegateFlowLayout and from the layout's own properties
 * otherwise. It caches section spans, line spans and item frames. The query methods answer from
 * that cache, and the rect query binary-searches sections and lines by position along the scroll
 * direction, which relies on prepareLayout producing them in ascending order.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/CollectionView.h"

namespace ui {

namespace {
// Turns NaN, infinities, zero and negatives into 0, so a bad answer gives an empty extent instead
// of corrupting positions. For example, -5 gives 0.
double sane(double v)
{
    return std::isfinite(v) && v > 0 ? v : 0;
}
} // namespace

// --- delegate defaults -------------------------------------------------------------------------

Size CollectionViewDelegateFlowLayout::sizeForItemAtIndexPath(CollectionView&, CollectionViewFlowLayout& layout,
                                                              const IndexPath&)
{
    // Each default returns the layout's own property, so a delegate that overrides only some
    // methods keeps the rest as configured.
    return layout.itemSize();
}

EdgeInsets CollectionViewDelegateFlowLayout::insetForSectionAtIndex(CollectionView&, CollectionViewFlowLayout& layout,
                                                                    int)
{
    return layout.sectionInset();
}

double CollectionViewDelegateFlowLayout::minimumLineSpacingForSectionAtIndex(CollectionView&,
                                                                             CollectionViewFlowLayout& layout, int)
{
    return layout.minimumLineSpacing();
}

double CollectionViewDelegateFlowLayout::minimumInteritemSpacingForSectionAtIndex(CollectionView&,
                                                                                  CollectionViewFlowLayout& layout, int)
{
    return layout.minimumInteritemSpacing();
}

Size CollectionViewDelegateFlowLayout::referenceSizeForHeaderInSection(CollectionView&,
                                                                       CollectionViewFlowLayout& layout, int)
{
    return layout.headerReferenceSize();
}

Size CollectionViewDelegateFlowLayout::referenceSizeForFooterInSection(CollectionView&,
                                                                       CollectionViewFlowLayout& layout, int)
{
    return layout.footerReferenceSize();
}

// --- layout ------------------------------------------------------------------------------------

CollectionViewFlowLayout::CollectionViewFlowLayout() = default;
CollectionViewFlowLayout::~CollectionViewFlowLayout() = default;

// Each setter calls invalidateLayout after storing the value.
void CollectionViewFlowLayout::setItemSize(Size size)
{
    m_itemSize = size;
    invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumLineSpacing(double spacing)
{
    m_lineSpacing = spacing;
    invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumInteritemSpacing(double spacing)
{
    m_itemSpacing = spacing;
    invalidateLayout();
}

void CollectionViewFlowLayout::setSectionInset(const EdgeInsets& inset)
{
    m_sectionInset = inset;
    invalidateLayout();
}

void CollectionViewFlowLayout::setHeaderReferenceSize(Size size)
{
    m_headerSize = size;
    invalidateLayout();
}

void CollectionViewFlowLayout::setFooterReferenceSize(Size size)
{
    m_footerSize = size;
    invalidateLayout();
}

void CollectionViewFlowLayout::setScrollDirection(CollectionViewScrollDirection direction)
{
    m_direction = direction;
    invalidateLayout();
}

// The leading or trailing edge of r along the scroll direction: y for vertical, x for horizontal.
double CollectionViewFlowLayout::along(const Rect& r, bool end) const
{
    if (m_direction == CollectionViewScrollDirection::Vertical)
        return end ? r.maxY() : r.minY();
    return end ? r.maxX() : r.minX();
}

void CollectionViewFlowLayout::prepareLayout()
{
    // Cleared first, so with no collection attached the layout is empty and the content size is
    // zero.
    m_sections.clear();
    m_contentSize = Size{};
    CollectionView* cv = collectionView();
    if (!cv)
        return;
    // Null unless the delegate is a CollectionViewDelegateFlowLayout, in which case each size and
    // spacing below comes from it.
    auto flowDelegate = std::dynamic_pointer_cast<CollectionViewDelegateFlowLayout>(cv->collectionDelegate());
    const bool vertical = m_direction == CollectionViewScrollDirection::Vertical;
    const Size box = cv->bounds().size;
    // the extent across the scroll direction that lines fill
    const double across = vertical ? box.width : box.height;

    // Counts come through the collection, which loads them on first use.
    int sections = cv->numberOfSections();
    m_sections.resize(size_t(std::max(0, sections)));
    double pos = 0; // along the scroll direction
    for (int s = 0; s < sections; ++s) {
        Section& sec = m_sections[size_t(s)];
        sec.start = pos;
        int n = cv->numberOfItemsInSection(s);
        EdgeInsets in = flowDelegate ? flowDelegate->insetForSectionAtIndex(*cv, *this, s) : m_sectionInset;
        double lineSpacing =
            sane(flowDelegate ? flowDelegate->minimumLineSpacingForSectionAtIndex(*cv, *this, s) : m_lineSpacing);
        double itemSpacing =
            sane(flowDelegate ? flowDelegate->minimumInteritemSpacingForSectionAtIndex(*cv, *this, s) : m_itemSpacing);
        Size headerSize = flowDelegate ? flowDelegate->referenceSizeForHeaderInSection(*cv, *this, s) : m_headerSize;
        Size footerSize = flowDelegate ? flowDelegate->referenceSizeForFooterInSection(*cv, *this, s) : m_footerSize;

        double headerExtent = sane(vertical ? headerSize.height : headerSize.width);
        // Headers and footers span the whole extent across. A zero extent still gets a rectangle,
        // which the rect query then leaves out.
        sec.header = vertical ? Rect(0, pos, box.width, headerExtent) : Rect(pos, 0, headerExtent, box.height);
        pos += headerExtent;

        if (n > 0) {
            double lead = vertical ? in.top : in.left, trail = vertical ? in.bottom : in.right;
            double sideA = vertical ? in.left : in.top, sideB = vertical ? in.right : in.bottom;
            // The room across left for items after both side insets, never negative.
            double room = std::max(0.0, across - sideA - sideB);
            pos += lead;
            std::vector<Size> sizes(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                Size sz = flowDelegate ? flowDelegate->sizeForItemAtIndexPath(*cv, *this, IndexPath(s, i)) : m_itemSize;
                sizes[size_t(i)] = Size{sane(sz.width), sane(sz.height)};
            }
            sec.items.resize(size_t(n));
            int i = 0;
            bool firstLine = true;
            // Greedy line breaking. With room 300, spacing 10 and items 100 wide, the first item
            // takes 100, the second brings it to 210, and a third would need 320, so each line
            // holds two.
            while (i < n) {
                // as many items as fit across (always at least one)
                auto acrossOf = [&](const Size& z) { return vertical ? z.width : z.height; };
                auto alongOf = [&](const Size& z) { return vertical ? z.height : z.width; };
                int start = i;
                double used = acrossOf(sizes[size_t(i)]);
                double thick = alongOf(sizes[size_t(i)]);
                ++i;
                // The small tolerance keeps an item that fits exactly, despite rounding, on the
                // line.
                while (i < n && used + itemSpacing + acrossOf(sizes[size_t(i)]) <= room + 1e-9) {
                    used += itemSpacing + acrossOf(sizes[size_t(i)]);
                    thick = std::max(thick, alongOf(sizes[size_t(i)]));
                    ++i;
                }
                int count = i - start;
                // Line spacing goes between lines only, never before the first.
                if (!firstLine)
                    pos += lineSpacing;
                firstLine = false;
                double sumAcross = 0;
                for (int k = start; k < i; ++k)
                    sumAcross += acrossOf(sizes[size_t(k)]);
                // spread the line's items over its whole width; one alone sits in the middle
                double gap = count > 1 ? std::max(itemSpacing, (room - sumAcross) / (count - 1)) : 0;
                double cursor = count > 1 ? sideA : sideA + std::max(0.0, (room - sumAcross) / 2);
                for (int k = start; k < i; ++k) {
                    const Size& z = sizes[size_t(k)];
                    // Items thinner than the line are centred within it along the scroll
                    // direction.
                    double off = (thick - alongOf(z)) / 2;
                    sec.items[size_t(k)] = vertical ? Rect(cursor, pos + off, z.width, z.height)
                                                    : Rect(pos + off, cursor, z.width, z.height);
                    cursor += acrossOf(z) + gap;
                }
                // Line spans are stored in ascending order for the binary search in the rect
                // query.
                sec.lines.push_back(Line{pos, pos + thick, start, count});
                pos += thick;
            }
            pos += trail;
        }

        double footerExtent = sane(vertical ? footerSize.height : footerSize.width);
        sec.footer = vertical ? Rect(0, pos, box.width, footerExtent) : Rect(pos, 0, footerExtent, box.height);
        pos += footerExtent;
        sec.end = pos;
    }
    // Across the scroll direction the content is exactly as large as the bounds, so only the
    // scroll axis grows.
    m_contentSize = vertical ? Size{box.width, pos} : Size{pos, box.height};
}

Size CollectionViewFlowLayout::collectionViewContentSize() const
{
    return m_contentSize;
}

std::vector<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElementsInRect(
    const Rect& rect) const
{
    std::vector<CollectionViewLayoutAttributes> out;
    const bool vertical = m_direction == CollectionViewScrollDirection::Vertical;
    double lo = vertical ? rect.minY() : rect.minX();
    double hi = vertical ? rect.maxY() : rect.maxX();
    // Finds the last section starting at or before lo. With starts 0, 500 and 900 and lo 600,
    // upper_bound lands on 900, so first is 1.
    auto sit = std::upper_bound(m_sections.begin(), m_sections.end(), lo,
                                [](double v, const Section& s) { return v < s.start; });
    size_t first = sit == m_sections.begin() ? 0 : size_t(sit - m_sections.begin()) - 1;
    auto shows = [&](const Rect& r) {
        // an empty rectangle on the boundary does not show
        return r.width() > 0 && r.height() > 0 && rect.intersects(r);
    };
    for (size_t s = first; s < m_sections.size(); ++s) {
        const Section& sec = m_sections[s];
        // Sections are in order, so the first one starting at or past hi ends the scan.
        if (sec.start >= hi)
            break;
        // Sections wholly before the rect are skipped. A zero-extent section is kept so its
        // zero-size items can still be reported.
        if (sec.end <= lo && sec.end > sec.start)
            continue;
        if (shows(sec.header))
            out.push_back({IndexPath(int(s), 0), sec.header, CollectionElementKindSectionHeader, 10});
        auto lit =
            std::upper_bound(sec.lines.begin(), sec.lines.end(), lo, [](double v, const Line& l) { return v < l.end; });
        for (; lit != sec.lines.end() && lit->start < hi; ++lit) {
            for (int k = lit->first; k < lit->first + lit->count; ++k) {
                const Rect& r = sec.items[size_t(k)];
                // Zero-size items never intersect, so they are kept when their leading edge lies
                // in [lo, hi), which still gives them cells.
                if (rect.intersects(r) || (r.isEmpty() && along(r, false) >= lo && along(r, false) < hi))
                    out.push_back({IndexPath(int(s), k), r, "", 0});
            }
        }
        if (shows(sec.footer))
            out.push_back({IndexPath(int(s), 0), sec.footer, CollectionElementKindSectionFooter, 10});
    }
    return out;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItem(
    const IndexPath& ip) const
{
    // Answers from the cached frames. Paths outside the last prepare give nullopt.
    if (ip.section < 0 || size_t(ip.section) >= m_sections.size())
        return std::nullopt;
    const Section& sec = m_sections[size_t(ip.section)];
    if (ip.row < 0 || size_t(ip.row) >= sec.items.size())
        return std::nullopt;
    return CollectionViewLayoutAttributes{ip, sec.items[size_t(ip.row)], "", 0};
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForSupplementaryView(
    const std::string& kind, const IndexPath& ip) const
{
    if (ip.section < 0 || size_t(ip.section) >= m_sections.size())
        return std::nullopt;
    const Section& sec = m_sections[size_t(ip.section)];
    // Unlike the rect query, this returns the frame even when its extent is zero.
    if (kind == CollectionElementKindSectionHeader)
        return CollectionViewLayoutAttributes{IndexPath(ip.section, 0), sec.header, kind, 10};
    if (kind == CollectionElementKindSectionFooter)
        return CollectionViewLayoutAttributes{IndexPath(ip.section, 0), sec.footer, kind, 10};
    return std::nullopt;
}

} // namespace ui
