#include "app/foundation/VideoAdContext.h"

#include <mutex>

namespace {
std::mutex g_mutex;
std::shared_ptr<VideoAdContext> g_current;
} // namespace

VideoAdContext::~VideoAdContext() = default;

std::shared_ptr<VideoAdContext> VideoAdContext::current()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_current;
}

void VideoAdContext::setCurrent(std::shared_ptr<VideoAdContext> context)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_current = std::move(context);
}
