/*
 * Table-driven checks of GeneralUtils' text helpers: shortening play counts, counting and clipping
 * text length, trimming a bracketed suffix, truncating floats, the allow-list of content kinds
 * (which depends on the current device profile), email and mobile validators, and romanised
 * initials. It ends with ObjectNumericValueHack::numericValue and the MutableArrayNoRetain list
 * helpers. Each case prints its input on failure, so a broken row is named in the output.
 */
#include "app/foundation/GeneralUtils.h"
#include "platform/base/Json.h"
#include "app/foundation/MutableArrayNoRetain.h"
#include "app/foundation/ObjectNumericValueHack.h"
#include "tests/foundation/FoundationTest.h"

namespace {

class TextHelpers : public FoundationTest { };

TEST_F(TextHelpers, PlayCountTexts)
{
    struct {
        const char* count;
        const char* text;
    } cases[] = {
        {"", ""},           {"0", ""},          {"1", "1"},          {"9999", "9999"},
        {"10000", "1.0万"}, {"15600", "1.6万"}, {"99999", "10.0万"}, {"12345678", "999.9万"},
        {"-5", "-5"},
    };
    // Counts below 10000 are shown as they are, and empty or "0" gives no text. From 10000 up, the
    // count is divided by 10000 and shown with one decimal and 万: 15600 gives 1.56, which rounds
    // to 1.6; 99999 gives 9.9999, which rounds up to 10.0. Larger values are capped at 999.9万, as
    // 12345678 shows. A negative count passes through unchanged.
    for (auto c : cases)
        EXPECT_EQ(GeneralUtils::changeStyleWithPlayCount(c.count), c.text) << c.count;
}

TEST_F(TextHelpers, ShareLengthInterceptionAndClipping)
{
    // Wide characters count one each and ASCII characters half each, rounded up. "abc" is 1.5,
    // which rounds to 2; "澜屿a" is 2.5, which rounds to 3.
    EXPECT_EQ(GeneralUtils::shareCountWord("abc"), 2);
    EXPECT_EQ(GeneralUtils::shareCountWord("澜屿"), 2);
    EXPECT_EQ(GeneralUtils::shareCountWord("澜屿a"), 3);
    EXPECT_EQ(GeneralUtils::shareCountWord(""), 0);

    // Only the last bracketed group at the end is removed, whether its brackets are half-width or
    // full-width. Text without brackets stays whole.
    EXPECT_EQ(GeneralUtils::stringInterception("新闻联播(重播)"), "新闻联播");
    EXPECT_EQ(GeneralUtils::stringInterception("新闻（直播）"), "新闻");
    EXPECT_EQ(GeneralUtils::stringInterception("新闻（直播）(重播)"), "新闻（直播）");
    EXPECT_EQ(GeneralUtils::stringInterception("新闻"), "新闻");

    // The limit counts wide characters, with two ASCII characters worth one, so a limit of 2 keeps
    // "abcd". In "a澜屿" at limit 1, the character that crosses the limit is kept. Text within the
    // limit is returned whole, and a missing string gives "".
    EXPECT_EQ(GeneralUtils::clipWrodWithString("澜屿视频新闻", 2), "澜屿");
    EXPECT_EQ(GeneralUtils::clipWrodWithString("abcdef", 2), "abcd");
    EXPECT_EQ(GeneralUtils::clipWrodWithString("a澜屿", 1), "a澜");
    EXPECT_EQ(GeneralUtils::clipWrodWithString("abc", 2), "abc");
    EXPECT_EQ(GeneralUtils::clipWrodWithString(std::nullopt, 2), "");

    // Truncates toward negative infinity at the given number of decimals, so -2.671 becomes -2.68
    // rather than -2.67.
    EXPECT_FLOAT_EQ(GeneralUtils::notRounding(2.678f, 2), 2.67f);
    EXPECT_FLOAT_EQ(GeneralUtils::notRounding(-2.671f, 2), -2.68f);
    EXPECT_FLOAT_EQ(GeneralUtils::notRounding(3.5f, 0), 3.0f);
}

TEST_F(TextHelpers, ContentKindsByDevice)
{
    // These kinds are legal on every profile tested here, including the low-end one below.
    const char* common[] = {"video",  "lianbo", "focus", "cmpptopic", "live",  "adout", "adin",
                            "advert", "gin",    "gout",  "liveroom",  "adapp", "adnew"};
    for (const char* kind : common)
        EXPECT_TRUE(GeneralUtils::checkMemberTypeIsLegal(std::string(kind))) << kind;
    EXPECT_TRUE(GeneralUtils::checkMemberTypeIsLegal(std::string("vrlive")));
    EXPECT_TRUE(GeneralUtils::checkMemberTypeIsLegal(std::string("vrvideo")));
    // A piece of a kind is not a kind.
    for (const char* kind : {"ad", "vid", "", "Video", "audio"})
        EXPECT_FALSE(GeneralUtils::checkMemberTypeIsLegal(std::string(kind))) << kind;
    EXPECT_FALSE(GeneralUtils::checkMemberTypeIsLegal(std::nullopt));

    // A low-end phone does not get the VR kinds.
    base::DeviceProfile old = *base::DeviceProfile::named("640x960");
    old.machine = "iPhone4,1";
    base::DeviceProfile::setCurrent(old);
    EXPECT_FALSE(GeneralUtils::checkMemberTypeIsLegal(std::string("vrlive")));
    EXPECT_FALSE(GeneralUtils::checkMemberTypeIsLegal(std::string("vrvideo")));
    EXPECT_TRUE(GeneralUtils::checkMemberTypeIsLegal(std::string("liveroom")));
}

TEST_F(TextHelpers, Validators)
{
    struct {
        const char* text;
        bool valid;
    } emails[] = {{"a@b.cn", true},        {"first.last+tag@mail.example.com", true},
                  {"x@host.online", true}, {"a@b.c", false},
                  {"@b.cn", false},        {"a@b", false},
                  {"a b@c.cn", false},     {"a@@b.cn", false},
                  {"a@b.c1", false}};
    for (auto c : emails)
        EXPECT_EQ(GeneralUtils::validateEmail(c.text), c.valid) << c.text;

    struct {
        const char* text;
        bool valid;
    } phones[] = {{"13812345678", true}, {"19912345678", true},   {"16612345678", true},  {"12812345678", false},
                  {"1381234567", false}, {"138123456789", false}, {"23812345678", false}, {"1381234567a", false}};
    for (auto c : phones)
        EXPECT_EQ(GeneralUtils::isMobileNumber(c.text), c.valid) << c.text;

    // A leading zero is accepted, but empty text and a missing string are not.
    EXPECT_TRUE(GeneralUtils::judgeIsNumberString(std::string("0123")));
    EXPECT_FALSE(GeneralUtils::judgeIsNumberString(std::string("")));
    EXPECT_FALSE(GeneralUtils::judgeIsNumberString(std::string("12a")));
    EXPECT_FALSE(GeneralUtils::judgeIsNumberString(std::nullopt));
}

TEST_F(TextHelpers, RomanisedInitials)
{
    struct {
        std::optional<std::string> text;
        std::optional<std::string> initials;
    } cases[] = {
        {"澜屿视频", "lysp"},     {"中国 新闻", "zgxw"}, {"Hello  World", "hw"}, // runs of spaces make no empty words
        {"看 CCTV 新闻", "kcxw"}, {"Ärger über", "au"}, // diacritics dropped
        {"", std::nullopt},       {"   ", std::nullopt}, {std::nullopt, std::nullopt},
    };
    // Each Chinese character contributes its own initial, and each space-separated word gives the
    // lowercase first letter of its romanised form, so "CCTV" gives one "c". Empty text or text of
    // only spaces gives no result.
    for (const auto& c : cases)
        EXPECT_EQ(GeneralUtils::hanziCharactor(c.text), c.initials) << c.text.value_or("(nil)");
}

TEST_F(TextHelpers, NumericValuesAndPlainLists)
{
    using ObjectNumericValueHack::numericValue;
    // Numbers pass through unchanged. A string is read as its leading unsigned digits, so "42abc"
    // gives 42 and "-1" wraps around to UINT64_MAX. Null, arrays and booleans give nothing.
    EXPECT_EQ(numericValue(base::Value(3.5)), base::Value(3.5));
    EXPECT_EQ(numericValue(base::Value(-2)), base::Value(-2));
    EXPECT_EQ(numericValue(base::Value("42abc")), base::Value(42u));
    EXPECT_EQ(numericValue(base::Value("-1")), base::Value(UINT64_MAX));
    EXPECT_FALSE(numericValue(base::Value()));
    EXPECT_FALSE(numericValue(base::Value::array({1})));
    EXPECT_FALSE(numericValue(base::Value(true)));

    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(1);
    std::vector<std::shared_ptr<int>> list;
    // Duplicates are accepted (a goes in twice), but the null pointer is skipped, which leaves
    // three entries.
    MutableArrayNoRetain::addObjectNoRetain(list, a);
    MutableArrayNoRetain::addObjectNoRetain(list, b);
    MutableArrayNoRetain::addObjectNoRetain(list, a);
    MutableArrayNoRetain::addObjectNoRetain(list, std::shared_ptr<int>());
    ASSERT_EQ(list.size(), 3u);
    // Removal goes by identity, every occurrence.
    MutableArrayNoRetain::removeObjectNoRelease(list, a);
    // b holds the same value as a but is a different object, so it is the one entry left.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], b);
    MutableArrayNoRetain::removeAllObjectsNoRelease(list);
    EXPECT_TRUE(list.empty());
}

} // namespace
