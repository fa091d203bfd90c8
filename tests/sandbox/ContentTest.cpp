/*
 * Checks the committed sandbox content and the sandbox's pure helpers: the home lists and video
 * details the client loads, the placeholder expansion applied to content, and the live playlist
 * and Range parsing of the media server. The content tests share one Content that
 * committedContent() loads lazily, and hasOnDemandFiles() is their common rule for a video's file
 * list.
 */
#include "sandbox/Content.h"
#include "platform/base/Json.h"
#include "sandbox/Media.h"

#include "tests/sandbox/SandboxTest.h"

#include <set>

using namespace sandbox;

namespace {

// Loads the committed content directory once per test process. A load failure is reported only in
// the test that calls this first, and later tests get the same partly loaded Content with no new
// report.
const Content& committedContent()
{
    static Content content = [] {
        Content c;
        std::string error;
        EXPECT_TRUE(c.load(testsupport::sourceDir() + "/sandbox/content", error)) << error;
        return c;
    }();
    return content;
}

// True when every file URL points under the sandbox media root and the definitions form one full
// set, either the three plain MP4 ones or the three VR ones. An empty list gives no definitions
// and so false, and a mixed list passes if either set is complete.
bool hasOnDemandFiles(const base::Value& files)
{
    std::set<std::string> defs;
    for (const auto& f : files) {
        std::string url = base::getString(f, "mediaUrl");
        // An rfind from position 0 can only match at the start, so this is a prefix test, and one
        // URL outside the media route fails the whole list.
        if (url.rfind("{{base}}/media/", 0) != 0)
            return false;
        defs.insert(base::getString(f, "useType"));
    }
    bool plain = defs.count("mp4350k") && defs.count("mp4500k") && defs.count("mp41M");
    bool vr = defs.count("VRmp41M") && defs.count("VRmp42M") && defs.count("VRmp44M");
    return plain || vr;
}

} // namespace

// The committed home lists keep what the client and the paging rely on.
TEST(SandboxContent, HomeListsHoldTwoPagesOfUsableItems)
{
    const auto& content = committedContent();
    const base::Value& channels = content.get("channels");
    // The _default list is always checked, and each recommend channel is added only when a home
    // document exists for it. At least four lists in total are required.
    std::vector<std::string> lists = {"_default"};
    for (const auto& c : *base::getArray(channels, "recommend")) {
        std::string id = base::getString(c, "channelId");
        if (content.has("home/" + id))
            lists.push_back(id);
    }
    ASSERT_GE(lists.size(), 4u);
    for (const auto& id : lists) {
        SCOPED_TRACE("home/" + id);
        const base::Value& doc = content.get("home/" + id);
        const auto* body = base::getArray(doc, "bodyList");
        ASSERT_TRUE(body);
        EXPECT_GT(body->size(), 20u) << "fewer than two pages";
        std::set<std::string> infoIds, itemIds;
        for (const auto* listName : {"header", "bodyList", "newer"}) {
            const auto* list = base::getArray(doc, listName);
            if (!list)
                continue;
            for (const auto& item : *list) {
                std::string title = base::getString(item, "title");
                EXPECT_FALSE(title.empty());
                // Header items go into the set with an "h" prefix, so a header may repeat a body
                // item's infoId. Items of bodyList and newer must not repeat their own list's ids
                // or each other's.
                EXPECT_TRUE(infoIds
                                .insert(std::string(listName) == "header" ? "h" + base::getString(item, "infoId")
                                                                          : base::getString(item, "infoId"))
                                .second)
                    << "infoId twice: " << base::getString(item, "infoId");
                // itemIds only need to be unique across bodyList and newer; header items are
                // skipped.
                if (std::string(listName) != "header") {
                    EXPECT_TRUE(itemIds.insert(base::getString(item, "itemId")).second) << title;
                }
                std::string type = base::getString(item, "memberType");
                const auto* member = base::getObject(item, "memberItem");
                ASSERT_TRUE(member) << title;
                if (type == "video" || type == "vrvideo") {
                    EXPECT_FALSE(base::getString(*member, "guid").empty()) << title;
                    const auto* files = base::getArray(*member, "videoFiles");
                    ASSERT_TRUE(files) << title;
                    EXPECT_TRUE(hasOnDemandFiles(*files)) << title;
                }
                // A list whose showType is picture may hold only video or vrvideo items.
                if (base::getString(doc, "showType") == "picture") {
                    EXPECT_TRUE(type == "video" || type == "vrvideo") << title;
                }
            }
        }
    }
}

