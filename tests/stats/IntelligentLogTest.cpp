// Recommendation-engine records: the keys of each type, sent as JSON or kept while
// offline and sent after the next record that goes out, and the play context's tag.
#include "tests/stats/StatsTest.h"
#include "platform/base/Json.h"

#include <algorithm>

#include "app/foundation/AppBundle.h"
#include "app/model/IntelligentStaticInfo.h"
#include "app/stats/IntelligentLogInfo.h"
#include "platform/base/Settings.h"

using namespace statstest;

namespace {

// The fixture reads what happened to engine records in two places: the requests that reached
// api/submitAction, and the rows that were kept locally.
class IntelligentLogTest : public StatsTest {
protected:
    // The records that reached the engine, as "type json", in arrival order.
    std::vector<std::string> arrived() const
    {
        std::vector<std::string> out;
        // Each arrival is written as its type query parameter, a space, then the raw body. Sorting
        // these strings later therefore groups them by type.
        for (const auto& r : seen(sandbox::Role::Api, "api/submitAction"))
            out.push_back(r.param("type") + " " + r.body);
        return out;
    }

    static std::vector<std::string> keysOf(const base::Value& dic)
    {
        std::vector<std::string> keys;
        // Keys are collected in the order the value gives them. The expectations below compare
        // against ordered lists, so a change in key order fails them.
        for (const auto& [k, v] : dic.items())
            keys.push_back(k);
        return keys;
    }

    static std::vector<std::string> storedRows()
    {
        std::vector<std::string> out;
        // A row whose type text is empty gives a string that starts with a bare space. The offline
        // test relies on this.
        for (const auto& row : IntelligentStaticInfo::findAll())
            out.push_back(row->type() + " " + row->logInfo());
        return out;
    }
};

} // namespace

TEST_F(IntelligentLogTest, EachTypeWithItsKeys)
{
    auto& settings = base::Settings::standard();
    settings.setString("City", "上海市");
    settings.setDouble("longitude", 121.5);
    // With latitude removed, the launch record has to fall back to its empty value.
    settings.remove("latitude");

    auto launch = IntelligentLogInfo::initDataWithLaunch()->getIntelligentLogInfoToDicWithType(0);
    ASSERT_TRUE(launch);
    EXPECT_EQ(keysOf(*launch),
              (std::vector<std::string>{"userId", "deviceId", "dataType", "mos", "screen", "publishid", "net", "gv",
                                        "district", "city", "province", "country", "longitude", "latitude", "date",
                                        "device", "carrierName"}));
    EXPECT_EQ((*launch)["dataType"], "videoapp");
    EXPECT_EQ((*launch)["mos"], "iphone_" + DeviceInfo::GetSystemVersion());
    EXPECT_EQ((*launch)["gv"], AppBundle::shortVersion());
    EXPECT_EQ((*launch)["city"], "上海市");
    // The double 121.5 is written with six decimals, giving "121.500000".
    EXPECT_EQ((*launch)["longitude"], "121.500000");
    // No location setting: empty, not 0 written out.
    EXPECT_EQ((*launch)["latitude"], "");
    // The date is also written with six decimals.
    EXPECT_EQ((*launch)["date"], "1700000000000.000000");

    // Type 2 carries only the identity keys, the data type, the network and the carrier.
    auto change = IntelligentLogInfo::initDataWithChange()->getIntelligentLogInfoToDicWithType(2);
    ASSERT_TRUE(change);
    EXPECT_EQ(keysOf(*change), (std::vector<std::string>{"userId", "deviceId", "dataType", "net", "carrierName"}));
    EXPECT_EQ((*change)["net"], "wifi");

    // A search carries four keys: its network is filled but not sent.
    auto search = IntelligentLogInfo::initDataWithSearchWithKeyword("新闻")->getIntelligentLogInfoToDicWithType(3);
    ASSERT_TRUE(search);
    EXPECT_EQ(keysOf(*search), (std::vector<std::string>{"userId", "deviceId", "dataType", "keyword"}));

    struct Case {
        uint32_t code;
        const char* text;
    } operations[] = {{0, "share"}, {3, "addChannel"}, {6, "play"}, {7, ""}};
    for (const auto& c : operations) {
        auto op = IntelligentLogInfo::initDataWithOperation(c.code, "号", "标题", "video", "yes", "31")
                      ->getIntelligentLogInfoToDicWithType(1);
        ASSERT_TRUE(op);
        EXPECT_EQ(keysOf(*op),
                  (std::vector<std::string>{"userId", "deviceId", "dataType", "operation", "type", "act", "duration",
                                            "keyword", "title"}));
        EXPECT_EQ((*op)["operation"], c.text) << c.code;
        EXPECT_EQ((*op)["duration"], "31");
    }
    // Type 4 yields no dictionary at all.
    EXPECT_FALSE(IntelligentLogInfo::initDataWithChange()->getIntelligentLogInfoToDicWithType(4));
}

