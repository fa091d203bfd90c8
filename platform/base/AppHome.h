#pragma once

#include <cstdint>
#include <string>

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
};

} // namespace base
