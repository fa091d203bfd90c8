// The item router: every kind of row to its screen, the store sheet, the audio entry's
// player, and the entry notices' waiting rule.
#include "tests/shell/RouterShellTest.h"

#include "app/model/ADCount.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/FMRecommendBody.h"
#include "app/model/FMRecommendHeader.h"
#include "app/model/FMResourceInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVHomeTopicInfo.h"
#include "app/model/OVHomeWeMediaBodyInfo.h"
#include "app/model/OVHomeWeMediaInfo.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVSearchVideo.h"
#include "app/model/OVVideoInfo.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/ui/Renderer.h"

using namespace shelltest;

namespace {

// Routes rows from the home tab's root screen and reads the result through outcome(), which resets
// the tabs between cases.
class RouterTest : public RouterShellTest {
protected:
    // A feed row with a member type and a guid, "g1" unless given; the guid shows in the expected
    // strings as OVHomeInfo g1.
    std::shared_ptr<OVHomeInfo> feed(const std::string& kind, const std::string& guid = "g1")
    {
        auto item = row<OVHomeInfo>();
        item->setMemberType(kind);
        item->setMeb_guid(guid);
        return item;
    }

    std::string route(const std::shared_ptr<base::Object>& item)
    {
        ViewControllerBase::parseAndResponseActionWith(*home, item);
        return outcome();
    }
};

TEST_F(RouterTest, FeedRowsOpenTheScreenOfTheirKind)
{
    // advert rows route by click type. "adin" opens a web screen only for an http or https
    // address, "out" hands an http address to UrlOpener, and other schemes or an empty address
    // open nothing.
    auto advert = [&](const std::string& clickType, const std::string& url) {
        auto item = feed("advert");
        item->setMeb_clickType(clickType);
        item->setMeb_clickUrl(url);
        return item;
    };
    // download rows carry an app scheme and an app id. A web scheme is opened as an address; any
    // other scheme, or none, falls back to the store page for the id; with no id nothing opens.
    auto download = [&](const std::string& kind, const std::string& scheme, const std::string& appId) {
        auto item = feed(kind);
        item->setMeb_appScheme(scheme);
        item->setMeb_appId(appId);
        return item;
    };
    // Each case pairs a row with its outcome(); an empty expectation means nothing opened, as for
    // a live row with no guid.
    struct Case {
        std::shared_ptr<OVHomeInfo> item;
        std::string expected;
    } cases[] = {
        {feed("video"), "push vod: prepareVodPlayInfo OVHomeInfo g1"},
        {feed("live", "c7"), "live tab: setLiveFrom 1; setLiveChannelId c7"},
        {feed("live", ""), ""},
        {feed("vrlive"), "present full: setStyle 0; setPlayObject OVHomeInfo g1; setGuid nil"},
        {feed("vrvideo"), "present full: setStyle 1; setPlayObject OVHomeInfo g1; setGuid nil"},
        {feed("liveroom"), "present full: setStyle 2; setPlayObject OVHomeInfo g1; setGuid nil"},
        {feed("focus"), "push topic: preparePlayTopicVideInfo OVHomeInfo g1"},
        {feed("lianbo"), "push topic: preparePlayTopicVideInfo OVHomeInfo g1"},
        {feed("cmpptopic"), "push topic: preparePlayTopicVideInfo OVHomeInfo g1"},
        {feed("Video"), ""}, // kinds are compared as written
        {feed("other"), ""},
        {advert("adin", "https://ad.example/page"), "push web: setContentModel OVHomeInfo g1"},
        {advert("adin", "javascript:alert(1)"), ""},
        {advert("out", "http://ad.example/x"), "open http://ad.example/x"},
        {advert("out", "file:///etc/passwd"), ""},
        {advert("out", ""), ""},
        // another application's own address is never handed over: its store page shows
        {download("adnew", "shop://open", "123"), "store 123"},
        {download("adnew", "https://shop.example/app", "123"), "open https://shop.example/app"},
        {download("adapp", "", "55"), "store 55"},
        {download("adapp", "", ""), ""},
    };
    for (const auto& c : cases) {
        // The trace joins kind, click url and app scheme so a failing case can be told apart.
        SCOPED_TRACE(c.item->memberType() + " " + c.item->meb_clickUrl() + c.item->meb_appScheme());
        EXPECT_EQ(route(c.item), c.expected);
    }
    // The store journal records only the two store pages opened, in order; the adnew case with a
    // web scheme never reached the store.
    EXPECT_EQ(services::StoreProductViewController::journal(), (std::vector<std::string>{"123", "55"}));
}

TEST_F(RouterTest, OtherRowsOpenTheirScreens)
{
    auto body = row<OVHomeWeMediaBodyInfo>();
    body->setMeb_guid("b1");
    auto vrBody = row<OVHomeWeMediaBodyInfo>();
    vrBody->setMeb_guid("b2");
    vrBody->setMemberType("vrvideo");
    auto topic = row<OVHomeTopicInfo>();
    topic->setTopicId("t1");
    auto account = row<OVHomeWeMediaInfo>();
    account->setWeMediaID("w1");
    auto account2 = row<OVWeMediaInfo>();
    account2->setWeMediaID("w2");
    auto history = row<OVSccVideoInfo>();
    history->setGuid("h1");
    auto vrHistory = row<OVSccVideoInfo>();
    vrHistory->setGuid("h2");
    vrHistory->setMemberType("vrvideo");
    auto audioHistory = row<OVSccVideoInfo>();
    audioHistory->setGuid("h3");
    audioHistory->setIsFM(true);
    // Search results are plain objects, not stored rows; their document id is what the expected
    // strings show.
    auto result = std::make_shared<OVSearchVideo>();
    result->documentid = "v_s1";
    auto vrResult = std::make_shared<OVSearchVideo>();
    vrResult->documentid = "v_s2v_";
    vrResult->memberType = "vrvideo";
    auto programme = row<FMResourceInfo>();
    programme->setTitle("p1");
    auto banner = row<FMRecommendHeader>();
    auto bannerProgramme = row<FMResourceInfo>();
    bannerProgramme->setTitle("p2");
    banner->setHeaderResourceInfo(bannerProgramme);
    auto card = row<FMRecommendBody>();
    // The app's echannelId is what the audio column screen receives as its channel id.
    app->echannelId = "e9";

    struct Case {
        std::shared_ptr<base::Object> item;
        std::string expected;
    } cases[] = {
        {body, "push vod: prepareVodPlayInfo OVHomeWeMediaBodyInfo b1"},
        {vrBody, "present full: setStyle 1; setPlayObject OVHomeWeMediaBodyInfo b2; setGuid b2"},
        {topic, "push topic: preparePlayTopicVideInfo OVHomeTopicInfo t1"},
        {account, "push wemedia: initWithWeMediaId w1"},
        {account2, "push wemedia: initWithWeMediaId w2"},
        {history, "push vod: prepareVodPlayInfo OVSccVideoInfo h1"},
        {vrHistory, "present full: setStyle 1; setPlayObject OVSccVideoInfo h2; setGuid h2"},
        {audioHistory, "push fm: setModel OVSccVideoInfo h3"},
        {result, "push vod: prepareVodPlayInfo OVSearchVideo v_s1"},
        // every "v_" goes from the document id
        {vrResult, "present full: setStyle 1; setPlayObject OVSearchVideo v_s2v_; setGuid s2"},
        {programme, "push fm: setFromType 0; setModel FMResourceInfo p1"},
        {banner, "push fm: setFromType 0; setModel FMResourceInfo p2"},
        {card, "push fmcolumn: setBodyModel FMRecommendBody; setChannelId e9"},
        {row<OVLiveChannelInfo>(), ""},
        {nullptr, ""},
    };
    // A channel row and a null item each open nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(route(c.item), c.expected);
    }

