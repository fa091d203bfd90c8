/*
 * Each helper copies the view's frame, overwrites one of origin x, origin y, width or height, and
 * sets the whole frame back through setFrame.
 */
#include "app/foundation/ViewAlterFrame.h"

#include "platform/ui/View.h"

namespace ViewAlterFrame {

void setFrameWidth(ui::View& view, double width)
{
    ui::Rect f = view.frame();
    f.size.width = width;
    view.setFrame(f);
}

void setFrameHeight(ui::View& view, double height)
{
    ui::Rect f = view.frame();
    f.size.height = height;
    view.setFrame(f);
}

void setFrameOriginX(ui::View& view, double x)
{
    ui::Rect f = view.frame();
    f.origin.x = x;
    view.setFrame(f);
}

void setFrameOriginY(ui::View& view, double y)
{
    ui::Rect f = view.frame();
    f.origin.y = y;
    view.setFrame(f);
}

} // namespace ViewAlterFrame
