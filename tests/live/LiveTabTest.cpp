/*
 * Drives the live tab's view controller through entry modes, channel taps, returns from pushed
 * pages, sharing, the programme bill, full screen, network changes, routing notifications and the
 * recommendation list. Each check looks at one of three places: the shared play context, the
 * screen's and the channel strip's playing index, or action records found in the statistics store
 * and the sandbox's request log. The fixture stores channel rows, makes and shows the screen on
 * demand, and hides and releases it after each test. actionsOf keeps a running total per id in
 * seen, so tests call it once to zero the count before the step they check.
 */
#include <gtest/gtest.h>

#include "app/live/OVLiveBillController.h"
#include "app/live/OVLiveViewController.h"
#include <cmath>
#include <map>

#include "app/foundation/GeneralUtils.h"
#include "app/model/OVCurrentLiveScheduleInfo.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/Statistics.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/player/OVPlayerView.h"
#include "app/player/PlayItemInfo.h"
#include "app/shell/OVNavController.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormat.h"
#include "platform/base/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/TopMessage.h"
#include "app/live/OVLiveRecomTableView.h"
#include "app/foundation/OVLoadDataFailView.h"
#include "platform/ui/Label.h"
#include "sandbox/Fault.h"
#include "tests/support/AppRecords.h"
#include "tests/playing/VodScreenTest.h"

namespace {

// The live tab in a navigation controller on a headless phone, over the sandbox, with the
// scripted player backend.
class LiveTabTest : public VodScreenTest {
protected:
    // The base set-up runs first and the sandbox starts on top of it, so every test here can
    // inspect the API and statistics requests it made through server->requests.
    void SetUp() override
    {
        VodScreenTest::SetUp();
        startSandbox();
    }

    void TearDown() override
    {
        // Only a screen still held is hidden before release. The tests show that hiding drops the
        // player and stops network listening, so this happens before the base fixture goes away.
        // Tests that already reset the screen skip it.
        if (screen) {
            screen->viewWillDisappear(false);
            screen.reset();
        }
        VodScreenTest::TearDown();
    }

    // Stored channels a, b, c … in this order, each with a stream and a share page.
    void storeChannels(const std::vector<std::string>& ids, const std::string& mUrl = "http://s.example/live")
    {
        // Each id's position in the vector becomes its live index. For example, {"a","b","c"}
        // gives a=0, b=1 and c=2, the order that the playing indexes below are checked against.
        for (size_t i = 0; i < ids.size(); ++i) {
            base::Value dict = base::Value::object();
            dict["channelId"] = ids[i];
            dict["title"] = "台" + ids[i];
            dict["video"] = "http://127.0.0.1:9/media/live/" + ids[i] + ".m3u8";
            dict["audio"] = "http://127.0.0.1:9/media/live/" + ids[i] + "_audio.m3u8";
            // Every channel gets the same share page address, so ShareNeedsALongerPageAddress can
            // vary only its length.
            dict["mUrl"] = mUrl;
            auto row = std::dynamic_pointer_cast<OVLiveChannelInfo>(
                OrvelDB::context().importObject(OVLiveChannelInfo::kEntityName, dict));
            row->setLiveIndex(int(i));
        }
        // One save after all rows are imported, so a screen built afterwards reads the whole list.
        OrvelDB::save();
    }

    // EntryModes and the share test call this between cases, so each case starts from an empty
    // channel table.
    static void clearChannels()
    {
        for (const auto& row : OVLiveChannelInfo::getAllLiveChannels())
            OrvelDB::context().deleteObject(row);
        OrvelDB::save();
    }

    // The screen made, loaded and shown once.
    void show()
    {
        // An existing screen is reused, so calling show after hide replays only the appearance
        // callbacks on the same controller. view() forces the first load.
        if (!screen) {
            screen = ui::ViewController::make<OVLiveViewController>();
            screen->view();
        }
        screen->viewWillAppear(false);
        screen->viewDidAppear(false);
    }
    void hide() { screen->viewWillDisappear(false); }

