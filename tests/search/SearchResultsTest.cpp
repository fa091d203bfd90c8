// The results page with its table, and the page of all related self-media accounts.
#include "app/accounts/OVLoginManager.h"
#include "app/foundation/OVRefreshFooter.h"
#include "app/model/OVSearchResult.h"
#include "app/model/OVSearchVideo.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/model/OrvelDB.h"
#include "app/search/OVSearchNoResultCollection.h"
#include "app/search/OVSearchResultViewController.h"
#include "app/search/OVSearchWemediaViewController.h"
#include "app/search/OVSectionHeadView.h"
#include "app/search/SearchLook.h"
#include "app/shell/RouterScreens.h"
#include "app/stats/OVLogsObject.h"
#include "app/wemedia/OVSubCollectionCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/SearchBar.h"
#include "sandbox/Fault.h"
#include "tests/search/SearchTest.h"

namespace {

// A fixture that opens the results page behind a navigation controller on a headless host and then
// drives it. Its helpers create account rows in the database, build video replies, replay a screen
// covering the page, and read back the video requests the server recorded. The `host` and `nav` it
// assigns here are what the other helpers and the tests use afterwards.
class SearchResultsTest : public SearchTest {
protected:
    // The results page for the keyword as the start page opens it, on its way.
    std::shared_ptr<OVSearchResultViewController> showResults(const std::string& keyword,
                                                              const std::string& mode = "750x1334")
    {
        // The profile must be chosen first, because the next line builds the host from
        // `DeviceProfile::current()`. For example, a 1242x2208 host gets a taller screen, and the
        // tests' height checks follow from that.
        useProfile(mode);
        host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current());
        auto root = ui::ViewController::make<ui::ViewController>();
        // A plain root stays under the results page, so the stack is root then results. A login
        // screen pushed on top makes three, which `FollowingFromARow` waits for.
        nav = std::make_shared<OVNavController>(root);
        host->window()->setRootViewController(nav);
        host->settle();
        auto page = ui::ViewController::make<OVSearchResultViewController>();
        // The search bar's text and the page's keyword are set separately, both before the push,
        // so the page appears already holding the keyword.
        page->searchBar()->setText(keyword);
        page->setKeyWord(keyword);
        page->setRecommendKeys({"航拍中国", "马拉松", "联赛"});
        // Pushed without animation and then settled. The page's own search may still be running
        // when this returns, which is why tests call `settled()` before reading results.
        nav->pushViewController(page, false);
        host->settle();
        return page;
    }

    // The search under way has shown its outcome.
    bool settled(OVSearchResultViewController& page)
    {
        // Polls until the waiting view is gone and one outcome view shows: the table, the
        // no-result view or the failure view. It returns false if that never happens within
        // `until`'s limit.
        return until([&] {
            return page.waitingView()->isHidden()
                && (!page.resultTableView()->isHidden() || !page.noResultView()->isHidden()
                    || !page.failView()->isHidden());
        });
    }

    // An unset page id reads as an empty string, so the comparisons never touch an empty optional.
    static std::string pageId() { return OVLogsObject::shareObject()->currentPageId.value_or(""); }

    // Another screen pushed over the top one and popped again.
    void coverAndReturn()
    {
        // Pushing a plain controller and popping it gives the top page one disappear and appear
        // cycle. Each settle lets one transition finish before the next begins.
        nav->pushViewController(ui::ViewController::make<ui::ViewController>(), false);
        host->settle();
        nav->popViewControllerAnimated(false);
        host->settle();
    }

    static std::shared_ptr<OVWeMediaInfo> account(const std::string& id, const std::string& followNo,
                                                  bool followed = false)
    {
        // Each row is made in the shared database context on the search-list channel and saved at
        // once, so it starts with no unsaved changes. `FollowingFromARow` relies on that when it
        // checks `hasChanges()`.
        auto row = OrvelDB::context().create<OVWeMediaInfo>(OVWeMediaInfo::kEntityName);
        row->setWeMediaID(id);
        row->setName("账号" + id);
        row->setFollowNo(followNo);
        // The followed flag is stored as an integer, 1 or 0, and read back with `followed() != 0`.
        row->setFollowed(followed ? 1 : 0);
        row->setWeMediaChannel(OVWeMediaInfo::kSearchList);
        OrvelDB::save();
        return row;
    }

