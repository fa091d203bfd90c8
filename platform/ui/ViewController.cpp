/*
 * Loads a controller's root view lazily and moves it through its appearance states, forwarding
 * each step to child controllers whose views sit inside its view. Children hold a raw pointer to
 * their parent, which the parent's destructor clears. Presentation and dismissal always act on the
 * presentation host, the controller's outermost ancestor. The host keeps one pending finish
 * closure guarded by a token, so a new transition first completes the old one and late timers do
 * nothing. Status bar style is read from the front-most presented controller, then from the
 * children it names.
 */
#include "platform/ui/ViewController.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"

namespace ui {

namespace {
// When false, setNeedsStatusBarAppearanceUpdate returns at once and an appeared controller does
// not ask for a status bar update.
bool g_controllerBasedStatusBar = false;

// False for the over-style and custom presentations: the presenter stays visible beneath them, so
// it gets no disappear or appear calls.
bool coversPresenter(ModalPresentationStyle style)
{
    return style != ModalPresentationStyle::OverFullScreen && style != ModalPresentationStyle::OverCurrentContext
        && style != ModalPresentationStyle::Custom;
}
} // namespace

// The view made by the default loadView: tells its controller around its layout.
class ViewController::ControllerRootView : public View {
public:
    using View::View;
    // Wraps the base layout in the controller's will/did hooks; with no owning controller only the
    // base layout runs.
    void layoutSubviews() override
    {
        auto c = std::dynamic_pointer_cast<ViewController>(owningResponder());
        if (c)
            c->viewWillLayoutSubviews();
        View::layoutSubviews();
        if (c)
            c->viewDidLayoutSubviews();
    }
};

ViewController::ViewController() = default;

// Clears the raw parent pointer of each child that still names this controller, so no child keeps
// a pointer to a destroyed parent.
ViewController::~ViewController()
{
    if (m_view)
        m_view->setOwningResponder({});
    for (auto& c : m_children) {
        if (c && c->m_parent == this)
            c->m_parent = nullptr;
    }
}

// --- view -----------------------------------------------------------------------------

std::shared_ptr<View> ViewController::view()
{
    // m_loading makes a call to view() from inside loadView return null instead of recursing. keep
    // holds a strong reference for the whole load. If an override leaves m_view null, the base
    // loadView supplies the default root view before viewDidLoad runs.
    if (!m_view && !m_loading) {
        auto keep = weak_from_this().lock();
        m_loading = true;
        loadView();
        if (!m_view)
            ViewController::loadView();
        m_loading = false;
        viewDidLoad();
    }
    return m_view;
}

// The new view gets this controller as owning responder only when the controller is owned by a
// shared_ptr, because weak_from_this locks to null otherwise.
void ViewController::setView(std::shared_ptr<View> view)
{
    if (view == m_view)
        return;
    if (m_view)
        m_view->setOwningResponder({});
    m_view = std::move(view);
    if (m_view) {
        if (auto me = std::dynamic_pointer_cast<Responder>(weak_from_this().lock()))
            m_view->setOwningResponder(me);
    }
}

void ViewController::loadView()
{
    // Sized to the main screen and flexible in both axes, so it follows whatever superview it is
    // added to.
    auto v = std::make_shared<ControllerRootView>(Screen::main().bounds());
    v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    setView(v);
}

void ViewController::viewWillTransitionToSize(Size)
{
    // Each child is given its own current bounds size, not the size passed in; a child with no
    // loaded view gets a zero size.
    for (auto& c : m_children)
        c->viewWillTransitionToSize(c->m_view ? c->m_view->bounds().size : Size{});
}

// --- appearance -----------------------------------------------------------------------

void ViewController::beginAppearanceTransition(bool isAppearing, bool animated)
{
    // keep prevents the controller from being destroyed by its own callbacks before the children
    // are forwarded.
    auto keep = weak_from_this().lock();
    if (isAppearing) {
        // Repeated begin calls in the same direction are ignored. This lets a host that was never
        // covered skip the appear step on dismissal.
        if (m_appearance == AppearanceState::Appearing || m_appearance == AppearanceState::Appeared)
            return;
        // Loads the view so that viewWillAppear and the children check below see it.
        view();
        m_appearance = AppearanceState::Appearing;
        m_appearanceAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (m_appearance == AppearanceState::Disappearing || m_appearance == AppearanceState::Disappeared)
            return;
        m_appearance = AppearanceState::Disappearing;
        m_appearanceAnimated = animated;
        viewWillDisappear(animated);
    }
    for (auto& c : childrenForAppearance())
        c->beginAppearanceTransition(isAppearing, animated);
}

void ViewController::endAppearanceTransition()
{
    auto keep = weak_from_this().lock();
    // Does nothing unless a transition is under way. Children end after the controller's own
    // did-callback, with the animated flag saved at begin.
    if (m_appearance == AppearanceState::Appearing) {
        m_appearance = AppearanceState::Appeared;
        viewDidAppear(m_appearanceAnimated);
    } else if (m_appearance == AppearanceState::Disappearing) {
        m_appearance = AppearanceState::Disappeared;
        viewDidDisappear(m_appearanceAnimated);
    } else {
        return;
    }
    for (auto& c : childrenForAppearance())
        c->endAppearanceTransition();
    if (g_controllerBasedStatusBar && m_appearance == AppearanceState::Appeared)
        setNeedsStatusBarAppearanceUpdate();
}

std::vector<std::shared_ptr<ViewController>> ViewController::childrenForAppearance() const
{
    std::vector<std::shared_ptr<ViewController>> out;
    // Empty when the view is not loaded. A child whose view is not yet in this view's tree gets no
    // appearance calls.
    if (!m_view)
        return out;
    for (auto& c : m_children) {
        if (c->m_view && c->m_view->isDescendantOf(m_view.get()))
            out.push_back(c);
    }
    return out;
}

// --- title and items ------------------------------------------------------------------

void ViewController::setTitle(const std::string& title)
{
    m_title = title;
    // Both items are created here if missing, so setting a title always makes them.
    navigationItem()->setTitle(title);
    tabBarItem()->setTitle(title);
}

std::shared_ptr<NavigationItem> ViewController::navigationItem()
{
    // Created lazily and seeded with the title at that moment.
    if (!m_navigationItem)
        m_navigationItem = std::make_shared<NavigationItem>(m_title);
    return m_navigationItem;
}

std::shared_ptr<TabBarItem> ViewController::tabBarItem()
{
    if (!m_tabBarItem) {
        m_tabBarItem = std::make_shared<TabBarItem>();
        m_tabBarItem->setTitle(m_title);
    }
    return m_tabBarItem;
}

void ViewController::setTabBarItem(std::shared_ptr<TabBarItem> item)
{
    m_tabBarItem = std::move(item);
    if (auto tab = tabBarController())
        tab->tabBarItemsChanged();
}

void ViewController::setEdgesForExtendedLayout(unsigned edges)
{
    m_edgesForExtendedLayout = edges;
    // The parent's view lays out again because it places this controller's view.
    if (m_parent && m_parent->m_view)
        m_parent->m_view->setNeedsLayout();
}

// --- containment ----------------------------------------------------------------------

std::shared_ptr<ViewController> ViewController::parent() const
{
    // Null when the parent is not owned by a shared_ptr or is already being destroyed.
    return m_parent ? std::static_pointer_cast<ViewController>(m_parent->weak_from_this().lock()) : nullptr;
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child)
{
    // Ignores null, self and an existing child. The loop below refuses any ancestor, which would
    // make a cycle.
    if (!child || child.get() == this || child->m_parent == this)
        return;
    for (ViewController* p = m_parent; p; p = p->m_parent) {
        if (p == child.get())
            return; // an ancestor cannot become a child
    }
    // Reparenting first removes the child from its old parent, which may run its disappearance.
    if (child->m_parent)
        child->removeFromParentViewController();
    // Only the will-move callback runs here; didMoveToParentViewController is left to the caller.
    child->willMoveToParentViewController(this);
    m_children.push_back(child);
    child->m_parent = this;
}

void ViewController::removeFromParentViewController()
{
    if (!m_parent)
        return;
    // The parent's vector may hold the last strong reference, so keep keeps this controller alive
    // through the erase and the callback.
    auto keep = weak_from_this().lock();
    ViewController* parent = m_parent;
    // a child of a plain container disappears with its removal
    if (m_appearance != AppearanceState::Disappeared && !dynamic_cast<NavigationController*>(parent)
        && !dynamic_cast<TabBarController*>(parent)) {
        beginAppearanceTransition(false, false);
        endAppearanceTransition();
    }
    auto& siblings = parent->m_children;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; }),
                   siblings.end());
    m_parent = nullptr;
    didMoveToParentViewController(nullptr);
}

