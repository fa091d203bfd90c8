// The on-demand page: what each kind of item opens, the video's record and its related
// videos from the sandbox, the list the player walks, the feed's player taken over without
// a gap, play on the mobile network, sharing and giving way to push messages.
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/api/ApiHosts.h"
#include "app/foundation/OVWaitingView.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVHomeWeMediaBodyInfo.h"
#include "app/model/OVSearchVideo.h"
#include "app/model/Statistics.h"
#include "app/playing/OVVodPlayerViewController.h"
#include "app/playing/OVVodRelationFailCell.h"
#include "app/playing/OVVodTableHeadView.h"
#include "app/playing/OVVodTableView.h"
#include "app/playing/OVVodVideoToolView.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVNavController.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/playing/VodScreenTest.h"

namespace {

// The first video of the sandbox's catalogue.
constexpr const char* kSandboxGuid = "c007a299-6342-564a-af71-d1366f519d7b";
// Path of the related-videos request; tests count requests to it, put faults on it and check its
// query parameters.
constexpr const char* kRelatedPath = "/api/api/getGuidRelativeVideoList";
// Path of the single-video record request, which the page sends before the related list.
constexpr const char* kRecordPath = "/api/api/videoGuid";

// Fixture for the on-demand page, built on VodScreenTest. It starts the sandbox server for each
// test and keeps every page it creates, so TearDown can release their player views.
class VodPageTest : public VodScreenTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the context and the player backend exist before the sandbox
        // starts.
        VodScreenTest::SetUp();
        startSandbox();
    }

    // Player views are released before the pages are dropped and the navigation controller is
    // reset, and only then does the base teardown run. Pages whose player view already went (after
    // playerBackAction, for example) are skipped through hasPlayerView.
    void TearDown() override
    {
        for (auto& page : pages)
            if (page->hasPlayerView())
                page->playerView()->deallocObject();
        pages.clear();
        nav.reset();
        VodScreenTest::TearDown();
    }

    // Every page made here is recorded in `pages` so that TearDown reaches it.
    std::shared_ptr<OVVodPlayerViewController> newPage()
    {
        auto page = ui::ViewController::make<OVVodPlayerViewController>();
        pages.push_back(page);
        return page;
    }

    // Both requests of the page answered.
    bool settle(const std::shared_ptr<OVVodPlayerViewController>& page)
    {
        // Waits until both request handles are empty, up to a limit of 30, and returns runUntil's
        // result. Tests assert on it, so a request still pending at the limit fails the test.
        return runUntil([&] { return !page->singleVideoInfoTask && !page->relationVideoInfoTask; }, 30);
    }

    // Builds a feed row in the OrvelDB context. `images` may hold several addresses joined by
    // "|||"; the first test shows that only the first becomes the home image.
    static std::shared_ptr<OVHomeInfo> feedRow(const std::string& guid, const std::string& name,
                                               const std::string& title, const std::string& images,
                                               const std::string& memberType)
    {
        auto row = OrvelDB::context().create<OVHomeInfo>(OVHomeInfo::kEntityName);
        row->setMeb_guid(guid);
        row->setMeb_name(name);
        row->setTitle(title);
        row->setImageList(images);
        row->setMemberType(memberType);
        return row;
    }

    // A related reply of n videos "r0" … ; the one at `opened` carries that guid instead.
    static std::string relatedReply(size_t n, size_t opened, const std::string& openedGuid)
    {
        // For example, relatedReply(25, 3, G) gives guids r0, r1, r2, G, r4 … r24, each titled and
        // named with its own index, under the key "guidRelativeVideoInfo".
        base::Value list = base::Value::array();
        for (size_t i = 0; i < n; ++i) {
            base::Value v = base::Value::object();
            v["guid"] = i == opened ? openedGuid : "r" + std::to_string(i);
            v["title"] = "服务器标题" + std::to_string(i);
            v["name"] = "名" + std::to_string(i);
            list.push_back(std::move(v));
        }
        base::Value reply = base::Value::object();
        reply["guidRelativeVideoInfo"] = std::move(list);
        return base::toJson(reply);
    }

    // Action records of the id so far, kept or already sent to the statistics host.
    size_t actions(const std::string& id)
    {
        // The trailing "$" keeps ids from matching by prefix: the field "id=back$" does not match
        // a session holding "id=back_drag$".
        const std::string field = "id=" + id + "$";
        size_t n = 0;
        // Rows still kept locally count only when they are action records carrying this id.
        for (const auto& row : Statistics::findAll())
            if (row->session().find("#action#") != std::string::npos && row->session().find(field) != std::string::npos)
                ++n;
        // Records already sent are counted per occurrence in each request's session parameter,
        // because one upload can carry several records.
        for (const auto& r : server->requests(sandbox::Role::Stat, "appsta.js")) {
            const std::string session = r.param("session");
            for (size_t at = session.find(field); at != std::string::npos; at = session.find(field, at + 1))
                ++n;
        }
        return n;
    }
    // Waits up to 3 for the count to be reached, then demands that it be exact, so an extra record
    // also fails.
    bool actionsReach(const std::string& id, size_t count)
    {
        runUntil([&] { return actions(id) >= count; }, 3);
        return actions(id) == count;
    }

    // Only exact target matches are counted, over the whole test; tests therefore compare counts
    // taken before and after a step.
    size_t requestsTo(const std::string& path)
    {
        size_t n = 0;
        for (const auto& r : server->requests())
            if (r.target == path)
                ++n;
        return n;
    }

    // Every page built by newPage, released in TearDown.
    std::vector<std::shared_ptr<OVVodPlayerViewController>> pages;
    // Navigation stack, set only by the push-message test and reset in TearDown.
    std::shared_ptr<OVNavController> nav;
};

