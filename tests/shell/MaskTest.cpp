// The lights-off masks with their page records, the control bar, remote-control events
// and the volume watch.
#include "tests/shell/ShellTest.h"
#include "platform/base/Json.h"

#include "app/shell/OVTabBarViewController.h"
#include "platform/media/MediaNames.h"
#include "platform/media/SystemVolume.h"
#include "platform/ui/Window.h"

using namespace shelltest;

namespace {

// Stands in for the Home tab's root screen and counts each call to showPlayerControlView, so the
// tap test can see that a dimmed area forwards to the list player's controls.
class HomeScreen : public ui::ViewController, public TabRootScreen {
public:
    void showPlayerControlView() override { ++controlsShown; }
    int controlsShown = 0;
};

class MaskTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The masks answer showMaskView only while this setting is true; the full-screen test
        // turns it off and expects the notice to be ignored.
        base::Settings::standard().setBool("closelight", true);
        // The maker is installed before setRootViewController so the Home tab is built as a
        // HomeScreen. TearDown clears it again so later fixtures get the normal screen.
        OVTabBarViewController::setRootScreenMaker(OVTabBarViewController::Home,
                                                   [] { return ui::ViewController::make<HomeScreen>(); });
        app->softUpdateCheck = [] {};
        app->setRootViewController();
        app->observeShellNotifications();
        host->settle();
        // Page logging starts on home_ch_1 and runs 2 s before each test. The first page record
        // then reads dur=2.5 after the 0.5 s fade: 2 + 0.5 = 2.500000.
        OVLogsObject::initPageLogInfoWhenAPPActive();
        OVLogsObject::beginShowPage("home_ch_1");
        host->advance(2);
    }

    void TearDown() override
    {
        OVTabBarViewController::setRootScreenMaker(OVTabBarViewController::Home, nullptr);
        // The volume test moves the shared system volume, so it is reset before the base teardown.
        media::SystemVolume::shared().reset();
        ShellTest::TearDown();
    }

    static void post(const char* name) { base::NotificationCenter::defaultCenter().post(name); }
    // currentPageId is optional; an empty string stands for no page, which keeps the comparisons
    // simple.
    std::string currentPage() { return OVLogsObject::shareObject()->currentPageId.value_or(""); }
};

} // namespace

TEST_F(MaskTest, LaidAndLiftedOnTheNotifications)
{
    auto top = app->topMaskView();
    auto bottom = app->bottomMaskView();
    EXPECT_EQ(top->frame(), ui::Rect(0, 0, 375, 65));
    // The bottom mask starts at 667 - 49 - 1 = 617 and is 50 high, so its lower edge is the
    // window's bottom at 667.
    EXPECT_EQ(bottom->frame(), ui::Rect(0, 667 - 49 - 1, 375, 50));
    EXPECT_EQ(top->superview().get(), host->window().get());

    post("showMaskView");
    EXPECT_TRUE(app->isShowMaskView);
    EXPECT_FALSE(top->isHidden() || bottom->isHidden());
    EXPECT_DOUBLE_EQ(top->alpha(), 0.9);
    // No page record is written when the notice arrives; the switch to the night page waits for
    // the 0.5 s fade below.
    EXPECT_TRUE(pages().empty());
    host->advance(0.5);
    // Once dimmed, the channel page is left for "play_night".
    EXPECT_EQ(pages(), std::vector<std::string>{"id=home_ch_1$title=$type=ch$ref=$tag=$dur=2.500000"});
    EXPECT_EQ(currentPage(), "play_night");
    // recordPageId keeps the covered page, which the night page's later record names as its ref.
    EXPECT_EQ(OVLogsObject::shareObject()->recordPageId, "home_ch_1");
    // A second notice changes nothing.
    post("showMaskView");
    host->advance(1);
    EXPECT_TRUE(pages().empty());

    post("hiddenMaskView");
    EXPECT_FALSE(app->isShowMaskView);
    EXPECT_DOUBLE_EQ(top->alpha(), 0);
    // The night page's record shows dur=1.0, from the 1 s advance after the second notice.
    EXPECT_EQ(pages(), std::vector<std::string>{"id=play_night$title=$type=other$ref=home_ch_1$tag=$dur=1.000000"});
    // Alpha drops to 0 at once, but the masks are hidden only after the 0.2 s fade-out.
    EXPECT_FALSE(top->isHidden());
    host->advance(0.2);
    EXPECT_TRUE(top->isHidden() && bottom->isHidden());
    EXPECT_EQ(currentPage(), "home_ch_1");
    // A hide notice while already lifted writes no further record.
    post("hiddenMaskView");
    EXPECT_TRUE(pages().empty());
}

TEST_F(MaskTest, GoingFullScreenKeepsTheNightPageAndLightsOnIgnoresTheNotices)
{
    post("showMaskView");
    host->advance(0.5);
    // With this flag set before the hide, the masks still go away but the page log stays on
    // play_night.
    app->willListFullOffLight = true;
    post("hiddenMaskView");
    host->advance(0.2);
    EXPECT_TRUE(app->topMaskView()->isHidden());
    EXPECT_EQ(currentPage(), "play_night");

    base::Settings::standard().setBool("closelight", false);
    post("showMaskView");
    EXPECT_FALSE(app->isShowMaskView);
    EXPECT_TRUE(app->topMaskView()->isHidden());
}

