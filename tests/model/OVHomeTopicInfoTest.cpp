/*
 * Tests how home topic rows are saved and paged. saveTopicInfo takes a reply array, a refresh
 * kind, a channel, a show type and a header flag, and the tests trace which item ids come back and
 * which stay stored in the channel's header and body lists. Kind 0 loads a first page, 1 replaces
 * the body and 2 appends to it. Other tests check title line counts chosen by show type, topic
 * detail parsing, and a sub-topic order that puts numbers first and does not depend on the reply's
 * order.
 */
#include <gtest/gtest.h>

#include "app/model/OVHomeTopicInfo.h"
#include "platform/base/Json.h"
#include "app/model/OVTopicDetailInfo.h"
#include "tests/model/ModelTest.h"

namespace {

// Dereferences the parse result without a check, so every text passed here must be valid JSON.
base::Value json(const std::string& text)
{
    return *base::parseJson(text);
}

using OVHomeTopicInfoTest = ModelTest;

// Flattens rows to their itemIds in returned order, so a whole list compares in one EXPECT_EQ.
std::vector<std::string> itemIds(const OVHomeTopicInfoList& rows)
{
    std::vector<std::string> ids;
    for (const auto& r : rows)
        ids.push_back(r->itemId());
    return ids;
}

// Builds a reply array of valid focus items, one per id, each titled after its id so none is
// dropped for an empty title. For {"1", "h"} the first object gets no leading comma and the second
// gets one.
std::string topics(std::initializer_list<const char*> ids)
{
    std::string list;
    for (const char* id : ids)
        list += std::string(list.empty() ? "" : ",") + R"({"itemId": ")" + id + R"(", "title": "专题)" + id
            + R"(", "memberType": "focus", "showType": "standard"})";
    return "[" + list + "]";
}

} // namespace

// The refresh kind is the second argument and the header flag the last; the steps share one store
// and build on each other.
TEST_F(OVHomeTopicInfoTest, PagesByRefreshKind)
{
    // Of six entries only 1 and 4 survive: the second "1" repeats an id, "2" has an empty title,
    // "3" is an article, the empty id is skipped, and the number 4 becomes the text "4".
    auto first = OVHomeTopicInfo::saveTopicInfo(json(R"([
        {"itemId": "1", "title": "一", "memberType": "focus"},
        {"itemId": "1", "title": "重复", "memberType": "focus"},
        {"itemId": "2", "title": "", "memberType": "focus"},
        {"itemId": "3", "title": "三", "memberType": "article"},
        {"itemId": "", "title": "无id", "memberType": "focus"},
        {"itemId": 4, "title": "四", "memberType": "lianbo", "we_name": "号"}])"),
                                                0, "c1", "focus", false);
    EXPECT_EQ(itemIds(first), (std::vector<std::string>{"1", "4"}));
    // Order follows the reply, so the lianbo item is second and keeps its we_name.
    EXPECT_EQ(first[1]->we_name(), "号");
    // The entity holds exactly the two kept rows.
    EXPECT_EQ(ctx().count(OVHomeTopicInfo::kEntityName), 2u); // dropped items leave no row

    // The same item as a header row is stored again: the part is part of the identity.
    auto header = OVHomeTopicInfo::saveTopicInfo(json(topics({"1", "h"})), 0, "c1", "focus", true);
    EXPECT_EQ(itemIds(header), (std::vector<std::string>{"1", "h"}));

    advance(1);
    // Kind 2 appends to the stored body 1, 4: the repeated 4 is not added twice, so the result is
    // 1, 4, 5, 6. The header's "1" is a separate row and does not block it.
    auto more = OVHomeTopicInfo::saveTopicInfo(json(topics({"4", "5", "6"})), 2, "c1", "focus", false);
    EXPECT_EQ(itemIds(more), (std::vector<std::string>{"1", "4", "5", "6"}));
    // After reopen() the stored body must read back in the same order the append returned.
    reopen();
    EXPECT_EQ(itemIds(OVHomeTopicInfo::getBodyListWithChannelId("c1", "focus")),
              (std::vector<std::string>{"1", "4", "5", "6"}));

    // A pull-down replaces the body and leaves the header.
    auto refreshed = OVHomeTopicInfo::saveTopicInfo(json(topics({"9"})), 1, "c1", "focus", false);
    // Kind 1 returns only the new page, not the rows kept elsewhere.
    EXPECT_EQ(itemIds(refreshed), std::vector<std::string>{"9"});
    EXPECT_EQ(itemIds(OVHomeTopicInfo::getBodyListWithChannelId("c1", "focus")), std::vector<std::string>{"9"});
    // The header rows saved with the flag set survive the body's replacement.
    EXPECT_EQ(itemIds(OVHomeTopicInfo::getHeaderListWithChannelId("c1", "focus")),
              (std::vector<std::string>{"1", "h"}));

    // More of an empty part gives just the new rows; an empty first page clears the part.
    EXPECT_EQ(itemIds(OVHomeTopicInfo::saveTopicInfo(json(topics({"x"})), 2, "c2", "focus", false)),
              std::vector<std::string>{"x"});
    EXPECT_TRUE(OVHomeTopicInfo::saveTopicInfo(json("[]"), 0, "c1", "focus", false).empty());
    EXPECT_TRUE(OVHomeTopicInfo::getBodyListWithChannelId("c1", "focus").empty());
    // An empty channel id yields no rows even for a valid item.
    EXPECT_TRUE(OVHomeTopicInfo::saveTopicInfo(json(topics({"y"})), 0, "", "focus", false).empty());
}

