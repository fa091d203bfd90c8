/*
 * Reserves the next free numbered `.png` name in `dir` by creating the file with `O_EXCL`. It
 * works in two passes over shared state in `index`. First a scan of the folder raises `index` past
 * every number already used there. Then successive numbers are tried until one file is created.
 * `index` is both the floor passed in and the number taken on return.
 */
#include "platform/ui/host/ShotFiles.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace ui {

std::string claimShotFile(const std::string& dir, const std::string& prefix, int digits, int& index)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // If the folder cannot be made, the scan finds nothing and the first open fails with an error
    // other than `EEXIST`, so the call returns "".
    fs::create_directories(dir, ec);
    // start above the highest number already in the folder
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0
            || name.compare(name.size() - 4, 4, ".png") != 0)
            continue;
        int n = 0;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size() - 4;
        // A name counts only when everything between the prefix and `.png` parses as a number:
        // with prefix "shot", "shot12.png" gives 12, but "shot12a.png" stops early and is skipped.
        auto [stop, err] = std::from_chars(first, last, n);
        if (err == std::errc() && stop == last && n > index)
            index = n;
    }
    for (int attempt = 0; attempt < 10000; ++attempt) {
        std::string number = std::to_string(++index);
        // Numbers are padded with zeros to `digits`: with `digits` 4 and `index` 7 the name is
        // prefix + "0008.png`"; longer numbers are never cut.
        if (int(number.size()) < digits)
            number.insert(0, size_t(digits) - number.size(), '0');
        std::string path = (fs::path(dir) / (prefix + number + ".png")).string();
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // `EEXIST` means another writer took this number first, so the next number is tried; any
        // other error ends the search.
        if (errno != EEXIST)
            return "";
    }
    return "";
}

} // namespace ui