TEST_F(VodPageTest, EachKindOfItemOpensItsGuidNameAndFeedTitle)
{
    // Without a network the page never requests anything, so only what prepareVodPlayInfo derives
    // from each item is checked.
    setNetwork(net::Reachability::NotReachable);
    using Open = std::variant<std::shared_ptr<base::Object>, base::Value>;
    // A search result's documentid loses one leading "v_": "v_abc" gives "abc", "v_v_c" gives
    // "v_c", and "a_v_b" stays as it is.
    auto search = [](const std::string& id) {
        auto s = std::make_shared<OVSearchVideo>();
        s->documentid = id;
        s->title = "搜索" + id;
        return std::static_pointer_cast<base::Object>(s);
    };
    auto video = OrvelDB::context().create<OVVideoInfo>(OVVideoInfo::kEntityName);
    video->setGuid("g2");
    video->setName("名2");
    auto weMedia = OrvelDB::context().create<OVHomeWeMediaBodyInfo>(OVHomeWeMediaBodyInfo::kEntityName);
    weMedia->setMeb_guid("g3");
    weMedia->setMeb_name("名3");
    auto history = OrvelDB::context().create<OVSccVideoInfo>(OVSccVideoInfo::kEntityName);
    history->setGuid("g5");
    history->setName("名5");
    base::Value push = base::Value::object();
    push["type"] = "video";
    push["videoId"] = "g4";
    push["from"] = "push";
    struct Case {
        const char* kind;
        Open item;
        std::string guid, name, homeTitle, homeImage, tag;
        bool fromSearch;
    };
    // The expected values for each kind of item. Where the page leaves a context field alone, the
    // sentinel set in the loop shows through; the ad case, for example, keeps "旧标题" and "旧图".
    const std::vector<Case> cases = {
        {"feed row", feedRow("g1", "名1", "首页标题", "http://p/1.jpg|||http://p/2.jpg", "focus"), "g1", "名1",
         "首页标题", "http://p/1.jpg", "focus", false},
        {"feed video", feedRow("g6", "名6", "标题6", "http://p/6.jpg", "video"), "g6", "名6", "标题6", "http://p/6.jpg",
         "video", false},
        {"video", video, "g2", "名2", "", "", "video", false},
        {"self-media row", weMedia, "g3", "名3", "", "", "video", false},
        {"push", push, "g4", "", "", "", "before", false},
        {"history row", history, "g5", "名5", "", "", "video", false},
        {"search v_abc", search("v_abc"), "abc", "搜索v_abc", "", "", "video", true},
        {"search a_v_b", search("a_v_b"), "a_v_b", "搜索a_v_b", "", "", "video", true},
        {"search v_v_c", search("v_v_c"), "v_c", "搜索v_v_c", "", "", "video", true},
        {"ad", OrvelDB::context().create<ADNormalInfo>(ADNormalInfo::kEntityName), "", "", "旧标题", "旧图", "before",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The context is reset to sentinel values before each case, so that a field a case does
        // not touch is visible as the old value.
        context->homeTitle = "旧标题";
        context->homeImageUrl = "旧图";
        context->currentGuid = "earlier";
        context->IntelTag = "before";
        auto page = newPage();
        // The variant picks the object overload or the dictionary overload; push items arrive as a
        // dictionary.
        if (auto object = std::get_if<std::shared_ptr<base::Object>>(&c.item))
            page->prepareVodPlayInfo(*object);
        else
            page->prepareVodPlayInfo(std::get<base::Value>(c.item));
        EXPECT_EQ(page->guid, c.guid);
        EXPECT_EQ(page->videoName, c.name);
        EXPECT_EQ(context->homeTitle, c.homeTitle);
        EXPECT_EQ(context->homeImageUrl, c.homeImage);
        EXPECT_EQ(context->IntelTag, c.tag);
        EXPECT_EQ(page->isFromSearch, c.fromSearch);
        // only a feed row names the opened video for the title rule
        EXPECT_EQ(context->currentGuid, std::string(c.kind).starts_with("feed") ? c.guid : "earlier");
        // the view is built before the push; without a network (or an id) the page says so
        EXPECT_TRUE(page->isViewLoaded());
        // The failure view is visible because the network was switched off at the start.
        EXPECT_FALSE(page->loadFailView()->isHidden());
    }
}

// An item without an id cannot be asked for: the failure view shows at once, online too,
// and a retry from it asks nothing.
TEST_F(VodPageTest, AnItemWithoutAnIdFailsAtOnce)
{
    auto page = newPage();
    // A feed row with an empty guid, opened while the network is available.
    page->prepareVodPlayInfo(feedRow("", "名", "标题", "", "video"));
    EXPECT_FALSE(page->loadFailView()->isHidden());
    EXPECT_TRUE(page->waitingView()->isHidden());
    EXPECT_FALSE(page->singleVideoInfoTask);
    // A retry from the failure view must not start a request either, so the view stays and the
    // request count stays zero.
    page->freshCurrentRequestByOVLoadDataFailView(*page->loadFailView());
    EXPECT_FALSE(page->loadFailView()->isHidden());
    ASSERT_TRUE(settle(page));
    EXPECT_EQ(requestsTo(kRecordPath), 0u);
}

TEST_F(VodPageTest, TheRecordComesFirstThenTheRelatedListBecomesThePlayersList)
{
    // The sentinel 7 shows that the page overwrites the play index, here with -1.
    context->playIndex = 7;
    auto page = newPage();
    base::Value link = base::Value::object();
    link["type"] = "video";
    link["videoId"] = kSandboxGuid;
    link["from"] = "h5";
    // A link dictionary carrying the sandbox guid, opened from "h5".
    page->prepareVodPlayInfo(link);
    ASSERT_TRUE(settle(page));
    ASSERT_TRUE(page->playInfo);
    EXPECT_EQ(page->playInfo->guid(), kSandboxGuid);
    EXPECT_EQ(context->playVideo, page->playInfo);
    auto table = page->vodTableView();
    EXPECT_EQ(table->videoInfo(), page->playInfo);
    // The sandbox answers with 20 related videos, matching the page size the request asks for.
    EXPECT_EQ(table->relateVideoArray()->size(), 20u);
    // the very list object the table shows: changing it in place changes what "next" walks
    EXPECT_EQ(context->videoList.shared(), table->relateVideoArray());
    EXPECT_EQ(context->tableInfos.size(), 20u);
    // the playing video is not in its related list: nothing marked, and play goes on with
    // the first related video (not the second), also after the page was covered and shown
    EXPECT_EQ(table->focusIndex, -1);
    EXPECT_EQ(context->playIndex, -1);
    EXPECT_EQ(page->savePlayIndex, -1);
    page->viewDidAppear(false);
    EXPECT_EQ(context->playIndex, -1);
    // With the play index at -1, the next video is the list's first entry.
    EXPECT_EQ(PlayItemInfo::nextPlayVideo(), table->relateVideoArray()->front());
    context->playIndex = -1;
    EXPECT_TRUE(page->loadFailView()->isHidden());
    EXPECT_TRUE(page->waitingView()->isHidden());
    // a plain opening plays once the record is in
    EXPECT_TRUE(runUntil([&] { return !opened().empty(); }));

    auto log = server->requests();
    // log.size() stands for "not seen yet"; each loop pass records only the first request to each
    // path.
    size_t record = log.size(), related = log.size();
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].target == kRecordPath && record == log.size())
            record = i;
        if (log[i].target == kRelatedPath && related == log.size())
            related = i;
    }
    // The related request must have been sent, and after the record request.
    ASSERT_LT(related, log.size());
    EXPECT_LT(record, related);
    // The page asks for 20 related videos of the opened guid.
    EXPECT_EQ(log[related].param("pageSize"), "20");
    EXPECT_EQ(log[related].param("guid"), kSandboxGuid);
}

