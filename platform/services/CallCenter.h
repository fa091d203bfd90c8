#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace services {

// The phone's telephony: the calls in progress and their events. This machine has no
// telephone line, so calls come from whoever simulates them (a test, the demo keys); the
// line is one for the whole process and every call centre sees its events. As on a phone,
// the events arrive on the telephony's own queue, never on the main thread: a handler
// that touches views or players moves its work to the main run loop itself.
class CallCenter {
public:
    enum class CallState { Dialing, Incoming, Connected, Disconnected };
    struct Call {
        std::string callID;
        CallState state = CallState::Incoming;
    };

    // A listener of its own (each owner makes one, as with the phone's call centre).
    static std::shared_ptr<CallCenter> make();
    ~CallCenter();

    // Runs on the telephony queue for every call event after it was set; an empty
    // function stops the events.
    void setCallEventHandler(std::function<void(const Call&)> handler);
    // The calls not yet disconnected, oldest first.
    static std::vector<Call> currentCalls();

    // A call changes state on the line: every centre's handler hears it, on the queue.
    static void simulateCall(const std::string& callID, CallState state);
    // Waits until the events simulated so far have been handled (tests).
    static void flush();
    // "Incoming call-1", "Disconnected call-1", in order of simulation.
    static std::vector<std::string> journal();
    // No calls, an empty journal (between tests); centres keep their handlers.
    static void reset();

private:
    CallCenter() = default;
    std::function<void(const Call&)> handler() const;

    mutable std::mutex m_mutex;
    std::function<void(const Call&)> m_handler;
};

} // namespace services
