/*
 * Keeps the one installed AppState behind a mutex, so current() and setCurrent() from any thread
 * see a whole pointer. showPlayerControlView does nothing here and is left to an override.
 */
#include "app/foundation/AppState.h"

#include <mutex>

#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/TelephonyNetworkInfo.h"

namespace {
std::mutex g_appStateMutex;
std::shared_ptr<AppState> g_appStateCurrent;
} // namespace

AppState::AppState() = default;
AppState::~AppState() = default;

std::shared_ptr<AppState> AppState::current()
{
    std::lock_guard<std::mutex> lock(g_appStateMutex);
    // A copy of the pointer is returned, so the caller's object stays alive even if setCurrent
    // replaces it meanwhile.
    return g_appStateCurrent;
}

void AppState::setCurrent(std::shared_ptr<AppState> state)
{
    std::lock_guard<std::mutex> lock(g_appStateMutex);
    g_appStateCurrent = std::move(state);
}

void AppState::showPlayerControlView() { }
