// The play record filled from each kind of played item, and what a play record does
// besides its line: push-tag counting and the play-time total.
#include "tests/stats/StatsTest.h"
#include "platform/base/Json.h"

#include "app/model/FMResourceInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVHomeWeMediaBodyInfo.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVVideoInfo.h"
#include "app/model/PushTag.h"
#include "app/stats/VideoLogInfo.h"

using namespace statstest;

namespace {

// Each call creates a separate new entity of T in the store's context, so the setters used by one
// case never change the item of another case.
template <class T> std::shared_ptr<T> row()
{
    return OrvelDB::context().create<T>(T::kEntityName);
}

class PlayRecordTest : public StatsTest {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, because it creates `state` and `play`, which the lines
        // below write to.
        StatsTest::SetUp();
        // E1 and L1 are distinct so every expectation shows which source filled the editor
        // channel. A diffPlayTime of 2500 becomes ynwait 2.5. BN is 2 for on-demand rows
        // (stuckCount) and 3 for rows built from live channel objects (liveStuckCount).
        state->echannelId = "E1";
        state->diffPlayTime = 2500;
        play->logChannelId = "L1";
        play->liveTitle = "晚间新闻";
        play->stuckCount = 2;
        play->liveStuckCount = 3;
    }

    // The duration is set only when one is given. The cp and we fields are read back only by
    // TitlesProvidersAndSelfMedia.
    std::shared_ptr<OVVideoInfo> details(const std::string& memberType, const std::string& path,
                                         std::optional<double> duration, const std::string& topicId = "")
    {
        auto v = row<OVVideoInfo>();
        v->setGuid("g-details");
        v->setItemId("10");
        v->setMemberType(memberType);
        v->setSearchPath(path);
        v->setTopicId(topicId);
        v->setCpName("cp");
        v->setWe_id("w1");
        v->setWe_name("号");
        if (duration)
            v->setDuration(*duration);
        return v;
    }

    // Feed items hold their duration as text; the liveroom case passes "" to leave it empty.
    std::shared_ptr<OVHomeInfo> feed(const std::string& memberType, const std::string& path,
                                     const std::string& duration)
    {
        auto h = row<OVHomeInfo>();
        h->setMeb_guid("g-feed");
        h->setItemId("20");
        h->setInfoId("i-feed");
        h->setMemberType(memberType);
        h->setMeb_searchPath(path);
        h->setMeb_duration(duration);
        return h;
    }
};

// What a record shows of a filled play: "vid chid ptype vtype pdur tag echid op vlen bn".
std::string summary(const VideoLogInfo& i)
{
    // pdur always has two decimals, e.g. a playTime of 700 gives "700.00". Empty fields leave two
    // spaces in a row in the expected strings.
    char pdur[32];
    std::snprintf(pdur, sizeof pdur, "%.2f", i.playTime);
    // The channel passes through GetVideoChannelID, so a stored "12766_100-200" shows as
    // "12766_100_200".
    return i.ID + " " + LogStatistics::GetVideoChannelID(i.channel) + " " + i.playType + " " + i.lengthType + " " + pdur
        + " " + i.tag + " " + i.editorChannelID + " " + i.downloadPlay + " " + i.vlength + " " + i.BN;
}

} // namespace

