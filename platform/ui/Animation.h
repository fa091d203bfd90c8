#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace ui {

class View;

// Properties of a view that an animation block can animate; a later animation of the
// same property of the same view cuts an earlier one short.
enum class AnimatedProperty { Position, Bounds, Transform, Alpha, BackgroundColor };

// A layer animation of one key path over layer time; the app uses the z rotation.
// It holds state only: the renderer and tests read valueAt() for the angle shown.
class LayerAnimation : public base::Object {
public:
    static std::shared_ptr<LayerAnimation> rotationZ(double toValue, double duration, double repeatCount = 1,
                                                     bool cumulative = false, double fromValue = 0);

    std::string keyPath = "transform.rotation.z";
    double fromValue = 0;
    double toValue = 0;
    double duration = 0.25;
    // Passes of the animation; HUGE_VAL (or a large count) for endless.
    double repeatCount = 1;
    // Each pass starts where the last one ended.
    bool cumulative = false;
    bool removedOnCompletion = true;
    bool fillForwards = false;
    // Linear timing is all the app uses; other curves are drawn as linear.
    bool linear = true;
    // Layer time at which it was added (set by View::addAnimation when 0).
    double beginTime = 0;

    // The value at a layer time; before the start, fromValue.
    double valueAt(double layerTime) const;
    bool isFinishedAt(double layerTime) const;
};

namespace animation {
// True inside the changes block of View::animate.
bool inTransaction();
// Called by views' setters when an animatable value changes.
void recordChange(View& view, AnimatedProperty property);
// Number of block animations that have not completed yet (for tests and the hosts).
size_t runningCount();
// True while a block animation of the property of the view is in flight.
bool isAnimating(const View& view, AnimatedProperty property);
// True while some view in a window shows a running (not paused) layer animation; hosts
// keep drawing frames meanwhile.
bool layerAnimationsRunning();
// Forgets every block animation without completing it (between tests).
void reset();
} // namespace animation

} // namespace ui
