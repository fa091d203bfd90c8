#pragma once

#include <memory>

namespace ui {
class View;
}

// Changes one component of a view's frame, keeping the other three.
namespace ViewAlterFrame {

void setFrameWidth(ui::View& view, double width);
void setFrameHeight(ui::View& view, double height);
void setFrameOriginX(ui::View& view, double x);
void setFrameOriginY(ui::View& view, double y);

} // namespace ViewAlterFrame
