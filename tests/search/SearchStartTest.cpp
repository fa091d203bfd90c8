// The search start page: the history and hot-word chips, the clear alert, the failure
// views, and a keyword opening the results page.
#include <filesystem>
#include <functional>

#include "app/search/OVSearchKeyCell.h"
#include "app/search/OVSearchResultViewController.h"
#include "app/search/OVSearchViewController.h"
#include "app/search/OVSectionHeadView.h"
#include "app/stats/OVLogsObject.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/SearchBar.h"
#include "sandbox/Fault.h"
#include "tests/search/SearchTest.h"

namespace {

class SearchStartTest : public SearchTest {
protected:
    // Hot words the sandbox answers from now on.
    void hotWords(const std::vector<std::string>& words)
    {
        base::Value list = base::Value::array();
        for (const auto& w : words) {
            base::Value entry = base::Value::object();
            entry["word"] = w;
            list.push_back(entry);
        }
        base::Value reply = base::Value::object();
        reply["wordlist"] = list;
        sandbox::Fault fault;
        fault.body = base::toJson(reply);
        server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/recommendWord"), fault);
    }

    static void history(const std::vector<std::string>& keys)
    {
        base::Settings::standard().remove(OVSearchBaseController::kHistoryKey);
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
            OVSearchBaseController::saveSearchRecord(*it);
    }

    std::shared_ptr<OVSearchViewController> start(const std::string& mode = "750x1334")
    {
        auto page = show<OVSearchViewController>(mode);
        until([&] { return page->waitingView()->isHidden() || !page->failView()->isHidden(); });
        host->settle();
        return page;
    }

    static std::vector<std::string> chips(OVSearchViewController& page, int section)
    {
        std::vector<std::string> out;
        auto grid = page.searchCollectView();
        for (int i = 0; i < grid->numberOfItemsInSection(section); ++i) {
            auto cell =
                std::dynamic_pointer_cast<OVSearchKeyCell>(grid->cellForItemAtIndexPath(ui::IndexPath(section, i)));
            out.push_back(cell && cell->keyWord() ? *cell->keyWord() : std::string("-"));
        }
        return out;
    }

    static std::string title(OVSearchViewController& page, int section)
    {
        auto head = std::dynamic_pointer_cast<OVSearchSectionHeadView>(page.viewForSupplementaryElementOfKind(
            *page.searchCollectView(), ui::CollectionElementKindSectionHeader, ui::IndexPath(section, 0)));
        return head && head->headView()->sectionTitle() ? *head->headView()->sectionTitle() : std::string();
    }

    void tapChip(OVSearchViewController& page, int section, int item)
    {
        auto cell = std::dynamic_pointer_cast<OVSearchKeyCell>(
            page.searchCollectView()->cellForItemAtIndexPath(ui::IndexPath(section, item)));
        ASSERT_TRUE(cell);
        cell->keyWordBotton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        host->settle();
    }
};

} // namespace

// History ["a", "b", "c"] and 5 hot words: 4 and 6 places with an empty filler each; 8 hot
// words show 6; an empty history leaves the one hot-word section.
TEST_F(SearchStartTest, SectionsOfHistoryAndHotWords)
{
    history({"a", "b", "c"});
    hotWords({"h1", "h2", "h3", "h4", "h5"});
    auto page = start();
    ASSERT_EQ(page->searchCollectView()->numberOfSections(), 2);
    EXPECT_EQ(chips(*page, 0), (std::vector<std::string>{"a", "b", "c", "-"}));
    EXPECT_EQ(chips(*page, 1), (std::vector<std::string>{"h1", "h2", "h3", "h4", "h5", "-"}));
    EXPECT_EQ(title(*page, 0), "历史搜索");
    EXPECT_EQ(title(*page, 1), "搜索推荐");
    // the first answer brings the keyboard up
    EXPECT_TRUE(page->searchBar()->textField()->isFirstResponder());

    nav.reset();
    history({});
    hotWords({"h1", "h2", "h3", "h4", "h5", "h6", "h7", "h8"});
    page = start();
    ASSERT_EQ(page->searchCollectView()->numberOfSections(), 1);
    EXPECT_EQ(title(*page, 0), "搜索推荐");
    EXPECT_EQ(chips(*page, 0).size(), 6u);
}

