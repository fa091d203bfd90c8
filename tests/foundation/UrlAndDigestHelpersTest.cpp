/*
 * Checks the link and data helpers: signing of live addresses, MD5 and Base64, percent coding,
 * parsing of link queries, ad and account parameter building, device model names, scheme
 * switching, rewriting of image addresses and JSON output. Results depend on the fixture clock
 * (seconds for the signing ts, milliseconds for the ad query t), on settings values and on fixture
 * state such as the coordinate. Several tests set these inputs first and then check the exact text
 * produced.
 */
#include "app/foundation/Encrypt.h"
#include "platform/base/Json.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/StringFormat.h"
#include "tests/foundation/FoundationTest.h"

namespace {

class Urls : public FoundationTest { };

// Signatures worked out by hand: MD5 of the last path level, the time stamp
// (1700000000) and the adjustment ("7"), written together.
TEST_F(Urls, LiveAddressSigning)
{
    struct {
        const char* url;
        const char* signedUrl;
    } cases[] = {
        {"http://live.lanyu.cn/live/cctv1.m3u8",
         "http://live.lanyu.cn/live/cctv1.m3u8?ts=1700000000&adj=7&au=1f9edcad2338cb61986994c45e06eb46"},
        // Only the last level counts: other folders, the same signature.
        {"http://a.lanyu.cn/x/y/stream",
         "http://a.lanyu.cn/x/y/stream?ts=1700000000&adj=7&au=c1767344ca70514b6c66e7de592ee6d6"},
        {"https://b.lanyu.cn/z/stream",
         "https://b.lanyu.cn/z/stream?ts=1700000000&adj=7&au=c1767344ca70514b6c66e7de592ee6d6"},
        // An existing query becomes part of the name and a second "?" part follows it.
        {"http://a.lanyu.cn/live/index.m3u8?token=a",
         "http://a.lanyu.cn/live/index.m3u8?token=a?ts=1700000000&adj=7&au=837fab52ac9826051c122916c34d21a4"},
        // Nothing to sign: no path after the host, no scheme.
        {"http://live.lanyu.cn", "http://live.lanyu.cn"},
        {"live.lanyu.cn/live/cctv1", "live.lanyu.cn/live/cctv1"},
        {"", ""},
    };
    // The signature appends "?ts=", the clock seconds, "&adj=", the adjustment and "&au=", the MD5
    // of the last path level followed by ts and adj. A URL without a scheme, or without a path
    // after the host, is returned unchanged.
    for (auto c : cases)
        EXPECT_EQ(GeneralUtils::encryptWithLiveUrl(std::string(c.url)), c.signedUrl) << c.url;
    // A missing string gives no result, while "" is returned as "".
    EXPECT_FALSE(GeneralUtils::encryptWithLiveUrl(std::nullopt));

    // The adjustment is a setting; its default is the built-in "7".
    settings().setString(GeneralUtils::kLiveSignAdjustmentKey, "9");
    // The setting feeds both the adj parameter and the hashed text, which here is "stream" +
    // "1700000000" + "9".
    EXPECT_EQ(GeneralUtils::encryptWithLiveUrl(std::string("http://a.lanyu.cn/x/stream")),
              "http://a.lanyu.cn/x/stream?ts=1700000000&adj=9&au=" + Encrypt::md5("stream17000000009"));
}

TEST_F(Urls, DigestAndBase64)
{
    // Returns lowercase hex of the UTF-8 bytes.
    EXPECT_EQ(Encrypt::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Encrypt::md5("澜屿"), "9bce5bdbae7d5ca16221f1dbb3726eba");
    // Gives the same digest as the first signing case for that case's hashed text, tying the
    // signing to this MD5.
    EXPECT_EQ(DeviceInfo::md5ForKey("cctv1.m3u817000000007"), "1f9edcad2338cb61986994c45e06eb46");
    EXPECT_EQ(Encrypt::encodeBase64WithString("澜屿"), "5r6c5bG/");
    EXPECT_EQ(Encrypt::decodeBase64WithString("5r6c5bG/"), "澜屿");
    // Encoding empty text gives no result, and decoding fails on a character outside the Base64
    // alphabet.
    EXPECT_FALSE(Encrypt::encodeBase64WithString(""));
    EXPECT_FALSE(Encrypt::decodeBase64WithString("5r6c5b*/"));
}

TEST_F(Urls, PercentCoding)
{
    struct {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"a b/c", "a%20b%2Fc"},
        {"", ""},
        {"中", "%E4%B8%AD"},
        {"-._~Az09", "-._~Az09"},
        {"?!@#$^&%*+,:;='\"`<>()[]{}\\|",
         "%3F%21%40%23%24%5E%26%25%2A%2B%2C%3A%3B%3D%27%22%60%3C%3E%28%29%5B%5D%7B%7D%5C%7C"},
        {"\xff", ""},
    };
    // Letters, digits and "-._~" are kept; every other UTF-8 byte becomes %XX in uppercase hex. A
    // byte that is not valid UTF-8 makes the whole result empty.
    for (auto c : cases)
        EXPECT_EQ(GeneralUtils::urlEncodedString(c.text), c.encoded) << c.text;

