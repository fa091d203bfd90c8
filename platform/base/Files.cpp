/*
 * Wraps POSIX and std::filesystem calls for path tests, copying, moving, removal, sizes and free
 * space, turning errors into false, 0 or nullopt. Paths inside the app home are opened by
 * descending from the home root one component at a time with O_NOFOLLOW. openOwnFile, readFile and
 * writeFileAtomic build on that, so a symbolic link along the way makes the open fail. Writes go
 * to a randomly named temporary beside the target, then fsync and rename; removeLeftovers with
 * isWriteLeftover clears temporaries that interrupted writes leave. The size and removal walks use
 * directory descriptors, do not follow links, and stop at kMaxDepth.
 */
#include "platform/base/Files.h"

#include "platform/base/AppHome.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/random.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace base::fs {

namespace stdfs = std::filesystem;

namespace {

// Set through testing::setInterruptAtomicWrites. When true, writeFileAtomic writes half the data
// and gives up, leaving its temporary behind.
std::atomic<bool> g_interruptWrites{false};

// Deep enough for any real tree; stops a runaway descent before the stack does.
constexpr int kMaxDepth = 256;

// lstat describes a link itself, while stat follows it; both helpers refuse an empty path.
bool lstatPath(const std::string& path, struct stat& st)
{
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool statPath(const std::string& path, struct stat& st)
{
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// Loops because write can store fewer bytes than asked. EINTR retries; other errors stop.
bool writeAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

// "a" gives ".", "/a" gives "/", and "a/b/c" gives "a/b".
std::string parentOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// "dir/" gives an empty leaf, which isPlainFileName rejects.
std::string leafOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// "XXXXXX" filled in like mkstemp's, for a temporary name beside a file.
std::string randomSuffix()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[6] = {};
    // When getrandom cannot fill all six bytes, falls back to a counter mixed with the process id
    // and stepped by a fixed multiply-and-add.
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        static std::atomic<unsigned> counter{0};
        unsigned n = counter++ ^ static_cast<unsigned>(::getpid());
        for (auto& b : bytes) {
            b = static_cast<unsigned char>(n);
            n = n * 1103515245u + 12345u;
        }
    }
    std::string out;
    for (unsigned char b : bytes)
        out += kLetters[b % (sizeof kLetters - 1)];
    return out;
}

// Closes the descriptor at scope end, so early returns do not leak it.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Walks the folder open at fd (which this call owns), never following a link.
uint64_t sizeAt(int fd, int depth)
{
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return 0;
    }
    uint64_t total = 0;
    while (struct dirent* e = ::readdir(dir)) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, ".."))
            continue;
        struct stat st;
        // Checked without following links, so a link to a large file or to a folder adds nothing.
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(st.st_mode)) {
            total += static_cast<uint64_t>(st.st_size);
        } else if (S_ISDIR(st.st_mode) && depth < kMaxDepth) {
            int sub = ::openat(::dirfd(dir), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0)
                total += sizeAt(sub, depth + 1);
        }
    }
    ::closedir(dir);
    return total;
}

