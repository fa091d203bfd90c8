/*
 * Tests the live channel store. saveLiveChannelInfos replaces the stored channels with every reply
 * that has a usable entry; it lowercases ids and, for a repeated id, keeps the later entry at its
 * later position. Lookups are by exact lowercase id or by title, and a local seed can replace the
 * list. Recommendations are paged with running indexes and title line counts, and current
 * schedules and day bills are parsed from reply arrays.
 */
#include <gtest/gtest.h>

#include "app/model/OVCurrentLiveScheduleInfo.h"
#include "platform/base/Json.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVLiveRecommendInfo.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "platform/base/Strings.h"
#include "tests/model/ModelTest.h"

namespace {

using OVLiveChannelInfoTest = ModelTest;

// Builds one channel entry whose title equals its name, so a title lookup can find it by name.
std::string channel(const char* id, const char* name = "台")
{
    return std::string(R"({"channelId": ")") + id + R"(", "cName": ")" + name + R"(", "video": "http://127.0.0.1/)" + id
        + R"(.m3u8", "title": ")" + name + R"("})";
}

// Pairs each channelId with its liveIndex, e.g. "bx:1", so a single check covers both the
// lowercasing and the position in the reply.
std::vector<std::string> ovLiveChannelInfoTestIds(const OVLiveChannelInfoList& rows)
{
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r->channelId() + ":" + std::to_string(r->liveIndex()));
    return out;
}

} // namespace

TEST_F(OVLiveChannelInfoTest, RepliesReplaceTheChannels)
{
    struct Case {
        const char* name;
        std::string reply;
        std::vector<std::string> made;
        std::vector<std::string> stored;
    };
    // The cases share the store and run in order. After "invalid entries skipped" stores b:0, the
    // next three replies have no usable entry, so the stored column stays b:0 while nothing is
    // returned.
    const std::vector<Case> cases = {
        {"first list",
         "[" + channel("A") + "," + channel("Bx") + "," + channel("A", "新A") + "]",
         {"bx:1", "a:2"},
         {"bx:1", "a:2"}},
        {"omitted channel removed", "[" + channel("a") + "]", {"a:0"}, {"a:0"}},
        {"invalid entries skipped",
         "[" + channel("b") + R"(, {"channelId": "c", "cName": "C"}, {"channelId": "", "cName": "D", "video": "v"},
            {"channelId": "e", "cName": null, "video": "v"}, "junk"])",
         {"b:0"},
         {"b:0"}},
        // Not one usable entry: a bad reply, the stored channels stay.
        {"no valid entry", R"([{"channelId": "c", "cName": "C"}, {"video": "v"}])", {}, {"b:0"}},
        {"empty reply", "[]", {}, {"b:0"}},
        {"not a list", "{}", {}, {"b:0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // made is what the call returns; stored is read back after reopen().
        EXPECT_EQ(ovLiveChannelInfoTestIds(OVLiveChannelInfo::saveLiveChannelInfos(json(c.reply.c_str()))), c.made);
        reopen();
        EXPECT_EQ(ovLiveChannelInfoTestIds(OVLiveChannelInfo::getAllLiveChannels()), c.stored);
    }
}

TEST_F(OVLiveChannelInfoTest, LookupsAndSeed)
{
    OVLiveChannelInfo::saveLiveChannelInfos(
        json(("[" + channel("CCTV-1", "综合") + "," + channel("b", "二") + "]").c_str()));
    auto found = OVLiveChannelInfo::getLiveChannelInfo("cctv-1");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->cName(), "综合");
    // The id was stored lowercased as "cctv-1", and matching is exact, so the reply's own
    // uppercase form finds nothing.
    EXPECT_FALSE(OVLiveChannelInfo::getLiveChannelInfo("CCTV-1"));
    // Ids from a push or a link are values, never part of the query.
    for (const char* hostile : {"x' OR '1'='1", "cctv-1\" OR 1=1 --", "%"})
        EXPECT_FALSE(OVLiveChannelInfo::getLiveChannelInfo(hostile)) << hostile;
    EXPECT_EQ(OVLiveChannelInfo::findLiveChannelInfoByTitle("二")->channelId(), "b");
    EXPECT_EQ(OVLiveChannelInfo::findLiveChannelInfoByChannelId("b")->title(), "二");
    EXPECT_FALSE(OVLiveChannelInfo::findLiveChannelInfoByTitle("三"));
    // Both stored channels come back as recommendations.
    EXPECT_EQ(OVLiveChannelInfo::getRecommendLiveChannels().size(), 2u);

    // The local seed replaces the reply's channels, so "b" is gone; each seeded row has a video
    // and a lowercase id.
    OVLiveChannelInfo::initLocalLiveChannelInfo();
    auto seeded = OVLiveChannelInfo::getAllLiveChannels();
    ASSERT_FALSE(seeded.empty());
    EXPECT_FALSE(OVLiveChannelInfo::getLiveChannelInfo("b"));
    for (const auto& row : seeded) {
        EXPECT_FALSE(row->video().empty());
        EXPECT_EQ(row->channelId(), base::toLower(row->channelId()));
    }
}

