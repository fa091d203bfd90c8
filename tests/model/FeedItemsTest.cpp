/*
 * Tests how feed items from channel replies are stored and shown. Mixed channels place a reading
 * marker. Other channels replace stored rows on first and newer pages and add rows on "more"
 * pages. Further tests cover the checks that drop reply items, rebuilt list and member fields,
 * filled-in update dates, and title line counts along with how much of a title is laid out to get
 * them. The helpers build replies from short ids and render a list as space-separated ids, with
 * "flag" standing for the marker. Saves are spaced with advance() because reads order rows partly
 * by the time they were stored.
 */
#include <algorithm>
#include <cfloat>

#include <gtest/gtest.h>

#include "app/foundation/GeneralUtils.h"
#include "platform/base/Json.h"
#include "platform/base/Limits.h"
#include "app/foundation/Printf.h"
#include "app/model/OVGrayList.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/TitleLineCount.h"
#include "platform/base/Strings.h"
#include "platform/ui/gfx/Font.h"
#include "tests/model/ModelTest.h"

namespace {

// Builds a reply item that passes every check: a standard video with a guid, whose fields all
// derive from infoId. For example, item("a") has itemId "ia" and guid "ga".
base::Value item(const std::string& infoId)
{
    return base::Value{{"infoId", infoId},      {"itemId", "i" + infoId}, {"title", "标题" + infoId},
                       {"memberType", "video"}, {"showType", "standard"}, {"memberItem", {{"guid", "g" + infoId}}}};
}

// A reply list with one item() per id, in the given order.
base::Value page(const std::vector<std::string>& ids)
{
    base::Value list = base::Value::array();
    for (const auto& id : ids)
        list.push_back(item(id));
    return list;
}

// Renders a shown list as ids joined by single spaces, with "flag" for the marker entry. An empty
// list gives empty text, which the cases compare against.
std::string ids(const OVHomeList& list)
{
    std::string out;
    for (const auto& entry : list)
        out += (out.empty() ? "" : " ") + (entry.isFlag() ? std::string("flag") : entry.info->infoId());
    return out;
}

// The same for stored rows, which hold no marker entry.
std::string ids(const OVHomeInfoList& list)
{
    std::string out;
    for (const auto& row : list)
        out += (out.empty() ? "" : " ") + row->infoId();
    return out;
}

using FeedItemsTest = ModelTest;

} // namespace

// A mixed channel's pages by refresh kind, with the reading marker.
TEST_F(FeedItemsTest, MixedChannelPagesPlaceTheMarker)
{
    // kind is the refresh kind passed to the save: 0 for a first load, 1 for newer items pulled
    // down, and 2 for more items at the end, as the case names use them.
    struct Step {
        int kind;
        std::vector<std::string> items;
        const char* shown;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Tracing the first case: a first load shows "a b". Pulling down c d e puts them in front,
    // followed by the marker and the older a b. An empty pull-down keeps that layout, and more
    // items put f at the end. The second case shows that a marker after a single new item is gone
    // at the next empty pull-down. The third shows that a second pull-down moves the marker to
    // just after the newest items and keeps the older pages beneath it.
    const Case cases[] = {
        {"three new items then nothing new",
         {{0, {"a", "b"}, "a b"},
          {1, {"c", "d", "e"}, "c d e flag a b"},
          {1, {}, "c d e flag a b"},
          {2, {"f"}, "c d e flag a b f"}}},
        {"one new item leaves no marker later",
         {{0, {"a", "b"}, "a b"}, {1, {"c"}, "c flag a b"}, {1, {}, "c a b"}, {2, {"d"}, "c a b d"}}},
        {"newest pull first",
         {{0, {"a"}, "a"},
          {1, {"b", "c"}, "b c flag a"},
          {1, {"d", "e"}, "d e flag b c a"},
          {1, {}, "d e flag b c a"}}},
        {"pull-down on an empty channel", {{1, {"a", "b", "c"}, "a b c flag"}}},
        {"more items on an empty channel", {{2, {"a"}, "a"}}},
        {"a first load forgets the marker",
         {{0, {"a", "b"}, "a b"}, {1, {"c", "d"}, "c d flag a b"}, {0, {"e"}, "e"}, {1, {}, "e"}}},
        {"an empty first load shows nothing", {{0, {"a"}, "a"}, {0, {}, ""}}},
    };
    // Each case gets its own channel id, so rows stored by one case never reach the next.
    int channel = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string channelId = std::to_string(channel++);
        for (const auto& step : c.steps) {
            // Time moves between saves, so every page has its own storing time.
            advance(60);
            // saveMixInfo returns the list to show, marker included, while storage keeps only the
            // items.
            OVHomeList shown = OVHomeInfo::saveMixInfo(page(step.items), step.kind, channelId, "mix", false);
            EXPECT_EQ(ids(shown), step.shown) << "kind " << step.kind;
        }
        // The stored list never holds the marker.
        std::string stored = ids(OVHomeInfo::getBodyListWithChannelId(channelId, "mix"));
        EXPECT_EQ(stored.find("flag"), std::string::npos);
    }
}

