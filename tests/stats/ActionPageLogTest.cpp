// Numbered action events, the page bookkeeping that makes page records, the audio play
// record and the download record.
#include "tests/stats/StatsTest.h"

#include "app/model/FMResourceInfo.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVVideoInfo.h"
#include "app/stats/OVLogsObject.h"

#include <sstream>

using namespace statstest;

namespace {

// Tests read what is logged back from the local statistics store through taken(), and hold the
// shared logs object so they can set its fields directly.
class ActionPageLogTest : public StatsTest {
protected:
    void SetUp() override
    {
        StatsTest::SetUp();
        state->logObject = nullptr;
        logs = OVLogsObject::shareObject();
        setOnline(false);
    }

    void TearDown() override
    {
        // The audio source set by the audio test captures a local by reference, so it is reset
        // here before that local is gone.
        OVLogsObject::setAudioPlayerSource({});
        StatsTest::TearDown();
    }

    // The sessions stored since the last call (the store is emptied).
    std::vector<std::string> taken()
    {
        std::vector<std::string> out;
        // Every stored row is deleted, but only rows with the method "appsta.js" are returned,
        // each with the leading kTime prefix cut off so expectations need not carry the time.
        for (const auto& row : Statistics::findAll()) {
            if (row->method() == "appsta.js")
                out.push_back(row->session().substr(kTime.size()));
            OrvelDB::context().deleteObject(row);
        }
        // Saving makes the deletions stick, so each call sees only rows stored after the previous
        // call.
        OrvelDB::save();
        return out;
    }

    std::shared_ptr<OVLogsObject> logs;
};

using Records = std::vector<std::string>;

// A play context that plays live or not.
class LivePlayContext : public PlayContext {
public:
    // Reported by playsLive(); the audio test turns it on to take the live branch of the audio
    // record.
    bool live = false;
    bool playsLive() const override { return live; }
};

} // namespace

