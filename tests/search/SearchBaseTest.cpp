#include "tests/search/SearchTest.h"

#include "app/search/SearchLook.h"
#include "platform/base/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "sandbox/Fault.h"

namespace {

std::vector<std::string> storedHistory()
{
    return OVSearchBaseController::searchHistory();
}

} // namespace

// The history keeps four keywords, newest first, no two alike, written to disk at once;
// an empty keyword changes nothing.
TEST_F(SearchTest, HistoryKeepsFourNewestFirstWithoutDuplicates)
{
    struct Case {
        std::vector<std::string> before;
        std::string saved;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        {{"a", "b", "c", "d"}, "b", {"b", "a", "c", "d"}},
        {{"b", "a", "c", "d"}, "e", {"e", "b", "a", "c"}},
        {{"a", "b"}, "", {"a", "b"}},
        {{}, "a", {"a"}},
        {{}, "", {}},
        // stored as given: trimming is the caller's business
        {{"a"}, "  ", {"  ", "a"}},
        // but never longer than a keyword is sent
        {{"a"}, std::string(150, 'x'), {std::string(OVSearchBaseController::kMaxKeywordUnits, 'x'), "a"}},
    };
    for (const auto& c : cases) {
        auto& settings = base::Settings::standard();
        settings.remove(OVSearchBaseController::kHistoryKey);
        for (auto it = c.before.rbegin(); it != c.before.rend(); ++it)
            OVSearchBaseController::saveSearchRecord(*it);
        OVSearchBaseController::saveSearchRecord(c.saved);
        EXPECT_EQ(storedHistory(), c.after) << "saving \"" << c.saved << "\"";
        if (c.after.empty())
            continue;
        // on disk already: a fresh read of the settings file finds it
        settings.reloadFromDisk();
        EXPECT_EQ(storedHistory(), c.after);
    }
}

// Every white space the phone counts is trimmed at the ends (tabs and the space separators,
// full-width and no-break ones too), line breaks and inner spaces stay; a keyword is cut to its
// longest in UTF-16 units, never between the halves of a pair.
TEST_F(SearchTest, KeywordsLoseTheirWhiteSpaceAndAreCutToTheLongest)
{
    const size_t longest = OVSearchBaseController::kMaxKeywordUnits;
    const std::string pair = "\U0001F600"; // two units
    auto times = [](const std::string& text, size_t n) {
        std::string out;
        for (size_t i = 0; i < n; ++i)
            out += text;
        return out;
    };
    struct Case {
        std::string typed, keyword;
    };
    const std::vector<Case> cases = {
        {"  航拍\t", "航拍"},
        {" \t ", ""},
        {"\u3000\u3000", ""}, // full-width
        {"\u00a0航拍\u00a0", "航拍"}, // no-break
        {"\u2003\u2009\u200a马拉松\u202f\u205f\u1680", "马拉松"},
        {"a b", "a b"},
        {"a\u3000b", "a\u3000b"},
        {"\na ", "\na"},
        // the longest, whole; beyond it, cut; a pair across the cut left out whole
        {times("航", longest), times("航", longest)},
        {times("航", longest + 1), times("航", longest)},
        {times("航", longest - 2) + pair, times("航", longest - 2) + pair},
        {times("航", longest - 1) + pair, times("航", longest - 1)},
        {times(pair, longest), times(pair, longest / 2)},
        {"\u3000" + times("a", 100000) + "\u3000", times("a", longest)},
    };
    for (const auto& c : cases) {
        const std::string keyword = OVSearchBaseController::trimmedKeyword(c.typed);
        EXPECT_EQ(keyword, c.keyword) << base::utf16Length(c.typed) << " units: " << c.typed.substr(0, 40);
        EXPECT_LE(base::utf16Length(keyword), longest);
    }
}

// The page's frame: the bar as the navigation title, the red "取消" at the right, the
// suggestion table under everything the screen adds, placeholders hidden.
TEST_F(SearchTest, PageSetsUpBarButtonAndViews)
{
    auto page = show();
    auto item = page->navigationItem();
    EXPECT_EQ(item->titleView(), page->searchBar());
    EXPECT_TRUE(item->hidesBackButton());
    ASSERT_EQ(item->rightBarButtonItems().size(), 2u);
    EXPECT_EQ(item->rightBarButtonItems()[1]->customView(), page->cancleButton());
    EXPECT_EQ(page->cancleButton()->currentTitle(), std::optional<std::string>("取消"));
    EXPECT_EQ(page->searchBar()->placeholder(), "请输入关键词");
    expectSameRect(page->keyMatchTableView()->frame(), ui::Rect(0, 0, 375, 667 - 64));
    EXPECT_TRUE(page->failView()->isHidden());
    EXPECT_TRUE(page->waitingView()->isHidden());
    const auto& subviews = page->view()->subviews();
    ASSERT_EQ(subviews.size(), 4u);
    EXPECT_EQ(subviews[0], page->bgView());
    EXPECT_EQ(subviews[3], page->waitingView());

    // the bar's size by screen class
    struct Case {
        const char* mode;
        ui::Rect bar;
    };
    for (const Case& c : {Case{"1242x2208", {17, 8, 334, 28}}, Case{"750x1334", {12, 8, 308, 28}},
                          Case{"1125x2001", {12, 8, 308, 28}}, Case{"640x1136", {12, 8, 255, 28}}}) {
        useProfile(c.mode);
        auto fresh = ui::ViewController::make<BareSearchPage>();
        expectSameRect(fresh->searchBar()->frame(), c.bar);
    }
}

