/*
 * Tests how device turns reach the interface. Orientation::shared().setDeviceOrientation changes
 * the status bar orientation only when the root screen allows it. When it does, it resizes the
 * screen, the window and the root view, calls viewWillTransitionToSize, and posts notifications in
 * a fixed order. TurningController lets each test set which orientations a screen supports,
 * whether it autorotates and which orientation it prefers when presented, and it records the sizes
 * it is told about. OrientationTest installs one as root and logs every orientation notification,
 * adding its status bar orientation value when it has one. Presenting a landscape-only screen
 * turns the interface without a device change, and dismissing it turns it back.
 */
#include <gtest/gtest.h>

#include "platform/base/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "tests/ui/ViewControllerTestSupport.h"

using namespace ui;

namespace {

// A screen that says which way it may turn.
class TurningController : public ViewController {
public:
    // Tests change these fields between device turns; the overrides read them on every query.
    unsigned mask = InterfaceOrientationMaskAllButUpsideDown;
    bool autorotate = true;
    // Unknown means no preference of its own, so the override defers to the base class.
    InterfaceOrientation preferred = InterfaceOrientation::Unknown;
    std::vector<Size> sizes;
    std::shared_ptr<View> fullScreen = std::make_shared<View>();

    bool shouldAutorotate() const override { return autorotate; }
    unsigned supportedInterfaceOrientations() const override { return mask; }
    InterfaceOrientation preferredInterfaceOrientationForPresentation() const override
    {
        return preferred == InterfaceOrientation::Unknown
            ? ViewController::preferredInterfaceOrientationForPresentation()
            : preferred;
    }
    void viewDidLoad() override
    {
        // Flexible width and height make this subview follow the view's bounds when a turn resizes
        // it, which the tests check through its frame.
        fullScreen->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        fullScreen->setFrame(view()->bounds());
        view()->addSubview(fullScreen);
    }
    void viewWillTransitionToSize(Size size) override
    {
        // Records each size before the base class does its work; one turn gives one entry.
        sizes.push_back(size);
        ViewController::viewWillTransitionToSize(size);
    }
};

class OrientationTest : public uitest::ScreenTest {
public:
    // Each test gets a fresh screen, made the window's root in SetUp.
    std::shared_ptr<TurningController> screen = std::make_shared<TurningController>();
    std::vector<std::string> notices;
    void SetUp() override
    {
        ScreenTest::SetUp();
        setRoot(screen);
        auto& center = base::NotificationCenter::defaultCenter();
        for (const char* name : {kDeviceOrientationDidChangeNotification, kWillChangeStatusBarOrientationNotification,
                                 kDidChangeStatusBarOrientationNotification}) {
            // Each entry is the notification's name, followed by a space and the integer status
            // bar orientation when userInfo carries one; the device notification carries none in
            // the expected log.
            center.addObserver(name, [this](const base::Notification& n) {
                std::string entry = n.name;
                if (base::has(n.userInfo, kStatusBarOrientationUserInfoKey))
                    entry += " " + std::to_string(base::getInt(n.userInfo, kStatusBarOrientationUserInfoKey));
                notices.push_back(entry);
            });
        }
    }
};

TEST_F(OrientationTest, TurningTheDeviceLaysTheScreenOutInLandscape)
{
    Orientation::shared().setDeviceOrientation(DeviceOrientation::LandscapeLeft);
    // Here device LandscapeLeft pairs with interface LandscapeRight, and in the later test device
    // LandscapeRight pairs with LandscapeLeft.
    EXPECT_EQ(Orientation::shared().statusBarOrientation(), InterfaceOrientation::LandscapeRight);
    EXPECT_EQ(Screen::main().bounds(), Rect(0, 0, 667, 375));
    EXPECT_EQ(window()->frame(), Rect(0, 0, 667, 375));
    EXPECT_EQ(screen->view()->frame(), Rect(0, 0, 667, 375));
    EXPECT_EQ(screen->fullScreen->frame(), Rect(0, 0, 667, 375));
    // One turn gives one viewWillTransitionToSize, with the landscape size.
    EXPECT_EQ(screen->sizes, (std::vector<Size>{{667, 375}}));
    // The device notice comes first, then will-change and did-change, each with the orientation
    // value shown.
    EXPECT_EQ(notices,
              (std::vector<std::string>{kDeviceOrientationDidChangeNotification,
                                        std::string(kWillChangeStatusBarOrientationNotification) + " 3",
                                        std::string(kDidChangeStatusBarOrientationNotification) + " 1"}));
    // the pixel mode of the screen does not turn with it
    EXPECT_EQ(Screen::main().pixelMode(), "750x1334");
    // Turning back to portrait resizes the subview through its autoresizing mask.
    Orientation::shared().setDeviceOrientation(DeviceOrientation::Portrait);
    EXPECT_EQ(screen->fullScreen->frame(), Rect(0, 0, 375, 667));
}

TEST_F(OrientationTest, ScreensThatDoNotTurnKeepTheInterface)
{
    struct Case {
        const char* name;
        unsigned mask;
        bool autorotate;
    } cases[] = {
        {"portrait only", InterfaceOrientationMaskPortrait, true},
        {"no autorotation", InterfaceOrientationMaskAll, false},
    };
    // Either a portrait-only mask or autorotate false keeps the interface portrait and the view at
    // 375 x 667. Each round sets the device back to Portrait, so the next round's LandscapeRight
    // is a change again.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen->mask = c.mask;
        screen->autorotate = c.autorotate;
        Orientation::shared().setDeviceOrientation(DeviceOrientation::LandscapeRight);
        EXPECT_EQ(Orientation::shared().statusBarOrientation(), InterfaceOrientation::Portrait);
        EXPECT_EQ(screen->view()->frame(), Rect(0, 0, 375, 667));
        Orientation::shared().setDeviceOrientation(DeviceOrientation::Portrait);
    }
    // once allowed, asking again turns it
    screen->autorotate = true;
    screen->mask = InterfaceOrientationMaskAllButUpsideDown;
    // The loop left the device in Portrait, so this is a real change, and it is now allowed.
    Orientation::shared().setDeviceOrientation(DeviceOrientation::LandscapeRight);
    EXPECT_EQ(Orientation::shared().statusBarOrientation(), InterfaceOrientation::LandscapeLeft);
}