    // Builds n videos with ids "v_0" and up. Only the first has three title lines, so its row
    // takes the taller height and the rest take the normal one.
    static std::shared_ptr<OVSearchResult> videos(size_t n)
    {
        auto result = std::make_shared<OVSearchResult>();
        for (size_t i = 0; i < n; ++i) {
            auto v = std::make_shared<OVSearchVideo>();
            v->documentid = "v_" + std::to_string(i);
            v->title = "视频" + std::to_string(i);
            v->lines = i == 0 ? 3 : 1;
            result->videoitems.push_back(v);
        }
        // Zero videos give a null result rather than an empty one. That is the reply shape for "no
        // videos" in `FirstReplyLaysOutTheTable`.
        return n ? result : nullptr;
    }

    std::vector<std::string> videoPages()
    {
        std::vector<std::string> pages;
        // Each recorded video request becomes "keyword:page" in the order it was sent. For
        // example, the second page for "联赛" gives "联赛:2".
        for (const auto& r : server->requests(sandbox::Role::Api, "api/vapppc"))
            pages.push_back(r.param("q") + ":" + r.param("p"));
        return pages;
    }

    static std::shared_ptr<OVRefreshFooter> installedFooter(OVSearchResultTableView& table)
    {
        // The cast yields null both when no footer is installed and when it is of another type.
        // Callers treat a non-null result as "load-more is on".
        return std::dynamic_pointer_cast<OVRefreshFooter>(table.refreshFooter());
    }
};

} // namespace

