// The live recommendation list: row heights, the title, the time text, the status tag and
// the time's place, reuse, and the placeholder row.
#include <algorithm>
#include <cmath>

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OVWaitingView.h"
#include "app/foundation/TZLabel.h"
#include "app/live/OVLiveRecomTableView.h"
#include "platform/base/DateFormat.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/live/LiveTest.h"

namespace {

class RecomListTest : public LiveFixedTextTest {
protected:
    std::shared_ptr<OVLiveRecomTableView> makeList()
    {
        auto list = OVLiveRecomTableView::initWithFrame(ui::Rect(0, 0, 375, 600), ui::TableViewStyle::Grouped, {});
        list->recomLiveDelegate = recorder;
        return list;
    }

    // A row filled with the record and laid out at the list's width.
    static std::shared_ptr<OVLiveRecommendCell> row(const std::shared_ptr<OVLiveRecommendInfo>& info,
                                                    std::shared_ptr<OVLiveRecommendCell> cell = nullptr)
    {
        if (!cell)
            cell = std::make_shared<OVLiveRecommendCell>(ui::TableViewCellStyle::Default,
                                                         OVLiveRecomTableView::kCellIdentifier);
        cell->setRecommendInfo(info);
        cell->setFrame(ui::Rect(0, 0, 375, OVLiveRecomTableView::oneLineHeight()));
        cell->layoutIfNeeded();
        return cell;
    }

    // "yyyy-MM-dd HH:mm:ss" of a moment at UTC+8.
    static std::string publisherText(double seconds)
    {
        return base::formatDate(seconds, "yyyy-MM-dd HH:mm:ss", "Asia/Shanghai");
    }

    struct Recorder : OVLiveRecomTableViewDelegate {
        void refreshRecommendLiveInfoForOVLiveRecomTableView(OVLiveRecomTableView&) override { ++refreshes; }
        void liveRecomTableView(OVLiveRecomTableView&, const ui::IndexPath& indexPath) override
        {
            selected.push_back(indexPath.row);
        }
        int refreshes = 0;
        std::vector<int> selected;
    };
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

} // namespace

// Without records the list has one row, the placeholder, one line high; with records one row
// per record, two-line titles taller.
TEST_F(RecomListTest, RowsAndHeights)
{
    auto list = makeList();
    list->reloadData();
    EXPECT_EQ(list->numberOfRowsInSection(0), 1);
    EXPECT_TRUE(list->noRecommendInfo());
    EXPECT_EQ(list->heightForRowAtIndexPath(*list, {0, 0}), OVLiveRecomTableView::oneLineHeight());
    EXPECT_EQ(list->cellForRowAtIndexPath(*list, {0, 0}), list->noRecommendCell());
    EXPECT_EQ(OVLiveRecomTableView::oneLineHeight(), std::ceil(OVLiveRecomTableView::oneLineHeight()));

    struct Case {
        int lines;
        double height;
    } cases[] = {{0, OVLiveRecomTableView::oneLineHeight()},
                 {1, OVLiveRecomTableView::oneLineHeight()},
                 {2, OVLiveRecomTableView::twoLineHeight()},
                 {3, OVLiveRecomTableView::twoLineHeight()}};
    std::vector<std::shared_ptr<OVLiveRecommendInfo>> infos;
    for (const auto& c : cases)
        infos.push_back(recommendation("台", "标题", "", "1", c.lines));
    list->setRecommendLiveInfos(infos);
    list->reloadData();
    EXPECT_EQ(list->numberOfRowsInSection(0), 4);
    EXPECT_FALSE(list->noRecommendInfo());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list->heightForRowAtIndexPath(*list, {0, i}), cases[i].height) << cases[i].lines;
    EXPECT_GT(OVLiveRecomTableView::twoLineHeight(), OVLiveRecomTableView::oneLineHeight());

    // Taps: a record row reports its index, the placeholder asks for a reload.
    list->didSelectRowAtIndexPath(*list, {0, 2});
    EXPECT_EQ(recorder->selected, std::vector<int>{2});
    list->setRecommendLiveInfos({});
    list->reloadData();
    list->didSelectRowAtIndexPath(*list, {0, 0});
    EXPECT_EQ(recorder->refreshes, 1);
}