TEST_F(VodPageTest, TheOpenedVideoInItsOwnListShowsTheFeedTitleAndIsFocused)
{
    sandbox::Fault fault;
    // The reply carries 25 videos, and the one at index 3 is the opened video itself.
    fault.body = relatedReply(25, 3, kSandboxGuid);
    server->setFault(kRelatedPath, fault);
    auto page = newPage();
    page->prepareVodPlayInfo(feedRow(kSandboxGuid, "名", "首页上的标题", "http://p/1.jpg", "video"));
    ASSERT_TRUE(settle(page));
    auto table = page->vodTableView();
    // Only 20 of the 25 are kept, both in the table and in the page's play list.
    ASSERT_EQ(table->relateVideoArray()->size(), 20u);
    EXPECT_EQ(page->playVideosArray.size(), 20u);
    auto row = std::dynamic_pointer_cast<OVVideoInfo>((*table->relateVideoArray())[3]);
    ASSERT_TRUE(row);
    // The opened video's row takes the title shown in the feed, with lines computed by titleLines,
    // while its neighbours keep the server's titles.
    EXPECT_EQ(row->title(), "首页上的标题");
    EXPECT_EQ(row->lines(), OVVodPlayerViewController::titleLines("首页上的标题"));
    EXPECT_EQ(std::dynamic_pointer_cast<OVVideoInfo>((*table->relateVideoArray())[4])->title(), "服务器标题4");
    EXPECT_EQ(page->playInfo->title(), "首页上的标题");
    // The opened video is found at index 3, so the table focus, the shared play index and the
    // saved index all become 3.
    EXPECT_EQ(table->focusIndex, 3);
    EXPECT_EQ(context->playIndex, 3);
    EXPECT_EQ(page->savePlayIndex, 3);
    // Asking the table for more rows still leaves 20.
    table->strentchMoreAction();
    EXPECT_EQ(table->numberOfRowsInSection(*table, 0), 20);
}

