#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/TitleMenu.h"

namespace ui {

class PageContainer;

// What a paged container shows: the titles, a menu item per title and a page per title.
// Pages are any objects (views or view controllers); viewForPage gives their view.
class PageContainerDataSource {
public:
    virtual ~PageContainerDataSource() = default;
    virtual std::vector<std::string> menuTitles(PageContainer& container) = 0;
    // Usually a button; dequeueReusableMenuItem gives one back for reuse.
    virtual std::shared_ptr<View> menuItemAtIndex(PageContainer& container, int index) = 0;
    // dequeueReusablePage gives back a page that left the screen.
    virtual std::shared_ptr<base::Object> pageAtIndex(PageContainer& container, int index) = 0;
    // The view that shows a page; by default the page itself when it is a view.
    virtual std::shared_ptr<View> viewForPage(PageContainer& container, base::Object& page);
};

// What happens in a paged container; every method is optional.
class PageContainerDelegate {
public:
    virtual ~PageContainerDelegate() = default;
    // A page became the current one (after the old one was reported gone).
    virtual void pageDidAppear(PageContainer&, base::Object& /*page*/, int /*index*/) { }
    // The current page stopped being current.
    virtual void pageDidDisappear(PageContainer&, base::Object& /*page*/, int /*index*/) { }
    // A menu item was tapped (also the current one); the container then shows its page.
    virtual void menuItemSelected(PageContainer&, View& /*item*/, int /*index*/) { }
    // A page's view was put into the page area, or taken out of it (containers of
    // controllers add and remove their children here).
    virtual void pageViewAdded(PageContainer&, base::Object& /*page*/, int /*index*/) { }
    virtual void pageViewRemoved(PageContainer&, base::Object& /*page*/, int /*index*/) { }
};

// A title menu over a horizontally paged area. Pages are asked for when they come into
// view (a drag shows the neighbour) and go back to a reuse queue by their identifier when
// they leave it; the menu follows the pages (selection, slider) and a tap on a title shows
// its page.
class PageContainer : public View, public ScrollViewDelegate {
public:
    explicit PageContainer(const Rect& frame = Rect());
    ~PageContainer() override;

    void setDataSource(std::weak_ptr<PageContainerDataSource> dataSource) { m_dataSource = std::move(dataSource); }
    std::shared_ptr<PageContainerDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDelegate(std::weak_ptr<PageContainerDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<PageContainerDelegate> delegate() const { return m_delegate.lock(); }

    // --- reuse ------------------------------------------------------------------------------
    // The identifier a page or menu item is reused under (set by whoever makes it).
    static void setReuseIdentifier(base::Object& object, const std::string& identifier);
    static std::string reuseIdentifier(const base::Object& object);
    std::shared_ptr<base::Object> dequeueReusablePage(const std::string& identifier);
    std::shared_ptr<View> dequeueReusableMenuItem(const std::string& identifier);

    // --- content ----------------------------------------------------------------------------
    // Asks the data source again for titles, items and the pages on screen; the current
    // index stays when it still exists.
    void reloadData();
    int numberOfPages() const { return int(m_titles.size()); }
    int currentIndex() const { return m_current; }
    std::shared_ptr<base::Object> currentPage() const;
    // The page of an index while it is in the page area, else null.
    std::shared_ptr<base::Object> pageAtIndex(int index) const;
    void switchToIndex(int index, bool animated);

    // --- settings ---------------------------------------------------------------------------
    std::shared_ptr<TitleMenu> titleMenu() const { return m_menu; }
    std::shared_ptr<ScrollView> pageScrollView() const { return m_pages; }
    // The header holds the menu bar; with the menu below the status bar it also covers the
    // status bar's strip.
    std::shared_ptr<View> headerView() const { return m_header; }
    double menuHeight() const { return m_menuHeight; }
    void setMenuHeight(double height);
    bool menuBelowStatusBar() const { return m_belowStatusBar; }
    void setMenuBelowStatusBar(bool below);
    // Shortcuts to the menu's settings.
    void setMenuBackgroundColor(const Color& color) { m_menu->setBackgroundColor(color); }
    void setHeaderBackgroundColor(const Color& color) { m_header->setBackgroundColor(color); }
    void setRightMenuItem(const std::shared_ptr<View>& view) { m_menu->setRightItem(view); }
    void setRightMaskView(const std::shared_ptr<View>& view) { m_menu->setRightMaskView(view); }

    void layoutSubviews() override;

    // the page area's scroll view reports here
    void scrollViewDidScroll(ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) override;

    static constexpr const char* kReuseKey = "ui.pageContainer.reuseIdentifier";

private:
    void wire();
    void tilePages();
    void settle();
    void enqueuePage(int index);
    double headerHeight() const;
    double pageWidth() const { return m_pages->bounds().width(); }

    std::weak_ptr<PageContainerDataSource> m_dataSource;
    std::weak_ptr<PageContainerDelegate> m_delegate;
    std::shared_ptr<View> m_header;
    std::shared_ptr<TitleMenu> m_menu;
    std::shared_ptr<ScrollView> m_pages;
    double m_menuHeight = 44;
    bool m_belowStatusBar = false;

    std::vector<std::string> m_titles;
    int m_current = 0;
    // the page shown as current (reported appeared), if any
    std::shared_ptr<base::Object> m_shownPage;
    std::map<int, std::shared_ptr<base::Object>> m_live;
    std::unordered_map<std::string, std::vector<std::shared_ptr<base::Object>>> m_pageReuse;
    std::unordered_map<std::string, std::vector<std::shared_ptr<View>>> m_itemReuse;
    bool m_switching = false;
};

} // namespace ui