    // The text route matches the whole string only; a shorter prefix opens nothing.
    ViewControllerBase::parseAndResponseActionWith(*home, "全部");
    EXPECT_EQ(outcome(), "push all: setWeMediaChannelId 5");
    ViewControllerBase::parseAndResponseActionWith(*home, "全");
    EXPECT_EQ(outcome(), "");
}

TEST_F(RouterTest, AFeedAdCountsItsClickAndOpensOnlyAWebPage)
{
    // A web action URL opens a web screen, and the click is counted under ADCount::kInfo.
    auto ad = row<ADNormalInfo>();
    ad->setAdId("ad1");
    ad->setActionURL("http://ad.example/landing");
    EXPECT_EQ(route(ad), "push web: setContentModel ADNormalInfo ad1");
    auto count = ADCount::getAdCountWithId("ad1", ADCount::kInfo);
    ASSERT_TRUE(count);

    // A click on an ad whose address is no web page still counts, and opens nothing.
    auto other = row<ADNormalInfo>();
    other->setAdId("ad2");
    other->setActionURL("tel:123");
    EXPECT_EQ(route(other), "");
    EXPECT_TRUE(ADCount::getAdCountWithId("ad2", ADCount::kInfo));
}

TEST_F(RouterTest, AccountPageAndListPlayerHandOver)
{
    auto item = feed("video", "g5");
    item->setWe_id("w5");
    // The account page receives the row's We_id both when it is created and as a set call.
    ViewControllerBase::showUserWeMediaAction(*home, item);
    EXPECT_EQ(outcome(), "push wemedia: initWithWeMediaId w5; setWeMediaId w5");

    auto player = std::make_shared<ui::View>();
    // With a player view, the vod screen takes over that view and the play context's video becomes
    // the row. Without one, it prepares from the row itself.
    ViewControllerBase::showVodPlayerActionNoGapPlay(*home, item, player, true);
    EXPECT_EQ(outcome(), "push vod: setIsScrollComment YES; prepareVodPlayWithPlayerView view");
    EXPECT_EQ(context->video, item);
    ViewControllerBase::showVodPlayerActionNoGapPlay(*home, item, nullptr, false);
    EXPECT_EQ(outcome(), "push vod: setIsScrollComment NO; prepareVodPlayInfo OVHomeInfo g5");
    // Only feed rows.
    ViewControllerBase::showVodPlayerActionNoGapPlay(*home, row<OVSccVideoInfo>(), nullptr, false);
    ViewControllerBase::showUserWeMediaAction(*home, row<OVSccVideoInfo>());
    EXPECT_EQ(outcome(), "");
}