TEST_F(VodPageTest, ATappedRelatedRowPlaysAndNextFollowsTheList)
{
    auto page = newPage();
    page->prepareVodPlayInfo(feedRow(kSandboxGuid, "名", "标题", "", "video"));
    ASSERT_TRUE(settle(page));
    auto table = page->vodTableView();
    auto list = table->relateVideoArray();
    // At least four rows are needed, so that "next" after row 2 can reach row 3.
    ASSERT_GE(list->size(), 4u);
    const size_t openedBefore = opened().size();

    // Index paths are {section, row}; row 2 is the third related video.
    page->vodTableViewDidSelectdRowAtIndexPath(*table, {0, 2});
    auto second = std::dynamic_pointer_cast<OVVideoInfo>((*list)[2]);
    EXPECT_EQ(context->playVideo, second);
    EXPECT_EQ(page->playInfo, second);
    EXPECT_EQ(page->guid, second->guid());
    EXPECT_EQ(table->focusIndex, 2);
    EXPECT_EQ(table->videoInfo(), second);
    EXPECT_EQ(context->playIndex, 2);
    EXPECT_TRUE(runUntil([&] { return opened().size() > openedBefore; }));

    // the focused row and a row past the list do nothing
    const size_t afterSwitch = requestsTo(kRecordPath);
    // Row 2 is the one already focused and row 40 lies past the list; neither switches the video
    // or sends a record request.
    for (int row : {2, 40})
        page->vodTableViewDidSelectdRowAtIndexPath(*table, {0, row});
    EXPECT_EQ(context->playVideo, second);
    EXPECT_EQ(requestsTo(kRecordPath), afterSwitch);

    // the player's next walks the same list and the page marks the new row
    auto next = PlayItemInfo::nextPlayVideo();
    EXPECT_EQ(next, (*list)[3]);
    // Simulates the player moving on, then asks the page to mark the row that is now playing.
    context->playVideo = next;
    page->autoFocusCuttentPlayingInfo();
    EXPECT_EQ(table->focusIndex, 3);
    EXPECT_EQ(page->playInfo, next);
}

