/*
 * Converts between UTF-8 and UTF-16 counts, offsets and text, and provides small string helpers:
 * trim, split, join, replace, case change, regex match and dotted version comparison. All the
 * UTF-8 work goes through decodeAt, which reads one code point and how many bytes it took. An
 * invalid or truncated sequence costs one byte and reads as U+FFFD, so every loop always moves
 * forward and never fails. UTF-16 positions come from summing units per code point: one below
 * U+10000, two at or above it.
 */
#include "platform/base/Strings.h"

#include <algorithm>

// GCC 12 reports a false maybe-uninitialized inside <regex> at some optimisation levels.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop

namespace base {

namespace {

// One decoded code point and the number of input bytes it consumed, from 1 to 4.
struct Decoded {
    char32_t cp;
    size_t bytes;
};

constexpr char32_t kReplacement = 0xFFFD;

// One code point at text[i]; an invalid sequence yields U+FFFD for its first byte.
Decoded decodeAt(std::string_view text, size_t i)
{
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    if (c < 0x80)
        return {c, 1};
    size_t need;
    char32_t cp;
    char32_t min;
    // The lead byte sets how many continuation bytes follow and the smallest code point that
    // length may encode; continuation bytes or stray lead bytes like 0xF8 fall to the replacement.
    if ((c & 0xE0) == 0xC0) {
        need = 1;
        cp = c & 0x1F;
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        need = 2;
        cp = c & 0x0F;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        need = 3;
        cp = c & 0x07;
        min = 0x10000;
    } else {
        return {kReplacement, 1};
    }
    // The sequence needs bytes up to i + need, so one that runs past the end is truncated and
    // yields a replacement for its lead byte alone.
    if (i + need >= text.size())
        return {kReplacement, 1};
    for (size_t k = 1; k <= need; ++k) {
        unsigned char n = byte(i + k);
        if ((n & 0xC0) != 0x80)
            return {kReplacement, 1};
        cp = (cp << 6) | (n & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below the 0x80 minimum), values past U+10FFFF
    // and UTF-16 surrogate values.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {kReplacement, 1};
    return {cp, need + 1};
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

size_t unitsOf(char32_t cp)
{
    return cp >= 0x10000 ? 2 : 1;
}

// Unicode white space: tab through carriage return, space, next line, no-break space and the
// separator spaces.
bool isSpace(char32_t cp)
{
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680
        || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F
        || cp == 0x3000;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Natural order: runs of digits compare as numbers, other characters as bytes.
int comparePart(std::string_view a, std::string_view b)
{
    // Leading zeros are skipped before the digit runs are measured, so "007" and "7" compare
    // equal, and a longer run is the larger number: "9" against "10" gives -1 from the lengths
    // alone.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            size_t si = i, sj = j;
            while (si < a.size() && a[si] == '0')
                ++si;
            while (sj < b.size() && b[sj] == '0')
                ++sj;
            size_t ei = si, ej = sj;
            while (ei < a.size() && isDigit(a[ei]))
                ++ei;
            while (ej < b.size() && isDigit(b[ej]))
                ++ej;
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            int c = a.substr(si, ei - si).compare(b.substr(sj, ej - sj));
            if (c)
                return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j])
                return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
            ++i;
            ++j;
        }
    }
    // When one side ends first, the longer text sorts after: "1a" is greater than "1".
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

} // namespace

size_t utf16Length(std::string_view text)
{
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        Decoded d = decodeAt(text, i);
        units += unitsOf(d.cp);
        i += d.bytes;
    }
    return units;
}

// Only code points lying wholly inside [start, start + length) are kept; one whose surrogate pair
// straddles either edge is left out, so units 1 to 2 of "a😀b" with start 1 and length 1 give an
// empty string. The end is clamped so a huge length cannot overflow.
std::string utf16Substr(std::string_view text, size_t start, size_t length)
{
    size_t end = length > std::string_view::npos - start ? std::string_view::npos : start + length;
    size_t unit = 0;
    size_t from = std::string_view::npos;
    size_t to = 0;
    for (size_t i = 0; i < text.size() && unit < end;) {
        Decoded d = decodeAt(text, i);
        size_t w = unitsOf(d.cp);
        if (unit >= start && unit + w <= end) {
            if (from == std::string_view::npos)
                from = i;
            to = i + d.bytes;
        }
        unit += w;
        i += d.bytes;
    }
    if (from == std::string_view::npos)
        return {};
    return std::string(text.substr(from, to - from));
}

size_t utf16OffsetToByte(std::string_view text, size_t index)
{
    size_t unit = 0;
    for (size_t i = 0; i < text.size();) {
        Decoded d = decodeAt(text, i);
        size_t w = unitsOf(d.cp);
        // An index that falls inside a surrogate pair maps to the first byte of that code point;
        // an index past the end gives the text's size.
        if (index < unit + w)
            return i;
        unit += w;
        i += d.bytes;
    }
    return text.size();
}

