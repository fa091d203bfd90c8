#include "app/foundation/PlayContext.h"

#include <mutex>

namespace {
std::mutex g_mutex;
std::shared_ptr<PlayContext> g_current;
} // namespace

PlayContext::~PlayContext() = default;

std::shared_ptr<PlayContext> PlayContext::current()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_current;
}

void PlayContext::setCurrent(std::shared_ptr<PlayContext> context)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_current = std::move(context);
}
