#pragma once

#include <optional>
#include <string>
#include <string_view>

// Digests and Base64 of texts.
class Encrypt {
public:
    Encrypt() = delete;

    // 32 lower-case hexadecimal digits of the MD5 of the text's UTF-8 bytes.
    static std::string md5(std::string_view text);
    // Standard Base64 with "=" padding; empty input gives nothing.
    static std::optional<std::string> encodeBase64WithData(std::string_view data);
    static std::optional<std::string> encodeBase64WithString(std::string_view text);
    // Nothing for malformed input.
    static std::optional<std::string> decodeBase64WithString(std::string_view text);
};
