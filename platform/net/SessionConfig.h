#pragma once

#include "platform/net/Headers.h"
#include "platform/net/Limits.h"

#include <cstdint>
#include <string>
#include <vector>

namespace net {

// What a session applies to each of its requests.
struct SessionConfig {
    // Seconds without progress before a request fails (when the request sets none).
    double timeout = 60;
    // When not empty, replies are read as JSON: a non-empty reply must carry one of these
    // content types (else CannotDecodeContentData) and must parse (else json/3840).
    // When empty, replies are raw bytes.
    std::vector<std::string> jsonContentTypes;
    // Header fields sent with every request unless the request sets its own.
    Headers headers;
    // Public-key pins ("sha256//<base64 of the SubjectPublicKeyInfo digest>"); when set, an
    // https server must present one of these keys besides passing the standard checks.
    std::vector<std::string> pinnedPublicKeys;
    // A PEM file of further trusted certificate authorities ("" for the system's alone).
    std::string caFile;
    int maxRedirects = 16;
    // Total seconds for a request that sets no time-out of its own (downloads to a file
    // excepted: they run as long as they keep moving).
    double deadline = limits::kDefaultDeadlineSeconds;
    // Largest reply body; 0 takes limits::kMaxJsonReplyBytes for a session reading JSON
    // and limits::kMaxRawReplyBytes otherwise. Downloads to a file are limited by disk space.
    int64_t maxReplyBytes = 0;
    // Slower than lowSpeedBytesPerSecond for lowSpeedSeconds: the transfer ends as timed out.
    long lowSpeedBytesPerSecond = limits::kLowSpeedBytesPerSecond;
    long lowSpeedSeconds = limits::kLowSpeedSeconds;

    // The eight content types the API client accepts JSON in.
    static std::vector<std::string> standardJsonContentTypes();
};

} // namespace net
