/*
 * Holds the one current now-playing dictionary and artwork behind a mutex, appends every set to a
 * journal and calls the change listeners after each set. reset clears the current entry and the
 * journal without calling or removing listeners.
 */
#include "platform/media/NowPlayingInfoCenter.h"
#include "platform/base/Json.h"

namespace media {

NowPlayingInfoCenter& NowPlayingInfoCenter::defaultCenter()
{
    static NowPlayingInfoCenter* center = new NowPlayingInfoCenter();
    return *center;
}

void NowPlayingInfoCenter::setNowPlayingInfo(std::optional<base::Value> info, std::shared_ptr<const ui::Image> artwork)
{
    std::vector<std::shared_ptr<std::function<void()>>> listeners;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A value that is not a JSON object is stored as cleared, and artwork is dropped whenever
        // the information is cleared; every call is journalled, even one repeating the last.
        if (info && !info->is_object())
            info.reset();
        bool has = info.has_value();
        m_current = Entry{std::move(info), has ? std::move(artwork) : nullptr};
        m_journal.push_back(m_current);
        for (const auto& [token, listener] : m_listeners)
            listeners.push_back(listener);
    }
    // Listeners run outside the lock from copied shared pointers, so one may read the center or
    // remove itself without deadlock.
    for (const auto& listener : listeners)
        (*listener)();
}

uint64_t NowPlayingInfoCenter::addChangeListener(std::function<void()> listener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Tokens start at 1, so 0 is never issued and callers can use it as none.
    uint64_t token = m_nextToken++;
    m_listeners[token] = std::make_shared<std::function<void()>>(std::move(listener));
    return token;
}

void NowPlayingInfoCenter::removeChangeListener(uint64_t token)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listeners.erase(token);
}

std::optional<base::Value> NowPlayingInfoCenter::nowPlayingInfo() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_current.info;
}

std::shared_ptr<const ui::Image> NowPlayingInfoCenter::artwork() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_current.artwork;
}

std::vector<NowPlayingInfoCenter::Entry> NowPlayingInfoCenter::journal() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_journal;
}

void NowPlayingInfoCenter::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_current = Entry{};
    m_journal.clear();
}

} // namespace media
