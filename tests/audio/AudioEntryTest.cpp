// The floating audio entry over the application's tab root: hidden until shown, its home
// place (also on a landscape screen), where a drag leaves it on release, when the roots'
// and the audio player's hide keeps it, and its picture over the home tab.
#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioInstall.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/shell/OVAudioEnterView.h"
#include "platform/media/RemoteCommandCenter.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/Screen.h"
#include "tests/home/HomeTest.h"

namespace {

// The background audio player as the shell asks it.
class FakeAudio : public ShellAudioPlayer {
public:
    bool isAudioPlaying() const override { return playing; }
    bool isAudioPause() const override { return !playing; }
    bool isBgPause() const override { return false; }
    void setIsBgPause(bool) override { }
    void resume() override { }
    void stop() override { playing = false; }
    void auidoNetWorkChangedNeedToFail() override { }
    bool isAudioMode() const override { return true; }
    bool isPlayDownLoadType() const override { return false; }
    bool playing = false;
};

class AudioEntryTest : public HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        AudioInstall::install();
        audio = std::make_shared<FakeAudio>();
        AppDelegate::setAudioPlayer(audio);
    }

    void TearDown() override
    {
        OVAudioPlayerManager::shareObject()->isBgPause = false;
        AppDelegate::setAudioPlayer(nullptr);
        if (app)
            app->tabViewController.reset();
        ui::Orientation::shared().reset();
        HomeTest::TearDown();
    }

    // The tab root on the phone, the entry made and shown over it.
    std::shared_ptr<OVAudioEnterView> shownOverTabs(const std::string& mode = "750x1334")
    {
        showTabRoot(mode);
        app->tabViewController = tabRoot;
        auto entry = app->audioEnterView();
        entry->showAudioEnter();
        host->advance(0.5);
        return entry;
    }

    std::shared_ptr<ui::NavigationController> selectedNav() const
    {
        return std::dynamic_pointer_cast<ui::NavigationController>(
            tabRoot->tabBarController()->selectedViewController());
    }

    // A drag of the entry from its middle by (dx, dy) in `steps` equal moves.
    void dragEntry(const OVAudioEnterView& entry, double dx, double dy, int steps = 2)
    {
        const ui::Point from(entry.frame().midX(), entry.frame().midY());
        host->drag(from, ui::Point(from.x + dx, from.y + dy), steps, 0.2);
        host->advance(0.5);
    }

    std::shared_ptr<FakeAudio> audio;
};

bool onScreen(const std::shared_ptr<ui::Window>& window)
{
    for (const auto& shown : ui::Screen::main().windows())
        if (shown == window)
            return true;
    return false;
}

} // namespace

// A new entry waits hidden (off the screen) at its home place; shown, it floats above the
// main window and takes its touches.
TEST_F(AudioEntryTest, HiddenUntilShownThenOverTheMainWindow)
{
    showTabRoot();
    app->tabViewController = tabRoot;
    auto entry = app->audioEnterView();
    EXPECT_TRUE(entry->isHidden());
    EXPECT_FALSE(onScreen(entry));
    EXPECT_FALSE(entry->audioView()->animationView()->isAnimating());
    EXPECT_EQ(entry->frame(), ui::Rect(375 - 72, 667 - 142, 56, 56));
    EXPECT_EQ(entry->windowLevel(), ui::WindowLevelNormal);
    EXPECT_EQ(entry->audioView()->frame(), ui::Rect(0, 0, 56, 56));
    EXPECT_EQ(entry->audioView()->enterBgView()->frame(), ui::Rect(-24, -24, 104, 104));

    entry->showAudioEnter();
    host->advance(0.5);
    EXPECT_FALSE(entry->isHidden());
    EXPECT_EQ(ui::Screen::main().windows().back(), entry);
    EXPECT_EQ(ui::Screen::main().windowAt(ui::Point(331, 553)), entry);
    EXPECT_EQ(entry->audioView()->animationView()->frame(), ui::Rect(0, 0, 56, 56));
    ASSERT_TRUE(entry->audioView()->animationView()->image());
    EXPECT_TRUE(entry->audioView()->animationView()->image()->isAnimated());
    EXPECT_TRUE(entry->audioView()->animationView()->isAnimating());

    // Hiding twice leaves it hidden and off the screen.
    entry->hiddenAnimation();
    entry->hiddenAnimation();
    host->advance(0.5);
    EXPECT_TRUE(entry->isHidden());
    EXPECT_FALSE(onScreen(entry));
    // Off the screen its picture stands still, also one restarted meanwhile.
    EXPECT_FALSE(entry->audioView()->animationView()->isAnimating());
    app->audioEnterView();
    EXPECT_FALSE(entry->audioView()->animationView()->isAnimating());
}

