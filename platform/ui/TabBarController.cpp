/*
 * Manages a set of child view controllers behind a tab bar, keeping exactly one child's view on
 * screen when there are any. The tab bar is created lazily; taps reach `userSelected` through its
 * select handler, and changes the app makes to its hidden state reach `applyBarHidden`. Selection
 * changes, whether from code or from taps, go through `setSelectedIndex` and then `showSelected`.
 * `showSelected` swaps the views and brackets the swap in appearance transitions when the
 * controller is on screen. The bar's visibility combines the app's own hiding with any pushed
 * navigation screen that hides the bottom bar. `layoutContent`, run on every layout pass of the
 * container view, pins the bar to the bottom and sizes the selected view.
 */
#include "platform/ui/TabBarController.h"

#include <algorithm>

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace ui {

// The tab controller's view: lays the bar and the selected view out on every pass.
class TabBarController::ContainerView : public View {
public:
    using View::View;
    // This is a weak reference, so the view does not keep its controller alive.
    std::weak_ptr<base::Object> owner;
    void layoutSubviews() override
    {
        View::layoutSubviews();
        if (auto c = std::static_pointer_cast<TabBarController>(owner.lock()))
            c->layoutContent();
    }
};

TabBarController::TabBarController() = default;

TabBarController::~TabBarController()
{
    for (auto& c : m_controllers) {
        // Children still pointing at this controller lose their parent, so they are not left
        // holding a pointer to a destroyed object.
        if (c && c->m_parent == this) {
            c->m_parent = nullptr;
        }
    }
}

std::shared_ptr<TabBar> TabBarController::tabBar()
{
    if (!m_tabBar) {
        m_tabBar = std::make_shared<TabBar>();
        std::weak_ptr<base::Object> weak = weak_from_this();
        // The first controller whose `tabBarItem` is the tapped item wins. A tapped item with no
        // matching controller does nothing.
        m_tabBar->setSelectHandler([weak, this](const std::shared_ptr<TabBarItem>& item) {
            auto keep = weak.lock();
            if (!keep)
                return;
            for (size_t i = 0; i < m_controllers.size(); ++i) {
                if (m_controllers[i]->tabBarItem() == item) {
                    userSelected(i);
                    return;
                }
            }
        });
        m_tabBar->setHiddenHandler([weak, this] {
            // `m_applyingHidden` tells the controller's own `setHidden` calls apart from the
            // app's, which prevents a feedback loop.
            if (weak.expired() || m_applyingHidden)
                return;
            // the app hid or showed the bar itself
            m_userHidden = m_tabBar->isHidden();
            applyBarHidden();
        });
    }
    return m_tabBar;
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool)
{
    auto keep = weak_from_this().lock();
    auto old = selectedViewController();
    // Null entries are dropped, so code below may dereference every controller.
    controllers.erase(std::remove(controllers.begin(), controllers.end(), nullptr), controllers.end());
    bool shown = appearanceState() == AppearanceState::Appeared;

    // the old ones leave (the selected one disappears when it is not kept)
    bool oldKept = old && std::find(controllers.begin(), controllers.end(), old) != controllers.end();
    // When the old selection is removed, it gets its disappear transition before it loses its
    // parent.
    if (old && !oldKept && shown) {
        old->beginAppearanceTransition(false, false);
        if (old->viewIfLoaded())
            old->viewIfLoaded()->removeFromSuperview();
        old->endAppearanceTransition();
    }
    for (auto& c : m_controllers) {
        if (std::find(controllers.begin(), controllers.end(), c) != controllers.end())
            continue;
        m_children.erase(std::remove(m_children.begin(), m_children.end(), c), m_children.end());
        // A removed child's view is detached only if it is inside this controller's view; views
        // placed elsewhere are left alone.
        if (c->viewIfLoaded() && c->viewIfLoaded()->superviewPtr()
            && c->viewIfLoaded()->isDescendantOf(viewIfLoaded().get()))
            c->viewIfLoaded()->removeFromSuperview();
        c->m_parent = nullptr;
        c->didMoveToParentViewController(nullptr);
    }
    for (auto& c : controllers) {
        if (c->m_parent == this)
            continue;
        // A controller taken from another parent is removed from that parent first.
        if (c->m_parent)
            c->removeFromParentViewController();
        c->willMoveToParentViewController(this);
        m_children.push_back(c);
        c->m_parent = this;
        c->didMoveToParentViewController(this);
    }
    m_controllers = std::move(controllers);

    TabBar::ItemList items;
    for (auto& c : m_controllers)
        items.push_back(c->tabBarItem());
    tabBar()->setItems(items);

    long index = -1;
    // A kept old selection keeps its new position. Otherwise the previous index is reused if it is
    // in range, and 0 is used if not. For example, index 3 with 2 new controllers becomes 0, and
    // an empty list gives −1.
    if (oldKept)
        index = long(std::find(m_controllers.begin(), m_controllers.end(), old) - m_controllers.begin());
    else if (!m_controllers.empty())
        index = m_selectedIndex >= 0 && m_selectedIndex < long(m_controllers.size()) ? m_selectedIndex : 0;
    m_selectedIndex = index;
    auto selected = selectedViewController();
    tabBar()->setSelectedItem(selected ? selected->tabBarItem() : nullptr);
    if (selected != old)
        showSelected(oldKept ? old : nullptr, shown);
    updateTabBarVisibility();
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const
{
    if (m_selectedIndex < 0 || m_selectedIndex >= long(m_controllers.size()))
        return nullptr;
    return m_controllers[size_t(m_selectedIndex)];
}

void TabBarController::setSelectedIndex(long index)
{
    // Out-of-range indices and reselecting the current index are ignored.
    if (index < 0 || index >= long(m_controllers.size()) || index == m_selectedIndex)
        return;
    auto keep = weak_from_this().lock();
    auto old = selectedViewController();
    m_selectedIndex = index;
    auto selected = selectedViewController();
    tabBar()->setSelectedItem(selected->tabBarItem());
    showSelected(old, appearanceState() == AppearanceState::Appeared);
    updateTabBarVisibility();
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& controller)
{
    auto it = std::find(m_controllers.begin(), m_controllers.end(), controller);
    if (it != m_controllers.end())
        setSelectedIndex(long(it - m_controllers.begin()));
}

void TabBarController::userSelected(size_t index)
{
    if (index >= m_controllers.size())
        return;
    auto keep = weak_from_this().lock();
    auto target = m_controllers[index];
    auto d = delegate();
    // The delegate can veto the tap before anything changes.
    if (d && !d->tabBarControllerShouldSelect(*this, *target))
        return;
    // A tap on the already selected tab only takes a navigation controller back to its root.
    if (long(index) == m_selectedIndex) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(target))
            nav->popToRootViewControllerAnimated(true);
    } else {
        setSelectedIndex(long(index));
    }
    // The delegate is told after both kinds of tap, including the repeat tap.
    if (d)
        d->tabBarControllerDidSelect(*this, *target);
}

