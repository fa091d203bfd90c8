// The full-screen player page: what each style sets up, the style-1 video information,
// the mobile-network rule, giving way to a push message and the pan-back gesture.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVVideoInfo.h"
#include "app/player/OVPlayerView.h"
#include "app/playing/OVFullPlayerViewController.h"
#include "app/shell/OVNavController.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/NotificationCenter.h"
#include "platform/media/MediaLocation.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/playing/VodScreenTest.h"

namespace {

class FullPageTest : public VodScreenTest {
protected:
    void SetUp() override
    {
        VodScreenTest::SetUp();
        host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current());
        root = ui::ViewController::make<ui::ViewController>();
        host->window()->setRootViewController(root);
        host->settle();
    }

    void TearDown() override
    {
        if (page && page->hasPlayerView())
            page->playerView()->deallocObject();
        page.reset();
        nav.reset();
        root.reset();
        host.reset();
        VodScreenTest::TearDown();
    }

    void present(long style, const std::shared_ptr<base::Object>& item, const std::optional<std::string>& guid = {})
    {
        page = ui::ViewController::make<OVFullPlayerViewController>();
        page->setStyle(style);
        page->setPlayObject(item);
        page->setGuid(guid);
        nav = std::make_shared<OVNavController>(page);
        root->presentViewController(nav, false);
        host->settle();
    }

    bool panBackInstalled() const
    {
        const auto& list = nav->view()->gestureRecognizers();
        return std::find(list.begin(), list.end(), nav->recognizer) != list.end();
    }

    static std::shared_ptr<OVVideoInfo> vr(const std::string& guid)
    {
        auto info = OrvelDB::context().create<OVVideoInfo>(OVVideoInfo::kEntityName);
        info->setGuid(guid);
        return info;
    }

    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<OVFullPlayerViewController> page;
    std::shared_ptr<OVNavController> nav;
};

} // namespace

