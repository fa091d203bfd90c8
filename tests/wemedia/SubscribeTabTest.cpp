// The subscribe tab: its three sections flattened from pages, their rows and heights, the
// stored sections and the requests on every appearance, online and offline, paging of the
// recommended accounts, following from its rows, what each entry opens and records, and
// the list of all subscriptions it opens.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "app/accounts/OVLoginViewController.h"
#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/OVWaitingView.h"
#include "app/home/OVSearchEnterView.h"
#include "app/model/OVHomeWeMediaBodyInfo.h"
#include "app/shell/OVNavController.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/OVTabController.h"
#include "app/shell/RouterScreens.h"
#include "app/wemedia/OVAllSubViewController.h"
#include "app/wemedia/OVSubAllCell.h"
#include "app/wemedia/OVSubOrvelCell.h"
#include "app/wemedia/OVSubTableSectionView.h"
#include "app/wemedia/OVSubWeMediaCell.h"
#include "app/wemedia/OVSubWeMediaFailCell.h"
#include "app/wemedia/OVSubscribeViewController.h"
#include "app/wemedia/OVUserSubViewController.h"
#include "app/wemedia/WeMediaInstall.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "sandbox/Fault.h"
#include "tests/support/AppScreen.h"
#include "tests/support/Pictures.h"
#include "tests/support/SandboxLogin.h"
#include "tests/wemedia/WeMediaTest.h"

namespace {

using Entries = std::vector<std::string>;

// A section list as texts: markers as they stand, "page <id>", "account <id>", videos by id.
Entries describe(const SubscribeList& list)
{
    // Markers are kept verbatim, videos by item id, pages as "page <id>" and accounts as "account
    // <id>". An entry that fits none of these casts is left out.
    Entries out;
    for (const auto& e : list) {
        if (e.isMarker())
            out.push_back(e.marker);
        else if (auto video = std::dynamic_pointer_cast<OVHomeWeMediaBodyInfo>(e.object))
            out.push_back(video->itemId());
        else if (auto page = std::dynamic_pointer_cast<OVHomeWeMediaInfo>(e.object))
            out.push_back("page " + page->weMediaID());
        else if (auto account = std::dynamic_pointer_cast<OVWeMediaInfo>(e.object))
            out.push_back("account " + account->weMediaID());
    }
    return out;
}

bool holdsData(const SubscribeList& list)
{
    // Markers alone stand for loading, failure or empty states, so data means a first entry that
    // is not a marker.
    return !list.empty() && !list.front().isMarker();
}

// Holds the navigation controller and the tab that openTab finds, for the helpers below.
class SubscribeTabTest : public WeMediaTest {
protected:
    // Drops the test's own screens, then the app's tab controller and window. It also clears the
    // router makers, the subscribe root maker and the bar appearance before the base teardown, so
    // none of them reach the next test.
    void TearDown() override
    {
        tab.reset();
        nav.reset();
        if (app) {
            app->tabViewController.reset();
            app->window.reset();
        }
        for (auto kind : {RouterScreens::Kind::WeMedia, RouterScreens::Kind::AllSub})
            RouterScreens::setMaker(kind, nullptr);
        OVTabBarViewController::setRootScreenMaker(OVTabBarViewController::Subscribe, nullptr);
        OVNavController::setBarAppearance(std::nullopt);
        WeMediaTest::TearDown();
    }

    // An account's page with videos "<id>1", "<id>2", ... (not saved).
    static std::shared_ptr<OVHomeWeMediaInfo> pageWith(const std::string& id, int videos, int lines = 2)
    {
        // For example, pageWith("a", 2) gives a page whose body lists videos "a1" and "a2", each
        // with the given line count.
        auto info = page(id, "号" + id, "10");
        OVHomeWeMediaBodyInfoList rows;
        for (int i = 1; i <= videos; ++i)
            rows.push_back(video(id + std::to_string(i), lines));
        info->setBodyList(rows);
        return info;
    }
    static std::shared_ptr<OVHomeWeMediaBodyInfo> video(const std::string& itemId, int lines = 2)
    {
        // Made in the OrvelDB context but not saved; some tests truncate and save that context to
        // empty the store.
        auto row = OrvelDB::context().create<OVHomeWeMediaBodyInfo>(OVHomeWeMediaBodyInfo::kEntityName);
        row->setItemId(itemId);
        row->setTitle("视频" + itemId);
        row->setLines(lines);
        return row;
    }
    static SubscribeList entries(const std::vector<std::shared_ptr<base::Object>>& objects)
    {
        // Wraps plain objects as non-marker entries.
        SubscribeList list;
        for (const auto& o : objects)
            list.emplace_back(o);
        return list;
    }
    static void signInAs(const std::string& userId)
    {
        // Writes a login record directly, without the sandbox's sign-in, so it works for tabs with
        // no server.
        OVLoginUserInfo::saveCurrentLgoinUserInfo({{"userId", userId}, {"uname", "138****8000"}, {"nickname", "澜屿"}});
    }

    // The five tabs in the window with the subscribe tab chosen.
    void openTab()
    {
        // The sandbox and host are started only if absent, so a test that set faults on them
        // beforehand keeps those faults.
        if (!server)
            startSandbox();
        if (!host)
            startHost();
        WeMediaInstall::install();
        OVSubscribeViewController::install();
        auto tabs = testsupport::openTabRoot(*app, *host, OVTabBarViewController::Subscribe);
        ASSERT_TRUE(tabs);
        host->window()->setStatusBarStyle(ui::StatusBarStyle::Default);
        host->settle();
        nav = std::dynamic_pointer_cast<OVNavController>(tabs->selectedViewController());
        ASSERT_TRUE(nav);
        // as a tap on the tab would: its icon lit
        app->tabViewController->tabBarControllerDidSelect(*tabs, *nav);
        // The subscribe tab is the navigation stack's root.
        tab = std::dynamic_pointer_cast<OVSubscribeViewController>(nav->viewControllers().front());
        ASSERT_TRUE(tab);
    }
    // A tab of its own, its view loaded, in no window: nothing is asked of the server.
    std::shared_ptr<OVSubscribeViewController> looseTab()
    {
        // Asking for the view loads it, which the data-source calls below need.
        auto loose = ui::ViewController::make<OVSubscribeViewController>();
        loose->view();
        return loose;
    }

