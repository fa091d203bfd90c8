#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Label;
class ImageView;
class TapGestureRecognizer;
class GestureRecognizer;
} // namespace ui

class OVLoadDataFailView;

// Told when the user taps a load-failure view to try again.
class OVLoadDataFailViewDelegate {
public:
    virtual ~OVLoadDataFailViewDelegate() = default;
    virtual void freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView& /*view*/) { }
};

// The placeholder laid over a list or page whose load failed: an icon over one line of
// text on white, telling whether the network is missing or the load failed. A tap
// anywhere on it asks the delegate to load again; the owner hides it once a load works.
class OVLoadDataFailView : public ui::View {
public:
    // In the no-network look (the zero frame, as owners make it).
    OVLoadDataFailView();
    explicit OVLoadDataFailView(const ui::Rect& frame);
    ~OVLoadDataFailView() override;

    // 0: no network; any other value: the load failed.
    void setFailStyle(long style);
    // Taps no longer retry (rows that show the view handle taps themselves).
    void removeFailViewTapGesture();
    // The tap handler. The second tap of a double tap does not retry again.
    void loadFailRefreshAction(ui::GestureRecognizer& gesture);
    void addConstraintWithSuperView(const std::shared_ptr<ui::View>& block);

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::TapGestureRecognizer> failTap;
    // Not owned: a delegate that went away is simply not called.
    std::weak_ptr<OVLoadDataFailViewDelegate> loadFailDelegate;
};