TEST_F(OVLiveChannelInfoTest, RecommendationsArePaged)
{
    auto pageOf = [](int from, int n) {
        base::Value page = base::Value::array();
        for (int i = from; i < from + n; ++i)
            page.push_back({{"itemId", std::to_string(i)},
                            {"channelId", "ch" + std::to_string(i)},
                            {"title", "节目" + std::to_string(i)},
                            {"url", "http://127.0.0.1/" + std::to_string(i)}});
        return page;
    };
    // The row's title is laid out across the screen less the row's side spaces: a title one
    // character longer than two such lines takes three, where the whole screen's width
    // would hold it in two.
    const double width = 375 - 2 * OrvelLayoutSize::sizeForKey("LiveRecommendCell_leftRightSpace");
    // If perLine gives n at the narrowed width, 2n+1 characters need three lines there, while the
    // assert shows the full 375 width would fit them in two.
    const int characters = 2 * titlelines::perLine(width) + 1;
    ASSERT_EQ(titlelines::count(characters, 375), 2);
    base::Value first = pageOf(0, 10);
    first[0]["title"] = titlelines::wideTitle(characters);
    EXPECT_EQ(OVLiveRecommendInfo::saveOVLiveRecommendInfo(first).size(), 10u);
    base::Value second = pageOf(10, 10);
    second.push_back({{"channelId", "nourl"}, {"title", "无地址"}});
    // This entry and the one before it are dropped (no url, and an already stored channelId ch3),
    // so the second page still yields 10.
    second.push_back({{"channelId", "ch3"}, {"title", "重复"}, {"url", "http://127.0.0.1/dup"}});
    EXPECT_EQ(OVLiveRecommendInfo::saveOVLiveRecommendInfo(second).size(), 10u);
    reopen();
    auto all = OVLiveRecommendInfo::getAllOVLiveRecommendInfo();
    ASSERT_EQ(all.size(), 20u);
    // Indexes run 0 to 19 across both pages, so the second page continues from 10 rather than
    // restarting.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(all[static_cast<size_t>(i)]->index(), i);
        EXPECT_EQ(all[static_cast<size_t>(i)]->itemId(), std::to_string(i));
    }
    EXPECT_EQ(all[0]->lines(), 3);
    // A short title takes one line.
    EXPECT_EQ(all[1]->lines(), 1);
    EXPECT_TRUE(OVLiveRecommendInfo::saveOVLiveRecommendInfo(json("[]")).empty());

    OVLiveRecommendInfo::deleteAllOVLiveRecommendInfo();
    // After deleteAllOVLiveRecommendInfo the index restarts at 0, whatever the itemId.
    EXPECT_EQ(OVLiveRecommendInfo::saveOVLiveRecommendInfo(pageOf(5, 1))[0]->index(), 0);
}

TEST_F(OVLiveChannelInfoTest, CurrentProgrammesAndDayBills)
{
    // Programmes without a startTime are dropped. A channel left with none still has a key with an
    // empty list, an entry without channelId is skipped, and ids are lowercased to "news".
    auto now = OVCurrentLiveScheduleInfo::getCurrentChannelInfos(json(R"([
        {"channelId": "News", "schedule": [
            {"programTitle": "早间新闻", "startTime": "2023-11-15 06:00:00", "endTime": "2023-11-15 07:00:00"},
            {"programTitle": "无开始"},
            {"startTime": "2023-11-15 08:00:00"}]},
        {"channelId": "sport", "schedule": [{"programTitle": "足球"}]},
        {"schedule": [{"programTitle": "无频道", "startTime": "2023-11-15 06:00:00"}]}])"));
    ASSERT_EQ(now.size(), 2u);
    ASSERT_EQ(now["news"].size(), 1u);
    EXPECT_EQ(now["news"][0]->programTitle, "早间新闻");
    EXPECT_EQ(now["news"][0]->endTime, "2023-11-15 07:00:00");
    EXPECT_TRUE(now.count("sport"));
    EXPECT_TRUE(now["sport"].empty());
    EXPECT_TRUE(OVCurrentLiveScheduleInfo::getCurrentChannelInfos(json("[]")).empty());

    auto bill = OVCurrentLiveScheduleInfo::getChannelDayBillInfos(
        json(R"([{"programTitle": "一"}, {"programTitle": "二", "startTime": "2023-11-15 09:00:00"}])"));
    ASSERT_EQ(bill.size(), 2u);
    EXPECT_EQ(bill[0]->programTitle, "一");
    EXPECT_EQ(bill[1]->startTime, "2023-11-15 09:00:00");
    // A null reply gives an empty bill.
    EXPECT_TRUE(OVCurrentLiveScheduleInfo::getChannelDayBillInfos(json("null")).empty());
}
