/*
 * Tests JsonMapper, which binds JSON keys to struct fields through a chain of typed calls, and
 * JsonModel, which builds models from dictionaries and arrays and turns them back into JSON. Each
 * test struct keeps one static mapper built on first use, and Bill's schedule maps a list of
 * nested Programme models.
 */
#include <gtest/gtest.h>

#include "app/model/JsonMapper.h"
#include "platform/base/Json.h"
#include "tests/model/ModelTest.h"

namespace {

struct Programme {
    std::string programTitle;
    std::string startTime;
    int64_t order = 0;
    double rating = 0;
    bool live = false;

    static const JsonMapper<Programme>& jsonMapper()
    {
        // programTitle is bounded at 6 bytes; startTime takes the default bound.
        static const auto mapper = JsonMapper<Programme>()
                                       .text("programTitle", &Programme::programTitle, 6)
                                       .text("startTime", &Programme::startTime)
                                       .integer("order", &Programme::order)
                                       .number("rating", &Programme::rating)
                                       .boolean("live", &Programme::live);
        return mapper;
    }
};

struct Bill {
    std::string channelId;
    std::vector<std::shared_ptr<Programme>> schedule;

    static const JsonMapper<Bill>& jsonMapper()
    {
        static const auto mapper =
            JsonMapper<Bill>().text("channelId", &Bill::channelId).models("schedule", &Bill::schedule);
        return mapper;
    }
};

} // namespace

TEST(JsonMapperTest, ModelsFromDictionariesAndBack)
{
    // Each value is converted to its field's type: 12 becomes "12", "3" becomes 3, 1 becomes true
    // and "2.5" becomes 2.5. null and a list fall back to empty and zero, unknown keys are
    // ignored, and the entry that is not a dictionary is dropped from the schedule.
    auto bill = JsonModel::modelWithDictionary<Bill>(json(R"({"channelId": 12, "extra": true, "schedule": [
        {"programTitle": "新闻", "startTime": "2023-11-15 08:00:00", "order": "3", "rating": 4.5, "live": 1},
        "not a programme",
        {"programTitle": null, "order": [1], "rating": "2.5"}]})"));
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->channelId, "12");
    ASSERT_EQ(bill->schedule.size(), 2u);
    EXPECT_EQ(bill->schedule[0]->order, 3);
    EXPECT_DOUBLE_EQ(bill->schedule[0]->rating, 4.5);
    EXPECT_TRUE(bill->schedule[0]->live);
    EXPECT_EQ(bill->schedule[1]->programTitle, "");
    EXPECT_EQ(bill->schedule[1]->order, 0);
    EXPECT_DOUBLE_EQ(bill->schedule[1]->rating, 2.5);

    base::Value back = JsonModel::toJSON(*bill);
    auto again = JsonModel::modelWithDictionary<Bill>(back);
    ASSERT_TRUE(again);
    // A model rebuilt from its own JSON gives the same JSON again.
    EXPECT_EQ(JsonModel::toJSON(*again), back);
    EXPECT_EQ(back["schedule"][0]["programTitle"], "新闻");

    // A single model needs a dictionary and a list needs an array, and elements that are not
    // dictionaries are skipped.
    EXPECT_FALSE(JsonModel::modelWithDictionary<Bill>(json("[]")));
    EXPECT_EQ(JsonModel::modelsWithArray<Programme>(json(R"([{"order": 1}, 2, {"order": 2}])")).size(), 2u);
    EXPECT_TRUE(JsonModel::modelsWithArray<Programme>(json(R"({"order": 1})")).empty());
}

// Texts keep at most their bound (the larger one unless a title's is given), cut between characters.
TEST(JsonMapperTest, TextsAreCutAtTheirBound)
{
    const std::string han = "\xE4\xB8\xAD";
    const std::string longest(base::limits::kMaxTextBytes, 's');
    struct Case {
        std::string title, start;
        std::string keptTitle, keptStart;
    };
    // With a 6-byte bound, abcdef fits and abcdefg loses its g. abc plus the three bytes of han is
    // 6 bytes and stays whole. abcd plus them is 7 bytes, and the cut drops all three bytes rather
    // than part of them. startTime keeps up to kMaxTextBytes.
    const Case cases[] = {
        {"abcdef", longest, "abcdef", longest},
        {"abcdefg", longest + "s", "abcdef", longest},
        {"abc" + han, "", "abc" + han, ""},
        {"abcd" + han, "", "abcd", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Programme p;
        Programme::jsonMapper().fill(p, base::Value{{"programTitle", c.title}, {"startTime", c.start}});
        EXPECT_EQ(p.programTitle, c.keptTitle);
        EXPECT_EQ(p.startTime, c.keptStart);
    }
}
