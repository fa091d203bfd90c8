/*
 * Implements a window as a view that registers itself with the main screen while shown, keeps one
 * root view sized to its bounds, and tracks key status, status-bar state and a dirty flag. Hiding
 * or unhiding updates the screen's window list, marks what must be redrawn, and forwards
 * appearance changes to the root controller. Point conversion maps between screen coordinates and
 * the window's own coordinates through the window's center and transform.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Screen.h"

namespace ui {

Window::Window()
    : View(Screen::main().bounds())
{
}

Window::Window(const Rect& frame)
    : View(frame)
{
}

Window::~Window()
{
    // Takes the window out of the screen's list so the screen holds no pointer to a destroyed
    // window.
    Screen::main().removeWindow(this);
}

void Window::setRootView(const std::shared_ptr<View>& view)
{
    // The old root view leaves the window only when a different view replaces it.
    if (auto old = m_rootView.lock(); old && old != view)
        old->removeFromSuperview();
    m_rootView = view;
    if (!view)
        return;
    view->setFrame(bounds());
    // Index 0 puts the root view below any other subviews of the window.
    if (view->superviewPtr() != this)
        insertSubview(view, 0);
    setNeedsLayout();
}

void Window::layoutSubviews()
{
    if (auto root = m_rootView.lock(); root && root->superviewPtr() == this)
        root->setFrame(bounds());
}

void Window::makeKeyAndVisible()
{
    setHidden(false);
    Screen::main().addWindow(self<Window>());
    makeKeyWindow();
    rootViewControllerDidShow();
}

void Window::setHidden(bool hidden)
{
    View::setHidden(hidden);
    // A window not yet owned by a shared_ptr only records the flag and does not touch the screen
    // list.
    auto me = std::static_pointer_cast<Window>(weak_from_this().lock());
    if (!me)
        return;
    if (hidden) {
        Screen::main().removeWindow(this);
        // what lay under it shows again
        for (auto& w : Screen::main().windows())
            w->markDirty();
        rootViewControllerDidHide();
    } else {
        Screen::main().addWindow(me);
        markDirty();
        rootViewControllerDidShow();
    }
}

void Window::makeKeyWindow()
{
    Screen::main().setKeyWindow(self<Window>());
}

bool Window::isKeyWindow() const
{
    return Screen::main().keyWindow().get() == this;
}

std::shared_ptr<Window> Window::keyWindow()
{
    return Screen::main().keyWindow();
}

void Window::setStatusBarHidden(bool hidden)
{
    if (hidden == m_statusBarHidden)
        return;
    m_statusBarHidden = hidden;
    markDirty();
}

void Window::setStatusBarStyle(StatusBarStyle style)
{
    if (style == m_statusBarStyle)
        return;
    m_statusBarStyle = style;
    markDirty();
}

Point Window::convertPointFromScreen(Point p) const
{
    // Moves the point relative to the window's center, undoes the transform, then shifts by the
    // bounds' midpoint. For example, with center (100,200), bounds 200×400 at the origin and no
    // transform, screen point (110,210) becomes (10,10) and then (110,210).
    Point local{p.x - center().x, p.y - center().y};
    if (!transform().isIdentity())
        local = transform().inverted().apply(local);
    return {local.x + bounds().midX(), local.y + bounds().midY()};
}

Point Window::convertPointToScreen(Point p) const
{
    Point local{p.x - bounds().midX(), p.y - bounds().midY()};
    if (!transform().isIdentity())
        local = transform().apply(local);
    return {local.x + center().x, local.y + center().y};
}

void Window::markDirty()
{
    // The handler fires only on the change from clean to dirty, so repeated marks before
    // clearDirty wake the host once.
    bool was = m_dirty;
    m_dirty = true;
    if (!was && m_dirtyHandler)
        m_dirtyHandler();
}

} // namespace ui
