#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ReuseQueue.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {

class TableView;
class Button;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellSeparatorStyle { None, SingleLine };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewCellEditingStyle { None, Delete, Insert };
// Accepted for the phone's signatures; rows change at once.
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };

// Sections, rows and cells of a table. Only the row count and the cell are required.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int numberOfRowsInSection(TableView& tableView, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
    // After the user confirmed a swipe's delete button.
    virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath&) { }
};

// Sizes, section views and what happens to rows; every method is optional.
class TableViewDelegate : public virtual ScrollViewDelegate {
public:
    // Default: the table's rowHeight.
    virtual double heightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    // A height used until the row is about to show (then heightForRow is asked); 0: none.
    virtual double estimatedHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    // Default: the table's section header / footer height (18 when grouped, else 0).
    virtual double heightForHeaderInSection(TableView& tableView, int section);
    virtual double heightForFooterInSection(TableView& tableView, int section);
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, int) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView&, int) { return nullptr; }

    virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) { }
    virtual void didEndDisplayingCell(TableView&, TableViewCell&, const IndexPath&) { }
    virtual void willDisplayHeaderView(TableView&, View&, int) { }
    virtual void willDisplayFooterView(TableView&, View&, int) { }
    virtual void didEndDisplayingHeaderView(TableView&, View&, int) { }
    virtual void didEndDisplayingFooterView(TableView&, View&, int) { }

    virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) { }
    virtual void didDeselectRowAtIndexPath(TableView&, const IndexPath&) { }

    // Delete offers the swipe-to-delete button on the row.
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView&, const IndexPath&)
    {
        return TableViewCellEditingStyle::None;
    }
    virtual std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, const IndexPath&)
    {
        return "Delete";
    }
};

// A vertical list of sections of rows, plain (section headers stay at the top while their
// section shows) or grouped. Only the rows on screen have cells; a cell that leaves the
// screen waits in the reuse queue of its identifier for the next dequeue. Row positions
// are kept as running sums, so finding the rows on screen is a binary search.
class TableView : public ScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<TableViewCell>(const std::string& reuseIdentifier)>;

    explicit TableView(TableViewStyle style = TableViewStyle::Plain);
    TableView(const Rect& frame, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return m_style; }

    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);
    std::shared_ptr<TableViewDelegate> tableDelegate() const { return m_tableDelegate.lock(); }

    // --- reuse --------------------------------------------------------------------------
    void registerClass(const std::string& reuseIdentifier, CellFactory factory);
    template <class T> void registerClass(const std::string& reuseIdentifier)
    {
        registerClass(reuseIdentifier,
                      [](const std::string& id) { return std::make_shared<T>(TableViewCellStyle::Default, id); });
    }
    // A waiting cell of the identifier, else a new one of the registered class, else null.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier);
    // The same, but never null: an unregistered identifier gets a plain cell.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier, const IndexPath& indexPath);
    // Cells ever made by this table through its registered classes (for measurements).
    size_t cellsCreated() const { return m_reuse.created(); }
    size_t reuseQueueSize() const;

    // --- sizes and appearance ------------------------------------------------------------
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);
    double estimatedRowHeight() const { return m_estimatedRowHeight; }
    void setEstimatedRowHeight(double height) { m_estimatedRowHeight = height; }
    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double height) { m_sectionHeaderHeight = height; }
    double sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(double height) { m_sectionFooterHeight = height; }
    TableViewCellSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    const Color& separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const Color& color);
    // Shown behind the rows, filling the table.
    std::shared_ptr<View> backgroundView() const { return m_backgroundView; }
    void setBackgroundView(const std::shared_ptr<View>& view);

    // Views above the first section and below the last; their own height counts.
    std::shared_ptr<View> tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(const std::shared_ptr<View>& view);
    std::shared_ptr<View> tableFooterView() const { return m_tableFooterView; }
    void setTableFooterView(const std::shared_ptr<View>& view);

    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool allows) { m_allowsMultipleSelection = allows; }

    // --- data ---------------------------------------------------------------------------
    // Asks the data source again for everything; the offset stays unless the content
    // became too short for it.
    void reloadData();
    void reloadSections(const std::vector<int>& sections,
                        TableViewRowAnimation animation = TableViewRowAnimation::None);
    void reloadRows(const std::vector<IndexPath>& indexPaths,
                    TableViewRowAnimation animation = TableViewRowAnimation::None);
    void insertRows(const std::vector<IndexPath>& indexPaths,
                    TableViewRowAnimation animation = TableViewRowAnimation::None);
    void deleteRows(const std::vector<IndexPath>& indexPaths,
                    TableViewRowAnimation animation = TableViewRowAnimation::None);
    void insertSections(const std::vector<int>& sections,
                        TableViewRowAnimation animation = TableViewRowAnimation::None);
    void deleteSections(const std::vector<int>& sections,
                        TableViewRowAnimation animation = TableViewRowAnimation::None);
    // Changes between these apply together at endUpdates (deletes and reloads by the old
    // index paths, inserts by the new). A data source whose counts do not match the
    // changes gets a full reload.
    void beginUpdates();
    void endUpdates();

    int numberOfSections();
    int numberOfRowsInSection(int section);

    // --- geometry and queries -------------------------------------------------------------
    Rect rectForSection(int section);
    Rect rectForHeaderInSection(int section);
    Rect rectForFooterInSection(int section);
    Rect rectForRowAtIndexPath(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForRowAtPoint(Point p);
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell);
    // The cell of a row on screen; null for rows off screen.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath);
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    std::shared_ptr<View> headerViewForSection(int section);
    std::shared_ptr<View> footerViewForSection(int section);
    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

    // --- selection ----------------------------------------------------------------------
    // From code: no delegate calls.
    void selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated,
                              TableViewScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const;

    // --- swipe to delete ------------------------------------------------------------------
    // The row whose delete button is showing.
    std::optional<IndexPath> swipedIndexPath() const { return m_swipedRow; }
    void closeSwipedRow();

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    // --- driven by the swipe recogniser -------------------------------------------------------
    bool beginSwipe(Point location);
    void moveSwipe(double dx);
    void endSwipe(double velocityX);
    bool swipeButtonContains(const Touch& touch) const;

