#pragma once

#include <optional>
#include <string>
#include <string_view>

// An absolute address handed over by an ad or configuration server, split into its
// parts. Ad requests, pings and the device upload take their target from such addresses,
// so they are read strictly: a scheme, "://", a host, and no blanks or control characters.
struct AdAddress {
    std::string scheme; // lower case
    std::string host;
    std::string port; // digits, "" when none
    std::string path; // "" or starting with "/"
    std::string query; // without "?", "" when none

    static std::optional<AdAddress> parse(std::string_view text);
    // A parsable http or https address: the only kind the client fetches from a server's word.
    static std::optional<AdAddress> parseWeb(std::string_view text);

    bool isWeb() const { return scheme == "http" || scheme == "https"; }
    // scheme://host[:port]
    std::string origin() const;
    // origin and path, without query or fragment.
    std::string withoutQuery() const;
    // origin, path and query, without fragment.
    std::string withQuery() const;
};
