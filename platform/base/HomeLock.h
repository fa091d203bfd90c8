#pragma once

#include <memory>
#include <string>

namespace base {

// One running app per app home: an exclusive advisory lock (flock) on "app.lock" in the
// home's root, held for the life of the process. The kernel drops it when the process
// ends in any way, a SIGKILL included, so a killed app never leaves a stale lock. The
// file holds the holder's process id and start time, for the message a second start
// shows.
class HomeLock {
public:
    static constexpr const char* kFileName = "app.lock";

    // Takes the lock on the home at root (made when missing). nullptr when another
    // process holds it or the file cannot be opened, with a message naming the home and,
    // when it can be read, the running instance.
    static std::unique_ptr<HomeLock> acquire(const std::string& root, std::string* message = nullptr);

    ~HomeLock();
    HomeLock(const HomeLock&) = delete;
    HomeLock& operator=(const HomeLock&) = delete;

    const std::string& path() const { return m_path; }

private:
    HomeLock(int fd, std::string path);

    int m_fd = -1;
    std::string m_path;
};

} // namespace base