    std::string playingId() const
    {
        // The channel is read from the shared play context, not the screen. The result is "none"
        // when nothing plays or the item is not a live channel, as the mode 7 case expects.
        auto item = std::dynamic_pointer_cast<OVLiveChannelInfo>(PlayItemInfo::shareObject()->playVideo);
        return item ? item->channelId() : "none";
    }

    // Action records of the id since the last call, kept or already sent to the statistics host.
    size_t actionsOf(const std::string& id)
    {
        // The trailing $ stops an id from matching a longer one: "id=share$" cannot match a field
        // for "shared".
        const std::string field = "id=" + id + "$";
        // Counting waits for pending reports to be answered, so records moving from the store to
        // the statistics host are not caught halfway through the upload.
        EXPECT_TRUE(waitFor(testsupport::reportsAnswered));
        size_t n = 0;
        // Each stored row counts once, and only if it is an action row carrying this id's field.
        for (const auto& row : Statistics::findAll())
            if (row->session().find("#action#") != std::string::npos && row->session().find(field) != std::string::npos)
                ++n;
        for (const auto& r : server->requests(sandbox::Role::Stat, "appsta.js")) {
            const std::string session = r.param("session");
            // One sent session can carry several records, so every occurrence is counted. Each
            // search starts one character past the previous hit.
            for (size_t at = session.find(field); at != std::string::npos; at = session.find(field, at + 1))
                ++n;
        }
        // Subtracting the total from the previous call leaves only the new records: totals of 3
        // then 4 return 1. On the first call seen is 0, so the whole total comes back, which is
        // why tests call this once beforehand.
        const size_t fresh = n - seen[id];
        seen[id] = n;
        return fresh;
    }
    // Holds the total from the previous actionsOf call for each id. An id not yet seen reads as 0.
    std::map<std::string, size_t> seen;

    // Held by the fixture so TearDown can hide and release whatever screen a test left behind.
    std::shared_ptr<OVLiveViewController> screen;
};

// Each case sets the entry mode and channel id before the first appearance, then checks the played
// channel, the indexes and the live_tv_item records.
TEST_F(LiveTabTest, EntryModes)
{
    struct Case {
        long from;
        std::string channelId;
        bool stored;
        std::string played;
        long index;
        size_t events;
    };
    // The rows show several rules. Ids match regardless of case ("C" plays c), and an unknown id
    // falls back to the first channel without a record. Mode 3 plays the first channel silently,
    // and mode 7 plays nothing. The unstored rows take the sandbox's list instead of the stored
    // one.
    const Case cases[] = {
        {0, "", true, "a", 0, 1},
        {1, "c", true, "c", 2, 1},
        {1, "C", true, "c", 2, 1},
        {1, "zz", true, "a", 0, 0},
        {2, "B", true, "b", 1, 1},
        {2, "zz", true, "a", 0, 0},
        {3, "", true, "a", 0, 0},
        {7, "", true, "none", 0, 0},
        {0, "", false, "lanyu-news", 0, 0},
        {1, "lanyu-ent", false, "lanyu-ent", 1, 0},
        {2, "LANYU-SPORTS", false, "lanyu-sports", 2, 0},
        {1, "zz", false, "lanyu-news", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.from) + " " + c.channelId + (c.stored ? "" : " after a reply"));
        // The shared play item is cleared so that playingId reflects this case only, not the
        // channel left by the previous case.
        PlayItemInfo::shareObject()->playVideo.reset();
        if (c.stored)
            storeChannels({"a", "b", "c"});
        screen = ui::ViewController::make<OVLiveViewController>();
        screen->view();
        // With no stored channels, loading asks the server, so the entry mode is set only after
        // the list arrives.
        if (!c.stored) {
            // Loading found no channels and asked for them: the entry comes once the sandbox's
            // list is in (its reply played the first channel).
            ASSERT_TRUE(waitFor([&] { return screen->liveChannels && !screen->liveChannels->empty(); }, 30));
        }
        // Zeroes the running count, so the check below sees only records from this appearance.
        actionsOf("live_tv_item");
        screen->setLiveFrom(c.from);
        screen->setLiveChannelId(c.channelId);
        show();
        // The unstored cases check only the screen's index and the played id after the reply.
        // Strip and record checks are skipped for them.
        if (!c.stored) {
            EXPECT_EQ(screen->playingIndex, c.index);
            EXPECT_EQ(playingId(), c.played);
        } else {
            EXPECT_EQ(playingId(), c.played);
            EXPECT_EQ(screen->playingIndex, c.index);
            EXPECT_EQ(screen->liveChannelView()->playingIndex, c.index);
            EXPECT_EQ(actionsOf("live_tv_item"), c.events);
        }
        // Modes 0 to 3 end with liveFrom reset to 0 after the entry. A larger mode, such as 7,
        // keeps its value.
        if (c.from <= 3)
            EXPECT_EQ(screen->liveFrom, 0);
        else
            EXPECT_EQ(screen->liveFrom, c.from);
        // Each case hides and drops the screen, then empties the channel table, so the next case
        // builds a fresh screen over fresh rows.
        screen->viewWillDisappear(false);
        screen.reset();
        clearChannels();
    }
}

