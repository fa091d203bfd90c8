/*
 * These tests drive a HeadlessHost built from a named device profile through taps, presses, typed
 * text, settles and runs, then check the screen, the responders and the shot files that result.
 * One test drives the SdlHost through SDL's dummy video driver instead. Before each test the
 * fixture makes a fresh host with a white root view filling its one window. It destroys that host
 * before the AppTest teardown. The helper views record what reaches them: TextSink takes keyboard
 * input as first responder, and PressLog keeps the timestamps of a touch's start and end.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/ui/Control.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/host/SdlHost.h"
#include "platform/ui/host/ShotFiles.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "tests/support/TestEnv.h"

using namespace ui;

namespace {

// Accepts first responder and collects keyboard input. Inserted text is appended, a backspace
// drops the last byte, and each newline is counted in returns instead of being stored, so text and
// newlines can be checked apart.
class TextSink : public View {
public:
    std::string text;
    int returns = 0;
    bool canBecomeFirstResponder() const override { return true; }
    void insertText(const std::string& t) override { text += t; }
    void deleteBackward() override
    {
        // The emptiness check makes a backspace with no text a no-op, since pop_back on an empty
        // string is undefined.
        if (!text.empty())
            text.pop_back();
    }
    void insertNewline() override { ++returns; }
};

// Keeps the timestamp of the first touch when it begins and when it ends, so a test can measure
// how long the host held a finger down.
class PressLog : public View {
public:
    using View::View;
    double began = 0, ended = 0;
    // front() needs a non-empty touch set; the host's single-finger press supplies one touch.
    void touchesBegan(const TouchSet& t, const Event&) override { began = t.front()->timestamp(); }
    void touchesEnded(const TouchSet& t, const Event&) override { ended = t.front()->timestamp(); }
};

class HostTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The profile is dereferenced unchecked, so the name must exist. Its 640x1136 pixels at
        // scale 2 make a 320 x 568 point screen, which the first test checks.
        host = std::make_unique<HeadlessHost>(*base::DeviceProfile::named("640x1136"));
        root = std::make_shared<View>();
        root->setBackgroundColor(Color::white());
        // Installing the root makes it fill the window, so root->frame() equals the screen bounds.
        host->setRootView(root);
    }
    void TearDown() override
    {
        // The host is destroyed before AppTest::TearDown, so its window and views go away while
        // the environment AppTest set up still exists.
        host.reset();
        AppTest::TearDown();
    }
    std::unique_ptr<HeadlessHost> host;
    std::shared_ptr<View> root;
};

} // namespace

TEST_F(HostTest, WindowTakesTheProfilesScreen)
{
    EXPECT_EQ(Screen::main().bounds(), Rect(0, 0, 320, 568));
    EXPECT_EQ(Screen::main().scale(), 2);
    EXPECT_EQ(Screen::main().pixelMode(), "640x1136");
    EXPECT_EQ(host->window()->frame(), Rect(0, 0, 320, 568));
    EXPECT_TRUE(host->window()->isKeyWindow());
    EXPECT_EQ(root->frame(), Rect(0, 0, 320, 568));
}

TEST_F(HostTest, TapReachesAControlAndARecogniser)
{
    int pressed = 0, tapped = 0;
    auto button = std::make_shared<Control>(Rect(20, 40, 100, 44));
    // Counts only touch-up-inside, so a touch that begins on the button and ends on it adds one.
    button->addTarget([&](Control&) { ++pressed; }, ControlEventTouchUpInside);
    auto mask = std::make_shared<View>(Rect(0, 300, 320, 200));
    auto g = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer& r) {
        // Only the Ended state is counted, so one completed tap adds exactly one whatever other
        // states the recogniser passes through.
        if (r.state() == GestureRecognizerState::Ended)
            ++tapped;
    });
    mask->addGestureRecognizer(g);
    root->addSubview(button);
    root->addSubview(mask);

    // (30,50) lies in the button (x 20 to 120, y 40 to 84), so pressed becomes 1. (30,350) lies in
    // the mask (y 300 to 500), so the recogniser ends once. (300,10) hits only the root, so
    // neither counter moves.
    host->tap({30, 50});
    host->tap({30, 350});
    host->tap({300, 10}); // on nothing in particular
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(tapped, 1);
}

TEST_F(HostTest, PressHoldsTheFingerForClockTime)
{
    auto v = std::make_shared<PressLog>(Rect(0, 0, 320, 568));
    root->addSubview(v);
    // The clock is read before the press. The test expects exact equality at both ends, so the
    // host must stamp the touch start at this time and advance the clock by the 1.5 seconds itself
    // rather than sleep.
    double start = base::Clock::current().monotonic();
    host->press({100, 100}, 1.5);
    EXPECT_DOUBLE_EQ(v->began, start);
    EXPECT_DOUBLE_EQ(v->ended, start + 1.5);
}

TEST_F(HostTest, TypedTextGoesToTheFirstResponder)
{
    auto field = std::make_shared<TextSink>();
    root->addSubview(field);
    // With no first responder the text is dropped; the later expectation of "你好a" shows that
    // "lost" never arrived.
    host->typeText("lost"); // nobody has the keyboard yet
    ASSERT_TRUE(field->becomeFirstResponder());
    // The backspace removes the 'b' and the newline only bumps returns, so the text ends as "你好a"
    // with one return.
    host->typeText("你好ab\b\n");
    EXPECT_EQ(field->text, "你好a");
    EXPECT_EQ(field->returns, 1);
    // leaving the window gives the keyboard up
    field->removeFromSuperview();
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(HostTest, ShotsAreWrittenWhenTheScreenChanges)
{
    std::string dir = home->path() + "/shots";
    host->setShotsDirectory(dir);
    host->settle();
    EXPECT_TRUE(host->shotsWritten().empty()); // nothing changed since the last settle

    auto box = std::make_shared<View>(Rect(100, 200, 50, 50));
    box->setBackgroundColor(Color::rgb(0x0000ff));
    root->addSubview(box);
    // Adding the box changes what is drawn, so this settle writes exactly one shot.
    host->settle();
    ASSERT_EQ(host->shotsWritten().size(), 1u);
    // Read back at scale 2, the box at points (100,200) size 50 covers pixels 200 to 299 across
    // and 400 to 499 down. (250,450) is therefore blue and (250,600) below it is white.
    auto shot = Image::fromFile(host->shotsWritten()[0], 2);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->pixelWidth(), 640);
    EXPECT_EQ(shot->pixelHeight(), 1136);
    EXPECT_EQ(shot->colorAt(250, 450), Color::rgb(0x0000ff));
    EXPECT_EQ(shot->colorAt(250, 600), Color::white());
    // A second with nothing changed adds no file.
    host->advance(1);
    EXPECT_EQ(host->shotsWritten().size(), 1u);
}

// The app's headless mode given no time (`--seconds 0`) still lays out, draws and writes
// its first screen once before it ends.
TEST_F(HostTest, ARunOfNoTimeWritesTheFirstScreen)
{
    std::string dir = home->path() + "/first-shot";
    host->setShotsDirectory(dir);
    auto box = std::make_shared<View>(Rect(100, 200, 50, 50));
    box->setBackgroundColor(Color::rgb(0x00ff00));
    root->addSubview(box);
    host->run(0);
    ASSERT_EQ(host->shotsWritten().size(), 1u);
    auto shot = Image::fromFile(host->shotsWritten()[0], 2);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->colorAt(250, 450), Color::rgb(0x00ff00));
}

// A run stopped by work that changed the screen in the same moment (the app's headless
// tour stopping as the home feed settles) still writes that last screen.
TEST_F(HostTest, AStopThatComesWithAChangeWritesTheChangedScreen)
{
    std::string dir = home->path() + "/last-shot";
    host->setShotsDirectory(dir);
    // The dispatched work stops the host through this plain pointer; the unique_ptr stays owned by
    // the fixture.
    HeadlessHost* running = host.get();
    auto box = std::make_shared<View>(Rect(100, 200, 50, 50));
    box->setBackgroundColor(Color::rgb(0xff0000));
    bool scheduled = false;
    // once the first screen is written, work run while the host waits changes it and stops
    host->setSettledHandler([&](const std::string&) {
        // exchange returns the old flag and sets it, so only the first settle schedules work. The
        // settle that follows the added box returns here.
        if (std::exchange(scheduled, true))
            return;
        // The work runs on the main queue while the host waits. It adds the box and stops in the
        // same turn, and the test expects the changed screen to be written before the run ends.
        base::dispatch::main([&] {
            root->addSubview(box);
            running->stop();
        });
    });
    root->setBackgroundColor(Color::rgb(0x00ff00));
    host->run(-1, 0);
    // Cleared right after the run because the handler captures this test's locals by reference.
    host->setSettledHandler(nullptr);
    // Two shots: the first screen with its green background, then the one with the red box.
    ASSERT_EQ(host->shotsWritten().size(), 2u);
    auto shot = Image::fromFile(host->shotsWritten().back(), 2);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->colorAt(250, 450), Color::rgb(0xff0000));
}

// Two runs writing into one folder: numbers follow the pictures already there and are
// never taken twice, even when a run's own count is behind.
TEST_F(HostTest, ShotNumbersFollowThoseAlreadyInTheFolder)
{
    std::string dir = home->path() + "/shared-shots";
    std::filesystem::create_directories(dir);
    // Only shot-0007 counts toward numbering: shot-notes has no number and window-0042 has another
    // prefix.
    for (const char* name : {"shot-0007.png", "shot-notes.png", "window-0042.png"})
        std::ofstream(dir + "/" + name) << "x";
    int first = 0, second = 0;
    // Both counters start at 0, yet each claim takes the next number free in the folder. First
    // gets 8, second gets 9 because 8 is now taken, and first then gets 10 although its own count
    // was behind.
    EXPECT_EQ(claimShotFile(dir, "shot-", 4, first), dir + "/shot-0008.png");
    EXPECT_EQ(claimShotFile(dir, "shot-", 4, second), dir + "/shot-0009.png");
    EXPECT_EQ(claimShotFile(dir, "shot-", 4, first), dir + "/shot-0010.png");
    int fresh = 0;
    // With nothing matching in the folder, numbering starts at 1, padded to the three digits asked
    // for.
    EXPECT_EQ(claimShotFile(dir + "/new", "window-", 3, fresh), dir + "/new/window-001.png");
    EXPECT_EQ(std::ifstream(dir + "/shot-0007.png").get(), 'x'); // nothing already there is written over

    host->setShotsDirectory(dir);
    root->addSubview(std::make_shared<View>(Rect(0, 0, 10, 10)));
    host->settle();
    ASSERT_EQ(host->shotsWritten().size(), 1u);
    // The host's own numbering continues after the 10 claimed above.
    EXPECT_EQ(host->shotsWritten()[0], dir + "/shot-0011.png");
}

TEST_F(HostTest, ASecondWindowIsDrawnAboveAndTakesTheTouches)
{
    int under = 0, over = 0;
    auto button = std::make_shared<Control>(Rect(0, 0, 320, 568));
    button->addTarget([&](Control&) { ++under; }, ControlEventTouchUpInside);
    root->addSubview(button);

    auto panel = std::make_shared<Window>(Rect(0, 0, 320, 568));
    panel->setBackgroundColor(Color::black().withAlpha(0.5));
    auto sheet = std::make_shared<Control>(Rect(0, 368, 320, 200));
    sheet->setBackgroundColor(Color::rgb(0xff0000));
    sheet->addTarget([&](Control&) { ++over; }, ControlEventTouchUpInside);
    panel->addSubview(sheet);
    // The panel window goes above the root window and becomes key; its half-transparent black
    // covers the whole screen.
    panel->makeKeyAndVisible();
    host->settle();

    // (10,400) falls in the sheet (y 368 to 568); (10,10) falls on the panel itself, which takes
    // the touch instead of the button underneath.
    host->tap({10, 400});
    host->tap({10, 10});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0); // the dimmed panel covers the window under it

    // Rendered at scale 1, so pixel coordinates equal points.
    auto image = HeadlessHost::renderScreen(1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->colorAt(10, 400), Color::rgb(0xff0000));
    Color dim = image->colorAt(10, 100);
    // Black at alpha 0.5 over the white root gives about 0.5 red.
    EXPECT_NEAR(dim.r, 0.5, 0.01);

    // Once the panel is hidden, touches reach the button in the window below.
    panel->setHidden(true);
    host->tap({10, 10});
    EXPECT_EQ(under, 1);
}

// The desktop window's event mapping, on SDL's display-less driver: the mouse is one
// finger in window pixels, typed text goes to the first responder.
TEST_F(HostTest, DesktopWindowMapsMouseAndKeyboard)
{
    // The headless host is destroyed first, so the SDL host is the only one during this test.
    host.reset();
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlHost::Options options;
    // With window scale 2, a click at window pixel (60,100) maps to point (30,50), inside the
    // button.
    options.windowScale = 2;
    SdlHost sdl(*base::DeviceProfile::named("750x1334"), options);
    std::string error;
    // Without a usable video driver the test is skipped rather than failed.
    if (!sdl.open(&error))
        GTEST_SKIP() << "no SDL video: " << error;
    auto content = std::make_shared<View>();
    sdl.setRootView(content);
    int pressed = 0;
    auto button = std::make_shared<Control>(Rect(20, 40, 100, 44));
    button->addTarget([&](Control&) { ++pressed; }, ControlEventTouchUpInside);
    auto field = std::make_shared<TextSink>();
    content->addSubview(button);
    content->addSubview(field);

    // The event is taken by value, so each push sends a copy of e as it is at that moment.
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 60; // window pixels: points × 2
    e.button.y = 100;
    push(e);
    e.type = SDL_MOUSEBUTTONUP;
    push(e);
    e = SDL_Event{};
    e.type = SDL_TEXTINPUT;
    // snprintf bounds the UTF-8 text to SDL's fixed text buffer.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "你好");
    push(e);
    e = SDL_Event{};
    e.type = SDL_QUIT;
    push(e);

    // The field must be first responder before run(), because the queued events are handled inside
    // it.
    ASSERT_TRUE(field->becomeFirstResponder());
    // The queued SDL_QUIT ends the loop after the click and the text, and run() returns 0.
    EXPECT_EQ(sdl.run(), 0);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(field->text, "你好");
    ::unsetenv("SDL_VIDEODRIVER");
}