void TabBarController::showSelected(const std::shared_ptr<ViewController>& old, bool appear)
{
    auto selected = selectedViewController();
    // Before the view loads, only the index changes; `loadView` inserts the selected view later.
    if (!isViewLoaded())
        return;
    // the new view loads before anyone is told (its viewDidLoad comes first)
    if (selected)
        selected->view();
    if (appear) {
        if (old)
            old->beginAppearanceTransition(false, false);
        if (selected)
            selected->beginAppearanceTransition(true, false);
    }
    if (old && old->viewIfLoaded() && old->viewIfLoaded()->superviewPtr() == viewIfLoaded().get())
        old->viewIfLoaded()->removeFromSuperview();
    if (selected) {
        auto v = selected->view();
        // The view goes below the bar, so the bar stays on top.
        viewIfLoaded()->insertSubviewBelow(v, tabBar());
        v->setFrame(contentFrameFor(*selected));
    }
    if (appear) {
        if (old)
            old->endAppearanceTransition();
        if (selected)
            selected->endAppearanceTransition();
    }
}

void TabBarController::loadView()
{
    auto v = std::make_shared<ContainerView>(Screen::main().bounds());
    v->owner = weak_from_this();
    v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    setView(v);
    // The bar is added before the selected view is inserted below it.
    v->addSubview(tabBar());
    if (auto selected = selectedViewController()) {
        auto sv = selected->view();
        v->insertSubviewBelow(sv, tabBar());
    }
    // Frames are set immediately, without waiting for a layout pass.
    layoutContent();
}

