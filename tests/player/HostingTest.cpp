// Orientation and full screen with the host's callbacks, the list's full screen, the
// back action and the pre-roll ad's landing page.
#include "app/model/ADCount.h"
#include "platform/base/Json.h"
#include "app/model/ADVideoInfo.h"
#include "app/player/playerViewDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/Screen.h"
#include "tests/player/PlayerTest.h"

namespace {

using playertest::PlayerTest;

class HostingTestHost : public playerViewDelegate {
public:
    std::vector<std::string> calls;
    bool answersWeb = true;
    bool answersShowWebViewContrllerWithObject() const override { return answersWeb; }
    void showWebViewContrllerWithObject(const std::shared_ptr<ADVideoInfo>& ad) override
    {
        calls.push_back("web " + ad->adId());
    }
    bool answersShowListMinScreen() const override { return true; }
    void showListMinScreen(bool isFullScreen, bool isEnd) override
    {
        calls.push_back(std::string("min ") + (isFullScreen ? "YES" : "NO") + " " + (isEnd ? "YES" : "NO"));
    }
    void showListFullScreen() override { calls.push_back("full"); }
    void hiddenShareViewController() override { calls.push_back("hideShare"); }
    void setSwipeBackEnabled(bool enabled) override { calls.push_back(enabled ? "swipe on" : "swipe off"); }
};

class HostingTest : public PlayerTest {
protected:
    // An embedded player in its host's view, as the host lays it out.
    std::shared_ptr<OVPlayerView> hosted(int64_t type = 0)
    {
        auto player = makePlayer(type);
        parent = ui::View::make();
        parent->setFrame(ui::Screen::main().bounds());
        parent->addSubview(player->view());
        advance(0.2);
        host = std::make_shared<HostingTestHost>();
        player->delegate = host;
        player->changeOrientationBlock = [this](bool full) { turns.push_back(full); };
        return player;
    }
    void turn(ui::InterfaceOrientation o) { ui::Orientation::shared().setStatusBarOrientation(o); }

    std::shared_ptr<ui::View> parent;
    std::shared_ptr<HostingTestHost> host;
    std::vector<bool> turns;
};

} // namespace