    // The picks and the recommended accounts shown, and the subscriptions answered.
    bool allLoaded()
    {
        // Returns runUntil's result, so a timeout shows up as false. Signed out, the subscriptions
        // section is not waited for.
        return runUntil([&] {
            return holdsData(tab->orvelWeMediaList) && holdsData(tab->weMediaRecList)
                && (!OVLoginUserInfo::isLogin()
                    || (!tab->userWeMediaList.empty()
                        && tab->userWeMediaList.front().marker != OVSubscribeViewController::kRequestLoading));
        });
    }
    // The video lists asked, as "type pageNo positionId weMediaID".
    Entries listRequests()
    {
        // Empty parameters leave double spaces: a first recommended page with no position and no
        // id reads "recommend 1  ".
        Entries out;
        for (const auto& r : seen("api/weMediaVideoList"))
            out.push_back(r.param("type") + " " + r.param("pageNo") + " " + r.param("positionId") + " "
                          + r.param("weMediaID"));
        return out;
    }
    void follow(const std::string& id)
    {
        // Follows the account on the sandbox, waiting for it through this fixture's runUntil.
        testsupport::followOnSandbox(id, true, [this](const auto& pred) { return runUntil(pred); });
    }
    std::shared_ptr<ui::TableViewCell> row(int section, int r)
    {
        // Calls the tab's data source directly, so rows can be read without scrolling.
        return tab->cellForRowAtIndexPath(*tab->tableView, ui::IndexPath(section, r));
    }
    double height(int section, int r)
    {
        return tab->heightForRowAtIndexPath(*tab->tableView, ui::IndexPath(section, r));
    }
    int rows(int section) { return tab->numberOfRowsInSection(*tab->tableView, section); }
    // The face a state row shows: 0 failure, 1 loading, 2 login, 3 no subscriptions, -1 none.
    static int face(const std::shared_ptr<ui::TableViewCell>& cell)
    {
        auto state = std::dynamic_pointer_cast<OVSubWeMediaFailCell>(cell);
        if (!state)
            return -2;
        if (!state->loadFailView->isHidden())
            return 0;
        if (!state->waitingView->isHidden())
            return 1;
        if (!state->noLoginView->isHidden())
            return 2;
        if (!state->noDataView->isHidden())
            return 3;
        return -1;
    }
    static void tap(const std::shared_ptr<ui::Button>& button)
    {
        button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    }
    std::shared_ptr<ui::ViewController> top() { return nav->topViewController(); }
    void backToTab()
    {
        // Pops without animation, then settles, so the next entry starts from the tab.
        nav->popToRootViewControllerAnimated(false);
        host->settle();
    }

    std::shared_ptr<OVNavController> nav;
    std::shared_ptr<OVSubscribeViewController> tab;
};

} // namespace

// ---- sections from pages -----------------------------------------------------------------------

TEST_F(SubscribeTabTest, PagesFlattenIntoSections)
{
    struct Case {
        const char* name;
        // isUser chooses between the subscriptions section and the recommended one.
        bool isUser;
        std::vector<std::pair<std::string, int>> pages; // account, videos
        std::optional<Entries> list;
        Entries ids;
        bool nullData;
        std::string lastId;
    };
    // The subscriptions section keeps the first three videos across pages and adds AllCell when
    // there are three or more; two videos get no AllCell. Accounts without videos drop out of ids,
    // and none at all gives RequestLoading with the null flag set. The recommended section puts
    // each page before its videos, drops pages without videos, and takes lastId from the last
    // video, "c1". With no videos at all it returns nothing and keeps lastId.
    const Case cases[] = {
        {"six videos in three pages",
         true,
         {{"a", 2}, {"b", 2}, {"c", 2}},
         Entries{"a1", "a2", "b1", "AllCell"},
         {"a", "b", "c"},
         false,
         ""},
        {"three videos", true, {{"a", 3}}, Entries{"a1", "a2", "a3", "AllCell"}, {"a"}, false, ""},
        {"two videos", true, {{"a", 1}, {"b", 0}, {"c", 1}}, Entries{"a1", "c1"}, {"a", "c"}, false, ""},
        {"accounts without videos", true, {{"a", 0}, {"b", 0}}, Entries{"RequestLoading"}, {}, true, ""},
        {"recommended",
         false,
         {{"a", 2}, {"b", 0}, {"c", 1}},
         Entries{"page a", "a1", "a2", "page c", "c1"},
         {},
         false,
         "c1"},
        {"recommended without videos", false, {{"a", 0}}, std::nullopt, {}, false, "kept"},
    };
    // One controller reused across cases. Each case first resets the fields to sentinel values, so
    // the checks show which fields the call writes.
    auto loose = ui::ViewController::make<OVSubscribeViewController>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loose->isUserNullData = false;
        loose->lastId = "kept";
        loose->userWeMediaIds = {"old"};
        OVHomeWeMediaInfoList pages;
        for (const auto& [id, videos] : c.pages)
            pages.push_back(pageWith(id, videos));
        auto list = loose->changeDataToOneArray(pages, c.isUser);
        ASSERT_EQ(list.has_value(), c.list.has_value());
        if (list) {
            EXPECT_EQ(describe(*list), *c.list);
        }
        // Only the subscriptions section rewrites userWeMediaIds, and only the recommended one
        // rewrites lastId.
        EXPECT_EQ(loose->userWeMediaIds, c.isUser ? c.ids : Entries{"old"}) << "the recommended section leaves the ids";
        EXPECT_EQ(loose->isUserNullData, c.nullData);
        EXPECT_EQ(loose->lastId, c.isUser ? "kept" : c.lastId);
    }
}

// ---- rows and heights --------------------------------------------------------------------------

