/*
 * Keeps a stack of child view controllers under a navigation bar and moves between them. Setting,
 * pushing and popping all go through changeStack. changeStack cleans the new list, adopts and
 * detaches children, syncs the bar's items, and then either settles at once or inserts the new
 * view, begins the appearance calls, animates and stores a finish closure. m_pendingFinish and
 * m_token let only the latest transition finish, and each new change first completes any pending
 * one. The container view calls layoutContent on each layout pass to frame the bar and the top
 * view. The edge pan drives an interactive pop, which endInteractivePop either completes through
 * changeStack or rolls back.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

namespace ui {

namespace {
// Share of the width the covered screen moves during a push or pop.
constexpr double kParallax = 0.3;
// A released interactive pop completes past half the width or at this speed.
constexpr double kCompletionVelocity = 500;
} // namespace

// The navigation controller's view: lays the bar and the top view out on every pass.
class NavigationController::ContainerView : public View {
public:
    using View::View;
    std::weak_ptr<base::Object> owner;
    void layoutSubviews() override
    {
        View::layoutSubviews();
        if (auto c = std::static_pointer_cast<NavigationController>(owner.lock()))
            c->layoutContent();
    }
};

// Lets the edge pan begin only from the left edge, moving right, with a screen to go back to.
class NavigationController::EdgePanDelegate : public GestureRecognizerDelegate {
public:
    std::weak_ptr<base::Object> owner;
    bool gestureRecognizerShouldBegin(GestureRecognizer& g) override
    {
        auto nav = std::static_pointer_cast<NavigationController>(owner.lock());
        // The pan is refused with nothing to go back to, during a transition, or before the view
        // loads.
        if (!nav || nav->m_stack.size() < 2 || nav->isTransitioning() || !nav->isViewLoaded())
            return false;
        auto& pan = static_cast<PanGestureRecognizer&>(g);
        auto v = nav->viewIfLoaded();
        // The start point must lie within kEdgeWidth of the container's left edge. The movement
        // must then be rightward and more horizontal than vertical: a translation of (12, 5)
        // begins the pop, but (12, 15) does not.
        Point start = v->convertPointFrom(pan.startLocationInWindow(), nullptr);
        if (start.x > kEdgeWidth)
            return false;
        Point t = pan.translationInView(v.get());
        return t.x > 0 && std::fabs(t.x) > std::fabs(t.y);
    }
};

NavigationController::NavigationController() = default;

NavigationController::NavigationController(const std::shared_ptr<ViewController>& root)
{
    if (!root)
        return;
    // The root is adopted directly here. m_parent is set between the will-move and did-move calls,
    // as adopt and changeStack also do.
    m_stack.push_back(root);
    if (root->m_parent)
        root->removeFromParentViewController();
    root->willMoveToParentViewController(this);
    m_children.push_back(root);
    root->m_parent = this;
    root->didMoveToParentViewController(this);
}

NavigationController::~NavigationController()
{
    for (auto& c : m_stack) {
        // Stack entries that still point here are cleared, so none of them keeps a parent pointer
        // to this controller after it is destroyed.
        if (c && c->m_parent == this) {
            c->m_parent = nullptr;
        }
    }
}

std::shared_ptr<NavigationBar> NavigationController::navigationBar()
{
    // The bar is made lazily and takes the current hidden flag.
    if (!m_bar) {
        m_bar = std::make_shared<NavigationBar>();
        m_bar->setHidden(m_barHidden);
        m_barNeedsSetup = true;
    }
    if (m_barNeedsSetup) {
        // the back handler needs the controller shared
        if (auto me = weak_from_this().lock()) {
            std::weak_ptr<base::Object> weak = me;
            m_bar->setBackHandler([weak, this] {
                auto keep = weak.lock();
                if (!keep)
                    return false;
                popViewControllerAnimated(true);
                return true;
            });
            m_barNeedsSetup = false;
            syncBarItems();
        }
    }
    return m_bar;
}

std::shared_ptr<PanGestureRecognizer> NavigationController::interactivePopGestureRecognizer()
{
    // The recognizer is made once. Its delegate decides whether it may begin, and its weak-guarded
    // target drives handleEdgePan.
    if (!m_edgePan) {
        m_edgePan = std::make_shared<PanGestureRecognizer>();
        m_edgePanDelegate = std::make_shared<EdgePanDelegate>();
        m_edgePanDelegate->owner = weak_from_this();
        m_edgePan->setDelegate(m_edgePanDelegate);
        std::weak_ptr<base::Object> weak = weak_from_this();
        m_edgePan->addTarget([weak, this](GestureRecognizer& g) {
            if (!weak.expired())
                handleEdgePan(g);
        });
    }
    return m_edgePan;
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const
{
    // A presented controller is what is visible, ahead of the top of the stack.
    if (auto p = presentedViewController())
        return p;
    return topViewController();
}

void NavigationController::adopt(const std::shared_ptr<ViewController>& c)
{
    // A child of another parent is detached first. Listing it again does not duplicate it in
    // m_children. Its did-move call is sent later by changeStack.
    if (c->m_parent && c->m_parent != this)
        c->removeFromParentViewController();
    c->willMoveToParentViewController(this);
    if (std::find(m_children.begin(), m_children.end(), c) == m_children.end())
        m_children.push_back(c);
    c->m_parent = this;
}

void NavigationController::release(const std::shared_ptr<ViewController>& c)
{
    // Only this controller's own children are let go. Their will-move to nullptr was already sent
    // by changeStack.
    if (c->m_parent != this)
        return;
    m_children.erase(std::remove(m_children.begin(), m_children.end(), c), m_children.end());
    c->m_parent = nullptr;
    c->setMovingFromParent(false);
    c->didMoveToParentViewController(nullptr);
}

void NavigationController::syncBarItems()
{
    if (!m_bar)
        return;
    NavigationBar::ItemList items;
    // The bar gets one navigation item per stack entry, in order, so the bar's top item is always
    // the stack's top.
    for (auto& c : m_stack)
        items.push_back(c->navigationItem());
    m_bar->setItems(std::move(items));
}

void NavigationController::setViewControllers(ControllerList controllers, bool animated)
{
    changeStack(std::move(controllers), animated, Kind::Set);
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated)
{
    if (!controller)
        return;
    // Pushing a controller already on the stack, or this controller itself, is refused with a
    // warning.
    if (std::find(m_stack.begin(), m_stack.end(), controller) != m_stack.end() || controller.get() == this) {
        base::logWarning("ui: pushing a controller that is already on the stack");
        return;
    }
    auto stack = m_stack;
    stack.push_back(controller);
    changeStack(std::move(stack), animated, Kind::Push);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated)
{
    // A pending transition is finished first, so the stack read here is settled.
    finishTransition();
    if (m_stack.size() < 2)
        return nullptr;
    auto top = m_stack.back();
    auto stack = m_stack;
    stack.pop_back();
    changeStack(std::move(stack), animated, Kind::Pop);
    return top;
}

NavigationController::ControllerList NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& controller, bool animated)
{
    finishTransition();
    auto it = std::find(m_stack.begin(), m_stack.end(), controller);
    // A controller not on the stack, or one already on top, removes nothing and returns an empty
    // list.
    if (it == m_stack.end() || it + 1 == m_stack.end())
        return {};
    ControllerList removed(it + 1, m_stack.end());
    ControllerList stack(m_stack.begin(), it + 1);
    changeStack(std::move(stack), animated, Kind::Pop);
    return removed;
}

NavigationController::ControllerList NavigationController::popToRootViewControllerAnimated(bool animated)
{
    finishTransition();
    if (m_stack.size() < 2)
        return {};
    return popToViewController(m_stack.front(), animated);
}

void NavigationController::finishTransition()
{
    if (m_pendingFinish) {
        // The closure is moved out and the member cleared before the call, so a call made from
        // inside the closure does not run it twice.
        auto finish = std::move(m_pendingFinish);
        m_pendingFinish = nullptr;
        finish();
    }
}

void NavigationController::changeStack(ControllerList stack, bool animated, Kind kind)
{
    auto keep = std::static_pointer_cast<NavigationController>(weak_from_this().lock());
    if (!keep)
        return; // only a shared controller keeps a stack
    // Only a shared controller reaches this point. An interactive pop is rolled back and any
    // pending transition finished before the stack changes. The bar is made if it is missing.
    if (m_interactive)
        endInteractivePop(false);
    finishTransition();
    navigationBar();

    // no nulls, no repeats
    ControllerList clean;
    // Nulls, this controller and repeats are dropped, and first places are kept: [A, null, B, A]
    // becomes [A, B].
    for (auto& c : stack) {
        if (c && c.get() != this && std::find(clean.begin(), clean.end(), c) == clean.end())
            clean.push_back(c);
    }
    auto oldTop = topViewController();
    ControllerList oldStack = m_stack;
    ControllerList added, removed;
    // Newcomers get their will-move now. Entries leaving the old stack get their will-move to
    // nullptr now. The matching did-move calls come when the change settles.
    for (auto& c : clean) {
        if (c->m_parent != this) {
            adopt(c);
            added.push_back(c);
        }
    }
    for (auto& c : oldStack) {
        if (std::find(clean.begin(), clean.end(), c) == clean.end()) {
            removed.push_back(c);
            c->willMoveToParentViewController(nullptr);
        }
    }
    m_stack = std::move(clean);
    auto newTop = topViewController();
    syncBarItems();
    if (auto tab = tabBarController())
        tab->updateTabBarVisibility();

    auto container = viewIfLoaded();
    // With no view loaded, or with the same top, nothing moves, so the change settles at once.
    if (!container || newTop == oldTop) {
        for (auto& c : removed) {
            if (auto v = c->viewIfLoaded(); v && container && v->superviewPtr() == container.get())
                v->removeFromSuperview();
            release(c);
        }
        for (auto& c : added)
            c->didMoveToParentViewController(this);
        if (container)
            layoutContent();
        return;
    }

    AppearanceState state = appearanceState();
    // Appearance calls are made only while this controller is appearing or has appeared. Animation
    // also needs it fully appeared, both tops present and animation requested.
    bool calls = state == AppearanceState::Appeared || state == AppearanceState::Appearing;
    bool anim = animated && state == AppearanceState::Appeared && oldTop && newTop;
    // A pop is decided by whether the old top left the stack, not by kind. Setting a stack that
    // drops the top therefore animates as a pop.
    bool isPop = oldTop && std::find(removed.begin(), removed.end(), oldTop) != removed.end();
    if (auto d = delegate(); d && newTop)
        d->navigationControllerWillShow(*this, *newTop, anim);
    if (newTop && std::find(added.begin(), added.end(), newTop) != added.end())
        newTop->setMovingToParent(true);
    if (isPop)
        oldTop->setMovingFromParent(true);
    // the new view loads before anyone is told (its viewDidLoad comes first)
    std::shared_ptr<View> newView = newTop ? newTop->view() : nullptr;
    if (calls) {
        if (oldTop)
            oldTop->beginAppearanceTransition(false, anim);
        if (newTop)
            newTop->beginAppearanceTransition(true, anim);
    }
    auto oldView = oldTop ? oldTop->viewIfLoaded() : nullptr;
    bool oldShown = oldView && oldView->superviewPtr() == container.get();
    layoutContent();
    Rect newFrame = newTop ? contentFrameFor(*newTop) : Rect();
    if (newView) {
        // A pop slides the old view off over the new one, so the new view goes below. A push goes
        // above. With no old view shown, the new view goes just below the bar.
        if (oldShown && kind == Kind::Pop)
            container->insertSubviewBelow(newView, oldView);
        else if (oldShown)
            container->insertSubviewAbove(newView, oldView);
        else
            container->insertSubviewBelow(newView, m_bar);
        newView->setFrame(newFrame);
    }

    // The token marks this transition. A later change bumps it, and this closure and its timer
    // then do nothing.
    uint64_t token = ++m_token;
    std::weak_ptr<NavigationController> weak = keep;
    // The closure holds the old and new tops, the old view and the changed controllers until it
    // runs or is dropped.
    m_pendingFinish = [weak, token, oldTop, newTop, oldView, removed, added, calls, anim] {
        auto nav = weak.lock();
        if (!nav || nav->m_token != token)
            return;
        nav->m_pendingFinish = nullptr;
        auto container = nav->viewIfLoaded();
        if (oldView && oldView->superviewPtr() == container.get())
            oldView->removeFromSuperview();
        if (calls) {
            if (oldTop)
                oldTop->endAppearanceTransition();
            // while the controller itself still appears, its own end tells the new top
            if (newTop && nav->appearanceState() == AppearanceState::Appeared)
                newTop->endAppearanceTransition();
        }
        if (oldTop)
            oldTop->setMovingFromParent(false);
        if (newTop)
            newTop->setMovingToParent(false);
        // Views of removed controllers are taken out and the controllers released. Did-move goes
        // only to newcomers still parented here, since a later change may already have taken them.
        for (auto& c : removed) {
            if (auto v = c->viewIfLoaded(); v && container && v->superviewPtr() == container.get())
                v->removeFromSuperview();
            nav->release(c);
        }
        for (auto& c : added) {
            if (c->m_parent == nav.get())
                c->didMoveToParentViewController(nav.get());
        }
        // layoutContent skips the top view during a transition, so its final frame is set here.
        if (newTop && newTop->viewIfLoaded())
            newTop->viewIfLoaded()->setFrame(nav->contentFrameFor(*newTop));
        if (auto d = nav->delegate(); d && newTop)
            d->navigationControllerDidShow(*nav, *newTop, anim);
    };
    // Without animation, the closure runs at once and the change is complete when this returns.
    if (!anim) {
        finishTransition();
        return;
    }
    double w = container->bounds().width();
    if (isPop) {
        // With w 375, a pop starts the new view 112.5 points to the left and slides the old view
        // 375 points right. A push starts the new view at +375 and moves the old one to -112.5.
        newView->setFrame(newFrame.offsetBy(-w * kParallax, 0));
        View::animate(kTransitionDuration, [&] {
            newView->setFrame(newFrame);
            if (oldView)
                oldView->setFrame(oldView->frame().offsetBy(w, 0));
        });
    } else {
        newView->setFrame(newFrame.offsetBy(w, 0));
        View::animate(kTransitionDuration, [&] {
            newView->setFrame(newFrame);
            if (oldView)
                oldView->setFrame(oldView->frame().offsetBy(-w * kParallax, 0));
        });
    }
    // If another change runs first, it finishes this transition itself, and the token check makes
    // the timer a no-op.
    base::RunLoop::main().schedule(kTransitionDuration, [weak, token] {
        if (auto nav = weak.lock(); nav && nav->m_token == token)
            nav->finishTransition();
    });
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    // Setting the same value does nothing.
    if (hidden == m_barHidden)
        return;
    m_barHidden = hidden;
    auto bar = navigationBar();
    auto v = viewIfLoaded();
    if (!v) {
        bar->setHidden(hidden);
        return;
    }
    // A shown bar is unhidden before the animation so it is seen sliding in. A hidden bar is
    // hidden only in the completion, and only if it is still meant to be hidden.
    if (!hidden)
        bar->setHidden(false);
    if (!animated || appearanceState() != AppearanceState::Appeared) {
        bar->setHidden(hidden);
        layoutContent();
        return;
    }
    std::weak_ptr<base::Object> weak = weak_from_this();
    View::animate(
        kHideShowBarDuration, [&] { layoutContent(); },
        [weak, this](bool) {
            if (!weak.expired() && m_barHidden)
                m_bar->setHidden(true);
        });
}

double NavigationController::barTop() const
{
    auto v = viewIfLoaded();
    Window* w = v ? v->window() : nullptr;
    // Without a window, 20 is assumed. A hidden status bar leaves 0. Otherwise the bar starts
    // below whatever part of the status bar overlaps the container: height 20 with the container
    // at window y 0 gives 20, and at y 64 gives 0.
    if (!w)
        return 20;
    if (w->statusBarHidden())
        return 0;
    Point o = v->convertPointTo({0, 0}, nullptr);
    return std::max(0.0, w->statusBarHeight() - o.y);
}

Rect NavigationController::contentFrameFor(const ViewController& c) const
{
    auto v = viewIfLoaded();
    Rect b = v ? v->bounds() : Screen::main().bounds();
    double top = 0, bottom = b.height();
    if (!m_barHidden && m_bar) {
        // Content starts below the bar unless it extends under the top edge and the bar is
        // translucent, or the controller includes opaque bars. For example, a bar top of 20 puts
        // content at 64.
        bool under = (c.edgesForExtendedLayout() & RectEdgeTop)
            && (m_bar->isTranslucent() || c.extendedLayoutIncludesOpaqueBars());
        if (!under)
            top = barTop() + NavigationBar::kHeight;
    }
    if (auto tab = tabBarController(); tab && v) {
        // A tab bar's overlap at the bottom is taken off by the same rule.
        double overlap = tab->bottomBarOverlap(*v);
        if (overlap > 0) {
            bool under = (c.edgesForExtendedLayout() & RectEdgeBottom)
                && (tab->tabBar()->isTranslucent() || c.extendedLayoutIncludesOpaqueBars());
            if (!under)
                bottom -= overlap;
        }
    }
    // The height never goes below zero.
    return Rect(b.x(), b.y() + top, b.width(), std::max(0.0, bottom - top));
}

void NavigationController::layoutContent()
{
    auto v = viewIfLoaded();
    if (!v || !m_bar)
        return;
    double w = v->bounds().width();
    double top = barTop();
    // A hidden bar is placed just above the top edge. An animated hide or show therefore slides it
    // between that frame and its shown frame.
    if (m_barHidden)
        m_bar->setFrame(Rect(0, -NavigationBar::kHeight, w, NavigationBar::kHeight));
    else
        m_bar->setFrame(Rect(0, top, w, NavigationBar::kHeight));
    if (m_pendingFinish || m_interactive)
        return; // the moving views keep their frames until the transition ends
    if (auto t = topViewController(); t && t->viewIfLoaded() && t->viewIfLoaded()->superviewPtr() == v.get())
        t->viewIfLoaded()->setFrame(contentFrameFor(*t));
}

void NavigationController::loadView()
{
    auto v = std::make_shared<ContainerView>(Screen::main().bounds());
    v->owner = weak_from_this();
    v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    // Clipping keeps views that slide past the edges during transitions from drawing outside the
    // container.
    v->setClipsToBounds(true);
    setView(v);
    auto bar = navigationBar();
    v->addSubview(bar);
    // The top view goes below the bar so the bar draws over content laid out under it.
    if (auto top = topViewController())
        v->insertSubviewBelow(top->view(), bar);
    v->addGestureRecognizer(interactivePopGestureRecognizer());
    layoutContent();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearance() const
{
    // Only the top controller gets appearance calls forwarded.
    if (auto t = topViewController())
        return {t};
    return {};
}

ViewController* NavigationController::childViewControllerForStatusBarStyle() const
{
    return topViewController().get();
}

void NavigationController::handleEdgePan(GestureRecognizer& g)
{
    auto keep = weak_from_this().lock();
    auto& pan = static_cast<PanGestureRecognizer&>(g);
    auto v = viewIfLoaded();
    if (!v)
        return;
    double w = v->bounds().width();
    auto s = g.state();
    if (s == GestureRecognizerState::Began) {
        // A pan that begins while nothing can be popped, or during a transition, is ignored for
        // its whole run, because m_interactive stays false.
        if (m_stack.size() < 2 || isTransitioning())
            return;
        m_interactive = true;
        m_interactiveFrom = m_stack.back();
        m_interactiveTo = m_stack[m_stack.size() - 2];
        m_interactiveFrom->setMovingFromParent(true);
        auto toView = m_interactiveTo->view();
        auto fromView = m_interactiveFrom->view();
        // The target view goes below the leaving view, or below the bar if the leaving view is not
        // shown.
        if (fromView->superviewPtr() == v.get())
            v->insertSubviewBelow(toView, fromView);
        else
            v->insertSubviewBelow(toView, m_bar);
        if (appearanceState() == AppearanceState::Appeared) {
            m_interactiveFrom->beginAppearanceTransition(false, true);
            m_interactiveTo->beginAppearanceTransition(true, true);
        }
    }
    if (!m_interactive)
        return;
    if (s == GestureRecognizerState::Began || s == GestureRecognizerState::Changed) {
        // The leaving view follows the finger, clamped to [0, w]. The target moves from -0.3w
        // toward 0: with w 375 and tx 150, it sits at -67.5.
        double tx = std::clamp(pan.translationInView(v.get()).x, 0.0, w);
        m_interactiveFrom->view()->setFrame(contentFrameFor(*m_interactiveFrom).offsetBy(tx, 0));
        m_interactiveTo->view()->setFrame(contentFrameFor(*m_interactiveTo).offsetBy(-kParallax * (w - tx), 0));
    } else if (s == GestureRecognizerState::Ended) {
        double tx = pan.translationInView(v.get()).x;
        double vx = pan.velocityInView(v.get()).x;
        // Release completes the pop past half the width or faster than 500 rightward. A cancelled
        // or failed pan rolls back.
        endInteractivePop(tx > w / 2 || vx > kCompletionVelocity);
    } else {
        endInteractivePop(false);
    }
}

void NavigationController::endInteractivePop(bool complete)
{
    if (!m_interactive)
        return;
    auto keep = weak_from_this().lock();
    m_interactive = false;
    auto from = std::move(m_interactiveFrom);
    auto to = std::move(m_interactiveTo);
    m_interactiveFrom.reset();
    m_interactiveTo.reset();
    // The pop completes only if the leaving controller is still the top.
    if (complete && topViewController() == from) {
        // the appearance calls begun by the pan are completed by the pop
        auto stack = m_stack;
        stack.pop_back();
        changeStack(std::move(stack), false, Kind::Pop);
        return;
    }
    // A rollback begins the reverse transitions and then ends them at once. The target has begun
    // appearing and then disappears, and the leaving controller has begun disappearing and then
    // appears again.
    bool calls = appearanceState() == AppearanceState::Appeared;
    if (calls) {
        to->beginAppearanceTransition(false, true);
        from->beginAppearanceTransition(true, true);
    }
    auto v = viewIfLoaded();
    if (auto tv = to->viewIfLoaded(); tv && v && tv->superviewPtr() == v.get())
        tv->removeFromSuperview();
    if (auto fv = from->viewIfLoaded())
        fv->setFrame(contentFrameFor(*from));
    if (calls) {
        to->endAppearanceTransition();
        from->endAppearanceTransition();
    }
    from->setMovingFromParent(false);
}

} // namespace ui
