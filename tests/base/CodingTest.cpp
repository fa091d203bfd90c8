/*
 * Checks the digest, Base64 and percent-coding helpers against fixed tables of inputs and outputs,
 * looping over each table so that a failure names its input. Decoders are tested both ways: each
 * good pair must round-trip, and each malformed text must give an empty optional rather than a
 * partial result.
 */
#include "platform/base/Base64.h"
#include "platform/base/Digest.h"
#include "platform/base/UrlCoding.h"

#include <gtest/gtest.h>

using namespace base;

namespace {

TEST(DigestTest, Md5MatchesTheRfc1321Vectors)
{
    const std::pair<std::string, std::string> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [input, digest] : vectors)
        EXPECT_EQ(md5Hex(input), digest) << input;
    // bytes after a NUL count too
    EXPECT_NE(md5Hex(std::string("a\0b", 3)), md5Hex("a"));
}

TEST(Base64Test, StandardAlphabetMatchesTheRfc4648Vectors)
{
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    // Each pair is checked in both directions, so the encoder must emit padding and the decoder
    // must give back the exact bytes, the empty string included.
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(base64Encode(bytes), text);
        EXPECT_EQ(base64Decode(text), bytes) << text;
    }
}

TEST(Base64Test, UrlSafeAlphabetAndBinaryBytes)
{
    std::string bytes("\xfb\xff\x00\xfe", 4);
    EXPECT_EQ(base64Encode(bytes), "+/8A/g==");
    // The bytes are picked so that the standard alphabet's '+' and '/' appear in the output, which
    // lets one input show both alphabets swapping those two symbols.
    EXPECT_EQ(base64Encode(bytes, Base64Alphabet::UrlSafe), "-_8A_g==");
    EXPECT_EQ(base64Decode("-_8A_g==", Base64Alphabet::UrlSafe), bytes);
    EXPECT_EQ(base64Decode("-_8A_g", Base64Alphabet::UrlSafe), bytes); // padding optional here
    // Neither alphabet accepts the other's symbols, so decoding with the wrong alphabet yields
    // nothing.
    EXPECT_FALSE(base64Decode("-_8A_g==")); // not the standard alphabet
    EXPECT_FALSE(base64Decode("+/8A/g==", Base64Alphabet::UrlSafe));
}

TEST(Base64Test, DecodingRejectsMalformedText)
{
    // Short padding, missing padding in the standard alphabet, leading or trailing whitespace,
    // padding in the middle or in excess, last characters with non-zero spare bits, a stray symbol
    // and padding alone must all fail.
    for (std::string bad : {"Zg=", "Zg", "Z", "Zm9v\n", " Zm9v", "Zm=9v", "Zm9v====", "Zh==", "Zm9vY*==", "===="})
        EXPECT_FALSE(base64Decode(bad)) << bad;
}

TEST(UrlCodingTest, EncodesEverythingButUnreservedAndRoundTrips)
{
    const std::pair<std::string, std::string> cases[] = {
        {"a+b", "a%2Bb"},
        {"100%", "100%25"},
        {"a b/c?d=e&f#g", "a%20b%2Fc%3Fd%3De%26f%23g"},
        {"-._~AZaz09", "-._~AZaz09"},
        {"中文", "%E4%B8%AD%E6%96%87"},
        {"😀", "%F0%9F%98%80"},
        {"!*'();:@$,[]", "%21%2A%27%28%29%3B%3A%40%24%2C%5B%5D"},
        {"", ""},
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(urlEncode(text), encoded);
        EXPECT_EQ(urlDecode(encoded), text);
        // The form flag only changes how a bare '+' is read; since the encoder always writes '+'
        // as %2B, a round trip stays exact with the flag on.
        EXPECT_EQ(urlDecode(encoded, true), text) << "a literal + survives the form rules";
    }
    // Characters listed in the second argument stay literal, so only the non-ASCII tail of the URL
    // is escaped.
    EXPECT_EQ(percentEncode("http://h/p?a=1&b=中", ":/?=&"), "http://h/p?a=1&b=%E4%B8%AD");
}

TEST(UrlCodingTest, DecodingPlusOnlyWhereAskedAndRefusingBrokenEscapes)
{
    EXPECT_EQ(urlDecode("a+b"), "a+b");
    EXPECT_EQ(urlDecode("a+b", true), "a b");
    EXPECT_EQ(urlDecode("a%2Bb", true), "a+b");
    // Hex digits in lowercase are accepted when decoding.
    EXPECT_EQ(urlDecode("%e4%b8%ad"), "中");
    // Incomplete escapes, non-hex digits, and escapes whose bytes are not valid UTF-8 make the
    // whole decode fail.
    for (std::string bad : {"%", "%4", "%zz", "abc%g1", "%FF", "%C3%28"})
        EXPECT_FALSE(urlDecode(bad)) << bad;
}

} // namespace