// Typing lists the server's suggestions for the trimmed text, at most ten rows; each change
// sends at once and cancels the request before it, whose empty answer hides the table
// until the newest reply lists its rows.
TEST_F(SearchTest, TypingListsSuggestionsOfTheNewestText)
{
    auto page = show();
    server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/suggest"), sandbox::Fault{.delay = 0.5, .times = 1});
    type(*page, "澜");
    auto first = page->searchTask();
    ASSERT_TRUE(first);
    type(*page, "屿");
    auto second = page->searchTask();
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    // the cancelled request answers at once, with nothing
    ASSERT_TRUE(waitFor([&] { return first->state() == net::Task::State::Completed; }));
    host->settle();
    if (second->state() != net::Task::State::Completed) {
        EXPECT_TRUE(page->keyMatchTableView()->isHidden());
        EXPECT_TRUE(page->keyMatchArray() && page->keyMatchArray()->empty());
    }
    ASSERT_TRUE(waitForSuggestions(*page));
    EXPECT_FALSE(page->keyMatchTableView()->isHidden());
    EXPECT_EQ(page->view()->subviews().back(), page->keyMatchTableView());
    // 16 phrases hold "澜屿": the server answers 15, the table lists 10
    EXPECT_EQ(page->keyMatchArray()->size(), 15u);
    const auto rows = listedRows(*page);
    ASSERT_EQ(rows.size(), 10u);
    for (const auto& row : rows)
        EXPECT_NE(row.find("澜屿"), std::string::npos) << row;
    auto cell = std::dynamic_pointer_cast<OVSearchKeyMatchCell>(
        page->keyMatchTableView()->cellForRowAtIndexPath(ui::IndexPath(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->keyLabel()->text(), rows[0]);
    EXPECT_EQ(suggestRequests().back(), "澜屿");
    EXPECT_GE(page->titleChanges, 2);
}

// A text of spaces sends nothing and hides the table; offline, nothing is sent and the
// table keeps what it lists.
TEST_F(SearchTest, BlankTextOrNoNetworkSendsNothing)
{
    auto page = show();
    type(*page, "航拍");
    ASSERT_TRUE(waitForSuggestions(*page));
    ASSERT_FALSE(page->keyMatchTableView()->isHidden());
    const auto listed = *page->keyMatchArray();
    const size_t sent = suggestRequests().size();

    setOnline(false);
    type(*page, "中");
    host->settle();
    EXPECT_EQ(suggestRequests().size(), sent);
    EXPECT_FALSE(page->keyMatchTableView()->isHidden());
    EXPECT_EQ(*page->keyMatchArray(), listed);

    setOnline(true);
    page->searchBar()->setText("");
    type(*page, "  ");
    host->settle();
    EXPECT_TRUE(page->keyMatchTableView()->isHidden());
    EXPECT_EQ(suggestRequests().size(), sent);
    // the listed suggestions are left as they were
    EXPECT_EQ(*page->keyMatchArray(), listed);
}

// The search key with a blank text shows the banner and keeps the keyboard; with a text it
// takes the keyboard and the table away and hands the trimmed text to both hooks, in
// order, before event 113. A screen with neither hook gets the same.
TEST_F(SearchTest, SubmitHandsTheTrimmedKeywordToTheHooks)
{
    auto page = show();
    setOnline(false);
    type(*page, "  \n");
    host->settle();
    ASSERT_TRUE(ui::TopMessage::current());
    EXPECT_EQ(ui::TopMessage::current()->text(), "请输入关键词");
    EXPECT_TRUE(page->searchBar()->textField()->isFirstResponder());
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    EXPECT_TRUE(page->calls.empty());
    EXPECT_EQ(storedActions("search"), 0u);

    page->searchBar()->setText("");
    page->setKeyMatchArray(std::vector<std::string>{"x"});
    page->showKeyMatchTableView();
    size_t eventsAtHooks = 99;
    page->onHook = [&] { eventsAtHooks = storedActions("search"); };
    type(*page, " 航拍 \n");
    host->settle();
    EXPECT_EQ(page->calls, (std::vector<std::string>{"show 航拍", "request 航拍"}));
    EXPECT_EQ(eventsAtHooks, 0u);
    EXPECT_EQ(storedActions("search"), 1u);
    EXPECT_FALSE(page->searchBar()->textField()->isFirstResponder());
    EXPECT_FALSE(page->keyMatchArray().has_value());
    EXPECT_TRUE(page->keyMatchTableView()->isHidden());

    auto bare = show<BareSearchPage>();
    bare->setKeyMatchArray(std::vector<std::string>{"x"});
    bare->showKeyMatchTableView();
    type(*bare, "马拉松\n");
    host->settle();
    EXPECT_EQ(storedActions("search"), 2u);
    EXPECT_FALSE(bare->searchBar()->textField()->isFirstResponder());
    EXPECT_TRUE(bare->keyMatchTableView()->isHidden());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
}

// A chosen suggestion goes to the hooks as it stands; the bar keeps its text and no event
// is sent. The right-hand button cancels the request and tells the screen.
TEST_F(SearchTest, ChosenSuggestionAndRightButton)
{
    auto page = show();
    type(*page, "航拍");
    ASSERT_TRUE(waitForSuggestions(*page));
    const std::string chosen = (*page->keyMatchArray())[1];
    const int changes = page->titleChanges;
    page->didSelectRowAtIndexPath(*page->keyMatchTableView(), ui::IndexPath(0, 1));
    EXPECT_EQ(page->calls, (std::vector<std::string>{"show " + chosen, "request " + chosen}));
    EXPECT_EQ(page->searchBar()->text(), "航拍");
    EXPECT_TRUE(page->keyMatchTableView()->isHidden());
    EXPECT_FALSE(page->keyMatchArray().has_value());
    EXPECT_GT(page->titleChanges, changes);

    type(*page, "中");
    auto running = page->searchTask();
    page->cancleButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(page->calls.back(), "cancel");
    EXPECT_TRUE(running->state() == net::Task::State::Canceling || running->state() == net::Task::State::Completed);
}

// The clear icon empties the text: event 111, the table hidden.
TEST_F(SearchTest, ClearIconSendsItsEventAndHidesTheTable)
{
    auto page = show();
    setOnline(false);
    type(*page, "航拍");
    page->setKeyMatchArray(std::vector<std::string>{"航拍中国"});
    page->showKeyMatchTableView();
    host->settle();
    auto field = page->searchBar()->textField();
    ASSERT_TRUE(field->isClearButtonShown());
    const ui::Rect clear = field->clearButtonRectForBounds(field->bounds());
    host->tap(field->convertPointTo(ui::Point(clear.midX(), clear.midY()), nullptr));
    EXPECT_EQ(page->searchBar()->text(), "");
    EXPECT_EQ(storedActions("search_clear"), 1u);
    EXPECT_TRUE(page->keyMatchTableView()->isHidden());
    // beginning to edit is event 110
    EXPECT_EQ(storedActions("search_edit"), 1u);
}

// The table and the placeholders end at the keyboard's top and reach the screen's foot
// again when it goes; the height stays known and the screen hears of each move.
TEST_F(SearchTest, ViewsMakeRoomForTheKeyboard)
{
    for (const char* mode : {"750x1334", "1242x2208"}) {
        auto page = show(mode);
        const double w = base::DeviceProfile::current().pointWidth;
        const double h = base::DeviceProfile::current().pointHeight;
        page->searchBar()->becomeFirstResponder();
        const double kb = std::trunc(ui::Keyboard::shared().height());
        ASSERT_GT(kb, 0);
        EXPECT_EQ(page->keyBoardHeight(), kb);
        for (const auto& v :
             std::vector<std::shared_ptr<ui::View>>{page->keyMatchTableView(), page->failView(), page->waitingView()})
            expectSameRect(v->frame(), ui::Rect(0, 0, w, h - 64 - kb));
        ui::Keyboard::shared().setHeight(kb + 36);
        expectSameRect(page->keyMatchTableView()->frame(), ui::Rect(0, 0, w, h - 64 - (kb + 36)));
        page->searchBar()->resignFirstResponder();
        for (const auto& v :
             std::vector<std::shared_ptr<ui::View>>{page->keyMatchTableView(), page->failView(), page->waitingView()})
            expectSameRect(v->frame(), ui::Rect(0, 0, w, h - 64));
        EXPECT_EQ(page->keyBoardHeight(), kb + 36);
        // the keyboard tells of its new frame after each move
        EXPECT_EQ(page->keyboard, (std::vector<std::string>{"show", "change", "show", "change", "hide", "change"}));
        ui::Keyboard::shared().reset();
    }
}