// Accounts 0, 2, 3, 5, 7 against videos 0, 17, 18, 20 in a first reply: the sections and
// their rows, "全部" from 3 accounts, the no-video row filling the screen, the footer, the
// result type and the page id.
TEST_F(SearchResultsTest, FirstReplyLaysOutTheTable)
{
    // The page opens offline, so an offline search sends nothing. Every reply in the loop below is
    // then fed in by hand.
    setOnline(false);
    auto page = showResults("联赛");
    setOnline(true);
    auto table = page->resultTableView();
    // H is the screen height, C an account row's height, Hh a section header's height and Hf the
    // account section's footer height. The keys are spelled as the look defines them.
    const double H = SearchLook::screenH();
    const double C = key("search_wemedia_cellhegiht"), Hh = key("search_result_headHeight"),
                 Hf = key("search_result_footHeight");
    // Five account counts against four video counts make 20 cases, each applied to the same page
    // in turn.
    for (size_t accounts : {0u, 2u, 3u, 5u, 7u}) {
        for (size_t found : {0u, 17u, 18u, 20u}) {
            SCOPED_TRACE(std::to_string(accounts) + " accounts, " + std::to_string(found) + " videos");
            page->searchWedias.clear();
            for (size_t i = 0; i < accounts; ++i)
                page->searchWedias.push_back(account(std::to_string(9000 + i), "5"));
            // Page 1 and a visible footer are reset before each case. Every case is then treated
            // as a first reply, whatever the previous case left.
            page->requestPage = 1;
            table->setFooterViewIsHidden(false);
            page->afterReuestSeachVideoList(videos(found), true);
            host->settle();
            const bool any = accounts + found > 0;
            EXPECT_EQ(table->isHidden(), !any);
            EXPECT_EQ(page->noResultView()->isHidden(), any);
            EXPECT_EQ(pageId(), any ? "search_result" : "search_result_empty");
            // The page number moves on only when videos came. For example, 17 videos make it 2,
            // while 0 videos leave it at 1.
            EXPECT_EQ(page->requestPage, found ? 2 : 1);
            if (!any) {
                EXPECT_EQ(table->numberOfSections(), 0);
                continue;
            }
            // Type 2 means no accounts, 1 means accounts without videos, and 0 means both. For
            // example, 3 accounts and 0 videos give 1.
            const unsigned type = accounts == 0 ? 2u : found == 0 ? 1u : 0u;
            EXPECT_EQ(table->resultType, type);
            // Two sections whenever there are accounts, because the video section stays to hold
            // the no-video row; otherwise one.
            ASSERT_EQ(table->numberOfSections(), accounts && found ? 2 : accounts ? 2 : 1);
            if (accounts) {
                EXPECT_EQ(table->sectionTitles[0], "相关自媒体");
                // At most three account rows show. For example, 7 accounts give 3 rows.
                EXPECT_EQ(table->numberOfRowsInSection(0), int(std::min<size_t>(accounts, 3)));
                // Three or more accounts turn on the "全部" button and header type 2. For example, 2
                // accounts give type 0 and no button.
                EXPECT_EQ(table->showAllWemediaButton, accounts >= 3);
                auto head = std::dynamic_pointer_cast<OVSectionHeadView>(table->viewForHeaderInSection(*table, 0));
                ASSERT_TRUE(head);
                EXPECT_EQ(head->sectionType(), accounts >= 3 ? 2u : 0u);
                EXPECT_DOUBLE_EQ(table->heightForFooterInSection(*table, 0), Hf);
            }
            const int videoSection = accounts ? 1 : 0;
            EXPECT_EQ(table->sectionTitles[size_t(videoSection)], "相关视频");
            // The video section's footer is a near-zero 0.1, while the account section's footer is
            // Hf.
            EXPECT_DOUBLE_EQ(table->heightForFooterInSection(*table, videoSection), 0.1);
            if (found) {
                EXPECT_EQ(table->numberOfRowsInSection(videoSection), int(found));
                // a title of three lines takes the taller row
                EXPECT_DOUBLE_EQ(table->heightForRowAtIndexPath(*table, ui::IndexPath(videoSection, 0)),
                                 key("NormalCell_height_more"));
                EXPECT_DOUBLE_EQ(table->heightForRowAtIndexPath(*table, ui::IndexPath(videoSection, 1)),
                                 key("NormalCell_height"));
            } else {
                // This branch is reached only with accounts and no videos, so the video section is
                // always at index 1 here.
                EXPECT_EQ(table->numberOfRowsInSection(1), 1);
                // The filler row takes what is left of the screen. For example, with 5 accounts it
                // is H − 64 − 2Hh − Hf − 3C, since only 3 rows show.
                EXPECT_DOUBLE_EQ(table->heightForRowAtIndexPath(*table, ui::IndexPath(1, 0)),
                                 H - 64 - 2 * Hh - Hf - C * double(std::min<size_t>(accounts, 3)));
            }
            // load-more only after a full first page of videos
            auto footer = installedFooter(*table);
            // 17 videos install no footer, while 18 and 20 install one in the idle state.
            EXPECT_EQ(bool(footer), found >= 18);
            if (footer) {
                EXPECT_EQ(footer->state(), ui::RefreshState::Idle);
            }
        }
    }
}

