/*
 * Resolves the Caches and Documents paths, maps image addresses to cache file names, and reads and
 * writes texts inside those folders. Names from callers pass through confinedPath before any
 * access. A name that cannot be confined gives the empty text or false. Reads stop at 256 MiB and
 * turn content that is not UTF-8 into the empty text.
 */
#include "app/foundation/DiskSpace.h"
#include "app/foundation/GeneralUtils.h"
#include "platform/base/AppHome.h"
#include "platform/base/Digest.h"
#include "platform/base/Files.h"
#include "platform/base/Strings.h"

namespace {

// The file name an address is cached under: its last "/" piece, or, when that
// piece is not one plain name ("", ".", ".."), the digest of the whole address.
std::string cacheNameForUrl(std::string_view url)
{
    size_t slash = url.rfind('/');
    std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
    if (base::fs::isPlainFileName(name))
        return std::string(name);
    return base::md5Hex(url);
}

std::optional<std::string> inFolder(const std::string& folder, std::string_view name)
{
    return base::fs::confinedPath(folder, name);
}

std::string readText(const std::string& folder, std::string_view name)
{
    auto path = inFolder(folder, name);
    if (!path)
        return "";
    // The read is capped at 256 MiB (256 << 20 bytes) and follows symbolic links; bytes that are
    // not valid UTF-8 give the empty text, the same as a failed read.
    auto text = base::fs::readFile(*path, 256ull << 20, base::fs::Links::Follow);
    if (!text || !base::isValidUtf8(*text))
        return "";
    return *text;
}

} // namespace

int64_t freeSpace()
{
    return static_cast<int64_t>(base::fs::freeSpace(base::AppHome::documents()).value_or(0));
}

int64_t totalSpace()
{
    return static_cast<int64_t>(base::fs::totalSpace(base::AppHome::caches()).value_or(0));
}

std::string GeneralUtils::getCachePath()
{
    return base::AppHome::caches();
}

std::string GeneralUtils::getTempCachePath()
{
    std::string path = base::fs::join(getCachePath(), "ImageCache");
    // Creates the ImageCache folder on every call, so callers can write into the returned path at
    // once.
    base::fs::createDirectories(path);
    return path;
}

std::string GeneralUtils::getCachedImagePathByUrl(std::string_view url)
{
    return base::fs::join(getCachePath(), cacheNameForUrl(url));
}

std::string GeneralUtils::getTempCachedImagePathByUrl(std::string_view url)
{
    return base::fs::join(getTempCachePath(), cacheNameForUrl(url));
}

bool GeneralUtils::isExistsFile(const std::string& path)
{
    return !path.empty() && base::fs::exists(path);
}

bool GeneralUtils::isExistsLocalFile(std::string_view fileName)
{
    auto path = inFolder(getCachePath(), fileName);
    return path && base::fs::exists(*path);
}

std::string GeneralUtils::readDataFromFile(std::string_view fileName)
{
    return readText(getCachePath(), fileName);
}

std::string GeneralUtils::readCrashDataFromFile(std::string_view fileName)
{
    return readText(base::AppHome::documents(), fileName);
}

bool GeneralUtils::writeDataToFile(std::string_view text, std::string_view fileName)
{
    auto path = inFolder(getCachePath(), fileName);
    return path && base::fs::writeFileAtomic(*path, text);
}

int64_t GeneralUtils::getFileSizeAtPath(const std::string& path)
{
    return static_cast<int64_t>(base::fs::size(path).value_or(0));
}

float GeneralUtils::fileSizeAtPath(const std::string& path)
{
    // Size in kilobytes: a 2048-byte file gives 2.0, and a missing file gives 0.
    return static_cast<float>(getFileSizeAtPath(path)) / 1024.0f;
}
