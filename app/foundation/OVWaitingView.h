#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Label;
class ImageView;
} // namespace ui

// The placeholder shown while a screen's first load runs: a still icon over "加载中..."
// on white, laid out like the load-failure view.
class OVWaitingView : public ui::View {
public:
    OVWaitingView();
    explicit OVWaitingView(const ui::Rect& frame);
    ~OVWaitingView() override;

    void addConstraintWithSuperView(const std::shared_ptr<ui::View>& block);

    std::shared_ptr<ui::ImageView> loadingimageview;
    std::shared_ptr<ui::Label> loadingLabel;
};
