// The detail page's ads: where the video ads go into the related list, what follows each
// placement (the lists the player walks, the playing row), the banner, its tap, and no ads
// under store review.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/model/ADNormalInfo.h"
#include "app/model/ADRequestContext.h"
#include "app/model/OVADConfigInfo.h"
#include "app/playing/OVVodBannerADView.h"
#include "app/playing/OVVodPlayerViewController.h"
#include "app/playing/OVVodTableView.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVNavController.h"
#include "app/shell/RouterScreens.h"
#include "platform/base/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/playing/VodScreenTest.h"

namespace {

// Records which slots the ad configuration asks for; answers nothing.
class VodAdsRecordingRequests : public ADRequestContext {
public:
    std::shared_ptr<net::Task> requestADListWithInfo(const std::shared_ptr<OVADConfigSubInfo>& slot, unsigned, bool,
                                                     ListBlock) override
    {
        asked.push_back(slot ? slot->adId : std::string());
        return nullptr;
    }
    void requestADServiceWithFinishedBlock(std::function<void(bool)>) override { }
    std::vector<std::string> asked;
};

class VodAdsTest : public VodScreenTest {
protected:
    void SetUp() override
    {
        VodScreenTest::SetUp();
        requests = std::make_shared<VodAdsRecordingRequests>();
        ADRequestContext::setCurrent(requests);
        // video-detail slots by id and place; "p20" belongs to another channel
        auto config = base::parseJson(R"({"textbar": [
            {"channelId": "video", "pos": "1", "index": "3", "adId": "p3"}, {"channelId": "video", "pos": "1", "index": "6", "adId": "p6"},
            {"channelId": "video", "pos": "1", "index": "4", "adId": "p4"}, {"channelId": "video", "pos": "1", "index": "15", "adId": "p15"},
            {"channelId": "video", "pos": "1", "index": "0", "adId": "p0"}, {"channelId": "20", "pos": "1", "index": "2", "adId": "p20"}],
            "banner": [{"channelId": "video", "pos": "1", "index": "1", "adId": "bn"}]})");
        OVADConfigInfo::shareInstance()->saveADInfo(*config);
        page = ui::ViewController::make<OVVodPlayerViewController>();
        page->view();
    }

    void TearDown() override
    {
        if (page->hasPlayerView())
            page->playerView()->deallocObject();
        page.reset();
        nav.reset();
        host.reset();
        OVADConfigInfo::shareInstance()->saveADInfo(base::Value::object());
        OVADConfigInfo::shareInstance()->bannerBlock = nullptr;
        ADRequestContext::setCurrent(nullptr);
        VodScreenTest::TearDown();
    }

    static std::shared_ptr<ADNormalInfo> ad(const std::string& positionId)
    {
        auto info = OrvelDB::context().create<ADNormalInfo>(ADNormalInfo::kEntityName);
        info->setAdId("ad-" + positionId);
        info->setAdPositionId(positionId);
        info->isSended = true;
        return info;
    }

    // Ten related videos v0 … v9; the page plays v4.
    void relatedList()
    {
        page->playVideosArray.clear();
        for (int i = 0; i < 10; ++i) {
            auto v = OrvelDB::context().create<OVVideoInfo>(OVVideoInfo::kEntityName);
            v->setGuid("v" + std::to_string(i));
            page->playVideosArray.push_back(v);
        }
        page->playInfo = std::static_pointer_cast<OVVideoInfo>(page->playVideosArray[4]);
        context->playVideo = page->playInfo;
    }

    // Where the ads sit in the table's list, by their position ids.
    std::vector<std::pair<long, std::string>> adRows()
    {
        std::vector<std::pair<long, std::string>> rows;
        const auto& list = *page->vodTableView()->relateVideoArray();
        for (size_t i = 0; i < list.size(); ++i)
            if (auto a = std::dynamic_pointer_cast<ADNormalInfo>(list[i]))
                rows.emplace_back(static_cast<long>(i), a->adPositionId());
        return rows;
    }

    std::shared_ptr<VodAdsRecordingRequests> requests;
    std::shared_ptr<OVVodPlayerViewController> page;
    std::shared_ptr<OVNavController> nav;
    std::unique_ptr<ui::HeadlessHost> host;
};

} // namespace

