/*
 * Tests the channel models: OVChannelInfo's built-in, local, recommended and "more" channel lists
 * with the bar and addable views drawn from them, NewsChannel's seeded and server lists, and the
 * built-in lists read through ModelResources. The idsOf helpers join ids in list order, so one
 * comparison checks both membership and order. recommend builds a recommended-channel reply from
 * short "id:level" texts. How a reply merges depends on settings flags the tests set first:
 * "initlocal" for the one-time seeding, "hadedited" for the channel bar and "newsChannelHadEdited"
 * for news channels.
 */
#include <gtest/gtest.h>

#include "app/model/ModelResources.h"
#include "platform/base/Json.h"
#include "app/model/NewsChannel.h"
#include "app/model/OVChannelInfo.h"
#include "tests/model/ModelTest.h"

namespace {

using ChannelsTest = ModelTest;

// Ids joined by single spaces, for example "20 21 22".
std::string idsOf(const OVChannelInfoList& list)
{
    std::string out;
    for (const auto& c : list)
        out += (out.empty() ? "" : " ") + c->channelId();
    return out;
}

// Each news channel is written as id:orderId, so "a:0 b:1" checks the stored order numbers as well
// as the list order.
std::string idsOf(const NewsChannelList& list)
{
    std::string out;
    for (const auto& c : list)
        out += (out.empty() ? "" : " ") + c->channelId() + ":" + std::to_string(c->orderId());
    return out;
}

// Recommended channels from "id:level" texts; showType "vr" for ids starting with "vr".
base::Value recommend(const std::vector<std::string>& entries)
{
    base::Value list = base::Value::array();
    for (const auto& entry : entries) {
        // Each entry must hold a colon: without one, colon + 1 wraps to 0 and the level becomes
        // the whole text.
        auto colon = entry.find(':');
        std::string id = entry.substr(0, colon);
        // rfind at position 0 matches only at the start, so "vr1" and "vr2" get showType vr and
        // every other id picture; tag is t plus the id, checked later as "tA".
        list.push_back({{"channelId", id},
                        {"channelName", "频道" + id},
                        {"showType", id.rfind("vr", 0) == 0 ? "vr" : "picture"},
                        {"channelLevel", entry.substr(colon + 1)},
                        {"tag", "t" + id}});
    }
    return list;
}

} // namespace

TEST_F(ChannelsTest, FreshInstallShowsTheBuiltInChannels)
{
    // On a fresh install the five built-in channels 20 to 24 are stored, each with sortedIndex
    // equal to its bar position and with level 3, and the initlocal flag is set.
    OVChannelInfo::initOVChannelInfoOnlyOnce();
    OVChannelInfoList bar = OVChannelInfo::getOrderedChannedls();
    ASSERT_FALSE(bar.empty());
    EXPECT_EQ(idsOf(bar), "20 21 22 23 24");
    EXPECT_EQ(bar[0]->channelName(), "精选");
    EXPECT_EQ(bar[0]->showType(), "mix");
    for (size_t i = 0; i < bar.size(); ++i) {
        EXPECT_EQ(bar[i]->sortedIndex(), static_cast<int64_t>(i));
        EXPECT_EQ(bar[i]->channelLevel(), 3);
    }
    EXPECT_TRUE(settings().getBool("initlocal"));

    // Once stored they are not stored again; after crash recovery clears the flag the
    // list is read again without making a second row per channel.
    OVChannelInfo::initOVChannelInfoOnlyOnce();
    // Clearing initlocal makes the next call read the built-in list again; the count staying at
    // the bar's five shows the existing rows are reused.
    settings().setBool("initlocal", false);
    OVChannelInfo::initOVChannelInfoOnlyOnce();
    EXPECT_EQ(ctx().count(OVChannelInfo::kEntityName), bar.size());

    // The built-in lists are readable and shaped as the seeders expect.
    auto news = ModelResources::propertyList("channelNewsInfo-V7");
    // The news list is an array whose entries are arrays, while the live list is an object with a
    // liveInfo array whose channels each need a nonempty channelId, cName and video.
    ASSERT_TRUE(news && news->is_array() && news->at(0).is_array());
    auto live = ModelResources::propertyList("LiveChannelInfo-V7");
    ASSERT_TRUE(live && live->is_object());
    ASSERT_TRUE(base::getArray(*live, "liveInfo"));
    for (const auto& channel : *base::getArray(*live, "liveInfo"))
        for (const char* key : {"channelId", "cName", "video"})
            EXPECT_FALSE(base::getString(channel, key).empty()) << key;
    // A name that climbs out of the resource folder with .. gives no list.
    EXPECT_FALSE(ModelResources::propertyList("../app/resources/channelInfo-V7"));
}

