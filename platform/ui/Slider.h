#pragma once

#include <map>
#include <memory>

#include "platform/ui/Control.h"

namespace ui {

class Image;

// A value between a minimum and a maximum chosen by dragging a thumb along a track.
// Dragging starts on the thumb; the value-changed event goes out as the thumb moves
// (continuous, the default) or once when the finger lifts. The track left of the
// thumb and right of it and the thumb itself may be images (per state).
class Slider : public Control {
public:
    Slider();
    explicit Slider(const Rect& frame);
    ~Slider() override;

    double value() const { return m_value; }
    // Clamped to the range; no event is sent.
    void setValue(double value, bool animated = false);
    double minimumValue() const { return m_minimum; }
    void setMinimumValue(double minimum);
    double maximumValue() const { return m_maximum; }
    void setMaximumValue(double maximum);
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool continuous) { m_continuous = continuous; }

    const Color& minimumTrackTintColor() const { return m_minimumTint; }
    void setMinimumTrackTintColor(const Color& color);
    const Color& maximumTrackTintColor() const { return m_maximumTint; }
    void setMaximumTrackTintColor(const Color& color);
    const Color& thumbTintColor() const { return m_thumbTint; }
    void setThumbTintColor(const Color& color);

    void setThumbImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    std::shared_ptr<Image> thumbImageForState(unsigned state) const;
    void setMinimumTrackImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    std::shared_ptr<Image> minimumTrackImageForState(unsigned state) const;
    void setMaximumTrackImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    std::shared_ptr<Image> maximumTrackImageForState(unsigned state) const;
    std::shared_ptr<Image> currentThumbImage() const { return thumbImageForState(state()); }

    // Geometry, as on the phone.
    virtual Rect trackRectForBounds(const Rect& bounds) const;
    virtual Rect thumbRectForBounds(const Rect& bounds, const Rect& trackRect, double value) const;

    bool beginTrackingWithTouch(const Touch& touch, const Event& event) override;
    bool continueTrackingWithTouch(const Touch& touch, const Event& event) override;
    void endTrackingWithTouch(const Touch* touch, const Event& event) override;
    void cancelTrackingWithEvent(const Event* event) override;
    // While the thumb is dragged, the recognisers of the views around it wait.
    bool preventsAncestorGestureRecognizer(const GestureRecognizer& recognizer) const override;

    Size sizeThatFits(const Size& size) const override;
    Size intrinsicContentSize() const override;
    void draw(GraphicsContext& ctx, const Rect& rect) override;

private:
    using ImageTable = std::map<unsigned, std::shared_ptr<Image>>;
    static std::shared_ptr<Image> lookup(const ImageTable& table, unsigned state);
    Size thumbSize() const;

    double m_value = 0;
    double m_minimum = 0;
    double m_maximum = 1;
    bool m_continuous = true;
    bool m_draggingThumb = false;
    bool m_changedWhileTracking = false;
    double m_grabOffset = 0;
    Color m_minimumTint;
    Color m_maximumTint;
    Color m_thumbTint;
    ImageTable m_thumbImages;
    ImageTable m_minimumTrackImages;
    ImageTable m_maximumTrackImages;
};

} // namespace ui
