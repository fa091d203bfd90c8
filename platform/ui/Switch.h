#pragma once

#include "platform/ui/Control.h"

namespace ui {

// An on/off switch: a tap (or a slide of the knob) flips it and sends value-changed.
class Switch : public Control {
public:
    Switch();
    explicit Switch(const Rect& frame);
    ~Switch() override;

    bool isOn() const { return m_on; }
    // From code: no event.
    void setOn(bool on, bool animated = false);

    const Color& onTintColor() const { return m_onTint; }
    void setOnTintColor(const Color& color);
    const Color& thumbTintColor() const { return m_thumbTint; }
    void setThumbTintColor(const Color& color);

    bool beginTrackingWithTouch(const Touch& touch, const Event& event) override;
    bool continueTrackingWithTouch(const Touch& touch, const Event& event) override;
    void endTrackingWithTouch(const Touch* touch, const Event& event) override;

    Size sizeThatFits(const Size& size) const override;
    Size intrinsicContentSize() const override;
    void draw(GraphicsContext& ctx, const Rect& rect) override;

    static constexpr double kWidth = 51;
    static constexpr double kHeight = 31;

private:
    bool m_on = false;
    Color m_onTint;
    Color m_thumbTint;
    double m_startX = 0;
    bool m_slid = false;
};

} // namespace ui
