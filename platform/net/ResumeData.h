#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// What a paused or interrupted download needs to continue: the URL, the partial file
// (a name inside the app's tmp/ folder) and the validators the server sent.
// Encoded as an XML property list, whose key "NSURLSessionResumeInfoTempFileName"
// names the partial file.
struct ResumeData {
    static constexpr const char* TempFileNameKey = "NSURLSessionResumeInfoTempFileName";
    static constexpr const char* BytesReceivedKey = "NSURLSessionResumeBytesReceived";
    static constexpr const char* UrlKey = "NSURLSessionDownloadURL";
    static constexpr const char* EntityTagKey = "NSURLSessionResumeEntityTag";
    static constexpr const char* LastModifiedKey = "NSURLSessionResumeLastModified";

    std::string url;
    std::string tempFileName;
    int64_t bytesReceived = 0;
    std::string entityTag;
    std::string lastModified;

    std::string encode() const;
    // Missing URL or file name, or text that is not such a property list, gives nullopt.
    // A file name given as a path is reduced to its last component, so it always
    // names a file inside tmp/.
    static std::optional<ResumeData> decode(std::string_view bytes);

    // The partial file in the current app home's tmp/ folder.
    std::string tempFilePath() const;
    // The validator sent as If-Range on resume ("" when the server sent none).
    std::string validator() const { return entityTag.empty() ? lastModified : entityTag; }
};

} // namespace net