// "联赛": 44 accounts (3 rows and "全部") and 52 videos in pages of 20, 20 and 12; the
// empty fourth page ends paging and leaves the page number; offline, load-more only says so.
TEST_F(SearchResultsTest, LeaguePagesUntilAnEmptyPage)
{
    auto page = showResults("联赛");
    ASSERT_TRUE(settled(*page));
    auto table = page->resultTableView();
    // The first reply brings 18 accounts, the same page size the related page asks for.
    EXPECT_EQ(page->searchWedias.size(), 18u);
    EXPECT_EQ(table->resultType, 0u);
    EXPECT_TRUE(table->showAllWemediaButton);
    EXPECT_EQ(page->searchVideos.size(), 20u);
    // Running totals after each load-more: page 2 adds 20, page 3 adds 12, and the empty page 4
    // adds none, leaving 52.
    for (size_t expected : {40u, 52u, 52u}) {
        const size_t before = videoPages().size();
        page->refreshMoreloadData();
        // The request count is checked as well as the list. In the last round the list stays at
        // 52, so only the new request shows that page 4 was asked.
        ASSERT_TRUE(until([&] { return videoPages().size() == before + 1 && page->searchVideos.size() == expected; }));
        drain();
        EXPECT_EQ(page->searchVideos.size(), expected);
        EXPECT_EQ(table->numberOfRowsInSection(1), int(expected));
    }
    EXPECT_EQ(videoPages(), (std::vector<std::string>{"联赛:1", "联赛:2", "联赛:3", "联赛:4"}));
    // Page 4 came back empty, so the number stays 4 instead of moving to 5.
    EXPECT_EQ(page->requestPage, 4);
    ASSERT_TRUE(installedFooter(*table));
    EXPECT_EQ(installedFooter(*table)->state(), ui::RefreshState::NoMoreData);
    // One "pull_more" action is logged for each of the three load-mores.
    EXPECT_TRUE(until([&] { return actions("pull_more") == 3u; })) << actions("pull_more");

    setOnline(false);
    // Offline, a load-more shows the notice without sending a fifth request and leaves the footer
    // out of the refreshing state.
    page->refreshMoreloadData();
    EXPECT_EQ(notice(), "网络未连接，请检查网络设置");
    drain();
    EXPECT_EQ(videoPages().size(), 4u);
    EXPECT_EQ(page->searchVideos.size(), 52u);
    EXPECT_NE(installedFooter(*table)->state(), ui::RefreshState::Refreshing);
}

// A second search scrolls the old rows back to the top before the new ones show; the
// old keyword's reply that is still on its way is dropped.
TEST_F(SearchResultsTest, NewKeywordDropsTheOldSearch)
{
    auto page = showResults("联赛");
    ASSERT_TRUE(settled(*page));
    auto table = page->resultTableView();
    // Scrolled well down, so that the later near-zero offset shows the new search went back to the
    // top.
    table->setContentOffset(ui::Point(0, 1500), false);

    // "联赛" again: its video page is slow; "棋" is asked meanwhile
    sandbox::Fault slow;
    // The next video reply is held back 1.5, and only once, so the repeat "联赛" search is still
    // open when "棋" is asked.
    slow.delay = 1.5;
    slow.times = 1;
    server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/vapppc"), slow);
    // Earlier requests are cleared so `videoPages()` sees only this search's requests.
    server->clearRequests();
    page->requestSearchResultByKeyWord("联赛");
    // Waits until the slow "联赛" video request has actually gone out before "棋" replaces it.
    ASSERT_TRUE(until([&] { return !videoPages().empty(); }));
    page->requestSearchResultByKeyWord("棋");
    // Type 1 means "棋" finds accounts but no videos.
    ASSERT_TRUE(until([&] { return page->keyWord == "棋" && page->resultTableView()->resultType == 1u; }));
    EXPECT_LT(table->contentOffset().y, 1.0);
    // the slow "联赛" page would have come by now
    until([] { return false; }, 3);
    EXPECT_EQ(page->keyWord, "棋");
    EXPECT_EQ(page->searchWedias.size(), 2u);
    EXPECT_TRUE(page->searchVideos.empty());
    EXPECT_EQ(table->resultType, 1u);
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(OVSearchBaseController::searchHistory().front(), "棋");
}

