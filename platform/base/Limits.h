#pragma once

// What the app accepts from outside: server replies, downloaded files and files
// others may have placed in its folders. Every reader checks these before any
// work that grows with them, and refuses past them with a clear error.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace base::limits {

// Nesting of arrays and objects in JSON, of containers in property lists and of
// elements in XML. Real documents stay below a few dozen levels; recursive code
// (conversion, copying, writing out) then never runs deep enough to exhaust a stack.
inline constexpr int kMaxNestingDepth = 512;

// Nesting of parentheses, NOT and lists in a predicate format. Formats are written
// in the code; this only turns a runaway format into an error instead of a crash.
inline constexpr int kMaxPredicateDepth = 64;

// Elements and attributes of one XML record the share-address reader walks.
inline constexpr size_t kMaxXmlAttributes = 256;
inline constexpr size_t kMaxXmlElements = 100000;

// Largest picture decoded, in pixels (checked from the header).
inline constexpr int64_t kMaxPicturePixels = 40LL * 1000 * 1000;
// Largest animation decoded, in frames x pixels: every frame is decoded up front, and a
// phone-sized screen needs no more than a few screens' worth (1242 x 2208 is 2.7 million).
inline constexpr int64_t kMaxAnimationPixels = 12LL * 1000 * 1000;

// Longest text kept from a reply, in UTF-8 bytes. A title or a name shows a few lines at
// most, and this many bytes fill more lines than the widest row shows on any phone; other
// texts (descriptions, addresses, identifiers) get the larger bound.
inline constexpr size_t kMaxShortTextBytes = 1024;
inline constexpr size_t kMaxTextBytes = 16 * 1024;

// The longest start of text within maxBytes that ends on a character boundary: a cut never
// falls inside a UTF-8 sequence (so never between the halves of a surrogate pair either, which
// UTF-8 keeps in one sequence). The same text always gives the same start.
std::string_view utf8Prefix(std::string_view text, size_t maxBytes);

// Whether the JSON text nests arrays and objects deeper than maxDepth (brackets
// inside strings do not count). Linear in the text; no recursion.
bool jsonNestsDeeperThan(std::string_view text, int maxDepth = kMaxNestingDepth);

// Whether XML text stays within maxAttributes attributes on any one element and
// maxElements elements in all (comments, CDATA and declarations are skipped). Linear
// in the text, so it can stand before a parser whose cost grows faster than that.
bool xmlWithinCounts(std::string_view text, size_t maxAttributes = kMaxXmlAttributes,
                     size_t maxElements = kMaxXmlElements);

} // namespace base::limits
