/*
 * Cheap single-pass checks run on outside text before heavier parsing: bracket nesting depth in
 * JSON, element and attribute counts in XML, and a byte cut that never splits a UTF-8 sequence.
 * None of them allocates or recurses.
 */
#include "platform/base/Limits.h"
#include "platform/base/Json.h"

namespace base::limits {

bool jsonNestsDeeperThan(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i; // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            // With maxDepth 1, "[[1]]" reaches depth 2 at its second "[" and returns true at once.
            if (++depth > maxDepth)
                return true;
            break;
        case ']':
        case '}':
            // Unmatched closers are ignored, so stray "]" characters cannot push depth below zero
            // and let deeper nesting pass.
            if (depth > 0)
                --depth;
            break;
        default: break;
        }
    }
    return false;
}

bool xmlWithinCounts(std::string_view text, size_t maxAttributes, size_t maxElements)
{
    size_t elements = 0;
    size_t i = 0;
    auto skipPast = [&](std::string_view end) {
        size_t at = text.find(end, i);
        i = at == std::string_view::npos ? text.size() : at + end.size();
    };
    while ((i = text.find('<', i)) != std::string_view::npos) {
        std::string_view rest = text.substr(i);
        if (rest.substr(0, 4) == "<!--") {
            skipPast("-->");
        } else if (rest.substr(0, 9) == "<![CDATA[") {
            skipPast("]]>");
        } else if (rest.substr(0, 2) == "<!" || rest.substr(0, 2) == "<?" || rest.substr(0, 2) == "</") {
            skipPast(">");
        } else {
            // Each start tag counts once, self-closing ones included.
            if (++elements > maxElements)
                return false;
            size_t attributes = 0;
            char quote = 0;
            for (++i; i < text.size(); ++i) {
                char c = text[i];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    // Attributes are counted by "=" outside quotes, so an "=" inside a quoted
                    // value adds nothing.
                    if (++attributes > maxAttributes)
                        return false;
                } else if (c == '>') {
                    break;
                }
            }
        }
    }
    return true;
}

std::string_view utf8Prefix(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    size_t end = maxBytes;
    // step back over continuation bytes (10xxxxxx) to the lead byte of the cut sequence; a
    // sequence is at most 4 bytes, so invalid runs of continuation bytes are cut where they are
    for (size_t back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++back)
        --end;
    // Still on a continuation byte after three steps means no lead byte was found, so the cut
    // stays at maxBytes.
    if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        end = maxBytes;
    return text.substr(0, end);
}

} // namespace base::limits
