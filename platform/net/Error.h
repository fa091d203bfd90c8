#pragma once

#include <string>

namespace net {

// A failed request. Codes keep the phone platform's values, since callers compare them
// (-999 is how a caller recognises its own cancel).
struct Error {
    // Domains: URL loading, and JSON decoding of a reply.
    static constexpr const char* UrlDomain = "url";
    static constexpr const char* JsonDomain = "json";

    // URL-loading codes
    static constexpr int Unknown = -1;
    static constexpr int Cancelled = -999;
    static constexpr int BadUrl = -1000;
    static constexpr int TimedOut = -1001;
    static constexpr int UnsupportedUrl = -1002;
    static constexpr int CannotFindHost = -1003;
    static constexpr int CannotConnectToHost = -1004;
    static constexpr int NetworkConnectionLost = -1005;
    static constexpr int TooManyRedirects = -1007;
    static constexpr int NotConnectedToInternet = -1009;
    static constexpr int BadServerResponse = -1011;
    static constexpr int DataLengthExceedsMaximum = -1103;
    static constexpr int CannotDecodeRawData = -1015;
    static constexpr int CannotDecodeContentData = -1016;
    static constexpr int SecureConnectionFailed = -1200;
    static constexpr int ServerCertificateUntrusted = -1202;
    static constexpr int CannotCreateFile = -3000;
    static constexpr int CannotWriteToFile = -3003;
    // JSON-decoding code
    static constexpr int JsonMalformed = 3840;

    std::string domain = UrlDomain;
    int code = Unknown;
    std::string message;
    // The HTTP status of a reply that ended in BadServerResponse (0 when there was none).
    int status = 0;
    // The URL that failed.
    std::string url;

    bool isCancelled() const { return code == Cancelled && domain == UrlDomain; }
    bool isTimeout() const { return code == TimedOut && domain == UrlDomain; }

    static Error make(int code, std::string message, std::string url = {}, const char* domain = UrlDomain);
};

} // namespace net