// Two turns to landscape close the portrait span once; the turn back closes the full
// screen's span and starts counting items again.
TEST_F(HostingTest, TurningToFullScreenAndBack)
{
    auto player = hosted();
    player->continueNum = 2;
    turn(ui::InterfaceOrientation::LandscapeLeft);
    EXPECT_TRUE(player->isFullScreen);
    EXPECT_TRUE(controls(player).isFullScreen());
    EXPECT_EQ(player->continueNum, 1);
    player->continueNum = 3;
    turn(ui::InterfaceOrientation::LandscapeRight);
    EXPECT_EQ(player->continueNum, 3);
    turn(ui::InterfaceOrientation::Portrait);
    EXPECT_FALSE(player->isFullScreen);
    EXPECT_FALSE(controls(player).isFullScreen());
    EXPECT_EQ(player->continueNum, 1);
    EXPECT_EQ(turns, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(host->calls,
              (std::vector<std::string>{"hideShare", "swipe off", "hideShare", "swipe off", "hideShare", "swipe on"}));
    parent->layoutIfNeeded();
    EXPECT_EQ(player->view()->frame().size.width, 375);
    EXPECT_EQ(player->view()->frame().size.height, 211);
}

TEST_F(HostingTest, HiddenHostOnlyHidesItsSharePanel)
{
    auto player = hosted();
    player->setIsViewShowing(false);
    turn(ui::InterfaceOrientation::LandscapeLeft);
    EXPECT_FALSE(player->isFullScreen);
    EXPECT_TRUE(turns.empty());
    EXPECT_EQ(host->calls, std::vector<std::string>{"hideShare"});
}

// The full-screen page stays full screen in portrait: no callback, no layout change.
TEST_F(HostingTest, FullScreenPageStaysFullScreenInPortrait)
{
    auto player = hosted(1);
    turn(ui::InterfaceOrientation::LandscapeLeft);
    turns.clear();
    turn(ui::InterfaceOrientation::Portrait);
    EXPECT_TRUE(player->isFullScreen);
    EXPECT_TRUE(turns.empty());
}

// An embedded player made in landscape takes the screen's width when it comes back.
TEST_F(HostingTest, PlayerMadeInLandscapeTakesTheScreenWidth)
{
    turn(ui::InterfaceOrientation::LandscapeLeft);
    auto player = makePlayer();
    EXPECT_EQ(player->orientation, static_cast<int64_t>(ui::InterfaceOrientation::LandscapeLeft));
    parent = ui::View::make();
    parent->addSubview(player->view());
    advance(0.2);
    turn(ui::InterfaceOrientation::Portrait);
    parent->setFrame(ui::Screen::main().bounds());
    parent->layoutIfNeeded();
    EXPECT_EQ(player->view()->frame().size.width, ui::Screen::main().bounds().size.width);
}

TEST_F(HostingTest, ListPlayFullScreenAndBack)
{
    context->setModelType(PlayModelType::List);
    state->saveDeviceOrientation = 4;
    auto player = hosted();
    player->fullScreenAction();
    EXPECT_EQ(ui::Orientation::shared().deviceOrientation(), ui::DeviceOrientation::LandscapeRight);
    player->isFullScreen = true;
    ui::Button button;
    player->playerViewDealActionEventButton(controls(player), &button, PlayerControlEventBackInFullScreen);
    player->minScreenActionIsEnd(true);
    std::vector<std::string> screens;
    for (const auto& call : host->calls)
        if (call == "full" || call.starts_with("min "))
            screens.push_back(call);
    EXPECT_EQ(screens, (std::vector<std::string>{"full", "min YES NO", "min NO YES"}));
    EXPECT_EQ(ui::Orientation::shared().deviceOrientation(), ui::DeviceOrientation::Portrait);

    // Back without a back callback neither tears down nor calls anything.
    play(player, videoRow("b1", "http://127.0.0.1:9/v/b1.mp4"));
    advance(0.5);
    player->backAction();
    EXPECT_TRUE(player->videoPlayer);
}

// The landing page of a pre-roll ad: refused for a sponsor's ad, an ad without a click
// address or a host that has no browser; otherwise a click is counted with the length
// rounded down, the player leaves full screen and pauses, and the host opens the page.
TEST_F(HostingTest, AdLandingPage)
{
    struct Case {
        const char* name;
        std::string pos, click;
        bool hostAnswers, opens;
    };
    const Case cases[] = {
        {"an ordinary ad", "head", "http://127.0.0.1:9/ad/land", true, true},
        {"a sponsor's ad", "sponsorhead", "http://127.0.0.1:9/ad/land", true, false},
        {"no click address", "head", "", true, false},
        {"a host without a browser", "head", "http://127.0.0.1:9/ad/land", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = hosted();
        host->answersWeb = c.hostAnswers;
        play(player, videoRow("w1", "http://127.0.0.1:9/v/w1.mp4"));
        advance(0.5);
        base::Value data = {{"pos", c.pos}, {"click", c.click}, {"length", 15.9}};
        const std::string id = std::string("ad") + std::to_string(&c - cases);
        auto ad = ADVideoInfo::saveADVideoInfo(base::Value{{"data", data}}, id);
        ad->setAdId(id);
        OVADConfigVideo::shareInstance()->currentInfo = ad;
        ui::Button button;
        player->playerViewDealActionEventButton(controls(player), &button, PlayerControlEventAdPage);
        auto counter = ADCount::getAdCountWithId(id, ADCount::kVideo);
        EXPECT_EQ(player->isShowWebView, c.opens);
        EXPECT_EQ(player->isPlayingInfo(), !c.opens);
        EXPECT_FALSE(player->isPauseByUser);
        if (c.opens) {
            ASSERT_TRUE(counter);
            EXPECT_EQ(counter->clickNum(), 1);
            EXPECT_EQ(counter->videoTime(), "15");
            EXPECT_EQ(host->calls.back(), "web " + id);
        } else {
            EXPECT_FALSE(counter);
        }
        player->deallocObject();
    }
}
