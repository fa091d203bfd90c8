// A channel's list page fed by hand: the footer by list length, appended rows, the
// loading flags, the new-content button, taps and the prefetch of picture channels.
#include "app/foundation/OVRefreshFooter.h"
#include "app/model/ADNormalInfo.h"
#include "app/foundation/OVDisplayer.h"
#include "app/model/OVADConfigInfo.h"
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

// A tap opens the item and greys its title; the marker row's body hands the marker on
// (it opens nothing) and its row is drawn again.
TEST_F(HomeListPageTest, TapsOpenItemsAndMarkThemSeen)
{
    auto page = makePage("mix");
    HomeList list(*rows(3));
    list.insert(list.begin() + 1, HomeListFlag::shared());
    page->setBodyList(std::make_shared<const HomeList>(list));
    auto table = page->tableView();
    host->settle();
    auto markerCell = table->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(markerCell);
    page->didSelectRowAtIndexPath(*table, {0, 1});
    ASSERT_EQ(pager->opened.size(), 1u);
    EXPECT_TRUE(HomeListFlag::isFlag(pager->opened[0].get()));
    host->settle();
    EXPECT_NE(table->cellForRowAtIndexPath({0, 1}), nullptr);
    EXPECT_FALSE(OVGrayList::getGrayWithInfoId("", "21"));
    page->didSelectRowAtIndexPath(*table, {0, 2});
    ASSERT_EQ(pager->opened.size(), 2u);
    EXPECT_EQ(pager->opened[1], list[2]);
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

// Feed ads handed in by the pager, placed by the channel's configured slots.
class HomeListAdsTest : public HomeListPageTest {
protected:
    void TearDown() override
    {
        OVADConfigInfo::shareInstance()->saveADInfo(base::Value::object());
        HomeListPageTest::TearDown();
    }

    // Body slots of channel "21" at the given 1-based rows, ad ids "s<row>".
    static void bodySlots(const std::vector<int>& rowsAt)
    {
        base::Value slots = base::Value::array();
        for (int at : rowsAt)
            slots.push_back(
                base::Value{{"channelId", "21"}, {"pos", "1"}, {"index", std::to_string(at)}, {"adId", slotId(at)}});
        OVADConfigInfo::shareInstance()->saveADInfo(base::Value{{"textbar", slots}});
    }
    static std::string slotId(int at) { return "s" + std::to_string(at); }

    static std::shared_ptr<ADNormalInfo> ad(const std::string& id, int position = 0)
    {
        auto made = OrvelDB::context().create<ADNormalInfo>(ADNormalInfo::kEntityName);
        made->setAdId(id);
        made->setPosition(position);
        return made;
    }

    // Where the ads stand in the page's rows.
    static std::vector<size_t> adRows(const HomeBaseViewController& page)
    {
        std::vector<size_t> at;
        const auto& list = *page.bodyList();
        for (size_t i = 0; i < list.size(); ++i)
            if (std::dynamic_pointer_cast<ADNormalInfo>(list[i]))
                at.push_back(i);
        return at;
    }
};

TEST_F(HomeListAdsTest, BodyAdsStandAtTheirSlotsCountedAroundTheMarker)
{
    struct Case {
        int marker; // the marker's index among the rows, -1 for none
        std::vector<int> slots;
        std::vector<size_t> expected;
    };
    // a slot on the marker's own row (the third) puts its ad before the marker
    for (const Case& c : {Case{-1, {3, 6}, {2, 5}}, Case{3, {3, 6}, {2, 6}}, Case{2, {3}, {2}}, Case{1, {3}, {3}},
                          Case{-1, {11}, {10}}, Case{-1, {12}, {}}, Case{-1, {0, 3}, {2}}}) {
        SCOPED_TRACE(testing::PrintToString(c.slots) + " marker " + std::to_string(c.marker));
        bodySlots(c.slots);
        auto page = makePage("mix");
        HomeList list(*rows(10));
        if (c.marker >= 0)
            list.insert(list.begin() + c.marker, HomeListFlag::shared());
        page->setBodyList(std::make_shared<const HomeList>(list));
        for (int at : c.slots)
            page->setAdvertListDicWithPostion(slotId(at), ad(slotId(at)));
        EXPECT_EQ(adRows(*page), c.expected);
        EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), int(page->bodyList()->size()));
        // placing again moves the ads, never doubles them
        page->insertBodyAd();
        EXPECT_EQ(adRows(*page), c.expected);
    }
}

TEST_F(HomeListAdsTest, ASlotWithoutAnAdShowsNoneAndAppendedRowsKeepTheAds)
{
    bodySlots({3, 6});
    auto page = makePage("picture");
    page->setBodyList(rows(10));
    page->setAdvertListDicWithPostion("s3", ad("s3"));
    page->setAdvertListDicWithPostion("s6", ad("s6"));
    page->setAdvertListDicWithPostion("s3", nullptr);
    EXPECT_EQ(adRows(*page), (std::vector<size_t>{5}));
    // more rows from the pager (without ads): the ads are placed again
    HomeList longer(*rows(10));
    const auto more = rows(5, 11);
    longer.insert(longer.end(), more->begin(), more->end());
    page->setPullBodyList(std::make_shared<const HomeList>(longer));
    EXPECT_EQ(adRows(*page), (std::vector<size_t>{5}));
    EXPECT_EQ(page->bodyList()->size(), 16u);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 16);
}