TEST_F(RouterTest, TheAudioEntryReopensThePlayerOfWhatPlays)
{
    auto video = row<OVVideoInfo>();
    auto topicVideo = row<OVVideoInfo>();
    topicVideo->setIsTopic(true);
    auto channel = row<OVLiveChannelInfo>();
    channel->setChannelId("c3");
    auto offline = row<OVSccVideoInfo>();
    offline->setGuid("o1");
    struct Case {
        std::shared_ptr<base::Object> playing;
        std::string expected;
    } cases[] = {
        {video, "push vod: goOnPlayAudioFromAudioEnterInVodPlayer"},
        {topicVideo, "push topic: goOnPlayAudioFromAudioEnterInTopicPlayer"},
        {channel, "live tab: setLiveFrom 3; setLiveChannelId c3"},
        {offline, "present full: setStyle 3; setPlayObject OVSccVideoInfo o1; setIsFromAudioEnter YES; setGuid nil"},
        {nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // context->video stands for what plays now and is set before each call. Each kind reopens
        // its own player, and when nothing plays nothing opens.
        context->video = c.playing;
        ViewControllerBase::showPlayerPlayAuioFromAudioEnter(*home);
        EXPECT_EQ(outcome(), c.expected);
    }
    // The offline item plays on from its place in the shown list.
    EXPECT_EQ(context->fromTable, offline);
}

TEST_F(RouterTest, TheStoreSheetClosesAndIsForgotten)
{
    // An adapp row presents the store sheet for its app id and keeps the sheet on
    // app->storeProductVC.
    auto item = feed("adapp");
    item->setMeb_appId("77");
    ViewControllerBase::parseAndResponseActionWith(*home, item);
    host->settle();
    auto sheet = std::dynamic_pointer_cast<services::StoreProductViewController>(homeNav()->presentedViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(app->storeProductVC, sheet);
    // the light strip over the top of the sheet
    ASSERT_FALSE(sheet->view()->subviews().empty());
    // The strip is the sheet view's last subview, 20 points tall across the 375-point width.
    EXPECT_EQ(sheet->view()->subviews().back()->frame(), ui::Rect(0, 0, 375, 20));
    // finish() ends the sheet; after half a second it is dismissed and app->storeProductVC is
    // cleared.
    sheet->finish();
    advance(0.5);
    host->settle();
    EXPECT_FALSE(homeNav()->presentedViewController());
    EXPECT_FALSE(app->storeProductVC);
}

TEST_F(RouterTest, ANoticeWaitsForItsScreenToShowAndIsDroppedWhenItLeaves)
{
    // A base screen pushed on home, where launch-from-URL notices wait until it shows.
    auto screen = ui::ViewController::make<OrvelBaseViewController>();
    homeNav()->pushViewController(screen, false);
    host->settle();
    ASSERT_TRUE(ViewControllerBase::isViewShow(*screen));
    const base::Value link{{"type", "video"}, {"GUID", "G1"}};
    auto& center = base::NotificationCenter::defaultCenter();

    // Not shown: kept; each 0.3 s step looks again; the newest notice replaces the older.
    ViewControllerBase::setIsViewShow(*screen, false);
    center.post(ViewControllerBase::kLaunchAppFromURLNotification, nullptr, link);
    center.post(ViewControllerBase::kLaunchAppFromURLNotification, nullptr,
                base::Value{{"type", "video"}, {"GUID", "G2"}});
    // Three 0.3 s steps pass with the screen hidden and nothing is pushed. Once it shows, the next
    // step pushes one vod screen with the newer guid G2, marked as from h5.
    advance(0.9);
    EXPECT_EQ(homeNav()->viewControllers().size(), 2u);
    ViewControllerBase::setIsViewShow(*screen, true);
    advance(0.3);
    host->settle();
    ASSERT_EQ(homeNav()->viewControllers().size(), 3u);
    EXPECT_EQ(describe(homeNav()->topViewController()),
              "vod: prepareVodPlayInfo {\"type\":\"video\",\"videoId\":\"G2\",\"from\":\"h5\"}");
    // No further push during three more seconds, so each notice is used once.
    advance(3);
    EXPECT_EQ(homeNav()->viewControllers().size(), 3u);

    // A screen that stops observing forgets what waited for it.
    homeNav()->popToRootViewControllerAnimated(false);
    host->settle();
    homeNav()->pushViewController(screen, false);
    host->settle();
    ViewControllerBase::setIsViewShow(*screen, false);
    center.post(ViewControllerBase::kLaunchAppFromURLNotification, nullptr, link);
    // removeNoti before the screen shows again drops the waiting notice, so nothing is pushed.
    ViewControllerBase::removeNoti(*screen);
    ViewControllerBase::setIsViewShow(*screen, true);
    advance(1);
    host->settle();
    EXPECT_EQ(homeNav()->viewControllers().size(), 2u);
}

TEST_F(RouterTest, StandInScreensOnBothPhones)
{
    // Runs on two screen profiles. For each, the tab root is rebuilt with the update check
    // replaced by a no-op, and home is read again.
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        app->softUpdateCheck = [] {};
        app->setRootViewController();
        host->settle();
        home = homeNav()->viewControllers().front();
        ViewControllerBase::parseAndResponseActionWith(*home, feed("focus", "t42"));
        advance(0.5);
        host->settle();
        auto page = std::dynamic_pointer_cast<RouterStandInScreen>(homeNav()->topViewController());
        ASSERT_TRUE(page);
        // Snapshots are stored per profile, so each mode has its own file for the topic screen and
        // for the store sheet.
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile(std::string("shell-router-topic-") + mode)));
        homeNav()->popToRootViewControllerAnimated(false);
        auto sheetRow = feed("adapp");
        sheetRow->setMeb_appId("414478124");
        ViewControllerBase::parseAndResponseActionWith(*home, sheetRow);
        advance(0.5);
        host->settle();
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile(std::string("shell-router-store-sheet-") + mode)));
    }
}

} // namespace
