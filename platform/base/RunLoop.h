#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <deque>

namespace base {

// The main thread's loop: posted tasks in order, and timers due on the clock's
// monotonic time. Under a ManualClock, advance() moves time and runs whatever falls
// due, in order, so a 15-second time-out is tested in microseconds.
class RunLoop {
public:
    using Task = std::function<void()>;

    static RunLoop& main();

    // Thread-safe: a task posted from any thread runs on the loop's thread, in order.
    void post(Task task);
    // Thread-safe: runs task after delay seconds (again every repeat seconds when > 0).
    // Timers due at the same moment run in the order they were scheduled.
    uint64_t schedule(double delay, Task task, double repeat = 0);
    void cancel(uint64_t timerId);
    bool isScheduled(uint64_t timerId) const;

    // The loop's thread is the one that first used main(), until rebound.
    void bindToCurrentThread();
    bool isLoopThread() const;

    // Real-time running (the app, and tests waiting for background threads).
    void run();
    void stop();
    // Runs until pred() holds or timeout real seconds pass; returns pred().
    // Under a manual clock it never moves time; it runs what is posted or already due.
    bool runUntil(const std::function<bool()>& pred, double timeoutSeconds = 5.0);
    void runFor(double seconds);

    // Moves a manual clock forward by seconds, running everything due in order.
    // On the real clock it runs the loop for that long.
    void advance(double seconds);
    // Runs posted tasks and timers that are due now; returns how many ran.
    size_t drain();

    // Seconds until the next timer is due (0 when work is ready), or -1 when idle.
    double nextDueIn() const;
    // Called (from any thread) whenever new work is posted; hosts with their own
    // event loop use it to wake up.
    void setWakeHandler(std::function<void()> handler);

    // Another event loop that shares this thread (such as the web engine's): after its own
    // work the loop lets the other run what is ready, and while idle it waits inside the
    // other, so that either one's events wake the thread.
    class Pump {
    public:
        virtual ~Pump() = default;
        // Runs the other loop's ready work without blocking.
        virtual void dispatch() = 0;
        // Blocks until the other loop has run some work, wakeUp() was called, or seconds
        // passed (no limit when negative).
        virtual void wait(double seconds) = 0;
        // Thread-safe: ends a wait now or makes the next one return at once.
        virtual void wakeUp() = 0;
    };
    // Installed on the loop's thread; nullptr removes it.
    void setPump(std::shared_ptr<Pump> pump);
    bool hasPump() const;

    // Drops every task and timer (between tests).
    void reset();
    size_t pendingTimers() const;

private:
    RunLoop();
    struct TimerEntry {
        uint64_t id;
        double due;
        double repeat;
        Task task;
    };
    bool runOneReady(double now);
    void wake();
    void dispatchPump();
    // Waits for work with the lock held on entry and on return.
    void idleWait(std::unique_lock<std::mutex>& lock, double seconds);

    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    std::deque<Task> m_tasks;
    // ordered by (due, sequence)
    std::map<std::pair<double, uint64_t>, TimerEntry> m_timers;
    std::map<uint64_t, std::pair<double, uint64_t>> m_timerIndex;
    uint64_t m_nextId = 1;
    uint64_t m_seq = 0;
    bool m_stop = false;
    std::thread::id m_thread;
    std::function<void()> m_wake;
    std::shared_ptr<Pump> m_pump;
    bool m_pumping = false;
};

} // namespace base