// A failed video page shows the load-failed view over an emptied list; a tap retries from
// the accounts with the same page number.
TEST_F(SearchResultsTest, FailedVideoPageAndItsRetry)
{
    // The first video request fails with 500 and later ones succeed, so the retry below loads
    // normally.
    sandbox::Fault fail;
    fail.status = 500;
    fail.times = 1;
    server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/vapppc"), fail);
    auto page = showResults("联赛");
    ASSERT_TRUE(settled(*page));
    EXPECT_FALSE(page->failView()->isHidden());
    EXPECT_EQ(page->failView()->titleLabel->text(), "加载数据失败，请点击屏幕重试");
    EXPECT_TRUE(page->searchVideos.empty());
    // The failure leaves the page number at 1, so the retry asks for page 1 again.
    EXPECT_EQ(page->requestPage, 1);

    // The retry starts from the accounts. That is why two account requests are counted below: the
    // first search's and the retry's.
    page->freshCurrentRequestByOVLoadDataFailView(*page->failView());
    ASSERT_TRUE(until([&] { return page->searchVideos.size() == 20u; }));
    EXPECT_TRUE(page->failView()->isHidden());
    EXPECT_FALSE(page->resultTableView()->isHidden());
    EXPECT_EQ(server->requests(sandbox::Role::Api, "api/searchWeMedia").size(), 2u);

    // without a network a search shows the no-network view and sends nothing
    setOnline(false);
    // Offline, the no-network text shows at once and the page number stays 1.
    page->requestSearchResultByKeyWord("美食");
    EXPECT_FALSE(page->failView()->isHidden());
    EXPECT_EQ(page->failView()->titleLabel->text(), "无网络连接，请点击屏幕重试");
    EXPECT_EQ(page->requestPage, 1);
}

// Following from a row: offline and a second tap do nothing, a refused login changes
// nothing, a success flips the state, steps the count (never below 0), saves and redraws.
TEST_F(SearchResultsTest, FollowingFromARow)
{
    // Login opens a plain controller, so a refused login is just a cancel and a pop. The maker is
    // cleared again at the end of the test.
    OVLoginManager::loginScreenMaker = [] { return ui::ViewController::make<ui::ViewController>(); };
    setOnline(false);
    auto page = showResults("联赛");
    setOnline(true);
    // the sandbox's search accounts: 3001 "12345", 3002 "0", 3003 ""
    struct Case {
        const char* name;
        std::string id, followNo;
        bool followed, signedIn, online, busy;
        bool followedAfter;
        std::string followNoAfter;
        size_t requests;
    };
    // Counts step by one: "12345" becomes "12346" on a follow. An unfollow never goes below zero,
    // so "0" stays "0" and an empty count becomes "0".
    const std::vector<Case> cases = {
        {"offline", "3001", "12345", false, true, false, false, false, "12345", 0},
        {"a request running", "3001", "12345", false, true, true, true, false, "12345", 0},
        {"follow", "3001", "12345", false, true, true, false, true, "12346", 1},
        {"unfollow from 0", "3002", "0", true, true, true, false, false, "0", 1},
        {"unfollow from nothing", "3003", "", true, true, true, false, false, "0", 1},
        {"login refused", "3001", "12345", false, false, true, false, false, "12345", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Signs in only when not already signed in, so cases in a row reuse one session. Only the
        // refused case signs out.
        if (c.signedIn && !OVLoginUserInfo::isLogin())
            signIn();
        if (!c.signedIn)
            OVLoginUserInfo::deleteLoginUserInfo();
        auto row = account(c.id, c.followNo, c.followed);
        // A single account row and no videos make the tapped cell always sit at section 0, row 0.
        page->searchWedias = {row};
        page->searchVideos.clear();
        page->reloadSearchTableView();
        host->settle();
        auto table = page->resultTableView();
        auto cell = std::dynamic_pointer_cast<OVSearchWemediaCell>(table->cellForRowAtIndexPath(ui::IndexPath(0, 0)));
        ASSERT_TRUE(cell);
        const size_t sent = server->requests(sandbox::Role::Api, "api/subscribe").size();
        setOnline(c.online);
        // A preset busy flag stands for a request already running. The tap must then send nothing.
        page->isSubscribeReq = c.busy;
        cell->followButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        if (!c.signedIn) {
            // the login screen is up; leaving it refuses
            until([&] { return nav->viewControllers().size() == 3; });
            EXPECT_EQ(nav->viewControllers().size(), 3u);
            OVLoginManager::shareInstance()->loginManagerCancleAuthLoginUserInLoginController();
            nav->popViewControllerAnimated(false);
        }
        // a request sent is over once its reply has been handled, however long it takes
        if (!c.busy) {
            EXPECT_TRUE(waitFor(
                [&] {
                    // The host settles on every poll so replies and their UI work keep moving
                    // while the flag is awaited.
                    host->settle();
                    return !page->isSubscribeReq;
                },
                120));
        }
        drain();
        // The network comes back before the counts are read and before the next case begins.
        setOnline(true);
        EXPECT_EQ(server->requests(sandbox::Role::Api, "api/subscribe").size() - sent, c.requests);
        EXPECT_EQ(row->followed() != 0, c.followedAfter);
        EXPECT_EQ(row->followNo(), c.followNoAfter);
        // The outcome was saved, whether it changed the row or not.
        EXPECT_FALSE(row->hasChanges());
        auto shown = std::dynamic_pointer_cast<OVSearchWemediaCell>(table->cellForRowAtIndexPath(ui::IndexPath(0, 0)));
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->followButton->isSelected(), c.followedAfter);
        // The busy flag and the followed state are reset and saved, so each case starts from its
        // own listed state.
        page->isSubscribeReq = false;
        row->setFollowed(0);
        OrvelDB::save();
    }
    OVLoginManager::loginScreenMaker = nullptr;
}

