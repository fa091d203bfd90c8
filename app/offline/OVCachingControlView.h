#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
}

// The bar over the downloads in progress: "全部开始" on the left, "全部暂停" on the right.
// The owner adds the actions, places it and hides it in edit mode.
class OVCachingControlView : public ui::View {
public:
    OVCachingControlView();
    ~OVCachingControlView() override;

    std::shared_ptr<ui::Button> startButton();
    std::shared_ptr<ui::Button> stopButton();
    std::shared_ptr<ui::View> horlineView();
    std::shared_ptr<ui::View> verlineView();

private:
    std::shared_ptr<ui::Button> m_startButton;
    std::shared_ptr<ui::Button> m_stopButton;
    std::shared_ptr<ui::View> m_horlineView;
    std::shared_ptr<ui::View> m_verlineView;
};