TEST_F(FeedItemsTest, StoredPagesSurviveAReopenInDisplayOrder)
{
    OVHomeInfo::saveMixInfo(page({"a", "b"}), 0, "20", "mix", false);
    advance(60);
    OVHomeInfo::saveMixInfo(page({"c", "d"}), 1, "20", "mix", false);
    advance(60);
    OVHomeInfo::saveMixInfo(page({"e"}), 2, "20", "mix", false);
    reopen();
    // Read as a mixed channel, the pulled-down page c d leads, the first load a b follows, and the
    // more page e comes last. This is the shown order without the marker.
    EXPECT_EQ(ids(OVHomeInfo::getBodyListWithChannelId("20", "mix")), "c d a b e");
    // Read as another kind of channel: by time of storing alone.
    EXPECT_EQ(ids(OVHomeInfo::getBodyListWithChannelId("20", "picture")), "a b c d e");
    // An empty channel id finds no rows.
    EXPECT_TRUE(OVHomeInfo::getBodyListWithChannelId("", "mix").empty());
}

TEST_F(FeedItemsTest, DuplicateItemIdsAreStoredOnce)
{
    // The repeated "a" in one reply is stored once. The "b" on the more page is not stored again,
    // so three rows exist.
    OVHomeInfoList first = OVHomeInfo::saveOtherInfo(page({"a", "a", "b"}), 0, "21", "picture", false);
    EXPECT_EQ(ids(first), "a b");
    OVHomeInfoList more = OVHomeInfo::saveOtherInfo(page({"b", "c"}), 2, "21", "picture", false);
    EXPECT_EQ(ids(more), "a b c");
    EXPECT_EQ(ctx().count(OVHomeInfo::kEntityName), 3u);

    // The header is a list of its own; the same item may stand in both.
    OVHomeInfoList header = OVHomeInfo::saveOtherInfo(page({"a"}), 0, "21", "picture", true);
    EXPECT_EQ(ids(header), "a");
    // A lookup matches only on channel, item id and header flag together, and an empty item id
    // never matches.
    EXPECT_TRUE(OVHomeInfo::findDateWithChannelId("21", "a", true));
    EXPECT_FALSE(OVHomeInfo::findDateWithChannelId("22", "a", true));
    EXPECT_FALSE(OVHomeInfo::findDateWithChannelId("21", "", false));
    // The header copy of "a" does not show up in the body list.
    EXPECT_EQ(ids(OVHomeInfo::getBodyListWithChannelId("21", "picture")), "a b c");

    // A numeric id is stored as its text and matches the same id sent as text.
    base::Value numeric = item("x");
    // An infoId sent as the number 5 is stored as "5". The same id sent later as text adds no row.
    numeric["infoId"] = 5;
    EXPECT_EQ(ids(OVHomeInfo::saveOtherInfo(base::Value::array({numeric}), 2, "21", "picture", false)), "a b c 5");
    EXPECT_EQ(ids(OVHomeInfo::saveOtherInfo(page({"5"}), 2, "21", "picture", false)), "a b c 5");
}

