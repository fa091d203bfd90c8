// The topic list and its header and section views: the header's height for a description,
// the "导读" tag beside the text, titled and untitled sections, rows by kind with their
// heights, the mark and the rows its moves reload, and the ads' exposure.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/model/ADCount.h"
#include "app/model/ADNormalInfo.h"
#include "app/cells/OrvelNormalCell.h"
#include "app/playing/OVTopicTableHeadView.h"
#include "app/playing/OVTopicTableSectionView.h"
#include "app/playing/OVTopicTableView.h"
#include "platform/ui/Label.h"
#include "tests/playing/PlayingTest.h"

namespace {

// A topic list that writes down which rows it configures.
class RecordingTopicTable : public OVTopicTableView {
public:
    using OVTopicTableView::OVTopicTableView;
    // Records each row path before handing it to the base list's own cell setup, so tests can see
    // which rows a reload or a move of the mark actually reconfigured.
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override
    {
        configured.push_back(path);
        return OVTopicTableView::cellForRowAtIndexPath(table, path);
    }
    // Paths in the order the rows were configured; tests clear it just before the action they want
    // to observe.
    std::vector<ui::IndexPath> configured;
};

class TopicTableTest : public PlayingTest {
protected:
    // The list is as wide as the current profile's screen, and it serves as its own data source
    // and delegate, so the table's row requests reach the recording override above.
    std::shared_ptr<RecordingTopicTable> makeTable(double height = 2000)
    {
        auto table =
            std::make_shared<RecordingTopicTable>(ui::Rect(0, 0, screenWidth(), height), ui::TableViewStyle::Plain);
        table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(table));
        table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(table));
        return table;
    }

    // Each video's guid is the title followed by its index, for example "一0", "一1" and "一2", so
    // sections with different titles never share a guid.
    static std::shared_ptr<OVTopicSection> section(const std::string& title, size_t videos)
    {
        auto s = std::make_shared<OVTopicSection>();
        s->subTitle = title;
        for (size_t i = 0; i < videos; ++i)
            s->detailList.push_back(video({{"guid", title + std::to_string(i)}, {"title", "视频"}}));
        return s;
    }

    // The ad id is "ad-" plus the show type, which is the id the exposure test later looks up as
    // "ad-img"; lines defaults to 0.
    static std::shared_ptr<ADNormalInfo> ad(const std::string& showType, int lines = 0)
    {
        auto info = OrvelDB::context().create<ADNormalInfo>(ADNormalInfo::kEntityName);
        info->setAdId("ad-" + showType);
        info->setShowType(showType);
        info->lines = lines;
        return info;
    }
};

TEST_F(TopicTableTest, TheHeaderIsAsHighAsItsTextAndShowsTheTagBesideIt)
{
    struct Case {
        const char* profile;
        std::string desc;
        // The text's font size in points, used to derive the expected header height.
        double font; // 0: no height at all
    };
    const std::vector<Case> cases = {
        {"750x1334", " ", 13},
        {"1242x2208", " ", 15},
        {"750x1334", "", 0},
        {"1242x2208", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " [" + c.desc + "]");
        useProfile(c.profile);
        const double v = key("player_topic_headvertical"), b = key("player_topic_bottomspace");
        // A non-empty text adds one padding above and one below, the bottom space, and one line of
        // 1.2 times the font size, rounded up. Font 13 gives ceil(15.6) = 16, and font 15 gives
        // ceil(18) = 18. A single space counts as text; only "" gives 0.
        const double expected = c.font == 0 ? 0 : 2 * v + b + std::ceil(1.2 * c.font);
        EXPECT_NEAR(OVTopicTableHeadView::getTopicHeadHeightWithDesc(c.desc), expected, 1e-9);

        OVTopicTableHeadView head;
        EXPECT_EQ(head.descLabel->font().pointSize(), OVTopicTableHeadView::descFontSize());
        // The "导读" tag is 12 points on the 1242x2208 profile and 11 points on the 750x1334 one.
        EXPECT_EQ(head.themeLabel->font().pointSize(), std::string(c.profile) == "1242x2208" ? 12 : 11);
        head.setDescString(c.desc);
        layOut(head, OVTopicTableHeadView::getTopicHeadHeightWithDesc(c.desc));
        if (c.font == 0) {
            // nothing laid out for an empty text
            EXPECT_EQ(head.descLabel->text(), "");
            continue;
        }
        EXPECT_EQ(head.descLabel->text(), c.desc);
        EXPECT_EQ(head.themeLabel->text(), "导读");
        const ui::Rect tag = head.themeLabel->frame(), text = head.descLabel->frame(), band = head.bgView->frame();
        EXPECT_NEAR(tag.x(), key("player_topic_headleft"), 1e-6);
        EXPECT_NEAR(tag.width(), key("player_topic_daoduwidth"), 1e-6);
        EXPECT_NEAR(text.x(), tag.maxX() + key("player_topic_headspace"), 1e-6);
        EXPECT_NEAR(text.maxX(), screenWidth() - key("player_topic_headright"), 1e-6);
        EXPECT_NEAR(text.y(), v, 1e-6);
        // The tag sits slightly lower than the text: 0.3 below it at font 15 and 0.5 below it at
        // font 13.
        EXPECT_NEAR(tag.y(), v + (c.font == 15 ? 0.3 : 0.5), 1e-6);
        // The band stops the bottom space short of the header's bottom, and the text stops one
        // padding short of the band's bottom. That gives the text one padding above and below it
        // inside the band.
        EXPECT_NEAR(band.maxY(), head.frame().height() - b, 1e-6);
        EXPECT_NEAR(text.maxY(), band.maxY() - v, 1e-6);
        // an empty text afterwards leaves what is shown
        head.setDescString("");
        EXPECT_EQ(head.descLabel->text(), c.desc);
    }
}