void ViewController::willMoveToParentViewController(ViewController* parent)
{
    // Runs a complete, unanimated disappearance as soon as removal is announced. State then
    // becomes Disappeared, so a later removeFromParentViewController does not repeat it.
    if (!parent && m_parent && m_appearance != AppearanceState::Disappeared
        && !dynamic_cast<NavigationController*>(m_parent) && !dynamic_cast<TabBarController*>(m_parent)) {
        beginAppearanceTransition(false, false);
        endAppearanceTransition();
    }
}

void ViewController::didMoveToParentViewController(ViewController* parent)
{
    // a child put into a shown parent's view appears with it
    if (parent && parent == m_parent && parent->m_appearance == AppearanceState::Appeared
        && m_appearance == AppearanceState::Disappeared && m_view && parent->m_view
        && m_view->isDescendantOf(parent->m_view.get()) && !dynamic_cast<NavigationController*>(parent)
        && !dynamic_cast<TabBarController*>(parent)) {
        // Example: a parent that has appeared adds a disappeared child, puts the child's view
        // inside its own view, then calls didMove with itself; the child appears at once,
        // unanimated.
        beginAppearanceTransition(true, false);
        endAppearanceTransition();
    }
}

std::shared_ptr<NavigationController> ViewController::navigationController() const
{
    // Starts at the parent, so the controller itself never counts even if it is a navigation
    // controller.
    for (auto p = parent(); p; p = p->parent()) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p))
            return nav;
    }
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const
{
    for (auto p = parent(); p; p = p->parent()) {
        if (auto tab = std::dynamic_pointer_cast<TabBarController>(p))
            return tab;
    }
    return nullptr;
}

