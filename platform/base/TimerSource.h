#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace base {

// A repeating timer source whose handler runs on the shared pool of background threads
// (the global queue), never twice at once and in firing order. Its times come from the
// clock's monotonic time through the main run loop, so a manual clock drives it in tests.
// It runs from start() until it is cancelled or released: the destructor cancels it, and a
// handler already handed to the pool then does not run.
class TimerSource {
public:
    using Handler = std::function<void()>;

    // First firing after `delay` seconds (0: at once), then every `interval` seconds.
    TimerSource(double delay, double interval, Handler handler);
    ~TimerSource();
    TimerSource(const TimerSource&) = delete;
    TimerSource& operator=(const TimerSource&) = delete;

    void start();
    void cancel();
    bool isRunning() const;
    // Firings so far (handed to the pool).
    uint64_t firings() const;

private:
    struct State;
    double m_delay;
    double m_interval;
    std::shared_ptr<State> m_state;
    uint64_t m_timerId = 0;
};

} // namespace base
