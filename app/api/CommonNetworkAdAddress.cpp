/*
 * Splits an absolute address strictly into scheme, host, port, path and query, and joins those
 * parts back into strings. parseWeb narrows parse to http and https.
 */
#include "app/api/CommonNetworkAdAddress.h"

#include <cctype>

std::optional<AdAddress> AdAddress::parse(std::string_view text)
{
    // Any space, control character or DEL rejects the whole text; bytes above 0x7f pass.
    for (unsigned char c : text) {
        if (c <= 0x20 || c == 0x7f)
            return std::nullopt;
    }
    size_t sep = text.find("://");
    if (sep == std::string_view::npos || sep == 0)
        return std::nullopt;
    AdAddress address;
    for (size_t i = 0; i < sep; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok)
            return std::nullopt;
        address.scheme += static_cast<char>(std::tolower(c));
    }
    std::string_view rest = text.substr(sep + 3);
    // The fragment is cut off before anything else is split.
    if (size_t hash = rest.find('#'); hash != std::string_view::npos)
        rest = rest.substr(0, hash);
    size_t end = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, end);
    std::string_view tail = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    // User info up to the last '@' is dropped, so "u:p@h:8080" leaves host "h" and port "8080".
    if (size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    std::string_view portText;
    // A bracketed host keeps its brackets: "[::1]:80" gives host "[::1]" and port "80".
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        address.host = std::string(authority.substr(0, close + 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':')
                return std::nullopt;
            portText = after.substr(1);
        }
    } else {
        size_t colon = authority.find(':');
        address.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos)
            portText = authority.substr(colon + 1);
    }
    if (address.host.empty())
        return std::nullopt;
    // The port may be empty, as in "h:", which stores "".
    for (char c : portText) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    }
    address.port = std::string(portText);
    // The tail starts at the first '/' or '?', so "h?x=1" gives path "" and query "x=1".
    size_t question = tail.find('?');
    address.path = std::string(tail.substr(0, question));
    if (question != std::string_view::npos)
        address.query = std::string(tail.substr(question + 1));
    return address;
}

std::optional<AdAddress> AdAddress::parseWeb(std::string_view text)
{
    auto address = parse(text);
    if (!address || !address->isWeb())
        return std::nullopt;
    return address;
}

std::string AdAddress::origin() const
{
    return scheme + "://" + host + (port.empty() ? "" : ":" + port);
}

std::string AdAddress::withoutQuery() const
{
    return origin() + path;
}

std::string AdAddress::withQuery() const
{
    return withoutQuery() + (query.empty() ? "" : "?" + query);
}
