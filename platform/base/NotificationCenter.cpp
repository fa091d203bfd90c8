/*
 * Delivers named notifications to matching observers on the posting thread. All registrations live
 * in one entry list guarded by a mutex, and each registration gets a token that counts up from 1.
 * post first copies the matching handlers under the lock and then calls each one outside it, so a
 * handler may add, remove or post without deadlocking. Before each call, post checks that the
 * token is still registered.
 */
#include "platform/base/NotificationCenter.h"

#include "platform/base/Json.h"

#include <algorithm>

namespace base {

NotificationCenter& NotificationCenter::defaultCenter()
{
    // Allocated once and never destroyed, so the center stays valid for code that posts or removes
    // during static destruction.
    static NotificationCenter* center = new NotificationCenter();
    return *center;
}

uint64_t NotificationCenter::addObserver(const void* observer, const std::string& name,
                                         const std::shared_ptr<Object>& object, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    uint64_t token = m_next++;
    // The raw pointer records whether an object filter was given. The weak pointer tests that the
    // object is still alive without keeping it alive. The handler is shared so that a snapshot
    // taken in post stays callable.
    m_entries.push_back(
        Entry{token, observer, name, object, object.get(), std::make_shared<Handler>(std::move(handler))});
    return token;
}

void NotificationCenter::removeObserver(uint64_t token)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::erase_if(m_entries, [&](const Entry& e) { return e.token == token; });
}

void NotificationCenter::removeObserver(const void* observer)
{
    if (!observer)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    std::erase_if(m_entries, [&](const Entry& e) { return e.observer == observer; });
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name)
{
    if (!observer)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    std::erase_if(m_entries, [&](const Entry& e) { return e.observer == observer && e.name == name; });
}

void NotificationCenter::post(const std::string& name, const std::shared_ptr<Object>& object)
{
    post(Notification{name, object, Value()});
}

void NotificationCenter::post(const std::string& name, const std::shared_ptr<Object>& object, const Value& userInfo)
{
    post(Notification{name, object, userInfo});
}

void NotificationCenter::post(const Notification& n)
{
    std::vector<std::pair<uint64_t, std::shared_ptr<Handler>>> targets;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Entry& e : m_entries) {
            if (!e.name.empty() && e.name != n.name)
                continue;
            // Once its filtered object has expired, an entry matches nothing, not even a post with
            // a null object.
            if (e.objectId) {
                auto held = e.object.lock();
                if (!held || held.get() != n.object.get())
                    continue;
            }
            targets.emplace_back(e.token, e.handler);
        }
    }
    for (auto& [token, handler] : targets) {
        {
            // An observer removed by an earlier handler of this post is not called.
            std::lock_guard<std::mutex> lock(m_mutex);
            bool alive =
                std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.token == token; });
            if (!alive)
                continue;
        }
        (*handler)(n);
    }
}

size_t NotificationCenter::observerCount(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counts exact name matches only, so observers of every name (empty name) are not included.
    return static_cast<size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.name == name; }));
}

void NotificationCenter::reset()
{
    // The old entries are destroyed after the lock is released, because destroying a handler's
    // captures may call back into the center.
    std::vector<Entry> old;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        old.swap(m_entries);
    }
}

} // namespace base
