/*
 * Simulates a process-wide phone line. One never-destroyed Line holds the calls, the journal and
 * weak references to every centre under one mutex; simulateCall updates them, snapshots the
 * centres, then posts the event to the line's queue, where each centre still alive runs its
 * handler. Handlers run with neither the line's nor the centre's lock held, so they may call back
 * into this class.
 */
#include "platform/services/CallCenter.h"

#include <algorithm>

#include "platform/base/Dispatch.h"

namespace services {

namespace {

const char* stateName(CallCenter::CallState state)
{
    switch (state) {
    case CallCenter::CallState::Dialing: return "Dialing";
    case CallCenter::CallState::Incoming: return "Incoming";
    case CallCenter::CallState::Connected: return "Connected";
    case CallCenter::CallState::Disconnected: return "Disconnected";
    }
    return "";
}

// The one line of the process: its calls, the listening centres and the queue the
// events are delivered on.
struct Line {
    std::mutex mutex;
    std::vector<CallCenter::Call> calls;
    std::vector<std::weak_ptr<CallCenter>> centres;
    std::vector<std::string> journal;
    base::SerialQueue queue{"telephony"};
};

Line& line()
{
    // never destroyed: events may still be queued while the process ends
    static Line* l = new Line;
    return *l;
}

} // namespace

std::shared_ptr<CallCenter> CallCenter::make()
{
    // The constructor is private, so make_shared cannot reach it and new is used directly.
    std::shared_ptr<CallCenter> centre(new CallCenter);
    auto& l = line();
    std::lock_guard lock(l.mutex);
    // Expired entries are pruned here so the list does not grow with dropped centres.
    std::erase_if(l.centres, [](const auto& weak) { return weak.expired(); });
    l.centres.push_back(centre);
    return centre;
}

CallCenter::~CallCenter() = default;

void CallCenter::setCallEventHandler(std::function<void(const Call&)> handler)
{
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

// Returns a copy so the handler is called outside m_mutex and may replace itself.
std::function<void(const CallCenter::Call&)> CallCenter::handler() const
{
    std::lock_guard lock(m_mutex);
    return m_handler;
}

std::vector<CallCenter::Call> CallCenter::currentCalls()
{
    auto& l = line();
    std::lock_guard lock(l.mutex);
    return l.calls;
}

void CallCenter::simulateCall(const std::string& callID, CallState state)
{
    auto& l = line();
    Call call{callID, state};
    std::vector<std::weak_ptr<CallCenter>> centres;
    {
        std::lock_guard lock(l.mutex);
        l.journal.push_back(std::string(stateName(state)) + " " + callID);
        auto it = std::find_if(l.calls.begin(), l.calls.end(), [&](const Call& c) { return c.callID == callID; });
        // Disconnected removes the call (an unknown ID removes nothing yet is still journaled and
        // broadcast); a known ID changes state in place; a new ID is appended, which keeps
        // currentCalls oldest first.
        if (state == CallState::Disconnected) {
            if (it != l.calls.end())
                l.calls.erase(it);
        } else if (it != l.calls.end()) {
            it->state = state;
        } else {
            l.calls.push_back(call);
        }
        centres = l.centres;
    }
    // The event carries the call by value, so later changes to the line do not alter it.
    l.queue.async([call, centres] {
        for (const auto& weak : centres) {
            // a centre dropped meanwhile hears nothing more
            auto centre = weak.lock();
            if (!centre)
                continue;
            if (auto handler = centre->handler())
                handler(call);
        }
    });
}

void CallCenter::flush()
{
    line().queue.sync([] {});
}

std::vector<std::string> CallCenter::journal()
{
    auto& l = line();
    std::lock_guard lock(l.mutex);
    return l.journal;
}

void CallCenter::reset()
{
    // Flushing first lets already posted events reach their handlers before the calls and journal
    // are cleared; the centres list is kept.
    flush();
    auto& l = line();
    std::lock_guard lock(l.mutex);
    l.calls.clear();
    l.journal.clear();
}

} // namespace services
