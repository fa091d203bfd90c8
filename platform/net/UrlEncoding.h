#pragma once

#include "platform/base/Value.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

// Request parameters in the order they are sent. Values are text.
using Params = std::vector<std::pair<std::string, std::string>>;

// Percent-encodes everything but the unreserved characters A-Z a-z 0-9 - . _ ~
// (UTF-8 bytes, so CJK text, "&", "=", "+" and spaces are all escaped).
std::string percentEncode(std::string_view text);
// Reverses percentEncode; "+" stays "+". Malformed escapes are kept as they are.
std::string percentDecode(std::string_view text);

// "k1=v1&k2=v2", each key and value percent-encoded.
std::string queryString(const Params& params);
// Adds the parameters to a URL that may already carry a query (and keeps a fragment last).
std::string appendQuery(const std::string& url, const Params& params);

// Flattens a dictionary into parameters: numbers as their decimal text, booleans as
// "1"/"0", null as "", nested dictionaries as "key[sub]" and arrays as "key[]".
Params flattenParams(const base::Value& dict);

} // namespace net
