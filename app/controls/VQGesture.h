#pragma once

#include <cstddef>
#include <memory>

#include "platform/base/Object.h"
#include "platform/ui/Event.h"
#include "platform/ui/gfx/Geometry.h"

namespace ui {
class View;
}

// Gesture kinds and step directions.
enum VQGestureType : unsigned {
    VQGestureNone = 0,
    VQGestureSchedule = 1,
    VQGestureVolume = 2,
    VQGestureBrightness = 3
};
// 1 forward (finger moved right) or up, 2 backward or down.
enum VQGestureStep : unsigned { VQGestureStepForward = 1, VQGestureStepBackward = 2 };

// What the touch tracker asks and reports (the control layer).
class VQGestureDelegate {
public:
    virtual ~VQGestureDelegate() = default;
    // Asked on every move: may a drag seek?
    virtual bool allowChangeSchedule() = 0;
    // Asked on every move: true makes the tracker ignore it.
    virtual bool isChangingDataRate() = 0;
    virtual void moveScheduleWithType(unsigned step) = 0;
    virtual void moveBrightnessWithType(unsigned step) = 0;
    virtual void moveVolumeWithType(unsigned step) = 0;
    // The finger lifted after a volume (2) or brightness (3) drag.
    virtual void moveVolumeGestureEnd(unsigned type) = 0;
};

// Turns one finger's drag over the full-screen picture into one gesture kind, decided by
// the first move that qualifies and kept for the whole touch: horizontal seeks, vertical
// on the left half changes the brightness, on the right half the volume. Each qualifying
// move after that is one step, whatever its length; a finger that drifts 45 points or
// more off its start line makes no steps until it comes back.
class VQGesture : public base::Object {
public:
    VQGesture();

    std::weak_ptr<VQGestureDelegate> delegate;
    // The view touches are measured in.
    std::weak_ptr<ui::View> view;
    unsigned type = VQGestureNone;
    // A seek drag has reported at least one step.
    bool isSchedule = false;
    bool isFullscreen() const { return m_isFullscreen; }
    // Also takes the width whose half splits brightness (left) from volume (right).
    void setIsFullscreen(bool fullscreen);
    double windowWidth = 0;

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event);
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event);
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event);
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event);

    // The same from plain values: the number of touches of the event, whether the touch
    // is stationary, and its locations in the view.
    void began(size_t touchCount, bool stationary, ui::Point location);
    void moved(size_t touchCount, bool stationary, ui::Point location, ui::Point previous);
    void ended();
    void cancelled();

private:
    void lock(unsigned kind);
    bool m_isFullscreen = false;
    bool m_available = false;
    bool m_locked = false;
    ui::Point m_start;
};