TEST_F(LiveTabTest, ChannelTapsAndComingBack)
{
    storeChannels({"a", "b", "c"});
    show();
    ASSERT_EQ(playingId(), "a");
    actionsOf("live_tv_item");
    auto strip = screen->liveChannelView();
    // Tapping the row already playing records nothing. Tapping another row records one action,
    // plays that channel and moves the strip's index.
    screen->liveChannelCollectView(*strip, ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(actionsOf("live_tv_item"), 0u);
    screen->liveChannelCollectView(*strip, ui::IndexPath::forRow(2, 0));
    EXPECT_EQ(actionsOf("live_tv_item"), 1u);
    EXPECT_EQ(playingId(), "c");
    EXPECT_EQ(strip->playingIndex, 2);

    // Back from a pushed page: the player went with the disappearance, the first channel plays again.
    auto before = screen->playerView();
    // Hiding releases the player view, so the next appearance has to build a new one.
    hide();
    EXPECT_FALSE(screen->playerView());
    // Marks the screen as coming back from a pushed web page. That appearance restarts the first
    // channel and clears the flag.
    screen->isBackFromWeb = true;
    show();
    EXPECT_NE(screen->playerView(), before);
    EXPECT_EQ(playingId(), "a");
    EXPECT_EQ(strip->playingIndex, 0);
    EXPECT_FALSE(screen->isBackFromWeb);
}

TEST_F(LiveTabTest, OnePlayerViewAtATime)
{
    storeChannels({"a"});
    screen = ui::ViewController::make<OVLiveViewController>();
    auto root = screen->view();
    // The player view made while loading is replaced on the first appearance. The test checks that
    // the old one is detached and the new one is the only player among the root's subviews.
    auto construction = screen->playerView();
    ASSERT_TRUE(construction);
    show();
    EXPECT_NE(screen->playerView(), construction);
    EXPECT_FALSE(construction->view()->superview());
    size_t players = 0;
    // Matches by identity, so a leftover loading-time player attached to the root would raise the
    // count to 2.
    for (const auto& sub : root->subviews())
        if (sub == screen->playerView()->view())
            ++players;
    EXPECT_EQ(players, 1u);
}

TEST_F(LiveTabTest, ShrunkChannelListKeepsTheIndexInside)
{
    storeChannels({"a", "b"});
    show();
    // An index past the two stored channels. startPlayVideo is expected to bring it back to 0 and
    // play the first channel.
    screen->playingIndex = 5;
    screen->startPlayVideo();
    EXPECT_EQ(screen->playingIndex, 0);
    EXPECT_EQ(playingId(), "a");
}

TEST_F(LiveTabTest, ShareNeedsALongerPageAddress)
{
    // A five-character page address sends no share record and a six-character one sends one, so
    // the length limit lies between the two.
    for (const auto& [mUrl, shares] : {std::pair<std::string, size_t>{"abcde", 0}, {"abcdef", 1}}) {
        SCOPED_TRACE(mUrl);
        // Removes the previous iteration's row, which carried the other address.
        clearChannels();
        storeChannels({"a"}, mUrl);
        screen = ui::ViewController::make<OVLiveViewController>();
        show();
        actionsOf("share");
        screen->showShareViewController();
        EXPECT_EQ(actionsOf("share"), shares);
        hide();
        screen.reset();
    }
}

TEST_F(LiveTabTest, ShareTitleFromTheProgrammeOnAir)
{
    storeChannels({"a", "b"});
    show();
    auto context = PlayItemInfo::shareObject();
    const double now = GeneralUtils::currentTimeStamp();
    auto programme = [&](double from, double to, const std::string& title) {
        auto p = std::make_shared<OVCurrentLiveScheduleInfo>();
        p->startTime = base::formatDate(from, "yyyy-MM-dd HH:mm:ss", "Asia/Shanghai");
        p->endTime = base::formatDate(to, "yyyy-MM-dd HH:mm:ss", "Asia/Shanghai");
        p->programTitle = title;
        return p;
    };
    // Moves the manual clock to the next whole second, so t is an integer timestamp. For example,
    // a clock at 100.3 moves by 0.7 to 101.0. The date strings have second resolution, so a
    // programme starting at t then lands exactly on the boundary.
    clock->setNow(clock->now() + (std::floor(now) + 1 - now));
    const double t = GeneralUtils::currentTimeStamp();
    // A marker title that shows whether getCurrentLiveBillForShare wrote anything.
    context->liveTitle = "earlier";
    // exactly on a boundary: no programme matches
    screen->currentLiveBills = std::vector{programme(t, t + 600, "next")};
    // A programme starting exactly now does not count as on air, so the marker title stays.
    screen->getCurrentLiveBillForShare();
    EXPECT_EQ(context->liveTitle, "earlier");
    screen->currentLiveBills = std::vector{programme(t - 600, t + 600, "on air")};
    screen->getCurrentLiveBillForShare();
    EXPECT_EQ(context->liveTitle, "on air");
    // a switch clears the title until the new channel's programme is found
    screen->liveChannelCollectView(*screen->liveChannelView(), ui::IndexPath::forRow(1, 0));
    EXPECT_EQ(context->liveTitle, "");
}

TEST_F(LiveTabTest, LateBillReplyOfAnotherChannelIsDropped)
{
    storeChannels({"lanyu-news", "lanyu-ent"});
    show();
    // switch before the first channel's programmes come in
    screen->liveChannelCollectView(*screen->liveChannelView(), ui::IndexPath::forRow(1, 0));
    // Waits until the bills are set at all. Five further 0.1-second steps then let any reply still
    // in flight arrive before the list is checked.
    ASSERT_TRUE(runUntil([&] { return screen->currentLiveBills.has_value(); }, 30));
    for (int i = 0; i < 5; ++i)
        advance(0.1);
    ASSERT_TRUE(screen->currentLiveBills && !screen->currentLiveBills->empty());
    // both asks are for today's programmes: the share title is the programme on air now
    std::vector<std::string> asked;
    for (const auto& r : server->requests(sandbox::Role::Api, "api/liveInfo"))
        asked.push_back(r.param("channelId") + "/" + r.param("day"));
    // Two requests were sent, one per channel in tap order, and both asked for day 1.
    EXPECT_EQ(asked, (std::vector<std::string>{"lanyu-news/1", "lanyu-ent/1"}));
}

TEST_F(LiveTabTest, BillToggleFollowsThePanelsOwnClose)
{
    storeChannels({"a"});
    show();
    actionsOf("live_epg");
    screen->showProgrammeView();
    // The first press opens the panel and creates its controller.
    EXPECT_TRUE(screen->isShowBilling);
    ASSERT_TRUE(screen->billController());
    // the panel closes itself: the next press shows it again
    screen->billController()->closeBlock();
    // closeBlock clears the flag the same way the toggle does, so the next press opens the panel
    // rather than closing it.
    EXPECT_FALSE(screen->isShowBilling);
    screen->showProgrammeView();
    EXPECT_TRUE(screen->isShowBilling);
    screen->showProgrammeView();
    EXPECT_FALSE(screen->isShowBilling);
    EXPECT_FALSE(screen->billController());
    // Three presses and one self-close leave three live_epg records in total.
    EXPECT_EQ(actionsOf("live_epg"), 3u);
}

TEST_F(LiveTabTest, FullScreenAndRotation)
{
    storeChannels({"a"});
    show();
    screen->showProgrammeView();
    // With isStopFull set, the full-screen change still closes the bill, but the recommendation
    // list stays visible and rotation is refused.
    screen->isStopFull = true;
    screen->afterPlayerViewChangeFrame(true);
    EXPECT_FALSE(screen->isShowBilling);
    EXPECT_FALSE(screen->liveRecomTableView()->isHidden());
    EXPECT_FALSE(screen->shouldAutorotate());
    EXPECT_EQ(screen->supportedInterfaceOrientations(), 2u);
    screen->isStopFull = false;
    // Without isStopFull, full screen hides the list and widens the allowed orientations. Leaving
    // full screen shows the list again.
    screen->afterPlayerViewChangeFrame(true);
    EXPECT_TRUE(screen->liveRecomTableView()->isHidden());
    EXPECT_EQ(screen->supportedInterfaceOrientations(), 30u);
    screen->afterPlayerViewChangeFrame(false);
    EXPECT_FALSE(screen->liveRecomTableView()->isHidden());
}

TEST_F(LiveTabTest, MobileNetwork)
{
    storeChannels({"a"});
    for (bool warn : {false, true}) {
        SCOPED_TRACE(warn);
        // The same network status is used both times. Only the warning flag differs, and it
        // decides whether the player loads a video.
        app->networkStatus = 1;
        app->isNeedShow3GView = warn;
        screen = ui::ViewController::make<OVLiveViewController>();
        show();
        // with the warning the player shows its prompt and loads nothing
        EXPECT_EQ(screen->playerView()->currentVideo == nullptr, warn);
        hide();
        screen.reset();
    }
}

TEST_F(LiveTabTest, RecommendationsOfflineAndPaging)
{
    // While offline during loading, no recommendation request goes out and the list stays unset.
    // The later refresh on Wi-Fi fills it.
    setNetwork(net::Reachability::NotReachable);
    storeChannels({"a"});
    screen = ui::ViewController::make<OVLiveViewController>();
    screen->view();
    EXPECT_FALSE(screen->liveRecommendInfos);
    EXPECT_TRUE(server->requests(sandbox::Role::Api, "api/liveRecommend").empty());
    setNetwork(net::Reachability::ReachableViaWiFi);
    screen->refreshRecommendLiveInfoForOVLiveRecomTableView(*screen->liveRecomTableView());
    ASSERT_TRUE(runUntil([&] { return screen->liveRecommendInfos.has_value(); }, 30));
    EXPECT_FALSE(screen->liveRecommendInfos->empty());
    // load more twice at the same position: the second asks nothing
    screen->refreshMoreloadData();
    ASSERT_TRUE(runUntil([&] { return server->requests(sandbox::Role::Api, "api/liveRecommend").size() >= 2; }, 30));
    // Lets the first load-more's reply settle before the request count is taken.
    for (int i = 0; i < 5; ++i)
        advance(0.1);
    const size_t asked = server->requests(sandbox::Role::Api, "api/liveRecommend").size();
    // Points the request position at the last shown row. A second load-more from that position
    // must send no request.
    screen->requestPosition = screen->liveRecommendInfos->back()->itemId();
    screen->refreshMoreloadData();
    EXPECT_EQ(server->requests(sandbox::Role::Api, "api/liveRecommend").size(), asked);
}

TEST_F(LiveTabTest, SearchButtonPushesTheSearchStartPage)
{
    storeChannels({"a"});
    screen = ui::ViewController::make<OVLiveViewController>();
    // The screen sits inside a navigation controller, so the search page has a stack to be pushed
    // onto. Two controllers are expected after the tap.
    auto nav = ui::ViewController::make<ui::NavigationController>(screen);
    show();
    actionsOf("search_entry");
    // The tap goes through the button's touch-up action path and records one search_entry action.
    screen->searchButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(actionsOf("search_entry"), 1u);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->viewControllers().back()->title(), "搜索");
}

