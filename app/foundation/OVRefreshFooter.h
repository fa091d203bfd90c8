#pragma once

#include <memory>

#include "platform/ui/RefreshFooter.h"

namespace ui {
class Label;
class ImageView;
} // namespace ui

// The app's load-more footer: asks for the next page by itself when it comes into view,
// with a spinning icon beside its text ("上拉加载", "正在加载中…", "没有更多内容了",
// or "请求失败，请重试" when idle without a network). Make it with
// ui::RefreshComponent::make<OVRefreshFooter>().
class OVRefreshFooter : public ui::RefreshFooter {
public:
    OVRefreshFooter();
    ~OVRefreshFooter() override;

    void setState(ui::RefreshState state) override;

    void startAnimation();
    void stopAnimation();
    // Puts the icon the padding's width left of the centred text (replaces earlier
    // constraints of label and icon).
    void updateElementConstraints();

    void addMaskViewNotification();
    void removeMaskViewNotification();
    void showMaskView();
    void hiddenMaskView();

    std::weak_ptr<ui::Label> label;
    std::weak_ptr<ui::ImageView> loading;
    std::shared_ptr<ui::View> maskView;

    static constexpr double kIconSize = 14;

protected:
    void prepare() override;
};
