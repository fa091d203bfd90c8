/*
 * Helpers for serving a media folder: a request path is resolved to a file without letting it
 * escape the folder, a content type is chosen by extension, a Range header is read into an
 * inclusive byte span, and looping live playlists are generated. The live helpers work together:
 * countLiveSegments gives the segment count that livePlaylist wraps over. liveChannelFolder turns
 * a playlist path into the folder name that the per-channel overloads of both functions take.
 */
#include "sandbox/Media.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace sandbox {

std::optional<std::string> resolveMediaFile(const std::string& mediaDir, const std::string& relativePath)
{
    // A leading '/' is refused because joining an absolute path onto mediaDir would discard
    // mediaDir.
    if (mediaDir.empty() || relativePath.empty() || relativePath.front() == '/')
        return std::nullopt;
    std::stringstream ss(relativePath);
    std::string seg;
    while (std::getline(ss, seg, '/')) {
        // Every '/'-separated part is checked, so "a//b" (an empty part), "a/../b" and any
        // backslash are all rejected before the file system is touched.
        if (seg.empty() || seg == "." || seg == ".." || seg.find('\\') != std::string::npos)
            return std::nullopt;
    }
    fs::path p = fs::path(mediaDir) / relativePath;
    std::error_code ec;
    if (!fs::is_regular_file(p, ec))
        return std::nullopt;
    // A link inside the media folder must not lead out of it.
    auto root = fs::weakly_canonical(mediaDir, ec);
    auto real = fs::weakly_canonical(p, ec);
    if (ec)
        return std::nullopt;
    // A target outside the root gives a relative path that starts with "..": root /m and target
    // /etc/x give "../etc/x".
    auto rel = real.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..")
        return std::nullopt;
    return p.string();
}

std::string mediaContentType(const std::string& path)
{
    std::string ext = fs::path(path).extension().string();
    // The extension is lowercased first, so "CLIP.MP4" matches ".mp4".
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".mp4")
        return "video/mp4";
    if (ext == ".m4a")
        return "audio/mp4";
    if (ext == ".mp3")
        return "audio/mpeg";
    if (ext == ".ts")
        return "video/mp2t";
    if (ext == ".m3u8")
        return "application/vnd.apple.mpegurl";
    if (ext == ".jpg" || ext == ".jpeg")
        return "image/jpeg";
    if (ext == ".png")
        return "image/png";
    if (ext == ".gif")
        return "image/gif";
    if (ext == ".webp")
        return "image/webp";
    if (ext == ".json")
        return "application/json";
    if (ext == ".html")
        return "text/html; charset=utf-8";
    return "application/octet-stream";
}

namespace {

bool readNumber(const std::string& s, uint64_t& out)
{
    // Digits only, with no sign or spaces; at most 19 digits, so out * 10 + digit cannot overflow
    // 64 bits.
    if (s.empty() || s.size() > 19)
        return false;
    out = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        out = out * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
}

std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t");
    size_t e = s.find_last_not_of(" \t");
    // Only spaces and tabs are trimmed; an all-blank string gives an empty one.
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

} // namespace

RangeParse parseRange(const std::string& header, uint64_t size, ByteRange& range)
{
    std::string h = trim(header);
    size_t eq = h.find('=');
    if (eq == std::string::npos)
        return RangeParse::None;
    std::string unit = trim(h.substr(0, eq));
    std::transform(unit.begin(), unit.end(), unit.begin(), [](unsigned char c) { return std::tolower(c); });
    if (unit != "bytes")
        return RangeParse::None;
    std::string wanted = h.substr(eq + 1);
    // Only the text before the first comma is kept: "bytes=0-99,200-299" is read as "0-99".
    wanted = trim(wanted.substr(0, wanted.find(',')));
    size_t dash = wanted.find('-');
    if (dash == std::string::npos)
        return RangeParse::None;
    std::string a = trim(wanted.substr(0, dash));
    std::string b = trim(wanted.substr(dash + 1));
    uint64_t first = 0, last = 0;
    if (a.empty()) {
        // suffix range: the last n bytes
        uint64_t n = 0;
        if (!readNumber(b, n))
            return RangeParse::None;
        // A suffix of "-0", or any suffix against an empty file, cannot be served.
        if (n == 0 || size == 0)
            return RangeParse::Unsatisfiable;
        // With size 1000, "-100" gives 900..999, and "-5000" is clamped to 0..999.
        range.first = n >= size ? 0 : size - n;
        range.last = size - 1;
        return RangeParse::Satisfiable;
    }
    if (!readNumber(a, first))
        return RangeParse::None;
    if (b.empty()) {
        // The open form "a-" runs to the last byte.
        last = size == 0 ? 0 : size - 1;
    } else {
        // An end before the start makes the header ignored, not unsatisfiable. An end past the
        // file is clamped: "0-5000" on 1000 bytes gives 0..999.
        if (!readNumber(b, last) || last < first)
            return RangeParse::None;
        if (size > 0 && last >= size)
            last = size - 1;
    }
    // With size 0 this always holds, so any "a-b" or "a-" form against an empty file is
    // unsatisfiable.
    if (first >= size)
        return RangeParse::Unsatisfiable;
    range.first = first;
    range.last = last;
    return RangeParse::Satisfiable;
}

