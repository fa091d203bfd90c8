/*
 * Holds the one installed describer behind a mutex; current() returns a shared copy, so a
 * describer replaced by setCurrent() stays alive while callers still hold it.
 */
#include "app/foundation/FocusBadge.h"

#include <mutex>

namespace {
std::mutex g_focusBadgeMutex;
std::shared_ptr<FocusBadge> g_focusBadgeCurrent;
} // namespace

FocusBadge::~FocusBadge() = default;

std::shared_ptr<FocusBadge> FocusBadge::current()
{
    std::lock_guard<std::mutex> lock(g_focusBadgeMutex);
    return g_focusBadgeCurrent;
}

void FocusBadge::setCurrent(std::shared_ptr<FocusBadge> badge)
{
    std::lock_guard<std::mutex> lock(g_focusBadgeMutex);
    g_focusBadgeCurrent = std::move(badge);
}
