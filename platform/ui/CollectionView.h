/*
 * Declares the collection view, the data source it pulls counts and views from, and the delegate
 * it reports display and selection events to. Both are held weakly, so their owners must keep them
 * alive. The delegate also serves as the scroll view's delegate. When the delegate derives from
 * CollectionViewDelegateFlowLayout, the flow layout takes per-item and per-section sizes from it.
 * The collection view itself keeps maps of on-screen views, reuse queues for the rest and a
 * selection set, and tiles them against the layout's answers as bounds change.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ReuseQueue.h"
#include "platform/ui/ScrollView.h"

namespace ui {

class CollectionView;

// Sections, items and their views. Only the item count and the cell are required.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    // One section by default. Negative answers are treated as zero.
    virtual int numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    // Called for each section when counts load, not on each query. Negative results become zero.
    virtual int numberOfItemsInSection(CollectionView& collectionView, int section) = 0;
    // Called by tile for items entering the bounds. A null result is logged and replaced by a
    // plain cell.
    virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& collectionView,
                                                                       const IndexPath& indexPath) = 0;
    // Asked for each header or footer the layout places on screen. The default null leaves that
    // element out.
    virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView&,
                                                                                      const std::string& /*kind*/,
                                                                                      const IndexPath&)
    {
        return nullptr;
    }
};

// setDelegate hands the same object to the scroll view through this virtual base.
class CollectionViewDelegate : public virtual ScrollViewDelegate {
public:
    // Sent only for selection changes made by touch. selectItemAtIndexPath and
    // deselectItemAtIndexPath send nothing.
    virtual void didSelectItemAtIndexPath(CollectionView&, const IndexPath&) { }
    virtual void didDeselectItemAtIndexPath(CollectionView&, const IndexPath&) { }
    // Sent after a new cell is framed, added and filed as visible. It is not sent when a visible
    // cell only moves.
    virtual void willDisplayCell(CollectionView&, CollectionViewCell&, const IndexPath&) { }
    // Sent after the view is removed from its superview, just before it goes back to its reuse
    // queue.
    virtual void didEndDisplayingCell(CollectionView&, CollectionViewCell&, const IndexPath&) { }
    virtual void willDisplaySupplementaryView(CollectionView&, CollectionReusableView&, const std::string&,
                                              const IndexPath&)
    {
    }
    virtual void didEndDisplayingSupplementaryView(CollectionView&, CollectionReusableView&, const std::string&,
                                                   const IndexPath&)
    {
    }
};

class CollectionViewFlowLayout;

// Sizes a flow layout asks of the collection's delegate; the defaults are the layout's own.
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
public:
    // Each default returns the matching layout property. prepareLayout calls these only when the
    // collection's delegate is of this type. It clamps non-finite or non-positive sizes and
    // spacings to zero, while insets are used as returned.
    virtual Size sizeForItemAtIndexPath(CollectionView&, CollectionViewFlowLayout& layout, const IndexPath&);
    virtual EdgeInsets insetForSectionAtIndex(CollectionView&, CollectionViewFlowLayout& layout, int section);
    virtual double minimumLineSpacingForSectionAtIndex(CollectionView&, CollectionViewFlowLayout& layout, int section);
    virtual double minimumInteritemSpacingForSectionAtIndex(CollectionView&, CollectionViewFlowLayout& layout,
                                                            int section);
    virtual Size referenceSizeForHeaderInSection(CollectionView&, CollectionViewFlowLayout& layout, int section);
    virtual Size referenceSizeForFooterInSection(CollectionView&, CollectionViewFlowLayout& layout, int section);
};

// None defers to scrollRectToVisible. The vertical positions change only the y offset, and the
// horizontal ones only x.
enum class CollectionViewScrollPosition { None, Top, CenteredVertically, Bottom, Left, CenteredHorizontally, Right };