// Each style's kind, play net type, recommendation kind and page id; an unknown one
// touches none of them.
TEST_F(FullPageTest, TheStyleTable)
{
    auto audioRow = OrvelDB::context().create<OVSccVideoInfo>(OVSccVideoInfo::kEntityName);
    audioRow->setIsFM(true);
    struct Case {
        long style;
        std::shared_ptr<base::Object> item;
        uint64_t model;
        unsigned net;
        std::string tag, pageId;
    } cases[] = {
        {0, vr("a"), 3, 2, "vrlive", "play_vr"},       {1, vr("a"), 4, 2, "vrvideo", "play_vr"},
        {2, vr("a"), 2, 2, "liveRoom", "play_live_h"}, {3, vr("a"), 6, 1, "video", "play_cache"},
        {3, audioRow, 8, 1, "video", "play_cache"},    {9, vr("a"), 5, 7, "before", "before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        context->setModelType(PlayModelType::List);
        app->playNetType = 7;
        context->IntelTag = "before";
        OVLogsObject::shareObject()->currentPageId = "before";
        OVLogsObject::shareObject()->audioTag = "";
        present(c.style, c.item);
        EXPECT_EQ(context->modelType(), c.model);
        EXPECT_EQ(app->playNetType, c.net);
        EXPECT_EQ(context->IntelTag, c.tag);
        EXPECT_EQ(OVLogsObject::shareObject()->currentPageId.value_or(""), c.pageId);
        EXPECT_EQ(OVLogsObject::shareObject()->audioTag, c.model == 8 ? "fm_dload" : "");
        page->backAction();
        host->settle();
        EXPECT_EQ(app->playNetType, 0u);
    }
}

// Style 1 with a guid asks for the video first: an answer plays it, a failure leaves the
// player failed on the play object, and a reply after the back action changes nothing.
TEST_F(FullPageTest, StyleOneAsksForTheVideoFirst)
{
    startSandbox();
    auto item = vr("vr-guid");
    present(1, item, "c007a299-6342-564a-af71-d1366f519d7b");
    EXPECT_TRUE(page->isRequesting());
    ASSERT_TRUE(runUntil([&] { return !page->isRequesting(); }));
    auto info = std::dynamic_pointer_cast<OVVideoInfo>(context->playVideo);
    ASSERT_TRUE(info);
    EXPECT_NE(info, item);
    page->backAction();
    host->settle();

    server->setFault("/api/api/videoGuid", sandbox::Fault{.status = 500});
    present(1, item, "c007a299-6342-564a-af71-d1366f519d7b");
    ASSERT_TRUE(runUntil([&] { return !page->isRequesting(); }));
    EXPECT_EQ(context->playVideo, item);
    EXPECT_EQ(page->playerView()->playState(), 0);
    page->backAction();
    host->settle();

    server->clearFaults();
    context->playVideo.reset();
    present(1, item, "c007a299-6342-564a-af71-d1366f519d7b");
    page->backAction();
    advance(2);
    EXPECT_FALSE(page->hasPlayerView());
    EXPECT_FALSE(context->playVideo);
    host->settle();

    // Without a guid nothing is asked.
    present(1, item);
    EXPECT_FALSE(page->isRequesting());
    EXPECT_EQ(context->playVideo, item);
}

// On the mobile network before acceptance styles 0 to 2 leave the player failed without a
// banner; style 3 plays; after acceptance the banner shows.
TEST_F(FullPageTest, MobileNetworkBeforeAcceptance)
{
    app->networkStatus = 1;
    app->isNeedShow3GView = true;
    auto item = vr("a");
    present(0, item);
    EXPECT_EQ(context->playVideo, item);
    EXPECT_EQ(page->playerView()->playState(), 0);
    EXPECT_FALSE(ui::TopMessage::current());
    page->backAction();
    host->settle();

    // a downloaded row is no mobile play: it opens its file as on Wi-Fi
    const std::string file = media::MediaLocation::videoFolder() + "/cached.mp4";
    std::filesystem::create_directories(media::MediaLocation::videoFolder());
    std::ofstream(file, std::ios::binary) << "x";
    backend->setDefaultScript(playertest::script([](auto& s) { s.local = true; }));
    auto row = offlineRow("cached", file);
    present(3, row);
    EXPECT_FALSE(ui::TopMessage::current());
    EXPECT_EQ(context->playVideo, row);
    ASSERT_TRUE(runUntil([&] { return !opened().empty() || page->playerView()->isShowFailedView; }));
    EXPECT_EQ(opened(), std::vector<std::string>{"file://" + file});
    EXPECT_FALSE(page->playerView()->isShowFailedView);
    page->backAction();
    host->settle();

    app->isNeedShow3GView = false;
    present(2, item);
    ASSERT_TRUE(ui::TopMessage::current());
    EXPECT_EQ(ui::TopMessage::current()->text(), OVFullPlayerViewController::kMobileNetworkMessage);
}

// A push message while shown closes the page and is posted again 1.5 s later; the
// pan-back recognizer is off while the page shows and back once it goes.
TEST_F(FullPageTest, APushIsPostedAgainAndThePanBackComesBack)
{
    present(0, vr("a"));
    ASSERT_TRUE(nav->recognizer);
    EXPECT_FALSE(panBackInstalled());
    int posted = 0;
    auto observer = base::NotificationCenter::defaultCenter().addObserver("PushNotification",
                                                                          [&](const base::Notification&) { ++posted; });
    const int before = posted;
    EXPECT_TRUE(page->handleRemotePushNoti(base::Notification{"PushNotification", nullptr, {}}));
    EXPECT_TRUE(page->isBackAction);
    EXPECT_FALSE(page->hasPlayerView());
    host->settle();
    EXPECT_TRUE(panBackInstalled());
    advance(1.4);
    EXPECT_EQ(posted, before);
    advance(0.2);
    EXPECT_EQ(posted, before + 1);
    base::NotificationCenter::defaultCenter().removeObserver(observer);
}

// The page presented over the window with its player filling it, on both phones.
class FullPagePictureTest : public FullPageTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(FullPagePictureTest, ThePlayerFillsThePage)
{
    const base::DeviceProfile profile = *base::DeviceProfile::named(GetParam());
    base::DeviceProfile::setCurrent(profile);
    state->autoLayoutSize = std::make_shared<OrvelLayoutSize>(profile);
    app->autoLayoutSize = state->autoLayoutSize;
    host = std::make_unique<ui::HeadlessHost>(profile);
    root = ui::ViewController::make<ui::ViewController>();
    host->window()->setRootViewController(root);
    host->settle();
    present(2, vr("a"));
    host->settle();
    EXPECT_EQ(page->playerView()->view()->frame().width(), page->view()->bounds().width());
    EXPECT_EQ(page->playerView()->view()->frame().height(), page->view()->bounds().height());
    auto screen = ui::HeadlessHost::renderScreen(profile.scale);
    ASSERT_TRUE(screen);
    std::filesystem::create_directories(LANYU_SNAPSHOT_DIR);
    EXPECT_TRUE(screen->writePng(std::string(LANYU_SNAPSHOT_DIR) + "/playing_full_" + GetParam() + ".png"));
}

INSTANTIATE_TEST_SUITE_P(BothPhones, FullPagePictureTest, ::testing::Values("750x1334", "1242x2208"));