TEST_F(SubscribeTabTest, SubscriptionRowsAndFooter)
{
    tab = looseTab();
    const double footer = key("Sub_footer_height");
    // signed out: one login prompt, whatever the list holds
    tab->setUserWeMediaList({OVSubscribeViewController::kRequestLoading});
    EXPECT_EQ(rows(0), 1);
    EXPECT_EQ(face(row(0, 0)), 2);
    EXPECT_DOUBLE_EQ(height(0, 0), key("Sub_cell_height"));

    signInAs("u1");
    struct Case {
        const char* name;
        int videos;
        Entries classes; // row by row
        std::vector<bool> lines; // the videos' lines shown
        double footer;
    };
    // Every video shows its line except the last one before see all. The grey footer appears only
    // without a see-all row, which brings its own end.
    const Case cases[] = {
        {"one video", 1, {"video"}, {true}, footer},
        {"two videos", 2, {"video", "video"}, {true, true}, footer},
        {"three videos and see all", 3, {"video", "video", "video", "all"}, {true, true, false}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<base::Object>> objects;
        for (int i = 0; i < c.videos; ++i)
            objects.push_back(video("v" + std::to_string(i), i == 0 ? 3 : 1));
        SubscribeList list = entries(objects);
        if (c.videos == 3)
            list.emplace_back(OVSubscribeViewController::kAllCell);
        tab->setUserWeMediaList(list);
        ASSERT_EQ(rows(0), int(c.classes.size()));
        for (int r = 0; r < rows(0); ++r) {
            auto cell = row(0, r);
            EXPECT_TRUE(cell->isExclusiveTouch());
            if (c.classes[size_t(r)] == "video") {
                auto normal = std::dynamic_pointer_cast<OrvelNormalCell>(cell);
                ASSERT_TRUE(normal);
                EXPECT_FALSE(normal->cellButton->isHidden());
                EXPECT_EQ(normal->lineView->isHidden(), !c.lines[size_t(r)]) << r;
                EXPECT_DOUBLE_EQ(height(0, r), key(r == 0 ? "NormalCell_height_more" : "NormalCell_height"));
            } else {
                EXPECT_TRUE(std::dynamic_pointer_cast<OVSubAllCell>(cell));
                EXPECT_DOUBLE_EQ(height(0, r), key("Home_new_toast"));
            }
        }
        EXPECT_DOUBLE_EQ(tab->heightForFooterInSection(*tab->tableView, 0), c.footer);
        auto grey = tab->viewForFooterInSection(*tab->tableView, 0);
        EXPECT_EQ(grey != nullptr, c.footer > 0);
        if (grey) {
            EXPECT_EQ(grey->backgroundColor(), ui::Color::rgba255(0xF5, 0xF5, 0xF5));
        }
        // The picks section never gets this grey footer.
        EXPECT_DOUBLE_EQ(tab->heightForFooterInSection(*tab->tableView, 1), 0);
    }

    // the markers' faces, by their flags
    struct Marker {
        const char* marker;
        bool nullData, failData;
        int face;
    };
    // NoDataError shows the no-data face only with the null flag, and RequestError shows the
    // failure face only with the fail flag; without them the row shows no face. RequestLoading
    // shows the loading face regardless of the flags.
    for (const Marker& m : {Marker{"NoDataError", true, false, 3}, Marker{"NoDataError", false, false, -1},
                            Marker{"RequestError", false, true, 0}, Marker{"RequestError", false, false, -1},
                            Marker{"RequestLoading", false, false, 1}}) {
        SCOPED_TRACE(std::string(m.marker) + (m.nullData ? " null" : "") + (m.failData ? " fail" : ""));
        tab->isUserNullData = m.nullData;
        tab->isUserFailData = m.failData;
        // the row shown before had a face: a row without a style shows none
        tab->setUserWeMediaList({OVSubscribeViewController::kRequestLoading});
        row(0, 0);
        tab->setUserWeMediaList({m.marker});
        auto cell = row(0, 0);
        EXPECT_EQ(face(cell), m.face);
        EXPECT_DOUBLE_EQ(height(0, 0), key("Sub_cell_height"));
        if (std::string(m.marker) == "NoDataError") {
            EXPECT_EQ(std::dynamic_pointer_cast<OVSubWeMediaFailCell>(cell)->weMediaButton->tag(), 201);
        }
    }
    // an empty list counts one row only with a flag
    tab->isUserNullData = tab->isUserFailData = false;
    // An empty list has no rows unless a flag is set, in which case one state row is shown.
    tab->setUserWeMediaList({});
    EXPECT_EQ(rows(0), 0);
    tab->isUserFailData = true;
    EXPECT_EQ(rows(0), 1);
}

TEST_F(SubscribeTabTest, PicksInRowsOfThree)
{
    tab = looseTab();
    std::vector<std::shared_ptr<base::Object>> picks;
    // Seven picks fill ceil(7/3) = 3 rows, the last holding p6 alone.
    for (int i = 0; i < 7; ++i)
        picks.push_back(account("p" + std::to_string(i), "号" + std::to_string(i), "10"));
    tab->setOrvelWeMediaList(entries(picks));
    ASSERT_EQ(rows(1), 3);
    EXPECT_EQ(tab->orvelLines, 3);
    const std::vector<std::vector<std::string>> expected = {{"p0", "p1", "p2"}, {"p3", "p4", "p5"}, {"p6"}};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        auto cell = std::dynamic_pointer_cast<OVSubOrvelCell>(row(1, r));
        ASSERT_TRUE(cell);
        std::vector<std::string> shown;
        for (const auto& m : {cell->firstModel, cell->secondModel, cell->threeModel})
            if (m)
                shown.push_back(m->weMediaID());
        EXPECT_EQ(shown, expected[size_t(r)]);
        // Only the last row carries the footer and the line, and only it is taller by the footer
        // height.
        EXPECT_EQ(cell->footerView->isHidden(), r != 2);
        EXPECT_EQ(cell->lineView->isHidden(), r != 2);
        EXPECT_DOUBLE_EQ(height(1, r), key("Sub_orvelcell_height") + (r == 2 ? key("Sub_footer_height") : 0));
    }
    // a marker: one state row, the last, so higher too
    for (const auto& [marker, shownFace] :
         std::vector<std::pair<const char*, int>>{{"NoDataError", 0}, {"RequestError", 0}, {"RequestLoading", 1}}) {
        tab->setOrvelWeMediaList({marker});
        ASSERT_EQ(rows(1), 1);
        EXPECT_EQ(face(row(1, 0)), shownFace) << marker;
        EXPECT_DOUBLE_EQ(height(1, 0), key("Sub_cell_height") + key("Sub_footer_height"));
    }
}

TEST_F(SubscribeTabTest, RecommendedRowsAndTheirLines)
{
    tab = looseTab();
    auto a = pageWith("a", 2);
    auto b = pageWith("b", 3);
    // Account a with 2 videos and account b with 3 give 2 + 3 + 3 = 8 entries... two accounts and
    // five videos, 7 rows in all.
    SubscribeList list =
        entries({a, a->bodyList()[0], a->bodyList()[1], b, b->bodyList()[0], b->bodyList()[1], b->bodyList()[2]});
    tab->setWeMediaRecList(list);
    ASSERT_EQ(rows(2), 7);
    // the line shows only before the next account, never on the last two rows
    const std::vector<std::pair<const char*, bool>> expected = {
        {"account", false}, {"video", false}, {"video", true},  {"account", false},
        {"video", false},   {"video", false}, {"video", false},
    };
    for (int r = 0; r < 7; ++r) {
        SCOPED_TRACE(r);
        auto cell = row(2, r);
        if (std::string(expected[size_t(r)].first) == "account") {
            auto accountRow = std::dynamic_pointer_cast<OVSubWeMediaCell>(cell);
            ASSERT_TRUE(accountRow);
            // Each account row is given its own index path.
            EXPECT_EQ(accountRow->indexPath, ui::IndexPath(2, r));
            EXPECT_DOUBLE_EQ(height(2, r), key("Sub_wemedia_cell_height"));
        } else {
            auto normal = std::dynamic_pointer_cast<OrvelNormalCell>(cell);
            ASSERT_TRUE(normal);
            EXPECT_EQ(normal->lineView->isHidden(), !expected[size_t(r)].second);
        }
    }
    // a failure or loading row fills the rest of the screen
    const double rest = tab->tableView->frame().height() - key("Sub_cell_weMedia_height") - 49;
    for (const auto& [marker, shownFace] :
         std::vector<std::pair<const char*, int>>{{"RequestError", 0}, {"NoDataError", 0}, {"RequestLoading", 1}}) {
        tab->setWeMediaRecList({marker});
        EXPECT_EQ(face(row(2, 0)), shownFace) << marker;
        EXPECT_DOUBLE_EQ(height(2, 0), rest);
    }
    EXPECT_DOUBLE_EQ(tab->tableView->frame().height(), base::DeviceProfile::current().pointHeight - 64);
    // As in the subscriptions section, an empty list shows one row only once the fail flag is set.
    tab->setWeMediaRecList({});
    EXPECT_EQ(rows(2), 0);
    tab->isWeMediaFailData = true;
    EXPECT_EQ(rows(2), 1);
}