TEST_F(RecomListTest, TitleJoinsChannelAndTitle)
{
    struct Case {
        const char* name;
        const char* title;
        const char* shown;
    } cases[] = {{"澜屿资讯台", "早间新闻", "澜屿资讯台 | 早间新闻"},
                 {"", "早间新闻", "早间新闻"},
                 {"澜屿资讯台", "", "澜屿资讯台"},
                 {"", "", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(row(recommendation(c.name, c.title, "", "1"))->titleLabel->text(), c.shown) << c.shown;
}

// "今天" is the publisher's day (UTC+8) on the server-corrected clock; the hour and minute are
// those written in the text. A slash-form text never counts as today.
TEST_F(RecomListTest, TimeTexts)
{
    clock->setTimeZone("Asia/Shanghai");
    const double now = clock->now();
    const std::string today = publisherText(now).substr(0, 10);
    const std::string yesterday = publisherText(now - 86400).substr(0, 10);
    EXPECT_EQ(OVLiveRecommendCell::getShowTime(today + " 20:05:00"), "今天 20:05");
    EXPECT_EQ(OVLiveRecommendCell::getShowTime(yesterday + " 08:30:00"),
              yesterday.substr(5, 2) + "月" + yesterday.substr(8, 2) + "日 08:30");
    std::string slash = today;
    std::replace(slash.begin(), slash.end(), '-', '/');
    EXPECT_EQ(OVLiveRecommendCell::getShowTime(slash + " 20:05:00"),
              today.substr(5, 2) + "月" + today.substr(8, 2) + "日 20:05");
    EXPECT_EQ(OVLiveRecommendCell::getShowTime(std::nullopt), std::nullopt);
    EXPECT_EQ(OVLiveRecommendCell::getShowTime(today + " 20:05"), std::nullopt); // not a date: no time
    EXPECT_EQ(OVLiveRecommendCell::getShowTime(std::string("明天晚上")), std::nullopt);

    // A device on UTC at 23:30: the publisher is already in the next day.
    clock->setTimeZone("UTC");
    clock->setNow(base::dateFromComponents(2024, 3, 5, 23, 30, 0, "UTC"));
    EXPECT_EQ(OVLiveRecommendCell::getShowTime(std::string("2024-03-06 09:15:00")), "今天 09:15");
    EXPECT_EQ(OVLiveRecommendCell::getShowTime(std::string("2024-03-05 22:00:00")), "03月05日 22:00");
    // with the server an hour behind, the publisher's day is the device's again
    base::Settings::standard().setDouble("timeDifference", 3600);
    EXPECT_EQ(OVLiveRecommendCell::getShowTime(std::string("2024-03-06 09:15:00")), "今天 09:15");
    base::Settings::standard().setDouble("timeDifference", 8 * 3600);
    EXPECT_EQ(OVLiveRecommendCell::getShowTime(std::string("2024-03-05 22:00:00")), "今天 22:00");

    // An empty date hides the time and leaves the tag alone.
    auto cell = row(recommendation("台", "节目", "", "1"));
    EXPECT_TRUE(cell->timeLabel->isHidden());
    EXPECT_EQ(cell->timeLabel->text(), "");
    EXPECT_FALSE(cell->statusLabel->isHidden());
    auto unreadable = row(recommendation("台", "节目", "2024-03-06 9点", "1"));
    EXPECT_TRUE(unreadable->timeLabel->isHidden());
}

// The status tag: its text and colours by status; without a tag the time moves to the
// picture's left edge (s(30) from it, beside a sliver of a tag).
TEST_F(RecomListTest, StatusTagAndThePlaceOfTheTime)
{
    struct Case {
        const char* status;
        bool shown;
        const char* text;
        ui::Color color;
        ui::Color background;
    } cases[] = {
        {"0", true, "预告", ui::Color::rgba255(38, 38, 38), ui::Color::rgba255(226, 226, 226)},
        {"1", true, "直播中", ui::Color::rgba255(255, 255, 255), ui::Color::rgba255(245, 67, 67)},
        {"2", true, "回顾", ui::Color::rgba255(153, 153, 153), ui::Color::rgba255(226, 226, 226)},
        {"3", false, "", {}, {}},
        {"", false, "", {}, {}},
    };
    const double s30 = GeneralUtils::autoSaleUIWithValue(30, 0, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        auto cell = row(recommendation("台", "节目", "2024-03-01 10:00:00", c.status));
        const ui::Rect pic = cell->imgView->frame();
        const ui::Rect tag = cell->statusLabel->frame();
        const ui::Rect time = cell->timeLabel->frame();
        EXPECT_EQ(cell->statusLabel->isHidden(), !c.shown);
        EXPECT_EQ(cell->statusLabel->text(), c.text);
        if (c.shown) {
            EXPECT_EQ(cell->statusLabel->textColor(), c.color);
            EXPECT_EQ(cell->statusLabel->backgroundColor(), c.background);
            EXPECT_NEAR(tag.width(), key("LiveTag_width"), 0.01);
            EXPECT_NEAR(time.x(), pic.x() + key("LiveTag_width") + s30, 0.01);
        } else {
            EXPECT_NEAR(time.x(), pic.x() + 0.1 + s30, 0.01);
        }
        // tag and time on one centre line in the band under the picture
        EXPECT_NEAR(tag.y() + tag.height() / 2, pic.maxY() + key("LiveRecommendCell_picBottomSpace") / 2, 0.01);
        EXPECT_NEAR(time.y() + time.height() / 2, tag.y() + tag.height() / 2, 0.01);
    }
}

// A row reused from a record without a status shows the full tag with the time beside it
// once given a record with one; the record it already shows changes nothing.
TEST_F(RecomListTest, ReusedRow)
{
    auto plain = recommendation("台", "节目", "2024-03-01 10:00:00", "");
    auto cell = row(plain);
    EXPECT_TRUE(cell->statusLabel->isHidden());
    row(recommendation("台", "预告节目", "2024-03-01 10:00:00", "0"), cell);
    EXPECT_FALSE(cell->statusLabel->isHidden());
    EXPECT_EQ(cell->statusLabel->text(), "预告");
    EXPECT_NEAR(cell->statusLabel->frame().width(), key("LiveTag_width"), 0.01);
    EXPECT_NEAR(cell->timeLabel->frame().x(),
                cell->imgView->frame().x() + key("LiveTag_width") + GeneralUtils::autoSaleUIWithValue(30, 0, false),
                0.01);

    auto same = cell->recommendInfo();
    cell->titleLabel->setText("by hand");
    cell->setRecommendInfo(same);
    EXPECT_EQ(cell->titleLabel->text(), "by hand");
}

// The placeholder keeps the state set last; its retry reaches the owner only while the list
// has no records.
TEST_F(RecomListTest, Placeholder)
{
    auto list = makeList();
    auto placeholder = list->noRecommendCell();
    EXPECT_EQ(placeholder->requestState(), 0u);
    EXPECT_FALSE(placeholder->loadFailView->isHidden()); // at creation: the load-failed look
    EXPECT_TRUE(placeholder->watiView->isHidden());
    EXPECT_EQ(placeholder->loadFailView->tag(), 1002);

    list->showNoRecommendCellWaitingView();
    EXPECT_FALSE(placeholder->watiView->isHidden());
    EXPECT_TRUE(placeholder->loadFailView->isHidden());
    list->showNoRecommendCellFailRetryView();
    EXPECT_EQ(placeholder->loadFailView->titleLabel->text(), "加载数据失败，请点击屏幕重试");
    EXPECT_FALSE(placeholder->loadFailView->isHidden());
    EXPECT_TRUE(placeholder->watiView->isHidden());

    list->reloadData();
    list->freshCurrentRequestByOVLoadDataFailView(*placeholder->loadFailView);
    EXPECT_EQ(recorder->refreshes, 1);

    // With records shown, the no-network state changes nothing visible and a retry is ignored;
    // when the list is empty again the placeholder shows that state.
    list->setRecommendLiveInfos({recommendation("台", "节目", "", "1")});
    list->reloadData();
    list->showNoRecommendCellFailDefaultView();
    list->freshCurrentRequestByOVLoadDataFailView(*placeholder->loadFailView);
    EXPECT_EQ(recorder->refreshes, 1);
    EXPECT_NE(list->cellForRowAtIndexPath(*list, {0, 0}), placeholder);
    list->setRecommendLiveInfos({});
    list->reloadData();
    EXPECT_EQ(list->cellForRowAtIndexPath(*list, {0, 0}), placeholder);
    EXPECT_EQ(placeholder->loadFailView->titleLabel->text(), "无网络连接，请点击屏幕重试");

    // the list has no pull-down refresh
    EXPECT_EQ(list->backgroundColor(), ui::Color::rgba255(238, 238, 238));
}
