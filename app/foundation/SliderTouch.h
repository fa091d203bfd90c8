#pragma once

#include <functional>
#include <memory>

#include "platform/base/Object.h"

namespace ui {
class GestureRecognizer;
class Slider;
} // namespace ui

// A tap on a slider moves its thumb to the tapped place and tells a target.
namespace SliderTouch {

using Action = std::function<void(ui::Slider& slider)>;

inline constexpr const char* gestureKey = "gestureKey";
inline constexpr const char* targetKey = "targetKey";
inline constexpr const char* actionStringKey = "actionStringKey";

// Only the first call adds the tap; the target is not kept alive, and once it is gone
// the action is not run.
void addTapGestureWithTarget(ui::Slider& slider, const std::shared_ptr<base::Object>& target, Action action);
// The tap's action.
void tap(ui::Slider& slider, ui::GestureRecognizer& recognizer);

} // namespace SliderTouch