// ---- loading -------------------------------------------------------------------------------------

TEST_F(SubscribeTabTest, SignedOutEmptyStoreOnline)
{
    startSandbox();
    // A 0.3-second delay on both lists keeps the waiting view visible long enough to check it
    // before any reply.
    sandbox::Fault slow;
    slow.delay = 0.3;
    server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/weMediaVideoList"), slow);
    server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/weMediaRecommendList"), slow);
    openTab();
    EXPECT_FALSE(tab->waitingView->isHidden());
    EXPECT_TRUE(tab->loadFailView->isHidden());
    EXPECT_EQ(face(row(0, 0)), 2) << "signed out: the login prompt";
    ASSERT_TRUE(runUntil([&] { return holdsData(tab->orvelWeMediaList) || holdsData(tab->weMediaRecList); }));
    EXPECT_TRUE(tab->waitingView->isHidden()) << "gone with the first reply that brings data";
    EXPECT_TRUE(tab->loadFailView->isHidden());
    ASSERT_TRUE(allLoaded());
    // Signed out, the subscriptions list stays on its loading marker, while its row shows the
    // login prompt.
    EXPECT_EQ(describe(tab->userWeMediaList), Entries{"RequestLoading"});
    EXPECT_EQ(describe(tab->orvelWeMediaList),
              (Entries{"account 1003", "account 1001", "account 1006", "account 1008", "account 2003", "account 2004",
                       "account 1002"}));
    EXPECT_EQ(describe(tab->weMediaRecList).front(), "page 1001");
    // Only the recommended first page is asked; no subscriptions are requested without a user.
    EXPECT_EQ(listRequests(), Entries{"recommend 1  "}) << "no subscriptions asked without a user";
    ASSERT_EQ(seen("api/weMediaRecommendList").size(), 1u);
    EXPECT_EQ(seen("api/weMediaRecommendList")[0].param("recommendId"), "orvelWemediaRec");
    // The first page advances pageNo to 2.
    EXPECT_EQ(tab->pageNo, 2);
    EXPECT_TRUE(tab->tableView->refreshFooter());
    EXPECT_FALSE(tab->tableView->refreshHeader()) << "no pull to refresh";
    EXPECT_EQ(tab->navigationItem()->titleView(), std::static_pointer_cast<ui::View>(tab->searchView));
    host->settle();
    // No offset and no inset, with section 0 at the very top.
    EXPECT_DOUBLE_EQ(tab->tableView->contentOffset().y, 0);
    EXPECT_DOUBLE_EQ(tab->tableView->contentInset().top, 0);
    EXPECT_DOUBLE_EQ(tab->tableView->rectForSection(0).y(), 0);
    // under the opaque navigation bar, the table reaching under the tab bar
    const ui::Rect table = frameIn(*tab->tableView, *host->window());
    // The table runs from 64 points down to the screen's bottom, while the waiting view stops 49
    // points short of it.
    EXPECT_DOUBLE_EQ(table.y(), 64);
    EXPECT_DOUBLE_EQ(table.maxY(), base::DeviceProfile::current().pointHeight);
    const ui::Rect waiting = frameIn(*tab->waitingView, *host->window());
    EXPECT_DOUBLE_EQ(waiting.y(), 64);
    EXPECT_DOUBLE_EQ(waiting.maxY(), base::DeviceProfile::current().pointHeight - 49);
}

TEST_F(SubscribeTabTest, EmptyStoreOfflineThenARetry)
{
    startSandbox();
    signIn();
    // Signed in but offline, with an empty store, so there is nothing to show.
    setNetwork(net::Reachability::NotReachable);
    openTab();
    // The banner comes at once; the failure view replaces the waiting view only between 0.5 and
    // 1.1 seconds later.
    EXPECT_EQ(notice(), "无网络连接，请检查您的网络");
    EXPECT_FALSE(tab->waitingView->isHidden());
    EXPECT_TRUE(tab->loadFailView->isHidden());
    advance(0.5);
    EXPECT_TRUE(tab->loadFailView->isHidden()) << "half a second in";
    advance(0.6);
    EXPECT_FALSE(tab->loadFailView->isHidden());
    EXPECT_TRUE(tab->waitingView->isHidden());
    EXPECT_EQ(tab->loadFailView->titleLabel->text(), "无网络连接，请点击屏幕重试");
    // Every section holds the RequestError marker, and no list is asked while offline.
    for (const auto* list : {&tab->userWeMediaList, &tab->orvelWeMediaList, &tab->weMediaRecList})
        EXPECT_EQ(describe(*list), Entries{"RequestError"});
    EXPECT_TRUE(listRequests().empty());

    // online, the editors' picks failing: a tap on the failure view asks every section
    setNetwork(net::Reachability::ReachableViaWiFi);
    sandbox::Fault broken;
    broken.status = 500;
    // Back online, only the picks request answers 500.
    server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/weMediaRecommendList"), broken);
    const ui::Rect failure = frameIn(*tab->loadFailView, *host->window());
    // The tap goes through the host at the failure view's centre.
    host->tap(ui::Point(failure.midX(), failure.midY()));
    ASSERT_TRUE(runUntil([&] {
        return holdsData(tab->weMediaRecList) && !tab->userWeMediaList.empty()
            && tab->userWeMediaList.front().marker != "RequestLoading";
    }));
    ASSERT_TRUE(runUntil([&] { return tab->isRecomWeMediaFailData; }));
    EXPECT_EQ(describe(tab->orvelWeMediaList), Entries{"RequestError"});
    EXPECT_EQ(face(row(1, 0)), 0);
    EXPECT_EQ(describe(tab->userWeMediaList), Entries{"NoDataError"}) << "a user who follows nobody";
    EXPECT_EQ(face(row(0, 0)), 3);
    // One picks request, plus two video-list requests: one for the subscriptions and one for the
    // recommended page.
    EXPECT_EQ(seen("api/weMediaRecommendList").size(), 1u);
    EXPECT_EQ(listRequests().size(), 2u);

    // the failure row of the picks asks only the sections without data
    server->clearFaults();
    auto picksRow = std::dynamic_pointer_cast<OVSubWeMediaFailCell>(row(1, 0));
    ASSERT_TRUE(picksRow);
    // Calls the picks row's tap handler with its own first recognizer, as a tap on the row would.
    picksRow->responseFailViewTap(*picksRow->loadFailView->gestureRecognizers().front());
    ASSERT_TRUE(runUntil([&] { return holdsData(tab->orvelWeMediaList); }));
    settle();
    EXPECT_EQ(seen("api/weMediaRecommendList").size(), 2u);
    // The picks were asked a second time, but the video lists were not.
    EXPECT_EQ(listRequests().size(), 2u) << "the other two show data (no subscriptions counts as data)";
}

