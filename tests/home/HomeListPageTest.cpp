// A channel's list page fed by hand: the footer by list length, appended rows, the
// loading flags, the new-content button, taps and the prefetch of picture channels.
#include "app/foundation/OVRefreshFooter.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/OVGrayList.h"
#include "platform/ui/Button.h"
#include "tests/home/HomeTest.h"

namespace {

// The pager's side, noted.
struct NotingPager : HomeBaseDelegate {
    std::vector<std::string> asked;
    std::vector<std::shared_ptr<base::Object>> opened;
    void tapActionWithObject(const std::shared_ptr<base::Object>& item) override { opened.push_back(item); }
    void requestDataPullOrNormal(unsigned kind) override { asked.push_back("pull " + std::to_string(kind)); }
    void requestMoreData(const std::string& lastId) override { asked.push_back("more " + lastId); }
};

class HomeListPageTest : public HomeTest {
protected:
    std::shared_ptr<OVChannelViewController> makePage(const std::string& showType)
    {
        useProfile("750x1334");
        host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current());
        auto page = ui::ViewController::make<OVChannelViewController>();
        page->setMenuInfo(channel("21", showType));
        page->setChannelId("21");
        page->setDelegate(pager);
        host->window()->setRootViewController(page);
        host->settle();
        return page;
    }

    static std::shared_ptr<const HomeList> rows(size_t n, size_t from = 1)
    {
        HomeList list;
        for (size_t i = from; i < from + n; ++i)
            list.push_back(item({{"itemId", "r" + std::to_string(i)},
                                 {"infoId", "i" + std::to_string(i)},
                                 {"title", "第" + std::to_string(i) + "条"},
                                 {"showType", "standard"}}));
        return std::make_shared<const HomeList>(std::move(list));
    }

    static std::shared_ptr<base::Object> anAd()
    {
        return OrvelDB::context().create<ADNormalInfo>(ADNormalInfo::kEntityName);
    }

    std::shared_ptr<NotingPager> pager = std::make_shared<NotingPager>();
};

TEST_F(HomeListPageTest, TheFooterPagesOnOnlyAfterMoreThanSevenRows)
{
    auto page = makePage("mix");
    for (size_t n : {0u, 7u, 8u}) {
        SCOPED_TRACE(n);
        page->setBodyList(rows(n));
        auto footer = page->tableView()->footerView;
        ASSERT_TRUE(footer);
        EXPECT_EQ(footer->superview().get(), page->tableView().get());
        EXPECT_EQ(footer->state(), n > 7 ? ui::RefreshState::Idle : ui::RefreshState::NoMoreData);
    }
}

TEST_F(HomeListPageTest, AppendedRowsAreInsertedOnlyWhenTheLastRowChanged)
{
    auto page = makePage("mix");
    page->setBodyList(rows(10));
    EXPECT_EQ(page->lastId(), "r10");
    auto table = page->tableView();
    auto firstCell = table->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(firstCell);

    // more rows after the shown ones: inserted, the shown cells kept
    HomeList longer(*rows(10));
    const auto more = rows(5, 11);
    longer.insert(longer.end(), more->begin(), more->end());
    page->setPullBodyList(std::make_shared<const HomeList>(longer));
    EXPECT_EQ(page->lastId(), "r15");
    EXPECT_EQ(table->numberOfRowsInSection(0), 15);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), firstCell);

    // nothing new at the end (ads and the marker do not count): no row inserted; the ad
    // no slot of the channel places leaves the list
    longer.push_back(anAd());
    longer.push_back(HomeListFlag::shared());
    page->setPullBodyList(std::make_shared<const HomeList>(longer));
    EXPECT_EQ(page->lastId(), "r15");
    EXPECT_EQ(page->bodyList()->size(), 16u);
    EXPECT_EQ(table->numberOfRowsInSection(0), 16);

    page->setBodyList(std::make_shared<const HomeList>(HomeList{anAd(), HomeListFlag::shared()}));
    EXPECT_EQ(page->lastId(), "");
}

TEST_F(HomeListPageTest, ARefreshWhileOneOfItsKindRunsIsDropped)
{
    auto page = makePage("mix");
    page->setBodyList(rows(10));
    page->refreshPullingloadData();
    page->refreshPullingloadData();
    page->refreshMoreloadData(); // a load-more may start beside a pull-down
    page->refreshMoreloadData();
    EXPECT_EQ(pager->asked, (std::vector<std::string>{"pull 1", "more r10"}));
    EXPECT_FALSE(page->isLoadingData);
    EXPECT_TRUE(page->isLoadingMore);
    page->hiddenTableRefreshView(2, 0);
    EXPECT_FALSE(page->isLoadingMore);
    page->refreshMoreloadData();
    EXPECT_EQ(pager->asked.back(), "more r10");
    EXPECT_EQ(pager->asked.size(), 3u);
}

TEST_F(HomeListPageTest, TheNewContentButtonShowsOnlyInMixedChannelsWithRows)
{
    struct Case {
        const char* showType;
        size_t rowCount;
        double alpha;
    };
    for (const Case& c : {Case{"mix", 3, 1}, Case{"mix", 0, 0}, Case{"picture", 3, 0}}) {
        SCOPED_TRACE(std::string(c.showType) + " " + std::to_string(c.rowCount));
        auto page = makePage(c.showType);
        page->setBodyList(rows(c.rowCount));
        page->showIsHaveNewsetInfoView();
        advance(0.3);
        EXPECT_EQ(page->newButton()->alpha(), c.alpha);
        advance(3.3);
        EXPECT_EQ(page->newButton()->alpha(), 0);
    }
}

// A tap opens the item and greys its title; the marker row's body is no item.
TEST_F(HomeListPageTest, TapsOpenItemsAndMarkThemSeen)
{
    auto page = makePage("mix");
    HomeList list(*rows(3));
    list.insert(list.begin() + 1, HomeListFlag::shared());
    page->setBodyList(std::make_shared<const HomeList>(list));
    auto table = page->tableView();
    page->didSelectRowAtIndexPath(*table, {0, 1});
    EXPECT_TRUE(pager->opened.empty());
    page->didSelectRowAtIndexPath(*table, {0, 2});
    ASSERT_EQ(pager->opened.size(), 1u);
    EXPECT_EQ(pager->opened[0], list[2]);
    EXPECT_TRUE(OVGrayList::getGrayWithInfoId("i2", "21"));
    EXPECT_FALSE(OVGrayList::getGrayWithInfoId("i1", "21"));
}

// A picture channel asks for more when the fifth row from the end is about to show.
TEST_F(HomeListPageTest, PictureChannelsAskForMoreFiveRowsBeforeTheEnd)
{
    auto page = makePage("picture");
    page->setBodyList(rows(12));
    auto table = page->tableView();
    auto cell = table->dequeueReusableCell("any", {0, 0});
    for (int row = 0; row < 12; ++row)
        if (row != 7)
            page->willDisplayCell(*table, *cell, {0, row});
    EXPECT_TRUE(pager->asked.empty());
    page->willDisplayCell(*table, *cell, {0, 7});
    EXPECT_EQ(pager->asked, (std::vector<std::string>{"more r12"}));
}

} // namespace