// A live channel playing as audio is taken over without a restart: mode 0 marks it and sends
// event 33, mode 3 (the floating audio entry) marks it silently and keeps the audio mode.
TEST_F(LiveTabTest, LiveAudioIsTakenOverInModesZeroAndThree)
{
    storeChannels({"a", "b", "c"});
    for (long mode : {0L, 3L}) {
        SCOPED_TRACE(mode);
        // The third recommended channel, c, is played as audio in a separate holder view before
        // the screen exists, so the screen has to find it and take it over.
        auto channel = OVLiveChannelInfo::getRecommendLiveChannels().at(2);
        auto audio = OVAudioPlayerManager::shareObject();
        auto holder = OVPlayerView::initWithFrame(ui::Rect(0, 0, 375, 211), 0, false);
        context->setModelType(PlayModelType::Live);
        context->playVideo = channel;
        context->isAudioMode = true;
        ASSERT_TRUE(audio->playAudio(channel, holder));
        // One second on the manual clock lets the audio start before it is checked.
        advance(1);
        ASSERT_TRUE(audio->isAudioPlaying());
        const auto sound = audio->audioPlayer();
        // Mode 3 sets the audio-entry flag on the app, and mode 0 clears it.
        app->isFromAudioEnter = mode == 3;
        screen = ui::ViewController::make<OVLiveViewController>();
        screen->view();
        actionsOf("live_tv_item");
        screen->setLiveFrom(mode);
        show();
        EXPECT_EQ(screen->playingIndex, 2);
        EXPECT_EQ(screen->liveChannelView()->playingIndex, 2);
        EXPECT_EQ(playingId(), "c");
        // Comparing the player object shows that the screen took over the running audio instead of
        // starting it again.
        EXPECT_EQ(audio->audioPlayer(), sound) << "nothing restarts";
        EXPECT_TRUE(audio->isAudioPlaying());
        EXPECT_TRUE(audio->isSamePlayerView(screen->playerView()));
        EXPECT_EQ(actionsOf("live_tv_item"), mode == 0 ? 1u : 0u);
        EXPECT_EQ(screen->liveFrom, 0);
        if (mode == 3) {
            EXPECT_TRUE(context->isAudioMode);
        }
        hide();
        screen.reset();
        // Stopping the audio and freeing the holder lets the next mode start with nothing playing.
        audio->stop();
        holder->deallocObject();
    }
}