TEST_F(SubscribeTabTest, RepliesInAnyOrder)
{
    startSandbox();
    signIn();
    // Signed in and following 1002, so the subscriptions section has data.
    follow("1002");
    struct Case {
        const char* name;
        bool picksLast; // the picks held until the video lists came, or the other way round
    };
    for (const Case& c : {Case{"picks last", true}, Case{"video lists last", false}}) {
        SCOPED_TRACE(c.name);
        // The store is emptied on each pass, so every section's data comes from the replies.
        OrvelDB::context().truncate(OVHomeWeMediaInfo::kEntityName);
        OrvelDB::context().truncate(OVWeMediaInfo::kEntityName);
        OrvelDB::save();
        server->clearFaults();
        sandbox::Fault held;
        // A held request waits until releaseHeld. Picks-last holds the picks; the other case holds
        // the video lists.
        held.held = true;
        server->setFault(
            sandbox::rolePath(sandbox::Role::Api, c.picksLast ? "api/weMediaRecommendList" : "api/weMediaVideoList"),
            held);
        openTab();
        // Waits for the side that was not held.
        ASSERT_TRUE(runUntil([&] {
            return c.picksLast ? holdsData(tab->userWeMediaList) || holdsData(tab->weMediaRecList)
                               : holdsData(tab->orvelWeMediaList);
        }));
        EXPECT_TRUE(tab->waitingView->isHidden());
        EXPECT_TRUE(tab->loadFailView->isHidden());
        // the section still waiting shows its loading row
        if (c.picksLast) {
            EXPECT_EQ(describe(tab->orvelWeMediaList), Entries{"RequestLoading"});
        }
        server->releaseHeld();
        ASSERT_TRUE(allLoaded());
        ASSERT_TRUE(runUntil([&] { return holdsData(tab->userWeMediaList); }));
        // 1002's first three videos, followed by see all.
        EXPECT_EQ(describe(tab->userWeMediaList), (Entries{"300006", "300007", "300008", "AllCell"}));
        EXPECT_EQ(tab->orvelWeMediaList.size(), 7u);
        EXPECT_EQ(describe(tab->weMediaRecList).size(), 12u);
        EXPECT_TRUE(tab->waitingView->isHidden());
        EXPECT_TRUE(tab->loadFailView->isHidden());
        // Drops the tab, its nav and the app's tab controller, so the next pass's openTab builds
        // them anew.
        tab.reset();
        nav.reset();
        app->tabViewController.reset();
    }
}

// ---- the recommended section's pages ------------------------------------------------------------

TEST_F(SubscribeTabTest, LoadMoreUntilTheSameLastVideo)
{
    openTab();
    ASSERT_TRUE(allLoaded());
    auto footer = tab->tableView->footerView;
    ASSERT_TRUE(footer);
    EXPECT_EQ(tab->pageNo, 2);
    // lastId is the last video of the first page.
    const std::string firstLast = tab->lastId;
    EXPECT_EQ(describe(tab->weMediaRecList).back(), firstLast);

    tab->refreshMoreloadData();
    ASSERT_TRUE(runUntil([&] { return tab->pageNo == 3; }));
    // A second page doubles the list to 24 entries, 12 from each page.
    EXPECT_EQ(describe(tab->weMediaRecList).size(), 24u);
    const std::string secondLast = tab->lastId;
    EXPECT_EQ(secondLast, "300014");

    // a failure keeps the rows and the footer
    const size_t before = tab->weMediaRecList.size();
    // With a 500 reply, the rows, the footer and pageNo 3 stay, and the footer leaves its
    // refreshing state.
    sandbox::Fault broken;
    broken.status = 500;
    server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/weMediaVideoList"), broken);
    tab->refreshMoreloadData();
    ASSERT_TRUE(runUntil([&] { return tab->isWeMediaFailData; }));
    EXPECT_EQ(tab->weMediaRecList.size(), before);
    EXPECT_TRUE(tab->tableView->refreshFooter());
    EXPECT_NE(footer->state(), ui::RefreshState::Refreshing);
    EXPECT_EQ(tab->pageNo, 3);
    server->clearFaults();

    // The retry asks page 3 again from the same position 300014, which is why it appears twice in
    // the requests.
    tab->refreshMoreloadData();
    ASSERT_TRUE(runUntil([&] { return tab->pageNo == 4; }));
    EXPECT_EQ(describe(tab->weMediaRecList).back(), "310003") << "the last account, 2001";
    EXPECT_FALSE(tab->isWeMediaFailData);

    // the server repeats its last page: nothing new, the end is marked and nothing changes
    const Entries whole = describe(tab->weMediaRecList);
    // The sandbox returns its last page again. With nothing new, the footer shows no more data,
    // the list is unchanged and pageNo stays at 4.
    tab->refreshMoreloadData();
    ASSERT_TRUE(runUntil([&] { return footer->state() == ui::RefreshState::NoMoreData; }));
    EXPECT_EQ(describe(tab->weMediaRecList), whole);
    EXPECT_EQ(tab->pageNo, 4);
    // Each later request's position is the last video of the page before it.
    EXPECT_EQ(listRequests(),
              (Entries{"recommend 1  ", "recommend 2 " + firstLast + " ", "recommend 3 300014 ", "recommend 3 300014 ",
                       "recommend 4 310003 "}));
    settle();
    // One pull_more per refreshMoreloadData call, the failed one included.
    EXPECT_EQ(actions("pull_more"), 4u);
}

