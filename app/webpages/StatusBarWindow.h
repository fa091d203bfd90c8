#pragma once

namespace ui {
class View;
class Window;
} // namespace ui

// The window whose status bar a web page sets: the view's, or before the view is in one, the
// app's.
ui::Window* statusBarWindow(ui::View& view);
