#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// MD5 (RFC 1321) of the bytes as 32 lowercase hexadecimal digits. Used for signatures
// the servers ask for and for cache file names, never for secrecy.
std::string md5Hex(std::string_view bytes);
std::array<uint8_t, 16> md5(std::string_view bytes);

// Lowercase hexadecimal text of bytes.
std::string hexString(std::string_view bytes);

} // namespace base