TEST_F(SubscribeTabTest, AFollowRefreshesFromThePageOne)
{
    startSandbox();
    signIn();
    openTab();
    ASSERT_TRUE(allLoaded());
    // Moving to page 3 first means the return to pageNo 2 below shows that the follow reset
    // paging.
    tab->refreshMoreloadData();
    ASSERT_TRUE(runUntil([&] { return tab->pageNo == 3; }));
    const size_t asked = listRequests().size();

    // follow the first recommended account from its row
    auto accountRow = std::dynamic_pointer_cast<OVSubWeMediaCell>(row(2, 0));
    ASSERT_TRUE(accountRow);
    ASSERT_EQ(accountRow->object()->weMediaID(), "1001");
    EXPECT_FALSE(accountRow->subButton->isSelected());
    tap(accountRow->subButton);
    // The second tap comes while isSubscribeReq is still set and is dropped, so only one follow
    // request goes out.
    tap(accountRow->subButton); // one action at a time
    EXPECT_TRUE(tab->isSubscribeReq);
    ASSERT_TRUE(runUntil([&] { return !tab->isSubscribeReq; }));
    ASSERT_EQ(seen("api/subscribe").size(), 1u);
    EXPECT_EQ(seen("api/subscribe")[0].param("operate"), "1");
    // The subscriptions gain data and pageNo drops back to 2, so the lists were reloaded from
    // their first page.
    ASSERT_TRUE(runUntil([&] { return holdsData(tab->userWeMediaList) && tab->pageNo == 2; }));
    settle();
    // the refresh asks the first page and keeps the followed account in view, followed
    auto after = listRequests();
    ASSERT_GT(after.size(), asked);
    // Searches only the requests sent after the follow.
    EXPECT_NE(std::find(after.begin() + long(asked), after.end(), "recommend 1  "), after.end());
    EXPECT_EQ(describe(tab->weMediaRecList).front(), "page 1001");
    auto followed = std::dynamic_pointer_cast<OVSubWeMediaCell>(row(2, 0));
    EXPECT_TRUE(followed->subButton->isSelected());
    EXPECT_EQ(describe(tab->userWeMediaList), (Entries{"300001", "300002", "300003", "AllCell"}));

    // unfollow from an editors' pick: the operation is the opposite of the button
    auto picks = std::dynamic_pointer_cast<OVSubOrvelCell>(row(1, 0));
    ASSERT_TRUE(picks);
    ASSERT_EQ(picks->secondModel->weMediaID(), "1001");
    EXPECT_TRUE(picks->secondView->subButton->isSelected());
    // The selected button sends operate "0".
    tab->userSubscribeWeMediaWithSubViewAction(*picks->secondView);
    ASSERT_TRUE(runUntil([&] { return !tab->isSubscribeReq; }));
    EXPECT_EQ(seen("api/subscribe").back().param("operate"), "0");
    ASSERT_TRUE(runUntil([&] { return describe(tab->userWeMediaList) == Entries{"NoDataError"}; }));
}

TEST_F(SubscribeTabTest, AFailedFollowLeavesEverythingAndCanBeTappedAgain)
{
    startSandbox();
    signIn();
    openTab();
    ASSERT_TRUE(allLoaded());
    const size_t asked = listRequests().size();
    sandbox::Fault refused;
    // A reply whose result is "0" refuses the follow.
    refused.body = R"({"result": "0"})";
    server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/subscribe"), refused);
    auto accountRow = std::dynamic_pointer_cast<OVSubWeMediaCell>(row(2, 0));
    tap(accountRow->subButton);
    ASSERT_TRUE(runUntil([&] { return !tab->isSubscribeReq; }));
    settle();
    // A refused follow reloads nothing and leaves the button unselected, and a second tap sends
    // again.
    EXPECT_EQ(listRequests().size(), asked) << "nothing asked again";
    EXPECT_FALSE(accountRow->subButton->isSelected());
    tap(accountRow->subButton);
    ASSERT_TRUE(runUntil([&] { return seen("api/subscribe").size() == 2; }));
}

// ---- what each entry opens ------------------------------------------------------------------------

TEST_F(SubscribeTabTest, SeeAllNamesAccountsPastTheStrip)
{
    startSandbox();
    signIn();
    // Three followed accounts, with more videos than the strip's three rows hold.
    for (const char* id : {"1001", "1002", "1003"})
        follow(id);
    openTab();
    ASSERT_TRUE(runUntil([&] { return holdsData(tab->userWeMediaList); }));
    // the store keeps the first account's page only: its five videos fill the strip
    EXPECT_EQ(OVHomeWeMediaInfo::getLoacalHomeWithRequestType("subscribe").size(), 1u);
    EXPECT_EQ(tab->userWeMediaIds, (Entries{"1001", "1002", "1003"}));
    // and an appearance that reads the store keeps them
    tab->loadLocalData();
    EXPECT_EQ(tab->userWeMediaIds, (Entries{"1001", "1002", "1003"}));

    // Row 3 is the see-all row, after three videos.
    auto all = std::dynamic_pointer_cast<OVSubAllCell>(row(0, 3));
    ASSERT_TRUE(all);
    tap(all->button);
    // Half a second lets the push finish before top() is read.
    host->advance(0.5);
    auto list = std::dynamic_pointer_cast<OVUserSubViewController>(top());
    ASSERT_TRUE(list);
    // The list screen gets the ids joined by commas.
    EXPECT_EQ(list->userWeMediaIds, "1001,1002,1003");
    ASSERT_TRUE(runUntil([&] { return list->userWeMediaArray.has_value(); }));
    EXPECT_EQ(list->userWeMediaArray->size(), 9u);
    // The list asks the subscribe type, page 1, no position, with all the ids.
    EXPECT_EQ(listRequests().back(), "subscribe 1  1001,1002,1003");
    settle();
    EXPECT_EQ(actions("sub_all"), 1u);
}

