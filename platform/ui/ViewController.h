#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Orientation.h"
#include "platform/ui/Responder.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

class NavigationController;
class NavigationItem;
class TabBarController;
class TabBarItem;

// Bars a controller's view may extend under (bit values as on the phone).
enum RectEdge : unsigned {
    RectEdgeNone = 0,
    RectEdgeTop = 1u << 0,
    RectEdgeLeft = 1u << 1,
    RectEdgeBottom = 1u << 2,
    RectEdgeRight = 1u << 3,
    RectEdgeAll = 15,
};

enum class ModalPresentationStyle {
    FullScreen,
    PageSheet,
    FormSheet,
    CurrentContext,
    Custom,
    OverFullScreen,
    OverCurrentContext,
};

enum class ModalTransitionStyle { CoverVertical, FlipHorizontal, CrossDissolve, PartialCurl };

// Where a controller stands in its appearance cycle.
enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

// A screen: owns a root view made on first access (loadView, then viewDidLoad), is told
// when it will and did appear and disappear (pushes, pops, tab switches, presentations,
// window root changes), holds child controllers, a navigation item and a tab bar item,
// presents and dismisses other controllers, and answers orientation and status-bar
// questions. Always held by std::shared_ptr.
class ViewController : public Responder {
public:
    ViewController();
    ~ViewController() override;

    template <class T = ViewController, class... Args> static std::shared_ptr<T> make(Args&&... args)
    {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }

    // --- the view ---------------------------------------------------------------------
    // Loads the view when it is not loaded yet (loadView, then viewDidLoad).
    std::shared_ptr<View> view();
    std::shared_ptr<View> viewIfLoaded() const { return m_view; }
    bool isViewLoaded() const { return m_view != nullptr; }
    // Replaces the view (null unloads it).
    void setView(std::shared_ptr<View> view);
    void loadViewIfNeeded() { view(); }

    // Makes the view; the default is a plain view of the screen's size that follows its
    // superview's size. Overriders call setView().
    virtual void loadView();
    virtual void viewDidLoad() { }
    virtual void viewWillAppear(bool /*animated*/) { }
    virtual void viewDidAppear(bool /*animated*/) { }
    virtual void viewWillDisappear(bool /*animated*/) { }
    virtual void viewDidDisappear(bool /*animated*/) { }
    // Around the layout of the view (called by the view's layout pass).
    virtual void viewWillLayoutSubviews() { }
    virtual void viewDidLayoutSubviews() { }
    virtual void didReceiveMemoryWarning() { }
    // The view's size is about to change (rotation).
    virtual void viewWillTransitionToSize(Size size);

    AppearanceState appearanceState() const { return m_appearance; }
    bool isViewVisible() const { return m_appearance == AppearanceState::Appeared; }
    // Drive the appearance calls by hand (containers and custom transitions); a call that
    // would repeat the current state does nothing.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();

