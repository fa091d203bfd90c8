/*
 * Percent-encodes text byte by byte and decodes it back. Decoding refuses a broken escape and any
 * result that is not valid UTF-8.
 */
#include "platform/base/UrlCoding.h"

#include "platform/base/Strings.h"

namespace base {

namespace {

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

} // namespace

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string urlEncode(std::string_view text)
{
    return percentEncode(text, {});
}

std::string percentEncode(std::string_view text, std::string_view keep)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        // keep applies only to ASCII bytes other than NUL, so the bytes of multibyte characters
        // are always escaped: "é" becomes %C3%A9.
        if (isUnreserved(c) || (c < 0x80 && c && keep.find(static_cast<char>(c)) != std::string_view::npos)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High nibble, then low nibble: a space (0x20) becomes %20.
            out += digits[c >> 4];
            out += digits[c & 0x0F];
        }
    }
    return out;
}

std::optional<std::string> urlDecode(std::string_view text, bool plusAsSpace)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Two characters must follow the '%', so "%4" at the end of the text fails.
            if (i + 2 >= text.size())
                return std::nullopt;
            int hi = hexDigitValue(text[i + 1]);
            int lo = hexDigitValue(text[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out += static_cast<char>(hi << 4 | lo);
            i += 2;
        } else if (c == '+' && plusAsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    // Checked on the whole result because escapes can spell partial sequences: "%C3%28" decodes to
    // bytes that are not UTF-8.
    if (!isValidUtf8(out))
        return std::nullopt;
    return out;
}

} // namespace base