bool TabBarController::isTabBarShown() const
{
    // The bar must exist and be hidden by neither the app nor a pushed screen.
    return m_tabBar && !m_userHidden && !m_barHiddenForPush;
}

void TabBarController::applyBarHidden()
{
    if (m_tabBar) {
        m_applyingHidden = true;
        m_tabBar->setHidden(m_userHidden || m_barHiddenForPush);
        m_applyingHidden = false;
    }
    layoutContent();
    // A navigation controller's content uses `bottomBarOverlap`, so it needs a new layout too.
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(selectedViewController()))
        nav->layoutContent();
}

void TabBarController::updateTabBarVisibility()
{
    bool hide = false;
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(selectedViewController())) {
        const auto& stack = nav->viewControllers();
        // The root at index 0 is skipped; any pushed controller asking for it hides the bar.
        for (size_t i = 1; i < stack.size(); ++i)
            hide = hide || stack[i]->hidesBottomBarWhenPushed();
    }
    if (hide == m_barHiddenForPush)
        return;
    m_barHiddenForPush = hide;
    applyBarHidden();
}

void TabBarController::tabBarItemsChanged()
{
    TabBar::ItemList items;
    for (auto& c : m_controllers)
        items.push_back(c->tabBarItem());
    tabBar()->setItems(items);
    auto selected = selectedViewController();
    tabBar()->setSelectedItem(selected ? selected->tabBarItem() : nullptr);
}

Rect TabBarController::contentFrameFor(const ViewController& c) const
{
    auto v = viewIfLoaded();
    Rect b = v ? v->bounds() : Screen::main().bounds();
    if (isTabBarShown()) {
        // Content extends under the bar only when its edges include the bottom and the bar is
        // translucent or the controller accepts opaque bars. Otherwise 49 points are removed, for
        // example 812 becomes 763.
        bool under = (c.edgesForExtendedLayout() & RectEdgeBottom)
            && (m_tabBar->isTranslucent() || c.extendedLayoutIncludesOpaqueBars());
        if (!under)
            b.size.height -= TabBar::kHeight;
    }
    return b;
}

double TabBarController::bottomBarOverlap(const View& view) const
{
    auto root = viewIfLoaded();
    if (!isTabBarShown() || !root)
        return 0;
    Rect f = view.convertRectTo(view.bounds(), root.get());
    // For example, a view ending at y 812 with the bar's top at 763 overlaps by 49 points. A view
    // ending above the bar overlaps by 0.
    return std::max(0.0, f.maxY() - m_tabBar->frame().minY());
}

void TabBarController::layoutContent()
{
    auto v = viewIfLoaded();
    if (!v)
        return;
    Rect b = v->bounds();
    // The bar keeps its frame at the bottom even while hidden.
    m_tabBar->setFrame(Rect(0, b.height() - TabBar::kHeight, b.width(), TabBar::kHeight));
    if (auto selected = selectedViewController(); selected && selected->viewIfLoaded())
        selected->viewIfLoaded()->setFrame(contentFrameFor(*selected));
}

std::vector<std::shared_ptr<ViewController>> TabBarController::childrenForAppearance() const
{
    // Appearance events are forwarded only to the selected child.
    if (auto s = selectedViewController())
        return {s};
    return {};
}

ViewController* TabBarController::childViewControllerForStatusBarStyle() const
{
    return selectedViewController().get();
}

bool TabBarController::shouldAutorotate() const
{
    auto s = selectedViewController();
    return s ? s->shouldAutorotate() : ViewController::shouldAutorotate();
}

unsigned TabBarController::supportedInterfaceOrientations() const
{
    auto s = selectedViewController();
    return s ? s->supportedInterfaceOrientations() : ViewController::supportedInterfaceOrientations();
}

} // namespace ui