TEST_F(VodPageTest, FullScreenHidesTheListAndACoveredPageKeepsItsPlace)
{
    auto page = newPage();
    page->prepareVodPlayInfo(feedRow(kSandboxGuid, "名", "标题", "", "video"));
    ASSERT_TRUE(settle(page));
    // true enters full screen: the list, the tool view and the back button hide. false brings the
    // list and the back button back.
    page->playerView()->changeOrientationBlock(true);
    EXPECT_TRUE(page->vodTableView()->isHidden());
    EXPECT_TRUE(page->toolView()->isHidden());
    EXPECT_TRUE(page->backButton()->isHidden());
    page->playerView()->changeOrientationBlock(false);
    EXPECT_FALSE(page->vodTableView()->isHidden());
    EXPECT_FALSE(page->backButton()->isHidden());

    // covered by another screen: the index in force comes back with the page
    context->playIndex = 5;
    page->viewWillDisappear(false);
    EXPECT_FALSE(page->playerView()->isViewShowing);
    context->playIndex = 0;
    context->videoList.clear();
    page->viewDidAppear(false);
    EXPECT_EQ(context->playIndex, 5);
    EXPECT_EQ(context->videoList.shared(), page->vodTableView()->relateVideoArray());
    EXPECT_EQ(context->playVideo, page->playInfo);
    EXPECT_TRUE(page->playerView()->isViewShowing);
}

TEST_F(VodPageTest, FailedRelatedVideosAreAskedAgainByTheStateRowAndANetworkChange)
{
    // Every related request fails with status 500, while the record request still succeeds.
    server->setFault(kRelatedPath, sandbox::Fault{.status = 500});
    auto page = newPage();
    page->prepareVodPlayInfo(feedRow(kSandboxGuid, "名", "标题", "", "video"));
    ASSERT_TRUE(settle(page));
    auto table = page->vodTableView();
    ASSERT_TRUE(table->relateVideoArray()->empty());
    // A reload is needed so the table switches to its failure state row.
    table->reloadData();
    ASSERT_TRUE(table->showRelationFail);
    // Building row 0 creates the failure cell, whose state 2 is the failed state.
    table->cellForRowAtIndexPath(*table, {0, 0});
    ASSERT_TRUE(table->videoFailCell);
    EXPECT_EQ(table->videoFailCell->videoFailState(), 2u);
    EXPECT_EQ(requestsTo(kRelatedPath), 1u);

    // a tap on the failed state row: waiting, and asked again
    page->vodTableViewDidSelectdRowAtIndexPath(*table, {0, 0});
    EXPECT_EQ(table->videoFailCell->videoFailState(), 1u);
    ASSERT_TRUE(settle(page));
    EXPECT_EQ(requestsTo(kRelatedPath), 2u);
    // a tap while it waits does nothing
    table->videoFailCell->setVideoFailState(1);
    page->vodTableViewDidSelectdRowAtIndexPath(*table, {0, 0});
    EXPECT_FALSE(page->relationVideoInfoTask);

    // a network change asks for it while it is missing, and not once it is shown
    server->clearFaults();
    // With the faults cleared, a network change asks again while the list is missing, and asks
    // nothing once 20 videos are shown.
    page->reTryRequestVideoInfo();
    ASSERT_TRUE(settle(page));
    EXPECT_EQ(requestsTo(kRelatedPath), 3u);
    EXPECT_EQ(table->relateVideoArray()->size(), 20u);
    page->reTryRequestVideoInfo();
    EXPECT_FALSE(page->relationVideoInfoTask);

    // the failure view tapped without a network: the waiting view shows for 0.3 s
    setNetwork(net::Reachability::NotReachable);
    page->freshCurrentRequestByOVLoadDataFailView(*page->loadFailView());
    EXPECT_FALSE(page->waitingView()->isHidden());
    advance(0.31);
    EXPECT_TRUE(page->waitingView()->isHidden());
    EXPECT_EQ(requestsTo(kRelatedPath), 3u);
}

