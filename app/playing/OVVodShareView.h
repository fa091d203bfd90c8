#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Control;
} // namespace ui

class OVVodShareView;
class OVVodSharObject;

// Told of taps on a share row's buttons. Does nothing unless overridden.
class OVVodShareViewDelegate {
public:
    virtual ~OVVodShareViewDelegate() = default;
    virtual void vodShareView(OVVodShareView& /*view*/, unsigned long /*platForm*/) { }
};

// A plain row of the quick-share buttons on blue, evenly spaced from the left.
class OVVodShareView : public ui::View {
public:
    explicit OVVodShareView(const ui::Rect& frame = ui::Rect());
    ~OVVodShareView() override;

    void shareButtonAction(ui::Control& sender);

    std::vector<std::shared_ptr<OVVodSharObject>> sharesArray;
    std::vector<std::shared_ptr<ui::Button>> shareButtons;
    // Not owned: a delegate that went away is not called.
    std::weak_ptr<OVVodShareViewDelegate> vodShareDelegate;
};
