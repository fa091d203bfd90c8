/*
 * Builds the control bar for the downloads-in-progress screen as a two-button bar with a fixed
 * style, which includes the layout key whose height that screen reserves for it.
 */
#include "app/offline/OVCachingControlView.h"

#include "app/foundation/ViewScreenSizes.h"

namespace {

OVTwoButtonBarView::Style controlStyle()
{
    return {ui::Color::rgba255(242, 242, 242), ViewScreenSizes::pick(16, 14, 14), "Mine_scc_controlHeight", false};
}

} // namespace

OVCachingControlView::OVCachingControlView()
    : OVTwoButtonBarView(controlStyle(), "全部开始", "全部暂停")
{
}

OVCachingControlView::~OVCachingControlView() = default;