TEST_F(SubscribeTabTest, EveryEntryOpensItsScreenAndRecordsItsEvent)
{
    openTab();
    ASSERT_TRUE(allLoaded());
    // Returns the first video entry of a list, or an empty pointer when there is none.
    auto firstVideo = [&](const SubscribeList& list) {
        for (const auto& e : list)
            if (std::dynamic_pointer_cast<OVHomeWeMediaBodyInfo>(e.object))
                return e.object;
        return std::shared_ptr<base::Object>();
    };
    auto header = [&](int section) {
        return std::dynamic_pointer_cast<OVSubTableSectionView>(tab->viewForHeaderInSection(*tab->tableView, section));
    };
    auto routed = [](RouterScreens::Kind kind) {
        return [kind](const std::shared_ptr<ui::ViewController>& screen) {
            auto standIn = std::dynamic_pointer_cast<RouterStandInScreen>(screen);
            return standIn && standIn->kind() == kind;
        };
    };
    // The picks header opens the browser on channel "5"; the recommended header and the
    // no-subscriptions button open it with an empty channel.
    auto browserAt = [](const char* channel) {
        return [channel](const std::shared_ptr<ui::ViewController>& screen) {
            auto browser = std::dynamic_pointer_cast<OVAllSubViewController>(screen);
            return browser && browser->weMediaChannelId() == channel;
        };
    };
    auto accountPage = [](const std::shared_ptr<ui::ViewController>& screen) {
        return std::dynamic_pointer_cast<WeMediaScreen>(screen) != nullptr;
    };
    struct Entry {
        const char* name;
        std::function<void()> act;
        const char* event;
        std::function<bool(const std::shared_ptr<ui::ViewController>&)> opened;
    };
    // Each entry acts, then names the event it must record once and the screen it must open.
    const Entry list[] = {
        {"login prompt",
         [&] {
             auto prompt = std::dynamic_pointer_cast<OVSubWeMediaFailCell>(row(0, 0));
             // Calls the login handler with the prompt view's first recognizer, as a tap would.
             prompt->userLoginAction(*prompt->noLoginView->gestureRecognizers().front());
         },
         "sub_login",
         [](const std::shared_ptr<ui::ViewController>& s) {
             return std::dynamic_pointer_cast<OVLoginViewController>(s) != nullptr;
         }},
        {"search bar", [&] { tab->searchView->sendActionsForControlEvents(ui::ControlEventTouchUpInside); },
         "search_entry", routed(RouterScreens::Kind::SearchStart)},
        {"picks header", [&] { tap(header(1)->rightButton); }, "sub_orvel_all", browserAt("5")},
        {"recommended header", [&] { tap(header(2)->rightButton); }, "sub_rec_more", browserAt("")},
        {"recommended video", [&] { tab->showVodPlayerViewController(firstVideo(tab->weMediaRecList)); },
         "sub_rec_wemedia_item", routed(RouterScreens::Kind::VodPlayer)},
        {"recommended account",
         [&] {
             auto accountRow = std::dynamic_pointer_cast<OVSubWeMediaCell>(row(2, 0));
             tap(accountRow->cellButton);
         },
         "sub_orvel_item", accountPage},
        {"editors' pick",
         [&] {
             auto picks = std::dynamic_pointer_cast<OVSubOrvelCell>(row(1, 1));
             tap(picks->secondBtn);
         },
         "sub_orvel_item", accountPage},
        {"no subscriptions",
         [&] {
             // A local sign-in plus the null flag and the NoDataError marker make row 0 show the
             // no-data face and its button.
             signInAs("u-entries");
             tab->isUserNullData = true;
             tab->setUserWeMediaList({OVSubscribeViewController::kNoDataError});
             tap(std::dynamic_pointer_cast<OVSubWeMediaFailCell>(row(0, 0))->weMediaButton);
         },
         "sub_media", browserAt("")},
        {"subscribed video",
         [&] {
             tab->setUserWeMediaList(entries({video("u1")}));
             tap(std::dynamic_pointer_cast<OrvelNormalCell>(row(0, 0))->cellButton);
         },
         "sub_item", routed(RouterScreens::Kind::VodPlayer)},
    };
    // All nine events are checked after each entry, so an entry that also records another entry's
    // event fails.
    const char* events[] = {"sub_login", "search_entry", "sub_orvel_all",        "sub_rec_more",  "sub_media",
                            "sub_item",  "sub_all",      "sub_rec_wemedia_item", "sub_orvel_item"};
    std::map<std::string, size_t> counted;
    for (const Entry& e : list) {
        SCOPED_TRACE(e.name);
        backToTab();
        e.act();
        host->advance(0.5);
        EXPECT_TRUE(e.opened(top()));
        settle();
        // Events not yet acted on count 0 through the map's default.
        ++counted[e.event];
        for (const char* event : events)
            EXPECT_EQ(actions(event), counted[event]) << event;
    }
    // nothing for no video, and see all without ids
    backToTab();
    // A null video opens nothing, and see all with no ids opens nothing and records no sub_all.
    tab->showVodPlayerViewController(nullptr);
    tab->userWeMediaIds.clear();
    tab->showUserAllWeMedia();
    host->advance(0.5);
    EXPECT_EQ(top(), std::static_pointer_cast<ui::ViewController>(tab));
    settle();
    EXPECT_EQ(actions("sub_all"), 0u);
}

// ---- all subscriptions ------------------------------------------------------------------------------

TEST_F(SubscribeTabTest, AllSubscriptionsReloadsFromThePageOne)
{
    startSandbox();
    signIn();
    for (const char* id : {"1001", "1002"})
        follow(id);
    openTab();
    // The tab's ids are in place before the list screen is made.
    ASSERT_TRUE(runUntil([&] { return tab->userWeMediaIds.size() == 2; }));
    auto list = ui::ViewController::make<OVUserSubViewController>();
    list->initWithWeMediaIds("1001,1002");
    nav->pushViewController(list, false);
    host->settle();
    EXPECT_FALSE(list->waitingView()->isHidden()) << "waiting until the reply";
    EXPECT_EQ(list->titleLabel()->text(), "全部订阅");
    ASSERT_TRUE(runUntil([&] { return list->userWeMediaArray.has_value(); }));
    // Six videos on the first page, which advances PageNo to 2.
    EXPECT_EQ(list->userWeMediaArray->size(), 6u);
    EXPECT_TRUE(list->waitingView()->isHidden());
    EXPECT_EQ(list->PageNo, 2);

    // a player over it and back: asked again from page 1, the rows staying meanwhile
    sandbox::Fault slow;
    // A 0.4-second delay keeps the reload in flight while the rows are checked after the pop.
    slow.delay = 0.4;
    server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/weMediaVideoList"), slow);
    list->showVodPlayerViewController(list->userWeMediaArray->front());
    host->advance(0.5);
    EXPECT_TRUE(std::dynamic_pointer_cast<RouterStandInScreen>(top()));
    const auto shown = *list->userWeMediaArray;
    nav->popViewControllerAnimated(false);
    host->settle();
    // While the reload runs, the old rows stay, with neither the waiting view nor the failure
    // view.
    EXPECT_EQ(list->userWeMediaArray->size(), 6u);
    EXPECT_TRUE(list->waitingView()->isHidden());
    EXPECT_TRUE(list->loadFailView()->isHidden());
    EXPECT_EQ(list->tableView->numberOfRowsInSection(0), 6);
    // Waits until the reload's reply replaces the first row.
    ASSERT_TRUE(runUntil([&] { return list->userWeMediaArray->front() != shown.front(); }));
    auto asked = seen("api/weMediaVideoList");
    ASSERT_GE(asked.size(), 2u);
    // The last two requests, the first load and the reload, both ask page 1 of the subscribe type
    // with both ids.
    for (size_t i = asked.size() - 2; i < asked.size(); ++i) {
        EXPECT_EQ(asked[i].param("pageNo"), "1");
        EXPECT_EQ(asked[i].param("weMediaID"), "1001,1002");
        EXPECT_EQ(asked[i].param("type"), "subscribe");
    }
    server->clearFaults();

    // offline: the banner, the rows stay, no failure view
    setNetwork(net::Reachability::NotReachable);
    // Offline, a retry shows the banner, and since rows exist no failure view follows after 1.1
    // seconds.
    list->responseFailViewTap();
    EXPECT_EQ(notice(), "无网络连接，请检查您的网络");
    advance(1.1);
    EXPECT_TRUE(list->loadFailView()->isHidden());

    // back: to the tab, past the screen between
    setNetwork(net::Reachability::ReachableViaWiFi);
    list->showVodPlayerViewController(list->userWeMediaArray->front());
    host->advance(0.5);
    nav->popViewControllerAnimated(false);
    host->settle();
    ASSERT_EQ(top(), std::static_pointer_cast<ui::ViewController>(list));
    auto middle = ui::ViewController::make<ui::ViewController>();
    nav->pushViewController(middle, false);
    nav->pushViewController(ui::ViewController::make<ui::ViewController>(), false);
    host->settle();
    // With two more screens pushed above the list, backAction still returns to the tab.
    list->backAction();
    host->advance(0.5);
    EXPECT_EQ(top(), std::static_pointer_cast<ui::ViewController>(tab));
}

