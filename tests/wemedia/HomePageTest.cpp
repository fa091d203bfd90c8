// A self-media account's page: its header, its two lists loaded, paged and scrolled
// apart, the switch between them, its waiting, failure and no-data views, following
// from it, and two accounts' pages open at once.
#include <algorithm>

#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/OVWaitingView.h"
#include "app/foundation/OVWeMediaNoDataView.h"
#include "app/foundation/TZLabel.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/shell/OVNavController.h"
#include "app/shell/ViewControllerBase.h"
#include "app/wemedia/OVSubTableSectionView.h"
#include "app/wemedia/OVWeMediaHeadView.h"
#include "app/wemedia/OVWeMediaInfoViewController.h"
#include "app/wemedia/WeMediaInstall.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "platform/ui/gfx/Image.h"
#include "sandbox/Fault.h"
#include "tests/wemedia/WeMediaTest.h"

namespace {

// Sandbox accounts: 24 videos, 5 videos, none.
constexpr const char* kManyVideos = "2001";
// Ids handed to the sandbox; the videos of kManyVideos have item ids starting "310", and those of
// kFewVideos start at "300001".
constexpr const char* kFewVideos = "1001";
constexpr const char* kNoVideos = "2002";

// Splits a 0xRRGGBB value into its channels, so 0xF54343 gives 245, 67, 67.
ui::Color homeHex(int rgb)
{
    return ui::Color::rgba255((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

class HomePageTest : public WeMediaTest {
protected:
    // The order matters: the sandbox and host come first, the navigation stack becomes the
    // window's root and settles, and the router makers are installed last.
    void SetUp() override
    {
        WeMediaTest::SetUp();
        startSandbox();
        startHost();
        root = ui::ViewController::make<ui::ViewController>();
        nav = std::make_shared<OVNavController>(root);
        host->window()->setRootViewController(nav);
        host->settle();
        WeMediaInstall::install();
    }

    // The screens are released before the router makers are cleared and the base teardown runs.
    void TearDown() override
    {
        nav.reset();
        root.reset();
        RouterScreens::setMaker(RouterScreens::Kind::WeMedia, nullptr);
        RouterScreens::setMaker(RouterScreens::Kind::AllSub, nullptr);
        WeMediaTest::TearDown();
    }

    // The account's page, opened through the router from the top screen.
    std::shared_ptr<OVWeMediaInfoViewController> open(const std::string& id)
    {
        // The account entity carries only an id, so everything else shown on the page comes from
        // the page's own requests.
        auto account = OrvelDB::context().create<OVWeMediaInfo>(OVWeMediaInfo::kEntityName);
        account->setWeMediaID(id);
        ViewControllerBase::parseAndResponseActionWith(*nav->topViewController(),
                                                       std::shared_ptr<base::Object>(account));
        // Half a second lets the push finish; if the top screen is not an account page, the test
        // fails and the null result is returned.
        host->advance(0.5);
        auto page = std::dynamic_pointer_cast<OVWeMediaInfoViewController>(nav->topViewController());
        EXPECT_TRUE(page);
        return page;
    }
    bool loaded(const std::shared_ptr<OVWeMediaInfoViewController>& page)
    {
        // The page counts as loaded once its info is set by the account reply.
        return runUntil([&] { return page->info != nullptr; });
    }
    // The video lists the sandbox was asked for, as "type pageNo positionId".
    std::vector<std::string> listRequests()
    {
        std::vector<std::string> out;
        // Each entry records the three request parameters in order, so a first newest page reads
        // "new 1 " with an empty position id.
        for (const auto& r : seen("api/weMediaVideoList"))
            out.push_back(r.param("type") + " " + r.param("pageNo") + " " + r.param("positionId"));
        return out;
    }
    static size_t count(const std::optional<OVWeMediaInfoViewController::Rows>& rows)
    {
        // A list that has not arrived counts as zero rows, so tests can compare counts before any
        // reply.
        return rows ? rows->size() : 0;
    }
    static void tap(const std::shared_ptr<ui::Button>& button)
    {
        button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    }
    // The section view's right button switches lists; when it is selected, the newest list is the
    // one shown.
    static std::shared_ptr<ui::Button> switcher(const OVWeMediaInfoViewController& page)
    {
        return page.weMediaHeadView->sectionView->rightButton;
    }
    static bool hasFooter(const OVWeMediaInfoViewController& page)
    {
        return page.tableView->refreshFooter() != nullptr;
    }

    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<OVNavController> nav;
};

} // namespace

TEST_F(HomePageTest, HeaderShowsAPageObject)
{
    struct Case {
        const char* name;
        std::optional<std::string> followNo;
        std::optional<std::string> line; // none: hidden
    };
    // Counts of "0", empty or missing hide the subtitle. Counts of ten thousand and over are shown
    // in units of 万 with one decimal, so 12000 gives "1.2万订阅".
    const Case cases[] = {
        {"0", "0", std::nullopt},  {"empty", "", std::nullopt},     {"missing", std::nullopt, std::nullopt},
        {"500", "500", "500订阅"}, {"12000", "12000", "1.2万订阅"},
    };
    // One header is reused for every case, so each setContentObject must overwrite what the
    // previous case left.
    auto header = std::make_shared<OVWeMediaHeadView>(ui::Rect(0, 0, screenWidth(), key("Sub_detail_view_height")));
    EXPECT_FALSE(header->subButton->isSelected());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto info = page("9", "澜屿号", "");
        if (c.followNo)
            info->setFollowNo(*c.followNo);
        else
            info->setNull("followNo");
        header->setContentObject(info);
        EXPECT_EQ(header->titleLabel->text(), "澜屿号");
        EXPECT_EQ(header->subTitleLabel->isHidden(), !c.line);
        // When hidden, the subtitle still holds the zero text, not the previous case's count.
        EXPECT_EQ(header->subTitleLabel->text(), c.line.value_or("0订阅"));
    }

    // the description, or its stand-in; a long one is cut after two lines
    auto info = page("9", "澜屿号", "10", true);
    header->setContentObject(info);
    EXPECT_EQ(header->descLabel->text(), "还没有简介");
    EXPECT_EQ(header->descLabel->numberOfLines(), 2);
    info->setDesc("第一行的简介\n第二行的简介\n第三行的简介");
    header->setContentObject(info);
    EXPECT_EQ(header->descLabel->text(), "第一行的简介\n第二行的简介\n第三行的简介");
    // After layout at its nominal height, the description's bottom lines up with the bottom view's
    // bottom.
    layOut(*header, key("Sub_detail_view_height"));
    EXPECT_DOUBLE_EQ(header->frame().height(), key("Sub_detail_view_height"));
    EXPECT_NEAR(header->descLabel->frame().maxY(), header->bottomView->frame().maxY(), 1e-6);

    // followed, then not: the button follows the object handed in again
    EXPECT_TRUE(header->subButton->isSelected());
    EXPECT_EQ(header->subButton->imageForState(ui::ControlStateNormal), ui::Image::named("has_sub_icon"));
    info->setFollowed(0);
    header->setContentObject(info);
    EXPECT_FALSE(header->subButton->isSelected());
    EXPECT_EQ(header->subButton->imageForState(ui::ControlStateHighlighted), ui::Image::named("sub_icon"));

    // nothing handed in changes nothing shown
    header->setContentObject(nullptr);
    EXPECT_EQ(header->titleLabel->text(), "澜屿号");
    EXPECT_EQ(header->descLabel->text(), "第一行的简介\n第二行的简介\n第三行的简介");

    // the switch's colours
    auto pair = header->sectionView;
    // A selected right button marks the newest list red and the hottest black; unselected swaps
    // the two colours.
    pair->rightButton->setSelected(true);
    header->setRightButtonStatus();
    EXPECT_EQ(pair->newestLabel->textColor(), homeHex(0xF54343));
    EXPECT_EQ(pair->hotLabel->textColor(), ui::Color::black());
    pair->rightButton->setSelected(false);
    header->setRightButtonStatus();
    EXPECT_EQ(pair->newestLabel->textColor(), ui::Color::black());
    EXPECT_EQ(pair->hotLabel->textColor(), homeHex(0xF54343));
}

TEST_F(HomePageTest, BackdropIsTheBlurredDefaultWithoutAPicture)
{
    auto placeholder = ui::Image::named("home_wemedia_default");
    // Both an empty address and an address with no picture behind it end in the same backdrop.
    for (const std::string& address : {std::string(), server->baseUrl() + "/media/pic/none.jpg"}) {
        SCOPED_TRACE(address);
        auto header = std::make_shared<OVWeMediaHeadView>(ui::Rect(0, 0, screenWidth(), 300));
        auto info = page("9", "澜屿号", "10");
        info->setHeadPic(address);
        header->setContentObject(info);
        // The wait ends once the backdrop is no longer the plain placeholder; the result keeps the
        // placeholder's pixel width, while the icon keeps the placeholder itself.
        ASSERT_TRUE(runUntil([&] { return header->bgImageView->image() != placeholder; }));
        auto backdrop = header->bgImageView->image();
        ASSERT_TRUE(backdrop);
        EXPECT_EQ(backdrop->pixelWidth(), placeholder->pixelWidth());
        EXPECT_EQ(header->iconImageView->image(), placeholder);
    }
}

TEST_F(HomePageTest, AnAccountWithoutVideos)
{
    // With no videos, only the no-data view shows, the switch and newest label are hidden, the
    // newest list stays absent, and one request for the first newest page is sent.
    auto page = open(kNoVideos);
    ASSERT_TRUE(loaded(page));
    EXPECT_EQ(page->weMediaHeadView->titleLabel->text(), "小镇手艺人");
    EXPECT_TRUE(page->waitingView->isHidden());
    EXPECT_TRUE(page->loadFailView->isHidden());
    EXPECT_FALSE(page->noDataView->isHidden());
    EXPECT_TRUE(switcher(*page)->isHidden());
    EXPECT_TRUE(page->weMediaHeadView->sectionView->newestLabel->isHidden());
    EXPECT_FALSE(page->weMediaBodyNewList);
    EXPECT_EQ(page->tableView->numberOfRowsInSection(0), 0);
    EXPECT_EQ(listRequests(), std::vector<std::string>{"new 1 "});
    // The newest-sort action is counted only after settling, once for the first appearance.
    settle();
    EXPECT_EQ(actions("wemedia_sort_new"), 1u) << "the first appearance";
}

TEST_F(HomePageTest, FooterFromEightRows)
{
    auto page = open(kFewVideos);
    ASSERT_TRUE(loaded(page));
    EXPECT_EQ(count(page->weMediaBodyNewList), 5u);
    EXPECT_FALSE(hasFooter(*page));
    auto rows = *page->weMediaBodyNewList;
    // Each list is built by cycling the five loaded rows, so 7 rows are rows 0–4 then 0 and 1. The
    // footer appears at 8 rows and goes away again when the list drops back to 7.
    for (size_t n : {7u, 8u, 7u}) {
        OVWeMediaInfoViewController::Rows list;
        for (size_t i = 0; i < n; ++i)
            list.push_back(rows[i % rows.size()]);
        page->setWeMediaBodyNewList(list);
        EXPECT_EQ(hasFooter(*page), n >= 8) << n;
        EXPECT_EQ(page->tableView->numberOfRowsInSection(0), int(n));
    }
}

TEST_F(HomePageTest, NextPagesUntilTheSameLastRow)
{
    auto page = open(kManyVideos);
    ASSERT_TRUE(loaded(page));
    // The first page holds 20 of 24 rows. The next page number becomes 2, and the last id is the
    // last row's item id.
    EXPECT_EQ(count(page->weMediaBodyNewList), 20u);
    EXPECT_TRUE(hasFooter(*page));
    EXPECT_EQ(page->newPageNo, 2);
    EXPECT_EQ(page->newestLastId, "310020");

    // The next page brings the last 4 rows, and the page number and last id both advance.
    page->refreshMoreloadData();
    ASSERT_TRUE(runUntil([&] { return count(page->weMediaBodyNewList) == 24; }));
    EXPECT_EQ(page->newPageNo, 3);
    EXPECT_EQ(page->newestLastId, "310024");

    // a next page that ends on the row already last: no more data, nothing else changes
    const std::string again = R"({"infoList": [{"weMedia": {"weMediaID": "2001", "name": "澜屿卫视精选"},
        "bodyList": [{"itemId": "310024", "title": "卫视晚间精选 第24期", "memberType": "video",
                      "memberItem": {"guid": "g310024", "name": "卫视晚间精选 第24期"}}]}]})";
    // The sandbox now answers with a single row whose id equals the row already last.
    sandbox::Fault same;
    same.body = again;
    server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/weMediaVideoList"), same);
    page->refreshMoreloadData();
    // That reply sets the footer to no more data, adds no row and leaves the page number at 3; the
    // request list shows each page sending the previous last id.
    ASSERT_TRUE(runUntil([&] { return page->tableView->footerView->state() == ui::RefreshState::NoMoreData; }));
    EXPECT_EQ(count(page->weMediaBodyNewList), 24u);
    EXPECT_EQ(page->newPageNo, 3);
    EXPECT_EQ(listRequests(), (std::vector<std::string>{"new 1 ", "new 2 310020", "new 3 310024"}));
    settle();
    // The two pull_more actions match the two next-page requests.
    EXPECT_EQ(actions("pull_more"), 2u);
}