TEST(SandboxContent, VideosAndRepliesOfStartUp)
{
    const auto& content = committedContent();
    const auto* videos = base::getArray(content.get("videos"), "videos");
    ASSERT_TRUE(videos);
    std::set<std::string> guids;
    for (const auto& v : *videos) {
        std::string guid = base::getString(v, "guid");
        // Each guid must be 36 characters long and unique across the videos document.
        EXPECT_EQ(guid.size(), 36u);
        EXPECT_TRUE(guids.insert(guid).second);
        EXPECT_TRUE(hasOnDemandFiles(*base::getArray(v, "videoFiles"))) << guid;
    }
    // each video of a home list has its detail
    for (const auto& item : *base::getArray(content.get("home/21"), "bodyList"))
        EXPECT_TRUE(guids.count(base::getString(*base::getObject(item, "memberItem"), "guid")));

    // The tabbar document keeps its object under the key "tarbar", whose iconArray must hold five
    // entries.
    EXPECT_TRUE(base::getObject(content.get("tabbar"), "tarbar"));
    EXPECT_EQ(base::getObject(*base::getObject(content.get("tabbar"), "tarbar"), "iconArray")->size(), 5u);
    EXPECT_FALSE(base::getArray(content.get("config_iPhone"), "funList")->empty());
    EXPECT_FALSE(base::getArray(content.get("news_channels"), "defaultChannel")->empty());
    EXPECT_FALSE(base::getArray(content.get("live_channels"), "liveInfo")->empty());
    EXPECT_TRUE(content.get("web_recommend").is_array());
    EXPECT_FALSE(base::getString(content.get("launch"), "channelUpdate").empty());
}