TEST_F(OrientationTest, PresentingALandscapeScreenTurnsTheInterfaceAndBack)
{
    // The presenting screen allows only portrait, so dismissal has to turn the interface back.
    screen->mask = InterfaceOrientationMaskPortrait;
    auto player = std::make_shared<TurningController>();
    player->mask = InterfaceOrientationMaskLandscape;
    player->preferred = InterfaceOrientation::LandscapeLeft;
    // the app's navigation controller answers for its top screen
    struct Forwarding : NavigationController {
        using NavigationController::NavigationController;
        // These overrides make the presented navigation controller answer with player's
        // orientations; without them, NavigationController's own answers would be used.
        unsigned supportedInterfaceOrientations() const override
        {
            return topViewController()->supportedInterfaceOrientations();
        }
        InterfaceOrientation preferredInterfaceOrientationForPresentation() const override
        {
            return topViewController()->preferredInterfaceOrientationForPresentation();
        }
    };
    auto forwarding = std::make_shared<Forwarding>(player);
    screen->presentViewController(forwarding, false);
    // Presentation turns the interface to player's preferred LandscapeLeft with no device change.
    EXPECT_EQ(Orientation::shared().statusBarOrientation(), InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(player->fullScreen->frame(), Rect(0, 0, 667, 375));
    screen->dismissViewController(false);
    // After dismissal only the portrait-only screen is left, so the interface returns to Portrait.
    EXPECT_EQ(Orientation::shared().statusBarOrientation(), InterfaceOrientation::Portrait);
    EXPECT_EQ(screen->view()->frame(), Rect(0, 0, 375, 667));
}

} // namespace
