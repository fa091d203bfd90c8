/*
 * Shows a scrolling grid of items that a data source supplies and a layout object places, and
 * keeps views only for what lies inside the bounds. loadCounts reads item counts lazily into
 * m_counts. prepareIfNeeded then has the layout compute positions and sets the content size. tile
 * asks the layout which elements meet the bounds, recycles views that left, and asks the data
 * source for views that arrived. Scrolling reaches tile through contentOffsetDidChange, and size
 * changes and the first display reach it through layoutSubviews. Off-screen views wait in a cell
 * queue or a supplementary queue keyed by kind, and selection is a set of index paths copied onto
 * each cell as it is tiled.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Touch.h"

namespace ui {

// A null layout gets a default flow layout. setCollectionViewLayout does not tile here because
// m_loaded is still false, so the first pass happens in layoutSubviews.
CollectionView::CollectionView(const Rect& frame, std::shared_ptr<CollectionViewLayout> layout)
    : ScrollView(frame)
{
    setBackgroundColor(Color::white());
    setCollectionViewLayout(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>());
}

CollectionView::~CollectionView()
{
    // The layout is shared and keeps a back pointer to its collection. It is cleared only while it
    // still points here, so a layout already attached to another collection is left alone.
    if (m_layout && m_layout->collectionView() == this)
        m_layout->attach(nullptr);
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout)
{
    // A null layout, or the one already installed, changes nothing.
    if (!layout || layout == m_layout)
        return;
    if (m_layout && m_layout->collectionView() == this)
        m_layout->attach(nullptr);
    m_layout = std::move(layout);
    m_layout->attach(this);
    // Marked invalid so the next prepareIfNeeded rebuilds its geometry for this collection.
    m_layout->setValid(false);
    // Before the counts are loaded there is nothing to place, and layoutSubviews does the first
    // pass.
    if (m_loaded) {
        prepareIfNeeded();
        tile();
    }
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    // Counts are read again from the new source on the next layout pass.
    m_loaded = false;
    setNeedsLayout();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate)
{
    m_collectionDelegate = delegate;
    // The scroll view gets the same object through its ScrollViewDelegate base. An expired
    // delegate clears the scroll view's delegate too.
    std::weak_ptr<ScrollViewDelegate> base;
    if (auto d = delegate.lock())
        base = std::shared_ptr<ScrollViewDelegate>(d);
    ScrollView::setDelegate(base);
    // The flow layout takes sizes from the delegate when it is a CollectionViewDelegateFlowLayout,
    // so a new delegate can change every frame.
    if (m_layout)
        m_layout->invalidateLayout();
}

// --- reuse -------------------------------------------------------------------------------------

void CollectionView::registerClass(const std::string& reuseIdentifier, CellFactory factory)
{
    m_cells.registerFactory(reuseIdentifier, std::move(factory));
}

void CollectionView::registerSupplementaryClass(const std::string& kind, const std::string& reuseIdentifier,
                                                ViewFactory factory)
{
    m_views.registerFactory({kind, reuseIdentifier}, std::move(factory));
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& reuseIdentifier,
                                                                        const IndexPath&)
{
    // Falls back to a plain cell so the data source always has something to return. The identifier
    // is stamped either way, so enqueueCell files the cell back under the queue it came from.
    auto cell = m_cells.dequeue(reuseIdentifier);
    if (!cell) {
        base::logError("collection: no cell class registered for \"" + reuseIdentifier + "\"");
        cell = std::make_shared<CollectionViewCell>();
    }
    cell->setReuseIdentifier(reuseIdentifier);
    return cell;
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(
    const std::string& kind, const std::string& reuseIdentifier, const IndexPath&)
{
    // Supplementary views are queued by the pair of kind and identifier, so a header and a footer
    // may share an identifier without mixing.
    auto v = m_views.dequeue({kind, reuseIdentifier});
    if (!v) {
        base::logError("collection: no view class registered for \"" + reuseIdentifier + "\"");
        v = std::make_shared<CollectionReusableView>();
    }
    v->setReuseIdentifier(reuseIdentifier);
    return v;
}

void CollectionView::enqueueCell(const std::shared_ptr<CollectionViewCell>& cell, const IndexPath& ip, bool notify)
{
    // Detached and unhighlighted before the delegate hears of it, so a cell lifted mid-touch is
    // not handed out again still highlighted.
    cell->removeFromSuperview();
    cell->setHighlighted(false);
    if (notify) {
        if (auto d = collectionDelegate())
            d->didEndDisplayingCell(*this, *cell, ip);
    }
    // Filed under the cell's own identifier.
    m_cells.enqueue(cell->reuseIdentifier(), cell);
}

void CollectionView::enqueueSupp(const std::shared_ptr<CollectionReusableView>& view, const SuppKey& key, bool notify)
{
    view->removeFromSuperview();
    if (notify) {
        if (auto d = collectionDelegate())
            d->didEndDisplayingSupplementaryView(*this, *view, key.first, key.second);
    }
    // The kind comes from the key the view was shown under, and the identifier comes from the
    // view.
    m_views.enqueue({key.first, view->reuseIdentifier()}, view);
}

void CollectionView::removeAllVisible()
{
    // Both callbacks enqueue with notify set, so the delegate hears didEnd for each view passed to
    // them.
    onscreen::removeAll(m_visible, [this](const IndexPath& ip, const auto& cell) { enqueueCell(cell, ip, true); });
    onscreen::removeAll(m_supps, [this](const SuppKey& key, const auto& view) { enqueueSupp(view, key, true); });
}

// --- data --------------------------------------------------------------------------------------

void CollectionView::loadCounts()
{
    auto ds = dataSource();
    // With no data source there are zero sections. Negative answers are clamped, so a source
    // reporting -2 sections gives an empty m_counts.
    int n = ds ? std::max(0, ds->numberOfSectionsInCollectionView(*this)) : 0;
    m_counts.assign(size_t(n), 0);
    for (int s = 0; s < n; ++s)
        m_counts[size_t(s)] = std::max(0, ds->numberOfItemsInSection(*this, s));
    m_loaded = true;
}

int CollectionView::numberOfSections()
{
    if (!m_loaded)
        loadCounts();
    return int(m_counts.size());
}

int CollectionView::numberOfItemsInSection(int section)
{
    if (!m_loaded)
        loadCounts();
    // Out-of-range sections, negative ones included, report zero items.
    if (section < 0 || size_t(section) >= m_counts.size())
        return 0;
    return m_counts[size_t(section)];
}

void CollectionView::prepareIfNeeded()
{
    if (!m_loaded)
        loadCounts();
    // Only the bounds size is compared. Scrolling moves the origin, which must not re-prepare the
    // layout, only retile.
    if (!m_layout->isValid() || m_lastBounds.size != bounds().size) {
        // A valid layout that declines to be invalidated by the new bounds keeps its geometry.
        // Recording the bounds stops the same question coming back on every pass.
        if (m_layout->isValid() && !m_layout->shouldInvalidateLayoutForBoundsChange(m_lastBounds, bounds())) {
            m_lastBounds = bounds();
        } else {
            m_lastBounds = bounds();
            m_layout->setValid(true);
            m_layout->prepareLayout();
            // The content size comes from the freshly prepared layout, so it matches the frames
            // that tile will use.
            setContentSize(m_layout->collectionViewContentSize());
        }
    }
}

void CollectionView::reloadData()
{
    // A reload asked for from inside tile, for example from a willDisplayCell callback, is
    // deferred, and tile runs it once it finishes.
    if (m_tiling) {
        m_reloadPending = true;
        return;
    }
    // Held until return so that callbacks made during the reload cannot drop the last owner of
    // this view mid-call.
    auto keep = self<CollectionView>();
    // Views are recycled before the counts change, so each didEnd notification carries the path
    // the view was shown under. The selection is dropped because its paths may no longer exist.
    removeAllVisible();
    m_selected.clear();
    loadCounts();
    m_layout->setValid(false);
    prepareIfNeeded();
    // The content may now end before the current offset.
    clampOffsetToContent();
    tile();
}

void CollectionView::reloadSections(const std::vector<int>& sections)
{
    // Before the first load, or while tiling, a section reload becomes a full reload, which is
    // deferred during tiling.
    if (!m_loaded || m_tiling) {
        reloadData();
        return;
    }
    auto ds = dataSource();
    for (int s : sections) {
        // Out-of-range sections are skipped, and with no data source nothing is reloaded. The
        // section count itself is not re-read; only the item count of each listed section is.
        if (s < 0 || size_t(s) >= m_counts.size() || !ds)
            continue;
        onscreen::removeIf(
            m_visible, [s](const IndexPath& ip) { return ip.section == s; },
            [this](const IndexPath& ip, const auto& cell) { enqueueCell(cell, ip, true); });
        onscreen::removeIf(
            m_supps, [s](const SuppKey& key) { return key.second.section == s; },
            [this](const SuppKey& key, const auto& view) { enqueueSupp(view, key, true); });
        // erase returns the next iterator, so the loop advances by hand only when nothing was
        // erased.
        for (auto it = m_selected.begin(); it != m_selected.end();)
            it = it->section == s ? m_selected.erase(it) : std::next(it);
        m_counts[size_t(s)] = std::max(0, ds->numberOfItemsInSection(*this, s));
    }
    m_layout->setValid(false);
    prepareIfNeeded();
    clampOffsetToContent();
    tile();
}

void CollectionView::reloadItems(const std::vector<IndexPath>& paths)
{
    if (!m_loaded || m_tiling) {
        reloadData();
        return;
    }
    // Only cells on screen are recycled, and tile then asks the data source for fresh cells at
    // those paths. Counts and selection stay as they were.
    for (auto& ip : paths) {
        auto it = m_visible.find(ip);
        if (it == m_visible.end())
            continue;
        auto cell = it->second;
        m_visible.erase(it);
        enqueueCell(cell, ip, true);
    }
    // sizes may have changed with the items
    m_layout->setValid(false);
    prepareIfNeeded();
    tile();
}

void CollectionView::clampOffsetToContent()
{
    // The offset is left alone while the user is scrolling, so it does not jump under the finger.
    if (isDragging() || isDecelerating() || isTracking())
        return;
    Point p = contentOffset(), hi = maximumContentOffset(), lo = minimumContentOffset();
    Point c{std::max(lo.x, std::min(p.x, hi.x)), std::max(lo.y, std::min(p.y, hi.y))};
    // Applied only when clamping lowers an axis, so an offset past the maximum is pulled back
    // while one below the minimum stays. With maximum y 200 and offset y 500, y becomes 200. With
    // minimum y 0 and offset y -40, nothing changes.
    if (c.x < p.x || c.y < p.y)
        setContentOffset(Point{std::min(p.x, c.x), std::min(p.y, c.y)});
}

// --- tiling ------------------------------------------------------------------------------------

void CollectionView::tile()
{
    // m_tiling blocks re-entry from data source and delegate callbacks. Until the counts are
    // loaded there is nothing to tile.
    if (m_tiling || !m_loaded)
        return;
    auto keep = self<CollectionView>();
    ++m_tiling;
    // The layout's answer for the current bounds is the whole wanted set. Views on screen but not
    // wanted are recycled first, so the data source can dequeue them for newcomers in the same
    // pass.
    auto attrs = m_layout->layoutAttributesForElementsInRect(bounds());
    std::set<IndexPath> wantedCells;
    std::set<SuppKey> wantedSupps;
    for (auto& a : attrs) {
        if (a.isCell())
            wantedCells.insert(a.indexPath);
        else
            wantedSupps.insert({a.elementKind, a.indexPath});
    }
    onscreen::removeIf(
        m_visible, [&](const IndexPath& ip) { return !wantedCells.count(ip); },
        [this](const IndexPath& ip, const auto& cell) { enqueueCell(cell, ip, true); });
    onscreen::removeIf(
        m_supps, [&](const SuppKey& key) { return !wantedSupps.count(key); },
        [this](const SuppKey& key, const auto& view) { enqueueSupp(view, key, true); });
    auto ds = dataSource();
    auto d = collectionDelegate();
    for (auto& a : attrs) {
        // A callback asked for a reload, so the remaining attributes are stale. Creation stops
        // here and the reload runs after the counter drops.
        if (m_reloadPending)
            break;
        if (a.isCell()) {
            if (auto it = m_visible.find(a.indexPath); it != m_visible.end()) {
                // Already on screen: only the frame is updated, with no delegate call.
                if (it->second->frame() != a.frame)
                    it->second->setFrame(a.frame);
                continue;
            }
            auto cell = ds ? ds->cellForItemAtIndexPath(*this, a.indexPath) : nullptr;
            // A null from the data source still yields a placeholder, so every wanted item gets a
            // cell.
            if (!cell) {
                base::logError("collection: the data source gave no cell for item " + a.indexPath.description());
                cell = std::make_shared<CollectionViewCell>();
            }
            // Called before the cell is filed under its new path, so the same object is not also
            // kept under another one.
            onscreen::forget(m_visible, cell);
            cell->setFrame(a.frame);
            // Selection lives in m_selected, so a reused cell takes the state of its new path.
            cell->setSelected(m_selected.count(a.indexPath) > 0);
            if (cell->superviewPtr() != this) {
                // under the section headers and footers
                std::shared_ptr<View> below;
                // The first supplementary view that is a subview, in map key order, is the
                // reference point. Cells go beneath it, and with none on screen the cell goes on
                // top.
                for (auto& [k, v] : m_supps) {
                    if (v->superviewPtr() == this) {
                        below = v;
                        break;
                    }
                }
                if (below)
                    insertSubviewBelow(cell, below);
                else
                    addSubview(cell);
            }
            m_visible[a.indexPath] = cell;
            if (d)
                d->willDisplayCell(*this, *cell, a.indexPath);
        } else {
            SuppKey key{a.elementKind, a.indexPath};
            if (auto it = m_supps.find(key); it != m_supps.end()) {
                if (it->second->frame() != a.frame)
                    it->second->setFrame(a.frame);
                continue;
            }
            auto v = ds ? ds->viewForSupplementaryElementOfKind(*this, a.elementKind, a.indexPath) : nullptr;
            // Unlike cells, a null supplementary view is simply left out.
            if (!v)
                continue;
            v->setFrame(a.frame);
            if (v->superviewPtr() != this)
                addSubview(v);
            m_supps[key] = v;
            if (d)
                d->willDisplaySupplementaryView(*this, *v, a.elementKind, a.indexPath);
        }
    }
    --m_tiling;
    // The deferred reload runs only after m_tiling is back to zero; earlier, reloadData would just
    // defer again.
    if (m_reloadPending) {
        m_reloadPending = false;
        reloadData();
    }
}

void CollectionView::contentOffsetDidChange()
{
    // Before loading, or while the layout awaits a re-prepare, scrolling does not tile. The next
    // layoutSubviews does it with fresh geometry.
    if (m_loaded && m_layout->isValid())
        tile();
}

void CollectionView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    // Skipped when a layout pass starts from inside tile.
    if (m_tiling)
        return;
    bool first = !m_loaded;
    prepareIfNeeded();
    // Only the first load clamps, so later layout passes do not move an offset the user chose.
    if (first)
        clampOffsetToContent();
    tile();
}

// --- queries -----------------------------------------------------------------------------------

void CollectionView::tileUnlessTiling()
{
    // During tiling, queries see the visible set as it stands instead of re-entering tile.
    if (!m_tiling) {
        prepareIfNeeded();
        tile();
    }
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& ip)
{
    // Tiles first so that a query made right after a data change sees current cells. Items off
    // screen give null.
    tileUnlessTiling();
    auto it = m_visible.find(ip);
    return it == m_visible.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells()
{
    tileUnlessTiling();
    return onscreen::views(m_visible);
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems()
{
    tileUnlessTiling();
    return onscreen::keys(m_visible);
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell)
{
    // Does not tile. It only looks in the on-screen map, so a cell not filed there gives no path.
    return onscreen::keyOf(m_visible, cell);
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point p)
{
    prepareIfNeeded();
    // Asks the layout, not the on-screen cells, so a point off screen but inside the content still
    // resolves. The containment test drops elements that only touch the 1x1 probe, and headers and
    // footers are skipped.
    for (auto& a : m_layout->layoutAttributesForElementsInRect(Rect(p.x, p.y, 1, 1))) {
        if (a.isCell() && a.frame.contains(p))
            return a.indexPath;
    }
    return std::nullopt;
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryViewForElementKind(const std::string& kind,
                                                                                        const IndexPath& ip)
{
    auto it = m_supps.find({kind, ip});
    return it == m_supps.end() ? nullptr : it->second;
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItemAtIndexPath(const IndexPath& ip)
{
    prepareIfNeeded();
    return m_layout->layoutAttributesForItem(ip);
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& ip, CollectionViewScrollPosition position, bool animated)
{
    // Paths the layout does not know are ignored.
    auto a = layoutAttributesForItemAtIndexPath(ip);
    if (!a)
        return;
    const Rect& r = a->frame;
    const Rect& b = bounds();
    const EdgeInsets& in = contentInset();
    Point p = contentOffset();
    // Each case sets one axis and the other keeps the current offset. For Top, an item at y 300
    // with a top inset of 20 gives y 280. For CenteredVertically, mid y 300, height 400 and insets
    // 20 top and 0 bottom give 300 - 210 = 90.
    switch (position) {
    case CollectionViewScrollPosition::Top: p.y = r.minY() - in.top; break;
    case CollectionViewScrollPosition::CenteredVertically:
        p.y = r.midY() - (b.height() + in.top - in.bottom) / 2;
        break;
    case CollectionViewScrollPosition::Bottom: p.y = r.maxY() - b.height() + in.bottom; break;
    case CollectionViewScrollPosition::Left: p.x = r.minX() - in.left; break;
    case CollectionViewScrollPosition::CenteredHorizontally:
        p.x = r.midX() - (b.width() + in.left - in.right) / 2;
        break;
    case CollectionViewScrollPosition::Right: p.x = r.maxX() - b.width() + in.right; break;
    // None leaves the offset to scrollRectToVisible and skips the clamp below.
    case CollectionViewScrollPosition::None: scrollRectToVisible(r, animated); return;
    }
    // Clamped at both ends, so an item near the edge of the content lands as close to the asked
    // position as the content allows.
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    p.x = std::max(lo.x, std::min(p.x, hi.x));
    p.y = std::max(lo.y, std::min(p.y, hi.y));
    setContentOffset(p, animated);
}

// --- selection ---------------------------------------------------------------------------------

void CollectionView::selectItemAtIndexPath(const std::optional<IndexPath>& ip, bool animated,
                                           CollectionViewScrollPosition position)
{
    if (!ip) {
        // Iterates a copy because deselectItemAtIndexPath erases from m_selected.
        for (auto& p : std::set<IndexPath>(m_selected))
            deselectItemAtIndexPath(p, animated);
        return;
    }
    // Paths outside the loaded counts are ignored, and an unknown section counts as zero items.
    // allowsSelection is not consulted here.
    if (ip->section < 0 || ip->row < 0 || ip->row >= numberOfItemsInSection(ip->section))
        return;
    if (!m_allowsMultipleSelection) {
        for (auto& p : std::set<IndexPath>(m_selected))
            if (p != *ip)
                deselectItemAtIndexPath(p, animated);
    }
    // Off-screen paths are still recorded, and tile applies the state when their cells appear. No
    // delegate call is made.
    m_selected.insert(*ip);
    if (auto it = m_visible.find(*ip); it != m_visible.end())
        it->second->setSelected(true);
    if (position != CollectionViewScrollPosition::None)
        scrollToItemAtIndexPath(*ip, position, animated);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& ip, bool)
{
    m_selected.erase(ip);
    // An off-screen path only leaves the set, since there is no cell to update.
    if (auto it = m_visible.find(ip); it != m_visible.end())
        it->second->setSelected(false);
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const
{
    return std::vector<IndexPath>(m_selected.begin(), m_selected.end());
}

std::shared_ptr<CollectionViewCell> CollectionView::cellAt(Point p, IndexPath* out)
{
    // Linear search in index path order; the first visible cell whose frame holds the point wins.
    for (auto& [ip, c] : m_visible) {
        if (c->frame().contains(p)) {
            if (out)
                *out = ip;
            return c;
        }
    }
    return nullptr;
}

void CollectionView::touchesBegan(const TouchSet& touches, const Event&)
{
    m_touchedCell.reset();
    // The old touched cell is forgotten first, so a touch starting on empty space cannot finish a
    // tap begun earlier.
    if (!m_allowsSelection || touches.empty())
        return;
    auto cell = cellAt(touches.front()->locationInView(this), nullptr);
    if (!cell)
        return;
    // Held weakly: if the cell is released before the touch ends, the tap is dropped.
    m_touchedCell = cell;
    cell->setHighlighted(true);
}

void CollectionView::touchesEnded(const TouchSet& touches, const Event&)
{
    auto cell = m_touchedCell.lock();
    m_touchedCell.reset();
    if (!cell || touches.empty())
        return;
    cell->setHighlighted(false);
    IndexPath ip;
    // Selection happens only when the touch ends over the cell it began on. Ending elsewhere still
    // clears the highlight.
    if (cellAt(touches.front()->locationInView(this), &ip) != cell)
        return;
    auto keep = self<CollectionView>();
    auto d = collectionDelegate();
    // The callbacks given to tapSelection select or deselect a path and tell the delegate, unlike
    // selectItemAtIndexPath, which makes no delegate call.
    tapSelection(
        m_selected, ip, m_allowsMultipleSelection,
        [&](const IndexPath& p) {
            deselectItemAtIndexPath(p, false);
            if (d)
                d->didDeselectItemAtIndexPath(*this, p);
        },
        [&](const IndexPath& p) {
            m_selected.insert(p);
            cell->setSelected(true);
            if (d)
                d->didSelectItemAtIndexPath(*this, p);
        });
}

void CollectionView::touchesCancelled(const TouchSet&, const Event&)
{
    // Clears the highlight without selecting anything.
    if (auto cell = m_touchedCell.lock())
        cell->setHighlighted(false);
    m_touchedCell.reset();
}

} // namespace ui
