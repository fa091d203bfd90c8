#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
}
class OVHorizontalView;
class OVHorizontalViewDelegate;

// The header block of a column channel's list: a horizontally scrolling strip of
// self-media accounts, and under it a grey bar reading "查看全部栏目" with an arrow, set
// off by two thin lines. The strip's delegate (the list page) fills the strip and hears
// the taps on its items and on the bar.
class OVHomeWeMediaView : public ui::View {
public:
    OVHomeWeMediaView(const ui::Rect& frame, std::weak_ptr<OVHorizontalViewDelegate> delegate);

    void configSubViewLayout();

    std::shared_ptr<OVHorizontalView> horizontalView;
    std::shared_ptr<ui::Button> button;
    std::shared_ptr<ui::View> lineView;
    std::shared_ptr<ui::View> bottomLineView;
};
