#pragma once

#include "app/offline/OVTwoButtonBarView.h"

// The bar over the downloads in progress: "全部开始" on the left, "全部暂停" on the right.
// The owner adds the actions, places it and hides it in edit mode.
class OVCachingControlView : public OVTwoButtonBarView {
public:
    OVCachingControlView();
    ~OVCachingControlView() override;

    std::shared_ptr<ui::Button> startButton() { return leftButton(); }
    std::shared_ptr<ui::Button> stopButton() { return rightButton(); }
};
