/*
 * Turns raw finger ids and screen points into Touch objects: each touch is hit-tested and given
 * the recognisers of its view and ancestors, then every phase goes to those recognisers first and
 * the view second. Recognisers report state changes back through handleState, which checks
 * mayBegin and failure requirements and, on recognition, fails or cancels competitors and may
 * cancel the view's touches. m_depth counts nested dispatch, so settle runs only at the outermost
 * level. There it resolves waiting recognisers, delivers view ends that were held back and resets
 * finished recognisers. m_touches (by id), m_recognizers (weak, engaged ones) and m_pendingEnds
 * are the state shared across these calls.
 */
#include "platform/ui/TouchDispatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Clock.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
bool isActiveState(GestureRecognizerState s)
{
    return s == GestureRecognizerState::Began || s == GestureRecognizerState::Changed;
}
bool isTerminal(GestureRecognizerState s)
{
    return s == GestureRecognizerState::Ended || s == GestureRecognizerState::Cancelled
        || s == GestureRecognizerState::Failed;
}
// A recogniser that may still take the touch holds the view's end of it back.
bool holdsEndBack(const std::vector<std::shared_ptr<GestureRecognizer>>& recognizers)
{
    // A touch's end is held back only while some recogniser that both delays ends and cancels view
    // touches is still undecided (Possible).
    return std::any_of(recognizers.begin(), recognizers.end(), [](auto& g) {
        return g->delaysTouchesEnded() && g->cancelsTouchesInView() && g->state() == GestureRecognizerState::Possible;
    });
}
} // namespace

TouchDispatcher& TouchDispatcher::shared()
{
    // never destroyed: the app's objects may still reach it while the process ends
    static TouchDispatcher* dispatcher = new TouchDispatcher();
    return *dispatcher;
}

// Every touch still down goes into one event, in the map's id order.
Event TouchDispatcher::makeEvent() const
{
    TouchSet all;
    for (auto& [id, t] : m_touches)
        all.push_back(t);
    return Event(EventType::Touches, base::Clock::current().monotonic(), std::move(all));
}

// Dead weak entries are skipped here; settle prunes them from m_recognizers.
std::vector<std::shared_ptr<GestureRecognizer>> TouchDispatcher::engaged() const
{
    std::vector<std::shared_ptr<GestureRecognizer>> out;
    for (auto& w : m_recognizers) {
        if (auto g = w.lock())
            out.push_back(g);
    }
    return out;
}

