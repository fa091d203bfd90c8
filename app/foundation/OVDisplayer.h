#pragma once

#include <memory>

#include "app/foundation/VTDisplayer.h"

class OVFocusTopView;
class OVFocusBottomView;

// The home feed's carousel: the strip with a title bar over its top, a badge bar over
// its bottom and round page dots.
class OVDisplayer : public VTDisplayer {
public:
    explicit OVDisplayer(const ui::Rect& frame);

    std::shared_ptr<OVFocusTopView> topView();
    std::shared_ptr<OVFocusBottomView> bottomView();

    // Places the page dots above the bottom bar's bottom.
    void updateConstraintsForSubviews();

private:
    std::shared_ptr<OVFocusTopView> m_topView;
    std::shared_ptr<OVFocusBottomView> m_bottomView;
};
