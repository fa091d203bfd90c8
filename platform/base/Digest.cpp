/*
 * Computes MD5 digests through the md5.h init, update and final calls, and writes bytes as
 * lowercase hex text.
 */
#include "platform/base/Digest.h"

#include <md5.h>

namespace base {

std::array<uint8_t, 16> md5(std::string_view bytes)
{
    MD5_CTX ctx;
    MD5Init(&ctx);
    MD5Update(&ctx, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    std::array<uint8_t, 16> digest{};
    MD5Final(digest.data(), &ctx);
    return digest;
}

std::string md5Hex(std::string_view bytes)
{
    auto digest = md5(bytes);
    return hexString(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

std::string hexString(std::string_view bytes)
{
    // Each byte gives two digits, high nibble first: 0xA5 gives "a5".
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 0x0F];
    }
    return out;
}

} // namespace base