// Lifted before they were down: no night page, the covered page stays.
TEST_F(MaskTest, LiftedBeforeTheFadeEnds)
{
    post("showMaskView");
    // 0.1 s is inside the 0.5 s fade, so the night page is never entered.
    host->advance(0.1);
    post("hiddenMaskView");
    host->advance(1);
    EXPECT_TRUE(app->topMaskView()->isHidden());
    EXPECT_EQ(currentPage(), "home_ch_1");
}

TEST_F(MaskTest, ATapOnADimmedAreaShowsTheListPlayersControls)
{
    post("showMaskView");
    host->advance(0.5);
    // y 30 falls in the top mask (0 to 65) and y 650 in the bottom one (617 to 667); each tap
    // counts once.
    host->tap(ui::Point(100, 30));
    host->tap(ui::Point(100, 650));
    // The cast is valid only because SetUp's maker built the Home root as a HomeScreen.
    auto& home = static_cast<HomeScreen&>(*app->tabViewController->homeViewController);
    EXPECT_EQ(home.controlsShown, 2);
}

TEST_F(MaskTest, ControlBar)
{
    auto bar = app->bigControlView();
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(bar->superview().get(), host->window().get());
    const double height = OrvelLayoutSize::sizeForKey("light_controlHeightHeight");
    const double offset = OrvelLayoutSize::sizeForKey("light_controlOffset");
    // The bar's bottom edge sits offset points above the window's bottom at 667.
    EXPECT_EQ(bar->frame(), ui::Rect(0, 667 - height - offset, 375, height));

    app->showBigControlView(true);
    EXPECT_FALSE(bar->isHidden());
    // Showing the bar also brings it to the front of the window's subviews.
    EXPECT_EQ(host->window()->subviews().back(), bar);
    host->advance(0.5);
    EXPECT_DOUBLE_EQ(bar->alpha(), 1);
    app->showBigControlView(true); // already up: nothing
    EXPECT_DOUBLE_EQ(bar->alpha(), 1);
    // An animated hide keeps the bar visible until its 0.5 s fade ends.
    app->hiddenBigControlView(true);
    EXPECT_FALSE(bar->isHidden());
    host->advance(0.5);
    EXPECT_TRUE(bar->isHidden());
    // Without animation, alpha jumps straight to 1 on show and to 0 on hide, with no wait.
    app->showBigControlView(false);
    EXPECT_DOUBLE_EQ(bar->alpha(), 1);
    app->hiddenBigControlView(false);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_DOUBLE_EQ(bar->alpha(), 0);
}

TEST_F(MaskTest, RemoteEventsReachTheAudioPlayerWhileRegistered)
{
    std::vector<int> heard;
    app->audioRemoteControlHandler = [&](const media::RemoteControlEvent& e) { heard.push_back(e.subtype); };
    auto& remote = media::RemoteCommandCenter::shared();
    // This Pause comes before registeriPodCenter and must not reach the handler.
    remote.send(media::RemoteControlSubtype::Pause);
    host->settle();
    app->registeriPodCenter();
    remote.send(media::RemoteControlSubtype::TogglePlayPause);
    remote.send(media::RemoteControlSubtype::NextTrack);
    host->settle();
    app->dealWithiPodCenter();
    remote.send(media::RemoteControlSubtype::Play);
    host->settle();
    // Only the two events sent between registeriPodCenter and dealWithiPodCenter are heard; the
    // Play sent afterwards is dropped.
    EXPECT_EQ(heard, (std::vector<int>{103, 104}));
    EXPECT_FALSE(remote.isReceiving());
}

TEST_F(MaskTest, VolumeChangesAreKeptAndPostedUnlessZero)
{
    int posted = 0;
    // Counts the app's own volume notice, which the table expects to stay unposted for a zero or
    // unusable value.
    base::NotificationCenter::defaultCenter().addObserver(kDidChangeVolumeNotification,
                                                          [&](const base::Notification&) { ++posted; });
    // Counts accumulate across rows. 0.4 is kept and posts once; 0, a missing key and a string all
    // leave 0 and post nothing; 1 is kept and brings the count to 2.
    struct Case {
        base::Value info;
        double kept;
        int postedAfter;
    } cases[] = {
        {{{media::AudioVolumeNotificationParameter, 0.4}}, 0.4, 1},
        {{{media::AudioVolumeNotificationParameter, 0}}, 0, 1},
        {{{"other", 0.7}}, 0, 1},
        {{{media::AudioVolumeNotificationParameter, "loud"}}, 0, 1},
        {{{media::AudioVolumeNotificationParameter, 1}}, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info.dump());
        base::NotificationCenter::defaultCenter().post(media::SystemVolumeDidChangeNotification, nullptr, c.info);
        EXPECT_DOUBLE_EQ(app->systemVolumeValue, c.kept);
        EXPECT_EQ(posted, c.postedAfter);
    }
    // The real volume control reports through the same notice.
    media::SystemVolume::shared().setVolume(0.25f);
    host->settle();
    EXPECT_DOUBLE_EQ(app->systemVolumeValue, 0.25);
}
