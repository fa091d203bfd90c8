/*
 * Writes log lines at or above a threshold to stderr, or hands every line to a test sink instead.
 * The threshold comes from LANYU_LOG on first use unless setLogLevel has set it already.
 */
#include "platform/base/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace base {

namespace {
std::mutex g_logMutex;
// -1 means the level has not been read yet; the first call to log fills it from the environment.
std::atomic<int> g_level{-1};
void (*g_sink)(LogLevel, std::string_view) = nullptr;

int initialLevel()
{
    const char* env = std::getenv("LANYU_LOG");
    if (!env)
        return static_cast<int>(LogLevel::Info);
    if (!std::strcmp(env, "debug"))
        return 0;
    if (!std::strcmp(env, "warning"))
        return 2;
    if (!std::strcmp(env, "error"))
        return 3;
    // 4 sits above Error, so "off" filters out every level; any unrecognised value falls through
    // to Info.
    if (!std::strcmp(env, "off"))
        return 4;
    return 1;
}
} // namespace

void setLogLevel(LogLevel level)
{
    g_level = static_cast<int>(level);
}

void setLogSink(void (*sink)(LogLevel, std::string_view))
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_sink = sink;
}

void log(LogLevel level, std::string_view message)
{
    if (g_level < 0)
        g_level = initialLevel();
    std::lock_guard<std::mutex> lock(g_logMutex);
    // A sink receives every message regardless of level, so tests see debug lines as well.
    if (g_sink) {
        g_sink(level, message);
        return;
    }
    if (static_cast<int>(level) < g_level)
        return;
    static const char* names[] = {"debug", "info", "warning", "error"};
    std::fprintf(stderr, "[lanyu %s] %.*s\n", names[static_cast<int>(level)], static_cast<int>(message.size()),
                 message.data());
}

} // namespace base
