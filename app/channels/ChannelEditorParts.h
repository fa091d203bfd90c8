#pragma once

#include <functional>
#include <memory>

namespace ui {
class Button;
class ViewController;
} // namespace ui

// What the two channel editor screens share.
namespace ChannelEditorParts {

// Grey background, the plain 64-point top bar and the close button on it (its action runs
// on touch-up inside); the button.
std::shared_ptr<ui::Button> buildTopBar(ui::ViewController& screen, std::function<void()> closeAction);
// Takes the navigation controller's swipe-back off its view while a tile is held, and puts
// it back (nothing when the controller is not the app's own).
void holdPanBack(ui::ViewController& screen);
void releasePanBack(ui::ViewController& screen);
// The order view's frame: under the bar, the rest of the screen's view.
double barHeight();

} // namespace ChannelEditorParts