size_t byteOffsetToUtf16(std::string_view text, size_t byteOffset)
{
    size_t unit = 0;
    for (size_t i = 0; i < text.size();) {
        Decoded d = decodeAt(text, i);
        // A byte offset inside a multi-byte sequence maps to the unit where that code point
        // starts.
        if (byteOffset < i + d.bytes)
            return unit;
        unit += unitsOf(d.cp);
        i += d.bytes;
    }
    return unit;
}

std::u16string toUtf16(std::string_view text)
{
    std::u16string out;
    // A UTF-16 string never has more units than the UTF-8 text has bytes, so this reserve is
    // enough.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        Decoded d = decodeAt(text, i);
        if (d.cp >= 0x10000) {
            char32_t v = d.cp - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
            out += static_cast<char16_t>(d.cp);
        }
        i += d.bytes;
    }
    return out;
}

std::string fromUtf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t u = text[i];
        // Only a high surrogate followed by a low one forms a pair; a lone surrogate of either
        // kind becomes U+FFFD.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

std::string validUtf8(std::string_view text)
{
    // Text that is already valid is copied as it is; otherwise each bad byte becomes the
    // three-byte U+FFFD.
    if (isValidUtf8(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size();) {
        Decoded d = decodeAt(text, i);
        appendUtf8(out, d.cp);
        i += d.bytes;
    }
    return out;
}

bool isValidUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        Decoded d = decodeAt(text, i);
        // A genuine U+FFFD in the input decodes with three bytes, so only a one-byte replacement
        // marks invalid input.
        if (d.cp == kReplacement && d.bytes == 1)
            return false;
        i += d.bytes;
    }
    return true;
}

bool regexMatch(const std::string& text, const std::string& pattern)
{
    // The whole text must match; a pattern that fails to compile gives false rather than an
    // exception.
    try {
        std::regex re(pattern, std::regex::ECMAScript);
        return std::regex_match(text, re);
    } catch (const std::regex_error&) {
        return false;
    }
}

std::string trim(std::string_view text)
{
    size_t begin = 0;
    while (begin < text.size()) {
        Decoded d = decodeAt(text, begin);
        if (!isSpace(d.cp))
            break;
        begin += d.bytes;
    }
    // The end is moved past each non-space code point, so inner spaces stay and text of only
    // spaces gives an empty string.
    size_t end = begin;
    for (size_t i = begin; i < text.size();) {
        Decoded d = decodeAt(text, i);
        i += d.bytes;
        if (!isSpace(d.cp))
            end = i;
    }
    return std::string(text.substr(begin, end - begin));
}

std::vector<std::string> split(std::string_view text, std::string_view separator)
{
    std::vector<std::string> parts;
    // With an empty separator the text comes back as one part; otherwise adjacent separators give
    // empty parts, so "a,,b" splits into "a", "", "b" and empty text into one empty part.
    if (separator.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    size_t start = 0;
    for (;;) {
        size_t pos = text.find(separator, start);
        if (pos == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, pos - start));
        start = pos + separator.size();
    }
}

std::string join(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += separator;
        out += parts[i];
    }
    return out;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    if (from.empty())
        return std::string(text);
    std::string out;
    size_t start = 0;
    // Matches are found left to right without overlap, and the inserted text is never searched
    // again.
    for (;;) {
        size_t pos = text.find(from, start);
        if (pos == std::string_view::npos) {
            out += text.substr(start);
            return out;
        }
        out += text.substr(start, pos - start);
        out += to;
        start = pos + from.size();
    }
}

bool hasPrefix(std::string_view text, std::string_view prefix)
{
    // substr clamps to the text, so a prefix longer than the text compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

bool hasSuffix(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

std::string toLower(std::string_view text)
{
    std::string out(text);
    // Only ASCII letters change; bytes of multi-byte UTF-8 sequences are all at or above 0x80 and
    // stay as they are.
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string toUpper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

int compareVersions(std::string_view a, std::string_view b)
{
    std::vector<std::string> pa = split(a, ".");
    std::vector<std::string> pb = split(b, ".");
    size_t n = std::max(pa.size(), pb.size());
    for (size_t i = 0; i < n; ++i) {
        // Missing and empty parts count as "0", so "1.2" equals "1.2.0" and "1..3" equals "1.0.3",
        // while "1.10" is greater than "1.9".
        std::string_view x = i < pa.size() && !pa[i].empty() ? std::string_view(pa[i]) : std::string_view("0");
        std::string_view y = i < pb.size() && !pb[i].empty() ? std::string_view(pb[i]) : std::string_view("0");
        if (int c = comparePart(x, y))
            return c;
    }
    return 0;
}

} // namespace base