TEST_F(ChannelsTest, LocalListDropsEntriesWithoutIdOrName)
{
    // The entry with an empty id and the one with no id are dropped; the numeric id 31 is kept and
    // read back as the text "31".
    auto kept = OVChannelInfo::saveLocalChannelsInfo(json(R"([{"channelId": "20", "channelName": "推荐"},
        {"channelId": "", "channelName": "无"}, {"channelId": 31, "channelName": "体育"}, {"channelName": "无"}])"));
    EXPECT_EQ(idsOf(kept), "20 31");
    // Channel 20, sent with the name 推荐, is read back as 精选.
    EXPECT_EQ(kept[0]->channelName(), "精选");
    // sortedIndex counts kept entries only, so 31, third in the reply, gets 1.
    EXPECT_EQ(kept[1]->sortedIndex(), 1);
    EXPECT_EQ(ctx().count(OVChannelInfo::kEntityName), 2u);
}

TEST_F(ChannelsTest, RecommendedMergesBeforeAndAfterAnEdit)
{
    struct Step {
        std::vector<std::string> reply;
        bool edited;
        const char* bar;
        const char* addable;
        const char* newMarks; // channels marked new
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Before an edit, level-3 channels go on the bar, the rest are addable, and each reply
    // replaces the list. After an edit the bar keeps its channels. A channel first seen in a reply
    // goes to the front of the addable list and is marked new for that reply only, and E, though
    // level 3, stays off the bar. A channel missing from a reply is removed either way, as B in
    // the last step of the second case and C in the third.
    const Case cases[] = {
        {"before an edit the levels decide",
         {{{"A:3", "B:2", "C:3", "D:1"}, false, "A C", "B D", ""}, {{"B:3", "A:2"}, false, "B", "A", ""}}},
        {"after an edit the user's bar stays and new channels come first",
         {{{"A:3", "B:2", "C:3"}, false, "A C", "B", ""},
          {{"A:3", "B:2", "C:3", "D:2"}, true, "A C", "D B", "D"},
          {{"A:3", "B:2", "C:3", "D:2"}, true, "A C", "D B", ""},
          {{"E:3", "A:3", "C:3", "D:2"}, true, "A C", "E D", "E"}}},
        {"a channel the server drops leaves the bar",
         {{{"A:3", "B:2", "C:3"}, false, "A C", "B", ""}, {{"A:3", "B:2"}, true, "A", "B", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty channel table so earlier cases do not shape its merges.
        ctx().truncate(OVChannelInfo::kEntityName);
        for (const auto& step : c.steps) {
            // The edit flag is set before each save because it decides how that save merges.
            settings().setBool("hadedited", step.edited);
            OVChannelInfo::saveOvChannelInfo(recommend(step.reply), true);
            EXPECT_EQ(idsOf(OVChannelInfo::getOrderedChannedls()), step.bar);
            EXPECT_EQ(idsOf(OVChannelInfo::getUnOrderedChannels()), step.addable);
            std::string marks;
            for (const auto& ch : OVChannelInfo::getRecommendChannels())
                if (ch->isNew())
                    marks += ch->channelId();
            EXPECT_EQ(marks, step.newMarks);
        }
    }
    // The server's fields are refreshed on the kept rows.
    auto a = OVChannelInfo::getChannelInfoByChannelId("A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->tag(), "tA");
    EXPECT_FALSE(OVChannelInfo::getChannelInfoByChannelId(""));
}

TEST_F(ChannelsTest, RecommendedNamesAndInvalidEntries)
{
    settings().setBool("hadedited", false);
    // Channel 41 has no showType and the last entry has no id, so neither is stored; 28's name
    // 搞笑推荐 loses its trailing 推荐, giving 搞笑.
    OVChannelInfoList result = OVChannelInfo::saveOvChannelInfo(json(R"([
        {"channelId": "20", "channelName": "推荐", "showType": "mix", "channelLevel": "3"},
        {"channelId": "28", "channelName": "搞笑推荐", "showType": "picture", "channelLevel": "2"},
        {"channelId": "40", "channelName": "推荐", "showType": "picture", "channelLevel": "2"},
        {"channelId": "41", "channelName": "无类型", "channelLevel": "3"},
        {"channelId": "", "channelName": "无", "showType": "picture"}])"),
                                                                true);
    EXPECT_EQ(idsOf(result), "20 28 40");
    EXPECT_EQ(result[0]->channelName(), "精选");
    EXPECT_EQ(result[1]->channelName(), "搞笑");
    // A name that is only "推荐" is stored empty, and the channel is kept.
    EXPECT_EQ(result[2]->channelName(), "");
    EXPECT_FALSE(OVChannelInfo::getChannelInfoByChannelId("41"));

    // An absent or empty reply changes nothing.
    EXPECT_TRUE(OVChannelInfo::saveOvChannelInfo(base::Value::array(), true).empty());
    EXPECT_TRUE(OVChannelInfo::saveOvChannelInfo(base::Value(), false).empty());
    // The three rows stored above, 20, 28 and 40, are all still there.
    EXPECT_EQ(ctx().count(OVChannelInfo::kEntityName), 3u);
}

TEST_F(ChannelsTest, DisplayFiltersForReviewAndLowEndPhones)
{
    settings().setBool("hadedited", false);
    // The reply's levels put 20, 28 and vr1 on the bar and 21 and vr2 in the addable list.
    OVChannelInfo::saveOvChannelInfo(recommend({"20:3", "28:3", "vr1:3", "21:2", "vr2:2"}), true);
    struct Case {
        bool review;
        const char* machine;
        const char* bar;
        const char* addable;
    };
    // In review, channel 28 is left out. On the iPhone4,1 model the vr channels are left out,
    // except in review, where only 28 is.
    const Case cases[] = {
        {false, "iPhone7,2", "20 28 vr1", "21 vr2"},
        {true, "iPhone7,2", "20 vr1", "21 vr2"},
        {false, "iPhone4,1", "20 28", "21"},
        {true, "iPhone4,1", "20 vr1", "21 vr2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.machine) + (c.review ? " in review" : ""));
        // Review state and device profile are set per case before the lists are read; the same
        // stored rows serve every case.
        state->isRealInReview = c.review;
        useProfile("750x1334", c.machine);
        EXPECT_EQ(idsOf(OVChannelInfo::getOrderedChannedls()), c.bar);
        EXPECT_EQ(idsOf(OVChannelInfo::getUnOrderedChannels()), c.addable);
    }
}

TEST_F(ChannelsTest, MoreChannelsMerge)
{
    auto more = [](const std::vector<std::string>& ids) {
        base::Value list = base::Value::array();
        // An entry with the id "bad" gets an empty name, which drops it from the stored page.
        for (const auto& id : ids)
            list.push_back({{"channelId", id}, {"channelName", id == "bad" ? "" : "更多" + id}, {"pic", "p" + id}});
        return list;
    };
    EXPECT_EQ(idsOf(OVChannelInfo::saveOvChannelInfo(more({"m1", "m2", "bad"}), false)), "m1 m2");
    EXPECT_EQ(idsOf(OVChannelInfo::getMoreChannelsInfo()), "m1 m2");
    // A "more" channel the user put in the bar.
    auto m2 = OVChannelInfo::getChannelInfoByChannelId("m2");
    // isOrder 1 marks m2 as added to the bar, which takes it out of the unordered "more" list.
    m2->setIsOrder(1);
    OrvelDB::save();
    EXPECT_EQ(idsOf(OVChannelInfo::getMoreUnOrderChannelsInfo()), "m1");

    // a later page deletes nothing: m1 (an earlier page's row) stays, m3 counts on after it
    EXPECT_EQ(idsOf(OVChannelInfo::saveOvChannelInfo(more({"m3", "m2"}), false)), "m3 m2");
    EXPECT_EQ(idsOf(OVChannelInfo::getMoreChannelsInfo()), "m1 m3 m2");
    // moreIndex numbers go on past the earlier page: m3 gets 2, the re-sent m2 is listed after it,
    // and m4 later gets 4 though only three rows were stored then.
    EXPECT_EQ(OVChannelInfo::getChannelInfoByChannelId("m3")->moreIndex(), 2);
    EXPECT_EQ(OVChannelInfo::getChannelInfoByChannelId("m2")->isOrder(), 1);
    // The re-sent "more" channel keeps level 1, and its isOrder of 1 survives the merge.
    EXPECT_EQ(OVChannelInfo::getChannelInfoByChannelId("m2")->channelLevel(), 1);
    // a page that leaves out the added m2 keeps it on the bar
    OVChannelInfo::saveOvChannelInfo(more({"m4"}), false);
    ASSERT_TRUE(OVChannelInfo::getChannelInfoByChannelId("m2"));
    EXPECT_EQ(OVChannelInfo::getChannelInfoByChannelId("m2")->isOrder(), 1);
    EXPECT_EQ(idsOf(OVChannelInfo::getMoreUnOrderChannelsInfo()), "m1 m3 m4");
    EXPECT_EQ(OVChannelInfo::getChannelInfoByChannelId("m4")->moreIndex(), 4);
}

TEST_F(ChannelsTest, NewsChannelsSeedMergeAndAddresses)
{
    struct AddressCase {
        const char* address;
        const char* expected;
    };
    // The parameter fromapp=videoios is joined with ? when the address has no query and with &
    // when it has one.
    const AddressCase addresses[] = {{"news/list.html", "news/list.html?fromapp=videoios"},
                                     {"news/list.html?a=1", "news/list.html?a=1&fromapp=videoios"}};
    for (const auto& c : addresses)
        EXPECT_EQ(NewsChannel::getAPI(c.address), c.expected);

    NewsChannel::initNewsChannelInfoOnlyOnce();
    NewsChannelList seeded = NewsChannel::getChannels();
    // The seeded list holds eight channels led by 53001, whose address already carries the
    // parameter; seeding a second time adds none.
    ASSERT_EQ(seeded.size(), 8u);
    EXPECT_EQ(seeded[0]->channelId(), "53001");
    EXPECT_NE(seeded[0]->api().find("fromapp=videoios"), std::string::npos);
    NewsChannel::initNewsChannelInfoOnlyOnce();
    EXPECT_EQ(NewsChannel::getChannels().size(), 8u);

    auto reply = [](const std::vector<std::string>& ids) {
        base::Value list = base::Value::array();
        for (const auto& id : ids) {
            // The entry "bad" gets an empty name and is dropped, and "b" gets no api field.
            base::Value entry = {{"id", id}, {"name", id == "bad" ? "" : "新闻" + id}};
            if (id != "b")
                entry["api"] = "http://n/" + id;
            list.push_back(std::move(entry));
        }
        return list;
    };
    // Before an edit each reply replaces the list.
    settings().setBool("newsChannelHadEdited", false);
    // Before an edit the kept entries are numbered by their position among the kept ones, so b
    // gets 1 although bad stood between.
    EXPECT_EQ(idsOf(NewsChannel::saveChannelsInfo(reply({"a", "bad", "b"}))), "a:0 b:1");
    EXPECT_EQ(idsOf(NewsChannel::getChannels()), "a:0 b:1");
    EXPECT_EQ(NewsChannel::getChannels()[0]->api(), "http://n/a?fromapp=videoios");
    // a channel without an address gets the parameter alone
    EXPECT_EQ(NewsChannel::getChannels()[1]->api(), "?fromapp=videoios");
    EXPECT_EQ(NewsChannel::getChannels()[0]->offline(), "");

    // After an edit the stored order stays and new channels go to the end.
    NewsChannel::getChannels()[1]->setOrderId(7);
    OrvelDB::save();
    settings().setBool("newsChannelHadEdited", true);
    NewsChannel::saveChannelsInfo(reply({"c", "b", "d", "bad"}));
    EXPECT_EQ(idsOf(NewsChannel::getChannels()), "b:7 c:8 d:9");
    EXPECT_TRUE(NewsChannel::isChannelInfoInDB("c"));
    EXPECT_FALSE(NewsChannel::isChannelInfoInDB("a"));
}
