#pragma once

#include <memory>
#include <vector>

#include "platform/ui/TabBar.h"
#include "platform/ui/ViewController.h"

namespace ui {

class TabBarController;

// Asked and told about selections the user makes on the tab bar (never about
// selections made from code).
class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool tabBarControllerShouldSelect(TabBarController&, ViewController&) { return true; }
    virtual void tabBarControllerDidSelect(TabBarController&, ViewController&) { }
};

// Controllers behind the tabs of a tab bar: the selected one's view fills the content
// area (under the bar when its layout extends there), the others wait off screen.
class TabBarController : public ViewController {
public:
    TabBarController();
    ~TabBarController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return m_controllers; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);

    // -1 when there are no controllers. Selecting from code does not ask or tell the delegate.
    long selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(long index);
    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const std::shared_ptr<ViewController>& controller);

    std::shared_ptr<TabBar> tabBar();

    void setDelegate(std::weak_ptr<TabBarControllerDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<TabBarControllerDelegate> delegate() const { return m_delegate.lock(); }

    // What a tap on a tab does: asks the delegate, selects (a tap on the selected tab
    // takes its navigation controller back to the root), then tells the delegate.
    void userSelected(size_t index);

    // How far the tab bar covers a view of the content area from below (0 when hidden).
    double bottomBarOverlap(const View& view) const;
    // Shows or hides the bar for the selected controller (hidden by code, or a pushed
    // screen that hides the bottom bar) and lays the content out again.
    void updateTabBarVisibility();
    void tabBarItemsChanged();
    bool isTabBarShown() const;

    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;
    ViewController* childViewControllerForStatusBarStyle() const override;
    bool shouldAutorotate() const override;
    unsigned supportedInterfaceOrientations() const override;

    // Lays the tab bar and the selected controller's view out.
    void layoutContent();

private:
    class ContainerView;
    void showSelected(const std::shared_ptr<ViewController>& old, bool appear);
    Rect contentFrameFor(const ViewController& controller) const;
    void applyBarHidden();

    std::vector<std::shared_ptr<ViewController>> m_controllers;
    long m_selectedIndex = -1;
    std::shared_ptr<TabBar> m_tabBar;
    std::weak_ptr<TabBarControllerDelegate> m_delegate;
    bool m_barHiddenForPush = false;
    bool m_userHidden = false;
    bool m_applyingHidden = false;
};

} // namespace ui