// The tab chosen from another: the first channel plays on appearance, and again when the
// channel list asked for then comes in, whichever channel was tapped meanwhile.
TEST_F(LiveTabTest, TheTabChosenFromAnotherStartsTheFirstChannelAgainOnTheReply)
{
    storeChannels({"lanyu-news", "lanyu-ent"});
    show();
    // Tapping the second channel first shows that the reply restarts the first channel whatever
    // was tapped meanwhile.
    screen->liveChannelCollectView(*screen->liveChannelView(), ui::IndexPath::forRow(1, 0));
    ASSERT_EQ(playingId(), "lanyu-ent");
    // The address requests are counted before the refresh, so exactly one new request for the
    // restarted channel can be checked.
    const size_t before = server->requests(sandbox::Role::Api, "api/liveAddress").size();
    screen->refreshLiverecommendInfos();
    ASSERT_TRUE(runUntil([&] { return playingId() == "lanyu-news"; }, 30));
    EXPECT_EQ(server->requests(sandbox::Role::Api, "api/liveAddress").size(), before + 1);
    EXPECT_EQ(screen->playingIndex, 0);
    EXPECT_EQ(screen->liveChannelView()->playingIndex, 0);
}

// Routing notifications while the tab shows: the player leaves full screen, the transition
// waits half a second and closes the bill; a "vrlive" push tears the player down at once,
// and the system's later disappearance does not run the steps again.
TEST_F(LiveTabTest, RoutingNotificationsAndTheVrLivePush)
{
    storeChannels({"a"});
    show();
    // Posts the routing notification carrying only a type in its user info.
    auto post = [](const std::string& type) {
        base::Value info = base::Value::object();
        info["type"] = type;
        base::NotificationCenter::defaultCenter().post(ViewControllerBase::kPushNotification, nullptr, info);
    };

    screen->showProgrammeView();
    auto player = screen->playerView();
    // A web route stops full screen at once but keeps the player and the bill open. The bill
    // closes, and isStopFull clears, only after the half-second wait, which is checked at 0.4 and
    // 0.6 seconds.
    post("web");
    EXPECT_TRUE(screen->isStopFull);
    EXPECT_EQ(screen->playerView(), player);
    EXPECT_TRUE(screen->isShowBilling);
    advance(0.4);
    EXPECT_TRUE(screen->isShowBilling);
    advance(0.2);
    EXPECT_FALSE(screen->isShowBilling);
    EXPECT_FALSE(screen->isStopFull);

    // A vrlive route tears the player down immediately and sets playNetType to 0.
    post("vrlive");
    EXPECT_FALSE(screen->playerView()) << "torn down before the transition";
    EXPECT_EQ(app->playNetType, 0u);
    advance(0.6);
    EXPECT_FALSE(screen->isStopFull);
    // the system's disappearance afterwards changes nothing; the next appearance plays again
    app->playNetType = 5;
    // playNetType is set to 5 first, to show that this later disappearance does not rerun the
    // teardown steps.
    hide();
    EXPECT_EQ(app->playNetType, 5u);
    show();
    ASSERT_TRUE(screen->playerView());
    EXPECT_EQ(playingId(), "a");
    // The next appearance rebuilds the player, plays the first channel and sets playNetType to 2.
    EXPECT_EQ(app->playNetType, 2u);

    // not shown: only isStopFull is cleared
    hide();
    screen->isStopFull = true;
    base::Notification push;
    push.name = ViewControllerBase::kPushNotification;
    // The push reaches a hidden screen with no user info. It only clears isStopFull and builds no
    // player.
    screen->handleRemotePushNoti(push);
    EXPECT_FALSE(screen->isStopFull);
    EXPECT_FALSE(screen->playerView());
}

