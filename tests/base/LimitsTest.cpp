#include "platform/base/Limits.h"
#include "platform/base/Json.h"
#include "platform/base/PropertyList.h"
#include "platform/base/Value.h"

#include <gtest/gtest.h>

using namespace base;

namespace {

std::string repeat(std::string_view piece, int n)
{
    std::string out;
    out.reserve(piece.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        out += piece;
    return out;
}

std::string nestedArrays(int depth)
{
    return repeat("[", depth) + "1" + repeat("]", depth);
}

std::string nestedObjects(int depth)
{
    return repeat("{\"a\":", depth) + "1" + repeat("}", depth);
}

TEST(LimitsTest, JsonNestedPastTheLimitIsRefusedBeforeParsing)
{
    const int limit = limits::kMaxNestingDepth;
    struct Case {
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {nestedArrays(limit), true},
        {nestedArrays(limit + 1), false},
        {nestedObjects(limit), true},
        {nestedObjects(limit + 1), false},
        {nestedArrays(100000), false},
        {nestedObjects(200000), false},
        // mixed, and deep only after a long flat run
        {repeat("[{\"k\":", 300) + "0" + repeat("}]", 300), false},
        {"[" + repeat("[],", 100000) + nestedArrays(limit) + "]", false},
        {"[" + repeat("[],", 100000) + nestedArrays(limit - 1) + "]", true},
        // brackets inside strings, escaped quotes included, are text
        {"{\"s\":\"" + repeat("[{", 100000) + "\"}", true},
        {"[\"\\\"" + repeat("[", 100000) + "\"]", true},
        // an unterminated deep document
        {repeat("[", 100000), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40) + "... (" + std::to_string(c.text.size()) + " bytes)");
        auto v = parseJson(c.text);
        ASSERT_EQ(v.has_value(), c.accepted);
        if (v) {
            // what the app does with a reply afterwards: copy, write out, read again
            Value copy = *v;
            EXPECT_EQ(parseJson(toJson(copy)), *v);
        }
        // the reader is unharmed for the next normal reply
        EXPECT_EQ(getString(*parseJson(R"({"ok":"yes"})"), "ok"), "yes");
    }
}

TEST(LimitsTest, PropertyListsNestedPastTheLimitAreRefused)
{
    auto nested = [](int depth) {
        return "<plist>" + repeat("<array>", depth) + "<true/>" + repeat("</array>", depth) + "</plist>";
    };
    auto dicts = [](int depth) {
        return "<plist>" + repeat("<dict><key>k</key>", depth) + "<true/>" + repeat("</dict>", depth) + "</plist>";
    };
    const std::pair<std::string, bool> cases[] = {
        {nested(100), true},     {dicts(100), true},     {nested(limits::kMaxNestingDepth + 1), false},
        {nested(100000), false}, {dicts(100000), false},
    };
    for (const auto& [xml, accepted] : cases) {
        SCOPED_TRACE(xml.size());
        auto v = PropertyList::parse(xml);
        ASSERT_EQ(v.has_value(), accepted);
        if (v) {
            auto text = PropertyList::serialize(*v);
            ASSERT_TRUE(text);
            EXPECT_EQ(PropertyList::parse(*text), *v);
        }
        EXPECT_EQ(PropertyList::parse("<plist><string>next</string></plist>"), Value("next"));
    }
    // a value built deeper than the limit is not written out either
    Value deep = true;
    for (int i = 0; i <= limits::kMaxNestingDepth; ++i)
        deep = Value::array({std::move(deep)});
    EXPECT_FALSE(PropertyList::serialize(deep));
}

// Texts are cut between characters only: just under, at and just over a sequence of each
// length, and runs of stray continuation bytes, which are cut where the bound falls.
TEST(LimitsTest, TextsAreCutBetweenCharacters)
{
    const std::string e = "\xC3\xA9"; // two bytes
    const std::string han = "\xE4\xB8\xAD"; // three bytes
    const std::string emoji = "\xF0\x9F\x98\x80"; // four bytes, a surrogate pair in UTF-16
    struct Case {
        std::string text;
        size_t maxBytes;
        std::string kept;
    };
    const Case cases[] = {
        {"", 0, ""},
        {"abc", 3, "abc"},
        {"abc", 2, "ab"},
        {"a" + e, 2, "a"},
        {"a" + e, 3, "a" + e},
        {"a" + han + "b", 1, "a"},
        {"a" + han + "b", 3, "a"},
        {"a" + han + "b", 4, "a" + han},
        {"a" + han + "b", 5, "a" + han + "b"},
        {"a" + emoji, 4, "a"},
        {"a" + emoji, 5, "a" + emoji},
        {han, 0, ""},
        {han + han, 5, han},
        {"\x80\x80\x80\x80\x80\x80", 5, "\x80\x80\x80\x80\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text.size() << " bytes to " << c.maxBytes);
        const std::string_view kept = limits::utf8Prefix(c.text, c.maxBytes);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(kept.data(), c.text.data()); // a view of the text, not a copy
    }
}

} // namespace
