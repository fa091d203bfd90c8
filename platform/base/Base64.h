#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

enum class Base64Alphabet {
    Standard, // A-Z a-z 0-9 + /, padded with "="
    UrlSafe, // A-Z a-z 0-9 - _, padding optional
};

std::string base64Encode(std::string_view bytes, Base64Alphabet alphabet = Base64Alphabet::Standard);
// Nothing for input that is not Base64 of the alphabet: a foreign character (white space
// included), a wrong length, padding anywhere but the end, or stray bits in the last digit.
// The standard alphabet needs its padding; the URL-safe one accepts it or not.
std::optional<std::string> base64Decode(std::string_view text, Base64Alphabet alphabet = Base64Alphabet::Standard);

} // namespace base