TEST_F(VodPageTest, LeavingAndQuickSharingSendTheirActions)
{
    auto page = newPage();
    page->prepareVodPlayInfo(feedRow(kSandboxGuid, "名", "标题", "", "video"));
    ASSERT_TRUE(settle(page));

    // quick share by platform, only with a network and a record
    struct Share {
        unsigned long platform;
        const char* action;
    };
    // Platforms 0 to 3 map to one quick-share action each, and every share adds exactly one
    // record.
    for (const Share& c : {Share{0, "share_sina_quick"}, Share{1, "share_wx_quick"}, Share{2, "share_wxf_quick"},
                           Share{3, "share_qq_quick"}}) {
        page->vodPczView(*page->vodTableView()->vodHeadView()->pczView, c.platform);
        EXPECT_TRUE(actionsReach(c.action, 1)) << c.action;
    }
    // An offline share adds no record, so the Sina count stays at 1 after the network returns.
    setNetwork(net::Reachability::NotReachable);
    page->vodPczView(*page->vodTableView()->vodHeadView()->pczView, 0);
    setNetwork(net::Reachability::ReachableViaWiFi);
    EXPECT_TRUE(actionsReach("share_sina_quick", 1));

    // a swipe back in full screen keeps the player; after the back button no second record
    auto player = page->playerView();
    // A swipe back while in full screen records back_drag but keeps the player view.
    player->isFullScreen = true;
    page->swipeBackAction(true);
    EXPECT_TRUE(page->hasPlayerView());
    EXPECT_TRUE(actionsReach("back_drag", 1));
    player->isFullScreen = false;
    // The back button records "back" and releases the player view; a later swipe adds no further
    // back_drag record, so its count stays 1.
    page->playerBackAction();
    EXPECT_TRUE(actionsReach("back", 1));
    EXPECT_FALSE(page->hasPlayerView());
    page->swipeBackAction(true);
    EXPECT_TRUE(actionsReach("back_drag", 1));
}

TEST_F(VodPageTest, TheAudioEntryReopensThePageOnItsListWithoutAsking)
{
    auto a = videoRow("a1", "http://127.0.0.1:9/v/a1.mp4");
    auto b = videoRow("a2", "http://127.0.0.1:9/v/a2.mp4");
    auto c = videoRow("a3", "http://127.0.0.1:9/v/a3.mp4");
    // The audio entry reopens the page on this table list, with the second video playing.
    context->tableInfos = {a, b, c};
    context->playVideo = b;
    auto page = newPage();
    page->goOnPlayAudioFromAudioEnterInVodPlayer();
    EXPECT_TRUE(context->isAudioMode);
    EXPECT_EQ(page->playInfo, b);
    EXPECT_EQ(page->guid, "a2");
    auto table = page->vodTableView();
    // The table shows the same videos as tableInfos and shares its list object with the player
    // context.
    EXPECT_EQ(*table->relateVideoArray(), context->tableInfos);
    EXPECT_EQ(context->videoList.shared(), table->relateVideoArray());
    // b is the second entry, so the focus and the play index are 1.
    EXPECT_EQ(table->focusIndex, 1);
    EXPECT_EQ(context->playIndex, 1);
    EXPECT_EQ(table->videoInfo(), b);
    // The predicate is never true; this only lets 0.5 pass, so that any request the page might
    // send would be seen.
    runUntil([] { return false; }, 0.5);
    EXPECT_EQ(requestsTo(kRecordPath) + requestsTo(kRelatedPath), 0u);
}

TEST_F(VodPageTest, ARecordForAVideoThePageHasLeftIsDropped)
{
    sandbox::Fault slow;
    // The record reply is delayed by 0.5, so it is still pending when the page switches guid.
    slow.delay = 0.5;
    server->setFault(kRecordPath, slow);
    auto page = newPage();
    page->prepareVodPlayInfo(feedRow(kSandboxGuid, "名", "标题", "", "video"));
    ASSERT_TRUE(page->singleVideoInfoTask);
    // a second ask while the first runs sends nothing
    page->requestCurrentPlayInfoVideoInfo();
    // the page moved to another video meanwhile (a related row was tapped)
    page->guid = "r1";
    ASSERT_TRUE(settle(page));
    // A reply for a guid the page no longer shows is dropped: no record is stored and no related
    // request follows.
    EXPECT_FALSE(page->playInfo);
    EXPECT_FALSE(page->vodTableView()->videoInfo());
    EXPECT_EQ(requestsTo(kRecordPath), 1u);
    EXPECT_EQ(requestsTo(kRelatedPath), 0u);
}