    struct {
        const char* text;
        const char* decoded;
    } decodes[] = {{"a%20b+c", "a b c"}, {"1%2B1", "1+1"}, {"%E4%B8%AD", "中"}, {"%zz", ""}, {"%4", ""}, {"%FF", ""}};
    // '+' decodes to a space, while "%2B" gives a literal '+'. A malformed escape, or bytes that
    // are not valid UTF-8, give empty text.
    for (auto c : decodes)
        EXPECT_EQ(StringFormat::urlDecodedString(c.text), c.decoded) << c.text;
}

TEST_F(Urls, LinkQueryParsing)
{
    // When a key repeats, the later value wins, and the part before '?' is stored under
    // "localhost".
    auto p = GeneralUtils::getParameterOfUrl("ruradUdadiPlayer://video?type=video&id=123&a=1&a=2");
    ASSERT_TRUE(p);
    EXPECT_EQ((*p)["type"], "video");
    EXPECT_EQ((*p)["id"], "123");
    EXPECT_EQ((*p)["a"], "2");
    EXPECT_EQ((*p)["localhost"], "ruradUdadiPlayer://video");

    // A single "|||" inside a value is kept as text.
    auto joined = GeneralUtils::getParameterOfUrl("x?img=a.jpg|||b.jpg&k=v");
    ASSERT_TRUE(joined);
    EXPECT_EQ((*joined)["img"], "a.jpg|||b.jpg");

    // Parsing gives nothing when there is no query, when a second '?' appears, when a piece has no
    // '=', or when a value holds more than one "|||".
    for (const char* bad : {"no-query", "x?url=http://a.cn/?q=1", "x?flag", "x?a=b|||c|||d", "x?a|||b"})
        EXPECT_FALSE(GeneralUtils::getParameterOfUrl(bad)) << bad;
}