// Empties the folder open at fd (which this call owns); links are unlinked, not entered.
bool removeAt(int fd, int depth)
{
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    // Gathers all names first and removes them afterwards, so the listing is not read while it
    // changes.
    std::vector<std::string> names;
    while (struct dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
            names.emplace_back(e->d_name);
    }
    int dfd = ::dirfd(dir);
    for (const auto& name : names) {
        struct stat st;
        if (::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            // A folder at too great a depth is left in place, and the result is false.
            if (depth >= kMaxDepth) {
                ok = false;
                continue;
            }
            int sub = ::openat(dfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0 || !removeAt(sub, depth + 1)) {
                ok = false;
                continue;
            }
            // ENOENT means the entry is already gone, which counts as done.
            if (::unlinkat(dfd, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
                ok = false;
        } else if (::unlinkat(dfd, name.c_str(), 0) != 0 && errno != ENOENT) {
            ok = false;
        }
    }
    ::closedir(dir);
    return ok;
}

// Absolute and canonical as far as the path exists, with links in that part followed; any error
// gives an empty path.
stdfs::path resolved(const std::string& path)
{
    std::error_code ec;
    stdfs::path p = stdfs::weakly_canonical(stdfs::absolute(path, ec), ec);
    if (ec)
        return {};
    return p.lexically_normal();
}

} // namespace

// Also true for a dangling link, since the link itself is examined.
bool exists(const std::string& path)
{
    struct stat st;
    return lstatPath(path, st);
}

// Follows links, so a link to a folder counts.
bool isDirectory(const std::string& path)
{
    struct stat st;
    return statPath(path, st) && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path)
{
    struct stat st;
    return statPath(path, st) && S_ISREG(st.st_mode);
}

bool isLink(const std::string& path)
{
    struct stat st;
    return lstatPath(path, st) && S_ISLNK(st.st_mode);
}

std::optional<uint64_t> size(const std::string& path)
{
    struct stat st;
    if (!statPath(path, st) || !S_ISREG(st.st_mode))
        return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

// Judged by the folder existing afterwards, so one already present counts as success.
bool createDirectories(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    stdfs::create_directories(path, ec);
    return isDirectory(path);
}

bool copy(const std::string& from, const std::string& to, bool overwrite)
{
    struct stat src;
    if (!lstatPath(from, src) || to.empty())
        return false;
    // An existing target is refused unless overwrite is set, and a folder source is never copied
    // onto an existing target.
    if (exists(to) && (!overwrite || S_ISDIR(src.st_mode)))
        return false;
    std::error_code ec;
    auto options = stdfs::copy_options::recursive | stdfs::copy_options::copy_symlinks;
    if (overwrite)
        options |= stdfs::copy_options::overwrite_existing;
    // A link is copied as a link, not as what it points to.
    if (S_ISLNK(src.st_mode))
        stdfs::copy_symlink(from, to, ec);
    else
        stdfs::copy(from, to, options, ec);
    return !ec;
}

// Tries rename first. Only across file systems (EXDEV) does it copy and then remove the source, so
// a failed removal can leave both copies.
bool move(const std::string& from, const std::string& to)
{
    if (!exists(from) || to.empty() || exists(to))
        return false;
    if (::rename(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    if (!copy(from, to))
        return false;
    return recursiveRemove(from);
}

bool remove(const std::string& path)
{
    struct stat st;
    if (!lstatPath(path, st))
        return false;
    // Removes a folder only when it is empty.
    if (S_ISDIR(st.st_mode))
        return ::rmdir(path.c_str()) == 0;
    return ::unlink(path.c_str()) == 0;
}

uint64_t recursiveSize(const std::string& path)
{
    struct stat st;
    if (!lstatPath(path, st))
        return 0;
    if (S_ISREG(st.st_mode))
        return static_cast<uint64_t>(st.st_size);
    if (!S_ISDIR(st.st_mode))
        return 0;
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return fd < 0 ? 0 : sizeAt(fd, 0);
}

bool recursiveRemove(const std::string& path)
{
    struct stat st;
    // A missing path counts as removed.
    if (!lstatPath(path, st))
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(path.c_str()) == 0 || errno == ENOENT;
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = removeAt(fd, 0);
    // After a clean emptying, an rmdir failing with ENOENT means the folder is already gone.
    return ::rmdir(path.c_str()) == 0 ? true : (ok && errno == ENOENT);
}

std::optional<uint64_t> freeSpace(const std::string& path)
{
    struct statvfs sv;
    if (path.empty() || ::statvfs(path.c_str(), &sv) != 0)
        return std::nullopt;
    // f_bavail counts blocks open to unprivileged users, in f_frsize units.
    return static_cast<uint64_t>(sv.f_bavail) * sv.f_frsize;
}

std::optional<uint64_t> totalSpace(const std::string& path)
{
    struct statvfs sv;
    if (path.empty() || ::statvfs(path.c_str(), &sv) != 0)
        return std::nullopt;
    return static_cast<uint64_t>(sv.f_blocks) * sv.f_frsize;
}

// Returns an open folder descriptor, or -1 with errno set; an empty folder gives ENOENT.
int openOwnFolder(const std::string& folder)
{
    if (folder.empty()) {
        errno = ENOENT;
        return -1;
    }
    // ".." is resolved by name first, so a path that leaves the home is no longer taken for
    // one inside it, and one that comes back is checked like any other.
    std::string root = withoutTrailingSlashes(stdfs::path(AppHome::root()).lexically_normal().string());
    std::string path = withoutTrailingSlashes(stdfs::path(folder).lexically_normal().string());
    // The home itself, or a path with a slash right after the root: for root "/r", "/r/x" is
    // inside but "/rx" is not.
    bool inHome = !root.empty()
        && (path == root
            || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/'));
    // Paths outside the home are opened directly, and links there are followed.
    if (!inHome)
        return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // One step at a time from the root, so a link swapped in meanwhile is met, not followed.
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    size_t at = root.size();
    while (fd >= 0 && at < path.size()) {
        size_t start = path.find_first_not_of('/', at);
        if (start == std::string::npos)
            break;
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string name = path.substr(start, end - start);
        at = end;
        if (name == ".")
            continue;
        // A ".." component is refused with EPERM rather than climbing.
        if (name == "..") {
            ::close(fd);
            errno = EPERM;
            return -1;
        }
        int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // close can change errno, so openat's errno is saved for the caller.
        int saved = errno;
        ::close(fd);
        errno = saved;
        fd = next;
    }
    return fd;
}

int openOwnFile(const std::string& path, int flags, unsigned mode)
{
    std::string leaf = leafOf(path);
    // A path ending in "/", "." or ".." leaves no plain name and is refused with EISDIR.
    if (!isPlainFileName(leaf)) {
        errno = EISDIR;
        return -1;
    }
    Fd folder{openOwnFolder(parentOf(path))};
    if (folder.fd < 0)
        return -1;
    // O_NOFOLLOW here refuses a link at the final name too.
    return ::openat(folder.fd, leaf.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
}

std::optional<std::string> readFile(const std::string& path, uint64_t maxBytes, Links links)
{
    if (path.empty())
        return std::nullopt;
    // Non-blocking, so that a FIFO or a device at the path is refused below instead of
    // waiting for a writer; regular files read the same either way.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    // Links::Refuse goes through openOwnFile; otherwise the path is opened directly and links are
    // followed.
    int fd = links == Links::Refuse ? openOwnFile(path, flags) : ::open(path.c_str(), flags);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    // Refuses non-regular files, and files whose current size exceeds maxBytes, before reading.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    data.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        // Checked again while reading because the file can grow after fstat.
        if (data.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            return std::nullopt;
        }
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

bool writeFileAtomic(const std::string& path, std::string_view data, unsigned mode)
{
    std::string leaf = leafOf(path);
    if (path.empty() || !isPlainFileName(leaf))
        return false;
    Fd folder{openOwnFolder(parentOf(path))};
    if (folder.fd < 0)
        return false;
    std::string temp;
    int fd = -1;
    // O_EXCL makes a name collision fail with EEXIST, which retries with a new suffix, up to 16
    // times; other errors give up.
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temp = leaf + ".tmp-" + randomSuffix();
        fd = ::openat(folder.fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    ::fchmod(fd, static_cast<mode_t>(mode));
    if (g_interruptWrites) {
        writeAll(fd, data.data(), data.size() / 2);
        ::fsync(fd);
        ::close(fd);
        return false;
    }
    // fsync before rename, so the name never points to data not yet on disk.
    bool ok = writeAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    // A link at the name is replaced by the file, never written through.
    if (!ok || ::renameat(folder.fd, temp.c_str(), folder.fd, leaf.c_str()) != 0) {
        ::unlinkat(folder.fd, temp.c_str(), 0);
        return false;
    }
    ::fsync(folder.fd);
    return true;
}

// Matches "<leaf>.tmp-" followed by exactly six letters or digits, with a non-empty leaf:
// "a.json.tmp-Ab3xYz" matches, ".tmp-Ab3xYz" does not.
bool isWriteLeftover(std::string_view name)
{
    const size_t mark = name.rfind(".tmp-");
    if (mark == std::string_view::npos || mark == 0 || name.size() - mark != 5 + 6)
        return false;
    for (char c : name.substr(mark + 5))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

namespace {

// Shared across one sweep: the caller's test, a cap on entries read in total across all folders,
// and the running counts.
struct Sweep {
    const std::function<bool(const std::string&, std::string_view)>& leftover;
    size_t maxEntries;
    size_t entries = 0;
    size_t removed = 0;
};

void sweepFolder(int fd, const std::string& path, int depth, Sweep& sweep)
{
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    std::vector<std::string> files, folders;
    while (dirent* e = ::readdir(dir)) {
        // Every entry read counts toward the cap, including "." and "..", and passing the cap
        // stops the whole sweep.
        if (++sweep.entries > sweep.maxEntries)
            break;
        std::string_view name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(st.st_mode))
            files.emplace_back(name);
        else if (S_ISDIR(st.st_mode))
            folders.emplace_back(name);
    }
    // Only regular files are offered to the test; links and other kinds are skipped.
    for (const auto& name : files)
        if (sweep.leftover(path, name) && ::unlinkat(::dirfd(dir), name.c_str(), 0) == 0)
            ++sweep.removed;
    for (const auto& name : folders) {
        // depth is the number of levels still allowed below this folder, so 0 sweeps only the
        // given folder.
        if (depth <= 0 || sweep.entries > sweep.maxEntries)
            break;
        int child = ::openat(::dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child >= 0)
            sweepFolder(child, join(path, name), depth - 1, sweep);
    }
    ::closedir(dir);
}

} // namespace

size_t removeLeftovers(const std::string& folder,
                       const std::function<bool(const std::string& folder, std::string_view name)>& leftover,
                       int maxDepth, size_t maxEntries)
{
    if (!leftover)
        return 0;
    int fd = openOwnFolder(folder);
    if (fd < 0)
        return 0;
    Sweep sweep{leftover, maxEntries};
    sweepFolder(fd, folder, maxDepth, sweep);
    return sweep.removed;
}

// Compares resolved paths component by component, so "/a/b" is not inside "/a/bc". Links in the
// existing part are followed before comparing.
bool isInside(const std::string& folder, const std::string& path)
{
    if (folder.empty() || path.empty())
        return false;
    stdfs::path base = resolved(folder);
    stdfs::path target = resolved(path);
    if (base.empty() || target.empty())
        return false;
    auto b = base.begin();
    auto t = target.begin();
    for (; b != base.end(); ++b, ++t) {
        // a trailing "/" on the folder leaves an empty last element
        if (b->empty())
            continue;
        if (t == target.end() || *b != *t)
            return false;
    }
    return true;
}

bool isPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

std::optional<std::string> confinedPath(const std::string& folder, std::string_view name)
{
    if (folder.empty() || name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos)
        return std::nullopt;
    size_t start = 0;
    // Rejects any ".." component; <= lets a trailing slash yield a final empty piece, which
    // passes.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return std::nullopt;
        start = end + 1;
    }
    std::string path = join(folder, name);
    // Resolution also catches a link inside the folder that leads out of it.
    if (!isInside(folder, path))
        return std::nullopt;
    return path;
}

// join("a/", "/b") gives "a/b" and join("/", "b") gives "/b". When either side is empty, the other
// is returned unchanged.
std::string join(std::string_view a, std::string_view b)
{
    if (a.empty())
        return std::string(b);
    if (b.empty())
        return std::string(a);
    std::string out(a);
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    while (!b.empty() && b.front() == '/')
        b.remove_prefix(1);
    if (out.back() != '/')
        out += '/';
    out += b;
    return out;
}

namespace testing {
void setInterruptAtomicWrites(bool interrupt)
{
    g_interruptWrites = interrupt;
}
} // namespace testing

} // namespace base::fs