TEST_F(HomePageTest, SwitchingKeepsEachListsPlace)
{
    auto page = open(kManyVideos);
    ASSERT_TRUE(loaded(page));
    // The newest list is scrolled to 500 so that the test can check it comes back to this offset.
    page->tableView->setContentOffset(ui::Point(0, 500));
    // Switching to the hottest list clears the table and scrolls to the top before its reply
    // arrives.
    tap(switcher(*page));
    EXPECT_FALSE(page->isNewestRequest);
    EXPECT_EQ(page->tableView->numberOfRowsInSection(0), 0) << "empty until its reply";
    EXPECT_DOUBLE_EQ(page->tableView->contentOffset().y, 0);
    ASSERT_TRUE(runUntil([&] { return count(page->weMediaBodyHotList) == 20; }));
    EXPECT_EQ(page->tableView->numberOfRowsInSection(0), 20);
    EXPECT_EQ(page->weMediaHeadView->sectionView->hotLabel->textColor(), homeHex(0xF54343));
    // the hottest first: the most played video leads
    EXPECT_NE((*page->weMediaBodyHotList)[0]->itemId(), (*page->weMediaBodyNewList)[0]->itemId());
    // The hottest list gets its own offset of 300.
    page->tableView->setContentOffset(ui::Point(0, 300));

    // Switching back restores the newest rows and their 500 offset at once, and the second switch
    // restores 300.
    tap(switcher(*page));
    EXPECT_TRUE(page->isNewestRequest);
    EXPECT_DOUBLE_EQ(page->tableView->contentOffset().y, 500);
    EXPECT_EQ(page->tableView->numberOfRowsInSection(0), 20);
    tap(switcher(*page));
    EXPECT_DOUBLE_EQ(page->tableView->contentOffset().y, 300);
    settle();
    // Only two list requests are made, so a list already held is not asked for again; each list
    // keeps its own page number and last id.
    EXPECT_EQ(listRequests(), (std::vector<std::string>{"new 1 ", "hot 1 "}));
    EXPECT_EQ(page->newPageNo, 2);
    EXPECT_EQ(page->hotPageNo, 2);
    EXPECT_EQ(page->newestLastId, page->weMediaBodyNewList->back()->itemId());
    EXPECT_EQ(page->hotLastId, page->weMediaBodyHotList->back()->itemId());
    EXPECT_EQ(actions("wemedia_sort_hot"), 2u);
    EXPECT_EQ(actions("wemedia_sort_new"), 2u) << "the first appearance and one switch";
}

