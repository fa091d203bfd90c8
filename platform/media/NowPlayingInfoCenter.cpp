#include "platform/media/NowPlayingInfoCenter.h"

namespace media {

NowPlayingInfoCenter& NowPlayingInfoCenter::defaultCenter()
{
    static NowPlayingInfoCenter* center = new NowPlayingInfoCenter();
    return *center;
}

void NowPlayingInfoCenter::setNowPlayingInfo(std::optional<base::Value> info, std::shared_ptr<const ui::Image> artwork)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (info && !info->is_object())
        info.reset();
    bool has = info.has_value();
    m_current = Entry{std::move(info), has ? std::move(artwork) : nullptr};
    m_journal.push_back(m_current);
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
