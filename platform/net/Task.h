#pragma once

#include "platform/base/Object.h"
#include "platform/net/Error.h"
#include "platform/net/Request.h"
#include "platform/net/Response.h"
#include "platform/net/SessionConfig.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace net {

namespace detail {
class Engine;
struct Outcome;
struct SyncWaiter;
} // namespace detail

// Called once on the main queue: the reply (also on failure, as far as it came) and the
// error, if any.
using Completion = std::function<void(const Response& response, const std::optional<Error>& error)>;
// The same, handing the reply over: its body is the completion's to keep, never copied.
using ReplyTakingCompletion = std::function<void(Response&& response, const std::optional<Error>& error)>;

// One request in flight. A session keeps its running tasks alive, so a caller may drop the
// task and still get its completion. The completion runs exactly once, on the main queue.
class Task : public base::Object {
public:
    enum class State { Running = 0, Suspended = 1, Canceling = 2, Completed = 3 };

    ~Task() override;

    uint64_t taskIdentifier() const { return m_id; }
    const Request& originalRequest() const { return m_request; }
    State state() const { return static_cast<State>(m_state.load()); }

    // Starts a suspended task; nothing otherwise.
    void resume();
    // Ends the task with Cancelled (-999), unless its completion has already run.
    // Any thread; the completion still runs on the main queue.
    virtual void cancel();

    std::string taskDescription() const;
    void setTaskDescription(std::string text);

    int64_t countOfBytesReceived() const { return m_received.load(); }
    // -1 while unknown.
    int64_t countOfBytesExpectedToReceive() const { return m_expected.load(); }

protected:
    Task(std::shared_ptr<const SessionConfig> config, Request request);

    // The first of completion and cancel takes the task; the other is dropped.
    bool claim() { return !m_claimed.exchange(true); }
    bool claimed() const { return m_claimed.load(); }
    // Runs on the main queue once the task is claimed by its outcome.
    virtual void deliver(detail::Outcome& outcome);
    // Runs on the main queue for an outcome that lost to a cancel.
    virtual void discard(detail::Outcome& outcome);
    // Hands a finished transfer's outcome back (worker thread).
    void finish(detail::Outcome outcome);
    void failSoon(Error error);

    uint64_t m_id;
    Request m_request;
    std::shared_ptr<const SessionConfig> m_config;
    std::atomic<int> m_state{static_cast<int>(State::Suspended)};
    std::atomic<bool> m_claimed{false};
    std::atomic<int64_t> m_received{0};
    std::atomic<int64_t> m_expected{-1};
    Completion m_completion;
    ReplyTakingCompletion m_takingCompletion;
    std::shared_ptr<detail::SyncWaiter> m_sync;
    bool m_download = false;

private:
    mutable std::mutex m_descriptionMutex;
    std::string m_description;

    friend class Session;
    friend class detail::Engine;
};

} // namespace net
