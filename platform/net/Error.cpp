/*
 * Builds an Error field by field, moving the message and URL into it.
 */
#include "platform/net/Error.h"

namespace net {

Error Error::make(int code, std::string message, std::string url, const char* domain)
{
    Error e;
    e.domain = domain;
    e.code = code;
    e.message = std::move(message);
    e.url = std::move(url);
    return e;
}

} // namespace net
