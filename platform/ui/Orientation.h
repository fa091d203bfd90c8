#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/DeviceProfile.h"
#include "platform/ui/gfx/Geometry.h"

namespace ui {

class ViewController;
class Window;

// Values as on the phone platform (the app stores and compares them).
enum class DeviceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3, // home button on the right
    LandscapeRight = 4, // home button on the left
    FaceUp = 5,
    FaceDown = 6,
};

enum class InterfaceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 4,
    LandscapeRight = 3,
};

// Masks are 1 << orientation value: portrait 2, landscape right 8, landscape left 16.
enum InterfaceOrientationMask : unsigned {
    InterfaceOrientationMaskPortrait = 1u << 1,
    InterfaceOrientationMaskPortraitUpsideDown = 1u << 2,
    InterfaceOrientationMaskLandscapeRight = 1u << 3,
    InterfaceOrientationMaskLandscapeLeft = 1u << 4,
    InterfaceOrientationMaskLandscape = (1u << 3) | (1u << 4),
    InterfaceOrientationMaskAllButUpsideDown = (1u << 1) | (1u << 3) | (1u << 4),
    InterfaceOrientationMaskAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4),
};

inline unsigned orientationMask(InterfaceOrientation o)
{
    return o == InterfaceOrientation::Unknown ? 0u : 1u << unsigned(o);
}
inline bool isLandscape(InterfaceOrientation o)
{
    return o == InterfaceOrientation::LandscapeLeft || o == InterfaceOrientation::LandscapeRight;
}
inline bool isLandscape(DeviceOrientation o)
{
    return o == DeviceOrientation::LandscapeLeft || o == DeviceOrientation::LandscapeRight;
}
// The interface orientation that follows a device orientation (landscape sides swap:
// a device turned left shows the interface turned right); Unknown for face up/down.
InterfaceOrientation interfaceOrientationFor(DeviceOrientation o);
DeviceOrientation deviceOrientationFor(InterfaceOrientation o);

// Notifications (names as the phone's, so app code can observe them by name).
inline constexpr const char* kDeviceOrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";
inline constexpr const char* kWillChangeStatusBarOrientationNotification =
    "UIApplicationWillChangeStatusBarOrientationNotification";
inline constexpr const char* kDidChangeStatusBarOrientationNotification =
    "UIApplicationDidChangeStatusBarOrientationNotification";
// userInfo key of the two status-bar notifications: the new (will) or old (did) orientation.
inline constexpr const char* kStatusBarOrientationUserInfoKey = "UIApplicationStatusBarOrientationUserInfoKey";

// The simulated device orientation and the interface (status-bar) orientation. A phone
// turned in the hand becomes setDeviceOrientation(); the interface follows when the
// front controller allows it. Rotating the interface swaps the screen's point bounds,
// gives every full-screen window the new bounds and lays their controllers out again.
class Orientation {
public:
    static Orientation& shared();

    DeviceOrientation deviceOrientation() const { return m_device; }
    // The device turned (also the app's way of forcing a rotation): posts the device
    // notification, then rotates the interface when the front controller of the key
    // window allows the new orientation.
    void setDeviceOrientation(DeviceOrientation orientation);

    InterfaceOrientation statusBarOrientation() const { return m_interface; }
    // Turns the interface (status bar, screen bounds, windows) at once; posts the will
    // and did notifications. Nothing happens when it is already so.
    void setStatusBarOrientation(InterfaceOrientation orientation, bool animated = false);

    // Asks the front controller again (after its answers changed).
    void attemptRotationToDeviceOrientation();
    // Makes sure the front controller of the window supports the interface orientation;
    // turns to its preferred one (else the first it supports) when it does not.
    void enforceSupportedOrientation(Window* window = nullptr);

    // The app delegate's answer for a window (default: all but upside down).
    void setApplicationSupportedOrientations(std::function<unsigned(Window*)> provider);
    unsigned applicationSupportedOrientations(Window* window) const;

    // Duration of an animated rotation.
    static constexpr double kRotationDuration = 0.3;

    // Screen bounds for an orientation of the current profile (portrait = profile).
    static Rect boundsFor(InterfaceOrientation orientation);
    // Back to portrait and the profile's own bounds, without notifications (between tests).
    void reset();

private:
    Orientation() = default;
    void rotateInterface(InterfaceOrientation orientation, bool animated);

    DeviceOrientation m_device = DeviceOrientation::Portrait;
    InterfaceOrientation m_interface = InterfaceOrientation::Portrait;
    std::function<unsigned(Window*)> m_appSupported;
    bool m_rotating = false;
};

} // namespace ui
