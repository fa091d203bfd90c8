#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/base/Value.h"
#include "platform/base/Json.h"

namespace ui {
class Image;
}

namespace media {

// What the lock screen would show: a dictionary under the MediaItemProperty… and
// NowPlayingInfoProperty… keys (MediaNames.h), plus an artwork picture. There is
// no lock screen here; the last value is readable and every change is journalled.
// Callable from any thread.
class NowPlayingInfoCenter {
public:
    struct Entry {
        std::optional<base::Value> info; // nothing: cleared
        std::shared_ptr<const ui::Image> artwork;
    };

    static NowPlayingInfoCenter& defaultCenter();
    // The platform checks that the class exists before using it; it always does here.
    static bool isAvailable() { return true; }

    void setNowPlayingInfo(std::optional<base::Value> info, std::shared_ptr<const ui::Image> artwork = nullptr);
    std::optional<base::Value> nowPlayingInfo() const;
    std::shared_ptr<const ui::Image> artwork() const;
    std::vector<Entry> journal() const;
    void reset();

    // Called (on the setting thread, after the change) whenever the information is set
    // or cleared; the session-bus publisher listens so.
    uint64_t addChangeListener(std::function<void()> listener);
    void removeChangeListener(uint64_t token);

private:
    NowPlayingInfoCenter() = default;
    mutable std::mutex m_mutex;
    Entry m_current;
    std::vector<Entry> m_journal;
    std::map<uint64_t, std::shared_ptr<std::function<void()>>> m_listeners;
    uint64_t m_nextToken = 1;
};

} // namespace media
