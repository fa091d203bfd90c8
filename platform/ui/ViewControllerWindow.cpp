/*
 * Connects a window's root controller to the appearance cycle. Setting a root controller loads its
 * view, makes that view the window's root view, and sends will/did disappear to the old root and
 * will/did appear to the new one, but only while the window is on the screen. Showing or hiding
 * the window later sends the same calls through the two private hooks.
 */
#include <algorithm>

#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
// A window counts as on the screen only while it is in the main screen's window list.
bool onScreen(const Window* window)
{
    auto windows = Screen::main().windows();
    return std::any_of(windows.begin(), windows.end(), [&](auto& w) { return w.get() == window; });
}
} // namespace

// The window's side of root controllers: kept here, with the controllers.

void Window::setRootViewController(std::shared_ptr<ViewController> controller)
{
    if (controller == m_rootViewController)
        return;
    // Holds the window alive while controller callbacks run. It stays null if the window is not
    // owned by a shared_ptr.
    auto keep = weak_from_this().lock();
    auto old = m_rootViewController;
    // the new view loads before anyone is told (its viewDidLoad comes first)
    if (controller)
        controller->view();
    // Appearance calls go out only when the window is unhidden and listed on the screen; otherwise
    // the swap is silent.
    bool shown = !isHidden() && onScreen(this);
    if (old) {
        // what the old root presents goes with it
        if (old->presentedViewController())
            old->dismissViewController(false);
        if (shown)
            old->beginAppearanceTransition(false, false);
    }
    if (controller && shown)
        controller->beginAppearanceTransition(true, false);
    m_rootViewController = controller;
    setRootView(controller ? controller->view() : nullptr);
    // The old root finishes disappearing before the new root finishes appearing.
    if (old && shown)
        old->endAppearanceTransition();
    if (controller && shown) {
        controller->endAppearanceTransition();
        Orientation::shared().enforceSupportedOrientation(this);
    }
}

void Window::rootViewControllerDidShow()
{
    auto root = m_rootViewController;
    // Only a fully disappeared root is made to appear, so showing the window twice does not repeat
    // the appearance calls.
    if (!root || root->appearanceState() != AppearanceState::Disappeared)
        return;
    root->beginAppearanceTransition(true, false);
    root->endAppearanceTransition();
    Orientation::shared().enforceSupportedOrientation(this);
}

void Window::rootViewControllerDidHide()
{
    auto root = m_rootViewController;
    if (!root || root->appearanceState() == AppearanceState::Disappeared)
        return;
    root->beginAppearanceTransition(false, false);
    root->endAppearanceTransition();
}

} // namespace ui