TEST_F(Urls, AdPageParameters)
{
    // The uid in the query is this identifier lowercased with its hyphens removed.
    DeviceInfo::setIdentifierSources([] { return std::optional<std::string>("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"); },
                                     nullptr);
    // The city value contains '&' and '=', and percent-encoding it keeps them from splitting the
    // query. Unset province gives an empty provinc, and t is the clock in milliseconds.
    settings().setString("LatestAddress", "北京&x=1");
    settings().setString("Country", "中国");
    const std::string query =
        "os_type=iOS&gv=7.3.0&uid=aaaaaaaabbbb4ccc8dddeeeeeeeeeeee&df=iphone&screen=750x1334&publishid=20001"
        "&proid=ruradudadi&city=%E5%8C%97%E4%BA%AC%26x%3D1&country=%E4%B8%AD%E5%9B%BD&provinc=&network=offline"
        "&t=1700000000000";
    struct {
        const char* url;
        std::string result;
    } cases[] = {
        {"http://ad.lanyu.cn/page", "http://ad.lanyu.cn/page?" + query},
        {"http://ad.lanyu.cn/page?", "http://ad.lanyu.cn/page?" + query},
        {"http://ad.lanyu.cn/page?a=1", "http://ad.lanyu.cn/page?a=1&" + query},
        {"http://ad.lanyu.cn/活动 页", "http://ad.lanyu.cn/%E6%B4%BB%E5%8A%A8%20%E9%A1%B5?" + query},
    };
    // Parameters are joined with '?' when the URL has no query and with '&' after an existing one;
    // a trailing '?' is reused. Non-ASCII characters and spaces in the path are percent-encoded.
    for (const auto& c : cases)
        EXPECT_EQ(GeneralUtils::adUrlAppendInfo(std::string(c.url)), c.result) << c.url;
    EXPECT_FALSE(GeneralUtils::adUrlAppendInfo(std::nullopt));
}

TEST_F(Urls, AccountParameterSet)
{
    settings().setArray("AppleLanguages", base::Value::array({"zh-Hans-CN", "en-US"}));
    base::Value in = {{"content", "好"}};
    // The result is a copy of the input with an "si" object added, and the input itself stays
    // unchanged, as the check on in.contains("si") below shows.
    auto out = GeneralUtils::getUSerCommentParams(in);
    ASSERT_TRUE(out);
    EXPECT_EQ((*out)["content"], "好");
    const base::Value& si = (*out)["si"];
    for (const char* key : {"IMEI", "commid", "statid", "IMSI", "SIM"})
        EXPECT_EQ(si[key], "") << key;
    EXPECT_EQ(si["os"], "13");
    EXPECT_EQ(si["terminal"], "02");
    EXPECT_EQ(si["device"], "iPhone7,2");
    EXPECT_EQ(si["lang"], "zh-Hans-CN");
    EXPECT_FALSE(out->contains("x"));
    EXPECT_FALSE(in.contains("si"));

    // x and y are copied to the top level only once a coordinate is set.
    state->cooridinate = base::Value{{"x", 39.9}, {"y", 116.4}};
    out = GeneralUtils::getUSerCommentParams(in);
    EXPECT_EQ((*out)["x"], 39.9);
    EXPECT_EQ((*out)["y"], 116.4);

    // Input that is not an object gives no result.
    EXPECT_FALSE(GeneralUtils::getUSerCommentParams(base::Value()));
    EXPECT_FALSE(GeneralUtils::getUSerCommentParams(base::Value::array()));
    // currentLanguage takes the first entry of the "AppleLanguages" list.
    EXPECT_EQ(GeneralUtils::currentLanguage(), "zh-Hans-CN");
    EXPECT_EQ(DeviceInfo::GetDeviceCurrentLanguage(), "en-US");

    struct {
        const char* machine;
        const char* name;
    } names[] = {{"x86_64", "Simulator"},
                 {"iPhone6,2", "iPhone 5S"},
                 {"iPod3,1", "iPod Touch 3"},
                 {"iPad2,6", "iPad Mini"},
                 {"iPhone9,1", "iPhone9,1"}};
    for (auto n : names) {
        base::DeviceProfile p = base::DeviceProfile::current();
        p.machine = n.machine;
        base::DeviceProfile::setCurrent(p);
        // Known machine identifiers map to display names, and an unknown one is returned as it is.
        EXPECT_EQ(GeneralUtils::correspondVersion(), n.name) << n.machine;
    }
}

