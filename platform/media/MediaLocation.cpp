/*
 * Decides whether a media address may be opened and how. Network addresses must be http or https
 * with a host, and a trailing .m3u8 marks a playlist. File addresses are percent-decoded,
 * canonicalized and must lie strictly inside the offline video folder; local playlists are
 * refused. Each refusal is a MediaLocation of kind Refused that carries an Error, and the kind
 * selects the protocol and format whitelists.
 */
#include "platform/media/MediaLocation.h"

#include "platform/base/AppHome.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace media {

namespace {

std::string lower(std::string s)
{
    // Each char is cast to unsigned char before tolower, because passing a negative char to
    // tolower is undefined behavior.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool hasControl(const std::string& s)
{
    // Bytes below 0x20 and DEL count as control characters.
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> percentDecode(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%') {
            // A '%' needs two hex digits after it, so "%4" at the end of the string is refused.
            if (i + 2 >= s.size())
                return std::nullopt;
            int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            char c = static_cast<char>(hi * 16 + lo);
            // An escaped NUL byte ("%00") is refused, so a decoded path cannot be cut short.
            if (c == '\0')
                return std::nullopt;
            out += c;
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

MediaLocation refused(const std::string& url, ErrorCode code, std::string message)
{
    MediaLocation loc;
    loc.url = url;
    loc.kind = MediaLocation::Kind::Refused;
    loc.error = Error{code, std::move(message)};
    return loc;
}

bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    auto p = path.lexically_normal().string();
    auto f = folder.lexically_normal().string();
    if (!f.empty() && f.back() != '/')
        f += '/';
    // The folder gets a trailing '/' and the path must be strictly longer, so the folder itself
    // and names such as "Video2" do not count as inside.
    return p.size() > f.size() && p.compare(0, f.size(), f) == 0;
}

} // namespace

std::string MediaLocation::videoFolder()
{
    return base::AppHome::caches() + "/Video";
}

std::string MediaLocation::protocolWhitelist() const
{
    switch (kind) {
    case Kind::File: return "file";
    // Only playlists may also use the HLS protocol; anything refused gets "none".
    case Kind::Network: return isPlaylist ? "http,https,tcp,tls,crypto,hls" : "http,https,tcp,tls,crypto";
    case Kind::Refused: break;
    }
    return "none";
}

std::string MediaLocation::formatWhitelist() const
{
    std::string common = "mov,mp4,m4a,3gp,3g2,mj2,mp3,aac,mpegts,flv,matroska,webm,wav,ogg";
    return kind == Kind::Network ? common + ",hls,webvtt" : common;
}

MediaLocation MediaLocation::resolve(const std::string& url)
{
    if (url.empty())
        return refused(url, ErrorCode::UnsupportedUrl, "empty media address");
    if (hasControl(url))
        return refused(url, ErrorCode::UnsupportedUrl, "media address contains control characters");

    std::string fileTarget;
    // An absolute path is taken as it stands, without percent-decoding.
    if (url.front() == '/') {
        fileTarget = url;
    } else {
        auto colon = url.find(':');
        if (colon == std::string::npos || colon == 0)
            return refused(url, ErrorCode::UnsupportedUrl, "media address has no scheme: " + url);
        std::string scheme = lower(url.substr(0, colon));
        if (scheme == "http" || scheme == "https") {
            if (url.find(' ') != std::string::npos)
                return refused(url, ErrorCode::UnsupportedUrl, "network address contains spaces: " + url);
            // The address needs "://" followed by at least one character that is not '/'.
            if (url.compare(colon, 3, "://") != 0 || url.size() <= colon + 3 || url[colon + 3] == '/')
                return refused(url, ErrorCode::UnsupportedUrl, "media address has no host: " + url);
            MediaLocation loc;
            loc.kind = Kind::Network;
            loc.url = url;
            loc.openTarget = url;
            std::string path = url.substr(0, url.find_first_of("?#"));
            loc.isPlaylist = path.size() >= 5 && lower(path.substr(path.size() - 5)) == ".m3u8";
            return loc;
        }
        if (scheme != "file")
            return refused(url, ErrorCode::UnsupportedUrl, "media scheme not allowed: " + scheme);
        std::string rest = url.substr(colon + 1);
        if (rest.rfind("//", 0) == 0) {
            rest = rest.substr(2);
            if (rest.rfind("localhost/", 0) == 0)
                rest = rest.substr(9);
        }
        if (rest.empty() || rest.front() != '/')
            return refused(url, ErrorCode::UnsupportedUrl, "file address is not absolute: " + url);
        rest = rest.substr(0, rest.find_first_of("?#"));
        auto decoded = percentDecode(rest);
        if (!decoded)
            return refused(url, ErrorCode::UnsupportedUrl, "file address is badly escaped: " + url);
        fileTarget = *decoded;
    }

    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path folder = fs::weakly_canonical(fs::path(videoFolder()), ec);
    if (ec)
        return refused(url, ErrorCode::FileNotAllowed, "offline video folder cannot be resolved");
    // Resolves links and ".." so that neither can lead out of the folder.
    fs::path real = fs::weakly_canonical(fs::path(fileTarget), ec);
    // The check runs on the canonical path, after links and ".." are resolved.
    if (ec || !isInside(real, folder))
        return refused(url, ErrorCode::FileNotAllowed, "file is outside the offline video folder: " + fileTarget);
    if (!fs::is_regular_file(real, ec))
        return refused(url, ErrorCode::FileNotFound, "no such media file: " + fileTarget);

    MediaLocation loc;
    loc.kind = Kind::File;
    loc.confined = true;
    loc.url = url;
    loc.filePath = real.string();
    loc.openTarget = "file:" + loc.filePath;
    std::string ext = lower(real.extension().string());
    // The playlist test comes after the existence check, so a missing .m3u8 file is reported as
    // not found.
    loc.isPlaylist = ext == ".m3u8";
    if (loc.isPlaylist)
        return refused(url, ErrorCode::FileNotAllowed, "local playlists are not played: " + fileTarget);
    return loc;
}

MediaLocation MediaLocation::localFile(const std::string& path)
{
    namespace fs = std::filesystem;
    if (path.empty())
        return refused(path, ErrorCode::UnsupportedUrl, "no file path");
    std::error_code ec;
    // Unlike resolve, there is no folder check here, and `confined` stays false.
    fs::path real = fs::weakly_canonical(fs::path(path), ec);
    if (ec || !fs::is_regular_file(real, ec))
        return refused(path, ErrorCode::FileNotFound, "no such media file: " + path);
    if (lower(real.extension().string()) == ".m3u8")
        return refused(path, ErrorCode::FileNotAllowed, "local playlists are not opened: " + path);
    MediaLocation loc;
    loc.kind = Kind::File;
    loc.url = path;
    loc.filePath = real.string();
    loc.openTarget = "file:" + loc.filePath;
    return loc;
}

} // namespace media
