#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/AliveToken.h"
#include "platform/ui/ScrollView.h"

namespace ui {
class GestureRecognizer;
}
class OVHorizontalViewDelegate;

// A horizontal strip of round pictures with captions, built anew from its delegate on
// every reload.
class OVHorizontalView : public ui::ScrollView {
public:
    explicit OVHorizontalView(const ui::Rect& frame);

    uint64_t itemCount() const { return m_itemCount; }
    float padding() const { return m_padding; }
    void setPadding(float padding) { m_padding = padding; }
    float topPadding() const { return m_topPadding; }
    void setTopPadding(float padding) { m_topPadding = padding; }
    std::shared_ptr<OVHorizontalViewDelegate> controllerDelegate() const { return m_controllerDelegate.lock(); }
    void setControllerDelegate(std::weak_ptr<OVHorizontalViewDelegate> delegate)
    {
        m_controllerDelegate = std::move(delegate);
    }

    void reloadHorizontalView();
    // A tap on an item view.
    void tapAction(ui::GestureRecognizer& recognizer);
    // The action of an outside button's touch-up-inside.
    void buttonTapAction();

private:
    uint64_t m_itemCount = 0;
    float m_padding = 0;
    float m_topPadding = 0;
    std::weak_ptr<OVHorizontalViewDelegate> m_controllerDelegate;
    base::AliveToken m_alive;
};