TEST_F(TopicTableTest, ASectionWithoutATitleHasNoHeaderAndTakesNoSpace)
{
    auto table = makeTable();
    // An empty topic list has no sections.
    EXPECT_EQ(table->numberOfSectionsInTableView(*table), 0);
    table->topicListArray = {section("现场", 2), section("", 1), section("解读", 1)};
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_EQ(table->numberOfSectionsInTableView(*table), 3);
    const std::vector<std::string> titles = {"现场", "", "解读"};
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        auto header = std::dynamic_pointer_cast<OVTopicTableSectionView>(table->viewForHeaderInSection(*table, s));
        const bool titled = !titles[size_t(s)].empty();
        EXPECT_EQ(static_cast<bool>(header), titled);
        // A titled section's header takes the section height key; an untitled one gets no view and
        // a header height of 0.
        EXPECT_EQ(table->rectForHeaderInSection(s).height(), titled ? key("player_topic_sechg") : 0);
        if (header) {
            EXPECT_EQ(header->titleLabel->text(), titles[size_t(s)]);
            layOut(*header, key("player_topic_sechg"));
            EXPECT_NEAR(header->titleLabel->frame().maxX(), screenWidth() - key("player_topic_sectionspace"), 1e-6);
            EXPECT_NEAR(header->iconView->frame().x(), key("player_topic_sectionspace"), 1e-6);
        }
    }
    // the second section's rows follow the first's with no header between
    EXPECT_NEAR(table->rectForRowAtIndexPath({1, 0}).y(), table->rectForRowAtIndexPath({0, 1}).maxY(), 1e-6);
}

TEST_F(TopicTableTest, RowsTakeTheirKindsCellAndHeight)
{
    struct Case {
        const char* profile;
        std::shared_ptr<base::Object> row;
        const char* identifier;
        const char* heightKey; // nullptr: the large ad height below
        double largeHeight;
    };
    auto twoLines = video({{"guid", "a"}});
    twoLines->setLines(2);
    auto threeLines = video({{"guid", "b"}});
    threeLines->setLines(3);
    // Videos and small ads choose their height by line count: 2 lines use NormalCell_height and 3
    // lines use the _more height. Both large show types share one cell, whose height is fixed per
    // profile: 117, 127 or 103.
    const std::vector<Case> cases = {
        {"750x1334", twoLines, "topic_video_cell", "NormalCell_height", 0},
        {"750x1334", threeLines, "topic_video_cell", "NormalCell_height_more", 0},
        {"750x1334", ad("large"), "topic_ad_large_cell", nullptr, 117},
        {"1242x2208", ad("large"), "topic_ad_large_cell", nullptr, 127},
        {"640x1136", ad("large"), "topic_ad_large_cell", nullptr, 103},
        {"750x1334", ad("videolarge"), "topic_ad_large_cell", nullptr, 117},
        {"640x1136", ad("videolarge"), "topic_ad_large_cell", nullptr, 103},
        {"1242x2208", ad("videolarge"), "topic_ad_large_cell", nullptr, 127},
        {"750x1334", ad("app", 2), "topic_ad_cell", "NormalCell_height", 0},
        {"750x1334", ad("img", 3), "topic_ad_cell", "NormalCell_height_more", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " " + c.identifier);
        useProfile(c.profile);
        auto table = makeTable();
        auto only = std::make_shared<OVTopicSection>();
        only->detailList = {c.row};
        table->topicListArray = {only};
        table->reloadData();
        auto cell = table->cellForRowAtIndexPath(*table, {0, 0});
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), c.identifier);
        const double expected = c.heightKey ? key(c.heightKey) : c.largeHeight;
        EXPECT_EQ(table->heightForRowAtIndexPath(*table, {0, 0}), expected);
        // cellHg holds the height the list last computed for a row, so it must match the
        // delegate's answer.
        EXPECT_EQ(table->cellHg, expected);
    }
}

