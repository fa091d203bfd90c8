/*
 * Keeps one process-wide current context under a mutex; current returns a shared copy of the
 * pointer, so a context handed out stays alive after setCurrent replaces or clears it.
 */
#include "app/foundation/VideoAdContext.h"

#include <mutex>

namespace {
std::mutex g_videoAdContextMutex;
std::shared_ptr<VideoAdContext> g_videoAdContextCurrent;
} // namespace

VideoAdContext::~VideoAdContext() = default;

std::shared_ptr<VideoAdContext> VideoAdContext::current()
{
    std::lock_guard<std::mutex> lock(g_videoAdContextMutex);
    return g_videoAdContextCurrent;
}

void VideoAdContext::setCurrent(std::shared_ptr<VideoAdContext> context)
{
    std::lock_guard<std::mutex> lock(g_videoAdContextMutex);
    g_videoAdContextCurrent = std::move(context);
}
