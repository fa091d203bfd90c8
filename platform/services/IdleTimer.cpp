/*
 * Keeps a simulated screen lock on a single pending timer. restartSpell cancels any timer and,
 * unless the timer is disabled or the screen locked, schedules lock after m_period; lock records
 * the change and tells the observer. Every path that may start a spell goes through restartSpell.
 */
#include "platform/services/IdleTimer.h"

#include "platform/base/Dispatch.h"
#include "platform/base/Journal.h"

namespace services {

IdleTimer& IdleTimer::shared()
{
    // never destroyed: the app's objects may still reach it while the process ends
    static IdleTimer* timer = new IdleTimer();
    return *timer;
}

void IdleTimer::setIdleTimerDisabled(bool disabled)
{
    // Setting the current value again is a no-op and adds no journal entry.
    if (disabled == m_disabled)
        return;
    m_disabled = disabled;
    base::appendToJournal(m_journal, disabled ? "disabled 1" : "disabled 0");
    restartSpell();
}

void IdleTimer::userActivity()
{
    if (!m_locked)
        restartSpell();
}

void IdleTimer::unlock()
{
    if (!m_locked)
        return;
    m_locked = false;
    base::appendToJournal(m_journal, "unlocked");
    restartSpell();
    if (auto observer = m_observer)
        observer(false);
}

void IdleTimer::setIdlePeriod(double seconds)
{
    // A period of 0 or below falls back to 60 s; the new period starts counting now unless the
    // screen is locked.
    m_period = seconds > 0 ? seconds : 60;
    if (!m_locked)
        restartSpell();
}

void IdleTimer::setObserver(std::function<void(bool)> observer)
{
    m_observer = std::move(observer);
}

void IdleTimer::restartSpell()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    if (m_disabled || m_locked)
        return;
    m_timer = base::Timer::scheduled(m_period, false, [this](base::Timer&) { lock(); });
}

void IdleTimer::lock()
{
    m_timer.reset();
    if (m_disabled || m_locked)
        return;
    m_locked = true;
    base::appendToJournal(m_journal, "locked");
    if (auto observer = m_observer)
        observer(true);
}

void IdleTimer::reset()
{
    // Unlike the setters, reset starts no spell; the next call does.
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    m_disabled = false;
    m_locked = false;
    m_period = 60;
    m_observer = nullptr;
    m_journal.clear();
}

} // namespace services