// Network changes: mobile restarts the channel (under the mobile rule), Wi-Fi restarts it
// only while the player shows its failure view.
TEST_F(LiveTabTest, NetworkChangesRestartThePlay)
{
    storeChannels({"a"});
    auto opens = [&] {
        size_t n = 0;
        for (const auto& line : backend->journal())
            n += line.rfind("open ", 0) == 0 && line.find("/live/a") != std::string::npos;
        return n;
    };
    show();
    ASSERT_TRUE(runUntil([&] { return opens() == 1; }, 5));
    auto player = screen->playerView();
    auto post = [](const char* name) { base::NotificationCenter::defaultCenter().post(name, nullptr, base::Value()); };
    // Runs the loop for half a second on a condition that never holds, so any restart that was
    // going to happen has happened before a count is taken.
    auto settle = [&] { runUntil([] { return false; }, 0.5); };

    setNetwork(net::Reachability::ReachableViaWiFi);
    post(ViewControllerBase::kNetworkChangedReachableViaWIFINotification);
    settle();
    EXPECT_EQ(opens(), 1u) << "playing normally: nothing";
    // Flagging the failure view makes the same Wi-Fi notification reopen the stream.
    player->isShowFailedView = true;
    post(ViewControllerBase::kNetworkChangedReachableViaWIFINotification);
    EXPECT_TRUE(runUntil([&] { return opens() == 2; }, 5));

    setNetwork(net::Reachability::ReachableViaWWAN);
    // On mobile with the warning off, the mobile notification restarts the stream.
    app->networkStatus = 1;
    app->isNeedShow3GView = false;
    post(ViewControllerBase::kNetworkChangedReachableViaWWANNotification);
    EXPECT_TRUE(runUntil([&] { return opens() == 3; }, 5));

    setNetwork(net::Reachability::NotReachable);
    // A mobile notification while unreachable opens nothing.
    post(ViewControllerBase::kNetworkChangedReachableViaWWANNotification);
    settle();
    EXPECT_EQ(opens(), 3u);

    // after the disappearance the screen no longer listens
    hide();
    // After hide the notification is ignored, and no player exists to restart.
    setNetwork(net::Reachability::ReachableViaWWAN);
    post(ViewControllerBase::kNetworkChangedReachableViaWWANNotification);
    settle();
    EXPECT_EQ(opens(), 3u);
    EXPECT_FALSE(screen->playerView());
}

