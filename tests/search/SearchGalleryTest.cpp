// The search views drawn on both phones for a look by eye: the section heads of each host,
// a keyword grid, the no-result grid with and without keywords, the no-result row, the
// suggestion table over the keyboard, the entry bar's two looks and channel "20" with its bar.
#include <filesystem>

#include "app/home/OVSearchEnterView.h"
#include "app/search/OVResultNoView.h"
#include "app/search/OVSearchKeyCell.h"
#include "app/search/OVSearchNoResultCollection.h"
#include "app/search/OVSearchResultViewController.h"
#include "app/search/OVSearchViewController.h"
#include "app/search/OVSearchWemediaViewController.h"
#include "app/search/OVSectionHeadView.h"
#include "app/search/SearchLook.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/SearchBar.h"
#include "tests/home/HomeTest.h"
#include "tests/search/SearchTest.h"

namespace {

// A grid of a history section and a hot-word section, as the start page fills it.
struct KeywordGrid : ui::CollectionViewDataSource, ui::CollectionViewDelegateFlowLayout {
    // The first section stands for the history (three saved words) and the second for the hot
    // words (six), the same two sections the start page fills.
    std::vector<std::vector<std::string>> sections = {{"航拍中国", "马拉松", "澜屿新闻眼独家报道合集"},
                                                      {"远山的回声", "VR全景", "美食", "联赛", "北京美食", "澜屿直播"}};
    int numberOfSectionsInCollectionView(ui::CollectionView&) override { return int(sections.size()); }
    int numberOfItemsInSection(ui::CollectionView&, int section) override
    {
        // The count is rounded up to an even number and capped at six, so chips come in pairs.
        // History has 3 words, so (3 + 1) / 2 * 2 = 4 items, one of them a filler. Hot words have
        // 6, so (6 + 1) / 2 * 2 = 6, which is already the cap.
        return int(std::min<size_t>((sections[size_t(section)].size() + 1) / 2 * 2, 6));
    }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& grid,
                                                                   const ui::IndexPath& at) override
    {
        // "chip" is registered to OVSearchKeyCell when the grid is built, so the cast yields that
        // cell type.
        auto cell = std::dynamic_pointer_cast<OVSearchKeyCell>(grid.dequeueReusableCell("chip", at));
        const auto& words = sections[size_t(at.section)];
        // An item past the end of the section's words gets no keyword, which draws history's
        // fourth, filler chip. A real word goes through SearchLook::shownKeyword, as the start
        // page shows it.
        cell->setKeyWord(size_t(at.item()) < words.size()
                             ? std::optional<std::string>(SearchLook::shownKeyword(words[size_t(at.item())]))
                             : std::nullopt);
        return cell;
    }
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElementOfKind(ui::CollectionView& grid,
                                                                                  const std::string& kind,
                                                                                  const ui::IndexPath& at) override
    {
        // Footers are dequeued as they come, with no set-up.
        if (kind == ui::CollectionElementKindSectionFooter)
            return grid.dequeueReusableSupplementaryView(kind, "foot", at);
        auto head =
            std::dynamic_pointer_cast<OVSearchSectionHeadView>(grid.dequeueReusableSupplementaryView(kind, "head", at));
        auto h = head->headView();
        // Section 0 is the history head: type 1 with the clear icon. Section 1 is the hot-word
        // head: type 0 with no icon. Neither has a separator line.
        h->setSectionTitle(std::string(at.section == 0 ? "历史搜索" : "搜索推荐"));
        h->setSectionType(at.section == 0 ? 1 : 0);
        if (at.section == 0)
            h->setRightImgName(std::string("search_history_clear"));
        h->setShowSeparterLine(false);
        h->setHeadVertical(2);
        return head;
    }
    // Head and foot heights come from the look's keys and span the full screen width, so the
    // grid's spacing matches the start page.
    ui::Size referenceSizeForHeaderInSection(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override
    {
        return {SearchLook::screenW(), SearchLook::key("search_search_headHeight")};
    }
    ui::Size referenceSizeForFooterInSection(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override
    {
        return {SearchLook::screenW(), SearchLook::key("search_search_footHeight")};
    }
};

// Snapshot files sit in one folder, found as the parent of the path a dummy snapshot name
// "search-dir" would get. Full-screen shots are written there too.
std::string shotsDir()
{
    return std::filesystem::path(snapshotFile("search-dir")).parent_path().string();
}

} // namespace

TEST_F(SearchTest, GalleryOfSearchViewsOnBothPhones)
{
    // Real text measurement makes glyph sizes in the pictures true to the phone. The scope
    // restores the previous measurer when the test ends.
    ui::ScopedTextMeasurer realText(ui::TextMeasurer::pango());
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        const auto profile = base::DeviceProfile::current();
        const double W = SearchLook::screenW();
        const std::string suffix = std::string("-") + mode;

        // the heads of the start page (history, hot words) and of the result table
        auto heads = std::make_shared<ui::View>(ui::Rect(0, 0, W, 0));
        heads->setBackgroundColor(ui::Color::rgba255(238, 238, 238));
        double y = 0;
        // Each head goes at the running y, which then moves down by its height plus 10 points, so
        // the grey background shows as a gap. Two start heads of height h and one result head of
        // height r sit at 0, h + 10 and 2h + 20.
        auto addHead = [&](double height, const std::function<void(OVSectionHeadView&)>& setUp) {
            auto head = std::make_shared<OVSectionHeadView>(ui::Rect(0, y, W, height));
            setUp(*head);
            heads->addSubview(head);
            y += height + 10;
        };
        // The start page's history and hot-word heads share this height. The result head below
        // uses its own key.
        const double startHead = key("search_search_headHeight");
        addHead(startHead, [](OVSectionHeadView& h) {
            h.setSectionTitle(std::string("历史搜索"));
            h.setSectionType(1);
            h.setRightImgName(std::string("search_history_clear"));
            h.setHeadVertical(2);
        });
        addHead(startHead, [](OVSectionHeadView& h) {
            h.setSectionTitle(std::string("搜索推荐"));
            h.setSectionType(0);
            h.setHeadVertical(2);
        });
        // The result table's account head: type 2, with "全部" at the right, a separator line and
        // vertical style 1.
        addHead(key("search_result_headHeight"), [](OVSectionHeadView& h) {
            h.setSectionTitle(std::string("相关自媒体"));
            h.setRightText(std::string("全部"));
            h.setSectionType(2);
            h.setShowSeparterLine(true);
            h.setHeadVertical(1);
        });
        // Total height is the sum of the heads plus a 10-point gap after each. With the example
        // above, that is 2h + r + 30.
        heads->setFrame(ui::Rect(0, 0, W, y));
        heads->layoutIfNeeded();
        EXPECT_TRUE(ui::snapshot(*heads, snapshotFile("search-heads" + suffix), profile.scale));

        // the start page's keyword grid: history with a filler, six hot words
        auto source = std::make_shared<KeywordGrid>();
        // The no-result collection's keyword layout is used here too, so this grid lays out its
        // chips the same way.
        auto grid =
            std::make_shared<ui::CollectionView>(ui::Rect(0, 0, W, 480), OVSearchNoResultCollection::keywordLayout());
        grid->setBackgroundColor(ui::Color::rgba255(238, 238, 238));
        grid->registerClass<OVSearchKeyCell>("chip");
        grid->registerSupplementaryClass<OVSearchSectionHeadView>(ui::CollectionElementKindSectionHeader, "head");
        grid->registerSupplementaryClass<OVSearchSectionFootView>(ui::CollectionElementKindSectionFooter, "foot");
        // One object serves as both data source and delegate. The local `source` keeps it alive
        // while the grid draws.
        grid->setDataSource(source);
        grid->setDelegate(source);
        grid->reloadData();
        grid->layoutIfNeeded();
        EXPECT_TRUE(ui::snapshot(*grid, snapshotFile("search-keyword-grid" + suffix), profile.scale));

        // the no-result grid with keywords and without
        for (bool withKeys : {true, false}) {
            auto noResult = OVSearchNoResultCollection::make(ui::Rect(0, 0, W, SearchLook::screenH() - 64),
                                                             OVSearchNoResultCollection::keywordLayout());
            if (withKeys)
                noResult->setRecommendKeys({"航拍中国", "马拉松", "澜屿新闻眼独家报道合集", "澜屿新闻眼独家报道精选",
                                            "VR全景", "美食", "联赛"});
            // Keys set above only appear after this reload.
            noResult->reloadDataNoResultCollection();
            noResult->layoutIfNeeded();
            EXPECT_TRUE(ui::snapshot(
                *noResult, snapshotFile(std::string("search-noresult-") + (withKeys ? "keys" : "empty") + suffix),
                profile.scale));
        }

        // the result table's no-result row
        auto row = std::make_shared<OVSearchNoResultCell>();
        // The cell is built with no frame, then given a fixed 260-point height before layout.
        row->setFrame(ui::Rect(0, 0, W, 260));
        row->layoutIfNeeded();
        EXPECT_TRUE(ui::snapshot(*row, snapshotFile("search-noresult-row" + suffix), profile.scale));

        // the entry bar on the home feed and in a navigation bar
        auto bars = std::make_shared<ui::View>(ui::Rect(0, 0, W, 100));
        bars->setBackgroundColor(ui::Color::rgba255(249, 249, 249));
        // The feed bar sits at the top. The navigation-bar variant sits 56 points down, leaving a
        // 12-point gap between the two 44-point bars.
        auto plain = std::make_shared<OVSearchEnterView>(ui::Rect(0, 0, W, 44));
        auto navi = std::make_shared<OVSearchEnterView>(ui::Rect(0, 56, W, 44));
        navi->setBackgroundColor(ui::Color::rgba255(249, 249, 249));
        navi->setIsNaviEnter(true);
        bars->addSubview(plain);
        bars->addSubview(navi);
        bars->layoutIfNeeded();
        EXPECT_TRUE(ui::snapshot(*bars, snapshotFile("search-entry-bars" + suffix), profile.scale));

        // the suggestion table over the keyboard, on the whole screen
        auto page = show(mode);
        host->setShotsDirectory(shotsDir());
        type(*page, "澜屿");
        ASSERT_TRUE(waitForSuggestions(*page));
        host->settle();
        // writeShot returns an empty path when nothing was written.
        EXPECT_FALSE(host->writeShot("search-suggestions" + suffix + ".png").empty());
        // Clearing the keyboard keeps the next mode from starting with this one's keyboard height.
        ui::Keyboard::shared().reset();
    }
}