TEST_F(SubscribeTabTest, AllSubscriptionsOfflineAndWithoutIds)
{
    startSandbox();
    signIn();
    startHost();
    // A navigation controller with a plain root, so the list is tested without the tab.
    auto root = ui::ViewController::make<ui::ViewController>();
    nav = std::make_shared<OVNavController>(root);
    host->window()->setRootViewController(nav);
    host->settle();
    struct Case {
        const char* name;
        bool online;
        const char* ids;
        const char* banner;
        const char* failure;
    };
    // Offline gives the network banner and the offline failure text; empty ids give no banner and
    // the generic failure text. Neither sends a request.
    for (const Case& c : {Case{"offline", false, "1001", "无网络连接，请检查您的网络", "无网络连接，请点击屏幕重试"},
                          Case{"no ids", true, "", "", "加载数据失败，请点击屏幕重试"}}) {
        SCOPED_TRACE(c.name);
        setNetwork(c.online ? net::Reachability::ReachableViaWiFi : net::Reachability::NotReachable);
        auto list = ui::ViewController::make<OVUserSubViewController>();
        list->initWithWeMediaIds(c.ids);
        nav->pushViewController(list, false);
        host->settle();
        EXPECT_EQ(notice(), c.banner);
        EXPECT_FALSE(list->waitingView()->isHidden());
        advance(1.1);
        EXPECT_FALSE(list->loadFailView()->isHidden());
        EXPECT_EQ(list->loadFailView()->titleLabel->text(), c.failure);
        EXPECT_TRUE(seen("api/weMediaVideoList").empty());
        nav->popToRootViewControllerAnimated(false);
        host->settle();
    }
    // signed out: nothing at all
    OVLoginUserInfo::deleteLoginUserInfo();
    setNetwork(net::Reachability::ReachableViaWiFi);
    auto list = ui::ViewController::make<OVUserSubViewController>();
    list->initWithWeMediaIds("1001");
    nav->pushViewController(list, false);
    host->settle();
    advance(1.1);
    EXPECT_TRUE(list->waitingView()->isHidden());
    EXPECT_TRUE(list->loadFailView()->isHidden());
    settle();
    EXPECT_TRUE(seen("api/weMediaVideoList").empty());
}

// ---- for a look by eye ------------------------------------------------------------------------------

TEST_F(SubscribeTabTest, TheTabAndAllSubscriptionsOnBothPhones)
{
    // Loads the named pictures the snapshots draw.
    for (const char* name : {"sub_icon", "has_sub_icon", "sub_noData_button", "back_leftback", "noNetwork", "loadIcon"})
        testsupport::artwork(name);
    // Real text measuring for the snapshots, for the rest of this test.
    ui::ScopedTextMeasurer real(ui::TextMeasurer::pango());
    // Clears any banner, settles, then writes a PNG named by screen and profile, at the profile's
    // scale.
    auto shoot = [&](const std::string& name, const char* mode) {
        ui::TopMessage::reset();
        host->settle();
        const std::string dir = LANYU_SNAPSHOT_DIR;
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(ui::snapshot(*host->window(), dir + "/wemedia-" + name + "-" + mode + ".png",
                                 base::DeviceProfile::current().scale));
    };
    // Drops the tab's screens and empties both stores, so the next openTab starts from nothing.
    auto fresh = [&] {
        tab.reset();
        nav.reset();
        app->tabViewController.reset();
        OrvelDB::context().truncate(OVHomeWeMediaInfo::kEntityName);
        OrvelDB::context().truncate(OVWeMediaInfo::kEntityName);
        OrvelDB::save();
    };
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        OVLoginUserInfo::deleteLoginUserInfo();
        // Each profile gets a restarted sandbox and its own host.
        if (server)
            testsupport::stopSandbox(server);
        startSandbox(true);
        startHost();

        fresh();
        setNetwork(net::Reachability::NotReachable);
        openTab();
        // 1.1 seconds lets the offline failure view appear.
        advance(1.1);
        shoot("tab-offline", mode);

        fresh();
        setNetwork(net::Reachability::ReachableViaWiFi);
        openTab();
        ASSERT_TRUE(allLoaded());
        waitForPictures();
        shoot("tab-signedout", mode);

        fresh();
        signIn();
        openTab();
        ASSERT_TRUE(allLoaded());
        waitForPictures();
        shoot("tab-nosubscriptions", mode);

        fresh();
        for (const char* id : {"1001", "1002"})
            follow(id);
        openTab();
        ASSERT_TRUE(allLoaded());
        waitForPictures();
        shoot("tab-subscribed", mode);
        // the rows further down: the end of the picks and the recommended accounts
        tab->tableView->setContentOffset(ui::Point(0, tab->tableView->rectForSection(1).y()));
        waitForPictures();
        shoot("tab-subscribed-more", mode);

        // Scrolls back before opening see all from row 3.
        tab->tableView->setContentOffset(ui::Point(0, 0));
        tap(std::dynamic_pointer_cast<OVSubAllCell>(row(0, 3))->button);
        host->advance(0.5);
        auto list = std::dynamic_pointer_cast<OVUserSubViewController>(top());
        ASSERT_TRUE(list);
        ASSERT_TRUE(runUntil([&] { return list->userWeMediaArray.has_value(); }));
        waitForPictures();
        shoot("allsub", mode);
        fresh();
        // Dropped, so the next profile starts a new host.
        host.reset();
    }
}