TEST_F(HomeListAdsTest, HeaderAdsJoinTheCarouselAtTheirPosition)
{
    struct Case {
        int position;
        size_t expected;
    };
    for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{0, 3}, Case{9, 3}, Case{-1, 3}}) {
        SCOPED_TRACE(c.position);
        auto page = makePage("picture");
        page->setHeaderList(*rows(3));
        auto shown = ad("h", c.position);
        page->setFocusAdvertList({shown});
        ASSERT_EQ(page->headerList().size(), 4u);
        EXPECT_EQ(page->headerList()[c.expected], shown);
        // a new header list keeps the ad; the pager's next ad takes the old one's place
        page->setHeaderList(*rows(3));
        EXPECT_EQ(page->headerList()[c.expected], shown);
        auto next = ad("h2", c.position);
        page->setFocusAdvertList({next});
        EXPECT_EQ(page->headerList().size(), 4u);
        EXPECT_EQ(page->headerList()[c.expected], next);
        page->setFocusAdvertList({});
        EXPECT_EQ(page->headerList().size(), 3u);
    }
    // a mixed channel has no carousel
    auto mixed = makePage("mix");
    mixed->setFocusAdvertList({ad("h")});
    EXPECT_TRUE(mixed->headerList().empty());
}

// A page reused for another channel shows none of the last channel's ads.
TEST_F(HomeListAdsTest, AReusedPageForgetsTheLastChannelsAds)
{
    bodySlots({3});
    auto page = makePage("picture");
    page->setBodyList(rows(10));
    page->setHeaderList(*rows(2));
    page->setAdvertListDicWithPostion("s3", ad("s3"));
    page->setFocusAdvertList({ad("h", 1)});
    page->setMenuInfo(channel("22", "picture"));
    page->setChannelId("22");
    page->setBodyList(rows(10));
    page->setHeaderList(*rows(2));
    EXPECT_TRUE(adRows(*page).empty());
    EXPECT_EQ(page->headerList().size(), 2u);
}

// The carousel reports an ad it shows while it is on screen: its exposure once per list
// handed over, its page view every time.
TEST_F(HomeListAdsTest, CarouselAdExposuresOncePerListAndPageViewsEveryTime)
{
    useProfile("1242x2208");
    host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current());
    auto page = ui::ViewController::make<OVChannelViewController>();
    page->setMenuInfo(channel("21", "picture"));
    page->setChannelId("21");
    page->setDelegate(pager);
    host->window()->setRootViewController(page);
    host->settle();
    page->setBodyList(rows(20));
    page->setHeaderList(*rows(2));
    auto shown = ad("h", 1);
    shown->setImpression(server->baseUrl() + "/ad/ping?ev=imp&ad=h");
    shown->setAdpvurl(server->baseUrl() + "/ad/ping?ev=pv&ad=h");
    auto pings = [&](const std::string& kind) {
        size_t n = 0;
        for (const auto& r : server->requests(sandbox::Role::Ad, "ping"))
            n += r.param("ev") == kind;
        return n;
    };
    auto table = page->tableView();
    // scrolled past the carousel on this screen: the page it shows on arrival reports nothing
    table->setContentOffset(ui::Point(0, 250));
    page->setFocusAdvertList({shown});
    auto carousel = page->displayer();
    page->displayerDidDisplayImageWithIndex(*carousel, 0);
    table->setContentOffset(ui::Point(0, 200));
    page->displayerDidDisplayImageWithIndex(*carousel, 0);
    page->displayerDidDisplayImageWithIndex(*carousel, 0);
    // the pings travel apart: wait for both kinds before counting
    ASSERT_TRUE(waitFor([&] { return pings("pv") == 2 && pings("imp") >= 1; }));
    EXPECT_EQ(pings("imp"), 1u);
    // the pager hands the ad again: the carousel shows it at once and its exposure goes again
    page->setFocusAdvertList({shown});
    ASSERT_TRUE(waitFor([&] { return pings("pv") == 3 && pings("imp") == 2; }));
    // a header item of an outside ad service reports its addresses every time it shows
    auto outside = rows(1)->front();
    auto info = std::static_pointer_cast<OVHomeInfo>(outside);
    info->setMeb_clickType("gout");
    info->setMeb_impressions(server->baseUrl() + "/ad/ping?ev=out1|||" + server->baseUrl() + "/ad/ping?ev=out2");
    page->setFocusAdvertList({});
    table->setContentOffset(ui::Point(0, 900));
    page->setHeaderList({outside});
    page->displayerDidDisplayImageWithIndex(*page->displayer(), 0);
    EXPECT_TRUE(waitFor([&] { return pings("out1") == 2 && pings("out2") == 2; }));
    EXPECT_EQ(pings("imp"), 2u);
}

} // namespace
