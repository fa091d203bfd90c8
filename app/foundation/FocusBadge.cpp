#include "app/foundation/FocusBadge.h"

#include <mutex>

namespace {
std::mutex g_mutex;
std::shared_ptr<FocusBadge> g_current;
} // namespace

FocusBadge::~FocusBadge() = default;

std::shared_ptr<FocusBadge> FocusBadge::current()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_current;
}

void FocusBadge::setCurrent(std::shared_ptr<FocusBadge> badge)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_current = std::move(badge);
}
