#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace StringURL {

// Every piece that starts at "http://" or "https://" (any case) and runs to the next
// space or the end, in order.
std::vector<std::string> fetchURLs(std::string_view text);

} // namespace StringURL
