#pragma once

#include "platform/base/Value.h"
#include "platform/base/Json.h"
#include "platform/net/Headers.h"

#include <cstdint>
#include <optional>
#include <string>

namespace net {

// What came back: the last response after redirects.
struct Response {
    int status = 0;
    Headers headers;
    std::string body;
    // The URL that answered, after redirects.
    std::string url;
    // The IP address of the server that answered.
    std::string remoteAddress;
    // The decoded body, when the session reads replies as JSON and the body was not empty.
    std::optional<base::Value> json;

    // The media type of Content-Type, lower case, without parameters ("" when missing).
    std::string mimeType() const;
    // Content-Length, or -1 when unknown.
    int64_t expectedContentLength() const;
    bool isSuccess() const { return status >= 200 && status < 300; }
};

} // namespace net