TEST_F(FeedItemsTest, OtherChannelsReplaceOnFirstAndNewerPagesAndAppendMore)
{
    // In a picture channel, a first load stores and returns only its page. A header page replaces
    // only the header list. A newer page (kind 1) replaces the body, and a more page adds to it.
    EXPECT_EQ(ids(OVHomeInfo::saveOtherInfo(page({"a", "b"}), 0, "22", "picture", false)), "a b");
    EXPECT_EQ(ids(OVHomeInfo::saveOtherInfo(page({"h"}), 0, "22", "picture", true)), "h");
    EXPECT_EQ(ids(OVHomeInfo::saveOtherInfo(page({"c"}), 1, "22", "picture", false)), "c");
    EXPECT_EQ(ids(OVHomeInfo::saveOtherInfo(page({"d"}), 2, "22", "picture", false)), "c d");
    // Header lists are not paged; nothing is stored for them with "more".
    EXPECT_TRUE(OVHomeInfo::saveOtherInfo(page({"x"}), 2, "22", "picture", true).empty());
    EXPECT_EQ(ids(OVHomeInfo::getHeaderListWithChannelId("22", "picture")), "h");
    // More items of an empty channel give nothing to show.
    EXPECT_TRUE(OVHomeInfo::saveOtherInfo(page({}), 2, "23", "picture", false).empty());

    // With false, the body rows of channel 22 go and the header row "h" stays;
    // deleteAllDataWithChannelId removes both.
    OVHomeInfo::deleteDataWithChannelId("22", false);
    EXPECT_TRUE(OVHomeInfo::getBodyListWithChannelId("22", "picture").empty());
    EXPECT_EQ(ids(OVHomeInfo::getHeaderListWithChannelId("22", "picture")), "h");
    OVHomeInfo::deleteAllDataWithChannelId("22");
    EXPECT_TRUE(OVHomeInfo::getHeaderListWithChannelId("22", "picture").empty());
}

TEST_F(FeedItemsTest, ReplyItemsFailingTheChecksLeaveNoTrace)
{
    struct Case {
        const char* name;
        base::Value change; // merged into a good item
        std::string channelShowType;
        bool inReview;
        bool kept;
    };
    // memberType is lower-cased before the check, so "Video" is kept. An unknown or missing type,
    // a null title, an empty infoId, or an empty guid together with an empty itemId drop the item.
    // The two searchPath values drop an item only while in review. A picture channel drops a live
    // item but keeps a 360-degree video, and a mixed channel keeps a live room.
    const Case cases[] = {
        {"capital Video is lower-cased", {{"memberType", "Video"}}, "mix", false, true},
        {"unknown kind", {{"memberType", "ad"}}, "mix", false, false},
        {"no kind", {{"memberType", nullptr}}, "mix", false, false},
        {"null title", {{"title", nullptr}}, "mix", false, false},
        {"no item id", {{"infoId", ""}}, "mix", false, false},
        {"neither guid nor item id", {{"itemId", ""}, {"memberItem", {{"guid", ""}}}}, "mix", false, false},
        {"only the item id", {{"memberItem", {{"guid", ""}}}}, "mix", false, true},
        {"review path in review", {{"memberItem", {{"guid", "g"}, {"searchPath", "1/110/3"}}}}, "mix", true, false},
        {"review path 1850 in review", {{"memberItem", {{"guid", "g"}, {"searchPath", "1850"}}}}, "mix", true, false},
        {"review path outside review",
         {{"memberItem", {{"guid", "g"}, {"searchPath", "1/110/3"}}}},
         "mix",
         false,
         true},
        {"live item in a picture channel", {{"memberType", "live"}}, "picture", false, false},
        {"360-degree video in a picture channel", {{"memberType", "vrvideo"}}, "picture", false, true},
        {"live item in a mixed channel", {{"memberType", "liveroom"}}, "mix", false, true},
    };
    int channel = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The review flag is set on every case, so no case inherits it from the one before.
        state->isRealInReview = c.inReview;
        base::Value entry = item("x");
        // merge_patch overlays the change on a good item, so each case differs from a kept item in
        // just the fields it names.
        entry.merge_patch(c.change);
        // merge_patch drops keys set to null; put them back as the server sends them.
        for (auto& [key, value] : c.change.items()) {
            if (value.is_null())
                entry[key] = nullptr;
        }
        std::string channelId = std::to_string(channel++);
        OVHomeInfoList rows =
            OVHomeInfo::saveOtherInfo(base::Value::array({entry}), 0, channelId, c.channelShowType, false);
        EXPECT_EQ(rows.size(), c.kept ? 1u : 0u);
        // Counting rows by channelId shows that a dropped item left no row behind, not merely that
        // it was left out of the result.
        EXPECT_EQ(ctx().count(OVHomeInfo::kEntityName, store::Predicate::format("channelId == %@", channelId)),
                  c.kept ? 1u : 0u);
        if (c.kept && !rows.empty()) {
            // Kept rows store memberType lower-cased, so "Video" is stored as "video".
            EXPECT_EQ(rows[0]->memberType(), base::toLower(base::getString(entry, "memberType")));
        }
    }
}

