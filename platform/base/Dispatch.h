#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/base/Object.h"

namespace base {

namespace dispatch {
// Runs fn on the main run loop, after what is already queued.
void main(std::function<void()> fn);
// Runs fn at once when called on the main thread, else queues it there.
void onMain(std::function<void()> fn);
// Runs fn on the shared pool of background threads.
void global(std::function<void()> fn);
// Runs fn on the main run loop after seconds (clock time).
void after(double seconds, std::function<void()> fn);
bool isMainThread();
} // namespace dispatch

// enter/leave counting with a completion on the main queue when the count reaches zero.
class DispatchGroup {
public:
    void enter();
    void leave();
    // fn runs on the main queue once the group is empty (at once if it already is).
    void notify(std::function<void()> fn);
    // Blocks the calling thread up to timeout seconds; true when the group emptied.
    bool wait(double timeoutSeconds);

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    int m_count = 0;
    std::vector<std::function<void()>> m_notify;
};

// A private serial queue: one thread that runs its tasks in order.
class SerialQueue {
public:
    explicit SerialQueue(std::string name = "serial");
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> fn);
    // Runs fn on the queue and waits for it (never call from the queue itself).
    void sync(const std::function<void()>& fn);
    const std::string& name() const { return m_name; }

private:
    void loop();
    std::string m_name;
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::deque<std::function<void()>> m_tasks;
    bool m_stop = false;
    std::thread m_thread;
};

// A timer on the main run loop, held by the loop while it is valid.
class Timer : public Object {
public:
    using Callback = std::function<void(Timer&)>;
    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, Callback callback);
    ~Timer() override;

    void invalidate();
    bool isValid() const { return m_valid; }
    // Runs the callback now; a one-shot timer is then invalid.
    void fire();
    double interval() const { return m_interval; }
    bool repeats() const { return m_repeats; }

private:
    Timer(double interval, bool repeats, Callback cb);
    double m_interval;
    bool m_repeats;
    Callback m_callback;
    uint64_t m_id = 0;
    bool m_valid = true;
};

} // namespace base
