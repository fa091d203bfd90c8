#include "platform/base/TimerSource.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/base/Dispatch.h"
#include "platform/base/RunLoop.h"

namespace base {

// Shared with the run loop's timer and the pool tasks, so neither outlives what it reads.
struct TimerSource::State {
    std::mutex mutex;
    Handler handler;
    uint64_t pending = 0;
    bool draining = false;
    std::atomic<bool> cancelled{false};
    std::atomic<uint64_t> firings{0};

    // Runs the pending firings one after the other on the calling pool thread.
    static void drain(const std::shared_ptr<State>& state)
    {
        for (;;) {
            {
                std::lock_guard lock(state->mutex);
                if (state->pending == 0 || state->cancelled) {
                    state->pending = 0;
                    state->draining = false;
                    return;
                }
                --state->pending;
            }
            // Set once before the start and called by one drain at a time, so a handler
            // may keep its own state.
            if (state->handler)
                state->handler();
        }
    }

    void fire(const std::shared_ptr<State>& self)
    {
        if (cancelled)
            return;
        firings.fetch_add(1);
        bool startDrain = false;
        {
            std::lock_guard lock(mutex);
            ++pending;
            if (!draining) {
                draining = true;
                startDrain = true;
            }
        }
        if (startDrain)
            dispatch::global([self] { drain(self); });
    }
};

TimerSource::TimerSource(double delay, double interval, Handler handler)
    : m_delay(std::max(0.0, delay))
    , m_interval(std::max(interval, 1e-3))
    , m_state(std::make_shared<State>())
{
    m_state->handler = std::move(handler);
}

TimerSource::~TimerSource()
{
    cancel();
}

void TimerSource::start()
{
    if (m_timerId || m_state->cancelled)
        return;
    std::weak_ptr<State> weak = m_state;
    m_timerId = RunLoop::main().schedule(
        m_delay,
        [weak] {
            if (auto state = weak.lock())
                state->fire(state);
        },
        m_interval);
}

void TimerSource::cancel()
{
    m_state->cancelled = true;
    if (m_timerId) {
        RunLoop::main().cancel(m_timerId);
        m_timerId = 0;
    }
    std::lock_guard lock(m_state->mutex);
    m_state->pending = 0;
}

bool TimerSource::isRunning() const
{
    return m_timerId != 0 && !m_state->cancelled;
}

uint64_t TimerSource::firings() const
{
    return m_state->firings.load();
}

} // namespace base