namespace {
using HomeSearchBarGallery = HomeTest;
}

TEST_F(HomeSearchBarGallery, ChannelTwentyWithItsBarOnBothPhones)
{
    ui::ScopedTextMeasurer realText(ui::TextMeasurer::pango());
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        // Each mode builds the tab root anew, with channel "20"'s page in front.
        showTabRoot(mode);
        ASSERT_TRUE(waitForList());
        host->advance(0.5);
        auto shown = page();
        ASSERT_TRUE(shown && shown->searchView());
        // pulled down: the bar shows above the rows
        shown->tableView()->setContentOffset(ui::Point(0, 0), false);
        host->settle();
        host->setShotsDirectory(std::filesystem::path(snapshotFile("home-dir")).parent_path().string());
        EXPECT_FALSE(host->writeShot(std::string("home-channel20-bar-") + mode + ".png").empty());
        // Dropping the tab root and home lets the next mode start from nothing.
        tabRoot.reset();
        home.reset();
    }
}

// The search pages on both phones: the start page, the results of each type and of nothing
// found, and the related self-media page.
TEST_F(SearchTest, GalleryOfSearchPagesOnBothPhones)
{
    ui::ScopedTextMeasurer realText(ui::TextMeasurer::pango());
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        const std::string suffix = std::string("-") + mode;
        // History is cleared, then three words are saved. Newest comes first, so "澜屿新闻眼独家报道合集"
        // leads the history section.
        base::Settings::standard().remove(OVSearchBaseController::kHistoryKey);
        for (const char* key : {"航拍中国", "马拉松", "澜屿新闻眼独家报道合集"})
            OVSearchBaseController::saveSearchRecord(key);
        auto start = show<OVSearchViewController>(mode);
        host->setShotsDirectory(shotsDir());
        // Two sections means both the history and the server's hot words have arrived.
        ASSERT_TRUE(until([&] { return start->searchCollectView()->numberOfSections() == 2; }));
        // Resigning the bar takes the keyboard away, and the half-second advance lets it leave
        // before the shot.
        start->searchBar()->resignFirstResponder();
        host->advance(0.5);
        host->settle();
        EXPECT_FALSE(host->writeShot("search-start" + suffix + ".png").empty());

        // "联赛": accounts and videos; "棋": accounts only; "美食": videos only; nothing
        for (const auto& [keyword, name] : std::vector<std::pair<std::string, std::string>>{
                 {"联赛", "type0"}, {"棋", "type1"}, {"美食", "type2"}, {"不存在的词", "none"}}) {
            start->showSearchResultVCByKeyWord(keyword);
            host->advance(0.5);
            auto results = std::dynamic_pointer_cast<OVSearchResultViewController>(nav->topViewController());
            ASSERT_TRUE(results);
            // Loading is over once the waiting view is hidden and either the result table shows,
            // or the no-result view shows with its recommended keys loaded.
            ASSERT_TRUE(until([&] {
                return results->waitingView()->isHidden()
                    && (!results->resultTableView()->isHidden()
                        || (!results->noResultView()->isHidden() && !results->recommendKeys.empty()));
            }));
            host->advance(1);
            host->settle();
            EXPECT_FALSE(host->writeShot("search-results-" + name + suffix + ".png").empty());
            // Only "联赛" returns accounts, so only its results open the related page, which is
            // waited on until all 18 accounts are listed.
            if (name == "type0") {
                results->resultTableView()->showAllSearchSubsribeAction();
                host->advance(0.5);
                auto related = std::dynamic_pointer_cast<OVSearchWemediaViewController>(nav->topViewController());
                ASSERT_TRUE(related);
                ASSERT_TRUE(until([&] { return related->searchWeMedias.size() == 18u; }));
                host->advance(1);
                host->settle();
                EXPECT_FALSE(host->writeShot("search-related" + suffix + ".png").empty());
                // This first pop leaves the related page. The pop below then leaves the results,
                // back to the start page for the next keyword.
                nav->popViewControllerAnimated(false);
                host->settle();
            }
            nav->popViewControllerAnimated(false);
            host->advance(0.5);
        }
        // Dropping the navigation controller and host lets the next mode show its pages on a fresh
        // screen.
        nav.reset();
        host.reset();
    }
}
