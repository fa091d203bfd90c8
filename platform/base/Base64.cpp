/*
 * Encodes and decodes Base64 in the standard or URL-safe alphabet. Encoding turns each 3 bytes
 * into four 6-bit digits and pads a short tail with '='. Decoding strips up to two '=', checks the
 * length, then maps digits through a reverse table into a bit accumulator.
 */
#include "platform/base/Base64.h"

#include <array>
#include <cstdint>

namespace base {

namespace {

const char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char kUrlSafe[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::array<int8_t, 256> reverseOf(const char* alphabet)
{
    std::array<int8_t, 256> table;
    // -1 marks a byte outside the alphabet, which decoding rejects.
    table.fill(-1);
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    return table;
}

} // namespace

std::string base64Encode(std::string_view bytes, Base64Alphabet alphabet)
{
    const char* digits = alphabet == Base64Alphabet::UrlSafe ? kUrlSafe : kStandard;
    std::string out;
    // The exact output size is 4 digits per started group of 3, e.g. 5 bytes give (5+2)/3*4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += digits[v & 63];
    }
    // A 1-byte tail gives two digits, e.g. "M" (0x4D) gives "TQ==".
    size_t rest = bytes.size() - i;
    if (rest == 1) {
        uint32_t v = at(i) << 16;
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        uint32_t v = at(i) << 16 | at(i + 1) << 8;
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text, Base64Alphabet alphabet)
{
    static const std::array<int8_t, 256> standard = reverseOf(kStandard);
    static const std::array<int8_t, 256> urlSafe = reverseOf(kUrlSafe);
    const auto& table = alphabet == Base64Alphabet::UrlSafe ? urlSafe : standard;

    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    std::string_view body = text.substr(0, text.size() - padding);
    // Without padding, a URL-safe text may end on a short group.
    if (padding && text.size() % 4 != 0)
        return std::nullopt;
    if (!padding && alphabet == Base64Alphabet::Standard && text.size() % 4 != 0)
        return std::nullopt;
    // A last group of one digit holds 6 bits, less than a byte, so no encoder produces it.
    if (body.size() % 4 == 1)
        return std::nullopt;

    std::string out;
    out.reserve(body.size() / 4 * 3 + 2);
    uint32_t acc = 0;
    int bits = 0;
    for (char c : body) {
        int8_t v = table[static_cast<unsigned char>(c)];
        // This also rejects a '=' left in the body, such as one mid-text or a third at the end.
        if (v < 0)
            return std::nullopt;
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        // acc is unsigned and old bits simply shift out; only the low bits+8 bits are read, e.g.
        // two digits give 12 bits, one byte and 4 left over.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    // the digits left over must carry only zero bits
    if (bits && (acc & ((1u << bits) - 1)))
        return std::nullopt;
    return out;
}

} // namespace base