void TouchDispatcher::touchDown(int id, Point p)
{
    // Reusing an id that is still down cancels the old touch first, so its view and recognisers
    // see a cancel rather than losing it silently.
    if (m_touches.count(id))
        touchCancel(id);
    // Recogniser callbacks during delivery may call settle; the raised depth makes those calls
    // return early, and the settle at the end does the work once.
    ++m_depth;
    auto touch = std::make_shared<Touch>();
    touch->m_id = id;
    touch->m_phase = TouchPhase::Began;
    double now = base::Clock::current().monotonic();
    touch->m_timestamp = now;

    // With no window under the point, the location stays in screen coordinates and there is no hit
    // view, so the touch is blocked.
    std::shared_ptr<Window> window = Screen::main().windowAt(p);
    std::shared_ptr<View> hit;
    if (window) {
        Point local = window->convertPointFromScreen(p);
        touch->m_location = touch->m_previous = touch->m_downLocation = local;
        touch->m_window = window;
        hit = window->hitTest(local, nullptr);
    } else {
        touch->m_location = touch->m_previous = touch->m_downLocation = p;
    }
    touch->m_view = hit;

    // exclusive touch: a view marked so tracks alone, and is not entered while others track
    bool blocked = !hit;
    // Blocked when: no hit view, another attached touch is on an exclusive view, the new view is
    // exclusive while any attached touch exists, or the same view already tracks a touch and
    // doesn't allow several.
    for (auto& [otherId, other] : m_touches) {
        auto v = other->view();
        if (other->m_viewDetached)
            continue;
        if ((v && v->isExclusiveTouch()) || (hit && hit->isExclusiveTouch()))
            blocked = true;
        if (v && v == hit && !hit->isMultipleTouchEnabled())
            blocked = true;
    }
    touch->m_viewDetached = blocked;

    // tap count: quick taps at about the same place on the same view
    if (m_lastTapTime >= 0 && now - m_lastTapTime <= kMultiTapInterval && m_lastTapView.lock() == hit
        && std::hypot(p.x - m_lastTapLocation.x, p.y - m_lastTapLocation.y) <= kMultiTapDistance)
        touch->m_tapCount = m_lastTapCount + 1;
    else
        touch->m_tapCount = 1;

    // Stored only after the blocking loop so the new touch can't block itself. The tap count above
    // compares screen points with the lift-off point saved in follow; e.g. a previous count 1,
    // close in time and place on the same view, gives 2.
    m_touches[id] = touch;

    // A blocked touch gets neither view calls nor recognisers.
    if (!blocked) {
        // the recognisers of the view and of its ancestors, nearest first
        for (View* v = hit.get(); v; v = v->superviewPtr()) {
            // Nearest view first; disabled or finished recognisers, and those the delegate
            // refuses, are left out.
            for (auto& g : v->gestureRecognizers()) {
                if (!g->isEnabled() || isTerminal(g->state()))
                    continue;
                if (auto d = g->delegate(); d && !d->gestureRecognizerShouldReceiveTouch(*g, *touch))
                    continue;
                touch->m_recognizers.push_back(g);
            }
        }
        for (auto& g : touch->m_recognizers) {
            // Routes the recogniser's own state changes into handleState; capturing this relies on
            // the dispatcher never being destroyed.
            g->setStateHandler([this](GestureRecognizer& r, GestureRecognizerState s) { handleState(r, s); });
            g->addTrackedTouch(touch);
            // A recogniser seeing several touches is listed only once in m_recognizers.
            bool known =
                std::any_of(m_recognizers.begin(), m_recognizers.end(), [&](const auto& w) { return w.lock() == g; });
            if (!known)
                m_recognizers.push_back(g);
        }
    }
    deliver(TouchPhase::Began, touch);
    --m_depth;
    settle();
}

void TouchDispatcher::touchMove(int id, Point p)
{
    follow(id, TouchPhase::Moved, p);
}

void TouchDispatcher::touchUp(int id, Point p)
{
    follow(id, TouchPhase::Ended, p);
}

void TouchDispatcher::touchCancel(int id)
{
    follow(id, TouchPhase::Cancelled, std::nullopt);
}

// A finger already down moves, lifts or is cancelled (a cancel has no point).
void TouchDispatcher::follow(int id, TouchPhase phase, std::optional<Point> p)
{
    // Ids not down (already ended, cancelled or never seen) are ignored.
    auto it = m_touches.find(id);
    if (it == m_touches.end())
        return;
    ++m_depth;
    auto touch = it->second;
    if (p) {
        touch->m_previous = touch->m_location;
        auto window = touch->window();
        // Without a window the point is kept in screen coordinates, matching touchDown.
        touch->m_location = window ? window->convertPointFromScreen(*p) : *p;
    }
    touch->m_phase = phase;
    touch->m_timestamp = base::Clock::current().monotonic();
    deliver(phase, touch);
    // The touch is erased only after deliver, so it is still part of its last event's allTouches.
    if (phase != TouchPhase::Moved)
        m_touches.erase(id);
    // Only touches whose view received touchesBegan count toward the next tap count; p is set
    // because touchUp always passes a point.
    if (phase == TouchPhase::Ended && touch->m_viewBegan) {
        m_lastTapTime = touch->m_timestamp;
        m_lastTapLocation = *p;
        m_lastTapCount = touch->m_tapCount;
        m_lastTapView = touch->m_view;
    }
    --m_depth;
    settle();
}