// Items of sections placed by a layout object. Only the items and supplementary views
// on screen exist; the rest wait in reuse queues by identifier.
class CollectionView : public ScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<CollectionViewCell>()>;
    using ViewFactory = std::function<std::shared_ptr<CollectionReusableView>()>;

    // A null layout gets a flow layout.
    CollectionView(const Rect& frame, std::shared_ptr<CollectionViewLayout> layout);
    ~CollectionView() override;

    std::shared_ptr<CollectionViewLayout> collectionViewLayout() const { return m_layout; }
    // Does nothing for null or the current layout; otherwise the old layout is detached.
    void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout);

    // Held weakly. Once the source expires, counts load as zero sections.
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return m_dataSource.lock(); }
    // Also the scroll view's delegate (and the flow layout's, when it answers that too).
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);
    std::shared_ptr<CollectionViewDelegate> collectionDelegate() const { return m_collectionDelegate.lock(); }

    // --- reuse ------------------------------------------------------------------------------
    void registerClass(const std::string& reuseIdentifier, CellFactory factory);
    // T must be default-constructible and convertible to CollectionViewCell.
    template <class T> void registerClass(const std::string& reuseIdentifier)
    {
        registerClass(reuseIdentifier, [] { return std::make_shared<T>(); });
    }
    void registerSupplementaryClass(const std::string& kind, const std::string& reuseIdentifier, ViewFactory factory);
    template <class T> void registerSupplementaryClass(const std::string& kind, const std::string& reuseIdentifier)
    {
        registerSupplementaryClass(kind, reuseIdentifier, [] { return std::make_shared<T>(); });
    }
    // Never null: an unregistered identifier gets a plain cell (and a log line).
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& reuseIdentifier,
                                                            const IndexPath& indexPath);
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(const std::string& kind,
                                                                             const std::string& reuseIdentifier,
                                                                             const IndexPath& indexPath);
    size_t cellsCreated() const { return m_cells.created(); }

    // --- data -----------------------------------------------------------------------------------
    void reloadData();
    void reloadSections(const std::vector<int>& sections);
    // Recycles only the listed cells that are on screen, then retiles. Counts are not re-read.
    void reloadItems(const std::vector<IndexPath>& indexPaths);
    int numberOfSections();
    // Loads counts on first use. An unknown section gives 0.
    int numberOfItemsInSection(int section);

    // --- queries ------------------------------------------------------------------------------
    // The cell of an item on screen; null for items off screen.
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& indexPath);
    // Both bring tiling up to date first, unless it is already running.
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleItems();
    // Only cells on screen have a path.
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell);
    // Answers from the layout, so the point may be off screen. Headers and footers are not
    // matched.
    std::optional<IndexPath> indexPathForItemAtPoint(Point p);
    // Only views on screen are found. Headers and footers sit at row 0 of their section.
    std::shared_ptr<CollectionReusableView> supplementaryViewForElementKind(const std::string& kind,
                                                                            const IndexPath& indexPath);
    // Prepares the layout first. Gives nullopt for paths the layout does not know.
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& indexPath);
    void scrollToItemAtIndexPath(const IndexPath& indexPath, CollectionViewScrollPosition position, bool animated);

    // --- selection ----------------------------------------------------------------------------
    bool allowsSelection() const { return m_allowsSelection; }
    // Gates touch selection only; selecting from code ignores it.
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    // Turning it off does not trim a selection that already holds several paths.
    void setAllowsMultipleSelection(bool allows) { m_allowsMultipleSelection = allows; }
    // From code: no delegate calls.
    void selectItemAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated,
                               CollectionViewScrollPosition position);
    void deselectItemAtIndexPath(const IndexPath& indexPath, bool animated);
    // In ascending IndexPath order as kept by the set, off-screen paths included.
    std::vector<IndexPath> indexPathsForSelectedItems() const;

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    // Called as the offset moves. Tiles only when counts are loaded and the layout is valid.
    void contentOffsetDidChange() override;

private:
    using SuppKey = std::pair<std::string, IndexPath>;
    void prepareIfNeeded();
    void tileUnlessTiling();
    void loadCounts();
    void tile();
    void enqueueCell(const std::shared_ptr<CollectionViewCell>& cell, const IndexPath& ip, bool notify);
    void enqueueSupp(const std::shared_ptr<CollectionReusableView>& view, const SuppKey& key, bool notify);
    void removeAllVisible();
    void clampOffsetToContent();
    std::shared_ptr<CollectionViewCell> cellAt(Point p, IndexPath* ip);

    // Shared with the caller. The layout keeps a raw back pointer to this collection, cleared on
    // detach and in the destructor.
    std::shared_ptr<CollectionViewLayout> m_layout;
    std::weak_ptr<CollectionViewDataSource> m_dataSource;
    std::weak_ptr<CollectionViewDelegate> m_collectionDelegate;
    // Keyed by reuse identifier; m_views below is keyed by kind and identifier.
    ReuseQueue<std::string, CollectionViewCell> m_cells;
    // by kind and reuse identifier
    ReuseQueue<std::pair<std::string, std::string>, CollectionReusableView> m_views;

    // False until loadCounts runs. setDataSource clears it so the next pass reloads.
    bool m_loaded = false;
    // Item count per section, each at least zero. Its size is the section count.
    std::vector<int> m_counts;
    // Bounds when the layout was last prepared or kept; only its size is compared.
    Rect m_lastBounds;
    // On-screen cells by index path. std::map keeps them in path order, and cellAt searches in
    // that order.
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> m_visible;
    // On-screen headers and footers by kind and index path. tile inserts cells beneath the first
    // entry here that is a subview.
    std::map<SuppKey, std::shared_ptr<CollectionReusableView>> m_supps;
    // May name off-screen items; tile copies the state onto cells as they appear.
    std::set<IndexPath> m_selected;
    bool m_allowsSelection = true;
    bool m_allowsMultipleSelection = false;
    // Non-zero while tile runs. Reloads, layout passes and queries check it so they do not
    // re-enter tiling.
    int m_tiling = 0;
    // Set by reloadData during tiling. tile clears it and reloads at its end.
    bool m_reloadPending = false;

    // The cell a touch began on, held weakly so the touch does not keep it alive.
    std::weak_ptr<CollectionViewCell> m_touchedCell;
};

} // namespace ui