// Coming back to the page re-asks the accounts' follow states only for a signed-in user,
// and not right after a follow tap.
TEST_F(SearchResultsTest, FollowStatesReaskedOnReturn)
{
    auto page = showResults("联赛");
    ASSERT_TRUE(settled(*page));
    auto asked = [&] { return server->requests(sandbox::Role::Api, "api/searchWeMedia").size(); };
    auto visit = [&] {
        nav->pushViewController(ui::ViewController::make<ui::ViewController>(), false);
        host->settle();
        nav->popViewControllerAnimated(false);
        host->settle();
        drain();
    };
    const size_t first = asked();
    visit();
    EXPECT_EQ(asked(), first) << "signed out";
    signIn();
    visit();
    EXPECT_EQ(asked(), first + 1) << "signed in";
    // A busy flag on return stands for a follow tap just made. The return must then clear it
    // without asking again.
    page->isSubscribeReq = true;
    visit();
    EXPECT_EQ(asked(), first + 1) << "after a follow tap";
    EXPECT_FALSE(page->isSubscribeReq);
    EXPECT_EQ(page->searchWedias.size(), 18u);
}

// The related page: 18 accounts a page after the last one shown, the footer only when the
// rows do not fit, "1" unfollowed to "0", a second tap ignored while the first runs.
TEST_F(SearchResultsTest, RelatedPagePagesAndFollows)
{
    // The two profiles differ in screen height, which decides whether the related grid needs a
    // load-more footer.
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        auto results = showResults("联赛", mode);
        ASSERT_TRUE(settled(*results));
        server->clearRequests();
        results->showAllSearchWeMediaInfosBySearchResultTableView(*results->resultTableView());
        host->settle();
        auto page = std::dynamic_pointer_cast<OVSearchWemediaViewController>(nav->topViewController());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->titleLabel()->text(), "相关自媒体");
        ASSERT_TRUE(until([&] { return page->searchWeMedias.size() == 18u; }));
        const double rowHeight = key("Sub_All_lineSpace") + key("Sub_All_height");
        // Six rows of the grid's row height are compared with the screen height less 64. The
        // footer appears only when the rows do not fit.
        const bool fits = 6 * rowHeight < SearchLook::screenH() - 64;
        EXPECT_EQ(bool(page->collectionView()->refreshFooter()), !fits);
        EXPECT_FALSE(page->positionId.has_value());

        // The list grows 18, 36, 44, and a fourth request brings nothing more.
        page->refreshMoreloadData();
        ASSERT_TRUE(until([&] { return page->searchWeMedias.size() == 36u; }));
        page->refreshMoreloadData();
        ASSERT_TRUE(until([&] { return page->searchWeMedias.size() == 44u; }));
        page->refreshMoreloadData();
        drain();
        auto asked = server->requests(sandbox::Role::Api, "api/searchWeMedia");
        ASSERT_EQ(asked.size(), 4u);
        // Each request's position id is the id of the last account shown before it. The first
        // request has none, and request 4 uses the 44th account.
        EXPECT_EQ(asked[0].param("positionId"), "");
        EXPECT_EQ(asked[1].param("positionId"), page->searchWeMedias[17]->weMediaID());
        EXPECT_EQ(asked[3].param("positionId"), page->searchWeMedias[43]->weMediaID());
        EXPECT_EQ(asked[1].param("pageSize"), "18");
        EXPECT_EQ(page->positionId, page->searchWeMedias[43]->weMediaID());
        EXPECT_EQ(page->searchWeMedias.size(), 44u);
        // signed out, a return keeps the list
        coverAndReturn();
        EXPECT_EQ(page->searchWeMedias.size(), 44u);
        // Host and navigation are dropped so the next mode's `showResults` builds them afresh.
        nav.reset();
        host.reset();
    }

    // an empty page: the grid goes
    auto results = showResults("不存在的词");
    ASSERT_TRUE(settled(*results));
    EXPECT_FALSE(results->noResultView()->isHidden());
    auto empty = OrvelBaseViewController::initWithBackItem<OVSearchWemediaViewController>();
    empty->setKeyString("不存在的词");
    nav->pushViewController(empty, false);
    // A keyword with no accounts hides the grid without showing the failure view.
    ASSERT_TRUE(until([&] { return empty->collectionView()->isHidden(); }));
    EXPECT_TRUE(empty->loadFailView()->isHidden());

    // follows: "1" (account 3004) unfollowed gives "0"; a second tap waits for the first
    signIn();
    auto page = OrvelBaseViewController::initWithBackItem<OVSearchWemediaViewController>();
    page->setKeyString("联赛");
    nav->pushViewController(page, false);
    ASSERT_TRUE(until([&] { return page->searchWeMedias.size() == 18u; }));
    // In the sandbox's list, index 3 is account "3004" with a count of "1".
    auto target = page->searchWeMedias[3];
    ASSERT_EQ(target->weMediaID(), "3004");
    ASSERT_EQ(target->followNo(), "1");
    // Marked as followed and redrawn, so the tap below is an unfollow.
    target->setFollowed(1);
    page->collectionView()->reloadData();
    host->settle();
    auto cell = std::dynamic_pointer_cast<OVSubCollectionCell>(
        page->collectionView()->cellForItemAtIndexPath(ui::IndexPath(0, 3)));
    auto other = std::dynamic_pointer_cast<OVSubCollectionCell>(
        page->collectionView()->cellForItemAtIndexPath(ui::IndexPath(0, 4)));
    ASSERT_TRUE(cell && other);
    ASSERT_TRUE(cell->subButton->isSelected());
    const size_t sent = server->requests(sandbox::Role::Api, "api/subscribe").size();
    // Two taps back to back. The second, on another account, comes while the first is running, so
    // only one request goes out and that account stays unfollowed.
    cell->subButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    other->subButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    ASSERT_TRUE(until([&] { return !page->isSubscribeReq; }));
    EXPECT_EQ(server->requests(sandbox::Role::Api, "api/subscribe").size() - sent, 1u);
    EXPECT_EQ(target->followed(), 0);
    EXPECT_EQ(target->followNo(), "0");
    EXPECT_FALSE(cell->subButton->isSelected());
    EXPECT_EQ(page->searchWeMedias[4]->followed(), 0);

    // signed in, a return asks for the first page again with the user, for the follow states
    const size_t before = server->requests(sandbox::Role::Api, "api/searchWeMedia").size();
    coverAndReturn();
    ASSERT_TRUE(until([&] { return server->requests(sandbox::Role::Api, "api/searchWeMedia").size() > before; }))
        << "no reload on return";
    // A signed-in return asks for the first page again, with no position id and with the user's
    // id, to refresh follow states.
    const auto again = server->requests(sandbox::Role::Api, "api/searchWeMedia").back();
    EXPECT_EQ(again.param("positionId"), "");
    EXPECT_FALSE(again.param("userID").empty());
    // The reload resets the list to one page of 18.
    ASSERT_TRUE(until([&] { return page->searchWeMedias.size() == 18u; }));
}