TEST_F(Urls, SchemesImagesAndSmallHelpers)
{
    struct {
        bool secure;
        const char* in;
        const char* out;
    } heads[] = {{true, "http://a.cn/x", "https://a.cn/x"},
                 {true, "https://a.cn/x", "https://a.cn/x"},
                 {true, "http:/", "http:/"},
                 {false, "https://a.cn/x", "http://a.cn/x"},
                 {false, "http://a.cn/x", "http://a.cn/x"},
                 {false, "https:/", "https:/"}};
    // The scheme is switched only when the text has a full "://" after it, so "http:/" and
    // "https:/" stay unchanged.
    for (auto h : heads)
        EXPECT_EQ(GeneralUtils::changeURLRequestHead(h.secure, h.in), h.out) << h.in;

    const std::string host = "d.lanyu.cn";
    const std::string img = "http://img.lanyu.cn/a/b.jpg";
    // A 300 by 200 request with the flag off, or a zero width, leaves the address unchanged.
    EXPECT_EQ(GeneralUtils::clipImageURL(img, 300, 200, host, false), img);
    EXPECT_EQ(GeneralUtils::clipImageURL(img, 0, 200, host, false), img);
    // The rewrite keeps the scheme and goes through the given host, adding a "w300_h300" level
    // followed by the original host and path.
    EXPECT_EQ(GeneralUtils::clipImageURL(img, 100, 100, host, true),
              "http://d.lanyu.cn/w300_h300/img.lanyu.cn/a/b.jpg");
    EXPECT_EQ(GeneralUtils::clipImageURL(std::string("https://img.lanyu.cn/b.jpg"), 100, 100, host, false),
              "https://d.lanyu.cn/w300_h300/img.lanyu.cn/b.jpg");
    // An address already on the clip host is left alone even when the host's case differs, and an
    // address without a scheme is left as it is.
    EXPECT_EQ(GeneralUtils::clipImageURL(std::string("http://D.lanyu.cn/w300_h300/x.jpg"), 100, 100, host, true),
              "http://D.lanyu.cn/w300_h300/x.jpg");
    EXPECT_EQ(GeneralUtils::clipImageURL(std::string("img.lanyu.cn/b.jpg"), 100, 100, host, true),
              "img.lanyu.cn/b.jpg");
    EXPECT_FALSE(GeneralUtils::clipImageURL(std::nullopt, 100, 100, host, true));

    // ".cuff" is removed from each path level before the rewrite, and an address on any other host
    // gives no result.
    EXPECT_EQ(GeneralUtils::changeImageURl(std::string("http://img.lanyu.cn/a.cuff/b.jpg.cuff"), 50, 50),
              "http://d.lanyu.cn/w300_h300/img.lanyu.cn/a/b.jpg");
    EXPECT_FALSE(GeneralUtils::changeImageURl(std::string("http://other.cn/b.jpg"), 50, 50));

    // Returns the text before the first separator, and nothing when the separator is absent or
    // empty.
    EXPECT_EQ(GeneralUtils::getTargetStringWithSepStr("_", "12_34_5"), "12");
    EXPECT_FALSE(GeneralUtils::getTargetStringWithSepStr("_", "1234"));
    EXPECT_FALSE(GeneralUtils::getTargetStringWithSepStr("", "1234"));

    base::Value body = {{"b", 1}, {"a", "中"}};
    // Compact output keeps the keys in insertion order and writes the UTF-8 text raw.
    EXPECT_EQ(GeneralUtils::jsonEncodedKeyValueStringByDictionary(body), R"({"b":1,"a":"中"})");
    auto pretty = GeneralUtils::DataToJsonString(body);
    ASSERT_TRUE(pretty);
    // The pretty form contains newlines and parses back to the same value, while a non-object
    // value gives no result.
    EXPECT_EQ(base::parseJson(*pretty), body);
    EXPECT_NE(pretty->find('\n'), std::string::npos);
    EXPECT_FALSE(GeneralUtils::DataToJsonString(base::Value("text")));
}

} // namespace
