#pragma once

#include "platform/base/Value.h"
#include "platform/net/Headers.h"
#include "platform/net/UrlEncoding.h"

#include <cstdint>
#include <string>

namespace net {

enum class Method { Get, Post, Head };

// One HTTP request: method, absolute URL, query parameters (added to any query the URL
// already has), header fields, an optional body and a time-out.
struct Request {
    Method method = Method::Get;
    std::string url;
    Params query;
    Headers headers;
    std::string body;
    // Seconds without any progress before the request fails with TimedOut; 0 takes the session's.
    // When set it is also the whole request's deadline (downloads to a file excepted).
    double timeout = 0;
    // Largest reply body accepted (DataLengthExceedsMaximum past it); 0 takes the session's.
    int64_t maxReplyBytes = 0;
    // Keeps only the first keepAtMost bytes of the reply and ends the transfer there as
    // finished, whatever the server sends (for probes that want the answering server and a
    // few bytes, even from a server that ignores a Range); 0 reads the whole reply.
    int64_t keepAtMost = 0;
    // Reload without any local cache. Sessions keep no response cache, so every request
    // already goes to the server; the flag is kept for callers that state it.
    bool reloadIgnoringCache = false;

    static Request get(std::string url, Params query = {});
    static Request post(std::string url);
    static Request head(std::string url);

    // application/x-www-form-urlencoded body, each key and value percent-encoded.
    void setFormBody(const Params& fields);
    // JSON text body; Content-Type "application/json" unless the caller set one.
    void setJsonBody(const base::Value& value);
    void setRawBody(std::string data, const std::string& contentType = "application/octet-stream");
    // "Range: bytes=first-last" (last < 0: to the end).
    void setRange(int64_t first, int64_t last = -1);

    // The URL with the query added.
    std::string fullUrl() const;
    static const char* methodName(Method method);
};

} // namespace net
