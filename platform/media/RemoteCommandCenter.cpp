/*
 * A process-wide center guarded by one mutex. begin and end switch receiving on and off,
 * becomeFirstResponder installs an owner and handler, and send checks both under the lock before
 * posting delivery to the main queue. Each state change and each send is journalled, and reset
 * clears everything.
 */
#include "platform/media/RemoteCommandCenter.h"

#include "platform/base/Dispatch.h"

#include <memory>

namespace media {

RemoteCommandCenter& RemoteCommandCenter::shared()
{
    // Created on first use and never deleted, so no destructor runs at exit.
    static RemoteCommandCenter* center = new RemoteCommandCenter();
    return *center;
}

void RemoteCommandCenter::beginReceivingRemoteControlEvents()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_receiving = true;
    m_journal.push_back("begin");
}

void RemoteCommandCenter::endReceivingRemoteControlEvents()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_receiving = false;
    m_journal.push_back("end");
}

bool RemoteCommandCenter::isReceiving() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_receiving;
}

// Any earlier responder is replaced without resigning. A null handler records the owner but leaves
// hasFirstResponder false.
void RemoteCommandCenter::becomeFirstResponder(const void* owner, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_owner = owner;
    m_handler = handler ? std::make_shared<Handler>(std::move(handler)) : nullptr;
    m_journal.push_back("become");
}

void RemoteCommandCenter::resignFirstResponder(const void* owner)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A non-owner's resign is ignored and not journalled.
    if (owner != m_owner)
        return;
    m_owner = nullptr;
    m_handler.reset();
    m_journal.push_back("resign");
}

bool RemoteCommandCenter::hasFirstResponder() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_handler != nullptr;
}

void RemoteCommandCenter::send(const RemoteControlEvent& event)
{
    // For NextTrack the name is "2/104".
    std::string name = std::to_string(event.type) + "/" + std::to_string(event.subtype);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_receiving || !m_handler) {
            m_journal.push_back("dropped " + name);
            return;
        }
        m_journal.push_back("event " + name);
    }
    // Receiving is checked again on the main queue. The handler is read at delivery, so a
    // responder installed in the meantime gets the event. It is called outside the lock so that it
    // can call back into the center without deadlocking on the non-recursive mutex.
    base::dispatch::main([this, event] {
        std::shared_ptr<Handler> handler;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // receiving may have ended before the event got to the main thread
            if (m_receiving)
                handler = m_handler;
        }
        if (handler)
            (*handler)(event);
    });
}

std::vector<std::string> RemoteCommandCenter::journal() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_journal;
}

void RemoteCommandCenter::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_receiving = false;
    m_owner = nullptr;
    m_handler.reset();
    m_journal.clear();
}

} // namespace media