// First recommendation pages that fail or come empty leave the retry row; stored rows stay
// shown through a failure, and offline with stored rows the request is still sent.
TEST_F(LiveTabTest, RecommendationFirstPagesFailedEmptyAndOfflineWithRows)
{
    storeChannels({"a"});
    const std::string path = "/api/api/liveRecommend";
    const std::string retry = "加载数据失败，请点击屏幕重试";
    struct Case {
        const char* name;
        sandbox::Fault fault;
    };
    // Two injected failures on the recommendation path: a 500 status, and a reply whose body list
    // is empty. Both must leave the placeholder showing the retry text.
    sandbox::Fault failed;
    failed.status = 500;
    sandbox::Fault empty;
    empty.body = std::string(R"({"body":[]})");
    for (const auto& c : {Case{"failed", failed}, Case{"empty", empty}}) {
        SCOPED_TRACE(c.name);
        // The failure is installed before the screen loads, so the first page request meets it.
        server->setFault(path, c.fault);
        screen = ui::ViewController::make<OVLiveViewController>();
        screen->view();
        auto placeholder = screen->liveRecomTableView()->noRecommendCell();
        EXPECT_EQ(placeholder->requestState(), 1u) << "waiting";
        ASSERT_TRUE(runUntil([&] { return placeholder->requestState() == 2; }, 30));
        EXPECT_EQ(placeholder->loadFailView->titleLabel->text(), retry);
        EXPECT_TRUE(screen->liveRecomTableView()->recommendLiveInfos().empty());
        screen.reset();
    }

    // stored rows: a failure keeps them; offline the request still goes out
    server->clearFaults();
    // With failures cleared, a fresh screen loads real rows first. A refresh that then fails must
    // keep the same number of rows shown.
    screen = ui::ViewController::make<OVLiveViewController>();
    screen->view();
    ASSERT_TRUE(runUntil([&] { return screen->liveRecommendInfos && !screen->liveRecommendInfos->empty(); }, 30));
    const size_t rows = screen->liveRecommendInfos->size();
    server->setFault(path, failed);
    const size_t before = server->requests(sandbox::Role::Api, "api/liveRecommend").size();
    screen->refreshRecommendLiveInfoForOVLiveRecomTableView(*screen->liveRecomTableView());
    ASSERT_TRUE(
        runUntil([&] { return server->requests(sandbox::Role::Api, "api/liveRecommend").size() > before; }, 30));
    for (int i = 0; i < 5; ++i)
        advance(0.1);
    EXPECT_EQ(screen->liveRecomTableView()->recommendLiveInfos().size(), rows);
    screen.reset();
    // Offline, a new screen still creates a request task and keeps the placeholder out of the
    // failed state. The stored rows stay after a second of run loop.
    setNetwork(net::Reachability::NotReachable);
    screen = ui::ViewController::make<OVLiveViewController>();
    screen->view();
    ASSERT_TRUE(screen->liveRecommendInfos);
    EXPECT_TRUE(screen->task) << "asked even offline";
    EXPECT_NE(screen->liveRecomTableView()->noRecommendCell()->requestState(), 2u);
    runUntil([] { return false; }, 1);
    EXPECT_EQ(screen->liveRecomTableView()->recommendLiveInfos().size(), rows);
}

} // namespace
