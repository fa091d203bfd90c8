#pragma once

#include <string>

namespace media {

enum class ErrorCode : int {
    UnsupportedUrl = 1, // a scheme other than http/https/file, or no address at all
    FileNotAllowed = 2, // a local file outside the offline video folder
    FileNotFound = 3,
    OpenFailed = 4, // the source could not be opened or read as media
    NoPlayableStream = 5,
    ReadFailed = 6, // the stream broke off before its end
    Cancelled = 7,
    NoAudioTrack = 8,
    ExportFailed = 9,
    UnsupportedFormat = 10, // a container the player does not open (its name is in the message)
    Scripted = 100, // a failure that a test script asked for
};

struct Error {
    ErrorCode code = ErrorCode::OpenFailed;
    std::string message;

    static constexpr const char* domain = "media";
    int codeValue() const { return static_cast<int>(code); }
};

} // namespace media