TEST_F(FeedItemsTest, ListsAndMemberFieldsAreRebuilt)
{
    // imageList mixes a plain address, a dictionary with an image key and a dictionary without
    // one. The three VR video files test how file kinds are renamed.
    base::Value entry = json(R"({
        "infoId": "1", "itemId": "2", "title": "一条视频", "memberType": "vrvideo", "showType": "standard",
        "imageList": ["http://p/1.jpg", {"image": "http://p/2.jpg"}, {"other": 1}],
        "we_id": "1002", "we_name": "城市漫游者",
        "memberItem": {"guid": "g1", "id": 7, "duration": "8", "impressions": ["http://e/1", "http://e/2"],
                       "videoFiles": [{"useType": "VRmp41M", "mediaUrl": "u1", "filesize": 10},
                                      {"useType": "VRmp42M", "mediaUrl": "u2"},
                                      {"useType": "VRmp44M", "mediaUrl": "u4"}]}})");
    OVHomeInfoList rows = OVHomeInfo::saveOtherInfo(base::Value::array({entry}), 0, "24", "standard", false);
    ASSERT_EQ(rows.size(), 1u);
    auto row = rows[0];
    // List attributes are stored as one text joined with "|||". The image dictionary without an
    // image key adds nothing.
    EXPECT_EQ(row->imageList(), "http://p/1.jpg|||http://p/2.jpg");
    EXPECT_EQ(row->meb_impressions(), "http://e/1|||http://e/2");
    EXPECT_EQ(row->meb_id(), "7"); // a number for a text attribute is stored as text
    EXPECT_EQ(row->we_name(), "城市漫游者");
    EXPECT_EQ(row->channelId(), "24");
    EXPECT_FALSE(row->isHeader());
    EXPECT_EQ(row->refreshType(), 0);
    // localTime is the clock's time at saving.
    EXPECT_DOUBLE_EQ(row->localTime(), clock->now());

    reopen();
    auto stored = OVHomeInfo::findOVHomeInfoWithInfoId("1");
    ASSERT_TRUE(stored);
    std::vector<std::string> files;
    for (const auto& f : stored->videoFiles())
        files.push_back(f->useType() + "=" + f->mediaUrl());
    // After reopen, the videoFiles rows are rebuilt under the non-VR names that the expected list
    // shows. Each row carries the mediaUrl listed beside it, so mp41M holds u2.
    EXPECT_EQ(files, (std::vector<std::string>{"mp4350k=u1", "mp4500k=u2", "mp41M=u2"}));

    // Lists of the wrong kind leave their attributes empty.
    entry = item("2");
    entry["imageList"] = "http://p/1.jpg";
    // An empty impressions list counts as the wrong kind too.
    entry["memberItem"]["impressions"] = base::Value::array();
    rows = OVHomeInfo::saveOtherInfo(base::Value::array({entry}), 0, "25", "standard", false);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0]->isNull("imageList"));
    EXPECT_TRUE(rows[0]->isNull("meb_impressions"));
}

