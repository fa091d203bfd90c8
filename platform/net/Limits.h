#pragma once

// What a session accepts from a server: reply sizes per kind of request, and how long
// and how slowly a transfer may run. Each refusal ends the request with a clear error.
#include <cstdint>

namespace net::limits {

// Largest reply body, enforced while it arrives (a declared length over it is refused
// before the body). Downloads to a file are limited by disk space instead.
inline constexpr int64_t kMaxJsonReplyBytes = 8LL << 20;
inline constexpr int64_t kMaxXmlRecordBytes = 1LL << 20;
inline constexpr int64_t kMaxPictureBytes = 20LL << 20;
// Any other reply read into memory.
inline constexpr int64_t kMaxRawReplyBytes = 32LL << 20;

// Total seconds for a request, redirects included, when it sets no time-out of its own.
inline constexpr double kDefaultDeadlineSeconds = 120;

// A transfer moving fewer bytes per second than this for kLowSpeedSeconds ends as timed out.
inline constexpr long kLowSpeedBytesPerSecond = 16;
inline constexpr long kLowSpeedSeconds = 30;

} // namespace net::limits
