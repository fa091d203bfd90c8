/*
 * Builds and reads URL query text. Encoding defers to base::urlEncode and decoding is done here
 * byte by byte; queryString joins ordered pairs, appendQuery merges them into a URL, and
 * flattenParams turns a nested value into bracketed pairs through flattenInto.
 */
#include "platform/net/UrlEncoding.h"
#include "platform/base/Json.h"

#include "platform/base/UrlCoding.h"

namespace net {

namespace {

std::string scalarText(const base::Value& v)
{
    if (v.is_null())
        return {};
    if (v.is_boolean())
        return v.get<bool>() ? "1" : "0";
    return base::asString(v);
}

// Recursive: {"a":{"b":[1,null]}} gives a[b][]=1 and then a[b][]= with an empty value; keys follow
// the value's own iteration order.
void flattenInto(Params& out, const std::string& key, const base::Value& v)
{
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it)
            flattenInto(out, key + "[" + it.key() + "]", it.value());
    } else if (v.is_array()) {
        for (const auto& item : v)
            flattenInto(out, key + "[]", item);
    } else {
        out.emplace_back(key, scalarText(v));
    }
}

} // namespace

std::string percentEncode(std::string_view text)
{
    return base::urlEncode(text);
}

std::string percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape needs two hex digits after the percent sign: "%2F" becomes "/", while "%2G" or
        // a trailing "%2" is copied unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = base::hexDigitValue(text[i + 1]);
            int lo = base::hexDigitValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string queryString(const Params& params)
{
    std::string out;
    for (const auto& [key, value] : params) {
        if (!out.empty())
            out.push_back('&');
        out += percentEncode(key);
        out.push_back('=');
        out += percentEncode(value);
    }
    return out;
}

std::string appendQuery(const std::string& url, const Params& params)
{
    std::string query = queryString(params);
    // No parameters leave the URL untouched, with no "?" added.
    if (query.empty())
        return url;
    std::string base = url;
    std::string fragment;
    if (auto hash = base.find('#'); hash != std::string::npos) {
        fragment = base.substr(hash);
        base.erase(hash);
    }
    // A separator is added only when needed, none after a bare "?" or a trailing "&". Example:
    // "x?a=1#f" with b=2 gives "x?a=1&b=2#f".
    auto mark = base.find('?');
    if (mark == std::string::npos)
        base += "?";
    else if (mark != base.size() - 1 && base.back() != '&')
        base += "&";
    return base + query + fragment;
}

Params flattenParams(const base::Value& dict)
{
    Params out;
    // Anything but a dictionary yields no parameters.
    if (!dict.is_object())
        return out;
    for (auto it = dict.begin(); it != dict.end(); ++it)
        flattenInto(out, it.key(), it.value());
    return out;
}

} // namespace net