TEST_F(FeedItemsTest, MissingUpdateDatesFollowTheItemBefore)
{
    // Only the first and last items carry an updateDate. The two between have none.
    base::Value list = page({"a", "b", "c", "d"});
    list[0]["updateDate"] = "2023-11-15 10:00:00";
    list[3]["updateDate"] = "2023-11-15 08:00:00";
    struct Case {
        int kind;
        std::vector<std::string> dates;
    };
    // For kinds 0 and 2, each missing date is one second before the item above it: 10:00:00 gives
    // 09:59:59, then 09:59:58, while d keeps its own 08:00:00. For kind 1, missing dates stay
    // empty.
    const Case cases[] = {
        {0, {"2023-11-15 10:00:00", "2023-11-15 09:59:59", "2023-11-15 09:59:58", "2023-11-15 08:00:00"}},
        {2, {"2023-11-15 10:00:00", "2023-11-15 09:59:59", "2023-11-15 09:59:58", "2023-11-15 08:00:00"}},
        {1, {"2023-11-15 10:00:00", "", "", "2023-11-15 08:00:00"}},
    };
    int channel = 400;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        OVHomeInfoList rows = OVHomeInfo::saveInfoWithArray(list, c.kind, std::to_string(channel++), "picture", false);
        ASSERT_EQ(rows.size(), 4u);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]->updateDate(), c.dates[i]) << i;
        }
        // requestDateTime holds the filled-in date as converted by computeTimeWithDateStringMill
        // and printed with %f.
        if (c.kind != 1) {
            EXPECT_EQ(rows[1]->requestDateTime(),
                      printfString("%f", GeneralUtils::computeTimeWithDateStringMill("2023-11-15 09:59:59")));
        }
    }
}