// The mark moves by reloading the two rows it leaves and reaches, the whole list when the
// row it leaves has gone, and nothing when it stays.
TEST_F(TopicTableTest, MovingTheMarkReloadsTheRowsItLeavesAndReaches)
{
    auto table = makeTable();
    table->topicListArray = {section("一", 3), section("二", 3)};
    table->reloadData();
    table->layoutIfNeeded();
    auto titleRed = [&](ui::IndexPath path) {
        // The base table's visible-cell lookup is used here, so checking the mark neither builds a
        // cell nor adds an entry to configured.
        auto cell = std::dynamic_pointer_cast<OrvelNormalCell>(table->ui::TableView::cellForRowAtIndexPath(path));
        return cell && cell->isFocus();
    };
    // Right after loading, the first row of the first section carries the mark.
    EXPECT_TRUE(titleRed({0, 0}));

    table->configured.clear();
    table->setFocusIndexPath({1, 2});
    table->layoutIfNeeded();
    // Only the row the mark left and the row it reached are reconfigured, in that order.
    EXPECT_EQ(table->configured, (std::vector<ui::IndexPath>{{0, 0}, {1, 2}}));
    // lastFocusIndexPath keeps the row the mark left.
    EXPECT_EQ(table->lastFocusIndexPath, ui::IndexPath(0, 0));
    EXPECT_FALSE(titleRed({0, 0}));
    EXPECT_TRUE(titleRed({1, 2}));

    table->configured.clear();
    table->setFocusIndexPath({1, 2});
    table->layoutIfNeeded();
    // Setting the mark to the row it already holds reconfigures nothing.
    EXPECT_TRUE(table->configured.empty());

    // the marked row's section lost rows: the whole list is reloaded
    table->topicListArray[1]->detailList.resize(1);
    table->configured.clear();
    table->setFocusIndexPath({0, 1});
    table->layoutIfNeeded();
    // After the resize, section 0 has 3 rows and section 1 has 1, so the full reload configures
    // all 4.
    EXPECT_EQ(table->configured.size(), 4u);
    EXPECT_TRUE(titleRed({0, 1}));
}

// An ad row shown three times sends its exposure once and counts every showing.
TEST_F(TopicTableTest, AnAdRowCountsEveryShowingAndSendsItsExposureOnce)
{
    auto table = makeTable();
    auto first = section("一", 2);
    auto banner = ad("img", 1);
    // The ad goes in at row 1, between the section's two videos.
    first->detailList.insert(first->detailList.begin() + 1, banner);
    table->topicListArray = {first};
    table->reloadData();
    table->layoutIfNeeded();
    // Three direct requests for the ad row add to whatever layout already configured, so the count
    // is checked as at least 3.
    for (int i = 0; i < 3; ++i)
        table->cellForRowAtIndexPath(*table, {0, 1});
    const auto shown = std::count(table->configured.begin(), table->configured.end(), ui::IndexPath(0, 1));
    EXPECT_GE(shown, 3);
    // The exposure flag is set on the ad itself after it has been shown.
    EXPECT_TRUE(banner->isSended);
    auto counter = ADCount::getAdCountWithId("ad-img", ADCount::kInfo);
    ASSERT_TRUE(counter);
    // The show count must equal every configuration of the row, including those done by layout,
    // while the exposure above is sent only once.
    EXPECT_EQ(counter->showNum(), shown);
}

} // namespace
