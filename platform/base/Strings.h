#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// Texts are UTF-8. Where the app counts or cuts characters it counts UTF-16 code
// units, as the phone does: an emoji outside the basic plane counts 2. Invalid UTF-8
// bytes count one unit each (they read as U+FFFD).
size_t utf16Length(std::string_view text);
// The part of text from UTF-16 unit `start`, at most `length` units long. A cut that
// would fall inside a surrogate pair moves inward, so the pair is left out whole and
// the result never holds more than `length` units.
std::string utf16Substr(std::string_view text, size_t start, size_t length = std::string_view::npos);
// Byte offset in text of UTF-16 unit `index` (inside a pair: the pair's first byte);
// text.size() when index is at or past the end.
size_t utf16OffsetToByte(std::string_view text, size_t index);
// UTF-16 unit index of a byte offset (inside a character: that character's index).
size_t byteOffsetToUtf16(std::string_view text, size_t byteOffset);
std::u16string toUtf16(std::string_view text);
// Lone surrogates become U+FFFD.
std::string fromUtf16(std::u16string_view text);
// Replaces invalid UTF-8 sequences with U+FFFD.
std::string validUtf8(std::string_view text);
bool isValidUtf8(std::string_view text);

// Whole-text match of an ECMAScript regular expression; a bad pattern never matches.
bool regexMatch(const std::string& text, const std::string& pattern);

// Cuts white space and line breaks (ASCII and Unicode spaces such as U+3000) at both ends.
std::string trim(std::string_view text);
// Splits on every occurrence of separator, keeping empty pieces ("" gives one empty piece).
std::vector<std::string> split(std::string_view text, std::string_view separator);
std::string join(const std::vector<std::string>& parts, std::string_view separator);
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
bool hasPrefix(std::string_view text, std::string_view prefix);
bool hasSuffix(std::string_view text, std::string_view suffix);
bool contains(std::string_view text, std::string_view part);
// ASCII letters only; other characters are kept.
std::string toLower(std::string_view text);
std::string toUpper(std::string_view text);

// Compares dotted versions part by part, numbers as numbers ("1.10" > "1.9"); a
// missing part counts as 0 ("7.2" == "7.2.0"). Returns <0, 0 or >0.
int compareVersions(std::string_view a, std::string_view b);

} // namespace base
