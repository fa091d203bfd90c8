#include "platform/base/HomeLock.h"

#include "platform/base/Files.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base {

namespace {

// The holder's line: "pid 1234 since 2026-12-15 04:01:02 UTC". What a second start reads
// back is cut short and kept to printable characters: the file is only ours by name.
std::string holderLine()
{
    char when[64] = "";
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc))
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return "pid " + std::to_string(::getpid()) + " since " + when;
}

std::string readHolder(int fd)
{
    char buf[128];
    ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0)
        return std::string();
    std::string text;
    for (ssize_t i = 0; i < n && buf[i] != '\n'; ++i)
        if (buf[i] >= 0x20 && buf[i] < 0x7f)
            text += buf[i];
    return text;
}

} // namespace

HomeLock::HomeLock(int fd, std::string path)
    : m_fd(fd)
    , m_path(std::move(path))
{
}

HomeLock::~HomeLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::unique_ptr<HomeLock> HomeLock::acquire(const std::string& root, std::string* message)
{
    auto fail = [&](const std::string& why) {
        if (message)
            *message = why;
        return nullptr;
    };
    if (root.empty() || !fs::createDirectories(root))
        return fail("the app home " + root + " cannot be made");
    const std::string path = fs::join(root, kFileName);
    // Close-on-exec: a program the app starts must not keep the home locked after the app ends.
    int fd = fs::openOwnFile(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0)
        return fail("the app home " + root + " cannot be locked (" + std::strerror(errno) + ")");
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("the app home " + root + " cannot be locked (" + path + " is not a plain file)");
    }
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        std::string holder = readHolder(fd);
        ::close(fd);
        if (err != EWOULDBLOCK)
            return fail("the app home " + root + " cannot be locked (" + std::strerror(err) + ")");
        return fail("the app home " + root + " is in use by another running app"
                    + (holder.empty() ? std::string() : " (" + holder + ")")
                    + "; quit it first, or start this one on another home (LANYU_HOME)");
    }
    const std::string line = holderLine() + "\n";
    if (::ftruncate(fd, 0) == 0) {
        ssize_t written = ::pwrite(fd, line.data(), line.size(), 0);
        (void)written; // the note is for people; the lock itself is what counts
    }
    return std::unique_ptr<HomeLock>(new HomeLock(fd, path));
}

} // namespace base
