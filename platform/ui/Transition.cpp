/*
 * Keeps the bookkeeping of a transition added to a view. add stores the transition as a view
 * attachment under a prefixed key, posts its start to the next turn of the main run loop and
 * schedules a timer for its end after the duration. Both callbacks hold only a weak reference, so
 * a transition no longer held by anyone just never fires. stop is the one exit for the timer, for
 * remove and for replacement: it reports a start first if none was reported, cancels the timer,
 * drops the attachment only while it is still this transition, and then tells the delegate and
 * onStop.
 */
#include "platform/ui/Transition.h"

#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/View.h"

namespace ui {

namespace {
std::string attachmentKey(const std::string& key)
{
    // An empty key and "transition" map to the same attachment, so they share one slot on the
    // view.
    return "ui.transition." + (key.empty() ? std::string("transition") : key);
}
} // namespace

Transition::~Transition()
{
    if (m_timer)
        base::RunLoop::main().cancel(m_timer);
}

std::shared_ptr<Transition> Transition::make(TransitionType type, TransitionSubtype subtype, double duration,
                                             TimingFunction timing)
{
    auto t = std::make_shared<Transition>();
    t->type = type;
    t->subtype = subtype;
    t->duration = duration;
    t->timing = timing;
    return t;
}

void Transition::add(View& view, const std::shared_ptr<Transition>& transition, const std::string& key)
{
    if (!transition)
        return;
    // The old transition under this key stops unfinished; a transition still running on another
    // view is stopped before it is reused here.
    remove(view, key);
    if (transition->m_running)
        transition->stop(false);
    transition->m_key = key;
    transition->m_view = view.weak_from_this();
    transition->m_running = true;
    transition->m_started = false;
    transition->m_beginTime = base::Clock::current().monotonic();
    view.setAttachment(attachmentKey(key), transition);
    std::weak_ptr<base::Object> weak = transition;
    base::RunLoop::main().post([weak] {
        if (auto t = std::static_pointer_cast<Transition>(weak.lock()))
            t->start();
    });
    transition->m_timer = base::RunLoop::main().schedule(std::max(0.0, transition->duration), [weak] {
        if (auto t = std::static_pointer_cast<Transition>(weak.lock())) {
            // Clearing m_timer first keeps stop from cancelling the timer that is firing right
            // now.
            t->m_timer = 0;
            t->stop(true);
        }
    });
    view.setNeedsDisplay();
}

std::shared_ptr<Transition> Transition::running(const View& view, const std::string& key)
{
    return view.attachmentOr<std::shared_ptr<Transition>>(attachmentKey(key), nullptr);
}

void Transition::remove(View& view, const std::string& key)
{
    if (auto t = running(view, key))
        t->stop(false);
    view.removeAttachment(attachmentKey(key));
}

double Transition::progress() const
{
    if (!m_running)
        return m_started ? 1 : 0;
    if (duration <= 0)
        return 1;
    return std::clamp((base::Clock::current().monotonic() - m_beginTime) / duration, 0.0, 1.0);
}

void Transition::start()
{
    if (!m_running || m_started)
        return;
    m_started = true;
    // The strong hold keeps this alive if a delegate or callback drops the last owner during the
    // call.
    auto keep = weak_from_this().lock();
    if (delegate)
        delegate->transitionDidStart(*this);
    if (onStart)
        onStart();
}

void Transition::stop(bool finished)
{
    if (!m_running)
        return;
    auto keep = weak_from_this().lock();
    // a stop before the start still reports the start first, as the delegate expects pairs
    start();
    m_running = false;
    if (m_timer) {
        base::RunLoop::main().cancel(m_timer);
        m_timer = 0;
    }
    if (auto v = std::static_pointer_cast<View>(m_view.lock())) {
        // A newer transition added under the same key keeps its attachment.
        if (running(*v, m_key).get() == this)
            v->removeAttachment(attachmentKey(m_key));
        v->setNeedsDisplay();
    }
    // Moving the delegate out releases the strong hold before the call.
    auto d = std::move(delegate);
    delegate.reset();
    if (d)
        d->transitionDidStop(*this, finished);
    if (onStop)
        onStop(finished);
}

} // namespace ui