// A history chip logs 114 and a hot-word chip 117, each with its place; long keywords that
// look alike on their chips each search their own.
TEST_F(SearchStartTest, ChipsLogTheirPlaceAndSearchTheirOwnKeyword)
{
    history({"a", "b", "c"});
    hotWords({"澜屿新闻眼独家报道合集", "澜屿新闻眼独家报道精选", "联赛"});
    auto page = start();
    auto chipsShown = chips(*page, 1);
    EXPECT_EQ(chipsShown[0], chipsShown[1]);

    tapChip(*page, 0, 2);
    EXPECT_TRUE(until([&] { return actions("search_his_2") == 1u; })) << actions("search_his_2");
    auto results = std::dynamic_pointer_cast<OVSearchResultViewController>(nav->topViewController());
    ASSERT_TRUE(results);
    EXPECT_EQ(results->keyWord, "c");
    nav->popViewControllerAnimated(false);
    host->settle();

    tapChip(*page, 1, 1);
    EXPECT_TRUE(until([&] { return actions("search_rec_1") == 1u; })) << actions("search_rec_1");
    results = std::dynamic_pointer_cast<OVSearchResultViewController>(nav->topViewController());
    ASSERT_TRUE(results);
    EXPECT_EQ(results->keyWord, "澜屿新闻眼独家报道精选");
    EXPECT_EQ(results->searchBar()->text(), "澜屿新闻眼独家报道精选");
    EXPECT_EQ(results->recommendKeys, page->recommentKeys);
    // the keyword leads the history and the recommendation engine hears of it
    EXPECT_EQ(OVSearchBaseController::searchHistory().front(), "澜屿新闻眼独家报道精选");
    EXPECT_TRUE(until([&] {
        for (const auto& r : server->requests())
            if (r.body.find("澜屿新闻眼独家报道精选") != std::string::npos)
                return true;
        return false;
    }));
}

// The clear alert: confirmed empties the history at once (on disk), declined and a page left
// with it up change nothing.
TEST_F(SearchStartTest, ClearingTheHistory)
{
    history({"a", "b"});
    auto page = start();
    ASSERT_EQ(page->searchCollectView()->numberOfSections(), 2);

    page->clearHistoryAction();
    host->settle();
    ASSERT_TRUE(page->alertView);
    EXPECT_EQ(page->alertView->message(), "确定清空历史搜索吗?");
    page->alertView->buttonAtIndex(0)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    host->advance(0.5);
    host->settle();
    EXPECT_FALSE(page->alertView);
    EXPECT_TRUE(until([&] { return actions("search_his_clear") == 1u; })) << actions("search_his_clear");
    EXPECT_EQ(OVSearchBaseController::searchHistory().size(), 2u);

    // left with the alert up: closed without an answer
    page->clearHistoryAction();
    host->settle();
    nav->pushViewController(ui::ViewController::make<ui::ViewController>(), false);
    host->advance(0.5);
    host->settle();
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_TRUE(until([&] { return actions("search_his_clear") == 1u; })) << actions("search_his_clear");
    EXPECT_EQ(OVSearchBaseController::searchHistory().size(), 2u);
    nav->popViewControllerAnimated(false);
    host->settle();

    page->clearHistoryAction();
    host->settle();
    page->alertView->buttonAtIndex(1)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    host->advance(0.5);
    host->settle();
    EXPECT_TRUE(until([&] { return actions("search_his_clear") == 2u; })) << actions("search_his_clear");
    base::Settings::standard().reloadFromDisk();
    EXPECT_TRUE(OVSearchBaseController::searchHistory().empty());
    ASSERT_EQ(page->searchCollectView()->numberOfSections(), 1);
    EXPECT_EQ(title(*page, 0), "搜索推荐");
}

// Hot words failed or empty: the load-failed view and no chips; offline: the no-network
// view; a tap retries.
TEST_F(SearchStartTest, FailureViews)
{
    history({"a"});
    struct Case {
        const char* name;
        std::optional<std::string> body;
        int status;
        bool online;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"failed", std::nullopt, 500, true, "加载数据失败，请点击屏幕重试"},
        {"empty", R"({"wordlist": []})", 0, true, "加载数据失败，请点击屏幕重试"},
        {"offline", std::nullopt, 0, false, "无网络连接，请点击屏幕重试"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearFaults();
        sandbox::Fault fault;
        fault.status = c.status;
        fault.body = c.body;
        server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/recommendWord"), fault);
        setOnline(c.online);
        auto page = start();
        EXPECT_FALSE(page->failView()->isHidden());
        EXPECT_EQ(page->failView()->titleLabel->text(), c.text);
        EXPECT_EQ(page->searchCollectView()->numberOfSections(), 0);
        EXPECT_FALSE(page->searchBar()->textField()->isFirstResponder());

        server->clearFaults();
        setOnline(true);
        page->freshCurrentRequestByOVLoadDataFailView(*page->failView());
        ASSERT_TRUE(until([&] { return page->searchCollectView()->numberOfSections() == 2; }));
        EXPECT_TRUE(page->failView()->isHidden());
        // a retry leaves the keyboard down
        EXPECT_FALSE(page->searchBar()->textField()->isFirstResponder());
        nav.reset();
    }
}

