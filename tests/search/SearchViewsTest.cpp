#include "tests/search/SearchTest.h"

#include "app/home/OVSearchEnterView.h"
#include "app/search/OVResultNoView.h"
#include "app/search/OVSearchKeyCell.h"
#include "app/search/OVSearchNoResultCollection.h"
#include "app/search/OVSectionHeadView.h"
#include "app/search/SearchLook.h"
#include "platform/base/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/Image.h"

namespace {

// A head of the start page's size, laid out.
std::shared_ptr<OVSectionHeadView> layHead(const std::function<void(OVSectionHeadView&)>& setUp)
{
    auto head = std::make_shared<OVSectionHeadView>(
        ui::Rect(0, 0, 375, OrvelLayoutSize::sizeForKey("search_search_headHeight")));
    setUp(*head);
    head->layoutIfNeeded();
    return head;
}

} // namespace

// The bar and title sit at the top, the centre or 1.5 points above the foot; the right
// side shows nothing, the image button or the text with its tap area, by type.
TEST_F(SearchTest, SectionHeadPlacesBarTitleAndRightSide)
{
    const double L = key("search_space_leftright");
    const double wb = key("search_headLine_width");
    const double hb = key("search_headLine_height");
    const double B = key("search_headbutton_heightWidth");
    const double H = key("search_search_headHeight");
    const double barTop[] = {0, (H - hb) / 2, H - 1.5 - hb};
    for (unsigned type : {0u, 1u, 2u}) {
        for (unsigned vertical : {0u, 1u, 2u}) {
            SCOPED_TRACE("type " + std::to_string(type) + " placement " + std::to_string(vertical));
            auto head = layHead([&](OVSectionHeadView& h) {
                h.setSectionTitle(std::string("搜索推荐"));
                h.setRightText(std::string("全部"));
                h.setSectionType(type);
                h.setHeadVertical(vertical);
            });
            expectSameRect(head->leftLineView()->frame(), ui::Rect(L, barTop[vertical], wb, hb));
            const ui::Rect title = head->titleLable()->frame();
            EXPECT_NEAR(title.x(), L + wb + L, 1e-6);
            EXPECT_NEAR(title.maxY(), barTop[vertical] + hb, 1e-6);
            EXPECT_EQ(title.width(), 150);
            EXPECT_EQ(head->titleLable()->text(), "搜索推荐");
            EXPECT_EQ(head->rightButton()->isHidden(), type == 0);
            EXPECT_EQ(head->rightLabel()->isHidden(), type != 2);
            const ui::Rect button = head->rightButton()->frame();
            EXPECT_NEAR(button.maxY(), barTop[vertical] + hb, 1e-6);
            if (type == 2) {
                const ui::Rect text = head->rightLabel()->frame();
                EXPECT_NEAR(text.maxX(), 375 - L, 1e-6);
                EXPECT_NEAR(button.maxX(), 375, 1e-6);
                EXPECT_NEAR(button.width(), text.width() + 2 * L, 1e-6);
                EXPECT_GT(text.width(), 0);
            } else {
                EXPECT_NEAR(button.maxX(), 375 - L, 1e-6);
                EXPECT_EQ(button.width(), B);
                EXPECT_EQ(button.height(), B);
            }
        }
    }
}

// The right text and the image name replace each other's part of the button; type 2 with
// no text leaves a button 2·L wide and 0 high; the hairline shows only when asked.
TEST_F(SearchTest, SectionHeadRightSideAndHairline)
{
    const double L = key("search_space_leftright");
    auto head = layHead([](OVSectionHeadView& h) {
        h.setRightImgName(std::string("search_history_clear"));
        h.setSectionType(1);
        h.setHeadVertical(2);
    });
    EXPECT_TRUE(head->rightButton()->imageForState(ui::ControlStateNormal));
    EXPECT_TRUE(head->lineView()->isHidden());

    // a text after the image takes the image away, the image back removes no text
    head->setRightText(std::string("全部"));
    EXPECT_FALSE(head->rightButton()->imageForState(ui::ControlStateNormal));
    head->setRightImgName(std::string("search_history_clear"));
    EXPECT_TRUE(head->rightButton()->imageForState(ui::ControlStateNormal));
    EXPECT_EQ(head->rightLabel()->text(), "全部");

    auto empty = layHead([](OVSectionHeadView& h) {
        h.setRightText(std::string(""));
        h.setSectionType(2);
        h.setHeadVertical(1);
    });
    EXPECT_NEAR(empty->rightButton()->frame().width(), 2 * L, 1e-6);
    EXPECT_EQ(empty->rightButton()->frame().height(), 0);
    EXPECT_EQ(empty->rightLabel()->frame().width(), 0);

    empty->setShowSeparterLine(true);
    empty->layoutIfNeeded();
    EXPECT_FALSE(empty->lineView()->isHidden());
    expectSameRect(empty->lineView()->frame(), ui::Rect(0, empty->bounds().height() - 0.3, 375, 0.3));
    useProfile("1242x2208");
    auto plus = layHead([](OVSectionHeadView&) {});
    EXPECT_EQ(plus->lineView()->frame().height(), 0.5);
}

