/*
 * Derives the media type and the declared length from a response's header fields.
 */
#include "platform/net/Response.h"

#include <cctype>
#include <cstdlib>

namespace net {

std::string Response::mimeType() const
{
    // For example, "Text/HTML; charset=utf-8" becomes "text/html": the text is cut at the first
    // ';', whitespace is dropped and the rest is lower-cased.
    std::string type = headers.value("Content-Type");
    if (auto semi = type.find(';'); semi != std::string::npos)
        type.erase(semi);
    std::string out;
    for (char c : type)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

int64_t Response::expectedContentLength() const
{
    auto v = headers.get("Content-Length");
    if (!v || v->empty())
        return -1;
    char* end = nullptr;
    long long n = std::strtoll(v->c_str(), &end, 10);
    // No leading digits, or a negative number, gives -1. Text after the digits is ignored, so
    // "12abc" reads as 12.
    if (end == v->c_str() || n < 0)
        return -1;
    return n;
}

} // namespace net
