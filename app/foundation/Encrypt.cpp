/*
 * Thin wrappers over the platform digest and Base64 helpers; encoding a string goes through the
 * data encoder.
 */
#include "app/foundation/Encrypt.h"

#include "platform/base/Base64.h"
#include "platform/base/Digest.h"

std::string Encrypt::md5(std::string_view text)
{
    return base::md5Hex(text);
}

std::optional<std::string> Encrypt::encodeBase64WithData(std::string_view data)
{
    // Empty input gives nothing, not an empty encoding, for both encoders.
    if (data.empty())
        return std::nullopt;
    return base::base64Encode(data);
}

std::optional<std::string> Encrypt::encodeBase64WithString(std::string_view text)
{
    return encodeBase64WithData(text);
}

std::optional<std::string> Encrypt::decodeBase64WithString(std::string_view text)
{
    return base::base64Decode(text);
}