// The object held is not applied again; an equal text in another object is.
TEST_F(SearchTest, SectionHeadAppliesAnotherObjectOfEqualText)
{
    auto head = layHead([](OVSectionHeadView&) {});
    auto image = std::make_shared<const std::string>("search_history_clear");
    head->setRightImgName(image);
    head->setRightText(std::string("全部")); // the image goes
    head->setRightImgName(image);
    EXPECT_FALSE(head->rightButton()->imageForState(ui::ControlStateNormal));
    head->setRightImgName(std::make_shared<const std::string>(*image));
    EXPECT_TRUE(head->rightButton()->imageForState(ui::ControlStateNormal));

    auto title = std::make_shared<const std::string>("历史搜索");
    head->setSectionTitle(title);
    head->titleLable()->setText("changed elsewhere");
    head->setSectionTitle(title);
    EXPECT_EQ(head->titleLable()->text(), "changed elsewhere");
    head->setSectionTitle(std::string("历史搜索"));
    EXPECT_EQ(head->titleLable()->text(), "历史搜索");
}

// A chip shows its keyword on a rounded outlined button inset from its cell; nothing for
// none or an empty text, and again once given a keyword.
TEST_F(SearchTest, ChipShowsItsKeywordOrNothing)
{
    const double w = 375 * 0.5;
    const double h = key("search_item_Height");
    auto chip = std::make_shared<OVSearchKeyCell>(ui::Rect(0, 0, w, h));
    chip->layoutIfNeeded();
    auto button = chip->keyWordBotton();
    const double across = key("search_item_horicenspace");
    const double down = key("search_item_verticalspace");
    expectSameRect(button->frame(), ui::Rect(across, down, w - 2 * across, h - 2 * down));
    EXPECT_NEAR(button->cornerRadius(), (h - 2 * down) / 2, 1e-9);
    EXPECT_EQ(button->borderWidth(), 0.5);
    for (const std::optional<std::string>& none : {std::optional<std::string>(), std::optional<std::string>("")}) {
        chip->setKeyWord("航拍");
        EXPECT_FALSE(button->isHidden());
        EXPECT_EQ(button->currentTitle(), std::optional<std::string>("航拍"));
        chip->setKeyWord(none);
        EXPECT_TRUE(button->isHidden());
    }

    // the foot's grey strip keeps to the bottom edge whatever its height
    for (double footHeight : {20.0, 60.0}) {
        auto foot = std::make_shared<OVSearchSectionFootView>(ui::Rect(0, 0, 375, footHeight));
        foot->layoutIfNeeded();
        const double strip = key("search_search_footgrayHeight");
        expectSameRect(foot->grayView()->frame(), ui::Rect(0, footHeight - strip, 375, strip));
    }
}

// Keywords of 9 or more UTF-16 units show their first 8 and "..."; a pair is never cut.
TEST_F(SearchTest, LongKeywordsAreShortenedWithoutSplittingAPair)
{
    EXPECT_EQ(SearchLook::shownKeyword("远山的回声"), "远山的回声");
    EXPECT_EQ(SearchLook::shownKeyword("澜屿新闻眼独家报"), "澜屿新闻眼独家报"); // 8 units
    EXPECT_EQ(SearchLook::shownKeyword("澜屿新闻眼独家报道"), "澜屿新闻眼独家报..."); // 9 units
    // seven letters and an emoji are 9 units: the emoji is left out whole
    EXPECT_EQ(SearchLook::shownKeyword("abcdefg\xF0\x9F\x98\x80"), "abcdefg...");
    EXPECT_EQ(SearchLook::shownKeyword("abcdef\xF0\x9F\x98\x80x"), "abcdef\xF0\x9F\x98\x80...");
}

