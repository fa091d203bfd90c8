#pragma once

#include <memory>

#include "platform/ui/RefreshHeader.h"

namespace ui {
class Label;
}
class RefreshCircleView;

// The app's pull-to-refresh header: a red circle whose arc grows with the pull and
// spins while the list reloads, over a line telling the state ("下拉刷新", "松开刷新",
// "正在加载"). Make it with ui::RefreshComponent::make<OVRefreshHeader>().
class OVRefreshHeader : public ui::RefreshHeader {
public:
    OVRefreshHeader();
    ~OVRefreshHeader() override;

    void setState(ui::RefreshState state) override;
    // From half the header's height of pull the arc grows; at one and a half it is whole.
    void setPullingPercent(double percent) override;

    void startAnimation();
    void stopAnimation();
    void updateElementConstraints();

    void addMaskViewNotification();
    void removeMaskViewNotification();
    void showMaskView();
    void hiddenMaskView();

    std::shared_ptr<RefreshCircleView> circleview;
    std::weak_ptr<ui::Label> label;
    std::shared_ptr<ui::View> maskView;

    static constexpr double kHeight = 55;

protected:
    void prepare() override;
};