// Taps: a video opens its player, an account row its page (event 118 with its place),
// "全部" the related page (event 119).
TEST_F(SearchResultsTest, TapsOpenTheirScreens)
{
    auto page = showResults("联赛");
    ASSERT_TRUE(settled(*page));
    auto table = page->resultTableView();
    // Row 2 of the video section, which is section 1 because accounts are present.
    table->didSelectRowAtIndexPath(*table, ui::IndexPath(1, 2));
    host->settle();
    auto player = std::dynamic_pointer_cast<RouterStandInScreen>(nav->topViewController());
    ASSERT_TRUE(player);
    EXPECT_EQ(player->kind(), RouterScreens::Kind::VodPlayer);
    nav->popViewControllerAnimated(false);
    host->settle();

    // Account row 1, which `search_wemedia_1` reports as its place.
    auto cell = std::dynamic_pointer_cast<OVSearchWemediaCell>(table->cellForRowAtIndexPath(ui::IndexPath(0, 1)));
    ASSERT_TRUE(cell);
    cell->detailButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    host->settle();
    auto account = std::dynamic_pointer_cast<RouterStandInScreen>(nav->topViewController());
    ASSERT_TRUE(account);
    EXPECT_EQ(account->kind(), RouterScreens::Kind::WeMedia);
    EXPECT_TRUE(until([&] { return actions("search_wemedia_1") == 1u; })) << actions("search_wemedia_1");
}