std::string livePlaylist(int segments, double segmentSeconds, double now, int window)
{
    return livePlaylist(segments, segmentSeconds, now, window, "");
}

std::string livePlaylist(int segments, double segmentSeconds, double now, int window, const std::string& folder)
{
    if (segments < 1)
        segments = 1;
    if (window < 1)
        window = 1;
    // The number of whole segment durations since the epoch: now 1000 with 6-second segments gives
    // 166.
    const auto sequence = static_cast<long long>(std::floor(now / segmentSeconds));
    std::ostringstream out;
    out << "#EXTM3U\n#EXT-X-VERSION:3\n";
    // Rounded up to whole seconds: 6.4 becomes 7.
    out << "#EXT-X-TARGETDURATION:" << static_cast<int>(std::ceil(segmentSeconds)) << "\n";
    out << "#EXT-X-MEDIA-SEQUENCE:" << sequence << "\n";
    // Counts completed loops: sequence 166 over 10 segments gives 16.
    out << "#EXT-X-DISCONTINUITY-SEQUENCE:" << sequence / segments << "\n";
    char dur[32];
    std::snprintf(dur, sizeof dur, "%.3f", segmentSeconds);
    for (int i = 0; i < window; ++i) {
        long long k = sequence + i;
        // The first entry is never tagged, because the discontinuity sequence above already counts
        // its wrap. For sequence 168, 10 segments and window 4, the list is seg8, seg9, a
        // discontinuity, seg0, seg1.
        if (i > 0 && k % segments == 0)
            out << "#EXT-X-DISCONTINUITY\n";
        out << "#EXTINF:" << dur << ",\n";
        if (!folder.empty())
            out << folder << "/";
        out << "seg" << (k % segments) << ".ts\n";
    }
    return out.str();
}

int countLiveSegments(const std::string& mediaDir)
{
    if (mediaDir.empty())
        return 0;
    int n = 0;
    std::error_code ec;
    // Counts only seg0, seg1, ... without a gap: seg0, seg1 and seg3 give 2.
    while (fs::is_regular_file(fs::path(mediaDir) / "live" / ("seg" + std::to_string(n) + ".ts"), ec))
        ++n;
    return n;
}

std::string liveChannelFolder(const std::string& playlistPath)
{
    const auto slash = playlistPath.rfind('/');
    const std::string file = slash == std::string::npos ? playlistPath : playlistPath.substr(slash + 1);
    // "news_h.m3u8" gives "news"; a name without "_" or "." is kept whole.
    const std::string name = file.substr(0, file.find_first_of("_."));
    if (name.empty() || name.size() > 32)
        return "";
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
            return "";
    return name;
}

int countLiveSegments(const std::string& mediaDir, const std::string& folder)
{
    if (mediaDir.empty() || folder.empty())
        return 0;
    int n = 0;
    std::error_code ec;
    // Counts under the channel's folder, with the same stop at the first missing number.
    while (fs::is_regular_file(fs::path(mediaDir) / "live" / folder / ("seg" + std::to_string(n) + ".ts"), ec))
        ++n;
    return n;
}

} // namespace sandbox