TEST_F(HomePageTest, AHotReplyWhileTheNewestShows)
{
    auto page = open(kFewVideos);
    ASSERT_TRUE(loaded(page));
    sandbox::Fault slow;
    // Delaying every list reply by 1 s lets the second tap switch back before the hot reply
    // arrives.
    slow.delay = 1;
    server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/weMediaVideoList"), slow);
    tap(switcher(*page));
    tap(switcher(*page));
    EXPECT_TRUE(page->isNewestRequest);
    // The late hot reply fills the hot list but leaves the newest rows in place. Five rows are
    // under the footer's eight, and the no-data view stays hidden.
    ASSERT_TRUE(runUntil([&] { return count(page->weMediaBodyHotList) == 5; }));
    EXPECT_EQ(page->tableView->numberOfRowsInSection(0), 5);
    EXPECT_EQ((*page->weMediaBodyNewList)[0]->itemId(), "300001") << "the newest rows stay";
    EXPECT_TRUE(page->noDataView->isHidden());
    EXPECT_FALSE(hasFooter(*page));
}

TEST_F(HomePageTest, OfflineOpeningAndAnOfflineSwitch)
{
    // Offline, the notice shows at once, but the failure view waits: hidden half a second in,
    // shown 0.6 s later, and no list is requested.
    setNetwork(net::Reachability::NotReachable);
    auto page = open(kFewVideos);
    EXPECT_EQ(notice(), "无网络连接，请检查您的网络");
    EXPECT_TRUE(page->loadFailView->isHidden()) << "half a second in";
    advance(0.6);
    EXPECT_FALSE(page->loadFailView->isHidden());
    EXPECT_EQ(page->loadFailView->titleLabel->text(), "无网络连接，请点击屏幕重试");
    // The back button stays the top subview, so the failure view never covers it.
    EXPECT_EQ(page->view()->subviews().back(), page->backButton) << "the way back stays above";
    EXPECT_TRUE(listRequests().empty());

    // back online, a tap on the failure view loads the newest list
    setNetwork(net::Reachability::ReachableViaWiFi);
    // The tap hits the failure view's centre in window coordinates, as a finger would.
    const ui::Rect failure = frameIn(*page->loadFailView, *host->window());
    host->tap(ui::Point(failure.midX(), failure.midY()));
    ASSERT_TRUE(loaded(page));
    EXPECT_TRUE(page->loadFailView->isHidden());

    // offline again: the switch does not move to the hottest list, which is empty
    setNetwork(net::Reachability::NotReachable);
    // The offline switch tap shows the notice; the page stays on the newest list with the button
    // still selected and all five rows shown.
    tap(switcher(*page));
    EXPECT_EQ(notice(), "无网络连接，请检查您的网络");
    EXPECT_TRUE(page->isNewestRequest);
    EXPECT_TRUE(switcher(*page)->isSelected());
    EXPECT_EQ(page->tableView->numberOfRowsInSection(0), 5);
}