TEST(SandboxContent, PlaceholdersAreFilledIn)
{
    testsupport::TempHome home;
    sandboxtest::writeFile(home.path() + "/vod/a.mp4", std::string(1234, 'x'));
    sandboxtest::writeFile(home.path() + "/vod/k.mp4", std::string(2048, 'x'));
    // 2023-11-14 22:13:20 UTC is already the 15th in publisher time (UTC+8)
    Expansion ex{"http://127.0.0.1:9", home.path(), 1700000000.0};
    struct Case {
        std::string in;
        std::string out;
    };
    // When a placeholder fills the whole JSON string, size and sizeKB become a bare number; a
    // missing file or a path that leaves the root gives 0. Inside other text the size stays text.
    // sizeKB of 2048 bytes prints as 2, and unknown or unclosed placeholders are left as they are.
    const std::vector<Case> cases = {
        {R"({"u":"{{base}}/media/x.jpg"})", R"({"u":"http://127.0.0.1:9/media/x.jpg"})"},
        {R"({"t":"{{nowMs}}","s":"{{now}}"})", R"({"t":"1700000000000","s":"1700000000"})"},
        {R"({"d":"{{date:0}} 08:00:00","y":"{{date:-1}}","n":"{{date:30}}"})",
         R"({"d":"2023-11-15 08:00:00","y":"2023-11-14","n":"2023-12-15"})"},
        {R"({"w":"{{weekday}}"})", R"({"w":"3"})"},
        {R"({"filesize":"{{size:vod/a.mp4}}"})", R"({"filesize":1234})"},
        {R"({"text":"size {{size:vod/a.mp4}} bytes"})", R"({"text":"size 1234 bytes"})"},
        {R"({"filesize":"{{size:vod/none.mp4}}"})", R"({"filesize":0})"},
        // kilobytes, exact: 1234 / 1024
        {R"({"filesize":"{{sizeKB:vod/a.mp4}}"})", R"({"filesize":1.205078125})"},
        {R"({"filesize":"{{sizeKB:vod/k.mp4}}"})", R"({"filesize":2})"},
        {R"({"filesize":"{{sizeKB:vod/none.mp4}}"})", R"({"filesize":0})"},
        {R"({"filesize":"{{size:../outside}}"})", R"({"filesize":0})"},
        {R"({"k":"{{other}} {{base"})", R"({"k":"{{other}} {{base"})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expandPlaceholders(c.in, ex), c.out) << c.in;
}

TEST(SandboxMedia, LivePlaylistWindow)
{
    // five segments of 2 s; at 17 s the window starts at segment 8 (file seg3)
    std::string p = livePlaylist(5, 2.0, 17.0, 4);
    // At 17 s, 17 / 2 gives absolute segment 8. That is file 8 mod 5 = seg3, in wrap 8 / 5 = 1. A
    // window of four then runs seg3, seg4, a discontinuity, seg0, seg1.
    EXPECT_NE(p.find("#EXT-X-MEDIA-SEQUENCE:8\n"), std::string::npos);
    EXPECT_NE(p.find("#EXT-X-DISCONTINUITY-SEQUENCE:1\n"), std::string::npos);
    EXPECT_NE(p.find("seg3.ts\n#EXTINF:2.000,\nseg4.ts\n#EXT-X-DISCONTINUITY\n#EXTINF:2.000,\nseg0.ts\n#EXTINF:2.000,"
                     "\nseg1.ts\n"),
              std::string::npos)
        << p;
    // a window that starts at a wrap carries no discontinuity of its own
    std::string q = livePlaylist(5, 2.0, 20.0, 3);
    EXPECT_EQ(q.find("#EXT-X-DISCONTINUITY\n"), std::string::npos);
    EXPECT_NE(q.find("#EXT-X-DISCONTINUITY-SEQUENCE:2\n"), std::string::npos);
}

TEST(SandboxMedia, RangeHeaders)
{
    struct Case {
        std::string header;
        RangeParse result;
        uint64_t first, last;
    };
    // The resource size is 100, so the last byte is 99. An open end, or a suffix longer than the
    // file, clamps to 99 and 0. A zero suffix or a start at 100 is Unsatisfiable. Reversed,
    // non-numeric, overflowing, non-bytes or malformed headers give None.
    const std::vector<Case> cases = {
        {"bytes=0-0", RangeParse::Satisfiable, 0, 0},
        {"BYTES=5-", RangeParse::Satisfiable, 5, 99},
        {" bytes = 10 - 20 ", RangeParse::Satisfiable, 10, 20},
        {"bytes=-1000", RangeParse::Satisfiable, 0, 99},
        {"bytes=-0", RangeParse::Unsatisfiable, 0, 0},
        {"bytes=100-", RangeParse::Unsatisfiable, 0, 0},
        {"bytes=20-10", RangeParse::None, 0, 0},
        {"bytes=a-b", RangeParse::None, 0, 0},
        {"bytes=99999999999999999999-", RangeParse::None, 0, 0},
        {"pages=1-2", RangeParse::None, 0, 0},
        {"bytes", RangeParse::None, 0, 0},
    };
    for (const auto& c : cases) {
        ByteRange r;
        EXPECT_EQ(parseRange(c.header, 100, r), c.result) << c.header;
        if (c.result == RangeParse::Satisfiable) {
            EXPECT_EQ(r.first, c.first) << c.header;
            EXPECT_EQ(r.last, c.last) << c.header;
        }
    }
}
