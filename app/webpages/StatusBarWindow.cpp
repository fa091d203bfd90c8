/*
 * Returns the view's window, or the app delegate's window while the view is in none.
 */
#include "app/webpages/StatusBarWindow.h"

#include "app/shell/AppDelegate.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

ui::Window* statusBarWindow(ui::View& view)
{
    if (ui::Window* window = view.window())
        return window;
    return AppDelegate::shared()->window.get();
}
