/*
 * Runs a paged area: a header holding a title menu above a horizontally paged scroll view whose
 * pages come from a data source. A reload, a scroll event or a layout all end in tilePages, which
 * keeps exactly the pages that overlap the visible strip in m_live (plus the current one) and
 * sends leaving pages to per-identifier reuse queues. settle then decides the current index from
 * the scroll offset and reports disappear/appear to the delegate. The menu is driven from the same
 * path: its selection follows settle and its slider follows drag progress, while a tapped title
 * calls switchToIndex.
 */
#include "platform/ui/PageContainer.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Window.h"

namespace ui {

std::shared_ptr<View> PageContainerDataSource::viewForPage(PageContainer&, base::Object& page)
{
    // Null when the page is not a View, so a non-view page gets no view unless the data source
    // overrides this.
    return std::dynamic_pointer_cast<View>(page.shared_from_this());
}

PageContainer::PageContainer(const Rect& frame)
    : View(frame)
{
    // Pages laid out beside the visible one must not draw outside the container.
    setClipsToBounds(true);
    m_pages = std::make_shared<ScrollView>();
    m_pages->setPagingEnabled(true);
    m_pages->setBounces(false);
    m_pages->setShowsHorizontalScrollIndicator(false);
    m_pages->setShowsVerticalScrollIndicator(false);
    m_pages->setScrollsToTop(false);
    m_pages->setDebugName("pageContainer.pages");
    addSubview(m_pages);
    m_header = std::make_shared<View>();
    m_header->setDebugName("pageContainer.header");
    addSubview(m_header);
    m_menu = std::make_shared<TitleMenu>(Rect(0, 0, frame.width(), m_menuHeight));
    m_menu->setBackgroundColor(Color::white());
    m_header->addSubview(m_menu);
    // The delegate hears every tap, even on the current item, but the page only moves when the
    // index differs.
    m_menu->onItemTapped = [this](int index) {
        // Holds the container alive while delegate code runs, in case it drops the last owner.
        auto keep = self<PageContainer>();
        if (auto d = delegate()) {
            if (auto item = m_menu->itemAtIndex(index))
                d->menuItemSelected(*this, *item, index);
        }
        if (index != m_current)
            switchToIndex(index, true);
    };
}

PageContainer::~PageContainer() = default;

// --- reuse -------------------------------------------------------------------------------------

void PageContainer::setReuseIdentifier(base::Object& object, const std::string& identifier)
{
    // The identifier lives on the object itself, so it survives the object leaving and re-entering
    // the queues.
    object.setAttachment(kReuseKey, identifier);
}

std::string PageContainer::reuseIdentifier(const base::Object& object)
{
    return object.attachmentOr<std::string>(kReuseKey, "");
}

std::shared_ptr<base::Object> PageContainer::dequeueReusablePage(const std::string& identifier)
{
    auto it = m_pageReuse.find(identifier);
    if (it == m_pageReuse.end() || it->second.empty())
        return nullptr;
    // Queues are last-in first-out; an unknown or empty identifier gives null, and the data source
    // must then make a new object.
    auto page = it->second.back();
    it->second.pop_back();
    return page;
}

std::shared_ptr<View> PageContainer::dequeueReusableMenuItem(const std::string& identifier)
{
    auto it = m_itemReuse.find(identifier);
    if (it == m_itemReuse.end() || it->second.empty())
        return nullptr;
    auto item = it->second.back();
    it->second.pop_back();
    return item;
}

// --- geometry ----------------------------------------------------------------------------------

double PageContainer::headerHeight() const
{
    double top = 0;
    if (m_belowStatusBar) {
        Window* w = window();
        // Without a window the strip is taken as 20 points, e.g. 20 + menu 44 = 64.
        top = w ? w->statusBarHeight() : 20;
    }
    return top + m_menuHeight;
}

void PageContainer::setMenuHeight(double height)
{
    // Negative heights become 0.
    m_menuHeight = std::max(0.0, height);
    setNeedsLayout();
}

void PageContainer::setMenuBelowStatusBar(bool below)
{
    m_belowStatusBar = below;
    setNeedsLayout();
}

void PageContainer::wire()
{
    // Only fills an empty slot, so a scroll delegate set from outside is kept.
    if (!m_pages->delegate())
        m_pages->setDelegate(std::weak_ptr<ScrollViewDelegate>(self<PageContainer>()));
}

void PageContainer::layoutSubviews()
{
    View::layoutSubviews();
    wire();
    const Rect& b = bounds();
    double hh = headerHeight();
    m_header->setFrame(Rect(0, 0, b.width(), hh));
    // The menu sits at the bottom of the header, under the status-bar strip when there is one.
    m_menu->setFrame(Rect(0, hh - m_menuHeight, b.width(), m_menuHeight));
    Rect area(0, hh, b.width(), std::max(0.0, b.height() - hh));
    // Checked before setFrame, because after it the sizes always match.
    bool resized = m_pages->frame().size != area.size;
    m_pages->setFrame(area);
    m_pages->setContentSize(Size{area.width() * double(m_titles.size()), area.height()});
    // After a size change (e.g. a rotation) the offset is put back on the current page and every
    // live page is moved to its slot at the new width; otherwise the old offset would show a
    // different page.
    if (resized) {
        m_pages->setContentOffset(Point{area.width() * m_current, 0});
        for (auto& [i, page] : m_live) {
            if (auto v = dataSource() ? dataSource()->viewForPage(*this, *page) : nullptr)
                v->setFrame(Rect(area.width() * i, 0, area.width(), area.height()));
        }
    }
    tilePages();
}

// --- content -----------------------------------------------------------------------------------

std::shared_ptr<base::Object> PageContainer::currentPage() const
{
    return pageAtIndex(m_current);
}

std::shared_ptr<base::Object> PageContainer::pageAtIndex(int index) const
{
    auto it = m_live.find(index);
    return it == m_live.end() ? nullptr : it->second;
}

// Order: drop from m_live, take the view out, tell the delegate, then queue. A page with an empty
// identifier is not queued and is released here unless someone else holds it.
void PageContainer::enqueuePage(int index)
{
    auto it = m_live.find(index);
    if (it == m_live.end())
        return;
    auto page = it->second;
    m_live.erase(it);
    auto ds = dataSource();
    if (auto v = ds ? ds->viewForPage(*this, *page) : nullptr)
        v->removeFromSuperview();
    if (auto d = delegate())
        d->pageViewRemoved(*this, *page, index);
    std::string id = reuseIdentifier(*page);
    if (!id.empty())
        m_pageReuse[id].push_back(page);
}

void PageContainer::reloadData()
{
    // Keeps the container alive across the delegate calls below.
    auto keep = self<PageContainer>();
    wire();
    auto ds = dataSource();
    // the page on screen goes first
    if (m_shownPage) {
        auto old = m_shownPage;
        m_shownPage = nullptr;
        if (auto d = delegate())
            d->pageDidDisappear(*this, *old, m_current);
    }
    // Indices are copied first because enqueuePage erases from m_live during the loop.
    std::vector<int> live;
    for (auto& [i, p] : m_live)
        live.push_back(i);
    for (int i : live)
        enqueuePage(i);

    // the old menu items wait for the data source to take them again
    for (auto& item : m_menu->setItems({}, {})) {
        std::string id = reuseIdentifier(*item);
        if (!id.empty())
            m_itemReuse[id].push_back(item);
    }
    m_titles = ds ? ds->menuTitles(*this) : std::vector<std::string>{};
    std::vector<std::shared_ptr<View>> items;
    // Safe without a data source because m_titles is then empty.
    for (size_t i = 0; i < m_titles.size(); ++i)
        items.push_back(ds->menuItemAtIndex(*this, int(i)));
    m_menu->setItems(std::move(items), m_titles);

    // Keeps the index inside the new count, e.g. current 5 with 3 titles becomes 2; with no titles
    // it becomes 0.
    m_current = std::clamp(m_current, 0, std::max(0, int(m_titles.size()) - 1));
    // The page width used below comes from the scroll view's bounds, which need this layout first.
    layoutIfNeeded();
    double w = pageWidth();
    m_pages->setContentSize(Size{w * double(m_titles.size()), m_pages->bounds().height()});
    m_pages->setContentOffset(Point{w * m_current, 0});
    m_menu->setSelectedIndex(m_current, false);
    tilePages();
    // m_shownPage was cleared above, so settle always reports the current page as appeared.
    settle();
}

void PageContainer::tilePages()
{
    auto ds = dataSource();
    double w = pageWidth();
    int n = int(m_titles.size());
    if (!ds || w <= 0 || n == 0)
        return;
    double x0 = m_pages->contentOffset().x;
    // Visible range from the offset, e.g. width 320, offset 480: first 1, last ceil(2.5) - 1 = 2.
    // At offset 640 both are 2; the 1e-9 terms stop rounding error from adding a neighbour at an
    // exact page edge.
    int first = std::clamp(int(std::floor(x0 / w + 1e-9)), 0, n - 1);
    int last = std::clamp(int(std::ceil((x0 + w) / w - 1e-9)) - 1, 0, n - 1);
    // pages that left the area (the current one stays until another takes its place)
    std::vector<int> gone;
    for (auto& [i, p] : m_live) {
        // The current page is kept even off screen, so settle can report it gone before it is
        // queued.
        if ((i < first || i > last) && i != m_current)
            gone.push_back(i);
    }
    for (int i : gone)
        enqueuePage(i);
    double h = m_pages->bounds().height();
    for (int i = first; i <= last; ++i) {
        if (m_live.count(i))
            continue;
        auto page = ds->pageAtIndex(*this, i);
        if (!page)
            continue;
        // the same page object may not show twice
        for (auto it = m_live.begin(); it != m_live.end(); ++it) {
            if (it->second == page) {
                m_live.erase(it);
                break;
            }
        }
        m_live[i] = page;
        if (auto v = ds->viewForPage(*this, *page)) {
            v->setFrame(Rect(w * i, 0, w, h));
            // A reused view may already be in the page area; it is only moved, not added again.
            if (v->superviewPtr() != m_pages.get())
                m_pages->addSubview(v);
        }
        if (auto d = delegate())
            d->pageViewAdded(*this, *page, i);
    }
}

void PageContainer::settle()
{
    int n = int(m_titles.size());
    if (n == 0)
        return;
    double w = pageWidth();
    // The nearest page wins, e.g. offset 500 at width 320 gives lround(1.5625) = 2; with no width
    // the index stays.
    int index = w > 0 ? std::clamp(int(std::lround(m_pages->contentOffset().x / w)), 0, n - 1) : m_current;
    auto keep = self<PageContainer>();
    auto d = delegate();
    if (index != m_current || !m_shownPage) {
        auto old = m_shownPage;
        int oldIndex = m_current;
        m_current = index;
        m_shownPage = nullptr;
        if (old && d)
            d->pageDidDisappear(*this, *old, oldIndex);
        // Runs after m_current changes so the old current page, now off screen, is queued and the
        // new one is loaded before pageAtIndex reads it.
        tilePages();
        auto page = pageAtIndex(m_current);
        m_shownPage = page;
        if (page && d)
            d->pageDidAppear(*this, *page, m_current);
    }
    // Also runs when nothing changed, to drop a current page that became off screen.
    tilePages();
    m_menu->setSelectedIndex(m_current, true);
}

void PageContainer::switchToIndex(int index, bool animated)
{
    int n = int(m_titles.size());
    if (index < 0 || index >= n)
        return;
    double w = pageWidth();
    m_menu->setSelectedIndex(index, animated);
    Point target{w * index, 0};
    // Without animation, or when already there, the move and settle happen now; otherwise settle
    // waits for scrollViewDidEndScrollingAnimation.
    if (!animated || target == m_pages->contentOffset()) {
        m_pages->setContentOffset(target);
        settle();
        return;
    }
    // Stops scrollViewDidScroll from driving the slider while the jump and animation run.
    m_switching = true;
    // E.g. from 0 to 4: the offset jumps to page 3, then slides to 4, so pages 1 and 2 are never
    // loaded.
    if (std::abs(index - m_current) > 1) {
        // far pages: jump next to the target so only one page slides in
        int from = index > m_current ? index - 1 : index + 1;
        m_pages->setContentOffset(Point{w * from, 0});
    }
    m_pages->setContentOffset(target, true);
}

// --- page area ---------------------------------------------------------------------------------

void PageContainer::scrollViewDidScroll(ScrollView& sv)
{
    if (&sv != m_pages.get())
        return;
    tilePages();
    if (m_switching || m_titles.empty())
        return;
    double w = pageWidth();
    if (w <= 0)
        return;
    // Slider progress between neighbours, e.g. f = 1.25 gives from 1, to 2, progress 0.25.
    double f = sv.contentOffset().x / w;
    int from = int(std::floor(f));
    m_menu->setSliderProgress(from, from + 1, f - from);
}

void PageContainer::scrollViewDidEndDecelerating(ScrollView& sv)
{
    if (&sv == m_pages.get())
        settle();
}

void PageContainer::scrollViewDidEndDragging(ScrollView& sv, bool willDecelerate)
{
    // When the drag ends with deceleration, settle waits for scrollViewDidEndDecelerating instead.
    if (&sv == m_pages.get() && !willDecelerate)
        settle();
}

void PageContainer::scrollViewDidEndScrollingAnimation(ScrollView& sv)
{
    if (&sv != m_pages.get())
        return;
    m_switching = false;
    settle();
}

} // namespace ui
