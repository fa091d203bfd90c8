#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

// Percent-encodes UTF-8 text for a query value: every byte but the unreserved
// A-Z a-z 0-9 - . _ ~ is escaped (uppercase hex), so "+" becomes %2B and a space %20.
std::string urlEncode(std::string_view text);
// As urlEncode, also keeping the characters listed in keep (e.g. ":/?&=#" for a whole address).
std::string percentEncode(std::string_view text, std::string_view keep);
// Decodes every percent escape. With plusAsSpace (form and query rules, only where a
// caller asks for them) a literal "+" reads as a space first, so %2B stays a "+".
// Nothing for a broken escape ("%4", "%zz") or a result that is not UTF-8.
std::optional<std::string> urlDecode(std::string_view text, bool plusAsSpace = false);
// The value of one hexadecimal digit (either case), or -1.
int hexDigitValue(char c);

} // namespace base
