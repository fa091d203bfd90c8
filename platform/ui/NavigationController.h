#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

namespace ui {

class NavigationController;
class PanGestureRecognizer;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void navigationControllerWillShow(NavigationController&, ViewController&, bool /*animated*/) { }
    virtual void navigationControllerDidShow(NavigationController&, ViewController&, bool /*animated*/) { }
};

// A stack of controllers with a navigation bar: the top one's view fills the content
// area (below the bar unless its layout extends under it). Push, pop and their
// variants are virtual so the app's subclass can add its own transitions; a push or pop
// while another is animating completes the earlier one first. A pan from the left edge
// pops interactively; the app may turn it off and drive its own.
class NavigationController : public ViewController {
public:
    using ControllerList = std::vector<std::shared_ptr<ViewController>>;

    NavigationController();
    explicit NavigationController(const std::shared_ptr<ViewController>& root);
    ~NavigationController() override;

    const ControllerList& viewControllers() const { return m_stack; }
    virtual void setViewControllers(ControllerList controllers, bool animated = false);
    std::shared_ptr<ViewController> topViewController() const { return m_stack.empty() ? nullptr : m_stack.back(); }
    // What shows: a controller presented over the top one, else the top one.
    std::shared_ptr<ViewController> visibleViewController() const;

    virtual void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    // The controller taken off, or null when only the root is left.
    virtual std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    // The controllers taken off (none when the controller is not in the stack).
    virtual ControllerList popToViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    virtual ControllerList popToRootViewControllerAnimated(bool animated);

    std::shared_ptr<NavigationBar> navigationBar();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    // Enabled by default: a drag from the left edge pops the top controller.
    std::shared_ptr<PanGestureRecognizer> interactivePopGestureRecognizer();

    void setDelegate(std::weak_ptr<NavigationControllerDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<NavigationControllerDelegate> delegate() const { return m_delegate.lock(); }

    // A push or pop is animating.
    bool isTransitioning() const { return m_pendingFinish != nullptr || m_interactive; }
    // Completes an animating push or pop at once.
    void finishTransition();

    static constexpr double kTransitionDuration = 0.35;
    static constexpr double kHideShowBarDuration = 0.2;
    // How close to the left edge an interactive pop has to start.
    static constexpr double kEdgeWidth = 20;

    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;
    ViewController* childViewControllerForStatusBarStyle() const override;

    // Lays the bar and the top controller's view out.
    void layoutContent();
    // Where a controller's view goes (bars it does not extend under are left out).
    Rect contentFrameFor(const ViewController& controller) const;

private:
    class ContainerView;
    class EdgePanDelegate;
    enum class Kind { Push, Pop, Set };
    void changeStack(ControllerList stack, bool animated, Kind kind);
    void adopt(const std::shared_ptr<ViewController>& controller);
    void release(const std::shared_ptr<ViewController>& controller);
    void syncBarItems();
    double barTop() const;
    void handleEdgePan(GestureRecognizer& recognizer);
    void endInteractivePop(bool complete);

    ControllerList m_stack;
    std::shared_ptr<NavigationBar> m_bar;
    bool m_barHidden = false;
    bool m_barNeedsSetup = false;
    std::shared_ptr<PanGestureRecognizer> m_edgePan;
    std::shared_ptr<EdgePanDelegate> m_edgePanDelegate;
    std::weak_ptr<NavigationControllerDelegate> m_delegate;
    std::function<void()> m_pendingFinish;
    uint64_t m_token = 0;
    bool m_interactive = false;
    std::shared_ptr<ViewController> m_interactiveFrom;
    std::shared_ptr<ViewController> m_interactiveTo;
};

} // namespace ui