void TouchDispatcher::cancelAllTouches()
{
    // Ids are copied first because touchCancel erases from m_touches.
    std::vector<int> ids;
    for (auto& [id, t] : m_touches)
        ids.push_back(id);
    for (int id : ids)
        touchCancel(id);
}

// State handlers are cleared first so the recogniser resets don't call back into handleState. A
// tap time of -1 marks no previous tap for touchDown.
void TouchDispatcher::reset()
{
    for (auto& g : engaged()) {
        g->setStateHandler(nullptr);
        for (auto& t : g->touches())
            g->removeTrackedTouch(t.get());
        g->reset();
    }
    m_touches.clear();
    m_pendingEnds.clear();
    m_recognizers.clear();
    m_lastTapTime = -1;
    m_lastTapCount = 0;
    m_lastTapView.reset();
}

void TouchDispatcher::deliver(TouchPhase phase, const std::shared_ptr<Touch>& touch)
{
    Event event = makeEvent();
    // Falls back to an event holding just this touch if it is not among the touches still down.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // the touch is still part of its last event
        bool present =
            std::any_of(event.allTouches().begin(), event.allTouches().end(), [&](auto& t) { return t == touch; });
        if (!present)
            event = Event(EventType::Touches, event.timestamp(), TouchSet{touch});
    }
    TouchSet one{touch};

    // recognisers first
    auto recognizers = touch->m_recognizers;
    for (auto& g : recognizers) {
        if (!g->tracksTouch(touch.get()))
            continue;
        auto s = g->state();
        // Finished recognisers get no more calls, but on end or cancel they still drop the touch
        // so their touch list empties and settle can reset them.
        if (s == GestureRecognizerState::Failed || s == GestureRecognizerState::Cancelled
            || s == GestureRecognizerState::Ended) {
            if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
                g->removeTrackedTouch(touch.get());
            continue;
        }
        switch (phase) {
        case TouchPhase::Began: g->touchesBegan(one, event); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: g->touchesMoved(one, event); break;
        case TouchPhase::Ended: g->touchesEnded(one, event); break;
        case TouchPhase::Cancelled: g->touchesCancelled(one, event); break;
        }
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
            g->removeTrackedTouch(touch.get());
    }

    // then the view, unless a recogniser took the touch
    if (touch->m_viewDetached)
        return;
    auto view = touch->view();
    if (!view)
        return;
    switch (phase) {
    case TouchPhase::Began:
        touch->m_viewBegan = true;
        view->touchesBegan(one, event);
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary: view->touchesMoved(one, event); break;
    case TouchPhase::Ended: {
        // A held-back end is later delivered by flushPendingEnds, or turned into a cancel by
        // cancelViewTouches if the recogniser wins.
        if (holdsEndBack(recognizers)) {
            touch->m_endPending = true;
            m_pendingEnds.push_back(touch);
        } else {
            touch->m_viewDetached = true;
            view->touchesEnded(one, event);
        }
        break;
    }
    case TouchPhase::Cancelled:
        touch->m_viewDetached = true;
        view->touchesCancelled(one, event);
        break;
    }
}

// Any refusal (disabled, delegate, the recogniser's view, or a view along the touch's path) makes
// the recogniser fail.
bool TouchDispatcher::mayBegin(GestureRecognizer& g)
{
    if (!g.isEnabled())
        return false;
    if (auto d = g.delegate(); d && !d->gestureRecognizerShouldBegin(g))
        return false;
    View* gv = g.view();
    if (gv && !gv->gestureRecognizerShouldBegin(g))
        return false;
    // controls between the touched view and the recogniser's view keep their taps
    for (auto& t : g.touches()) {
        // Walks from the touched view up to, but not including, the recogniser's view.
        for (View* v = t->view().get(); v && v != gv; v = v->superviewPtr()) {
            if (v->preventsAncestorGestureRecognizer(g))
                return false;
        }
    }
    return true;
}