// Offline records are kept with their type; the next record that goes out takes them
// along. A row that cannot be read is dropped and does not hold the others back.
TEST_F(IntelligentLogTest, StoredOfflineAndSentWithTheNextOnlineRecord)
{
    setOnline(false);
    IntelligentLogInfo::sendIntelligetnLoginfoForRuradUdadiNetChange();
    IntelligentLogInfo::sendIntelligetnLoginfoForRuradUdadiSearchWithKeyWord("天气");
    IntelligentLogInfo::sendLogWithParamDic(base::Value{{"k", "v"}}, 9);
    // There are three rows in call order: the change record, the search record, and the record
    // sent with type 9.
    auto rows = storedRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].substr(0, 2), "2 ");
    EXPECT_EQ(rows[1].substr(0, 2), "3 ");
    // A type above 3 stores no type text: that row cannot be sent as what it was.
    EXPECT_EQ(rows[2], " {\"k\":\"v\"}");
    IntelligentStaticInfo::saveIntelligentStaticInfoWithLogInfo("{not json", "1");
    IntelligentStaticInfo::saveIntelligentStaticInfoWithLogInfo("[1, 2]", "1");
    IntelligentStaticInfo::saveIntelligentStaticInfoWithLogInfo("{\"old\": \"row\"}", "7");
    IntelligentStaticInfo::saveIntelligentStaticInfoWithLogInfo("", "1");
    // The four saves add only two rows, bringing the count from three to six. One of these saves
    // stores nothing.
    EXPECT_EQ(storedRows().size(), 6u);
    // Nothing goes out while offline, including the stored rows.
    EXPECT_TRUE(server->requests().empty());

    setOnline(true);
    // Sending one online record also sends the stored rows.
    IntelligentLogInfo::sendIntelligetnLoginfoForRuradUdadiOperationWithOperation(1, "", "片名", "video", "yes", "");
    // Four records arrive: the new operation, the stored change and search, and the row saved with
    // type "7", which arrives as launch. The row with no type text and the rows whose text is not
    // a JSON object never arrive.
    ASSERT_TRUE(server->waitForRequests([](const auto& r) { return r.path == "api/submitAction"; }, 4, 10));
    EXPECT_TRUE(waitFor(testsupport::reportsAnswered));
    auto sent = arrived();
    // The rows arrive in no fixed order, so they are sorted before they are checked.
    std::sort(sent.begin(), sent.end());
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].substr(0, 7), "change ");
    EXPECT_EQ(sent[1].substr(0, 7), "launch ");
    EXPECT_EQ(base::parseJson(sent[1].substr(7)), (base::Value{{"old", "row"}}));
    EXPECT_EQ(sent[2].substr(0, 10), "operation ");
    EXPECT_EQ(sent[3].substr(0, 7), "search ");
    auto change = base::parseJson(sent[0].substr(7));
    ASSERT_TRUE(change);
    // The stored change record keeps the network it had when stored, not the network at the moment
    // it is sent.
    EXPECT_EQ((*change)["net"], "offline");
    // Every row is gone afterwards, including the ones that never arrived.
    EXPECT_TRUE(storedRows().empty());

    // Nothing stored: an online record goes alone.
    IntelligentLogInfo::sendIntelligetnLoginfoForRuradUdadiSearchWithKeyWord("x");
    EXPECT_TRUE(server->waitForRequests([](const auto& r) { return r.path == "api/submitAction"; }, 5, 10));
    EXPECT_TRUE(waitFor(testsupport::reportsAnswered));
    // One more arrival, since no stored rows came along with it.
    EXPECT_EQ(arrived().size(), 5u);
}

TEST_F(IntelligentLogTest, RecommendationTagOfThePlayContext)
{
    struct Case {
        const char* memberType;
        bool isEmpty;
        const char* tag;
    } cases[] = {
        {"focus", false, "focus"},    {"cmpptopic", false, "cmpptopic"}, {"lianbo", false, "lianbo"},
        {"vrlive", false, "vrlive"},  {"live", false, "live"},           {"liveroom", false, "liveRoom"},
        {"liveRoom", false, "video"}, {"vrvideo", false, "vrvideo"},     {"video", false, "video"},
        {"", false, "video"},         {"lianbo", true, "video"},
    };
    for (const auto& c : cases) {
        IntelligentLogInfo::setPlayItemInfoIntelTag(c.memberType, c.isEmpty);
        EXPECT_EQ(play->IntelTag, c.tag) << c.memberType << c.isEmpty;
    }
}
