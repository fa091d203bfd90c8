/*
 * Runs posted tasks and timers on one loop thread, with all queues guarded by one mutex. post and
 * schedule may be called from any thread. Each call wakes the loop through the condition variable,
 * the optional pump and the optional wake handler. drain runs ready items one at a time, holding
 * the lock only while dequeuing, and each step prefers a posted task over a due timer. Timers are
 * keyed by due time and sequence number, and m_timerIndex maps each id to its key so cancel can
 * find it.
 */
#include "platform/base/RunLoop.h"

#include "platform/base/Clock.h"

#include <chrono>

namespace base {

RunLoop::RunLoop()
    : m_thread(std::this_thread::get_id())
{
}

RunLoop& RunLoop::main()
{
    static RunLoop* loop = new RunLoop(); // lives for the process; threads may post at exit
    return *loop;
}

void RunLoop::bindToCurrentThread()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_thread = std::this_thread::get_id();
}

bool RunLoop::isLoopThread() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_thread == std::this_thread::get_id();
}

void RunLoop::setWakeHandler(std::function<void()> handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wake = std::move(handler);
}

void RunLoop::wake()
{
    std::function<void()> handler;
    std::shared_ptr<Pump> pump;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        handler = m_wake;
        pump = m_pump;
    }
    // All three are signalled outside the lock, so a pump or handler may call back into the loop.
    m_cond.notify_all();
    if (pump)
        pump->wakeUp();
    if (handler)
        handler();
}

void RunLoop::setPump(std::shared_ptr<Pump> pump)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pump = std::move(pump);
}

bool RunLoop::hasPump() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pump != nullptr;
}

void RunLoop::dispatchPump()
{
    std::shared_ptr<Pump> pump;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // m_pumping refuses a nested dispatch from inside the pump; threads other than the loop
        // thread never dispatch.
        if (!m_pump || m_pumping || m_thread != std::this_thread::get_id())
            return;
        pump = m_pump;
        m_pumping = true;
    }
    pump->dispatch();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pumping = false;
}

void RunLoop::idleWait(std::unique_lock<std::mutex>& lock, double seconds)
{
    // Without a usable pump, or off the loop thread, the wait is on the condition variable; a
    // negative time waits until notified.
    if (!m_pump || m_pumping || m_thread != std::this_thread::get_id()) {
        if (seconds < 0)
            m_cond.wait(lock);
        else
            m_cond.wait_for(lock, std::chrono::duration<double>(seconds));
        return;
    }
    auto pump = m_pump;
    m_pumping = true;
    // The lock is released while the pump blocks, so other threads can post and wake meanwhile.
    lock.unlock();
    pump->wait(seconds);
    lock.lock();
    m_pumping = false;
}

void RunLoop::post(Task task)
{
    if (!task)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    wake();
}

uint64_t RunLoop::schedule(double delay, Task task, double repeat)
{
    // A negative delay becomes due at once; a repeat of zero or less makes a one-shot timer.
    if (delay < 0)
        delay = 0;
    double due = Clock::current().monotonic() + delay;
    uint64_t id;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        id = m_nextId++;
        // m_seq breaks ties, so two timers with the same due time run in the order they were
        // scheduled.
        auto key = std::make_pair(due, m_seq++);
        m_timers.emplace(key, TimerEntry{id, due, repeat > 0 ? repeat : 0, std::move(task)});
        m_timerIndex.emplace(id, key);
    }
    wake();
    return id;
}

void RunLoop::cancel(uint64_t timerId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_timerIndex.find(timerId);
    if (it == m_timerIndex.end())
        return;
    m_timers.erase(it->second);
    m_timerIndex.erase(it);
}

bool RunLoop::isScheduled(uint64_t timerId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_timerIndex.count(timerId) != 0;
}

size_t RunLoop::pendingTimers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_timers.size();
}

void RunLoop::reset()
{
    std::deque<Task> tasks;
    std::map<std::pair<double, uint64_t>, TimerEntry> timers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        tasks.swap(m_tasks);
        timers.swap(m_timers);
        m_timerIndex.clear();
        m_stop = false;
    }
    // tasks and timers are destroyed outside the lock: their captures may post.
}

