/*
 * Drives one request from start to report. resume counts the task as under way and either fails it
 * early or hands it to the engine; finish brings an outcome back, waking a synchronous waiter or
 * posting to the main queue. cancel and that posted outcome race through the claim flag: the first
 * to claim reports to the completion, and the loser's outcome goes to discard.
 */
#include "platform/net/Task.h"

#include "platform/base/Dispatch.h"
#include "platform/base/UnderWay.h"
#include "platform/net/Engine.h"
#include "platform/net/Reachability.h"
#include "platform/net/UnderWay.h"

#include <cctype>

namespace net {

namespace {

std::atomic<uint64_t> g_nextTaskId{1};
constinit base::UnderWay g_underWay;

// Only http and https are ever fetched.
bool supportedScheme(const std::string& url)
{
    auto colon = url.find("://");
    if (colon == std::string::npos || colon == 0)
        return false;
    std::string scheme;
    for (size_t i = 0; i < colon; ++i)
        scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(url[i]))));
    return (scheme == "http" || scheme == "https") && url.size() > colon + 3;
}

} // namespace

size_t requestsUnderWay()
{
    return g_underWay.count();
}

base::UnderWay& detail::underWay()
{
    return g_underWay;
}

Task::Task(std::shared_ptr<const SessionConfig> config, Request request)
    : m_id(g_nextTaskId++)
    , m_request(std::move(request))
    , m_config(std::move(config))
{
}

Task::~Task() = default;

std::string Task::taskDescription() const
{
    std::lock_guard<std::mutex> lock(m_descriptionMutex);
    return m_description;
}

void Task::setTaskDescription(std::string text)
{
    std::lock_guard<std::mutex> lock(m_descriptionMutex);
    m_description = std::move(text);
}

void Task::resume()
{
    int expected = static_cast<int>(State::Suspended);
    // The exchange lets only the first resume of a still-suspended task go on; a second resume, or
    // one after cancel stored Canceling, does nothing.
    if (!m_state.compare_exchange_strong(expected, static_cast<int>(State::Running)))
        return;
    // cancel claims before it stores Canceling, so a resume squeezed between the two still sees
    // the claim here.
    if (claimed())
        return; // cancelled before it started; the cancel already reported
    // Ends once the outcome has been handled (see finish), or the worker has let the
    // transfer go.
    g_underWay.begin();
    // Both early failures go through failSoon, so the engine is never contacted and the completion
    // still arrives later on the main queue, balancing the begin above.
    if (Reachability::overrideStatus() == Reachability::NotReachable) {
        failSoon(Error::make(Error::NotConnectedToInternet, "The Internet connection appears to be offline.",
                             m_request.url));
        return;
    }
    if (!supportedScheme(m_request.url)) {
        failSoon(Error::make(Error::UnsupportedUrl, "unsupported URL", m_request.url));
        return;
    }
    detail::Engine::instance().start(std::static_pointer_cast<Task>(shared_from_this()));
}

void Task::cancel()
{
    if (!claim())
        return;
    m_state = static_cast<int>(State::Canceling);
    auto self = std::static_pointer_cast<Task>(shared_from_this());
    // The hold keeps the under-way count up until the posted Cancelled report has run.
    auto hold = g_underWay.hold();
    detail::Engine::instance().cancel(self);
    base::dispatch::main([self, hold] {
        self->m_state = static_cast<int>(State::Completed);
        detail::Outcome outcome;
        outcome.response.url = self->m_request.fullUrl();
        outcome.error = Error::make(Error::Cancelled, "cancelled", self->m_request.fullUrl());
        self->deliver(outcome);
    });
}

void Task::failSoon(Error error)
{
    detail::Outcome outcome;
    outcome.error = std::move(error);
    finish(std::move(outcome));
}

void Task::finish(detail::Outcome outcome)
{
    // Synchronous path: the outcome is stored under the waiter's mutex before the notify, so the
    // woken waiter always finds it.
    if (m_sync) {
        {
            std::lock_guard<std::mutex> lock(m_sync->mutex);
            m_sync->outcome = std::move(outcome);
        }
        m_state = static_cast<int>(State::Completed);
        g_underWay.end();
        m_sync->cond.notify_all();
        return;
    }
    auto self = std::static_pointer_cast<Task>(shared_from_this());
    auto shared = std::make_shared<detail::Outcome>(std::move(outcome));
    // holdBegun carries the count begun in resume into the block, so it ends only after the
    // outcome is delivered or discarded.
    base::dispatch::main([self, shared, hold = g_underWay.holdBegun()] {
        if (self->claim()) {
            self->m_state = static_cast<int>(State::Completed);
            self->deliver(*shared);
        } else {
            self->discard(*shared);
        }
    });
}

void Task::deliver(detail::Outcome& outcome)
{
    // Dropped after the call, so that what the completion captured is released.
    Completion completion = std::move(m_completion);
    // A moved-from std::function is not guaranteed empty, so both are cleared explicitly and
    // neither can run twice; a plain completion wins over a reply-taking one.
    m_completion = nullptr;
    ReplyTakingCompletion taking = std::move(m_takingCompletion);
    m_takingCompletion = nullptr;
    if (completion)
        completion(outcome.response, outcome.error);
    else if (taking)
        taking(std::move(outcome.response), outcome.error);
}

void Task::discard(detail::Outcome&) { }

} // namespace net
