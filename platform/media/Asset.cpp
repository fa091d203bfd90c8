/*
 * Makes assets from address text through MediaLocation::resolve, and marks cancellation only when
 * the location is a network one.
 */
#include "platform/media/Asset.h"

namespace media {

Asset::Asset(MediaLocation location)
    : m_location(std::move(location))
{
}

std::shared_ptr<Asset> Asset::make(const std::string& url)
{
    if (url.empty())
        return nullptr;
    return std::make_shared<Asset>(MediaLocation::resolve(url));
}

void Asset::cancelLoading()
{
    if (m_location.isNetwork())
        m_cancelled = true;
}

} // namespace media
