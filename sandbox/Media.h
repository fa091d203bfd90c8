#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sandbox {

// The file below the media folder that a request path names, or nullopt when the
// path is unsafe ("..", absolute) or the file does not exist.
std::optional<std::string> resolveMediaFile(const std::string& mediaDir, const std::string& relativePath);

// Content type by file extension.
std::string mediaContentType(const std::string& path);

struct ByteRange {
    uint64_t first = 0;
    uint64_t last = 0; // inclusive
};

enum class RangeParse { None, Satisfiable, Unsatisfiable };

// Reads a Range header against a size. The unit is matched case-insensitively
// ("Bytes=0-100" as some clients send it); "a-b", "a-" and "-n" forms; of several
// ranges only the first is served. A header that cannot be read is ignored (None).
RangeParse parseRange(const std::string& header, uint64_t size, ByteRange& range);

// A live playlist over `segments` looping segment files "seg0.ts".."segN-1.ts" of
// `segmentSeconds` each: the media sequence rolls with the time, and every wrap to
// seg0 is marked as a discontinuity.
std::string livePlaylist(int segments, double segmentSeconds, double now, int window = 4);
// The same over a channel's own segments "<folder>/seg0.ts".. (a folder beside the playlist).
std::string livePlaylist(int segments, double segmentSeconds, double now, int window, const std::string& folder);

// Number of live segment files (live/seg0.ts, live/seg1.ts, ...) in the media folder.
int countLiveSegments(const std::string& mediaDir);
// The channel folder of a live playlist path ("live/news.m3u8", "live/news_h.m3u8" → "news"):
// the file name up to its first "_" or ".", when it is a plain name; "" otherwise.
std::string liveChannelFolder(const std::string& playlistPath);
// Number of a channel's own segment files (live/<folder>/seg0.ts, ...); 0 for an empty folder name.
int countLiveSegments(const std::string& mediaDir, const std::string& folder);

} // namespace sandbox