// Line counts depend on the title width that the show type picks: column and mix put the title
// beside the picture, and picture and lianbo lay it across the row.
TEST_F(OVHomeTopicInfoTest, TitleLineCountByShowType)
{
    struct Case {
        const char* channelShowType;
        double width;
    };
    const Case cases[] = {
        {"column", titlelines::besidePicture()},
        {"mix", titlelines::besidePicture()}, // the items are "standard"
        {"picture", titlelines::acrossTheRow()},
        {"lianbo", titlelines::acrossTheRow()},
    };
    const int characters = 40;
    // This assert makes 40 characters wrap differently at the two widths, so choosing the wrong
    // width fails the check instead of matching by chance.
    ASSERT_NE(titlelines::count(characters, titlelines::besidePicture()),
              titlelines::count(characters, titlelines::acrossTheRow()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channelShowType);
        base::Value items = json(topics({"1"}));
        items[0]["title"] = titlelines::wideTitle(characters);
        // The show type is also used as the channel id, so each case writes to its own channel.
        auto rows = OVHomeTopicInfo::saveTopicInfo(items, 0, c.channelShowType, c.channelShowType, false);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]->lines(), titlelines::count(characters, c.width));
    }
}

TEST_F(OVHomeTopicInfoTest, TopicDetails)
{
    // The sub-topic with an empty detailList is dropped. s2's four details yield two rows, and
    // only the first of them is a channel video.
    auto topic = OVTopicDetailInfo::saveTopicDetailInfo(json(R"({
        "topicShareURL": "http://127.0.0.1/share/t1", "title": "专题", "desc": "说明", "extendData": [{"k": 1}],
        "subTopicList": [
          {"subId": "s10", "subTitle": "十", "orderCount": "10",
           "detailList": [{"memberItem": {"guid": "g10", "title": "v10"}, "thumbImageUrl": "http://127.0.0.1/t10.jpg"}]},
          {"subId": "s2", "subTitle": "二", "orderCount": "2",
           "detailList": [{"memberItem": {"guid": "g2a", "title": "v2a"}, "thumbImageUrl": "http://127.0.0.1/t2.jpg"},
                          {"memberItem": {}}, {"thumbImageUrl": "x"},
                          {"memberItem": {"guid": "g2b", "title": "v2b"}}]},
          {"subId": "s9", "orderCount": "9", "detailList": [{"memberItem": {"guid": "g9", "title": "v9"}}]},
          {"subId": "empty", "orderCount": "1", "detailList": []}]})"),
                                                        "lianbo", "t1");
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->title, "专题");
    EXPECT_EQ(topic->extendData, json(R"([{"k": 1}])"));
    // Three remain because "empty" carries no details.
    ASSERT_EQ(topic->subTopicList.size(), 3u);
    // Sort positions are numbers: 2, 9, 10.
    EXPECT_EQ(topic->subTopicList[0]->subId, "s2");
    EXPECT_EQ(topic->subTopicList[1]->subId, "s9");
    EXPECT_EQ(topic->subTopicList[2]->subId, "s10");
    const auto& lead = topic->subTopicList[0]->detailList;
    ASSERT_EQ(lead.size(), 2u);
    EXPECT_TRUE(lead[0]->isChannelVideo());
    EXPECT_FALSE(lead[1]->isChannelVideo());
    EXPECT_EQ(lead[0]->guid(), "g2a");
    // The detail row takes image from thumbImageUrl, and takes the share URL, topic type and topic
    // id from the topic and the call's arguments.
    EXPECT_EQ(lead[0]->thumbImageUrl(), "http://127.0.0.1/t2.jpg");
    EXPECT_EQ(lead[0]->image(), "http://127.0.0.1/t2.jpg");
    EXPECT_EQ(lead[0]->topicShareURL(), "http://127.0.0.1/share/t1");
    EXPECT_EQ(lead[0]->topicType(), "lianbo");
    EXPECT_EQ(lead[0]->topicId(), "t1");

    // Sub-topics that all lack videos drop the topic; no sub-topic list keeps it bare.
    EXPECT_FALSE(OVTopicDetailInfo::saveTopicDetailInfo(
        json(R"({"title": "x", "subTopicList": [{"subId": "a", "detailList": [{"memberItem": {}}]}]})"), "focus", "t"));
    auto bare = OVTopicDetailInfo::saveTopicDetailInfo(json(R"({"title": "x"})"), "focus", "t");
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->subTopicList.empty());
    // A reply that is an array rather than an object gives no topic.
    EXPECT_FALSE(OVTopicDetailInfo::saveTopicDetailInfo(json("[]"), "focus", "t"));
}