TEST_F(ActionPageLogTest, ActionEventsByNumber)
{
    // home_ch_1 is the page for events whose table entry names no page of its own; entries such as
    // 1, 4, 7, 9 and 185 carry their own page.
    OVLogsObject::currentPage("home_ch_1");
    struct Case {
        ActionLogEventType event;
        const char* expected; // "" when nothing is sent
    } cases[] = {
        {0, ""},
        {1, "#action#id=home$act=$page=tab"},
        {3, "#action#id=news$act=$page=home_ch_1"},
        {4, "#action#id=sub$act=$page=tab"},
        {7, "#action#id=ch_news_nav$act=$page=news"},
        {9, "#action#id=ch_add$act=$page=home"},
        {10, "#action#id=audio_entry$act=$page=home_ch_1"},
        {29, "#action#id=ch_my_item$act=no$page=home_ch_1"},
        {31, "#action#id=ch_my_item$act=yes$page=home_ch_1"},
        {82, "#action#id=set_mobile_cache$act=cancel$page=home_ch_1"},
        {122, "#action#id=comment_icon$act=$page=home_ch_1"},
        {185, "#action#id=launch$act=$page=launchAD"},
        {186, "#action#id=jump_launch_ad$act=$page=home_ch_1"},
        // Numbers whose id carries a value, and numbers outside the table, send an empty id.
        {16, "#action#id=$act=$page=home_ch_1"},
        {47, "#action#id=$act=$page=home_ch_1"},
        {187, "#action#id=$act=$page=home_ch_1"},
        {200, "#action#id=$act=$page=home_ch_1"},
        {-1, "#action#id=$act=$page=home_ch_1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        OVLogsObject::sendActionLogEventType(c.event);
        // An empty expectation means no row at all, as for event 0.
        EXPECT_EQ(taken(), *c.expected ? Records{c.expected} : Records{});
    }
}

// The whole table, number by number: "id" or "id/act", "-" where the id carries a value.
TEST_F(ActionPageLogTest, EventTableFromOneToTheEnd)
{
    // One entry per event number starting at 1, separated by spaces.
    std::istringstream expected(
        "home live news sub mine ch_news_manager ch_news_nav ch_nav ch_add audio_entry tv_guide "
        "tv_item tv_all wemedia comment_icon - fm_more new_ver/yes new_ver/no ch_news_close "
        "ch_news_item_drag ch_news_item ch_news_edit/yes ch_news_edit/no ch_close ch_edit/yes "
        "ch_edit/no ch_more ch_my_item/no ch_my_item_drag ch_my_item/yes ch_rec_item "
        "live_tv_item live_tab live_tab_drag live_epg live_epg_close sub_login sub_item sub_all "
        "sub_media sub_orvel_all sub_orvel_item sub_rec_more sub_rec_wemedia "
        "sub_rec_wemedia_item - wemedia_sort_new wemedia_sort_hot my_avatar my_login_text "
        "my_history my_cache my_favorite my_sub my_sub_login my_sub_item my_mark - my_setting "
        "feedback feedback_submit qqgroup tab_video tab_audio my_edit/yes my_edit/no "
        "my_edit_finish/yes my_edit_finish/no my_choose/yes my_choose/no my_delete/yes "
        "my_delete/no my_clear/yes my_clear/no cache_start_all/yes cache_start_all/no "
        "cache_pause_all/yes cache_pause_all/no set_mobile_cache/yes set_mobile_cache/no "
        "set_mobile_cache/cancel set_push/yes set_push/no set_cache_clear set_check_ver about "
        "about_welcome logout/yes night/yes night/no login_reg login_wx login_qq login_sina "
        "account_edit account_clear pwd_edit pwd_clear verify_edit verify_clear verify_refresh "
        "pwd_forget login_enter reg_protocol/yes reg_protocol/no reg_protocol_view reg_getsms "
        "reg_finish search_edit search_clear search_cancel search - search_his_clear/yes "
        "search_his_clear/no - - search_wemedia_all video_brief/yes video_brief/no comment_icon "
        "share_wx_quick share_wxf_quick share_sina_quick share_qq_quick wemedia wemedia_sub "
        "play_item_more reply praise comment_retry comment_input cache collect comment_send "
        "mute/yes mute/no play_ad_detail play_ad_click a_v_switch/yes a_v_switch/no "
        "play_pause/yes play_pause/no play_retry play_continue progress_drag full_screen "
        "volume_drag brightness_drag play_gesture_drag def def_item vr_glass/yes vr_glass/no "
        "vr_move/yes vr_move/no back_drag episode detail share_wx share_wxf share_sina share_qq "
        "share_qqzone share_alipay share_copy h5_browser h5_refresh h5_cancel sina_platform "
        "sina_send copy snapshot back search_entry pull_refresh pull_more share wemedia_sub/yes "
        "wemedia_sub/no push/yes push/no h5_more launch jump_launch_ad ");
    std::string entry;
    ActionLogEventType event = 0;
    while (expected >> entry) {
        ++event;
        SCOPED_TRACE(event);
        const auto found = ActionLogEvents::lookup(event);
        // Rebuilds the looked-up entry in the same form as the expected list, using "-" for an
        // empty id.
        const std::string got = std::string(*found.id ? found.id : "-") + (*found.act ? "/" : "") + found.act;
        EXPECT_EQ(got, entry);
    }
    // The loop counts entries, so 186 entries means the table runs from 1 to 186, with 0 and 187
    // falling outside it.
    EXPECT_EQ(event, 186);
    EXPECT_STREQ(ActionLogEvents::lookup(187).id, "");
    EXPECT_STREQ(ActionLogEvents::lookup(0).id, "");
}

TEST_F(ActionPageLogTest, ActionEventsCarryingAValue)
{
    OVLogsObject::currentPage("search");
    // Numeric values are appended to the entry's id prefix after an underscore, negatives
    // included; string values are appended the same way, with '#' written as %23.
    struct Case {
        std::function<void()> call;
        const char* expected;
    } cases[] = {
        {[] { OVLogsObject::sendActionLogEventType(16, int64_t{3}); }, "#action#id=focus_3$act=$page=search"},
        {[] { OVLogsObject::sendActionLogEventType(114, int64_t{0}); }, "#action#id=search_his_0$act=$page=search"},
        {[] { OVLogsObject::sendActionLogEventType(117, int64_t{12}); }, "#action#id=search_rec_12$act=$page=search"},
        {[] { OVLogsObject::sendActionLogEventType(118, int64_t{-2}); },
         "#action#id=search_wemedia_-2$act=$page=search"},
        {[] { OVLogsObject::sendActionLogEventType(47, std::string("c9")); },
         "#action#id=wemedia_cid_c9$act=$page=search"},
        {[] { OVLogsObject::sendActionLogEventType(59, std::string("a#b")); },
         "#action#id=my_h5_a%23b$act=$page=search"},
        // The value variants take no page override and no act from the table.
        {[] { OVLogsObject::sendActionLogEventType(1, int64_t{1}); }, "#action#id=$act=$page=search"},
        {[] { OVLogsObject::sendActionLogEventType(18, std::string("x")); }, "#action#id=$act=$page=search"},
        {[] { OVLogsObject::sendActionLogEventType(0, int64_t{1}); }, ""},
        {[] { OVLogsObject::sendActionLogEventType(0, std::string("x")); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        c.call();
        EXPECT_EQ(taken(), *c.expected ? Records{c.expected} : Records{});
    }
}

// One record per showing of a page, with the page before it as ref and the seconds shown.
TEST_F(ActionPageLogTest, PageRecordsPerShowing)
{
    // Traced: home_ch_1 is shown for 2.5 s and recorded as a channel page with an empty ref. The
    // second leave, with no page shown since, only sets pageType to 1. currentPage renames
    // play_video_v to play_video_h without resetting its timer, so the ad-page record names
    // play_video_h for 2 s, typed other, with the given title and ref home_ch_1.
    OVLogsObject::initPageLogInfoWhenAPPActive();
    OVLogsObject::beginShowPage("home_ch_1");
    advance(2.5);
    OVLogsObject::sendPageLogForChannelPage();
    // Left twice without another page shown: the second only sets the page type.
    OVLogsObject::sendPageLogForVideoPlayerPage();
    EXPECT_EQ(logs->pageType, 1);
    OVLogsObject::beginShowPage("play_video_v");
    advance(1);
    OVLogsObject::currentPage("play_video_h");
    advance(1);
    OVLogsObject::sendPageLogForADPage("广告");
    EXPECT_EQ(logs->pageType, 1);
    // A page shown again right after its own record sends nothing when left.
    OVLogsObject::beginShowPage("play_video_h");
    OVLogsObject::sendPageLogForOtherPage();
    // Even when nothing is recorded, leaving sets pageType to 0.
    EXPECT_EQ(logs->pageType, 0);
    EXPECT_EQ(taken(),
              (Records{
                  "#page#id=home_ch_1$title=$type=ch$ref=$tag=$dur=2.500000",
                  "#page#id=play_video_h$title=广告$type=other$ref=home_ch_1$tag=$dur=2.000000",
              }));
}

// Activation makes the entry kind the next ref and restarts the page timer; no record in
// the background; resigning records the current page with the last page type.
TEST_F(ActionPageLogTest, PagesAcrossActivationsBackgroundAndPushEntries)
{
    // Traced: my is shown for 3 s, then home_ch_2 for 4 s, recorded at resignation as ch because
    // the last record was a channel page.
    OVLogsObject::initPageLogInfoWhenAPPActive();
    OVLogsObject::beginShowPage("my");
    advance(3);
    OVLogsObject::sendPageLogForChannelPage();
    OVLogsObject::beginShowPage("home_ch_2");
    advance(4);
    // Resigning active: recorded as a channel page, the type of the last record.
    OVLogsObject::endPageLogInfoWhenAPPTerminate();
    // In the background, leaving my_sub records nothing but still sets pageType.
    state->isAppRunningInBack = true;
    OVLogsObject::beginShowPage("my_sub");
    OVLogsObject::sendPageLogForVideoPlayerPage();
    EXPECT_EQ(logs->pageType, 1);
    // Back by a push message, a minute later: the same page counts again from activation.
    advance(60);
    // Entry kind 1 becomes the ref "push" and is reset to 0 by activation; my_sub is timed from
    // activation, 5 s, not from before the 60 s away.
    logs->refPageIDType = 1;
    state->isAppRunningInBack = false;
    OVLogsObject::initPageLogInfoWhenAPPActive();
    EXPECT_EQ(logs->refPageIDType, 0);
    advance(5);
    OVLogsObject::sendPageLogForOtherPage();
    OVLogsObject::beginShowPage("search");
    advance(1);
    OVLogsObject::sendPageLogForOtherPage();
    // Back by a link; a kind of entry the bookkeeping does not know keeps the ref.
    logs->refPageIDType = 2;
    // Kind 2 gives h5 the ref "outside".
    OVLogsObject::initPageLogInfoWhenAPPActive();
    OVLogsObject::beginShowPage("h5");
    OVLogsObject::sendPageLogForOtherPage();
    logs->refPageIDType = 7;
    OVLogsObject::initPageLogInfoWhenAPPActive();
    OVLogsObject::beginShowPage("my");
    OVLogsObject::sendPageLogForOtherPage();
    // With a page type of 9, resigning records nothing, which is why live has no record in the
    // list below.
    logs->pageType = 9;
    OVLogsObject::beginShowPage("live");
    OVLogsObject::endPageLogInfoWhenAPPTerminate();
    EXPECT_EQ(taken(),
              (Records{
                  "#page#id=my$title=$type=ch$ref=$tag=$dur=3.000000",
                  "#page#id=home_ch_2$title=$type=ch$ref=my$tag=$dur=4.000000",
                  "#page#id=my_sub$title=$type=other$ref=push$tag=$dur=5.000000",
                  "#page#id=search$title=$type=other$ref=my_sub$tag=$dur=1.000000",
                  "#page#id=h5$title=$type=other$ref=outside$tag=$dur=0.000000",
                  "#page#id=my$title=$type=other$ref=h5$tag=$dur=0.000000",
              }));
}

TEST_F(ActionPageLogTest, AudioPlayRecord)
{
    auto live = std::make_shared<LivePlayContext>();
    PlayContext::setCurrent(live);
    auto programme = OrvelDB::context().create<FMResourceInfo>(FMResourceInfo::kEntityName);
    programme->setSource_id("fm7");
    programme->setTitle("晨读");
    programme->setDuration("600");
    std::shared_ptr<base::Object> loaded = programme;
    // The source hands back the item through a reference to loaded, so reassigning loaded later
    // changes the item the record reads.
    OVLogsObject::setAudioPlayerSource({[&] { return loaded; }, [] { return 600.0; }});
    logs->audioTag = "fm_hpage";
    state->diffPlayTime = 1000;

    // Traced: 42.5 − 10 gives pdur 32.50 and yn yes; a progress below the start gives 0.00 and yn
    // no; 700 − 0 is capped at the 600 s duration, which is also vlen.
    struct Case {
        const char* name;
        float start;
        float progress;
        const char* expected; // what follows vid=fm7$chid=$title=$vtype=
    } cases[] = {
        {"a stretch", 10, 42.5, "pdur=32.50$ptype=fm$op=no$yn=yes$sp=$bn=$echid=$tag=fm_hpage$vlen=600"},
        {"progress below start", 50, 20, "pdur=0.00$ptype=fm$op=no$yn=no$sp=$bn=$echid=$tag=fm_hpage$vlen=600"},
        {"beyond the duration", 0, 700, "pdur=600.00$ptype=fm$op=no$yn=yes$sp=$bn=$echid=$tag=fm_hpage$vlen=600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logs->audioStart = c.start;
        logs->audioProgress = c.progress;
        OVLogsObject::sendLogForOrvelAudioPlayInfo();
        EXPECT_EQ(taken(),
                  Records{std::string("#v#vid=fm7$chid=$title=$vtype=$") + c.expected + "$ynw=1.00$wmid=$wmname="});
        // Each record resets start and progress to 0 and stamps onlinePlayDate with the current
        // time.
        EXPECT_EQ(logs->audioStart, 0);
        EXPECT_EQ(logs->audioProgress, 0);
        EXPECT_EQ(state->onlinePlayDate, clock->now());
    }

    // A live channel heard as audio: the time since the live play began.
    live->live = true;
    live->isAudioMode = true;
    live->liveTitle = "午间";
    auto channel = OrvelDB::context().create<OVLiveChannelInfo>(OVLiveChannelInfo::kEntityName);
    channel->setTitle("综合");
    loaded = channel;
    state->livePlayDate = clock->now();
    advance(90);
    OVLogsObject::sendLogForOrvelAudioPlayInfo();
    EXPECT_EQ(taken(),
              Records{"#v#vid=综合$chid=$title=午间$vtype=$pdur=90.00$ptype=la$op=no$yn=yes$sp=$bn=$echid=$"
                      "tag=$vlen=$ynw=1.00$wmid=$wmname="});
    EXPECT_EQ(state->livePlayDate, clock->now());
}

TEST_F(ActionPageLogTest, DownloadRecordByItemKind)
{
    auto video = OrvelDB::context().create<OVVideoInfo>(OVVideoInfo::kEntityName);
    video->setGuid("g1");
    video->setName("视频");
    auto programme = OrvelDB::context().create<FMResourceInfo>(FMResourceInfo::kEntityName);
    programme->setSource_id("fm1");
    programme->setProgramName("节目");
    auto cached = OrvelDB::context().create<OVSccVideoInfo>(OVSccVideoInfo::kEntityName);
    cached->setGuid("g2");
    cached->setName("缓存");
    cached->setIsFM(true);
    // Expected: an FM programme, or a cached item marked FM, gives audio; a plain video gives
    // video; a bare object gives video with an empty id and title; and a null item sends nothing.
    struct Case {
        std::shared_ptr<base::Object> item;
        const char* expected;
    } cases[] = {
        {video, "#od#done=start$id=g1$title=视频$page=vod$type=video"},
        {programme, "#od#done=start$id=fm1$title=节目$page=vod$type=audio"},
        {cached, "#od#done=start$id=g2$title=缓存$page=vod$type=audio"},
        {std::make_shared<base::Object>(), "#od#done=start$id=$title=$page=vod$type=video"},
        {nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        OVLogsObject::sendVideoDownLoadInfo(c.item, "start", "vod");
        EXPECT_EQ(taken(), *c.expected ? Records{c.expected} : Records{});
    }
}
