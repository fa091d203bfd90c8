#pragma once

#include "platform/base/Value.h"

#include <string>
#include <utility>
#include <vector>

namespace sandbox {

// One request the sandbox received, as kept in the request log.
struct RequestRecord {
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    double time = 0; // seconds since 1970 when it arrived
    std::string method; // "GET", "POST", ...
    std::string role; // role name ("api", "stat", ...), "media", "web" or "" when unknown
    std::string path; // path below the role prefix, as the client names it ("api/homePageList")
    std::string target; // the whole path on the sandbox ("/api/api/homePageList")
    Pairs query; // query pairs in the order sent
    Pairs form; // pairs of a form-encoded body
    Pairs headers; // request header fields
    std::string body; // raw body
    int status = 0; // status of the reply (0 while it is still being answered)

    // Value of a query pair, or of a form pair when the query has none ("" when missing).
    std::string param(const std::string& key) const;
    bool hasParam(const std::string& key) const;
    std::string header(const std::string& key) const; // case-insensitive

    base::Value toValue() const;
    // A copy fit for the request log and the control endpoint: the values of passwords,
    // SMS and captcha codes, session tokens and signatures are masked, in the query, the
    // form and the raw body alike, and so are cookie and authorization headers.
    RequestRecord redacted() const;
    // Whether a parameter of that name carries a secret (on a request to that path).
    static bool isSecretKey(const std::string& key, const std::string& path = {});
    static RequestRecord fromValue(const base::Value& value);
};

} // namespace sandbox