TEST_F(VodPageTest, AFailedRetryKeepsTheListAndItsPlaceInThePlayer)
{
    auto page = newPage();
    page->prepareVodPlayInfo(feedRow(kSandboxGuid, "名", "标题", "", "video"));
    ASSERT_TRUE(settle(page));
    auto table = page->vodTableView();
    // A handle to the shown list object, and a copy of its contents, to check that failures change
    // neither.
    const auto list = table->relateVideoArray();
    const auto shown = *list;
    ASSERT_EQ(shown.size(), 20u);

    // Two rounds: first a server error, then a reply with an empty list.
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty);
        sandbox::Fault fault;
        if (empty)
            fault.body = relatedReply(0, 0, "");
        else
            fault.status = 500;
        // The delay keeps the first request pending, so the second call overlaps it and is not
        // sent.
        fault.delay = 0.2;
        server->setFault(kRelatedPath, fault);
        const size_t before = requestsTo(kRelatedPath);
        page->requestVodRelationPlayVideoInfosWithGuid(page->guid);
        page->requestVodRelationPlayVideoInfosWithGuid(page->guid);
        ASSERT_TRUE(settle(page));
        EXPECT_EQ(requestsTo(kRelatedPath), before + 1);
        // The failed reply leaves the list unchanged in place, still shared with the player
        // context, and shows the failure view.
        EXPECT_EQ(*list, shown);
        EXPECT_EQ(context->videoList.shared(), list);
        EXPECT_FALSE(page->loadFailView()->isHidden());
    }
}

TEST_F(VodPageTest, AFeedPlayerIsTakenOverWithoutAGapAndHandedBack)
{
    auto player = makePlayer();
    // Every script the backend plays has a duration of 60.
    backend->setDefaultScript(playertest::script([](auto& s) { s.duration = 60; }));
    play(player, videoRow("feed", "http://127.0.0.1:9/v/feed.mp4"));
    ASSERT_TRUE(runUntil([&] { return !opened().empty(); }));
    const size_t openedBefore = opened().size();
    // The playing item is a feed row, so the page takes its guid and home title from it.
    context->playVideo = feedRow(kSandboxGuid, "名", "首页标题", "http://p/1.jpg", "video");

    auto page = newPage();
    // The page adopts the feed's existing player and moves its view into the page's own view.
    page->prepareVodPlayWithPlayerView(player);
    EXPECT_TRUE(page->isNeedNoGapVideo);
    EXPECT_EQ(page->playerView(), player);
    EXPECT_EQ(player->view()->superview(), page->view());
    EXPECT_EQ(page->guid, kSandboxGuid);
    EXPECT_EQ(context->homeTitle, "首页标题");
    ASSERT_TRUE(settle(page));
    ASSERT_TRUE(page->playInfo);
    // the record does not start play again: the feed's video plays on
    runUntil([] { return false; }, 1);
    EXPECT_EQ(opened().size(), openedBefore);

    // On back, the adopted player is kept together with its video player, so the feed can take it
    // again.
    page->playerBackAction();
    EXPECT_TRUE(page->hasPlayerView());
    EXPECT_EQ(page->playerView(), player);
    EXPECT_TRUE(player->videoPlayer);
}

