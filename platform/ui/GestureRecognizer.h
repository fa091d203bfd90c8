#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/Event.h"
#include "platform/ui/gfx/Geometry.h"
#include "platform/ui/Touch.h"

namespace ui {

class View;
class GestureRecognizer;

enum class GestureRecognizerState {
    Possible,
    Began,
    Changed,
    Ended,
    Cancelled,
    Failed,
    Recognized = Ended,
};

// Optional hooks of a recogniser's delegate (all default to the platform's answers).
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
    virtual bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&)
    {
        return false;
    }
};

// Base of the recognisers: watches the touches of its view (and the view's
// descendants) before the views do, and reports through its actions when its state
// moves. Subclasses feed it touches and call setState().
class GestureRecognizer : public base::Object {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    GestureRecognizer();
    explicit GestureRecognizer(Action action);
    ~GestureRecognizer() override;

    // Actions run on every change to Began, Changed, Ended (recognised) or Cancelled.
    void addTarget(Action action);
    // A target-action pair: the action is skipped once the target is gone.
    void addTarget(const std::shared_ptr<base::Object>& target, Action action);
    void removeTarget(const base::Object* target);
    void removeAllTargets();

    GestureRecognizerState state() const { return m_state; }
    bool isEnabled() const { return m_enabled; }
    // Turning a recogniser off cancels a gesture in progress.
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouchesInView = cancels; }
    bool delaysTouchesBegan() const { return m_delaysTouchesBegan; }
    void setDelaysTouchesBegan(bool delays) { m_delaysTouchesBegan = delays; }
    bool delaysTouchesEnded() const { return m_delaysTouchesEnded; }
    void setDelaysTouchesEnded(bool delays) { m_delaysTouchesEnded = delays; }

    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return m_delegate.lock(); }

    // This recogniser may only recognise once other has failed.
    void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other);

    View* view() const { return m_view; }
    // Centroid of the touches it tracks, in a view's coordinates (null: the window's).
    virtual Point locationInView(const View* view) const;
    Point locationOfTouch(size_t index, const View* view) const;
    size_t numberOfTouches() const { return m_touches.size(); }
    const TouchSet& touches() const { return m_touches; }

    // Can this recogniser keep other from recognising (and be kept)? Defaults: yes.
    virtual bool canPreventGestureRecognizer(const GestureRecognizer& other) const;
    virtual bool canBePreventedByGestureRecognizer(const GestureRecognizer& other) const;

    // --- for subclasses ---------------------------------------------------------------
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);
    // True while the gesture may still complete with no finger down (between the taps of
    // a double tap); otherwise an undecided recogniser fails when the last finger lifts.
    virtual bool waitsAfterTouchesEnd() const { return false; }
    // Back to Possible once a gesture is over (called by the dispatcher).
    virtual void reset();
    // Moves the state; the dispatcher applies the rules (should-begin, require-to-fail,
    // exclusion of other recognisers, cancelling the view's touches) and runs the actions.
    void setState(GestureRecognizerState state);
    // Drops a touch the recogniser no longer wants to see.
    void ignoreTouch(const std::shared_ptr<Touch>& touch);

    // --- used by views and the dispatcher ---------------------------------------------
    void attachTo(View* view);
    void addTrackedTouch(const std::shared_ptr<Touch>& touch);
    void removeTrackedTouch(const Touch* touch);
    bool tracksTouch(const Touch* touch) const;
    const std::vector<std::weak_ptr<GestureRecognizer>>& failureRequirements() const { return m_requireToFail; }
    // Called by the dispatcher when the state change is accepted.
    void commitState(GestureRecognizerState state);
    // A state change waiting for required failures.
    bool hasPendingState() const { return m_pendingValid; }
    GestureRecognizerState pendingState() const { return m_pending; }
    void clearPendingState() { m_pendingValid = false; }
    void setPendingState(GestureRecognizerState state)
    {
        m_pending = state;
        m_pendingValid = true;
    }
    // Called on every state change request; set by the dispatcher that feeds it.
    void setStateHandler(std::function<void(GestureRecognizer&, GestureRecognizerState)> handler)
    {
        m_stateHandler = std::move(handler);
    }
    void sendActions();

private:
    struct Target {
        std::weak_ptr<base::Object> target;
        bool hasTarget = false;
        Action action;
    };
    std::vector<Target> m_targets;
    GestureRecognizerState m_state = GestureRecognizerState::Possible;
    GestureRecognizerState m_pending = GestureRecognizerState::Possible;
    bool m_pendingValid = false;
    bool m_enabled = true;
    bool m_cancelsTouchesInView = true;
    bool m_delaysTouchesBegan = false;
    bool m_delaysTouchesEnded = true;
    std::weak_ptr<GestureRecognizerDelegate> m_delegate;
    std::vector<std::weak_ptr<GestureRecognizer>> m_requireToFail;
    View* m_view = nullptr;
    TouchSet m_touches;
    std::function<void(GestureRecognizer&, GestureRecognizerState)> m_stateHandler;
};

} // namespace ui
