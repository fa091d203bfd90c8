/*
 * Provides the queues work is posted to: the main run loop, a lazily made pool of detached
 * background threads, serial queues with one thread each, counting groups, and main-loop timers.
 * The pool and serial queues share one shape: a mutex-guarded deque, a condition variable woken on
 * each post, and a worker that pops tasks and runs them outside the lock. DispatchGroup posts its
 * notify callbacks through dispatch::main when its count reaches zero. A Timer is held by the
 * closure the run loop keeps until invalidate cancels it.
 */
#include "platform/base/Dispatch.h"

#include "platform/base/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace base {

namespace {

// Workers are detached and loop forever; they are never joined.
class ThreadPool {
public:
    explicit ThreadPool(unsigned n)
    {
        for (unsigned i = 0; i < n; ++i)
            std::thread([this] { loop(); }).detach();
    }
    void post(std::function<void()> fn)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tasks.push_back(std::move(fn));
        }
        m_cond.notify_one();
    }

private:
    void loop()
    {
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_cond.wait(lock, [this] { return !m_tasks.empty(); });
                fn = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            // Runs outside the lock so a task can post further tasks.
            fn();
        }
    }
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::deque<std::function<void()>> m_tasks;
};

ThreadPool& pool()
{
    // Never destroyed: detached workers may still run while the process exits.
    static ThreadPool* p = new ThreadPool(std::clamp(std::thread::hardware_concurrency(), 2u, 8u));
    return *p;
}

} // namespace

namespace dispatch {

void main(std::function<void()> fn)
{
    RunLoop::main().post(std::move(fn));
}

void onMain(std::function<void()> fn)
{
    if (!fn)
        return;
    if (RunLoop::main().isLoopThread())
        fn();
    else
        RunLoop::main().post(std::move(fn));
}

void global(std::function<void()> fn)
{
    if (fn)
        pool().post(std::move(fn));
}

void after(double seconds, std::function<void()> fn)
{
    if (fn)
        RunLoop::main().schedule(seconds, std::move(fn));
}

bool isMainThread()
{
    return RunLoop::main().isLoopThread();
}

} // namespace dispatch

void DispatchGroup::enter()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_count;
}

void DispatchGroup::leave()
{
    std::vector<std::function<void()>> fire;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Extra leave calls keep the count at zero rather than going negative. Each leave that
        // finds zero takes whatever callbacks are queued.
        if (m_count > 0)
            --m_count;
        if (m_count == 0)
            fire.swap(m_notify);
        // under the lock: once it is let go, a caller that sees the group done may end it
        m_cond.notify_all();
    }
    // Posted after the lock is released.
    for (auto& fn : fire)
        dispatch::main(std::move(fn));
}

void DispatchGroup::notify(std::function<void()> fn)
{
    if (!fn)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Checking and queuing under one lock means a leave cannot reach zero between the check
        // and the push and miss this callback.
        if (m_count > 0) {
            m_notify.push_back(std::move(fn));
            return;
        }
    }
    dispatch::main(std::move(fn));
}

bool DispatchGroup::wait(double timeoutSeconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Returns true at once if the count is already zero.
    return m_cond.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [this] { return m_count == 0; });
}

SerialQueue::SerialQueue(std::string name)
    : m_name(std::move(name))
    , m_thread([this] { loop(); })
{
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_cond.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void SerialQueue::async(std::function<void()> fn)
{
    if (!fn)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.push_back(std::move(fn));
    }
    m_cond.notify_all();
}

// Blocks on local flag and condition variable that the posted wrapper sets after fn returns. These
// live on this stack, so the wait must end before returning.
void SerialQueue::sync(const std::function<void()>& fn)
{
    std::mutex done;
    std::condition_variable cv;
    bool finished = false;
    async([&] {
        fn();
        std::lock_guard<std::mutex> lock(done);
        finished = true;
        cv.notify_all();
    });
    std::unique_lock<std::mutex> lock(done);
    cv.wait(lock, [&] { return finished; });
}

void SerialQueue::loop()
{
    for (;;) {
        std::function<void()> fn;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cond.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
            // Stopping still lets queued tasks run until the deque is empty, so the destructor's
            // join waits for all posted work.
            if (m_tasks.empty())
                return; // stopped and drained
            fn = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        fn();
    }
}

Timer::Timer(double interval, bool repeats, Callback cb)
    : m_interval(interval)
    , m_repeats(repeats)
    , m_callback(std::move(cb))
{
}

Timer::~Timer()
{
    if (m_id)
        RunLoop::main().cancel(m_id);
}

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, Callback callback)
{
    std::shared_ptr<Timer> t(new Timer(interval, repeats, std::move(callback)));
    // The loop holds the timer while it is scheduled, as a run loop retains its timers.
    std::shared_ptr<Timer> held = t;
    // A repeating timer's period has a floor of 1e-4 seconds, so a zero interval cannot spin. A
    // one-shot passes 0 as its repeat.
    t->m_id = RunLoop::main().schedule(
        interval,
        [held]() {
            if (!held->m_valid)
                return;
            held->fire();
        },
        repeats ? std::max(interval, 1e-4) : 0);
    return t;
}

void Timer::invalidate()
{
    if (!m_valid)
        return;
    m_valid = false;
    uint64_t id = m_id;
    m_id = 0;
    // Moving the callback into a local keeps what it captures alive until this method returns.
    Callback cb = std::move(m_callback);
    m_callback = nullptr;
    if (id)
        RunLoop::main().cancel(id); // drops the loop's hold; `this` may be freed after
}

void Timer::fire()
{
    if (!m_valid)
        return;
    // Holds the timer across invalidate and the callback, since a one-shot's invalidate can drop
    // the loop's hold.
    auto keep = std::static_pointer_cast<Timer>(shared_from_this());
    // Copied so the callback runs to the end even if it invalidates the timer.
    Callback cb = m_callback;
    if (!m_repeats)
        invalidate();
    if (cb)
        cb(*this);
}

} // namespace base