    // --- title and bar items ----------------------------------------------------------
    const std::string& title() const { return m_title; }
    // Also the navigation item's and the tab bar item's title.
    void setTitle(const std::string& title);
    std::shared_ptr<NavigationItem> navigationItem();
    std::shared_ptr<TabBarItem> tabBarItem();
    void setTabBarItem(std::shared_ptr<TabBarItem> item);
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }
    unsigned edgesForExtendedLayout() const { return m_edgesForExtendedLayout; }
    void setEdgesForExtendedLayout(unsigned edges);
    bool extendedLayoutIncludesOpaqueBars() const { return m_extendedLayoutIncludesOpaqueBars; }
    void setExtendedLayoutIncludesOpaqueBars(bool includes) { m_extendedLayoutIncludesOpaqueBars = includes; }

    // --- containment ------------------------------------------------------------------
    ViewController* parentViewController() const { return m_parent; }
    std::shared_ptr<ViewController> parent() const;
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return m_children; }
    // The view of a child is added by the caller; didMoveToParentViewController is the
    // caller's to send when it is in place.
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* parent);
    virtual void didMoveToParentViewController(ViewController* parent);
    // The nearest navigation or tab bar controller among the ancestors.
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;
    // True during the appearance calls of a push (moving to) or pop (moving from).
    bool isMovingToParentViewController() const { return m_movingToParent; }
    bool isMovingFromParentViewController() const { return m_movingFromParent; }

    // --- presentation -----------------------------------------------------------------
    // Shows vc over the screen (the presentation belongs to the outermost controller of
    // this one's family); completion runs once vc has appeared. A controller that is
    // already presenting refuses (a warning is logged, completion is not called).
    void presentViewController(const std::shared_ptr<ViewController>& vc, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this controller (or its family) presents, or this controller itself
    // when it was presented. Completion runs after the presenting one has appeared again
    // (at once when there is nothing to dismiss).
    void dismissViewController(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;
    bool isBeingPresented() const { return m_beingPresented; }
    bool isBeingDismissed() const { return m_beingDismissed; }
    ModalPresentationStyle modalPresentationStyle() const { return m_presentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_presentationStyle = style; }
    ModalTransitionStyle modalTransitionStyle() const { return m_transitionStyle; }
    void setModalTransitionStyle(ModalTransitionStyle style) { m_transitionStyle = style; }
    // Length of an animated presentation or dismissal.
    static constexpr double kPresentationDuration = 0.4;

    // --- orientation and status bar ---------------------------------------------------
    virtual bool shouldAutorotate() const { return true; }
    virtual unsigned supportedInterfaceOrientations() const { return InterfaceOrientationMaskAllButUpsideDown; }
    virtual InterfaceOrientation preferredInterfaceOrientationForPresentation() const;
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    virtual bool prefersStatusBarHidden() const { return false; }
    // Which child decides the status bar (containers answer their front child).
    virtual ViewController* childViewControllerForStatusBarStyle() const { return nullptr; }
    // Applies the front controller's status-bar answers to the window when status-bar
    // appearance is per controller.
    void setNeedsStatusBarAppearanceUpdate();
    // Off by default: the app sets the status bar globally through its window.
    static void setControllerBasedStatusBarAppearance(bool on);
    static bool controllerBasedStatusBarAppearance();

    // --- responder ----------------------------------------------------------------------
    Responder* nextResponder() const override;

    // --- used by containers -----------------------------------------------------------
    // The children that receive this controller's appearance calls (by default the
    // children whose views lie inside this view).
    virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const;
    // The controller in front: follows presentations and containers' front children.
    static std::shared_ptr<ViewController> frontController(const std::shared_ptr<ViewController>& root);
    // The window that shows this controller's view (or its presenter's).
    Window* viewWindow() const;
    void setMovingToParent(bool moving) { m_movingToParent = moving; }
    void setMovingFromParent(bool moving) { m_movingFromParent = moving; }
    // Lays the view of a presented controller over the window again (rotation).
    void layoutPresentedViews();
    // Completes a presentation or dismissal in flight at once (its completion runs).
    void finishPendingTransition();

protected:
    // Containers that keep children without the appearance forwarding of the base.
    void setParentDirect(ViewController* parent) { m_parent = parent; }

private:
    friend class NavigationController;
    friend class TabBarController;
    class ControllerRootView;
    std::shared_ptr<ViewController> presentationHost();

    std::shared_ptr<View> m_view;
    bool m_loading = false;
    std::string m_title;
    std::shared_ptr<NavigationItem> m_navigationItem;
    std::shared_ptr<TabBarItem> m_tabBarItem;
    bool m_hidesBottomBarWhenPushed = false;
    unsigned m_edgesForExtendedLayout = RectEdgeAll;
    bool m_extendedLayoutIncludesOpaqueBars = false;
    AppearanceState m_appearance = AppearanceState::Disappeared;
    bool m_appearanceAnimated = false;

    ViewController* m_parent = nullptr;
    std::vector<std::shared_ptr<ViewController>> m_children;
    bool m_movingToParent = false;
    bool m_movingFromParent = false;

    std::shared_ptr<ViewController> m_presented;
    std::weak_ptr<ViewController> m_presenting;
    bool m_beingPresented = false;
    bool m_beingDismissed = false;
    ModalPresentationStyle m_presentationStyle = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle m_transitionStyle = ModalTransitionStyle::CoverVertical;
    // the presentation or dismissal in flight, and a token against late timers
    std::function<void()> m_pendingFinish;
    uint64_t m_transitionToken = 0;
};

} // namespace ui