TEST_F(HomePageTest, ARetryAlwaysAsksTheNewest)
{
    sandbox::Fault broken;
    // A 500 status brings the generic failure text, not the offline one.
    broken.status = 500;
    server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/weMediaVideoList"), broken);
    auto page = open(kFewVideos);
    ASSERT_TRUE(runUntil([&] { return !page->loadFailView->isHidden(); }));
    EXPECT_EQ(page->loadFailView->titleLabel->text(), "加载数据失败，请点击屏幕重试");
    server->clearFaults();
    // The flag is set to the hottest list before the retry, and the retry still asks for the first
    // newest page.
    page->isNewestRequest = false;
    page->responseFailViewTap();
    ASSERT_TRUE(loaded(page));
    EXPECT_EQ(listRequests(), (std::vector<std::string>{"new 1 ", "new 1 "}));
}

TEST_F(HomePageTest, FollowingFromTheHeader)
{
    // The test signs in first, so tapping the header's subscribe button sends a request.
    signIn();
    auto page = open(kFewVideos);
    ASSERT_TRUE(loaded(page));
    struct Case {
        bool followed;
        const char* before;
        const char* after;
    };
    // An unfollowed "12" becomes "13" after following. A followed "0" or "" becomes "0" after
    // unfollowing, never negative.
    for (const Case& c : {Case{false, "12", "13"}, Case{true, "0", "0"}, Case{true, "", "0"}}) {
        SCOPED_TRACE(c.before);
        page->info->setFollowed(c.followed ? 1 : 0);
        page->info->setFollowNo(c.before);
        page->weMediaHeadView->setContentObject(page->info);
        const size_t sent = seen("api/subscribe").size();
        // The second tap comes while the first request is still pending, so it adds no request;
        // exactly one more subscribe is seen.
        tap(page->weMediaHeadView->subButton);
        tap(page->weMediaHeadView->subButton); // one action at a time
        ASSERT_TRUE(runUntil([&] { return !page->isSubscribeReq; }));
        EXPECT_EQ(seen("api/subscribe").size(), sent + 1);
        // operate is "1" to follow and "0" to unfollow, and once the request finishes, the count,
        // follow state and button all change.
        EXPECT_EQ(seen("api/subscribe").back().param("operate"), c.followed ? "0" : "1");
        EXPECT_EQ(page->info->followNo(), c.after);
        EXPECT_EQ(page->info->followed(), c.followed ? 0 : 1);
        EXPECT_EQ(page->weMediaHeadView->subButton->isSelected(), !c.followed);
    }
}

// Two accounts' pages open at once keep their own rows: the store keeps the pages of a
// request type, whichever account they belong to.
TEST_F(HomePageTest, TwoAccountsPagesOpenAtOnce)
{
    auto first = open(kManyVideos);
    ASSERT_TRUE(loaded(first));
    auto second = open(kFewVideos);
    ASSERT_TRUE(loaded(second));
    EXPECT_EQ(count(second->weMediaBodyNewList), 5u);
    // Paging the first page while the second is open must add only the first account's rows.
    first->refreshMoreloadData();
    ASSERT_TRUE(runUntil([&] { return count(first->weMediaBodyNewList) == 24; }));
    for (const auto& row : *first->weMediaBodyNewList)
        EXPECT_EQ(row->itemId().substr(0, 3), "310") << row->itemId();
    EXPECT_EQ(first->info->weMediaID(), kManyVideos);
    // The second page keeps its five rows and its own account after the first page's next-page
    // request.
    EXPECT_EQ(count(second->weMediaBodyNewList), 5u);
    EXPECT_EQ(second->info->weMediaID(), kFewVideos);
}