// The account row: its count line (hidden when the count is empty or "0", 10000 and more in
// 万), the follow button's state, and the detail button from the picture to the follow button.
TEST_F(SearchResultsTest, AccountRowBindsItsAccount)
{
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        struct Case {
            std::string followNo;
            bool followed;
            std::string line;
        };
        for (const auto& c : std::vector<Case>{
                 {"12345", true, "1.2万人订阅"}, {"860", false, "860人订阅"}, {"", false, ""}, {"0", true, ""}}) {
            SCOPED_TRACE(c.followNo);
            auto cell = std::make_shared<OVSearchWemediaCell>();
            cell->setWeMediaInfo(account("9100", c.followNo, c.followed));
            cell->setRow(2);
            // Laid out at the account row's height so the frames below are computed.
            layOut(*cell, key("search_wemedia_cellhegiht"));
            EXPECT_EQ(cell->followLablel->isHidden(), c.line.empty());
            if (!c.line.empty()) {
                EXPECT_EQ(cell->followLablel->text(), c.line);
            }
            EXPECT_EQ(cell->followButton->isSelected(), c.followed);
            EXPECT_EQ(cell->followButton->tag(), 12);
            EXPECT_EQ(cell->detailButton->tag(), 102);
            const ui::Rect detail = cell->detailButton->frame(), follow = cell->followButton->frame(),
                           picture = cell->weMdeiaImgView->frame();
            // The detail button covers from the picture's left edge to the follow button's left
            // edge. Picture and follow button are each inset by `player_view_hsp` from the
            // screen's sides.
            EXPECT_DOUBLE_EQ(detail.x(), picture.x());
            EXPECT_DOUBLE_EQ(detail.x() + detail.width(), follow.x());
            EXPECT_DOUBLE_EQ(picture.x(), key("player_view_hsp"));
            EXPECT_DOUBLE_EQ(follow.x() + follow.width(), SearchLook::screenW() - key("player_view_hsp"));
        }
    }
}
