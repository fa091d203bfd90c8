#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace base {
class Timer;
}

namespace services {

// The phone's idle timer: after a spell without touches the screen locks, unless the app
// has turned the timer off (a player does while it exists). This machine has no screen
// lock, so the stand-in keeps the lock state itself on the main run loop's clock (tests
// move it with the manual clock); an observer, such as a desktop host, may follow it.
// Touches restart the spell through userActivity; the first spell starts with the first
// call. Main thread only.
class IdleTimer {
public:
    static IdleTimer& shared();

    // Off: the screen does not lock; on again: a new idle spell starts now.
    void setIdleTimerDisabled(bool disabled);
    bool isIdleTimerDisabled() const { return m_disabled; }

    // A touch or a key: the idle spell starts again (a locked screen stays locked).
    void userActivity();
    bool isScreenLocked() const { return m_locked; }
    // The user unlocks the screen; a new idle spell starts.
    void unlock();

    // Seconds without activity before the screen locks (60 unless changed).
    void setIdlePeriod(double seconds);
    double idlePeriod() const { return m_period; }

    // Called with true when the screen locks and false when it is unlocked.
    void setObserver(std::function<void(bool locked)> observer);
    // "disabled 1", "disabled 0", "locked", "unlocked", in order (the latest ones).
    const std::vector<std::string>& journal() const { return m_journal; }

    // Timer on, screen unlocked, 60 s, no observer, empty journal (between tests).
    void reset();

private:
    IdleTimer() = default;
    void restartSpell();
    void lock();

    bool m_disabled = false;
    bool m_locked = false;
    double m_period = 60;
    std::shared_ptr<base::Timer> m_timer;
    std::function<void(bool)> m_observer;
    std::vector<std::string> m_journal;
};

} // namespace services