// --- presentation ---------------------------------------------------------------------

std::shared_ptr<ViewController> ViewController::presentationHost()
{
    // Null when this controller is not owned by a shared_ptr. Presentation links are recorded only
    // on the host.
    auto c = std::static_pointer_cast<ViewController>(weak_from_this().lock());
    while (c && c->parent())
        c = c->parent();
    return c;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const
{
    // Falls back to the ancestors, so a child reports what its container presents.
    if (m_presented)
        return m_presented;
    return m_parent ? m_parent->presentedViewController() : nullptr;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const
{
    if (auto p = m_presenting.lock())
        return p;
    return m_parent ? m_parent->presentingViewController() : nullptr;
}

Window* ViewController::viewWindow() const
{
    // Falls back to the own view's window, then the parent's, then the presenter's.
    if (m_view) {
        if (Window* w = m_view->window())
            return w;
    }
    if (m_parent)
        return m_parent->viewWindow();
    if (auto p = m_presenting.lock())
        return p->viewWindow();
    return nullptr;
}

InterfaceOrientation ViewController::preferredInterfaceOrientationForPresentation() const
{
    unsigned mask = supportedInterfaceOrientations();
    InterfaceOrientation now = Orientation::shared().statusBarOrientation();
    // Example: the mask holds only LandscapeRight and the status bar is portrait; the loop returns
    // LandscapeRight. An empty mask gives Portrait.
    if (mask & orientationMask(now))
        return now;
    for (auto o : {InterfaceOrientation::Portrait, InterfaceOrientation::LandscapeLeft,
                   InterfaceOrientation::LandscapeRight, InterfaceOrientation::PortraitUpsideDown}) {
        if (mask & orientationMask(o))
            return o;
    }
    return InterfaceOrientation::Portrait;
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& vc, bool animated,
                                           std::function<void()> completion)
{
    if (!vc)
        return;
    auto keep = weak_from_this().lock();
    auto host = presentationHost();
    if (!host)
        return;
    // An unfinished earlier transition completes first, so m_presented reflects its result.
    host->finishPendingTransition();
    if (host->m_presented) {
        base::logWarning("ui: a controller that already presents another cannot present");
        return;
    }
    // Rejects a child, a controller already presented elsewhere, and the host itself.
    if (vc->m_parent || !vc->m_presenting.expired() || vc.get() == host.get()) {
        base::logWarning("ui: a child or an already presented controller cannot be presented");
        return;
    }
    Window* window = host->viewWindow();
    if (!window)
        window = Screen::main().keyWindow().get();
    if (!window) {
        base::logWarning("ui: presenting from a controller that is not in a window");
        return;
    }

    host->m_presented = vc;
    vc->m_presenting = host;
    vc->m_beingPresented = true;
    bool covers = coversPresenter(vc->m_presentationStyle);
    auto v = vc->view();
    v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    v->setFrame(window->bounds());
    // The host disappears only for covering styles. The presented view is then added on top of the
    // window's subviews.
    if (covers)
        host->beginAppearanceTransition(false, animated);
    vc->beginAppearanceTransition(true, animated);
    window->addSubview(v);
    Orientation::shared().enforceSupportedOrientation(window);

    // Each transition bumps the token. A closure or timer from an earlier transition sees a
    // different token and returns.
    uint64_t token = ++host->m_transitionToken;
    std::weak_ptr<ViewController> weakHost = host;
    // The host is captured weakly and the presented controller strongly, so the presented
    // controller lives until the finish runs.
    host->m_pendingFinish = [weakHost, vc, covers, token, completion = std::move(completion)] {
        auto h = weakHost.lock();
        if (!h || h->m_transitionToken != token)
            return;
        h->m_pendingFinish = nullptr;
        vc->m_beingPresented = false;
        vc->endAppearanceTransition();
        if (covers)
            h->endAppearanceTransition();
        if (completion)
            completion();
    };
    if (!animated) {
        // Unanimated: appearance ends and completion runs before this returns.
        host->finishPendingTransition();
        return;
    }
    if (vc->m_transitionStyle == ModalTransitionStyle::CrossDissolve) {
        v->setAlpha(0);
        View::animate(kPresentationDuration, [&] { v->setAlpha(1); });
    } else {
        Rect end = window->bounds();
        // Slides up from one window height below its final frame.
        v->setFrame(end.offsetBy(0, end.height()));
        View::animate(kPresentationDuration, [&] { v->setFrame(end); });
    }
    base::RunLoop::main().schedule(kPresentationDuration, [weakHost, token] {
        if (auto h = weakHost.lock(); h && h->m_transitionToken == token)
            h->finishPendingTransition();
    });
}

void ViewController::finishPendingTransition()
{
    if (m_pendingFinish) {
        // Moved out before the call, so it cannot run twice. A new pending closure set by the
        // completion, for example by another presentation, is not cleared afterwards.
        auto finish = std::move(m_pendingFinish);
        m_pendingFinish = nullptr;
        finish();
    }
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    auto keep = weak_from_this().lock();
    auto host = presentationHost();
    if (!host) {
        if (completion)
            completion();
        return;
    }
    host->finishPendingTransition();
    // The host presents nothing, so it was itself presented and its presenter dismisses it.
    // Completion runs at once when there is nothing to dismiss.
    if (!host->m_presented) {
        // the controller (or its family) was presented: its presenter dismisses it
        auto presenter = host->m_presenting.lock();
        if (!presenter) {
            if (completion)
                completion();
            return;
        }
        host = presenter;
        host->finishPendingTransition();
        if (!host->m_presented) {
            if (completion)
                completion();
            return;
        }
    }

    std::vector<std::shared_ptr<ViewController>> chain;
    // Example: A presents B, which presents C. A dismissing gives [B, C]; B or C dismissing gives
    // [C]. Everything above the host goes.
    for (auto p = host->m_presented; p; p = p->m_presented)
        chain.push_back(p);
    auto top = chain.back();
    for (auto& c : chain)
        c->m_beingDismissed = true;
    // Disappearance begins from the topmost controller down. The host's appear is ignored if it
    // was never covered.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->beginAppearanceTransition(false, animated);
    host->beginAppearanceTransition(true, animated);

    uint64_t token = ++host->m_transitionToken;
    std::weak_ptr<ViewController> weakHost = host;
    host->m_pendingFinish = [weakHost, chain, token, completion = std::move(completion)] {
        auto h = weakHost.lock();
        if (!h || h->m_transitionToken != token)
            return;
        h->m_pendingFinish = nullptr;
        h->endAppearanceTransition();
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            (*it)->endAppearanceTransition();
        Window* window = h->viewWindow();
        for (auto& c : chain) {
            // Only views added directly to a window are removed.
            if (c->m_view && c->m_view->superviewPtr() && dynamic_cast<Window*>(c->m_view->superviewPtr()))
                c->m_view->removeFromSuperview();
            c->m_presented.reset();
            c->m_presenting.reset();
            c->m_beingDismissed = false;
        }
        h->m_presented.reset();
        Orientation::shared().enforceSupportedOrientation(window);
        if (completion)
            completion();
    };
    if (!animated) {
        host->finishPendingTransition();
        return;
    }
    // Only the topmost view animates out; the ones below vanish when the finish runs.
    if (auto v = top->m_view) {
        Rect f = v->frame();
        if (top->m_transitionStyle == ModalTransitionStyle::CrossDissolve)
            View::animate(kPresentationDuration, [&] { v->setAlpha(0); });
        else
            View::animate(kPresentationDuration, [&] { v->setFrame(f.offsetBy(0, f.height())); });
    }
    base::RunLoop::main().schedule(kPresentationDuration, [weakHost, token] {
        if (auto h = weakHost.lock(); h && h->m_transitionToken == token)
            h->finishPendingTransition();
    });
}

void ViewController::layoutPresentedViews()
{
    Window* window = viewWindow();
    // Keeps each presented view that sits directly in the window at the window's size.
    for (auto p = m_presented; p && window; p = p->m_presented) {
        if (p->m_view && p->m_view->superviewPtr() == window)
            p->m_view->setFrame(window->bounds());
    }
}

std::shared_ptr<ViewController> ViewController::frontController(const std::shared_ptr<ViewController>& root)
{
    auto c = root;
    while (c) {
        auto p = c->presentedViewController();
        // Stops before a controller being dismissed, so the status bar follows what will remain.
        if (!p || p->m_beingDismissed)
            break;
        c = p;
    }
    return c;
}

// --- status bar -----------------------------------------------------------------------

void ViewController::setControllerBasedStatusBarAppearance(bool on)
{
    g_controllerBasedStatusBar = on;
}

bool ViewController::controllerBasedStatusBarAppearance()
{
    return g_controllerBasedStatusBar;
}

void ViewController::setNeedsStatusBarAppearanceUpdate()
{
    if (!g_controllerBasedStatusBar)
        return;
    Window* window = viewWindow();
    if (!window)
        return;
    auto root = window->rootViewController();
    if (!root)
        return;
    ViewController* c = frontController(root).get();
    // Follows the children the controller names for status bar style, then applies the last one's
    // style and hidden flag to the window.
    while (ViewController* child = c->childViewControllerForStatusBarStyle())
        c = child;
    window->setStatusBarStyle(c->preferredStatusBarStyle());
    window->setStatusBarHidden(c->prefersStatusBarHidden());
}

// --- responder ------------------------------------------------------------------------

Responder* ViewController::nextResponder() const
{
    // Goes to the view's superview first, then to the parent controller. A presenter is not part
    // of this chain.
    if (m_view && m_view->superviewPtr())
        return m_view->superviewPtr();
    if (m_parent)
        return m_parent;
    return nullptr;
}

} // namespace ui
