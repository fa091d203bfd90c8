#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/AlertViewBox.h"

namespace ui {

class Button;

// The parts alert boxes and action sheet panels share.
namespace alertparts {

// One button per button info: blue title (red when destructive, medium when it cancels),
// grey when disabled, a grey background while pressed. A tap on button i calls onTap(i)
// (read at tap time) with box kept alive; the buttons are not added to any view.
std::vector<std::shared_ptr<Button>> makeButtons(const std::vector<AlertButtonInfo>& items, double fontSize, View& box,
                                                 const std::function<void(size_t)>& onTap);

} // namespace alertparts

} // namespace ui
