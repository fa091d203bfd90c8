#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sandbox {

// A fault switched on for one path: what goes wrong with the replies to it.
// Several fields may be set at once; they apply in this order: delay, status,
// body (replaced, malformed or empty), content type, cut.
struct Fault {
    double delay = 0; // seconds to wait before replying
    int status = 0; // reply with this status (404, 500, ...) and an HTML body; 0 keeps it
    int64_t cutAfter = -1; // announce the whole body, send this many bytes, then drop the connection
    bool malformedJson = false; // the body is cut in the middle of the JSON
    bool emptyBody = false; // the body is empty (the status stays)
    int times = -1; // how many requests it applies to; -1 for every one
    std::optional<std::string> body = std::nullopt; // this body in place of the reply's (a reply of another shape)
    std::string contentType = ""; // this Content-Type in place of the reply's; "" keeps it
    int64_t bytesPerSecond = 0; // media: the body is sent at most this fast; 0 for full speed
    bool ignoreRange = false; // media: Range and If-Range are ignored, the whole file is sent
    bool held = false; // the reply waits for Server::releaseHeld() (or stop), 60 s at most, then its delay

    // From {"delay": 2, "status": 500, "cutAfter": 100, "malformedJson": true,
    // "emptyBody": true, "times": 1, "body": "[]", "contentType": "image/png",
    // "bytesPerSecond": 65536, "ignoreRange": true, "held": true}; anything
    // else than an object gives nullopt.
    static std::optional<Fault> fromValue(const base::Value& value);
    base::Value toValue() const;
};

} // namespace sandbox
