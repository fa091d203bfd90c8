/*
 * Keeps the app's home root in a mutex-guarded string that root() fills on first use from the
 * environment and that setRoot replaces. Each setRoot also bumps an atomic generation that readers
 * can check without taking the lock. The folder getters join onto root() on every call, so they
 * follow a later setRoot.
 */
#include "platform/base/AppHome.h"

#include "platform/base/Files.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace base {

namespace {
std::mutex g_appHomeMutex;
// Never destroyed: work on the global queues (a search index being saved) may still ask
// for the home while the process exits and its statics go.
std::string& g_root = *new std::string;
std::atomic<uint64_t> g_generation{1};

std::string defaultRoot()
{
    if (const char* env = std::getenv("LANYU_HOME"); env && *env)
        return env;
    const char* home = std::getenv("HOME");
    // With neither variable set, or both empty, the root becomes "/tmp/.local/share/lanyu".
    return std::string(home && *home ? home : "/tmp") + "/.local/share/lanyu";
}
} // namespace

std::string AppHome::root()
{
    std::lock_guard<std::mutex> lock(g_appHomeMutex);
    // An empty root counts as unset, so after setRoot("") the next call brings back the default.
    if (g_root.empty())
        g_root = defaultRoot();
    return g_root;
}

void AppHome::setRoot(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_appHomeMutex);
    g_root = path;
    ++g_generation;
}

uint64_t AppHome::generation()
{
    return g_generation.load();
}

std::string AppHome::ensureDir(const std::string& path)
{
    std::error_code ec;
    // Errors are swallowed: the path comes back even when the folder could not be made, and the
    // caller learns of it only on its own write.
    std::filesystem::create_directories(path, ec);
    return path;
}

std::string AppHome::documents()
{
    return ensureDir(root() + "/Documents");
}

std::string AppHome::library()
{
    return ensureDir(root() + "/Library");
}

std::string AppHome::caches()
{
    return ensureDir(root() + "/Library/Caches");
}

std::string AppHome::preferences()
{
    return ensureDir(root() + "/Library/Preferences");
}

std::string AppHome::tmp()
{
    return ensureDir(root() + "/tmp");
}

size_t AppHome::removeLeftovers(const std::function<bool(const std::string& folder, std::string_view name)>& also)
{
    return fs::removeLeftovers(root(), [&also](const std::string& folder, std::string_view name) {
        // An empty also adds nothing, so only the write leftovers go.
        return fs::isWriteLeftover(name) || (also && also(folder, name));
    });
}

} // namespace base
