/*
 * Holds a recogniser's target actions, the touches it tracks, its state and the failure
 * requirements used by a dispatcher. Subclasses request changes through setState. With a state
 * handler installed, the handler decides whether to call commitState and sendActions. Without one,
 * the change is applied and the actions run at once. The pending-state fields and tracked touches
 * are left for the dispatcher to manage.
 */
#include "platform/ui/GestureRecognizer.h"

#include <algorithm>

#include "platform/ui/View.h"

namespace ui {

GestureRecognizer::GestureRecognizer() = default;

GestureRecognizer::GestureRecognizer(Action action)
{
    // This goes through addTarget, so a null action is dropped.
    addTarget(std::move(action));
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addTarget(Action action)
{
    if (action)
        m_targets.push_back({{}, false, std::move(action)});
}

void GestureRecognizer::addTarget(const std::shared_ptr<base::Object>& target, Action action)
{
    if (action)
        m_targets.push_back({target, target != nullptr, std::move(action)});
}

void GestureRecognizer::removeTarget(const base::Object* target)
{
    m_targets.erase(std::remove_if(m_targets.begin(), m_targets.end(),
                                   [&](const Target& t) {
                                       // Expired targets are removed by any call. Entries with no
                                       // target are removed only by removeAllTargets.
                                       return t.hasTarget && (t.target.expired() || t.target.lock().get() == target);
                                   }),
                    m_targets.end());
}

void GestureRecognizer::removeAllTargets()
{
    m_targets.clear();
}

void GestureRecognizer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // An active gesture becomes Cancelled and an undecided one with touches down becomes Failed.
    // Both go through setState, so the dispatcher or the actions see the change. An idle
    // recogniser keeps its state.
    if (!enabled) {
        if (m_state == GestureRecognizerState::Began || m_state == GestureRecognizerState::Changed)
            setState(GestureRecognizerState::Cancelled);
        else if (m_state == GestureRecognizerState::Possible && !m_touches.empty())
            setState(GestureRecognizerState::Failed);
    }
}

void GestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other)
{
    // Null and self are ignored, and duplicates are kept. The weak reference means the requirement
    // does not keep the other recogniser alive.
    if (other && other.get() != this)
        m_requireToFail.push_back(other);
}

Point GestureRecognizer::locationInView(const View* view) const
{
    if (m_touches.empty())
        return {};
    // Touches at (0,0) and (10,20) give (5,10). With no touches, a default Point is returned.
    double x = 0, y = 0;
    for (auto& t : m_touches) {
        Point p = t->locationInView(view);
        x += p.x;
        y += p.y;
    }
    return {x / double(m_touches.size()), y / double(m_touches.size())};
}

Point GestureRecognizer::locationOfTouch(size_t index, const View* view) const
{
    if (index >= m_touches.size())
        return {};
    return m_touches[index]->locationInView(view);
}

bool GestureRecognizer::canPreventGestureRecognizer(const GestureRecognizer&) const
{
    return true;
}

bool GestureRecognizer::canBePreventedByGestureRecognizer(const GestureRecognizer&) const
{
    return true;
}

void GestureRecognizer::touchesBegan(const TouchSet&, const Event&) { }
void GestureRecognizer::touchesMoved(const TouchSet&, const Event&) { }
void GestureRecognizer::touchesEnded(const TouchSet&, const Event&) { }
void GestureRecognizer::touchesCancelled(const TouchSet&, const Event&) { }

void GestureRecognizer::reset()
{
    // Tracked touches and targets survive a reset.
    m_state = GestureRecognizerState::Possible;
    m_pendingValid = false;
}

void GestureRecognizer::setState(GestureRecognizerState state)
{
    // With a handler, the state is not touched here. keep guards against the handler releasing the
    // last owner.
    if (m_stateHandler) {
        auto keep = weak_from_this().lock();
        m_stateHandler(*this, state);
        return;
    }
    // not fed by a dispatcher (used alone): apply at once
    commitState(state);
    // Used alone, actions run for Began, Changed, Ended and Cancelled.
    if (state != GestureRecognizerState::Failed && state != GestureRecognizerState::Possible)
        sendActions();
}

void GestureRecognizer::commitState(GestureRecognizerState state)
{
    m_state = state;
    // Committing discards any pending state.
    m_pendingValid = false;
}

void GestureRecognizer::sendActions()
{
    auto keep = weak_from_this().lock();
    // The loop runs over a copy, so actions may change the target list. Dead targets are skipped
    // but stay stored.
    auto targets = m_targets;
    for (auto& t : targets) {
        if (t.hasTarget) {
            auto target = t.target.lock();
            if (!target)
                continue;
            t.action(*this);
        } else {
            t.action(*this);
        }
    }
}

void GestureRecognizer::ignoreTouch(const std::shared_ptr<Touch>& touch)
{
    removeTrackedTouch(touch.get());
}

void GestureRecognizer::attachTo(View* view)
{
    m_view = view;
}

void GestureRecognizer::addTrackedTouch(const std::shared_ptr<Touch>& touch)
{
    // Touches are compared by pointer, so none is added twice.
    if (!tracksTouch(touch.get()))
        m_touches.push_back(touch);
}

void GestureRecognizer::removeTrackedTouch(const Touch* touch)
{
    m_touches.erase(std::remove_if(m_touches.begin(), m_touches.end(), [&](const auto& t) { return t.get() == touch; }),
                    m_touches.end());
}

bool GestureRecognizer::tracksTouch(const Touch* touch) const
{
    return std::any_of(m_touches.begin(), m_touches.end(), [&](const auto& t) { return t.get() == touch; });
}

} // namespace ui