// Met once every engaged recogniser that g requires to fail has failed (or was cancelled);
// lost once one of them began or ended.
TouchDispatcher::Requirements TouchDispatcher::failureRequirements(GestureRecognizer& g) const
{
    // Required recognisers that are gone or not engaged are ignored. E.g. a tap requiring a double
    // tap to fail: double tap Possible gives Waiting, Failed or Cancelled gives Met, Began or
    // Ended gives Lost.
    bool wait = false;
    for (auto& w : g.failureRequirements()) {
        auto other = w.lock();
        if (!other)
            continue;
        bool otherEngaged =
            std::any_of(m_recognizers.begin(), m_recognizers.end(), [&](const auto& e) { return e.lock() == other; });
        if (!otherEngaged)
            continue;
        auto os = other->state();
        if (os == GestureRecognizerState::Possible)
            wait = true;
        else if (os != GestureRecognizerState::Failed && os != GestureRecognizerState::Cancelled)
            return Requirements::Lost;
    }
    return wait ? Requirements::Waiting : Requirements::Met;
}

void TouchDispatcher::handleState(GestureRecognizer& g, GestureRecognizerState s)
{
    // Keeps the recogniser alive through the callbacks below.
    auto keep = g.weak_from_this().lock();
    GestureRecognizerState from = g.state();
    // A repeated state is ignored, except Changed, which is committed and reported each time.
    if (from == s && s != GestureRecognizerState::Changed)
        return;
    if (isTerminal(from))
        return; // a finished gesture waits for its reset
    if (from == GestureRecognizerState::Possible) {
        // Began and Ended from Possible are gated the same way; Ended alone is how a discrete
        // gesture is recognised in one step.
        if (s == GestureRecognizerState::Began || s == GestureRecognizerState::Ended) {
            if (!mayBegin(g)) {
                g.commitState(GestureRecognizerState::Failed);
                settle();
                return;
            }
            // wait for the recognisers this one requires to fail
            auto requirements = failureRequirements(g);
            if (requirements == Requirements::Lost) {
                g.commitState(GestureRecognizerState::Failed);
                settle();
                return;
            }
            if (requirements == Requirements::Waiting) {
                // The target state is stored; settle recognises or fails it once the required
                // recognisers decide.
                g.setPendingState(s);
                return;
            }
            recognized(g, s);
            settle();
            return;
        }
        if (s == GestureRecognizerState::Failed) {
            g.commitState(s);
            settle();
            return;
        }
        return; // Changed or Cancelled from Possible mean nothing
    }
    // Began or Changed
    if (s == GestureRecognizerState::Changed || s == GestureRecognizerState::Ended
        || s == GestureRecognizerState::Cancelled) {
        g.commitState(s);
        g.sendActions();
    } else if (s == GestureRecognizerState::Failed) {
        g.commitState(GestureRecognizerState::Cancelled);
        g.sendActions();
    }
    settle();
}

void TouchDispatcher::recognized(GestureRecognizer& g, GestureRecognizerState s)
{
    // other recognisers lose unless either side allows both
    for (auto& other : engaged()) {
        if (other.get() == &g)
            continue;
        auto os = other->state();
        if (os != GestureRecognizerState::Possible && !isActiveState(os))
            continue;
        bool together = false;
        if (auto d = g.delegate(); d && d->gestureRecognizerShouldRecognizeSimultaneously(g, *other))
            together = true;
        if (auto d = other->delegate(); d && d->gestureRecognizerShouldRecognizeSimultaneously(*other, g))
            together = true;
        if (together)
            continue;
        if (!g.canPreventGestureRecognizer(*other) || !other->canBePreventedByGestureRecognizer(g))
            continue;
        // only recognisers watching some of the same touches compete
        bool shares = other->touches().empty() || g.touches().empty();
        for (auto& t : g.touches())
            shares = shares || other->tracksTouch(t.get());
        if (!shares)
            continue;
        // An undecided competitor fails quietly; an active one is cancelled with actions so its
        // targets see the end.
        if (os == GestureRecognizerState::Possible) {
            other->commitState(GestureRecognizerState::Failed);
        } else {
            other->commitState(GestureRecognizerState::Cancelled);
            other->sendActions();
        }
    }
    g.commitState(s);
    g.sendActions();
    if (g.cancelsTouchesInView())
        cancelViewTouches(g);
}

