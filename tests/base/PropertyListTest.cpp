/*
 * Checks the property-list reader and writer. Values of every kind must survive serialize then
 * parse, and writeFile then readFile. Hand-written XML with dates, base64 data, CDATA and padded
 * integers must read into plain values. Malformed input, entity declarations, unknown elements and
 * non-XML text must be refused. Reading refuses a FIFO or a symbolic link at the path, and a value
 * that cannot be written leaves the existing file as it was.
 */
#include "platform/base/AppHome.h"
#include "platform/base/Json.h"
#include "platform/base/Files.h"
#include "platform/base/PropertyList.h"
#include "tests/support/TestEnv.h"

#include <limits>

#include <sys/stat.h>
#include <unistd.h>

using namespace base;

namespace {

class PropertyListTest : public testsupport::AppTest { };

TEST_F(PropertyListTest, EveryKindRoundTrips)
{
    // The value mixes text that needs XML escapes, CR/LF and tabs, a character outside the BMP,
    // int64 max, a fraction, a whole 2.0, empty containers, an empty string and a key with
    // surrounding spaces. Each must come back equal, so neither side may trim or drop any of them.
    Value value = {
        {"channelInfo",
         Value::array({
             {{"channelId", "100409"}, {"channelName", "推荐 & <热门>"}, {"show", true}},
             {{"channelId", "100410"}, {"channelName", "line\r\nbreak\tand 😀"}, {"show", false}},
         })},
        {"count", -42},
        {"big", std::numeric_limits<int64_t>::max()},
        {"ratio", 0.1},
        {"whole", 2.0},
        {"empty", Value::object()},
        {"none", Value::array()},
        {"blank", ""},
        {"  spaced  ", "  kept as is  "},
    };
    auto text = PropertyList::serialize(value);
    ASSERT_TRUE(text);
    auto back = PropertyList::parse(*text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, value);
    EXPECT_EQ(back->begin().key(), "channelInfo"); // order kept

    // a list whose root is an array, through a file
    std::string path = AppHome::caches() + "/list.plist";
    // The root here is an array that nests another array, so both writer and reader must accept a
    // root that is not a dictionary.
    Value list = Value::array({1, "two", Value::array({3.5})});
    ASSERT_TRUE(PropertyList::writeFile(path, list));
    EXPECT_EQ(PropertyList::readFile(path), list);
    // A path with no file gives an empty result.
    EXPECT_FALSE(PropertyList::readFile(AppHome::caches() + "/missing.plist"));
}

TEST_F(PropertyListTest, ReadsDatesAndDataFromHandWrittenLists)
{
    // The hand-edited list holds an XML comment, whitespace inside data and integer elements, and
    // a CDATA section. The expectations below show these are stripped or unwrapped.
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- written by hand -->
<plist version="1.0">
<dict>
    <key>when</key>
    <date>2023-11-14T22:13:20Z</date>
    <key>blob</key>
    <data>
        aGVs
        bG8=
    </data>
    <key>cdata</key>
    <string><![CDATA[a < b]]></string>
    <key>padded</key>
    <integer> 7 </integer>
</dict>
</plist>)";
    auto v = PropertyList::parse(xml);
    ASSERT_TRUE(v);
    // A date reads back as a number of seconds, not as text, so it is compared against 1.7e9.
    EXPECT_EQ((*v)["when"], 1.7e9);
    // The two base64 lines are joined with their surrounding whitespace removed, "aGVs" + "bG8="
    // giving "aGVsbG8=". The data stays as base64 text rather than raw bytes.
    EXPECT_EQ((*v)["blob"], "aGVsbG8=");
    EXPECT_EQ((*v)["cdata"], "a < b");
    EXPECT_EQ((*v)["padded"], 7);
}

TEST_F(PropertyListTest, RefusesEntitiesAndMalformedLists)
{
    // A real file under the app home gives the external-entity case something to point at. The
    // parse must fail, so the file's text never appears in a result.
    std::string secret = AppHome::root() + "/secret.txt";
    ASSERT_TRUE(fs::writeFileAtomic(secret, "TOP-SECRET"));
    // Each entry must make parse return an empty result: entity declarations, a key with no value,
    // a value with no key, trailing text in an integer, an integer beyond range, nan as a real, an
    // unreadable date or base64 block, stray text in an array, an unknown element, two roots, an
    // unclosed document, a non-XML header and an empty string.
    const std::string bad[] = {
        // internal entities are never expanded
        R"(<!DOCTYPE plist [<!ENTITY x "boom">]><plist><string>&x;</string></plist>)",
        R"(<!DOCTYPE plist [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]><plist><string>&b;</string></plist>)",
        // nor external ones read
        "<!DOCTYPE plist [<!ENTITY x SYSTEM \"file://" + secret + "\">]><plist><string>&x;</string></plist>",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>a</string><string>b</string></dict></plist>",
        "<plist><integer>12x</integer></plist>",
        "<plist><integer>99999999999999999999999</integer></plist>",
        "<plist><real>nan</real></plist>",
        "<plist><date>yesterday</date></plist>",
        "<plist><data>not base64!</data></plist>",
        "<plist><array><string>a</string>stray text</array></plist>",
        "<plist><set/></plist>",
        "<plist><string>a</string><string>b</string></plist>",
        "<plist><dict>",
        std::string("bplist00\xd1\x01\x02", 11),
        "",
    };
    for (const auto& xml : bad) {
        // The trace prints the input, so a failure names which entry was accepted.
        SCOPED_TRACE(xml);
        EXPECT_FALSE(PropertyList::parse(xml));
    }
}

TEST_F(PropertyListTest, AFifoOrALinkAtThePathIsRefusedAtOnce)
{
    std::string real = AppHome::root() + "/real.plist";
    ASSERT_TRUE(PropertyList::writeFile(real, Value("mine")));
    std::string fifo = AppHome::root() + "/fifo.plist";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string link = AppHome::root() + "/link.plist";
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    // Opening a FIFO for reading would block until a writer appears, and the link points at a
    // valid list. Both are still refused, while the real file reads, so the refusal depends on the
    // kind of the path, not its content.
    EXPECT_FALSE(PropertyList::readFile(fifo));
    EXPECT_FALSE(PropertyList::readFile(link));
    EXPECT_EQ(PropertyList::readFile(real), Value("mine"));
}

TEST_F(PropertyListTest, ValuesAListCannotHoldAreRefusedAndTheOldFileStays)
{
    std::string path = AppHome::caches() + "/kept.plist";
    ASSERT_TRUE(PropertyList::writeFile(path, Value::array({"old"})));
    // Each bad value holds something a property list cannot carry: a null, a control character, a
    // byte that is not valid UTF-8, or a NaN.
    for (const Value& bad : {Value({{"a", nullptr}}), Value::array({std::string("bell\x07")}),
                             Value::array({std::string("\xff")}), Value::array({std::nan("")})}) {
        // dump with the replace handler prints the invalid UTF-8 case without throwing, so
        // building the failure message cannot abort the test.
        EXPECT_FALSE(PropertyList::serialize(bad)) << bad.dump(-1, ' ', false, Value::error_handler_t::replace);
        EXPECT_FALSE(PropertyList::writeFile(path, bad));
    }
    // The refused writes must fail before touching the file, so the earlier array still reads
    // back.
    EXPECT_EQ(PropertyList::readFile(path), Value::array({"old"}));
}

} // namespace
