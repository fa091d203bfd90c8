/*
 * Checks the string helpers. These cover UTF-16 length, cutting and offset conversion on UTF-8
 * text, and conversion to and from UTF-16 with broken sequences replaced. Further cases cover
 * whole-text regex matching, trim, split, join, replace, prefix and suffix tests, case mapping and
 * numeric version comparison. Most cases use kText, whose units and bytes are laid out in its
 * comment.
 */
#include "platform/base/Strings.h"

#include <gtest/gtest.h>

using namespace base;

namespace {

// "a😀b中": a (1 unit), 😀 (2 units, 4 bytes), b (1), 中 (1, 3 bytes)
const std::string kText = "a\xF0\x9F\x98\x80"
                          "b\xE4\xB8\xAD";

TEST(StringsTest, Utf16LengthCountsPairsAsTwo)
{
    EXPECT_EQ(utf16Length(kText), 5u);
    EXPECT_EQ(utf16Length(""), 0u);
    EXPECT_EQ(utf16Length("中文标题"), 4u);
    EXPECT_EQ(utf16Length("\xff\xfe"), 2u); // invalid bytes count one each
}

TEST(StringsTest, Utf16CutsNeverSplitAPair)
{
    struct Case {
        size_t start, length;
        std::string expected;
    };
    const Case cases[] = {
        {0, 1, "a"},    {0, 2, "a"}, // the cut falls inside the emoji: it is left out whole
        {0, 3, "a😀"},   {1, 2, "😀"},
        {2, 2, "b"}, // starting inside the emoji
        {3, 10, "b中"}, {0, std::string::npos, kText},
        {5, 1, ""},     {9, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + "+" + std::to_string(c.length));
        std::string cut = utf16Substr(kText, c.start, c.length);
        EXPECT_EQ(cut, c.expected);
        EXPECT_TRUE(isValidUtf8(cut));
    }
}

TEST(StringsTest, IndexConversionsAndUtf16RoundTrip)
{
    EXPECT_EQ(utf16OffsetToByte(kText, 1), 1u);
    EXPECT_EQ(utf16OffsetToByte(kText, 2), 1u); // inside the pair: its first byte
    EXPECT_EQ(utf16OffsetToByte(kText, 3), 5u);
    // An offset past the end clamps to the byte size, 1 + 4 + 1 + 3 = 9 for kText.
    EXPECT_EQ(utf16OffsetToByte(kText, 99), kText.size());
    EXPECT_EQ(byteOffsetToUtf16(kText, 5), 3u);
    // Byte 3 falls inside the emoji's bytes 1 to 4 and maps to unit 1, where the emoji starts.
    EXPECT_EQ(byteOffsetToUtf16(kText, 3), 1u);
    EXPECT_EQ(byteOffsetToUtf16(kText, kText.size()), 5u);

    std::u16string units = toUtf16(kText);
    EXPECT_EQ(units.size(), 5u);
    EXPECT_EQ(fromUtf16(units), kText);
    EXPECT_EQ(fromUtf16(units.substr(0, 2)), "a\xEF\xBF\xBD"); // a lone half becomes U+FFFD
    EXPECT_EQ(validUtf8("ok\xC3"), "ok\xEF\xBF\xBD");
}

TEST(StringsTest, RegexMatchesTheWholeText)
{
    EXPECT_TRUE(regexMatch("13812345678", "1[3-9]\\d{9}"));
    EXPECT_FALSE(regexMatch("138123456789", "1[3-9]\\d{9}"));
    EXPECT_FALSE(regexMatch("x13812345678", "1[3-9]\\d{9}"));
    EXPECT_TRUE(regexMatch("a@b.cn", "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}"));
    // A pattern that fails to compile gives false.
    EXPECT_FALSE(regexMatch("anything", "([unclosed"));
}

TEST(StringsTest, TrimSplitJoinReplace)
{
    // trim removes U+3000, the ideographic space, as well as ASCII whitespace.
    EXPECT_EQ(trim(" \t\n 标题\u3000 \r\n"), "标题");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(trim("a b"), "a b");

    std::vector<std::string> parts{"http://a/1.jpg", "", "http://a/2.jpg"};
    // Six bars split into the text before, an empty middle and the text after, and join puts them
    // back as they were.
    EXPECT_EQ(split("http://a/1.jpg||||||http://a/2.jpg", "|||"), parts);
    EXPECT_EQ(join(parts, "|||"), "http://a/1.jpg||||||http://a/2.jpg");
    EXPECT_EQ(split("", "|||"), std::vector<std::string>{""});
    EXPECT_EQ(split("one", "|||"), std::vector<std::string>{"one"});
    EXPECT_EQ(split("a|||", "|||"), (std::vector<std::string>{"a", ""}));

    EXPECT_EQ(replaceAll("a.b.c", ".", "-"), "a-b-c");
    // Replacement does not rescan its own output, so "aaa" becomes six a's. An empty pattern
    // leaves the text unchanged.
    EXPECT_EQ(replaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(replaceAll("abc", "", "x"), "abc");
    EXPECT_TRUE(hasPrefix("http://x", "http://"));
    EXPECT_FALSE(hasPrefix("ht", "http://"));
    EXPECT_TRUE(hasSuffix("clip.m3u8", ".m3u8"));
    EXPECT_FALSE(hasSuffix("8", ".m3u8"));
    // Only ASCII letters change case, and the Chinese character passes through.
    EXPECT_EQ(toLower("ABC-中-Def"), "abc-中-def");
    EXPECT_EQ(toUpper("mp4500k"), "MP4500K");
}

TEST(StringsTest, VersionsCompareNumerically)
{
    struct Case {
        const char *a, *b;
        int sign;
    };
    const Case cases[] = {
        {"1.10", "1.9", 1}, {"7.2.0", "7.2", 0},   {"7.1.9", "7.2.0", -1}, {"10", "9.9.9", 1},
        {"8.0", "8", 0},    {"10.3.1", "10.3", 1}, {"", "0", 0},           {"7.2.0b", "7.2.0a", 1},
    };
    for (const auto& c : cases) {
        int r = compareVersions(c.a, c.b);
        // Only the sign of the result is compared, so any magnitude passes.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

} // namespace