void TouchDispatcher::cancelViewTouches(GestureRecognizer& g)
{
    // The view is told only if it saw began or had an end waiting; detaching first keeps later
    // calls away.
    auto cancel = [&](const std::shared_ptr<Touch>& t) {
        if (t->m_viewDetached)
            return;
        t->m_viewDetached = true;
        bool wasPending = t->m_endPending;
        t->m_endPending = false;
        auto v = t->view();
        if (v && (t->m_viewBegan || wasPending)) {
            Event event(EventType::Touches, base::Clock::current().monotonic(), TouchSet{t});
            v->touchesCancelled(TouchSet{t}, event);
        }
    };
    for (auto& t : g.touches())
        cancel(t);
    // touches already lifted whose end waited on this recogniser
    for (auto& t : m_pendingEnds) {
        if (std::any_of(t->m_recognizers.begin(), t->m_recognizers.end(), [&](auto& r) { return r.get() == &g; }))
            cancel(t);
    }
}

void TouchDispatcher::flushPendingEnds()
{
    // Iterates over a copy because entries are erased from m_pendingEnds inside the loop.
    auto pending = m_pendingEnds;
    for (auto& t : pending) {
        if (!t->m_endPending) {
            m_pendingEnds.erase(std::remove(m_pendingEnds.begin(), m_pendingEnds.end(), t), m_pendingEnds.end());
            continue;
        }
        // Still held back: the touch stays pending for a later settle.
        if (holdsEndBack(t->m_recognizers))
            continue;
        t->m_endPending = false;
        m_pendingEnds.erase(std::remove(m_pendingEnds.begin(), m_pendingEnds.end(), t), m_pendingEnds.end());
        if (t->m_viewDetached)
            continue;
        t->m_viewDetached = true;
        if (auto v = t->view()) {
            // Uses the lift-off timestamp, not the time of flushing.
            Event event(EventType::Touches, t->m_timestamp, TouchSet{t});
            v->touchesEnded(TouchSet{t}, event);
        }
    }
}

void TouchDispatcher::settle()
{
    // Nested calls return here; the outermost call runs once after delivery.
    if (m_depth > 0)
        return;
    ++m_depth;
    // recognisers waiting on others: proceed once those failed, fail once one won
    bool changed = true;
    // Repeats until a pass changes nothing, since one recogniser failing or winning can decide
    // another that waits on it.
    while (changed) {
        changed = false;
        for (auto& g : engaged()) {
            if (!g->hasPendingState() || g->state() != GestureRecognizerState::Possible)
                continue;
            auto requirements = failureRequirements(*g);
            if (requirements == Requirements::Lost) {
                g->commitState(GestureRecognizerState::Failed);
                changed = true;
            } else if (requirements == Requirements::Met) {
                auto s = g->pendingState();
                g->clearPendingState();
                recognized(*g, s);
                changed = true;
            }
        }
    }
    // Ends that were waiting on recognisers which have just decided can now go out.
    flushPendingEnds();
    // finished recognisers with no touches left start over
    for (auto it = m_recognizers.begin(); it != m_recognizers.end();) {
        auto g = it->lock();
        if (!g) {
            it = m_recognizers.erase(it);
            continue;
        }
        // Reset waits until the recogniser has released every touch.
        if (isTerminal(g->state()) && g->touches().empty()) {
            g->reset();
            it = m_recognizers.erase(it);
            continue;
        }
        // with every finger up, a recogniser that still has not decided never will
        if (m_touches.empty() && g->state() == GestureRecognizerState::Possible && g->touches().empty()
            && !g->hasPendingState() && !g->waitsAfterTouchesEnd()) {
            g->commitState(GestureRecognizerState::Failed);
            g->reset();
            it = m_recognizers.erase(it);
            flushPendingEnds();
            continue;
        }
        ++it;
    }
    --m_depth;
}

} // namespace ui