protected:
    void contentOffsetDidChange() override;

private:
    struct Section {
        double top = 0; // header's top
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<double> heights;
        std::vector<double> tops; // of each row, plus the end of the last row
        std::vector<char> measured;
        double rowsTop() const { return top + headerHeight; }
        double rowsEnd() const { return tops.empty() ? rowsTop() : tops.back(); }
        double bottom() const { return rowsEnd() + footerHeight; }
    };
    struct Update {
        enum Kind { ReloadAll, ReloadSection, ReloadRow, InsertRow, DeleteRow, InsertSection, DeleteSection } kind;
        IndexPath path;
    };

    struct UpdatePlan;

    void init();
    bool ensureLoaded();
    void loadStructure();
    void recomputeLayout(size_t fromSection = 0);
    void updateContentSize();
    double rowHeightFor(const IndexPath& ip, bool estimateOnly);
    bool measureRow(int section, int row);
    void tile();
    void layoutBackdrop();
    bool findRowsOnScreen(double top, double bottom, std::vector<IndexPath>& rows, std::vector<int>& sections);
    void dropRowsOffScreen(const std::vector<IndexPath>& rows);
    void showRows(const std::vector<IndexPath>& rows);
    void insertCellUnderSupplementary(const std::shared_ptr<TableViewCell>& cell);
    bool supplementaryShows(int section, bool header, double top, double bottom) const;
    void syncSupplementary(std::map<int, std::shared_ptr<View>>& shown, std::set<int>& none, bool header,
                           const std::vector<int>& sectionsShown, double top, double bottom,
                           const std::shared_ptr<TableViewDelegate>& delegate);
    void flushPendingUpdates();
    void enqueueCell(const std::shared_ptr<TableViewCell>& cell, const IndexPath& ip, bool notify);
    void removeAllVisible(bool notify);
    void placeCell(TableViewCell& cell, const IndexPath& ip);
    void placeSupplementary(View& view, int section, bool header);
    void layoutTableHeaderFooter();
    void queueUpdate(Update update);
    void applyUpdates(std::vector<Update> updates);
    std::string planSections(const std::vector<Update>& updates, TableViewDataSource& ds, UpdatePlan& plan);
    std::string planRows(const std::vector<Update>& updates, TableViewDataSource& ds, UpdatePlan& plan);
    std::map<IndexPath, std::shared_ptr<TableViewCell>> carryVisibleCells(const UpdatePlan& plan);
    void carrySupplementary(std::map<int, std::shared_ptr<View>>& shown, bool header, const UpdatePlan& plan);
    void carrySectionSet(std::set<int>& sections, const UpdatePlan& plan);
    void clampOffsetToContent();
    std::shared_ptr<TableViewCell> cellAt(Point p, IndexPath* ip);
    void makeDeleteButton(TableViewCell& cell, const IndexPath& ip);
    double swipeButtonWidth() const;

    TableViewStyle m_style;
    std::weak_ptr<TableViewDataSource> m_dataSource;
    std::weak_ptr<TableViewDelegate> m_tableDelegate;
    ReuseQueue<std::string, TableViewCell> m_reuse;

    double m_rowHeight = TableViewCell::kDefaultHeight;
    double m_estimatedRowHeight = 0;
    double m_sectionHeaderHeight;
    double m_sectionFooterHeight;
    TableViewCellSeparatorStyle m_separatorStyle = TableViewCellSeparatorStyle::SingleLine;
    Color m_separatorColor = Color::rgba255(200, 199, 204);
    std::shared_ptr<View> m_backgroundView;
    std::shared_ptr<View> m_tableHeaderView;
    std::shared_ptr<View> m_tableFooterView;
    bool m_allowsSelection = true;
    bool m_allowsMultipleSelection = false;

    bool m_loaded = false;
    std::vector<Section> m_sections;
    double m_sectionsTop = 0;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> m_visible;
    std::map<int, std::shared_ptr<View>> m_headers;
    std::map<int, std::shared_ptr<View>> m_footers;
    // sections whose delegate gave no header / footer view (not asked again until a reload)
    std::set<int> m_noHeader;
    std::set<int> m_noFooter;
    std::set<IndexPath> m_selected;

    int m_tiling = 0;
    int m_updateDepth = 0;
    std::vector<Update> m_pending;
    bool m_retile = false;

    // touch selection
    std::weak_ptr<TableViewCell> m_touchedCell;
    IndexPath m_touchedPath;
    bool m_touchSwallowed = false;

    // swipe to delete
    std::optional<IndexPath> m_swipedRow;
    std::optional<IndexPath> m_swipingRow;
    double m_swipeStart = 0;
    std::shared_ptr<GestureRecognizer> m_swipe;
};

} // namespace ui