namespace {

// The no-result grid as its host makes it, on screen in a window of its own.
std::shared_ptr<OVSearchNoResultCollection> makeGrid(const std::vector<std::string>& keys)
{
    const double w = SearchLook::screenW();
    auto grid = OVSearchNoResultCollection::make(ui::Rect(0, 0, w, SearchLook::screenH() - 64),
                                                 OVSearchNoResultCollection::keywordLayout());
    grid->setRecommendKeys(keys);
    grid->reloadDataNoResultCollection();
    grid->layoutIfNeeded();
    return grid;
}

std::shared_ptr<OVSearchNoResultHeadView> headOf(OVSearchNoResultCollection& grid)
{
    return std::dynamic_pointer_cast<OVSearchNoResultHeadView>(
        grid.supplementaryViewForElementKind(ui::CollectionElementKindSectionHeader, ui::IndexPath(0, 0)));
}

std::vector<std::string> chipTitles(OVSearchNoResultCollection& grid)
{
    std::vector<std::string> titles;
    for (int i = 0; i < grid.numberOfItemsInSection(0); ++i) {
        auto cell = std::dynamic_pointer_cast<OVSearchKeyCell>(grid.cellForItemAtIndexPath(ui::IndexPath(0, i)));
        titles.push_back(cell ? cell->keyWordBotton()->currentTitle().value_or("") : "?");
    }
    return titles;
}

} // namespace

// Up to six keywords, two a row; the head shows the no-result picture and text, with the
// section head on grey only when there are keywords; the foot always closes the grid.
TEST_F(SearchTest, NoResultGridShowsAtMostSixKeywords)
{
    const std::vector<std::string> words = {"航拍中国", "马拉松", "远山的回声", "VR全景", "美食", "联赛", "北京美食"};
    for (size_t n : {0u, 1u, 6u, 7u}) {
        SCOPED_TRACE(std::to_string(n) + " keywords");
        auto grid = makeGrid(std::vector<std::string>(words.begin(), words.begin() + long(n)));
        const size_t shown = std::min<size_t>(n, 6);
        EXPECT_EQ(grid->numberOfItemsInSection(0), int(shown));
        EXPECT_EQ(chipTitles(*grid), std::vector<std::string>(words.begin(), words.begin() + long(shown)));
        auto head = headOf(*grid);
        ASSERT_TRUE(head);
        EXPECT_EQ(head->headView()->isHidden(), n == 0);
        EXPECT_EQ(head->backgroundColor(), n == 0 ? ui::Color::white() : ui::Color::rgba255(238, 238, 238));
        EXPECT_EQ(head->headView()->titleLable()->text(), "搜索推荐");
        EXPECT_EQ(head->frame().height(), key("search_noresult_headHeight"));
        EXPECT_TRUE(grid->supplementaryViewForElementKind(ui::CollectionElementKindSectionFooter, ui::IndexPath(0, 0)));
        if (shown >= 2) {
            auto a = grid->layoutAttributesForItemAtIndexPath(ui::IndexPath(0, 0));
            auto b = grid->layoutAttributesForItemAtIndexPath(ui::IndexPath(0, 1));
            ASSERT_TRUE(a && b);
            EXPECT_EQ(a->frame.y(), b->frame.y());
            EXPECT_EQ(b->frame.x(), 375 * 0.5);
        }
    }
}

// Keywords arriving after the grid first showed none bring the section head and the grey.
TEST_F(SearchTest, LateKeywordsBringTheSectionHead)
{
    auto grid = makeGrid({});
    ASSERT_TRUE(headOf(*grid));
    EXPECT_TRUE(headOf(*grid)->headView()->isHidden());
    grid->setRecommendKeys({"航拍中国", "马拉松"});
    grid->reloadDataNoResultCollection();
    grid->layoutIfNeeded();
    EXPECT_FALSE(headOf(*grid)->headView()->isHidden());
    EXPECT_EQ(headOf(*grid)->backgroundColor(), ui::Color::rgba255(238, 238, 238));
    EXPECT_EQ(grid->numberOfItemsInSection(0), 2);
}

