#include "app/foundation/AppState.h"

#include <mutex>

#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/TelephonyNetworkInfo.h"

namespace {
std::mutex g_mutex;
std::shared_ptr<AppState> g_current;
} // namespace

AppState::AppState() = default;
AppState::~AppState() = default;

std::shared_ptr<AppState> AppState::current()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_current;
}

void AppState::setCurrent(std::shared_ptr<AppState> state)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_current = std::move(state);
}

void AppState::showPlayerControlView() { }