// Runs one posted task, or else the earliest timer due at or before now.
bool RunLoop::runOneReady(double now)
{
    Task task;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_tasks.empty()) {
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        } else if (!m_timers.empty() && m_timers.begin()->first.first <= now) {
            auto node = m_timers.extract(m_timers.begin());
            TimerEntry& e = node.mapped();
            if (e.repeat > 0) {
                // A repeating timer is put back before it runs: due 10 and repeat 2 gives 12. If
                // 12 is already past on a real clock, for example now is 15, the next beat is 17
                // instead.
                double next = e.due + e.repeat;
                if (next <= now && !Clock::current().isManual())
                    next = now + e.repeat; // a late real timer skips missed beats
                auto key = std::make_pair(next, m_seq++);
                // The task is copied for the next beat, because this one runs after the lock is
                // released.
                TimerEntry again{e.id, next, e.repeat, e.task};
                m_timers.emplace(key, std::move(again));
                m_timerIndex[e.id] = key;
                task = e.task;
            } else {
                m_timerIndex.erase(e.id);
                task = std::move(e.task);
            }
        } else {
            return false;
        }
    }
    // Runs without the lock, so the task may post, schedule or cancel, including cancelling its
    // own repeat.
    task();
    return true;
}

size_t RunLoop::drain()
{
    size_t count = 0;
    while (runOneReady(Clock::current().monotonic()))
        ++count;
    dispatchPump();
    while (runOneReady(Clock::current().monotonic()))
        ++count;
    return count;
}

double RunLoop::nextDueIn() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_tasks.empty())
        return 0;
    if (m_timers.empty())
        return -1;
    double d = m_timers.begin()->first.first - Clock::current().monotonic();
    return d < 0 ? 0 : d;
}

void RunLoop::advance(double seconds)
{
    auto clock = Clock::currentShared();
    auto* manual = dynamic_cast<ManualClock*>(clock.get());
    if (!manual) {
        runFor(seconds);
        return;
    }
    // With a manual clock, time jumps from one due timer to the next and drains at each stop. A 5
    // s advance with timers at 1 and 3 runs them at those times and then ends at 5. Any other
    // clock really runs the loop for that span.
    double target = manual->monotonic() + (seconds > 0 ? seconds : 0);
    for (;;) {
        drain();
        double due;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_timers.empty() || m_timers.begin()->first.first > target)
                break;
            due = m_timers.begin()->first.first;
        }
        if (due > manual->monotonic())
            manual->advance(due - manual->monotonic());
    }
    if (target > manual->monotonic())
        manual->advance(target - manual->monotonic());
    drain();
}

void RunLoop::run()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = false;
    }
    for (;;) {
        drain();
        std::unique_lock<std::mutex> lock(m_mutex);
        // stop is checked only after a drain, so tasks that were already ready still run before
        // run returns.
        if (m_stop)
            break;
        if (!m_tasks.empty())
            continue;
        if (m_timers.empty()) {
            idleWait(lock, -1);
        } else {
            double wait = m_timers.begin()->first.first - Clock::current().monotonic();
            if (wait > 0)
                idleWait(lock, std::min(wait, 0.25));
        }
    }
}

void RunLoop::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_cond.notify_all();
}

bool RunLoop::runUntil(const std::function<bool()>& pred, double timeoutSeconds)
{
    // The timeout uses the real steady clock even when a manual clock drives the timers.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        drain();
        if (pred())
            return true;
        std::unique_lock<std::mutex> lock(m_mutex);
        auto nowReal = std::chrono::steady_clock::now();
        if (nowReal >= deadline)
            break;
        if (!m_tasks.empty())
            continue;
        auto wait = std::chrono::duration_cast<std::chrono::steady_clock::duration>(deadline - nowReal);
        // Under a manual clock due times do not pass on their own, so they do not shorten the
        // wait.
        if (!Clock::current().isManual() && !m_timers.empty()) {
            double due = m_timers.begin()->first.first - Clock::current().monotonic();
            auto dueWait = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(due > 0 ? due : 0));
            wait = std::min(wait, dueWait);
        }
        // Each wait lasts at most 50 ms, so pred is polled at least that often.
        wait = std::min<std::chrono::steady_clock::duration>(wait, std::chrono::milliseconds(50));
        idleWait(lock, std::chrono::duration<double>(wait).count());
    }
    // One last drain and check after the deadline, so a result that becomes ready right at the end
    // still counts.
    drain();
    return pred();
}

void RunLoop::runFor(double seconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The extra second only bounds runUntil; the predicate itself ends the run at the deadline.
    runUntil([&] { return std::chrono::steady_clock::now() >= deadline; }, seconds + 1);
}

} // namespace base