// A tap searches the chip's own full keyword and logs 117 with its place; two keywords
// that look alike on their chips never search each other's.
TEST_F(SearchTest, NoResultChipSearchesItsOwnKeyword)
{
    setOnline(false);
    const std::vector<std::string> words = {"澜屿新闻眼独家报", "澜屿新闻眼独家报道合集", "澜屿新闻眼独家报道精选",
                                            "马拉松"};
    auto grid = makeGrid(words);
    std::vector<std::string> searched;
    grid->setSelectBlock([&](const std::string& keyword) { searched.push_back(keyword); });
    EXPECT_EQ(chipTitles(*grid),
              (std::vector<std::string>{"澜屿新闻眼独家报", "澜屿新闻眼独家报...", "澜屿新闻眼独家报...", "马拉松"}));
    for (int i : {2, 1, 0, 3}) {
        auto cell = std::dynamic_pointer_cast<OVSearchKeyCell>(grid->cellForItemAtIndexPath(ui::IndexPath(0, i)));
        ASSERT_TRUE(cell);
        cell->keyWordBotton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    }
    EXPECT_EQ(searched, (std::vector<std::string>{words[2], words[1], words[0], words[3]}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(storedActions("search_rec_" + std::to_string(i)), 1u) << i;

    // without a block a tap only logs
    grid->setSelectBlock(nullptr);
    auto cell = std::dynamic_pointer_cast<OVSearchKeyCell>(grid->cellForItemAtIndexPath(ui::IndexPath(0, 0)));
    cell->keyWordBotton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(storedActions("search_rec_0"), 2u);
}

// The no-result row holds the picture and the text, centred in the row.
TEST_F(SearchTest, NoResultRowCentresItsView)
{
    auto row = std::make_shared<OVSearchNoResultCell>();
    row->setFrame(ui::Rect(0, 0, 375, 300));
    row->layoutIfNeeded();
    const double w = key("search_noresult_width");
    const double h = key("search_noresult_hegiht");
    expectSameRect(row->noView->frame(), ui::Rect((375 - w) / 2, (300 - h) / 2, w, h));
    EXPECT_EQ(row->noView->noResultLabel->text(), "没有搜索结果");
    const double side = key("search_noresult_imgWdHg");
    expectSameRect(row->noView->noRearchImgView->frame(), ui::Rect((w - side) / 2, 0, side, side));
}

// The entry bar: a tap on the magnifier, the word or the free field is the bar's own; its
// field is white, or a faint tint in a navigation bar; the word is 14 points on the large
// phone and 13 elsewhere.
TEST_F(SearchTest, EntryBarTakesEveryTapAndTintsInANavigationBar)
{
    for (const char* mode : {"750x1334", "1242x2208"}) {
        useProfile(mode);
        host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current());
        const double w = SearchLook::screenW();
        auto root = std::make_shared<ui::View>(ui::Rect(0, 0, w, 200));
        auto bar = std::make_shared<OVSearchEnterView>(ui::Rect(0, 0, w, 44));
        root->addSubview(bar);
        host->setRootView(root);
        int taps = 0;
        bar->addTarget([&](ui::Control&) { ++taps; }, ui::ControlEventTouchUpInside);
        host->settle();
        const ui::Rect icon = bar->searchIconImgView()->frame();
        const ui::Rect word = bar->titleLabel()->frame();
        EXPECT_EQ(icon.width(), 14);
        EXPECT_NEAR(icon.midY(), 22, 1e-6);
        EXPECT_NEAR(icon.x(), key("Home_Search_left_Offset"), 1e-6);
        EXPECT_NEAR(word.x(), icon.maxX() + key("Home_Search_padding_Offset"), 1e-6);
        const double inset = key("Home_SearchBG_top_Offset");
        expectSameRect(bar->backGroundView()->frame(), ui::Rect(inset, inset, w - 2 * inset, 44 - 2 * inset));
        host->tap(ui::Point(icon.midX(), icon.midY()));
        host->tap(ui::Point(word.midX(), word.midY()));
        host->tap(ui::Point(inset + 3, 22));
        EXPECT_EQ(taps, 3);
        EXPECT_EQ(bar->titleLabel()->text(), "搜索");
        EXPECT_EQ(bar->titleLabel()->font().pointSize(), std::string(mode) == "1242x2208" ? 14 : 13);

        EXPECT_EQ(bar->backGroundView()->backgroundColor(), ui::Color::white());
        bar->setIsNaviEnter(true);
        EXPECT_EQ(bar->backGroundView()->backgroundColor(), ui::Color::rgba255(3, 3, 3, 0.05));
        bar->setIsNaviEnter(false);
        EXPECT_EQ(bar->backGroundView()->backgroundColor(), ui::Color::white());
        EXPECT_EQ(bar->backgroundColor(), ui::Color::rgba255(238, 238, 238));
    }
}
