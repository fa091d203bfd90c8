#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/base/Object.h"
#include "platform/media/MediaLocation.h"

namespace media {

// A media address. Making one never blocks: the address is only checked against
// the allowed places; loading starts when an item of it is put into a player.
class Asset : public base::Object {
public:
    // Nothing for an empty address; any other text gives an asset (a refused
    // address fails its items at once).
    static std::shared_ptr<Asset> make(const std::string& url);

    const std::string& url() const { return m_location.url; }
    const MediaLocation& location() const { return m_location; }

    // Stops the network I/O of every item of this asset; items keep what they
    // have buffered. Files are not affected.
    void cancelLoading();
    bool isLoadingCancelled() const { return m_cancelled.load(); }

    explicit Asset(MediaLocation location);

private:
    MediaLocation m_location;
    std::atomic<bool> m_cancelled{false};
};

} // namespace media
