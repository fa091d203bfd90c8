#pragma once

#include <cstdint>
#include <functional>

namespace ui {
class ActionSheet;
class AlertView;
class BarButtonItem;
class View;
struct Rect;
} // namespace ui

// Alerts and action sheets that report the tapped button to a callback instead of a
// delegate. While a callback is attached the view answers its own clicks; after each
// click it gives the view back the delegate it had before.
namespace ViewBlockView {

// Gets the index of the tapped button (an alert's cancel button is 0, the others follow).
using CompletionHandler = std::function<void(int64_t buttonIndex)>;

inline constexpr const char* oldDelegateKey = "oldDelegateKey";
inline constexpr const char* completionHandlerKey = "completionHandlerKey";

// Attaches the callback, then shows the alert; without a callback it only shows it.
void showWithCompletionHandler(ui::AlertView& alert, CompletionHandler handler);
// Attaches the callback without showing.
void config(ui::AlertView& alert, CompletionHandler handler);

void config(ui::ActionSheet& sheet, CompletionHandler handler);
void showInView(ui::ActionSheet& sheet, ui::View& view, CompletionHandler handler);
void showFromToolbar(ui::ActionSheet& sheet, ui::View& toolbar, CompletionHandler handler);
void showFromTabBar(ui::ActionSheet& sheet, ui::View& tabBar, CompletionHandler handler);
void showFromRect(ui::ActionSheet& sheet, const ui::Rect& rect, ui::View& view, bool animated,
                  CompletionHandler handler);
void showFromBarButtonItem(ui::ActionSheet& sheet, ui::BarButtonItem& item, bool animated, CompletionHandler handler);

} // namespace ViewBlockView