TEST_F(OVHomeTopicInfoTest, MixedSortPositionsGiveOneOrderWhateverTheReplyOrder)
{
    // Numbers by value first, then the other positions as text.
    const std::vector<std::string> positions = {"10", "5a", "9", "", "b", "2", "05", "x1", "9b"};
    // 2, 05, 9 and 10 sort by value (05 counts as 5), then the empty string and the remaining
    // positions follow in text order.
    const std::vector<std::string> expected = {"2", "05", "9", "10", "", "5a", "9b", "b", "x1"};
    // Each shift rotates the reply so the sort is checked from every starting order; any result
    // that depends on input order would differ between shifts.
    for (size_t shift = 0; shift < positions.size(); ++shift) {
        base::Value list = base::Value::array();
        for (size_t i = 0; i < positions.size(); ++i) {
            const std::string& p = positions[(i + shift) % positions.size()];
            // Each sub-topic gets one video with a guid, so none is dropped for lacking videos.
            base::Value video = {{"memberItem", {{"guid", "g" + p}, {"title", "v" + p}}}};
            list.push_back({{"subId", p}, {"orderCount", p}, {"detailList", base::Value::array()}});
            list.back()["detailList"].push_back(std::move(video));
        }
        base::Value reply = {{"title", "专题"}, {"subTopicList", std::move(list)}};
        auto topic = OVTopicDetailInfo::saveTopicDetailInfo(reply, "lianbo", "t1");
        ASSERT_TRUE(topic);
        std::vector<std::string> order;
        for (const auto& sub : topic->subTopicList)
            order.push_back(sub->orderCount);
        EXPECT_EQ(order, expected) << "reply rotated by " << shift;
    }
}
