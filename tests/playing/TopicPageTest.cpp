// The topic page against the sandbox: what each kind of item opens, the topic's detail and
// its ad placed among the first section's rows, the play list of every video in order
// (never the ad), the mark on the row now playing, play in a loop, the resume from the
// audio entry and replies that arrive after the page has gone.
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/api/ApiHosts.h"
#include "app/foundation/OVWaitingView.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVHomeTopicInfo.h"
#include "app/model/OVTopicDetailInfo.h"
#include "app/playing/OVTopicPlayerViewController.h"
#include "app/playing/OVTopicTableHeadView.h"
#include "app/playing/OVTopicTableView.h"
#include "app/shell/AppDelegate.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/playing/VodScreenTest.h"

namespace {

// Detail and ad endpoint paths on the sandbox, built from a role and a name. Faults are set on
// them one endpoint at a time.
const std::string kTopicDetailPath = sandbox::rolePath(sandbox::Role::Api, "api/detailTopic");
const std::string kTopicAdPath = sandbox::rolePath(sandbox::Role::TopicAd, "topicVideoAdversApi");

class TopicPageTest : public VodScreenTest {
protected:
    void SetUp() override
    {
        VodScreenTest::SetUp();
        // The sandbox starts after the base setup, so every page in these tests talks to it.
        startSandbox();
    }

    void TearDown() override
    {
        // Each page that made a player view releases it before the list is cleared and the base
        // tear-down runs.
        for (auto& page : pages)
            if (page->hasPlayerView())
                page->playerView()->deallocObject();
        pages.clear();
        VodScreenTest::TearDown();
    }

    std::shared_ptr<OVTopicPlayerViewController> newPage()
    {
        auto page = ui::ViewController::make<OVTopicPlayerViewController>();
        // Every page is kept here so TearDown can release its player.
        pages.push_back(page);
        return page;
    }

    // The value form of an item to open: its kind under "type" and the topic id under "videoId".
    static base::Value link(const std::string& type, const std::string& id)
    {
        base::Value open = base::Value::object();
        open["type"] = type;
        open["videoId"] = id;
        return open;
    }

    // A page opened on a topic of the sandbox, its detail (and ad) answered.
    std::shared_ptr<OVTopicPlayerViewController> loaded(const std::string& id = "t001")
    {
        auto page = newPage();
        page->preparePlayTopicVideInfo(link("lianbo", id));
        // Waits up to 30 for the page to stop requesting, which covers the detail and, when asked,
        // the ad. On timeout the failure is reported and the page is still returned.
        EXPECT_TRUE(runUntil([&] { return !page->isRequesting(); }, 30));
        return page;
    }

    // Lists a section's rows by guid, with "ad" for any row that is not a video, so ad placement
    // can be compared as plain strings.
    static std::vector<std::string> guids(const OVTopicSection& section)
    {
        std::vector<std::string> out;
        for (const auto& row : section.detailList) {
            auto video = std::dynamic_pointer_cast<OVVideoInfo>(row);
            out.push_back(video ? video->guid() : "ad");
        }
        return out;
    }

