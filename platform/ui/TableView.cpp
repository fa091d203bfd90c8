/*
 * A vertically scrolling table that stacks sections of rows, each with an optional header and
 * footer, under an optional table header and above an optional table footer. Heights and counts
 * are cached per section, with a running list of row tops, so finding a row or deciding what is on
 * screen is a binary search. tile() asks the data source only for cells of rows in the visible
 * band and sends cells that leave it to a reuse queue keyed by reuse identifier. The m_tiling
 * counter and m_retile flag make the pass safe against callbacks that reload or scroll the table.
 * Edits made during tiling or inside beginUpdates/endUpdates are queued and applied together by
 * applyUpdates, which maps old indices to new ones and carries cells, headers, footers and
 * selection across. A private gesture recognizer drives swipe-to-delete through beginSwipe,
 * moveSwipe, endSwipe and closeSwipedRow.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"

namespace ui {

namespace {

const Color kGroupedBackground = Color::rgba255(239, 239, 244);
const Color kDeleteRed = Color::rgba255(255, 59, 48);
// Used by init as the default header and footer height of a grouped table; a plain table starts
// with both at 0.
constexpr double kGroupedSectionSpacing = 18;

// Turns NaN, infinity, zero and negative heights into 0 (for example -5 gives 0 and 44 stays 44),
// so a bad delegate value collapses a row instead of poisoning the running sums in
// recomputeLayout.
double tableViewSane(double h)
{
    return std::isfinite(h) && h > 0 ? h : 0;
}

// Drags a row open to the left to show its delete button; with a row open, a touch
// anywhere but on the button closes it and goes no further.
class TableSwipeRecognizer : public GestureRecognizer {
public:
    TableSwipeRecognizer() { setDelaysTouchesEnded(false); }

    void touchesBegan(const TouchSet& touches, const Event&) override
    {
        // Only the first touch of a gesture is followed; a second touchesBegan while one is active
        // is ignored.
        if (touches.empty() || m_active)
            return;
        m_active = true;
        auto& t = touches.front();
        m_start = t->locationInWindow();
        m_lastX = m_start.x;
        m_lastTime = t->timestamp();
        m_velocity = 0;
        m_closing = false;
        auto* table = tableView();
        // With a row already open, a touch that lands off its delete button closes the row and
        // starts the gesture at once in closing mode. touchesMoved then ignores movement and
        // finish skips endSwipe, so the touch is used up by the close and does not scroll or
        // select.
        if (table && table->swipedIndexPath() && !table->swipeButtonContains(*t)) {
            table->closeSwipedRow();
            m_closing = true;
            setState(GestureRecognizerState::Began);
        }
    }
    void touchesMoved(const TouchSet& touches, const Event&) override
    {
        if (!m_active || touches.empty() || m_closing)
            return;
        auto& t = touches.front();
        Point p = t->locationInWindow();
        double dt = t->timestamp() - m_lastTime;
        // Velocity is in points per timestamp unit, and it is only updated when time moved
        // forward, which avoids dividing by zero for events with equal timestamps.
        if (dt > 0)
            m_velocity = (p.x - m_lastX) / dt;
        m_lastX = p.x;
        m_lastTime = t->timestamp();
        double dx = p.x - m_start.x, dy = p.y - m_start.y;
        auto s = state();
        if (s == GestureRecognizerState::Possible) {
            // 10-point slop: the recognizer stays Possible until the finger has moved this far
            // from the start. For example dx = -6 and dy = -6 give about 8.5, so nothing is
            // decided yet.
            if (std::hypot(dx, dy) < 10)
                return;
            auto* table = tableView();
            // Recognition needs a leftward, mostly horizontal move, no row already open, and
            // beginSwipe accepting the row under the start point, converted from window to table
            // coordinates. Any other move fails the recognizer so the scroll view can pan.
            if (table && dx < 0 && std::fabs(dx) > std::fabs(dy) && !table->swipedIndexPath()
                && table->beginSwipe(table->convertPointFrom(m_start, nullptr))) {
                // Moving the start x to the current point makes the row's offset begin at 0
                // instead of jumping by the slop distance already travelled.
                m_start.x = p.x;
                setState(GestureRecognizerState::Began);
            } else {
                setState(GestureRecognizerState::Failed);
            }
            return;
        }
        if (s == GestureRecognizerState::Began || s == GestureRecognizerState::Changed) {
            // dx is measured from the reset start, so a leftward drag passes a negative value that
            // moveSwipe turns into a positive offset.
            if (auto* table = tableView())
                table->moveSwipe(dx);
            setState(GestureRecognizerState::Changed);
        }
    }
    void touchesEnded(const TouchSet&, const Event&) override { finish(false); }
    void touchesCancelled(const TouchSet&, const Event&) override { finish(true); }
    void reset() override
    {
        GestureRecognizer::reset();
        m_active = false;
        m_closing = false;
    }

private:
    TableView* tableView() const { return dynamic_cast<TableView*>(view()); }
    // Called on end and on cancel. A drag that had begun settles through endSwipe, and a touch
    // that never got past Possible fails the recognizer.
    void finish(bool cancelled)
    {
        if (!m_active)
            return;
        m_active = false;
        auto s = state();
        if (s == GestureRecognizerState::Began || s == GestureRecognizerState::Changed) {
            if (!m_closing) {
                if (auto* table = tableView())
                    table->endSwipe(cancelled ? 0 : m_velocity);
            }
            setState(cancelled ? GestureRecognizerState::Cancelled : GestureRecognizerState::Ended);
        } else {
            setState(GestureRecognizerState::Failed);
        }
    }

    // True from the first touchesBegan until finish or reset; while it is set, further touches are
    // ignored.
    bool m_active = false;
    // Marks a gesture whose only job was to close an open row.
    bool m_closing = false;
    Point m_start;
    double m_lastX = 0;
    double m_lastTime = 0;
    double m_velocity = 0;
};

} // namespace

// --- delegate defaults ---------------------------------------------------------------------

double TableViewDelegate::heightForRowAtIndexPath(TableView& tableView, const IndexPath&)
{
    // Each default falls back to the table's own property, so a delegate that overrides none of
    // these gets the same heights as having no delegate.
    return tableView.rowHeight();
}

double TableViewDelegate::estimatedHeightForRowAtIndexPath(TableView& tableView, const IndexPath&)
{
    return tableView.estimatedRowHeight();
}

double TableViewDelegate::heightForHeaderInSection(TableView& tableView, int)
{
    return tableView.sectionHeaderHeight();
}

double TableViewDelegate::heightForFooterInSection(TableView& tableView, int)
{
    return tableView.sectionFooterHeight();
}

// --- life ----------------------------------------------------------------------------------

TableView::TableView(TableViewStyle style)
    : m_style(style)
{
    init();
}

TableView::TableView(const Rect& frame, TableViewStyle style)
    : ScrollView(frame)
    , m_style(style)
{
    init();
}

TableView::~TableView() = default;

// Grouped tables get the spacing heights and a gray background, plain ones get zero header and
// footer heights and white. Every table installs its own swipe recognizer.
void TableView::init()
{
    bool grouped = m_style == TableViewStyle::Grouped;
    m_sectionHeaderHeight = grouped ? kGroupedSectionSpacing : 0;
    m_sectionFooterHeight = grouped ? kGroupedSectionSpacing : 0;
    setBackgroundColor(grouped ? kGroupedBackground : Color::white());
    // Lets the table bounce even when its content is shorter than its bounds.
    setAlwaysBounceVertical(true);
    m_swipe = std::make_shared<TableSwipeRecognizer>();
    addGestureRecognizer(m_swipe);
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    // Marking the table unloaded makes the next ensureLoaded, for example from layoutSubviews, run
    // a full reloadData against the new source.
    m_loaded = false;
    setNeedsLayout();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate)
{
    m_tableDelegate = delegate;
    std::weak_ptr<ScrollViewDelegate> base;
    // The same object also becomes the scroll view delegate, converted through a shared_ptr that
    // shares ownership with d. When the weak pointer has expired, base stays empty and the scroll
    // delegate is cleared.
    if (auto d = delegate.lock())
        base = std::shared_ptr<ScrollViewDelegate>(d);
    ScrollView::setDelegate(base);
    // Before the first load nothing is cached yet, so only a loaded table needs a new layout to
    // pick up the delegate's heights.
    if (m_loaded)
        setNeedsLayout();
}

// --- reuse -----------------------------------------------------------------------------------

void TableView::registerClass(const std::string& reuseIdentifier, CellFactory factory)
{
    ReuseQueue<std::string, TableViewCell>::Factory make;
    // Wraps the factory so it receives the reuse identifier; a null factory is registered as an
    // empty Factory.
    if (factory)
        make = [factory = std::move(factory), reuseIdentifier] { return factory(reuseIdentifier); };
    m_reuse.registerFactory(reuseIdentifier, std::move(make));
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier)
{
    return m_reuse.dequeue(reuseIdentifier);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier, const IndexPath&)
{
    // The index-path overload treats a null result from the reuse queue as an identifier with no
    // registered class.
    if (auto cell = dequeueReusableCell(reuseIdentifier))
        return cell;
    base::logError("table: no cell class registered for \"" + reuseIdentifier + "\"");
    // Returns a default-style cell carrying the requested identifier, so the row still shows and
    // the cell is queued under that identifier when it leaves.
    return std::make_shared<TableViewCell>(TableViewCellStyle::Default, reuseIdentifier);
}

size_t TableView::reuseQueueSize() const
{
    return m_reuse.waiting();
}

// --- appearance ------------------------------------------------------------------------------

void TableView::setRowHeight(double height)
{
    // Heights are cached per section, so a loaded table has to reload everything to apply a new
    // default.
    m_rowHeight = tableViewSane(height);
    if (m_loaded)
        reloadData();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style)
{
    m_separatorStyle = style;
    // Only cells already on screen change here; showRows applies the style to each cell it shows
    // later.
    for (auto& [ip, cell] : m_visible)
        cell->setSeparatorShown(style == TableViewCellSeparatorStyle::SingleLine, m_separatorColor);
}

void TableView::setSeparatorColor(const Color& color)
{
    m_separatorColor = color;
    // Re-applying the current style pushes the new colour to the visible cells.
    setSeparatorStyle(m_separatorStyle);
}

void TableView::setBackgroundView(const std::shared_ptr<View>& view)
{
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = view;
    if (view) {
        view->setFrame(bounds());
        // Index 0 puts it behind every other subview; layoutBackdrop keeps it there and keeps it
        // sized to the bounds.
        insertSubview(view, 0);
    }
}

void TableView::setTableHeaderView(const std::shared_ptr<View>& view)
{
    if (view == m_tableHeaderView)
        return;
    if (m_tableHeaderView)
        m_tableHeaderView->removeFromSuperview();
    m_tableHeaderView = view;
    if (view)
        addSubview(view);
    // The header's height sets where the sections start, so on a loaded table the rows are laid
    // out again, the content size is refreshed and the table is re-tiled.
    layoutTableHeaderFooter();
    if (m_loaded) {
        recomputeLayout();
        updateContentSize();
        tile();
    }
}

void TableView::setTableFooterView(const std::shared_ptr<View>& view)
{
    if (view == m_tableFooterView)
        return;
    if (m_tableFooterView)
        m_tableFooterView->removeFromSuperview();
    m_tableFooterView = view;
    if (view)
        addSubview(view);
    // updateContentSize also puts the new footer right after the last section.
    if (m_loaded)
        updateContentSize();
    layoutTableHeaderFooter();
}

// The header sits at y = 0 across the full width and keeps its own height, and that height becomes
// m_sectionsTop. For example a 120-point header puts the first section's top at 120. The footer
// goes right after the last section.
void TableView::layoutTableHeaderFooter()
{
    double w = bounds().width();
    double top = 0;
    if (m_tableHeaderView) {
        Rect f = m_tableHeaderView->frame();
        m_tableHeaderView->setFrame(Rect(0, 0, w, f.height()));
        top = f.height();
    }
    // The sections are only shifted when the header height really changed.
    if (top != m_sectionsTop) {
        m_sectionsTop = top;
        if (m_loaded) {
            recomputeLayout();
            updateContentSize();
        }
    }
    if (m_tableFooterView) {
        double y = m_sections.empty() ? m_sectionsTop : m_sections.back().bottom();
        m_tableFooterView->setFrame(Rect(0, y, w, m_tableFooterView->frame().height()));
    }
    if (m_backgroundView)
        m_backgroundView->setFrame(bounds());
}

// --- structure -------------------------------------------------------------------------------

bool TableView::ensureLoaded()
{
    // Returns false only when called while tiling on an unloaded table. In that case a full reload
    // is queued rather than reloading in the middle of a pass.
    if (m_loaded)
        return true;
    if (m_tiling) {
        queueUpdate(Update{Update::ReloadAll, {}});
        return false;
    }
    reloadData();
    return true;
}

double TableView::rowHeightFor(const IndexPath& ip, bool estimateOnly)
{
    auto d = tableDelegate();
    if (estimateOnly) {
        // An estimate that is not a positive, finite number becomes 0, which loadStructure reads
        // as no estimate.
        double e = d ? d->estimatedHeightForRowAtIndexPath(*this, ip) : m_estimatedRowHeight;
        return std::isfinite(e) && e > 0 ? e : 0;
    }
    return tableViewSane(d ? d->heightForRowAtIndexPath(*this, ip) : m_rowHeight);
}

void TableView::loadStructure()
{
    auto ds = dataSource();
    auto d = tableDelegate();
    // Negative section and row counts from the data source count as 0.
    int n = ds ? std::max(0, ds->numberOfSectionsInTableView(*this)) : 0;
    m_sections.assign(size_t(n), Section{});
    for (int s = 0; s < n; ++s) {
        Section& sec = m_sections[size_t(s)];
        int rows = std::max(0, ds->numberOfRowsInSection(*this, s));
        sec.headerHeight = tableViewSane(d ? d->heightForHeaderInSection(*this, s) : m_sectionHeaderHeight);
        sec.footerHeight = tableViewSane(d ? d->heightForFooterInSection(*this, s) : m_sectionFooterHeight);
        sec.heights.resize(size_t(rows));
        // measured is 1 for rows whose real height is already known and 0 for rows holding an
        // estimate.
        sec.measured.assign(size_t(rows), 1);
        for (int r = 0; r < rows; ++r) {
            IndexPath ip(s, r);
            double estimate = rowHeightFor(ip, true);
            // With an estimate, the row takes it now and is measured later by findRowsOnScreen.
            // Without one, the real height is asked for at once. For example, with an estimate of
            // 44 and a real height of 60, the row starts at 44 and grows when it first comes on
            // screen.
            if (estimate > 0) {
                sec.heights[size_t(r)] = estimate;
                sec.measured[size_t(r)] = 0;
            } else {
                sec.heights[size_t(r)] = rowHeightFor(ip, false);
            }
        }
    }
    recomputeLayout();
}

void TableView::recomputeLayout(size_t from)
{
    // Starts at the bottom of the section before from; a from past the end recomputes everything
    // from m_sectionsTop.
    double y = from == 0 || from > m_sections.size() ? m_sectionsTop : m_sections[from - 1].bottom();
    if (from > m_sections.size())
        from = 0;
    for (size_t s = from; s < m_sections.size(); ++s) {
        Section& sec = m_sections[s];
        sec.top = y;
        // tops has one more entry than heights, and the last entry is where the rows end. For
        // example, if rowsTop() is 18 and the heights are 44 and 60, tops become 18, 62, 122.
        sec.tops.resize(sec.heights.size() + 1);
        double t = sec.rowsTop();
        for (size_t r = 0; r < sec.heights.size(); ++r) {
            sec.tops[r] = t;
            t += sec.heights[r];
        }
        sec.tops[sec.heights.size()] = t;
        y = sec.bottom();
    }
}

void TableView::updateContentSize()
{
    // The content height is the end of the last section plus the footer's height; the width
    // follows the bounds, so the table never scrolls sideways.
    double end = m_sections.empty() ? m_sectionsTop : m_sections.back().bottom();
    if (m_tableFooterView) {
        Rect f = m_tableFooterView->frame();
        m_tableFooterView->setFrame(Rect(0, end, bounds().width(), f.height()));
        end += f.height();
    }
    setContentSize(Size{bounds().width(), end});
}

// Measures each row at most once. It returns true only when the real height differs from the
// estimate, because that moves every row below.
bool TableView::measureRow(int s, int r)
{
    Section& sec = m_sections[size_t(s)];
    if (sec.measured[size_t(r)])
        return false;
    sec.measured[size_t(r)] = 1;
    double h = rowHeightFor(IndexPath(s, r), false);
    double delta = h - sec.heights[size_t(r)];
    if (delta == 0)
        return false;
    // When a row above the visible top changes height, the bounds shift by the same delta unless
    // the user is dragging. For example, a row growing from 44 to 60 moves an offset of 500 to
    // 516, so what is on screen stays put.
    bool above = sec.tops[size_t(r)] < contentOffset().y;
    sec.heights[size_t(r)] = h;
    recomputeLayout(size_t(s));
    updateContentSize();
    if (above && !isDragging()) {
        // a row above the screen changed size: keep what is on screen where it is
        Rect b = bounds();
        b.origin.y += delta;
        setBounds(b);
    }
    return true;
}

int TableView::numberOfSections()
{
    ensureLoaded();
    // Counts come from the cache, so they reflect the last load or applied update rather than
    // asking the data source again.
    return int(m_sections.size());
}

int TableView::numberOfRowsInSection(int section)
{
    ensureLoaded();
    if (section < 0 || size_t(section) >= m_sections.size())
        return 0;
    return int(m_sections[size_t(section)].heights.size());
}

// --- geometry --------------------------------------------------------------------------------

Rect TableView::rectForSection(int section)
{
    ensureLoaded();
    // Out-of-range sections give an empty Rect, and so do the other rect methods here.
    if (section < 0 || size_t(section) >= m_sections.size())
        return Rect();
    const Section& sec = m_sections[size_t(section)];
    return Rect(0, sec.top, bounds().width(), sec.bottom() - sec.top);
}

Rect TableView::rectForHeaderInSection(int section)
{
    ensureLoaded();
    if (section < 0 || size_t(section) >= m_sections.size())
        return Rect();
    const Section& sec = m_sections[size_t(section)];
    return Rect(0, sec.top, bounds().width(), sec.headerHeight);
}

Rect TableView::rectForFooterInSection(int section)
{
    ensureLoaded();
    if (section < 0 || size_t(section) >= m_sections.size())
        return Rect();
    const Section& sec = m_sections[size_t(section)];
    // The footer begins where the section's rows end.
    return Rect(0, sec.rowsEnd(), bounds().width(), sec.footerHeight);
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& ip)
{
    ensureLoaded();
    if (ip.section < 0 || size_t(ip.section) >= m_sections.size())
        return Rect();
    const Section& sec = m_sections[size_t(ip.section)];
    if (ip.row < 0 || size_t(ip.row) >= sec.heights.size())
        return Rect();
    return Rect(0, sec.tops[size_t(ip.row)], bounds().width(), sec.heights[size_t(ip.row)]);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p)
{
    ensureLoaded();
    // Points left or right of the bounds hit no row.
    if (p.x < 0 || p.x >= bounds().width())
        return std::nullopt;
    // upper_bound finds the first section whose top is below p.y; the one before it is the only
    // section that can hold the point. Points in a header or footer area return no row.
    auto sit = std::upper_bound(m_sections.begin(), m_sections.end(), p.y,
                                [](double y, const Section& s) { return y < s.top; });
    if (sit == m_sections.begin())
        return std::nullopt;
    --sit;
    const Section& sec = *sit;
    if (p.y < sec.rowsTop() || p.y >= sec.rowsEnd())
        return std::nullopt;
    // The search leaves out the last entry of tops (the end of the rows). For example, with tops
    // 18, 62, 122 and y = 70, it stops at index 2, giving row 1, which spans 62 to 122.
    auto rit = std::upper_bound(sec.tops.begin(), sec.tops.end() - 1, p.y);
    int row = int(rit - sec.tops.begin()) - 1;
    if (row < 0)
        return std::nullopt;
    return IndexPath(int(sit - m_sections.begin()), row);
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell)
{
    // Only cells on screen are known, so a cell that is off screen or sitting in the reuse queue
    // gives no path.
    return onscreen::keyOf(m_visible, cell);
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& ip)
{
    // Tiles first, so rows that have just scrolled into view have cells. During a tiling pass it
    // returns whatever is shown at that moment.
    if (ensureLoaded() && !m_tiling)
        tile();
    auto it = m_visible.find(ip);
    return it == m_visible.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells()
{
    if (ensureLoaded() && !m_tiling)
        tile();
    return onscreen::views(m_visible);
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows()
{
    if (ensureLoaded() && !m_tiling)
        tile();
    return onscreen::keys(m_visible);
}

std::shared_ptr<View> TableView::headerViewForSection(int section)
{
    // Only headers currently shown are kept; a section off screen, or one whose delegate returned
    // no view, gives null.
    auto it = m_headers.find(section);
    return it == m_headers.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerViewForSection(int section)
{
    auto it = m_footers.find(section);
    return it == m_footers.end() ? nullptr : it->second;
}

void TableView::scrollToRowAtIndexPath(const IndexPath& ip, TableViewScrollPosition position, bool animated)
{
    ensureLoaded();
    Rect r = rectForRowAtIndexPath(ip);
    // Invalid paths do nothing, even though rectForRowAtIndexPath above already gave an empty Rect
    // for them.
    if (ip.section < 0 || size_t(ip.section) >= m_sections.size() || ip.row < 0
        || size_t(ip.row) >= m_sections[size_t(ip.section)].heights.size())
        return;
    const EdgeInsets& in = contentInset();
    double h = bounds().height();
    // in a plain table the section's header stays over the top of the rows
    double pinned = m_style == TableViewStyle::Plain ? m_sections[size_t(ip.section)].headerHeight : 0;
    // The visible band in content coordinates: it leaves out the insets and, in a plain table, the
    // pinned header that covers the top of the section's rows.
    double top = contentOffset().y + in.top + pinned, bottom = contentOffset().y + h - in.bottom;
    double y = contentOffset().y;
    switch (position) {
    // For example, a row at y = 300 with a 22-point plain header and no inset scrolls to an offset
    // of 278, so the row sits just under the header.
    case TableViewScrollPosition::Top: y = r.y() - in.top - pinned; break;
    case TableViewScrollPosition::Middle: y = r.midY() - (h + in.top - in.bottom) / 2; break;
    case TableViewScrollPosition::Bottom: y = r.maxY() - h + in.bottom; break;
    // None scrolls only when the row sticks out of the band, and then only enough to bring its top
    // or bottom edge inside.
    case TableViewScrollPosition::None:
        if (r.y() < top)
            y = r.y() - in.top - pinned;
        else if (r.maxY() > bottom)
            y = r.maxY() - h + in.bottom;
        break;
    }
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    // Clamping keeps the offset inside the scrollable range, so a row near either end may not
    // reach the asked position. Tiling straight afterwards creates the cells at the new offset.
    y = std::clamp(y, lo.y, hi.y);
    setContentOffset(Point{contentOffset().x, y}, animated);
    tile();
}

// --- tiling ----------------------------------------------------------------------------------

void TableView::placeCell(TableViewCell& cell, const IndexPath& ip)
{
    const Section& sec = m_sections[size_t(ip.section)];
    Rect f(0, sec.tops[size_t(ip.row)], bounds().width(), sec.heights[size_t(ip.row)]);
    // The frame is only set when it changed, so an unchanged cell is not laid out again on every
    // scroll.
    if (cell.frame() != f)
        cell.setFrame(f);
}

void TableView::placeSupplementary(View& view, int section, bool header)
{
    const Section& sec = m_sections[size_t(section)];
    double w = bounds().width();
    if (header) {
        double y = sec.top;
        // A plain header pins to the visible top and is pushed up by the end of its section: y =
        // max(top, min(visibleTop, bottom - headerHeight)). For a section spanning 100 to 500 with
        // a 22-point header, a visible top of 300 gives 300, 490 gives 478, and 50 gives 100.
        if (m_style == TableViewStyle::Plain) {
            double visibleTop = contentOffset().y + contentInset().top;
            y = std::max(y, std::min(visibleTop, sec.bottom() - sec.headerHeight));
        }
        Rect f(0, y, w, sec.headerHeight);
        if (view.frame() != f)
            view.setFrame(f);
    } else {
        double y = sec.rowsEnd();
        if (m_style == TableViewStyle::Plain) {
            double visibleBottom = contentOffset().y + bounds().height() - contentInset().bottom;
            // A plain footer pins to the visible bottom but never rises above where the section's
            // rows begin.
            y = std::min(y, std::max(visibleBottom - sec.footerHeight, sec.rowsTop()));
        }
        Rect f(0, y, w, sec.footerHeight);
        if (view.frame() != f)
            view.setFrame(f);
    }
}

void TableView::enqueueCell(const std::shared_ptr<TableViewCell>& cell, const IndexPath& ip, bool notify)
{
    cell->removeFromSuperview();
    // Highlight is cleared so a reused cell does not show up pressed at its next row.
    cell->setHighlighted(false);
    if (notify) {
        if (auto d = tableDelegate())
            d->didEndDisplayingCell(*this, *cell, ip);
    }
    // The cell is queued under its own reuse identifier for the next dequeueReusableCell.
    m_reuse.enqueue(cell->reuseIdentifier(), cell);
}

void TableView::removeAllVisible(bool notify)
{
    // Cells go back to the reuse queue, while headers and footers are only removed, because they
    // are not reused.
    onscreen::removeAll(m_visible, [&](const IndexPath& ip, const auto& cell) { enqueueCell(cell, ip, notify); });
    onscreen::removeAll(m_headers, [&](int s, const auto& v) {
        v->removeFromSuperview();
        if (auto d = tableDelegate(); d && notify)
            d->didEndDisplayingHeaderView(*this, *v, s);
    });
    onscreen::removeAll(m_footers, [&](int s, const auto& v) {
        v->removeFromSuperview();
        if (auto d = tableDelegate(); d && notify)
            d->didEndDisplayingFooterView(*this, *v, s);
    });
}

// Up to four passes: rows measured for the first time, or callbacks that change the table
// while cells are asked for, make the pass start over.
void TableView::tile()
{
    if (!m_loaded)
        return;
    if (m_tiling) {
        m_retile = true;
        return;
    }
    // The strong reference held for the whole pass means a callback that drops the last outside
    // owner cannot destroy the table mid-pass.
    auto keep = self<TableView>();
    // While m_tiling is non-zero, a nested tile only sets m_retile, and reloadData and queueUpdate
    // queue their work instead of running it.
    ++m_tiling;
    for (int pass = 0; pass < 4; ++pass) {
        m_retile = false;
        layoutBackdrop();
        // The band is the bounds in content coordinates; insets are not taken off here.
        const double y0 = contentOffset().y, y1 = y0 + bounds().height();
        std::vector<IndexPath> wanted;
        std::vector<int> sectionsShown;
        bool measured = findRowsOnScreen(y0, y1, wanted, sectionsShown);
        // rows measured for the first time moved the others: look again
        if (measured && pass < 3)
            continue;
        dropRowsOffScreen(wanted);
        showRows(wanted);
        // A callback that asked for another pass or unloaded the table during showRows restarts
        // the pass before any header or footer is touched.
        if (m_retile || !m_loaded)
            continue;
        auto d = tableDelegate();
        syncSupplementary(m_headers, m_noHeader, true, sectionsShown, y0, y1, d);
        if (m_retile || !m_loaded)
            continue;
        syncSupplementary(m_footers, m_noFooter, false, sectionsShown, y0, y1, d);
        if (!m_retile)
            break;
    }
    --m_tiling;
    // Updates queued while tiling are applied only after the counter is back to zero.
    flushPendingUpdates();
}

// The table header's height decides where the sections start; the background view fills the
// bounds behind everything, the refresh header included.
void TableView::layoutBackdrop()
{
    // A table header whose height changed since the last layout moves the sections, so it is laid
    // out again before rows are looked up.
    if (m_tableHeaderView && m_tableHeaderView->frame().height() != m_sectionsTop)
        layoutTableHeaderFooter();
    if (m_backgroundView) {
        if (m_backgroundView->frame() != bounds())
            m_backgroundView->setFrame(bounds());
        // Cells and supplementary views may have been inserted below the background view, so it is
        // sent back whenever it is no longer the first subview.
        if (subviews().front() != m_backgroundView)
            sendSubviewToBack(m_backgroundView);
    }
}

// The rows and sections between top and bottom, found by binary search; rows met there for the
// first time are measured. True when a measurement changed a height (the rows below moved).
bool TableView::findRowsOnScreen(double y0, double y1, std::vector<IndexPath>& rows, std::vector<int>& sections)
{
    auto sit = std::upper_bound(m_sections.begin(), m_sections.end(), y0,
                                [](double y, const Section& s) { return y < s.top; });
    // Starts at the section holding y0, or at the first section when y0 is above them all.
    size_t first = sit == m_sections.begin() ? 0 : size_t(sit - m_sections.begin()) - 1;
    bool measured = false;
    for (size_t s = first; s < m_sections.size(); ++s) {
        Section& sec = m_sections[s];
        if (sec.top >= y1)
            break;
        if (sec.bottom() <= y0)
            continue;
        sections.push_back(int(s));
        // first row whose end lies below the top of the screen
        auto rit = std::upper_bound(sec.tops.begin() + 1, sec.tops.end(), y0);
        size_t r = size_t(rit - sec.tops.begin()) - 1;
        for (; r < sec.heights.size(); ++r) {
            // Measuring can change this row's height and the tops after it, so top and h are read
            // only after this call.
            if (!sec.measured[r])
                measured = measureRow(int(s), int(r)) || measured;
            double top = sec.tops[r], h = sec.heights[r];
            if (top >= y1)
                break;
            // an empty row at the top edge still counts as shown
            if (top + h > y0 || (h == 0 && top >= y0))
                rows.emplace_back(int(s), int(r));
        }
    }
    return measured;
}

// Rows that left the screen go to the reuse queue (a swiped one closes with it).
void TableView::dropRowsOffScreen(const std::vector<IndexPath>& rows)
{
    onscreen::removeIf(
        m_visible, [&](const IndexPath& ip) { return !std::binary_search(rows.begin(), rows.end(), ip); },
        [this](const IndexPath& ip, const auto& cell) {
            // The row's open state is forgotten here, so closeSwipedRow will not look for the path
            // later.
            if (m_swipedRow == ip)
                m_swipedRow.reset();
            enqueueCell(cell, ip, true);
        });
}

// Places the cells already shown and asks the data source for the others; stops as soon as a
// callback reloaded the table or asked for another pass.
void TableView::showRows(const std::vector<IndexPath>& rows)
{
    auto ds = dataSource();
    for (const IndexPath& ip : rows) {
        if (m_retile)
            break;
        auto found = m_visible.find(ip);
        if (found != m_visible.end()) {
            // A row that already has a cell only gets repositioned, because earlier measurements
            // may have moved it.
            placeCell(*found->second, ip);
            continue;
        }
        std::shared_ptr<TableViewCell> cell = ds ? ds->cellForRowAtIndexPath(*this, ip) : nullptr;
        // If the data source's callback reloaded, unloaded or re-tiled the table, the returned
        // cell is dropped and tile starts another pass.
        if (!m_loaded || m_retile)
            break;
        if (!cell) {
            base::logError("table: the data source gave no cell for row " + ip.description());
            // Shows a blank cell rather than leaving a gap, so the visible map still covers every
            // wanted row.
            cell = std::make_shared<TableViewCell>();
        }
        // a cell the data source keeps for itself may be shown at another row
        onscreen::forget(m_visible, cell);
        placeCell(*cell, ip);
        cell->setSeparatorShown(m_separatorStyle == TableViewCellSeparatorStyle::SingleLine, m_separatorColor);
        // Selection is taken from m_selected because a reused cell may still show the state from
        // its previous row.
        cell->setSelected(m_selected.count(ip) > 0);
        // A cell already in this table keeps its place in the view stack.
        if (cell->superviewPtr() != this)
            insertCellUnderSupplementary(cell);
        m_visible[ip] = cell;
        if (auto d = tableDelegate())
            d->willDisplayCell(*this, *cell, ip);
    }
}

// New cells go under the section headers and footers, so pinned headers stay on top.
void TableView::insertCellUnderSupplementary(const std::shared_ptr<TableViewCell>& cell)
{
    auto isSupplementary = [&](const std::shared_ptr<View>& sub) {
        for (auto& [s, v] : m_headers)
            if (v == sub)
                return true;
        for (auto& [s, v] : m_footers)
            if (v == sub)
                return true;
        return false;
    };
    // the lowest of the header and footer views in the stack
    std::shared_ptr<View> below;
    // The first header or footer in subview order is the lowest one in the stack, so inserting
    // below it puts the cell under all of them.
    for (const auto& sub : subviews()) {
        if (isSupplementary(sub)) {
            below = sub;
            break;
        }
    }
    if (below)
        insertSubviewBelow(cell, below);
    else
        addSubview(cell);
}

// A section's header or footer is shown when it has a height and (in the grouped style, where
// they are not pinned) lies between top and bottom.
bool TableView::supplementaryShows(int section, bool header, double y0, double y1) const
{
    const Section& sec = m_sections[size_t(section)];
    double h = header ? sec.headerHeight : sec.footerHeight;
    // A section with no height for it never shows the view, whatever the delegate returns.
    if (h <= 0)
        return false;
    if (m_style == TableViewStyle::Plain)
        return true;
    double y = header ? sec.top : sec.rowsEnd();
    // In the grouped style this is an overlap test. For example, a header at 100 that is 18 tall,
    // with y0 = 110, is still shown because 118 > 110.
    return y < y1 && y + h > y0;
}

// Headers (or footers) of sections that left the screen go; those still shown are placed
// (pinned, when plain); shown sections without one ask the delegate, once per reload.
void TableView::syncSupplementary(std::map<int, std::shared_ptr<View>>& shown, std::set<int>& none, bool header,
                                  const std::vector<int>& sectionsShown, double y0, double y1,
                                  const std::shared_ptr<TableViewDelegate>& d)
{
    for (auto it = shown.begin(); it != shown.end();) {
        int s = it->first;
        // A view stays only while its section is still on screen and supplementaryShows still
        // holds; the others are removed and the delegate is told.
        bool keepIt = std::find(sectionsShown.begin(), sectionsShown.end(), s) != sectionsShown.end()
            && supplementaryShows(s, header, y0, y1);
        if (!keepIt) {
            auto v = it->second;
            it = shown.erase(it);
            v->removeFromSuperview();
            if (d) {
                if (header)
                    d->didEndDisplayingHeaderView(*this, *v, s);
                else
                    d->didEndDisplayingFooterView(*this, *v, s);
            }
        } else {
            placeSupplementary(*it->second, s, header);
            ++it;
        }
    }
    for (int s : sectionsShown) {
        // none holds the sections whose delegate returned no view, so they are not asked again
        // until reloadData clears it; applyUpdates renumbers it.
        if (shown.count(s) || none.count(s) || !d || !supplementaryShows(s, header, y0, y1))
            continue;
        auto v = header ? d->viewForHeaderInSection(*this, s) : d->viewForFooterInSection(*this, s);
        // A delegate callback that reloaded or re-tiled the table ends this pass, and the returned
        // view is not added.
        if (!m_loaded || m_retile)
            return;
        if (!v) {
            none.insert(s);
            continue;
        }
        placeSupplementary(*v, s, header);
        // Added on top of the subviews, so it sits above the cells, which
        // insertCellUnderSupplementary keeps beneath it.
        addSubview(v);
        shown[s] = v;
        if (header)
            d->willDisplayHeaderView(*this, *v, s);
        else
            d->willDisplayFooterView(*this, *v, s);
    }
}

// Changes asked for while the rows were being laid out apply once tiling is over.
void TableView::flushPendingUpdates()
{
    if (!m_tiling && m_updateDepth == 0 && !m_pending.empty()) {
        // The list is moved out first, so updates queued while applying it start a new m_pending.
        auto pending = std::move(m_pending);
        m_pending.clear();
        applyUpdates(std::move(pending));
    }
}

void TableView::contentOffsetDidChange()
{
    // Every scroll re-tiles, which is how rows come and go while the table moves.
    if (m_loaded)
        tile();
}

void TableView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    // The first layout does the first load lazily; when it is deferred because tiling is running,
    // nothing else is laid out now.
    if (!ensureLoaded())
        return;
    layoutTableHeaderFooter();
    // When the width changes, the content size follows and the footer is resized to the new width.
    if (contentSize().width != bounds().width())
        updateContentSize();
    tile();
}

// --- reloads and updates ---------------------------------------------------------------------

void TableView::reloadData()
{
    // Inside a tiling pass or an update block the reload is queued; a queued ReloadAll turns the
    // whole batch into one reload in applyUpdates.
    if (m_tiling || m_updateDepth > 0) {
        queueUpdate(Update{Update::ReloadAll, {}});
        return;
    }
    auto keep = self<TableView>();
    // The open row is closed while its cell is still in the visible map, since closeSwipedRow
    // looks it up there.
    closeSwipedRow();
    removeAllVisible(true);
    m_noHeader.clear();
    m_noFooter.clear();
    // Selection and the remembered missing headers and footers do not survive a reload.
    m_selected.clear();
    m_loaded = true;
    layoutTableHeaderFooter();
    loadStructure();
    updateContentSize();
    clampOffsetToContent();
    tile();
}

void TableView::clampOffsetToContent()
{
    // The offset is left alone while the user is moving the table.
    if (isDragging() || isDecelerating() || isTracking())
        return;
    Point p = contentOffset();
    Point hi = maximumContentOffset(), lo = minimumContentOffset();
    // Only an offset past the end is pulled back. For example, content shrinking to 800 with
    // 600-point bounds gives a maximum of 200, so an offset of 900 becomes 200. max(lo, hi)
    // handles content shorter than the bounds.
    if (p.y > hi.y)
        setContentOffset(Point{p.x, std::max(lo.y, hi.y)});
}

void TableView::queueUpdate(Update update)
{
    if (m_updateDepth > 0 || m_tiling) {
        m_pending.push_back(update);
        return;
    }
    // Outside a block and outside tiling, the update is applied at once as a batch of one.
    applyUpdates({update});
}

void TableView::beginUpdates()
{
    // Blocks nest: only the outermost endUpdates applies the pending batch.
    ++m_updateDepth;
}

void TableView::endUpdates()
{
    // An endUpdates with no matching beginUpdates is ignored.
    if (m_updateDepth == 0)
        return;
    // When tiling is running, the batch stays pending until flushPendingUpdates after the pass.
    if (--m_updateDepth > 0 || m_tiling)
        return;
    auto pending = std::move(m_pending);
    m_pending.clear();
    applyUpdates(std::move(pending));
}

void TableView::reloadSections(const std::vector<int>& sections, TableViewRowAnimation)
{
    // Unlike the other edit methods this one opens no block of its own, so without a surrounding
    // beginUpdates each section is applied as a separate batch.
    for (int s : sections)
        queueUpdate(Update{Update::ReloadSection, IndexPath(s, 0)});
}

void TableView::reloadRows(const std::vector<IndexPath>& paths, TableViewRowAnimation)
{
    beginUpdates();
    for (auto& p : paths)
        queueUpdate(Update{Update::ReloadRow, p});
    endUpdates();
}

void TableView::insertRows(const std::vector<IndexPath>& paths, TableViewRowAnimation)
{
    // Wrapping the loop in a block makes every path part of one plan, checked once against the
    // data source.
    beginUpdates();
    for (auto& p : paths)
        queueUpdate(Update{Update::InsertRow, p});
    endUpdates();
}

void TableView::deleteRows(const std::vector<IndexPath>& paths, TableViewRowAnimation)
{
    beginUpdates();
    for (auto& p : paths)
        queueUpdate(Update{Update::DeleteRow, p});
    endUpdates();
}

void TableView::insertSections(const std::vector<int>& sections, TableViewRowAnimation)
{
    beginUpdates();
    for (int s : sections)
        queueUpdate(Update{Update::InsertSection, IndexPath(s, 0)});
    endUpdates();
}

void TableView::deleteSections(const std::vector<int>& sections, TableViewRowAnimation)
{
    beginUpdates();
    for (int s : sections)
        queueUpdate(Update{Update::DeleteSection, IndexPath(s, 0)});
    endUpdates();
}

// How one batch of updates maps the old sections and rows onto the new ones.
struct TableView::UpdatePlan {
    // The section count before the batch; sectionMap and rowMaps are indexed by old section.
    int oldSections = 0;
    std::set<int> deletedSections, insertedSections, reloadedSections;
    // old section -> new section (-1: deleted)
    std::vector<int> sectionMap;
    // per surviving section: old row -> new row (-1: deleted, or all for a reloaded section)
    std::vector<std::vector<int>> rowMaps;
    // rows to ask the data source for again
    std::set<IndexPath> reloadedRows;

    // The new index of an old section whose views carry over (not deleted, not reloaded); -1 if none.
    int carriedSection(int s) const
    {
        // Out-of-range, deleted and reloaded sections give -1, so none of their views or state
        // carries over.
        if (s < 0 || s >= oldSections)
            return -1;
        int ns = sectionMap[size_t(s)];
        return ns < 0 || reloadedSections.count(s) ? -1 : ns;
    }
    // The new index path of an old row that carries over.
    std::optional<IndexPath> carriedRow(const IndexPath& ip) const
    {
        // Reloaded rows still map here, so their selection survives; carryVisibleCells checks
        // reloadedRows on its own to drop their cells.
        int ns = carriedSection(ip.section);
        if (ns < 0)
            return std::nullopt;
        auto& map = rowMaps[size_t(ip.section)];
        if (ip.row < 0 || size_t(ip.row) >= map.size() || map[size_t(ip.row)] < 0)
            return std::nullopt;
        return IndexPath(ns, map[size_t(ip.row)]);
    }
};

namespace {

// Old indices -> new ones, around the deleted old indices and the inserted new ones.
std::vector<int> mapAround(int oldCount, const std::set<int>& deleted, const std::set<int>& inserted)
{
    // deleted holds old indices and inserted holds new ones. For example, 4 old items with {1}
    // deleted and {0} inserted give [1, -1, 2, 3].
    std::vector<int> map(size_t(oldCount), -1);
    int n = 0;
    for (int i = 0; i < oldCount; ++i) {
        if (deleted.count(i))
            continue;
        while (inserted.count(n))
            ++n;
        map[size_t(i)] = n++;
    }
    return map;
}

} // namespace

// Applies a batch: plans where old sections and rows go (checking the counts against the data
// source), carries the cells, headers, footers and selection of what survives, then loads the
// new structure and tiles. A mismatch or a missing data source reloads everything.
void TableView::applyUpdates(std::vector<Update> updates)
{
    if (updates.empty())
        return;
    // An unloaded table, or any ReloadAll in the batch, turns the whole batch into one reloadData.
    bool reloadAll = !m_loaded;
    for (auto& u : updates)
        reloadAll = reloadAll || u.kind == Update::ReloadAll;
    if (reloadAll) {
        reloadData();
        return;
    }
    auto ds = dataSource();
    if (!ds) {
        reloadData();
        return;
    }
    auto keep = self<TableView>();
    // The open row is closed before rows move, since its path may change.
    closeSwipedRow();

    UpdatePlan plan;
    std::string mismatch = planSections(updates, *ds, plan);
    if (mismatch.empty())
        mismatch = planRows(updates, *ds, plan);
    if (!mismatch.empty()) {
        base::logError("table: updates do not match the data source (" + mismatch + "); reloading");
        reloadData();
        return;
    }

    // Cells, views and selection are mapped while m_sections still holds the old structure;
    // loadStructure then replaces it. The moved cells are put back afterwards and placed at their
    // new paths by tile.
    auto moved = carryVisibleCells(plan);
    carrySupplementary(m_headers, true, plan);
    carrySupplementary(m_footers, false, plan);
    carrySectionSet(m_noHeader, plan);
    carrySectionSet(m_noFooter, plan);
    std::set<IndexPath> selected;
    for (auto& ip : m_selected) {
        if (auto to = plan.carriedRow(ip))
            selected.insert(*to);
    }
    m_selected = std::move(selected);

    loadStructure();
    m_visible = std::move(moved);
    updateContentSize();
    clampOffsetToContent();
    tile();
}

// Sections deleted and reloaded (by old index) and inserted (by new index); the new count must
// match the data source's. Returns what does not match, empty when all does.
std::string TableView::planSections(const std::vector<Update>& updates, TableViewDataSource& ds, UpdatePlan& plan)
{
    plan.oldSections = int(m_sections.size());
    for (auto& u : updates) {
        int s = u.path.section;
        // Out-of-range sections are ignored for delete and reload. A negative insert is ignored,
        // and an insert past the end is checked only through the count below.
        if (u.kind == Update::DeleteSection && s >= 0 && s < plan.oldSections)
            plan.deletedSections.insert(s);
        else if (u.kind == Update::ReloadSection && s >= 0 && s < plan.oldSections)
            plan.reloadedSections.insert(s);
        else if (u.kind == Update::InsertSection && s >= 0)
            plan.insertedSections.insert(s);
    }
    int newSections = std::max(0, ds.numberOfSectionsInTableView(*this));
    // For example, 5 old sections with 1 deleted and 2 inserted need the data source to report 6.
    if (newSections != plan.oldSections - int(plan.deletedSections.size()) + int(plan.insertedSections.size()))
        return "section count";
    plan.sectionMap = mapAround(plan.oldSections, plan.deletedSections, plan.insertedSections);
    return {};
}

// Per surviving section, rows deleted and reloaded (old paths) and inserted (new paths); the new
// row count must match the data source's, unless the section is reloaded whole.
std::string TableView::planRows(const std::vector<Update>& updates, TableViewDataSource& ds, UpdatePlan& plan)
{
    // Deleted and reloaded rows are read by old section s, inserted rows by new section ns. Rows
    // in deleted sections are never looked at.
    plan.rowMaps.assign(size_t(plan.oldSections), {});
    for (int s = 0; s < plan.oldSections; ++s) {
        int ns = plan.sectionMap[size_t(s)];
        if (ns < 0)
            continue;
        int oldRows = int(m_sections[size_t(s)].heights.size());
        std::set<int> del, ins;
        for (auto& u : updates) {
            if (u.kind == Update::DeleteRow && u.path.section == s && u.path.row >= 0 && u.path.row < oldRows)
                del.insert(u.path.row);
            else if (u.kind == Update::ReloadRow && u.path.section == s && u.path.row >= 0 && u.path.row < oldRows)
                plan.reloadedRows.insert(u.path);
            else if (u.kind == Update::InsertRow && u.path.section == ns && u.path.row >= 0)
                ins.insert(u.path.row);
        }
        int newRows = std::max(0, ds.numberOfRowsInSection(*this, ns));
        bool reloaded = plan.reloadedSections.count(s) > 0;
        // For example, 10 rows with 2 deleted and 1 inserted need 9. A reloaded section skips the
        // check and maps every old row to -1, so nothing in it carries over.
        if (!reloaded && newRows != oldRows - int(del.size()) + int(ins.size()))
            return "row count in section " + std::to_string(ns);
        plan.rowMaps[size_t(s)] = reloaded ? std::vector<int>(size_t(oldRows), -1) : mapAround(oldRows, del, ins);
    }
    return {};
}

// Cells of surviving rows move with their rows (by new path); the others go to the reuse queue.
std::map<IndexPath, std::shared_ptr<TableViewCell>> TableView::carryVisibleCells(const UpdatePlan& plan)
{
    std::map<IndexPath, std::shared_ptr<TableViewCell>> moved;
    onscreen::removeAll(m_visible, [&](const IndexPath& ip, const auto& cell) {
        auto to = plan.carriedRow(ip);
        // A reloaded row's cell goes to the reuse queue, so the data source is asked for that row
        // again.
        if (to && !plan.reloadedRows.count(ip))
            moved[*to] = cell;
        else
            enqueueCell(cell, ip, true);
    });
    return moved;
}

// Header or footer views of surviving sections move with them; the others leave the screen.
void TableView::carrySupplementary(std::map<int, std::shared_ptr<View>>& shown, bool header, const UpdatePlan& plan)
{
    std::map<int, std::shared_ptr<View>> out;
    for (auto& [s, v] : shown) {
        int ns = plan.carriedSection(s);
        if (ns >= 0) {
            out[ns] = v;
            continue;
        }
        v->removeFromSuperview();
        if (auto d = tableDelegate()) {
            if (header)
                d->didEndDisplayingHeaderView(*this, *v, s);
            else
                d->didEndDisplayingFooterView(*this, *v, s);
        }
    }
    shown = std::move(out);
}

// A set of old sections renumbered to the new ones; deleted and reloaded ones drop out.
void TableView::carrySectionSet(std::set<int>& sections, const UpdatePlan& plan)
{
    std::set<int> out;
    for (int s : sections) {
        int ns = plan.carriedSection(s);
        if (ns >= 0)
            out.insert(ns);
    }
    sections = std::move(out);
}

// --- selection -------------------------------------------------------------------------------

void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& ip, bool, TableViewScrollPosition position)
{
    ensureLoaded();
    if (!ip) {
        // Iterates over a copy, because deselecting erases from m_selected.
        for (auto& p : std::set<IndexPath>(m_selected))
            deselectRowAtIndexPath(p, false);
        return;
    }
    if (ip->section < 0 || size_t(ip->section) >= m_sections.size() || ip->row < 0
        || size_t(ip->row) >= m_sections[size_t(ip->section)].heights.size())
        return;
    // In single selection, every other selected row is deselected first, without notifying the
    // delegate.
    if (!m_allowsMultipleSelection) {
        for (auto& p : std::set<IndexPath>(m_selected))
            if (p != *ip)
                deselectRowAtIndexPath(p, false);
    }
    m_selected.insert(*ip);
    if (auto it = m_visible.find(*ip); it != m_visible.end())
        it->second->setSelected(true);
    // Scrolls without animation, and only when a position is given.
    if (position != TableViewScrollPosition::None)
        scrollToRowAtIndexPath(*ip, position, false);
}

void TableView::deselectRowAtIndexPath(const IndexPath& ip, bool animated)
{
    // Erasing a path that is not selected does nothing; a visible cell is updated either way.
    m_selected.erase(ip);
    if (auto it = m_visible.find(ip); it != m_visible.end())
        it->second->setSelected(false, animated);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const
{
    if (m_selected.empty())
        return std::nullopt;
    // With several rows selected, this gives the lowest path in the set's order.
    return *m_selected.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const
{
    return std::vector<IndexPath>(m_selected.begin(), m_selected.end());
}

// Gives a cell only for a visible row; out is written only on success.
std::shared_ptr<TableViewCell> TableView::cellAt(Point p, IndexPath* out)
{
    auto ip = indexPathForRowAtPoint(p);
    if (!ip)
        return nullptr;
    auto it = m_visible.find(*ip);
    if (it == m_visible.end())
        return nullptr;
    if (out)
        *out = *ip;
    return it->second;
}

void TableView::touchesBegan(const TouchSet& touches, const Event&)
{
    m_touchedCell.reset();
    if (!m_allowsSelection || touches.empty())
        return;
    IndexPath ip;
    auto cell = cellAt(touches.front()->locationInView(this), &ip);
    if (!cell)
        return;
    m_touchedCell = cell;
    m_touchedPath = ip;
    // The cell highlights on touch down, unless its selection style is None, and is remembered
    // weakly until the touch ends.
    if (cell->selectionStyle() != TableViewCellSelectionStyle::None)
        cell->setHighlighted(true);
}

// Movement does not clear the highlight; it ends on touch end or cancel, or when beginSwipe starts
// a swipe on the row.
void TableView::touchesMoved(const TouchSet&, const Event&) { }

void TableView::touchesEnded(const TouchSet& touches, const Event&)
{
    auto cell = m_touchedCell.lock();
    m_touchedCell.reset();
    if (!cell || touches.empty())
        return;
    cell->setHighlighted(false);
    IndexPath ip;
    auto now = cellAt(touches.front()->locationInView(this), &ip);
    // A tap counts only when the finger lifts over the same cell it went down on.
    if (now != cell)
        return;
    auto keep = self<TableView>();
    auto d = tableDelegate();
    // The two callbacks given to tapSelection are how a row is deselected or selected; each is
    // followed by the matching delegate call.
    tapSelection(
        m_selected, ip, m_allowsMultipleSelection,
        [&](const IndexPath& p) {
            deselectRowAtIndexPath(p, false);
            if (d)
                d->didDeselectRowAtIndexPath(*this, p);
        },
        [&](const IndexPath& p) {
            m_selected.insert(p);
            cell->setSelected(true);
            if (d)
                d->didSelectRowAtIndexPath(*this, p);
        });
}

void TableView::touchesCancelled(const TouchSet&, const Event&)
{
    if (auto cell = m_touchedCell.lock())
        cell->setHighlighted(false);
    m_touchedCell.reset();
}

// --- swipe to delete -------------------------------------------------------------------------

double TableView::swipeButtonWidth() const
{
    // Width of the delete button on the row being dragged; 0 when no drag is running or the cell
    // has no button.
    if (!m_swipingRow)
        return 0;
    auto it = m_visible.find(*m_swipingRow);
    if (it == m_visible.end() || !it->second->deleteButton())
        return 0;
    return it->second->deleteButton()->bounds().width();
}

void TableView::makeDeleteButton(TableViewCell& cell, const IndexPath& ip)
{
    auto d = tableDelegate();
    // Without a delegate the title is "Delete".
    std::string title = d ? d->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, ip) : "Delete";
    auto button = std::make_shared<Button>();
    button->setTitle(title);
    button->setTitleColor(Color::white());
    button->titleLabel()->setFont(Font::system(15));
    button->setBackgroundColor(kDeleteRed);
    Size s = button->sizeThatFits(Size{1000, cell.bounds().height()});
    // The button sits just past the cell's right edge at full cell height, at least 74 wide or the
    // title width plus 30. For example, a 40-point title gives 74 and a 60-point title gives 90.
    button->setFrame(Rect(cell.bounds().width(), 0, std::max(74.0, s.width + 30), cell.bounds().height()));
    // Weak captures keep the button from holding the table or cell alive. The path is looked up
    // when the button is tapped, because the row may have moved since the button was made.
    std::weak_ptr<TableView> weakTable = self<TableView>();
    std::weak_ptr<TableViewCell> weakCell = cell.self<TableViewCell>();
    button->addTarget(
        [weakTable, weakCell](Control&) {
            auto table = weakTable.lock();
            auto c = weakCell.lock();
            if (!table || !c)
                return;
            auto at = table->indexPathForCell(*c);
            if (!at)
                return;
            if (auto ds = table->dataSource())
                ds->commitEditingStyle(*table, TableViewCellEditingStyle::Delete, *at);
            // After the data source has handled the delete, whatever row is still marked open is
            // closed.
            table->closeSwipedRow();
        },
        ControlEventTouchUpInside);
    cell.setDeleteButton(button);
}

bool TableView::beginSwipe(Point location)
{
    auto d = tableDelegate();
    if (!d)
        return false;
    IndexPath ip;
    auto cell = cellAt(location, &ip);
    // A swipe needs a delegate, a visible cell under the point and the Delete editing style for
    // its row; otherwise the recognizer fails.
    if (!cell || d->editingStyleForRowAtIndexPath(*this, ip) != TableViewCellEditingStyle::Delete)
        return false;
    // The tap highlight is cleared so the swiped row does not look pressed.
    if (auto touched = m_touchedCell.lock())
        touched->setHighlighted(false);
    m_swipingRow = ip;
    makeDeleteButton(*cell, ip);
    return true;
}

void TableView::moveSwipe(double dx)
{
    if (!m_swipingRow)
        return;
    auto it = m_visible.find(*m_swipingRow);
    if (it == m_visible.end())
        return;
    double bw = swipeButtonWidth();
    // The offset is the leftward distance, clamped to 0 through 1.2 times the button width. For
    // example, with an 80-point button, dx = -120 gives 96 and dx = 20 gives 0.
    double offset = std::clamp(-dx, 0.0, bw * 1.2);
    it->second->setSwipeOffset(offset);
}

void TableView::endSwipe(double velocityX)
{
    if (!m_swipingRow)
        return;
    IndexPath ip = *m_swipingRow;
    auto it = m_visible.find(ip);
    double bw = swipeButtonWidth();
    // The drag state ends here even when the row's cell has left the screen.
    m_swipingRow.reset();
    if (it == m_visible.end())
        return;
    auto cell = it->second;
    // The row stays open when it is past half the button width, or flung left faster than 300,
    // unless it was flung right faster than 300. For example, with bw = 80, an offset of 50 at
    // rest opens to 80, an offset of 30 at -400 opens, and an offset of 60 at 350 closes.
    bool open = cell->swipeOffset() > bw / 2 || velocityX < -300;
    if (open && velocityX < 300) {
        cell->setSwipeOffset(bw);
        m_swipedRow = ip;
    } else {
        cell->setSwipeOffset(0);
        cell->setDeleteButton(nullptr);
    }
}

void TableView::closeSwipedRow()
{
    if (!m_swipedRow)
        return;
    auto it = m_visible.find(*m_swipedRow);
    // The open mark is cleared even when the row's cell is no longer on screen.
    m_swipedRow.reset();
    if (it == m_visible.end())
        return;
    it->second->setSwipeOffset(0);
    it->second->setDeleteButton(nullptr);
}

bool TableView::swipeButtonContains(const Touch& touch) const
{
    if (!m_swipedRow)
        return false;
    auto it = m_visible.find(*m_swipedRow);
    if (it == m_visible.end() || !it->second->deleteButton())
        return false;
    auto v = touch.view();
    // True when the touch's view is the open row's delete button or lies inside it, which is how
    // the recognizer lets taps through to the button.
    return v && (v.get() == it->second->deleteButton().get() || v->isDescendantOf(it->second->deleteButton().get()));
}

} // namespace ui
