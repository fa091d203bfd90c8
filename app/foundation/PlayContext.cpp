/*
 * Keeps the process-wide play context in one shared pointer behind a mutex, and current hands out
 * a shared copy that stays valid after a later setCurrent.
 */
#include "app/foundation/PlayContext.h"

#include <mutex>

namespace {
std::mutex g_playContextMutex;
std::shared_ptr<PlayContext> g_playContextCurrent;
} // namespace

PlayContext::~PlayContext() = default;

std::shared_ptr<PlayContext> PlayContext::current()
{
    std::lock_guard<std::mutex> lock(g_playContextMutex);
    return g_playContextCurrent;
}

void PlayContext::setCurrent(std::shared_ptr<PlayContext> context)
{
    std::lock_guard<std::mutex> lock(g_playContextMutex);
    g_playContextCurrent = std::move(context);
}
