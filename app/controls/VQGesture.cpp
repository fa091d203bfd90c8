/*
 * Implements the drag tracker: the touch handlers take the event's touch count and the first
 * touch's phase and locations and pass them to began, moved, ended and cancelled, which hold all
 * the state. began arms the tracker for a single touch and records the start point, moved tests
 * each move against that start and the previous point, and ended or cancelled disarm it and clear
 * the locked kind. Moves count only after a single-touch began.
 */
#include "app/controls/VQGesture.h"

#include "app/controls/ControlMetrics.h"
#include "app/player/PlayItemInfo.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

#include <cmath>

namespace {

// How far a finger may drift across its drag and still make steps.
constexpr double kDrift = 45;

} // namespace

VQGesture::VQGesture()
{
    windowWidth = ControlMetrics::shortSide();
}

void VQGesture::setIsFullscreen(bool fullscreen)
{
    m_isFullscreen = fullscreen;
    // Full screen uses the long side as the width, so the brightness and volume halves split the
    // picture as it is shown.
    windowWidth = fullscreen ? ControlMetrics::longSide() : ControlMetrics::shortSide();
}

void VQGesture::lock(unsigned kind)
{
    // The first kind locked stays for the rest of the touch; only ended or cancelled clear it.
    if (m_locked)
        return;
    m_locked = true;
    type = kind;
}

void VQGesture::began(size_t touchCount, bool stationary, ui::Point location)
{
    if (touchCount != 1) {
        // A touch that starts with several fingers leaves the tracker disarmed, so its moves are
        // ignored until the next began.
        m_available = false;
        return;
    }
    m_available = true;
    if (!stationary)
        m_start = location;
}

void VQGesture::moved(size_t touchCount, bool stationary, ui::Point location, ui::Point previous)
{
    if (!m_isFullscreen || PlayItemInfo::isPlayVRType() || !m_available || touchCount > 1 || stationary)
        return;
    auto d = delegate.lock();
    if (!d || d->isChangingDataRate())
        return;
    const double x = location.x, y = location.y, px = previous.x, py = previous.y;
    const double dx = std::fabs(x - px), dy = std::fabs(y - py);
    // The step check runs before lock, so the first qualifying move only picks the kind, and each
    // later move reports one step. A move with dy equal to dx qualifies for neither direction.
    if (d->allowChangeSchedule() && std::fabs(y - m_start.y) < kDrift && dy < dx) {
        if (type == VQGestureSchedule) {
            isSchedule = true;
            d->moveScheduleWithType(x < px ? VQGestureStepBackward : VQGestureStepForward);
        }
        lock(VQGestureSchedule);
    }
    // Vertical needs dy to beat dx by more than 2 points; a finger exactly on the middle line
    // steps neither brightness nor volume.
    const bool vertical = std::fabs(x - m_start.x) < kDrift && dx < dy - 2;
    if (vertical && x < windowWidth * 0.5) {
        if (type == VQGestureBrightness) {
            isSchedule = false;
            d->moveBrightnessWithType(y < py ? VQGestureStepForward : VQGestureStepBackward);
        }
        lock(VQGestureBrightness);
    }
    if (vertical && x > windowWidth * 0.5) {
        if (type == VQGestureVolume) {
            isSchedule = false;
            d->moveVolumeWithType(y < py ? VQGestureStepForward : VQGestureStepBackward);
        }
        lock(VQGestureVolume);
    }
}

void VQGesture::ended()
{
    m_available = false;
    m_locked = false;
    // Only volume and brightness drags report an end; a seek drag does not.
    if (type == VQGestureVolume || type == VQGestureBrightness)
        if (auto d = delegate.lock())
            d->moveVolumeGestureEnd(type);
    type = VQGestureNone;
}

void VQGesture::cancelled()
{
    m_available = false;
    m_locked = false;
    type = VQGestureNone;
}

void VQGesture::touchesBegan(const ui::TouchSet& touches, const ui::Event& event)
{
    if (touches.empty())
        return;
    auto v = view.lock();
    const auto& touch = *touches.front();
    began(event.allTouches().size(), touch.phase() == ui::TouchPhase::Stationary, touch.locationInView(v.get()));
}

void VQGesture::touchesMoved(const ui::TouchSet& touches, const ui::Event& event)
{
    if (touches.empty())
        return;
    auto v = view.lock();
    const auto& touch = *touches.front();
    moved(event.allTouches().size(), touch.phase() == ui::TouchPhase::Stationary, touch.locationInView(v.get()),
          touch.previousLocationInView(v.get()));
}

void VQGesture::touchesEnded(const ui::TouchSet&, const ui::Event&)
{
    ended();
}

void VQGesture::touchesCancelled(const ui::TouchSet&, const ui::Event&)
{
    cancelled();
}
