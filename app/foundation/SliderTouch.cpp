/*
 * Lets a tap set a slider's value. addTapGestureWithTarget stores the target weakly, plus the
 * action and the recogniser, as attachments on the slider. tap reads them back when a gesture
 * ends.
 */
#include "app/foundation/SliderTouch.h"

#include <algorithm>

#include "platform/ui/Slider.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace SliderTouch {

void addTapGestureWithTarget(ui::Slider& slider, const std::shared_ptr<base::Object>& target, Action action)
{
    // The stored recogniser marks the slider as set up, so later calls keep the first target and
    // action.
    if (slider.hasAttachment(gestureKey))
        return;
    slider.setAttachment(targetKey, std::weak_ptr<base::Object>(target));
    slider.setAttachment(actionStringKey, std::move(action));
    ui::Slider* raw = &slider;
    // the recogniser lives on the slider and goes with it
    auto recognizer = std::make_shared<ui::TapGestureRecognizer>([raw](ui::GestureRecognizer& r) { tap(*raw, r); });
    recognizer->setNumberOfTapsRequired(1);
    recognizer->setNumberOfTouchesRequired(1);
    slider.addGestureRecognizer(recognizer);
    slider.setAttachment(gestureKey, std::shared_ptr<ui::GestureRecognizer>(recognizer));
}

void tap(ui::Slider& slider, ui::GestureRecognizer& recognizer)
{
    if (recognizer.state() != ui::GestureRecognizerState::Ended)
        return;
    const double width = slider.frame().width();
    // Avoids dividing by a zero width.
    if (width <= 0)
        return;
    const double x = recognizer.locationInView(&slider).x;
    const double low = slider.minimumValue();
    const double high = slider.maximumValue();
    // measured from the minimum, and kept on the track
    slider.setValue(std::clamp(low + x / width * (high - low), std::min(low, high), std::max(low, high)), true);
    auto target = slider.attachmentOr<std::weak_ptr<base::Object>>(targetKey, {}).lock();
    auto action = slider.attachmentOr<Action>(actionStringKey, {});
    // The target only gates the call; the action receives the slider.
    if (target && action)
        action(slider);
}

} // namespace SliderTouch