TEST_F(FeedItemsTest, TitleLineCountFollowsTheScreenAndTheRowLayout)
{
    const std::string title = "澜屿视频：地铁新线今日开通，沿线居民出行更便捷，早高峰通勤时间缩短一半以上";
    struct Case {
        const char* mode;
        float fontSize;
        bool threeTimesPadding;
    };
    // Each screen mode is paired with the title font size and with whether the width beside a
    // picture subtracts the NormalCell_title_padding size or 13 points.
    const Case cases[] = {{"1242x2208", 18, true},
                          {"1125x2001", 17, false},
                          {"750x1334", 17, false},
                          {"640x1136", 16, false},
                          {"none", 16, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        useProfile(c.mode);
        const auto& screen = base::DeviceProfile::current();
        // The shorter screen side gives the width in either orientation.
        double width = std::min(screen.pointWidth, screen.pointHeight);
        double left = OrvelLayoutSize::sizeForKey("Common_left_offset");
        double padding = c.threeTimesPadding ? OrvelLayoutSize::sizeForKey("NormalCell_title_padding") : 13;
        // A title beside a picture loses the padding, both left offsets and the picture width. A
        // full-width title loses only the offsets.
        double beside = width - padding - 2 * left - OrvelLayoutSize::sizeForKey("NormalCell_pic_width");
        double full = width - 2 * left;
        ui::Font font = GeneralUtils::getSystemFontWith(c.fontSize, true);
        int besideLines = GeneralUtils::getTextLineNumberWithFont(font, float(beside), FLT_MAX, title);
        int fullLines = GeneralUtils::getTextLineNumberWithFont(font, float(full), FLT_MAX, title);
        // The narrower width must need more lines, or the two layouts below could not be told
        // apart.
        ASSERT_GT(besideLines, fullLines);

        base::Value standard = item(std::string("s") + c.mode);
        standard["title"] = title;
        base::Value pic = standard;
        pic["infoId"] = std::string("p") + c.mode;
        pic["showType"] = "pic";
        // In a mixed channel the standard row is counted at the width beside a picture and the pic
        // row at full width. In a column channel the same pic row is counted beside a picture.
        OVHomeList mixed = OVHomeInfo::saveMixInfo(base::Value::array({standard, pic}), 0, "mix", "mix", false);
        ASSERT_EQ(mixed.size(), 2u);
        EXPECT_EQ(mixed[0].info->lines(), besideLines);
        EXPECT_EQ(mixed[1].info->lines(), fullLines);
        OVHomeInfoList column = OVHomeInfo::saveOtherInfo(base::Value::array({pic}), 0, "col", "column", false);
        ASSERT_EQ(column.size(), 1u);
        EXPECT_EQ(column[0]->lines(), besideLines);
    }
}

TEST_F(FeedItemsTest, SpotlightAndLookups)
{
    base::Value list = page({"a", "b", "c"});
    list[1]["memberType"] = "live";
    OVHomeInfo::saveMixInfo(list, 0, "20", "mix", false);
    // The live item "b" is left out of the spotlight list but can still be found by infoId.
    EXPECT_EQ(ids(OVHomeInfo::getOVHomeSpotlightArray()), "a c");
    EXPECT_EQ(OVHomeInfo::findOVHomeInfoWithInfoId("b")->meb_guid(), "gb");
    EXPECT_FALSE(OVHomeInfo::findOVHomeInfoWithInfoId(""));
    // isHomeVideoInfo finds guid "ga" only while state->echannelId names the channel the item was
    // saved to.
    state->echannelId = "20";
    EXPECT_TRUE(OVHomeInfo::isHomeVideoInfo("ga"));
    state->echannelId = "21";
    EXPECT_FALSE(OVHomeInfo::isHomeVideoInfo("ga"));
}

TEST_F(FeedItemsTest, GreyListMarksOpenedItemsForOneRun)
{
    // Saving the same mark twice keeps one row. An empty infoId is neither found nor saved.
    OVGrayList::saveGrayWithInfoId("a", "20");
    OVGrayList::saveGrayWithInfoId("a", "20");
    EXPECT_EQ(ctx().count(OVGrayList::kEntityName), 1u);
    EXPECT_TRUE(OVGrayList::getGrayWithInfoId("a", "20"));
    EXPECT_FALSE(OVGrayList::getGrayWithInfoId("a", "21"));
    EXPECT_FALSE(OVGrayList::getGrayWithInfoId("", "20"));
    OVGrayList::saveGrayWithInfoId("", "20");
    EXPECT_EQ(ctx().count(OVGrayList::kEntityName), 1u);

    // The start-up clean-up hides the marks at once and the file loses them at the next save.
    OVGrayList::deleteAllGrayList();
    EXPECT_FALSE(OVGrayList::getGrayWithInfoId("a", "20"));
    // A save on another channel is enough here. The reopen then reads storage without the marks.
    OVHomeInfo::saveOtherInfo(page({"x"}), 0, "21", "picture", false);
    reopen();
    EXPECT_FALSE(OVGrayList::getGrayWithInfoId("a", "20"));
}

namespace {

// Fixed metrics that remember the longest text they were asked to lay out.
class RecordingMeasurer : public ui::FixedTextMeasurer {
public:
    // Records the longest UTF-16 length it is asked to lay out, then uses the fixed metrics, so a
    // test can bound how much text was measured.
    ui::TextLayoutResult layout(const ui::AttributedString& text, const ui::TextAttributes& defaults,
                                const ui::TextLayoutOptions& options) const override
    {
        longest = std::max(longest, base::utf16Length(text.text()));
        return FixedTextMeasurer::layout(text, defaults, options);
    }
    // This is mutable because layout is const. Each case resets it to zero.
    mutable size_t longest = 0;
};

} // namespace

// A row shows a few lines of its title, so a title is measured on as many UTF-16 units as
// one line more can hold, and stored cut to a bound that holds more: a huge title costs no
// more to save.
TEST_F(FeedItemsTest, LongTitlesAreMeasuredOnABoundedPrefix)
{
    auto recording = std::make_shared<RecordingMeasurer>();
    ui::ScopedTextMeasurer scope(recording);
    // limit is how many UTF-16 units are measured at the width beside a picture. The cases need it
    // below kMeasuredLength.
    const size_t limit =
        TitleLineCount::measuredLength(TitleLineCount::titleWidth(TitleLineCount::Layout::PictureBeside));
    ASSERT_LT(limit, TitleLineCount::kMeasuredLength);
    const std::string emoji = "\xF0\x9F\x98\x80"; // two UTF-16 units
    struct Case {
        const char* name;
        std::string title;
        std::string measured; // what the line count must equal the count of
    };
    // A title is cut at limit units for measuring and at kMaxShortTextBytes bytes for storing, and
    // neither cut splits a surrogate pair. For example, limit-1 letters followed by an emoji
    // measure as just the letters, because the emoji's two units would cross the cut.
    const Case cases[] = {
        {"short", "短标题", "短标题"},
        {"at the limit", std::string(limit, 'w'), std::string(limit, 'w')},
        {"one over", std::string(limit + 1, 'w'), std::string(limit, 'w')},
        {"a pair across the cut", std::string(limit - 1, 'w') + emoji, std::string(limit - 1, 'w')},
        {"8 MB, as large as a reply may be", std::string(8 << 20, 'w'), std::string(limit, 'w')},
        {"a pair across the stored cut", std::string(base::limits::kMaxShortTextBytes - 1, 'w') + emoji,
         std::string(limit, 'w')},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recording->longest = 0;
        // Every case gets a new infoId, so no row is dropped as a duplicate of an earlier one.
        base::Value entry = item(std::to_string(++id));
        entry["title"] = c.title;
        auto rows = OVHomeInfo::saveOtherInfo(base::Value::array({entry}), 0, "30", "column", false);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_LE(recording->longest, limit);
        // Even an 8 MB title is stored cut to kMaxShortTextBytes bytes, so saving it stores no
        // more than a title already at that bound.
        EXPECT_EQ(rows[0]->title(), base::limits::utf8Prefix(c.title, base::limits::kMaxShortTextBytes));
        // The line count must match a count done on the measured prefix alone.
        EXPECT_EQ(rows[0]->lines(), TitleLineCount::count(c.measured, TitleLineCount::Layout::PictureBeside));
    }
}

// The prefix is long enough on every screen: a title of the narrowest glyphs the list font
// draws, cut to the measured length, still takes more lines than a row shows; and so does
// any title with that many characters that take room (all but the space here), which is
// therefore counted without being laid out.
TEST_F(FeedItemsTest, TheMeasuredPrefixFillsMoreLinesThanARowShows)
{
    // The platform's pango measurer is used instead of fixed metrics, so real glyph widths count.
    ui::ScopedTextMeasurer scope(ui::TextMeasurer::pango());
    // Narrow glyphs, plus one glyph followed by a space, are each repeated to twice the measured
    // length.
    const char* const narrow[] = {"i", "l", ".", "'", "|", "!", "i ", "1"};
    for (const char* mode : {"1242x2208", "1125x2001", "750x1334", "640x1136", "none"}) {
        useProfile(mode);
        for (auto layout : {TitleLineCount::Layout::FullWidth, TitleLineCount::Layout::PictureBeside}) {
            double width = TitleLineCount::titleWidth(layout);
            size_t length = TitleLineCount::measuredLength(width);
            // The measured length is at most 600 units on every screen and layout.
            EXPECT_LE(length, 600u) << mode;
            for (const char* glyph : narrow) {
                SCOPED_TRACE(::testing::Message() << mode << " width " << width << " glyph '" << glyph << "'");
                std::string title;
                while (title.size() < 2 * length)
                    title += glyph;
                // Both a full layout of the cut prefix and countForWidth on the whole title must
                // exceed kMostLinesShown.
                EXPECT_GT(TitleLineCount::layoutLines(title.substr(0, length), width), TitleLineCount::kMostLinesShown);
                EXPECT_GT(TitleLineCount::countForWidth(title, width), TitleLineCount::kMostLinesShown);
            }
        }
    }
}

// With the platform's own text measurer: the longest run of a glyph that a row shows whole
// is counted as laid out whole, and one glyph more takes more lines than the row shows,
// whether the title's first slice (guessed from its characters) was too short or long enough.
TEST_F(FeedItemsTest, TitlesARowShowsWholeCountAsLaidOutWhole)
{
    ui::ScopedTextMeasurer scope(ui::TextMeasurer::pango());
    // The glyphs range from narrow to wide and include a run that mixes a letter, an ideograph and
    // a space.
    const char* const glyphs[] = {"i", "i ", "w", "W", "题", "，", "a题 "};
    for (const char* mode : {"1242x2208", "640x1136"}) {
        useProfile(mode);
        for (auto layout : {TitleLineCount::Layout::FullWidth, TitleLineCount::Layout::PictureBeside}) {
            double width = TitleLineCount::titleWidth(layout);
            for (const char* glyph : glyphs) {
                SCOPED_TRACE(::testing::Message() << mode << " width " << width << " glyph '" << glyph << "'");
                auto title = [&](size_t n) {
                    std::string t;
                    for (size_t i = 0; i < n; ++i)
                        t += glyph;
                    return t;
                };
                // the longest run of at most kMostLinesShown lines, found by halving
                size_t fits = 1, over = 1024;
                ASSERT_LE(TitleLineCount::layoutLines(title(fits), width), TitleLineCount::kMostLinesShown);
                ASSERT_GT(TitleLineCount::layoutLines(title(over), width), TitleLineCount::kMostLinesShown);
                // Halving starts from 1 and 1024 and keeps fits at most kMostLinesShown lines and
                // over above that, until the two differ by one.
                while (over - fits > 1) {
                    size_t mid = (fits + over) / 2;
                    (TitleLineCount::layoutLines(title(mid), width) > TitleLineCount::kMostLinesShown ? over : fits) =
                        mid;
                }
                // At that boundary, countForWidth must agree exactly with a full layout, and one
                // glyph more must count above what the row shows.
                EXPECT_EQ(TitleLineCount::countForWidth(title(fits), width),
                          TitleLineCount::layoutLines(title(fits), width));
                EXPECT_GT(TitleLineCount::countForWidth(title(over), width), TitleLineCount::kMostLinesShown);
            }
        }
    }
}

// How much of a title is laid out: all of a short one, about one line more than the row
// shows of a long one, nothing of one whose characters surely fill more than the row, and
// no more than the measured length of one that takes no room.
TEST_F(FeedItemsTest, LongTitlesAreLaidOutOnASliceJustPastTheRow)
{
    auto recording = std::make_shared<RecordingMeasurer>();
    ui::ScopedTextMeasurer scope(recording);
    const double width = TitleLineCount::titleWidth(TitleLineCount::Layout::PictureBeside);
    const size_t limit = TitleLineCount::measuredLength(width);
    // wide glyphs filling one line more than the row shows, and a few to spare
    const size_t slice =
        static_cast<size_t>((TitleLineCount::kMostLinesShown + 1) * width / TitleLineCount::fontSize()) + 2;
    auto repeat = [](std::string_view s, size_t n) {
        std::string t;
        for (size_t i = 0; i < n; ++i)
            t += s;
        return t;
    };
    struct Case {
        const char* name;
        std::string title;
        size_t mostLaidOut;
        int lines; // 0: more than a row shows
    };
    // mostLaidOut bounds the UTF-16 units laid out. A short title is laid out whole, and five
    // characters with four newlines make 9 units and 5 lines. A long title is laid out up to slice
    // units. A title whose count of characters that take room already fills more than the row is
    // not laid out at all. Zero-width spaces are laid out up to limit units.
    const Case cases[] = {
        {"short", "短标题", 3, 1},
        {"lines broken by hand", "一\n二\n三\n四\n五", 9, 5},
        {"longer than a row shows", repeat("题", limit - 1), slice, 0},
        {"surely longer than a row shows", repeat("题 ", limit), 0, 0},
        {"a megabyte of characters that take no room", repeat("\u200B", 1 << 20), limit, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recording->longest = 0;
        int lines = TitleLineCount::countForWidth(c.title, width);
        // lines set to 0 asks only that the count exceed kMostLinesShown, since the exact count
        // past the row is not fixed.
        if (c.lines)
            EXPECT_EQ(lines, c.lines);
        else
            EXPECT_GT(lines, TitleLineCount::kMostLinesShown);
        EXPECT_LE(recording->longest, c.mostLaidOut);
    }
}
