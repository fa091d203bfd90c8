// The pager's feed ads against the sandbox's ad server: each slot's list fetched when its
// cache has expired, else rotated one ad further at each refresh; placeholders asked of
// the "more" address; empty replies; no ads during store review.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/model/ADNormalInfo.h"
#include "app/model/OVADConfigInfo.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/base/Json.h"
#include "platform/base/Strings.h"
#include "platform/net/Task.h"
#include "tests/home/HomeTest.h"

namespace {

class HomeAdSupplyTest : public HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        // the sandbox's own ad configuration, as start-up fetches it
        std::ifstream file(testsupport::sourceDir() + "/sandbox/content/ad_config.json");
        std::stringstream text;
        text << file.rdbuf();
        auto config = base::parseJson(base::replaceAll(text.str(), "{{base}}", server->baseUrl()));
        ASSERT_TRUE(config && config->contains("infoAD"));
        OVADConfigInfo::shareInstance()->saveADInfo((*config)["infoAD"]);
    }

    void TearDown() override
    {
        OVADConfigInfo::shareInstance()->saveADInfo(base::Value::object());
        HomeTest::TearDown();
    }

    // Runs the main loop until the pager's ad requests have been answered.
    bool waitForAds()
    {
        return waitFor([&] {
            for (const auto& task : ViewControllerBase::operationArray(*home))
                if (task->state() != net::Task::State::Completed)
                    return false;
            return true;
        });
    }

    // A pull-down of the page on screen, its list and its ads answered.
    void pullDown()
    {
        page()->refreshPullingloadData();
        ASSERT_TRUE(waitForList());
        ASSERT_TRUE(waitForAds());
        host->settle();
    }

    std::vector<std::string> adListRequests()
    {
        std::vector<std::string> ids;
        for (const auto& r : server->requests(sandbox::Role::Ad, "adlist"))
            ids.push_back(r.param("adids"));
        return ids;
    }

    // The ad id at a row of the page on screen ("" when the row holds no ad).
    std::string adAt(size_t row)
    {
        const auto& rows = *page()->bodyList();
        auto ad = row < rows.size() ? std::dynamic_pointer_cast<ADNormalInfo>(rows[row]) : nullptr;
        return ad ? ad->adId() : "";
    }

    // The carousel's ad, at its place (the one-based position of the ad).
    std::shared_ptr<ADNormalInfo> headerAd()
    {
        const auto& items = page()->headerList();
        for (size_t i = 0; i < items.size(); ++i)
            if (auto found = std::dynamic_pointer_cast<ADNormalInfo>(items[i]))
                return int64_t(i) == std::min<int64_t>(found->position(), int64_t(items.size())) - 1 ? found : nullptr;
        return nullptr;
    }

    static std::shared_ptr<ADNormalInfo> ad(const std::string& id, bool placeholder = false)
    {
        auto made = OrvelDB::context().create<ADNormalInfo>(ADNormalInfo::kEntityName);
        made->setAdId(id);
        made->setPosition(1);
        made->setNeedMoreAd(placeholder);
        return made;
    }
};

// Channel "21": a header slot with one ad and a body slot at row 6 with three.
TEST_F(HomeAdSupplyTest, SlotsAreFetchedOnceThenRotatedUntilTheirCacheExpires)
{
    showHome();
    ASSERT_TRUE(waitForList());
    ASSERT_TRUE(waitForAds());
    server->clearRequests();
    home->switchToIndex(1, false);
    ASSERT_TRUE(waitForList());
    ASSERT_TRUE(waitForAds());
    host->settle();
    ASSERT_EQ(page()->channelId(), "21");
    auto requested = adListRequests();
    std::sort(requested.begin(), requested.end());
    EXPECT_EQ(requested, (std::vector<std::string>{"30001", "30013"}));
    EXPECT_EQ(adAt(5), "a13001");
    auto header = headerAd();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->adId(), "a01001");

    // refreshes within the cache time: the next ad each time, wrapping; the header's
    // single ad every time; nothing asked of the ad server
    server->clearRequests();
    for (const char* expected : {"a13002", "a13003", "a13001"}) {
        pullDown();
        EXPECT_EQ(adAt(5), expected);
        EXPECT_EQ(headerAd(), header);
    }
    EXPECT_TRUE(adListRequests().empty());

    // the cache time passed: fetched again, from the first ad
    advance(601);
    pullDown();
    EXPECT_EQ(adListRequests().size(), 2u);
    EXPECT_EQ(adAt(5), "a13001");

    // during store review no ad is asked for, even with every cache expired
    advance(601);
    server->clearRequests();
    state->isRealInReview = true;
    pullDown();
    EXPECT_TRUE(adListRequests().empty());
}

