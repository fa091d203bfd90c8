#pragma once

#include <memory>

#include "platform/ui/PageContainer.h"
#include "platform/ui/ViewController.h"

namespace ui {

// The paged container as a screen: its view holds a PageContainer whose data source and
// delegate it is. Subclasses answer the titles, the menu items and the pages (view
// controllers, or views) by overriding the data source methods, and hear of pages shown
// and gone by overriding the delegate methods (calling the base first). Page controllers
// become children while their view is in the page area and get their appearance calls
// as they become current and stop being current.
class PageContainerController : public ViewController, public PageContainerDataSource, public PageContainerDelegate {
public:
    PageContainerController();
    ~PageContainerController() override;

    // Made with the view.
    std::shared_ptr<PageContainer> container();
    // The page controller shown now (null when the page is not a controller).
    std::shared_ptr<ViewController> currentViewController();
    int currentIndex();
    void reloadData() { container()->reloadData(); }
    void switchToIndex(int index, bool animated) { container()->switchToIndex(index, animated); }

    void loadView() override;

    // --- PageContainerDataSource: subclasses answer these -----------------------------------
    std::vector<std::string> menuTitles(PageContainer&) override { return {}; }
    std::shared_ptr<View> menuItemAtIndex(PageContainer&, int) override { return nullptr; }
    std::shared_ptr<base::Object> pageAtIndex(PageContainer&, int) override { return nullptr; }
    std::shared_ptr<View> viewForPage(PageContainer& container, base::Object& page) override;

    // --- PageContainerDelegate: overriders call the base first -------------------------------
    void pageDidAppear(PageContainer& container, base::Object& page, int index) override;
    void pageDidDisappear(PageContainer& container, base::Object& page, int index) override;
    void pageViewAdded(PageContainer& container, base::Object& page, int index) override;
    void pageViewRemoved(PageContainer& container, base::Object& page, int index) override;

    // Only the current page follows the screen's own appearance.
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;

private:
    bool onScreen() const;
    std::shared_ptr<PageContainer> m_container;
};

} // namespace ui