// On release the entry settles: to the nearer side while inside the screen (the middle line
// counts as right), to the top or bottom edge at its own x when it crossed one.
TEST_F(AudioEntryTest, WhereAReleaseSettlesTheEntry)
{
    struct Case {
        const char* name;
        double dx, dy;
        ui::Rect settled;
    };
    // From the home place (303, 525) on a 375 × 667 screen.
    const std::vector<Case> cases = {
        {"centre on the middle line", -143.5, 0, ui::Rect(319, 525, 56, 56)},
        {"left of the middle", -200, -100, ui::Rect(0, 425, 56, 56)},
        {"right of the middle", -100, -300, ui::Rect(319, 225, 56, 56)},
        {"above the top", 0, -540, ui::Rect(303, 0, 56, 56)},
        {"below the bottom", 0, 120, ui::Rect(303, 611, 56, 56)},
        {"across the left edge", -320, -100, ui::Rect(0, 425, 56, 56)},
    };
    auto entry = shownOverTabs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        entry->hiddenAnimation();
        entry->showAudioEnter();
        host->advance(0.5);
        ASSERT_EQ(entry->frame(), ui::Rect(303, 525, 56, 56));
        dragEntry(*entry, c.dx, c.dy);
        EXPECT_EQ(entry->frame(), c.settled);
        EXPECT_FALSE(entry->isHidden());
    }

    // Once past the top it no longer follows the finger up or down until the finger lifts.
    entry->hiddenAnimation();
    entry->showAudioEnter();
    host->advance(0.5);
    const ui::Point from(331, 553);
    host->touchDown(from);
    host->touchMove(ui::Point(331, 13));
    EXPECT_EQ(entry->frame().y(), -15);
    host->touchMove(ui::Point(331, 300));
    EXPECT_EQ(entry->frame().y(), -15);
    host->touchUp(ui::Point(331, 300));
    host->advance(0.5);
    EXPECT_EQ(entry->frame(), ui::Rect(303, 0, 56, 56));
}

// A shown entry stays where it was dragged and its picture starts again; once hidden, the
// next show puts it home.
TEST_F(AudioEntryTest, ADraggedEntryIsKeptWhileShown)
{
    auto entry = shownOverTabs();
    dragEntry(*entry, -200, -100);
    ASSERT_EQ(entry->frame(), ui::Rect(0, 425, 56, 56));
    auto picture = entry->audioView()->animationView();
    entry->showAudioEnter();
    EXPECT_EQ(entry->frame(), ui::Rect(0, 425, 56, 56));
    EXPECT_NE(entry->audioView()->animationView(), picture);
    EXPECT_FALSE(picture->superview());

    entry->hiddenAnimation();
    host->advance(0.5);
    entry->showAudioEnter();
    host->advance(0.5);
    EXPECT_EQ(entry->frame(), ui::Rect(303, 525, 56, 56));
}

// The roots' hide keeps the entry only at the selected tab's root while audio plays; the
// audio player's own hide (a pause from a headset or the panel) goes the same way.
TEST_F(AudioEntryTest, HidingKeepsItOnlyAtATabRootWhileAudioPlays)
{
    struct Case {
        const char* name;
        bool playing;
        bool pushed;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"playing at the root", true, false, true},
        {"paused at the root", false, false, false},
        {"playing with a screen pushed", true, true, false},
        {"paused with a screen pushed", false, true, false},
    };
    auto entry = shownOverTabs();
    auto nav = selectedNav();
    ASSERT_TRUE(nav);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool fromPlayer : {false, true}) {
            entry->showAudioEnter();
            host->advance(0.5);
            audio->playing = c.playing;
            if (c.pushed)
                nav->pushViewController(ui::ViewController::make<ui::ViewController>(), false);
            if (fromPlayer)
                OVAudioPlayerManager::shareObject()->remoteControlReceivedWithEvent(
                    {media::RemoteControlEvent::TypeRemoteControl,
                     static_cast<int>(media::RemoteControlSubtype::Pause)});
            else
                entry->hiddenAudioEnter();
            host->advance(0.5);
            EXPECT_EQ(entry->isShowing(), c.kept) << (fromPlayer ? "from the player" : "from a root");
            if (c.pushed)
                nav->popToRootViewControllerAnimated(false);
            host->settle();
        }
    }

    // Without a delegate a tap does nothing and the entry stays.
    audio->playing = false;
    entry->showAudioEnter();
    host->advance(0.5);
    entry->setAudioEnterDelegate({});
    host->tap(ui::Point(entry->frame().midX(), entry->frame().midY()));
    host->advance(0.5);
    EXPECT_TRUE(entry->isShowing());
    EXPECT_EQ(selectedNav()->viewControllers().size(), 1u);
}

// On a landscape screen the home place is still the portrait screen's: x from the shorter
// side, y from the longer one.
TEST_F(AudioEntryTest, LandscapeKeepsThePortraitHome)
{
    showTabRoot();
    ui::Orientation::shared().setStatusBarOrientation(ui::InterfaceOrientation::LandscapeLeft);
    ASSERT_GT(ui::Screen::main().bounds().width(), ui::Screen::main().bounds().height());
    auto entry = OVAudioEnterView::initOVAudioEnterView();
    EXPECT_EQ(entry->frame(), ui::Rect(375 - 72, 667 - 142, 56, 56));
    entry->showAudioEnter();
    EXPECT_EQ(entry->frame(), ui::Rect(375 - 72, 667 - 142, 56, 56));
}

class AudioEntryPictureTest : public AudioEntryTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(AudioEntryPictureTest, OverTheHomeTab)
{
    const std::string mode = GetParam();
    showTabRoot(mode);
    app->tabViewController = tabRoot;
    ASSERT_TRUE(waitForList());
    host->advance(1);
    auto entry = app->audioEnterView();
    entry->showAudioEnter();
    host->advance(1);
    auto screen = ui::HeadlessHost::renderScreen();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->writePng(snapshotFile("audio_entry_over_home_" + mode)));
}

INSTANTIATE_TEST_SUITE_P(BothPhones, AudioEntryPictureTest, ::testing::Values("750x1334", "1242x2208"));