    std::vector<std::shared_ptr<OVTopicPlayerViewController>> pages;
};

TEST_F(TopicPageTest, EachKindOfItemOpensItsTopicDescriptionAndTag)
{
    // Offline, every request the page would make stops at once with the no-network message, and
    // the sandbox sees none.
    setNetwork(net::Reachability::NotReachable);
    using Open = std::variant<std::shared_ptr<base::Object>, base::Value>;
    auto feed = OrvelDB::context().create<OVHomeInfo>(OVHomeInfo::kEntityName);
    feed->setMemberType("focus");
    feed->setMeb_topicId("9002");
    // Pictures are joined by "|||", and the expected home image is the first of them.
    feed->setImageList("http://p/1.jpg|||http://p/2.jpg");
    feed->setTitle("首页标题");
    auto topicRow = [](const std::string& desc) {
        auto row = OrvelDB::context().create<OVHomeTopicInfo>(OVHomeTopicInfo::kEntityName);
        row->setMemberType("cmpptopic");
        row->setTopicId("t7");
        row->setAbstractDesc(desc);
        row->setImage("http://p/7.jpg");
        row->setTitle("专题标题");
        return std::static_pointer_cast<base::Object>(row);
    };
    struct Case {
        const char* kind;
        Open item;
        std::string type, id, desc, homeTitle, homeImage, tag;
    };
    // Feed items and topic rows without text expect a one-space description, while links expect an
    // empty one. A plain video leaves type and id empty and the seeded title, image and tag
    // untouched.
    const std::vector<Case> cases = {
        {"feed item", feed, "focus", "9002", " ", "首页标题", "http://p/1.jpg", "focus"},
        {"topic row", topicRow("导语"), "cmpptopic", "t7", "导语", "专题标题", "http://p/7.jpg", "cmpptopic"},
        {"topic row without text", topicRow(""), "cmpptopic", "t7", " ", "专题标题", "http://p/7.jpg", "cmpptopic"},
        {"link", link("lianbo", "t2"), "lianbo", "t2", "", "", "", "lianbo"},
        {"link without id", link("lianbo", ""), "lianbo", "", "", "", "", "lianbo"},
        {"anything else", OrvelDB::context().create<OVVideoInfo>(OVVideoInfo::kEntityName), "", "", " ", "旧标题",
         "旧图", "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Seeded before each case, so a kind that leaves these alone can be told from one that
        // overwrites them.
        context->homeTitle = "旧标题";
        context->homeImageUrl = "旧图";
        context->IntelTag = "before";
        auto page = newPage();
        // Picks the overload by the alternative the variant holds.
        if (auto object = std::get_if<std::shared_ptr<base::Object>>(&c.item))
            page->preparePlayTopicVideInfo(*object);
        else
            page->preparePlayTopicVideInfo(std::get<base::Value>(c.item));
        EXPECT_EQ(page->topicType, c.type);
        EXPECT_EQ(page->topicId, c.id);
        EXPECT_EQ(context->topicType, c.type);
        EXPECT_EQ(context->topicId, c.id);
        auto table = page->topicTableView();
        EXPECT_EQ(table->topicDesc, c.desc);
        EXPECT_EQ(table->topicHeadView()->descString(), c.desc);
        // The header height is computed from the same description, so a space and an empty string
        // are each checked against their own height.
        EXPECT_EQ(table->tableHeaderView()->frame().height(), OVTopicTableHeadView::getTopicHeadHeightWithDesc(c.desc));
        EXPECT_EQ(context->homeTitle, c.homeTitle);
        EXPECT_EQ(context->homeImageUrl, c.homeImage);
        EXPECT_EQ(context->IntelTag, c.tag);
        // without a network a request says so; without an id or a kind nothing is asked
        const bool asks = !c.type.empty() && !c.id.empty();
        EXPECT_EQ(!page->loadFailView()->isHidden(), asks);
        if (asks) {
            EXPECT_EQ(page->loadFailView()->titleLabel->text(), "无网络连接，请点击屏幕重试");
        }
        // No waiting view remains, whether a request was attempted or not.
        EXPECT_TRUE(page->waitingView()->isHidden());
    }
    // Being offline, not one request reached the sandbox.
    EXPECT_TRUE(server->requests().empty());
}

// A detail that did not come, one without sections and one whose sections are all empty.
TEST_F(TopicPageTest, NoDetailNoSectionsOrOnlyEmptySections)
{
    struct Case {
        const char* name;
        std::string body;
        bool failView;
    };
    const std::vector<Case> cases = {
        {"no detail", "{}", true},
        {"no sections", R"({"title": "专题", "desc": "说明"})", false},
        {"all sections empty", R"({"title": "专题", "subTopicList": [{"subId": "a", "detailList": []}]})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sandbox::Fault fault;
        // The detail reply's body is replaced by the case's JSON, so the page parses exactly that
        // text.
        fault.body = c.body;
        server->setFault(kTopicDetailPath, fault);
        // Cleared so a list left by the previous case cannot make the empty check below pass.
        context->videoList.clear();
        auto page = loaded();
        EXPECT_TRUE(page->waitingView()->isHidden());
        // Only the detail without sections shows no fail view. All three cases end with no kept
        // detail and no rows.
        EXPECT_EQ(!page->loadFailView()->isHidden(), c.failView);
        if (c.failView) {
            EXPECT_EQ(page->loadFailView()->titleLabel->text(), "加载数据失败，请点击屏幕重试");
            // The player never started, so its state stays 0.
            EXPECT_EQ(page->playerView()->playState(), 0);
        }
        // Even with a title, the detail is dropped when it lists no videos.
        EXPECT_FALSE(page->topicDetailInfo);
        EXPECT_EQ(page->topicTableView()->numberOfSectionsInTableView(*page->topicTableView()), 0);
        EXPECT_TRUE(page->topicVideoArray()->empty());
        EXPECT_TRUE(context->videoList.empty());
        // The ad is asked only after a detail that lists videos, so none of these cases asks it.
        EXPECT_TRUE(server->requests(sandbox::Role::TopicAd, "topicVideoAdversApi").empty());
        // a network change asks again while nothing is listed
        const size_t asked = server->requests(sandbox::Role::Api, "api/detailTopic").size();
        // Exactly one more detail request is expected from the retry.
        page->reTryRequestVideoInfo();
        EXPECT_TRUE(runUntil([&] { return !page->isRequesting(); }));
        EXPECT_EQ(server->requests(sandbox::Role::Api, "api/detailTopic").size(), asked + 1);
    }
}

TEST_F(TopicPageTest, TheDetailListsItsSectionsPlaysTheFirstVideoAndPlacesTheAd)
{
    auto page = loaded();
    auto detailCalls = server->requests(sandbox::Role::Api, "api/detailTopic");
    ASSERT_EQ(detailCalls.size(), 1u);
    // The link's kind and id go out as itemType and itemId.
    EXPECT_EQ(detailCalls[0].param("itemType"), "lianbo");
    EXPECT_EQ(detailCalls[0].param("itemId"), "t001");
    auto adCalls = server->requests(sandbox::Role::TopicAd, "topicVideoAdversApi");
    ASSERT_EQ(adCalls.size(), 1u);
    // The ad request names the topic as kind_id, here lianbo_t001, and the ad config records the
    // id as its subject.
    EXPECT_EQ(adCalls[0].param("ztname"), "lianbo_t001");
    EXPECT_EQ(OVADConfigVideo::shareInstance()->subject(), "t001");

    ASSERT_TRUE(page->topicDetailInfo);
    auto table = page->topicTableView();
    // The sandbox topic t001 has three sections.
    ASSERT_EQ(table->topicListArray.size(), 3u);
    EXPECT_EQ(table->topicListArray[1]->subTitle, "深度解读");
    EXPECT_EQ(table->topicHeadView()->descString(), page->topicDetailInfo->desc);
    // the sandbox's ad goes to its third place in the first section only
    const auto first = guids(*table->topicListArray[0]);
    // The first section's three videos plus the inserted ad.
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[2], "ad");
    // the play list: every video in order, never the ad, and the context's own
    EXPECT_EQ(page->topicVideoArray()->size(), 9u);
    for (const auto& row : *page->topicVideoArray())
        EXPECT_TRUE(std::dynamic_pointer_cast<OVVideoInfo>(row));
    // Compares the list pointers, so the context holds the page's list itself, not a copy.
    EXPECT_EQ(context->videoList.shared(), page->topicVideoArray());
    EXPECT_EQ(context->topicDetailInfo, page->topicDetailInfo);
    EXPECT_EQ(context->playVideo, page->topicVideoArray()->front());
    EXPECT_EQ(context->playIndex, 0);
    EXPECT_EQ(table->focusIndexPath(), ui::IndexPath(0, 0));
    // opened() records player opens. This waits until the first video is opened.
    EXPECT_TRUE(runUntil([&] { return !opened().empty(); }));
    EXPECT_TRUE(page->loadFailView()->isHidden());
    EXPECT_TRUE(page->waitingView()->isHidden());
}

// The ad's position in a first section of three videos, the video now playing the first.
TEST_F(TopicPageTest, TheAdsPositionPlacesItAmongTheFirstSectionsRows)
{
    // Under review no ad is requested, so the first section holds only its three videos and each
    // case inserts an ad itself.
    app->isRealInReview = true;
    struct Case {
        int64_t position;
        std::vector<std::string> rows; // "v0" … the first section's videos, "ad" the ad
        ui::IndexPath mark;
    };
    // Positions count from 1: 1 goes before the first row, 3 before the third, 4 after the last,
    // and 5 places nothing. An ad put before the playing row pushes the mark down one row, as in 1
    // → (0,1).
    const std::vector<Case> cases = {
        {1, {"ad", "v0", "v1", "v2"}, {0, 1}},
        {3, {"v0", "v1", "ad", "v2"}, {0, 0}},
        {4, {"v0", "v1", "v2", "ad"}, {0, 0}},
        {5, {"v0", "v1", "v2"}, {0, 0}},
        // 0 places nothing but marks the playing row again; -1 does nothing at all
        {0, {"v0", "v1", "v2"}, {0, 0}},
        {-1, {"v0", "v1", "v2"}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        auto page = loaded();
        EXPECT_TRUE(server->requests(sandbox::Role::TopicAd, "topicVideoAdversApi").empty())
            << "no ad is asked under review";
        auto table = page->topicTableView();
        const auto videos = guids(*table->topicListArray[0]);
        ASSERT_EQ(videos.size(), 3u);
        // The mark is moved elsewhere first, so each case shows whether the page marks the playing
        // row again.
        table->setFocusIndexPath({1, 1});
        auto ad = OrvelDB::context().create<ADNormalInfo>(ADNormalInfo::kEntityName);
        ad->setPosition(c.position);
        page->afterRequestTopicAd(ad, false);
        std::vector<std::string> expected;
        for (const auto& name : c.rows)
            expected.push_back(name == "ad" ? "ad" : videos[size_t(name[1] - '0')]);
        EXPECT_EQ(guids(*table->topicListArray[0]), expected);
        EXPECT_EQ(table->focusIndexPath(), c.mark);
        // The play list keeps its nine videos whatever the ad does.
        EXPECT_EQ(page->topicVideoArray()->size(), 9u);
        for (const auto& row : *context->videoList.shared())
            EXPECT_FALSE(std::dynamic_pointer_cast<ADNormalInfo>(row));
    }
}

TEST_F(TopicPageTest, ATappedRowPlaysAndTheLastVideoIsFollowedByTheFirst)
{
    // With no ad in the first section, table rows line up with the play list: row (s, r) is index
    // 3s + r.
    app->isRealInReview = true;
    auto page = loaded();
    auto table = page->topicTableView();
    const auto& list = *page->topicVideoArray();
    ASSERT_EQ(list.size(), 9u);
    const size_t openedBefore = opened().size();

    // Row (1,1) is 3 × 1 + 1 = 4 in the play list.
    page->topicTableView(*table, {1, 1});
    EXPECT_EQ(context->playVideo, list[4]);
    EXPECT_EQ(context->playIndex, 4);
    EXPECT_EQ(table->focusIndexPath(), ui::IndexPath(1, 1));
    // The tap starts a new open beyond those counted before it.
    EXPECT_TRUE(runUntil([&] { return opened().size() > openedBefore; }));
    // the marked row and a row past the list do nothing
    for (ui::IndexPath path : {ui::IndexPath(1, 1), ui::IndexPath(1, 9), ui::IndexPath(7, 0)})
        page->topicTableView(*table, path);
    EXPECT_EQ(context->playVideo, list[4]);

    // the last video of the last section, then round to the first
    page->topicTableView(*table, {2, 2});
    // Row (2,2) is 3 × 2 + 2 = 8, the last video.
    EXPECT_EQ(context->playIndex, 8);
    // The next video after index 8 wraps round to index 0.
    context->playVideo = PlayItemInfo::nextPlayVideo();
    EXPECT_EQ(context->playVideo, list[0]);
    // Marks the row of the video now playing again, here the first row of the first section.
    page->aotoFocusPlayTopicInfo();
    EXPECT_EQ(table->focusIndexPath(), ui::IndexPath(0, 0));
    // an item of another list moves nothing
    context->playVideo = OrvelDB::context().create<OVVideoInfo>(OVVideoInfo::kEntityName);
    page->aotoFocusPlayTopicInfo();
    EXPECT_EQ(table->focusIndexPath(), ui::IndexPath(0, 0));
}

// The floating audio entry reopens the page on the topic that plays, at the current video,
// without asking for the detail again; its first showing keeps the current video's index.
TEST_F(TopicPageTest, TheAudioEntryReopensThePageAtTheCurrentVideo)
{
    // No ad, so row (1,2) is play list index 5.
    app->isRealInReview = true;
    auto first = loaded();
    const auto& list = *first->topicVideoArray();
    first->topicTableView(*first->topicTableView(), {1, 2});
    ASSERT_EQ(context->playVideo, list[5]);
    // Counted before the reopen, so any new detail request would show at the end.
    const size_t asked = server->requests(sandbox::Role::Api, "api/detailTopic").size();

    auto page = newPage();
    // The new page takes the topic, detail and list from the context rather than from a link.
    page->goOnPlayAudioFromAudioEnterInTopicPlayer();
    EXPECT_EQ(page->topicId, "t001");
    EXPECT_EQ(page->topicType, "lianbo");
    EXPECT_EQ(page->topicDetailInfo, first->topicDetailInfo);
    EXPECT_EQ(context->videoList.shared(), page->topicVideoArray());
    EXPECT_EQ(context->playVideo, list[5]);
    EXPECT_EQ(page->topicTableView()->focusIndexPath(), ui::IndexPath(1, 2));
    page->viewDidAppear(false);
    EXPECT_EQ(context->playIndex, 5);
    // The video after index 5 is list[6], which confirms that the index was kept rather than reset
    // to 0.
    EXPECT_EQ(PlayItemInfo::nextPlayVideo(), list[6]);
    EXPECT_EQ(server->requests(sandbox::Role::Api, "api/detailTopic").size(), asked);
}

// Full screen hides the banner strip and both buttons and begins the landscape page; back
// in portrait they show again. Sharing wants the topic and a network.
TEST_F(TopicPageTest, FullScreenHidesTheStripAndSharingWantsTheTopicAndANetwork)
{
    auto page = newPage();
    // A host with the current profile and the page as its root gives the page a window for
    // orientation and top messages.
    ui::HeadlessHost host(base::DeviceProfile::current());
    host.window()->setRootViewController(page);
    page->preparePlayTopicVideInfo(link("lianbo", "t001"));
    // Shared before the detail has come: no message is shown.
    page->verticalPlayerShareAction();
    EXPECT_FALSE(ui::TopMessage::current()) << "nothing to share before the topic has come";
    ASSERT_TRUE(runUntil([&] { return !page->isRequesting(); }, 30));
    for (bool full : {true, false}) {
        SCOPED_TRACE(full);
        page->changeOrientation(full);
        EXPECT_EQ(page->topicHeadImgView()->isHidden(), full);
        EXPECT_EQ(page->backButton()->isHidden(), full);
        EXPECT_EQ(page->shareButton()->isHidden(), full);
        // The page id sent to the logs switches with the orientation.
        EXPECT_EQ(OVLogsObject::shareObject()->currentPageId, full ? "play_topic_h" : "play_topic_v");
    }
    setNetwork(net::Reachability::NotReachable);
    // Now the topic is known, so sharing while offline shows the no-network message.
    page->verticalPlayerShareAction();
    ASSERT_TRUE(ui::TopMessage::current());
    EXPECT_EQ(ui::TopMessage::current()->text(), OVTopicPlayerViewController::kNoNetworkMessage);
}

// Replies that arrive after the page has gone back change nothing.
TEST_F(TopicPageTest, RepliesAfterThePageHasGoneChangeNothing)
{
    // Runs once with the detail reply delayed and once with the ad reply delayed.
    for (const std::string& path : {kTopicDetailPath, kTopicAdPath}) {
        SCOPED_TRACE(path);
        // Removes the previous round's delay so that only this path is slowed.
        server->clearFaults();
        server->setFault(path, sandbox::Fault{.delay = 1});
        context->videoList.clear();
        auto page = newPage();
        page->preparePlayTopicVideInfo(link("lianbo", "t001"));
        // The ad is asked only after the detail, so the ad round first waits for the detail.
        if (path == kTopicAdPath) {
            ASSERT_TRUE(runUntil([&] { return page->topicDetailInfo != nullptr; }));
        }
        // A copy of the section list taken before going back, to compare with after the late
        // reply.
        const auto sections = page->topicTableView()->topicListArray;
        const auto rows = sections.empty() ? 0 : sections[0]->detailList.size();
        page->playerBackAction();
        // Going back ends the request at once, without waiting for the delayed reply.
        EXPECT_FALSE(page->isRequesting());
        // Runs the loop for 3 with a condition that is never true, so the delayed reply has time
        // to arrive.
        runUntil([] { return false; }, 3);
        EXPECT_EQ(page->topicTableView()->topicListArray.size(), sections.size());
        // The first section's row count is unchanged, so a late ad is not inserted either.
        EXPECT_EQ(sections.empty() ? 0 : page->topicTableView()->topicListArray[0]->detailList.size(), rows);
        EXPECT_TRUE(page->loadFailView()->isHidden());
    }
}

} // namespace
