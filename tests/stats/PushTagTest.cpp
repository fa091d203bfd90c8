// Push tags: plays counted per channel and type, and the tags named after the channel
// counted most recently at least the configured number of times.
#include "tests/stats/StatsTest.h"
#include "platform/base/Json.h"

#include "app/api/iPhoneConfigure.h"
#include "app/model/PushTag.h"
#include "app/stats/PushVideoTag.h"

using namespace statstest;

namespace {

class PushTagTest : public StatsTest {
protected:
    void TearDown() override
    {
        iPhoneConfigure::shareInstance()->setConfigureData(base::Value::array());
        StatsTest::TearDown();
    }

    static void thresholds(const char* sp, const char* psp)
    {
        iPhoneConfigure::shareInstance()->setConfigureData(base::Value::array(
            {{{"name", "pushTagSPNo"}, {"funCode", sp}}, {{"name", "pushTagPSPNo"}, {"funCode", psp}}}));
    }

    void plays(const std::string& path, int count, bool isPush = false)
    {
        for (int i = 0; i < count; ++i) {
            advance(1);
            PushVideoTag::setVideoTag(path, isPush);
        }
    }
};

} // namespace

TEST_F(PushTagTest, ChannelIdOfAPath)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"100", ""},
        {"100_200", "100_200"},
        {"100-200", "100_200"},
        {"1-2-3-4", "2_3_4"},
        {"1_2_3", "2_3"},
        {"1-2-3_4", "2_3_4"},
        {"1-2--4", "2_4"},
        {"1-2-", "2"},
        {"12766_100-200", "12766_100_200"},
    };
    for (const auto& [path, id] : cases)
        EXPECT_EQ(PushVideoTag::getChannelID(path), id) << path;
}

TEST_F(PushTagTest, CountedPerChannelAndType)
{
    plays("1-5-7", 2);
    const double counted = clock->now();
    plays("1-5-7", 1, true);
    plays("100", 3); // no channel id: not counted
    plays("", 1);
    auto sp = PushTag::getInfoWithSearchPath("5_7", "SP");
    auto psp = PushTag::getInfoWithSearchPath("5_7", "PSP");
    ASSERT_TRUE(sp && psp);
    EXPECT_EQ(sp->times(), "2");
    EXPECT_EQ(psp->times(), "1");
    EXPECT_EQ(sp->recordTime(), counted);
    EXPECT_EQ(OrvelDB::context().count(PushTag::kEntityName), 2u);
    // The counters are saved: a reopened store has them.
    store.reset();
    store::Store::closeDefault();
    store = OrvelDB::open();
    ASSERT_TRUE(store);
    EXPECT_EQ(PushTag::getInfoWithSearchPath("5_7", "SP")->times(), "2");
}

TEST_F(PushTagTest, TagsNameTheMostRecentChannelAtTheThreshold)
{
    EXPECT_EQ(PushVideoTag::getPublishID(), "C:20001");
    EXPECT_EQ(PushVideoTag::getDev(), "D:apple");

    // The default threshold is 5.
    plays("1-10", 4);
    EXPECT_EQ(PushVideoTag::getPushSPTag(), "");
    plays("1-10", 1);
    EXPECT_EQ(PushVideoTag::getPushSPTag(), "SP:1_10");
    plays("1-20", 5);
    plays("1-30", 4);
    EXPECT_EQ(PushVideoTag::getPushSPTag(), "SP:1_20");
    plays("1-10", 1);
    EXPECT_EQ(PushVideoTag::getPushSPTag(), "SP:1_10");
    // Plays from the opening push count apart.
    EXPECT_EQ(PushVideoTag::getPushPSPTag(), "");
    plays("1-40", 5, true);
    EXPECT_EQ(PushVideoTag::getPushPSPTag(), "PSP:1_40");
    EXPECT_EQ(PushVideoTag::getPushSPTag(), "SP:1_10");

    // Once registered, the type counts afresh.
    PushVideoTag::cleanSP();
    EXPECT_EQ(PushVideoTag::getPushSPTag(), "");
    EXPECT_EQ(PushVideoTag::getPushPSPTag(), "PSP:1_40");
    PushVideoTag::cleanPSP();
    EXPECT_EQ(PushVideoTag::getPushPSPTag(), "");

    // Configured thresholds; 0 names the most recent channel counted at all.
    thresholds("2", "0");
    plays("1-50", 1);
    plays("1-60", 2);
    plays("1-70", 1, true);
    EXPECT_EQ(PushVideoTag::getPushSPTag(), "SP:1_60");
    EXPECT_EQ(PushVideoTag::getPushPSPTag(), "PSP:1_70");
}