// The right-hand button trims like the search key: blank text shows the banner and keeps
// nothing; a keyword opens the results (113); without text it leaves (112).
TEST_F(SearchStartTest, RightHandButton)
{
    history({});
    auto page = start();
    page->searchBar()->setText("  ");
    page->changeCancleButtonTitle();
    EXPECT_EQ(page->cancleButton()->currentTitle(), std::optional<std::string>("搜索"));
    page->cancleButtonAction();
    EXPECT_EQ(notice(), "请输入关键词");
    EXPECT_TRUE(OVSearchBaseController::searchHistory().empty());
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    page->searchBar()->setText(" 联赛 ");
    page->cancleButtonAction();
    host->settle();
    auto results = std::dynamic_pointer_cast<OVSearchResultViewController>(nav->topViewController());
    ASSERT_TRUE(results);
    EXPECT_EQ(results->keyWord, "联赛");
    EXPECT_EQ(OVSearchBaseController::searchHistory(), std::vector<std::string>{"联赛"});
    EXPECT_TRUE(until([&] { return actions("search") == 1u; })) << actions("search");
}

// Keywords of white space only are neither searched nor kept; an overlong hot word and an
// overlong typed keyword are sent and kept cut to the longest, so the publisher answers them
// and the settings stay small.
TEST_F(SearchStartTest, BlankAndOverlongKeywords)
{
    const size_t longest = OVSearchBaseController::kMaxKeywordUnits;
    auto repeat = [](const std::string& text, size_t n) {
        std::string out;
        for (size_t i = 0; i < n; ++i)
            out += text;
        return out;
    };
    history({"a"});
    hotWords({repeat("热", 100000), "联赛"});
    auto page = start();

    for (const std::string blank : {"\u3000\u3000", "\u00a0", " \u2003\t"}) {
        page->searchBar()->setText(blank);
        page->cancleButtonAction();
        EXPECT_EQ(notice(), "请输入关键词");
        page->searchBar()->setText(blank);
        type(*page, "\n");
        EXPECT_EQ(notice(), "请输入关键词");
    }
    EXPECT_EQ(OVSearchBaseController::searchHistory(), std::vector<std::string>{"a"});
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    struct Case {
        const char* name;
        std::function<void()> search;
        std::string keyword;
    };
    const std::vector<Case> cases = {
        {"the hot word's chip", [&] { tapChip(*page, 1, 0); }, repeat("热", longest)},
        {"a typed keyword",
         [&] {
             page->searchBar()->setText("\u3000" + repeat("搜", 10000));
             type(*page, "\n");
         },
         repeat("搜", longest)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearRequests();
        c.search();
        host->settle();
        auto results = std::dynamic_pointer_cast<OVSearchResultViewController>(nav->topViewController());
        ASSERT_TRUE(results);
        EXPECT_EQ(results->keyWord, c.keyword);
        ASSERT_TRUE(until([&] { return !server->requests(sandbox::Role::Api, "api/vapppc").empty(); }));
        EXPECT_EQ(server->requests(sandbox::Role::Api, "api/searchWeMedia").front().param("keyword"), c.keyword);
        EXPECT_EQ(server->requests(sandbox::Role::Api, "api/vapppc").front().param("q"), c.keyword);
        // the results come (an empty page for these), not the failure view
        ASSERT_TRUE(until([&] { return results->waitingView()->isHidden(); }));
        EXPECT_TRUE(results->failView()->isHidden());
        EXPECT_EQ(OVSearchBaseController::searchHistory().front(), c.keyword);
        nav->popViewControllerAnimated(false);
        host->settle();
    }
    base::Settings::standard().synchronize();
    EXPECT_LT(std::filesystem::file_size(base::Settings::standard().path()), 4096u);
}