TEST_F(HomeAdSupplyTest, PlaceholdersAreAskedOfTheMoreAddressAndTheRotationGoesOn)
{
    // channel "20": the slot at row 4 gives a placeholder whose ad comes from the "more"
    // address; the slot at row 12 gives no ad
    showHome();
    ASSERT_TRUE(waitForList());
    ASSERT_TRUE(waitForAds());
    host->settle();
    EXPECT_EQ(adAt(3), "a11001");
    EXPECT_EQ(server->requests(sandbox::Role::Ad, "admore").size(), 1u);

    // a cached header list of three on channel "21" whose last is a placeholder
    home->switchToIndex(1, false);
    ASSERT_TRUE(waitForList());
    ASSERT_TRUE(waitForAds());
    auto& settings = base::Settings::standard();
    settings.setInt("adcachetime_30001_21", 600);
    settings.setInt("adbegintime_30001_21", int64_t(base::Clock::current().now()));
    const ADNormalInfoList cached{ad("f0"), ad("f1"), ad("f2", true)};
    home->adInfoDic[OVHomeViewController::getFocusAdvertKey("21")] = cached;
    home->showIndexDic[OVHomeViewController::getFocusIndexKey("21")] = 0;
    server->clearRequests();

    home->requestAdvertInfo();
    EXPECT_EQ(page()->focusAdvertList, ADNormalInfoList{cached[1]});
    EXPECT_EQ(headerAd(), cached[1]);
    // the placeholder: asked of the "more" address, which has nothing for this slot
    home->requestAdvertInfo();
    ASSERT_TRUE(waitForAds());
    auto more = server->requests(sandbox::Role::Ad, "admore");
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more[0].param("adid"), "30001");
    EXPECT_TRUE(page()->focusAdvertList.empty());
    EXPECT_FALSE(headerAd());
    home->requestAdvertInfo();
    EXPECT_EQ(page()->focusAdvertList, ADNormalInfoList{cached[0]});
    home->requestAdvertInfo();
    EXPECT_EQ(page()->focusAdvertList, ADNormalInfoList{cached[1]});
    EXPECT_TRUE(adListRequests().empty());
}

// One body slot's empty reply drops the cached lists of every body slot of the channel:
// the others show no ad until their cache time has passed.
TEST_F(HomeAdSupplyTest, AnEmptyBodyReplyDropsEveryBodyListOfTheChannel)
{
    showHome();
    ASSERT_TRUE(waitForList());
    ASSERT_TRUE(waitForAds());
    auto& settings = base::Settings::standard();
    settings.setInt("adcachetime_30011_20", 600);
    settings.setInt("adbegintime_30011_20", int64_t(base::Clock::current().now()));
    settings.remove("adcachetime_30012_20");
    home->adInfoDic[OVHomeViewController::getBodyAdvertKeyWithPostion("20", "30011")] = {ad("x1"), ad("x2")};
    server->clearRequests();

    home->requestAdvertInfo(); // "x2" from the cache; row 12's slot fetched, empty
    EXPECT_EQ(adAt(3), "x2");
    ASSERT_TRUE(waitForAds());
    EXPECT_EQ(adListRequests(), (std::vector<std::string>{"30012"}));
    EXPECT_FALSE(home->adInfoDic.count(OVHomeViewController::getBodyAdvertKeyWithPostion("20", "30011")));

    server->clearRequests();
    home->requestAdvertInfo();
    ASSERT_TRUE(waitForAds());
    EXPECT_EQ(adListRequests(), (std::vector<std::string>{"30012"}));
    EXPECT_EQ(adAt(3), "x2"); // no new ad was handed for the slot

    // keys are matched by containment: channel "1"'s body lists take channel "12"'s along
    home->adInfoDic = {{OVHomeViewController::getBodyAdvertKeyWithPostion("1", "a"), {ad("a")}},
                       {OVHomeViewController::getBodyAdvertKeyWithPostion("12", "b"), {ad("b")}},
                       {OVHomeViewController::getBodyAdvertKeyWithPostion("2", "c"), {ad("c")}},
                       {OVHomeViewController::getFocusAdvertKey("1"), {ad("d")}}};
    home->removeChannelInfoAD(0, "1");
    EXPECT_EQ(home->adInfoDic.size(), 2u);
    EXPECT_TRUE(home->adInfoDic.count(OVHomeViewController::getFocusAdvertKey("1")));
    home->removeChannelInfoAD(1, "1");
    EXPECT_EQ(home->adInfoDic.size(), 1u);
}

} // namespace