TEST_F(VodPageTest, APushLinkOrSearchResultWhileShownClosesThePageAndReachesTheScreenBelow)
{
    // Offline, so the page's own requests do not add to the request log.
    setNetwork(net::Reachability::NotReachable);
    struct Case {
        const char* name;
        double leaveAfter;
        std::function<bool(OVVodPlayerViewController&, const base::Notification&)> deliver;
    };
    // Push and URL launches start leaving after 1.0, Spotlight after 0.5.
    const std::vector<Case> cases = {
        {ViewControllerBase::kPushNotification, 1.0,
         [](auto& page, const auto& n) { return page.handleRemotePushNoti(n); }},
        {ViewControllerBase::kLaunchAppFromURLNotification, 1.0,
         [](auto& page, const auto& n) { return page.launchAppFromH5(n); }},
        {ViewControllerBase::kSpotlightNotification, 0.5,
         [](auto& page, const auto& n) { return page.handleSpotlightNoti(n); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh stack with a plain root for each case; the page is pushed on top of it and
        // marked as shown.
        nav = std::make_shared<OVNavController>(ui::ViewController::make<ui::ViewController>());
        auto page = newPage();
        page->prepareVodPlayInfo(feedRow("g1", "名", "标题", "", "video"));
        nav->pushViewController(page, false);
        ViewControllerBase::setIsViewShow(*page, true);
        int reposted = 0;
        // Counts reposts of the same notification, which are meant for the screen below.
        auto token = base::NotificationCenter::defaultCenter().addObserver(
            c.name, [&](const base::Notification&) { ++reposted; });
        base::Notification notice;
        notice.name = c.name;

        EXPECT_TRUE(c.deliver(*page, notice));
        // The page starts leaving within 0.05 of leaveAfter. The repost follows: none by
        // leaveAfter+1.45 and one by leaveAfter+1.55, so for Spotlight none at 1.95 and one at
        // 2.05.
        advance(c.leaveAfter - 0.05);
        EXPECT_FALSE(page->isBackAction);
        advance(0.1);
        EXPECT_TRUE(page->isBackAction);
        EXPECT_TRUE(actionsReach("back", 1));
        advance(1.4);
        EXPECT_EQ(reposted, 0);
        advance(0.1);
        EXPECT_EQ(reposted, 1);
        advance(1);
        // The page has been popped, leaving only the root.
        EXPECT_EQ(nav->viewControllers().size(), 1u);

        // a page that is neither shown nor on a stack stops trying
        auto gone = newPage();
        gone->prepareVodPlayInfo(feedRow("g2", "名", "标题", "", "video"));
        c.deliver(*gone, notice);
        advance(3);
        EXPECT_EQ(reposted, 1);
        EXPECT_FALSE(gone->isBackAction);
        // Stored action rows are deleted, so the next case's "back" count starts from zero.
        base::NotificationCenter::defaultCenter().removeObserver(token);
        for (const auto& row : Statistics::findAll())
            OrvelDB::context().deleteObject(row);
    }
}

TEST_F(VodPageTest, MobilePlayWaitsForAcceptanceThenShowsTheBannerAndPlays)
{
    auto page = newPage();
    // The page becomes the root of a headless window, so it has a real view hierarchy.
    ui::HeadlessHost host(base::DeviceProfile::current());
    host.window()->setRootViewController(page);
    host.settle();
    context->playVideo = videoRow("m1", "http://127.0.0.1:9/v/m1.mp4");
    app->networkStatus = 1;
    // While the app asks for the mobile-network view, starting play does nothing: the play state
    // stays 0, no banner is queued and nothing opens within 1.
    app->isNeedShow3GView = true;
    page->startPlayerVideo(false);
    EXPECT_EQ(page->playerView()->playState(), 0);
    EXPECT_EQ(ui::TopMessage::queuedCount() + (ui::TopMessage::current() ? 1 : 0), 0u);
    runUntil([] { return false; }, 1);
    EXPECT_TRUE(opened().empty());

    // Once that view is no longer needed, play starts and the mobile-network banner is shown.
    app->isNeedShow3GView = false;
    page->startPlayerVideo(false);
    auto banner = ui::TopMessage::current();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->text(), OVBasePlayerViewController::kMobileNetworkMessage);
    EXPECT_TRUE(runUntil([&] { return !opened().empty(); }));
}

TEST_F(VodPageTest, SharingNeedsAnAddressOfMoreThanFiveCharacters)
{
    // Builds a video row with a given address and topic fields.
    auto video = [](const std::string& mUrl, bool topic, const std::string& topicUrl) {
        auto v = OrvelDB::context().create<OVVideoInfo>(OVVideoInfo::kEntityName);
        v->setMUrl(mUrl);
        v->setIsTopic(topic);
        v->setTopicShareURL(topicUrl);
        return std::static_pointer_cast<base::Object>(v);
    };
    base::Value dict = base::Value::object();
    // A six-character address, so the dictionary case passes the length rule.
    dict["url"] = "http:/";
    struct Case {
        const char* kind;
        std::shared_ptr<base::Object> item;
        bool canShare;
    };
    // "12345" fails and "123456" passes. A topic is judged by its own share address, here "123",
    // which is too short. A feed row and an empty item cannot be shared.
    for (const Case& c : {Case{"5 characters", video("12345", false, ""), false},
                          Case{"6 characters", video("123456", false, ""), true},
                          Case{"topic uses its own address", video("123456", true, "123"), false},
                          Case{"dictionary", std::make_shared<PlayPushPayload>(dict), true},
                          Case{"feed row", feedRow("g", "n", "t", "", "video"), false}, Case{"none", nullptr, false}}) {
        SCOPED_TRACE(c.kind);
        context->playVideo = c.item;
        EXPECT_EQ(OVBasePlayerViewController::IsCanShareForcurrentPlayingInfo(), c.canShare);
    }
}

} // namespace