TEST_F(PlayRecordTest, FilledFromEachKindOfItem)
{
    auto live = row<OVLiveChannelInfo>();
    live->setTitle("CCTV-1");
    auto liveNoTitle = row<OVLiveChannelInfo>();
    liveNoTitle->setCName("c1");
    auto body = row<OVHomeWeMediaBodyInfo>();
    body->setMeb_guid("g-body");
    body->setMeb_searchPath("1-2");
    body->setMeb_duration("90");
    body->setMemberType("lianbo");
    auto history = row<OVSccVideoInfo>();
    history->setGuid("g-row");
    history->setSearchPath("3-4");
    history->setMemberType("lianbo");
    history->setWeMediaId("w9");
    auto audio = row<FMResourceInfo>();
    audio->setSource_id("f1");
    audio->setDuration("1800");

    struct Case {
        const char* name;
        LogItem item;
        bool audioMode;
        float progress;
        // A live item leaves the channel, vtype and vlen empty. For example, "CCTV-1  lv  700.00
        // L1 no  3" is the id, then an empty channel, then lv, then an empty vtype, and so on.
        std::string expected;
    };
    // The expected pdur is the progress clipped to the item's duration when the item has one:
    // progress 700 with duration 600 gives 600.00, and the history row, which has no duration,
    // keeps 700.00. vtype is s up to 300 s and l above it (300 gives s, 301 and 301.5 give l).
    // Rows tagged relate and rows from live channel objects carry L1; the other rows carry E1.
    // Feed liveroom and vrlive rows use the info id; other feed rows use meb_guid.
    const Case cases[] = {
        {"live channel", live, false, 700, "CCTV-1  lv  700.00  L1 no  3"},
        {"live channel, audio, no title", liveNoTitle, true, 700, "c1  la  700.00  L1 no  3"},
        {"video details, lianbo, related", details("lianbo", "100-200", 600), false, 700,
         "g-details 12766_100_200 rv l 600.00 relate L1 no 600 2"},
        {"video details, audio mode, 300 s", details("video", "7", 300), true, 20,
         "g-details 7 ra s 20.00 relate L1 no 300 2"},
        {"video details, 301 s, topic", details("video", "", 301.5, "t1"), false, 20,
         "g-details  rv l 20.00 topic E1 no 301.5 2"},
        {"video details, VR", details("vrvideo", "8", 60), false, 20, "g-details 8 rv s 20.00  E1 no 60 2"},
        {"feed item, liveroom", feed("liveroom", "5", ""), false, 700, "i-feed 5 lv  700.00 topic E1 no  2"},
        {"feed item, vrlive", feed("vrlive", "5", "600"), false, 700, "i-feed 5 lv  700.00  E1 no 600 2"},
        {"feed item, focus, audio mode", feed("focus", "5-6", "120"), true, 700,
         "g-feed 12767_5_6 rv s 120.00 topic E1 no 120 2"},
        {"feed item, video", feed("video", "5", "301"), false, 700, "g-feed 5 rv l 301.00  E1 no 301 2"},
        {"feed item, cmpptopic, empty path", feed("cmpptopic", "", "30"), false, 10,
         "g-feed  rv s 10.00 topic E1 no 30 2"},
        {"self-media video, unmarked", body, false, 700, "g-body 1_2 rv s 90.00 relate L1 no 90 2"},
        {"history row, no duration", history, false, 700, "g-row 3_4 rv s 700.00  E1 yes  2"},
        {"dictionary", base::Value{{"videoId", "d1"}, {"title", "直播"}}, false, 700, "d1  lv  700.00  E1 no  3"},
        {"audio programme", audio, false, 700, "f1  fm  700.00 tab7 E1 no 1800 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Audio mode turns lv into la and rv into ra for live channels and video details, but the
        // focus feed item in audio mode still expects rv.
        play->isAudioMode = c.audioMode;
        VideoLogInfo info;
        info.initData();
        // The arguments after the progress are two flags: the first sets firstPage and the second
        // sets downloadPlay, as the next test shows. "tab7" appears only as the audio programme's
        // tag, although the history row still gets op yes with both flags false.
        info.setLogInfo(c.item, c.progress, false, false, "tab7");
        EXPECT_EQ(summary(info), c.expected);
        // The wait is already measured in state->diffPlayTime (2500), so every case reports 2.5.
        EXPECT_DOUBLE_EQ(info.ynwait, 2.5);
    }
}

TEST_F(PlayRecordTest, TitlesProvidersAndSelfMedia)
{
    VideoLogInfo info;
    info.initData();
    auto v = details("video", "1", 10);
    v->setName("名");
    // The first flag is true here, which is why firstPage becomes "yes".
    info.setLogInfo(v, 5, true, false, "");
    EXPECT_EQ(info.intelName, "名");
    // The details item's name goes to intelName, and name stays empty.
    EXPECT_EQ(info.name, "");
    EXPECT_EQ(info.SP, "cp");
    EXPECT_EQ(info.weMediaId + "/" + info.weMediaName, "w1/号");
    EXPECT_EQ(info.VID + "/" + info.VGUID, "10/g-details");
    EXPECT_EQ(info.firstPage, "yes");

    info.initData();
    // The live channel has no title, so name comes from play->liveTitle. The second flag alone
    // makes downloadPlay "yes".
    info.setLogInfo(row<OVLiveChannelInfo>(), 5, false, true, "");
    EXPECT_EQ(info.name, "晚间新闻");
    EXPECT_EQ(info.downloadPlay, "yes");

    // A wait not measured yet is measured now, from the start of waiting.
    state->diffPlayTime = 0;
    // startPlayTime is in milliseconds (clock seconds × 1000), so 1500 ms before now gives an
    // ynwait of 1.5.
    state->startPlayTime = clock->now() * 1000 - 1500;
    info.initData();
    info.setLogInfo(v, 5, false, false, "");
    EXPECT_DOUBLE_EQ(info.ynwait, 1.5);
}

// The push-tag counters as "type channel times", in store order.
static std::vector<std::string> counters()
{
    std::vector<std::string> out;
    // times is text in the store, so it joins the string directly.
    for (const auto& row : store::castAll<PushTag>(OrvelDB::context().findAll(PushTag::kEntityName)))
        out.push_back(row->type() + " " + row->searchPath() + " " + row->times());
    return out;
}

// On-demand plays are counted for the push tags under their channel, as coming from the
// opening push when their id matches; the push item id is used up.
TEST_F(PlayRecordTest, PushTagCounting)
{
    // An empty expected means no row is counted. idAfter is state->pushTagID after the send.
    struct Case {
        const char* name;
        const char* playType;
        const char* channel;
        const char* pushId;
        const char* expected; // "" when nothing is counted
        const char* idAfter;
    } cases[] = {
        {"by short id", "rv", "100-200", "10", "PSP 100_200 1", ""},
        {"by guid", "ra", "100-200", "c007a299-6342-564a-af71-d1366f519d7b", "PSP 100_200 1", ""},
        {"another push", "rv", "100-200", "99", "SP 100_200 1", ""},
        {"no push", "rv", "100-200", "", "SP 100_200 1", ""},
        {"empty channel", "rv", "", "10", "", ""},
        {"live", "lv", "100-200", "10", "", "10"},
        {"audio programme", "fm", "", "10", "", "10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both counter kinds are emptied so that each case sees only its own row.
        PushTag::deleteAllLogModel("SP");
        PushTag::deleteAllLogModel("PSP");
        state->pushTagID = c.pushId;
        auto info = std::make_shared<VideoLogInfo>();
        info->initData();
        info->ID = "x";
        info->VID = "10";
        info->VGUID = "c007a299-6342-564a-af71-d1366f519d7b";
        info->playType = c.playType;
        info->channel = c.channel;
        LogStatistics::sendLogWithVideoInfo(info);
        EXPECT_EQ(counters(), *c.expected ? std::vector<std::string>{c.expected} : std::vector<std::string>{});
        EXPECT_EQ(state->pushTagID, c.idAfter);
    }

    // A marked path (a "lianbo" item whose path holds "_" and the id) asks for the
    // video's details and counts the video's own channel.
    PushTag::deleteAllLogModel("SP");
    // The canned api/videoGuid answer supplies the searchPath "3-17", so the count lands under
    // 3_17 rather than under the play's own channel.
    server->setFault(
        sandbox::rolePath(sandbox::Role::Api, "api/videoGuid"),
        sandbox::Fault{.body = R"({"guid": "c007a299-6342-564a-af71-d1366f519d7b", "searchPath": "3-17"})"});
    // "100" is the id inside the marked path "12766_100-200", so this play counts as coming from
    // the push.
    state->pushTagID = "100";
    auto info = std::make_shared<VideoLogInfo>();
    info->initData();
    info->ID = "x";
    info->VGUID = "c007a299-6342-564a-af71-d1366f519d7b";
    info->playType = "rv";
    info->channel = "12766_100-200";
    LogStatistics::sendLogWithVideoInfo(info);
    // The push id is cleared right away, while the counter is written only after the answer
    // arrives, hence the polling on the next line.
    EXPECT_EQ(state->pushTagID, "");
    EXPECT_TRUE(waitFor([&] { return !counters().empty(); }));
    EXPECT_EQ(counters(), std::vector<std::string>{"PSP 3_17 1"});
}

// Only records with an id are sent; every play, live and audio too, adds to the total;
// only on-demand plays are counted on the play-count service.
TEST_F(PlayRecordTest, PlayTimeTotalAndPlayCount)
{
    LogStatistics::initLaunchApp();
    struct Case {
        const char* id;
        const char* playType;
        float playTime;
    } cases[] = {{"", "rv", 100}, {"a", "lv", 10}, {"b", "la", 1}, {"c", "rv", 5}, {"d", "fm", 0.5}};
    for (const auto& c : cases) {
        auto info = std::make_shared<VideoLogInfo>();
        info->initData();
        info->ID = info->VGUID = c.id;
        info->playType = c.playType;
        info->playTime = c.playTime;
        LogStatistics::sendLogWithVideoInfo(info);
    }
    // The id-less play (100) is left out of the total: 10 + 1 + 5 + 0.5 = 16.5, so live and audio
    // plays do add to it.
    EXPECT_FLOAT_EQ(LogStatistics::GetPlayTotalTime(), 16.5);
    // Four records have an id, so four stat requests are expected. The play-count requests are
    // awaited before their keys are read.
    waitAnswered(sandbox::Role::Stat, "appsta.js", 4);
    waitAnswered(sandbox::Role::PlayCount, "accumulator_ext.php", 2);
    EXPECT_EQ(seen(sandbox::Role::Stat, "appsta.js").size(), 4u);
    std::vector<std::string> keys;
    for (const auto& r : seen(sandbox::Role::PlayCount, "accumulator_ext.php"))
        keys.push_back(r.param("key"));
    // The requests arrive in no fixed order, so the keys are sorted first. Only "c" (rv) and "d"
    // (fm) are expected; the lv and la plays send no count.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"c", "d"}));
}