// Each ad goes into the list that already holds the ads before it; the lists follow every
// ad with a known position, and the playing row is found again.
TEST_F(VodAdsTest, PlacementByPositionAndOrder)
{
    using Rows = std::vector<std::pair<long, std::string>>;
    struct Case {
        const char* name;
        std::vector<std::string> positions;
        Rows rows;
        bool resynced;
        long focus;
    };
    const Case cases[] = {
        {"3 then 6", {"p3", "p6"}, {{2, "p3"}, {5, "p6"}}, true, 6},
        {"6 then 3", {"p6", "p3"}, {{2, "p3"}, {6, "p6"}}, true, 5},
        {"beyond the end", {"p15"}, {{10, "p15"}}, true, 4},
        {"place 0", {"p0"}, {}, true, 4},
        {"unknown position", {"nowhere"}, {}, false, -1},
        {"another channel's position", {"p20"}, {}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relatedList();
        auto table = page->vodTableView();
        table->relateVideoArray()->clear();
        table->focusIndex = -1;
        context->videoList.clear();
        context->tableInfos.clear();
        context->playIndex = -1;
        std::vector<std::shared_ptr<ADNormalInfo>> ads;
        for (const auto& p : c.positions)
            ads.push_back(ad(p));
        page->afterGetWillShowVideoAdInfo(ads);

        EXPECT_EQ(adRows(), c.rows);
        EXPECT_EQ(page->playVideosArray.size(), 10 + c.rows.size());
        // an ad left out keeps its impression state (a placed one is reported by the table again)
        for (const auto& a : ads) {
            if (std::find(page->playVideosArray.begin(), page->playVideosArray.end(), a)
                == page->playVideosArray.end()) {
                EXPECT_TRUE(a->isSended);
            }
        }
        if (c.resynced) {
            EXPECT_EQ(*table->relateVideoArray(), page->playVideosArray);
            EXPECT_EQ(context->videoList.shared(), table->relateVideoArray());
            EXPECT_EQ(context->tableInfos, page->playVideosArray);
        } else {
            EXPECT_TRUE(table->relateVideoArray()->empty());
            EXPECT_TRUE(context->tableInfos.empty());
        }
        EXPECT_EQ(table->focusIndex, c.focus);
        EXPECT_EQ(context->playIndex, c.focus);
        if (c.focus >= 0) {
            EXPECT_EQ(page->savePlayIndex, c.focus);
            ASSERT_LT(static_cast<size_t>(c.focus), table->relateVideoArray()->size());
            EXPECT_EQ((*table->relateVideoArray())[static_cast<size_t>(c.focus)], page->playInfo);
        }
    }
}

// Placing again, after a new related list or with ads side by side, leaves one row per ad;
// an empty list gets none until one with videos comes.
TEST_F(VodAdsTest, OneRowPerAdAfterEveryNewList)
{
    auto table = page->vodTableView();
    page->playVideosArray.clear();
    page->afterGetWillShowVideoAdInfo({ad("p3"), ad("p4")});
    EXPECT_TRUE(adRows().empty());
    EXPECT_TRUE(page->playVideosArray.empty());

    relatedList();
    page->insertVideoADInfo();
    EXPECT_EQ(adRows(), (std::vector<std::pair<long, std::string>>{{2, "p3"}, {3, "p4"}}));
    // the same list, ads and all, comes back (as from the audio entry): still one row each
    page->playVideosArray = *table->relateVideoArray();
    page->insertVideoADInfo();
    page->insertVideoADInfo();
    EXPECT_EQ(adRows(), (std::vector<std::pair<long, std::string>>{{2, "p3"}, {3, "p4"}}));
    EXPECT_EQ(table->relateVideoArray()->size(), 12u);
    EXPECT_EQ(table->focusIndex, 6);
    EXPECT_EQ(context->videoList.shared(), table->relateVideoArray());

    // no answer leaves the ads held; an empty one takes them away
    page->insertADWithADArray(std::nullopt);
    EXPECT_EQ(page->videoADArray.size(), 2u);
    page->insertADWithADArray(std::vector<std::shared_ptr<ADNormalInfo>>{});
    page->insertVideoADInfo();
    EXPECT_TRUE(adRows().empty());
    EXPECT_EQ(table->relateVideoArray()->size(), 10u);
    EXPECT_EQ(context->videoList.shared(), table->relateVideoArray());
}

// The banner goes to the list's footer and its tap reaches the router; under store review
// neither the banner nor the video ads are asked for.
TEST_F(VodAdsTest, TheBannerItsTapAndNoAdsUnderReview)
{
    app->isRealInReview = true;
    requests->asked.clear();
    page->showVodPlayerBannerAd();
    page->showVideoPlayerInfoAd();
    EXPECT_TRUE(requests->asked.empty());
    app->isRealInReview = false;
    page->showVodPlayerBannerAd();
    page->showVideoPlayerInfoAd();
    std::sort(requests->asked.begin(), requests->asked.end());
    EXPECT_EQ(requests->asked, (std::vector<std::string>{"bn", "p0", "p15", "p3", "p4", "p6"}));

    host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current());
    nav = std::make_shared<OVNavController>(page);
    host->window()->setRootViewController(nav);
    host->settle();
    auto banner = ad("bn");
    banner->setAdId("banner-ad");
    banner->setActionURL("http://127.0.0.1:9/ad/banner");
    page->afterGetWillShowBannAdInfo(banner);
    auto table = page->vodTableView();
    EXPECT_EQ(table->adInfo(), banner);
    EXPECT_EQ(table->bannerAdView()->adInfo(), banner);
    EXPECT_FALSE(banner->isSended);
    EXPECT_FALSE(table->isBannerReload);

    table->bannerAdView()->adImgButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    host->settle();
    EXPECT_NE(nav->topViewController(), page);
    EXPECT_TRUE(std::dynamic_pointer_cast<WebPageScreen>(nav->topViewController()));
}
