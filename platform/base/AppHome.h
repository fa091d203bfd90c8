#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace base {

// The app's home folder, shaped like the phone's container:
// Documents/, Library/Caches/, Library/Preferences/, tmp/. Folders are made on demand.
// The root is $LANYU_HOME, by default ~/.local/share/lanyu; tests set their own.
class AppHome {
public:
    static std::string root();
    static void setRoot(const std::string& path);
    // Counts root changes, so holders of state read from the home (the settings)
    // notice a new home cheaply.
    static uint64_t generation();

    static std::string documents();
    static std::string library();
    static std::string caches();
    static std::string preferences();
    static std::string tmp();
    // Joins a path below the root and makes sure its folder exists.
    static std::string ensureDir(const std::string& path);

    // Removes what a process killed mid-write left in the home: the temporary files of
    // every atomic write (settings, keychain, search index, image caches, …) and whatever
    // else also marks (given a file's folder and name). Only while this process holds the
    // home's lock (HomeLock): another app's writes in progress would go too. The count of
    // files removed.
    static size_t removeLeftovers(
        const std::function<bool(const std::string& folder, std::string_view name)>& also = {});
};

} // namespace base
