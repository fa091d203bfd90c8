#include "app/player/PlayItemInfo.h"

#include <mutex>

std::shared_ptr<PlayItemInfo> PlayItemInfo::shareObject()
{
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    auto context = std::dynamic_pointer_cast<PlayItemInfo>(PlayContext::current());
    if (!context) {
        context = std::make_shared<PlayItemInfo>();
        PlayContext::setCurrent(context);
    }
    return context;
}
