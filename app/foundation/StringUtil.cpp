/*
 * Small text helpers: emptiness, trimming, integer parsing, text measuring through the current
 * measurer and SHA-1 hex digests.
 */
#include "app/foundation/StringUtil.h"

#include <sha1.h>

#include "app/foundation/Printf.h"
#include "platform/base/Value.h"
#include "platform/ui/gfx/TextMeasurer.h"

namespace StringUtil {

bool isEmpty(std::string_view text)
{
    return text.empty();
}

std::string trim(std::string_view text)
{
    // Only spaces and tabs count; newlines and other white space stay.
    auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

uint64_t numericValue(std::string_view text)
{
    // A negative integer wraps: −1 becomes 18446744073709551615.
    return static_cast<uint64_t>(base::intValue(text));
}

ui::Size suggestedSizeWithFont(std::string_view text, const ui::Font& font, double width)
{
    return ui::TextMeasurer::current().boundingSize(std::string(text), font, {width, 0});
}

std::string sha1(std::string_view text)
{
    SHA1_CTX ctx;
    SHA1Init(&ctx);
    SHA1Update(&ctx, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    uint8_t digest[SHA1_DIGEST_LENGTH];
    SHA1Final(digest, &ctx);
    std::string out;
    // Each digest byte becomes two hex digits.
    for (uint8_t b : digest)
        out += printfString("%02x", b);
    return out;
}

} // namespace StringUtil
