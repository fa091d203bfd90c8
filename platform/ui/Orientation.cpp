/*
 * Tracks the device's physical orientation and the interface's orientation as one process-wide
 * object and rotates the interface between them. A device change calls
 * attemptRotationToDeviceOrientation, which lets the rotation through only when the app's mask and
 * the front controller both allow it. enforceSupportedOrientation moves the interface off an
 * orientation that is no longer allowed. rotateInterface does the work: it posts will and did
 * notifications, updates the screen profile, resizes full-screen windows, lays every window out
 * again and tells the keyboard.
 */
#include "platform/ui/Orientation.h"
#include "platform/base/Json.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

// The landscape cases cross over: device LandscapeLeft gives interface LandscapeRight and the
// reverse. deviceOrientationFor undoes this mapping, and any other value maps to Unknown.
InterfaceOrientation interfaceOrientationFor(DeviceOrientation o)
{
    switch (o) {
    case DeviceOrientation::Portrait: return InterfaceOrientation::Portrait;
    case DeviceOrientation::PortraitUpsideDown: return InterfaceOrientation::PortraitUpsideDown;
    case DeviceOrientation::LandscapeLeft: return InterfaceOrientation::LandscapeRight;
    case DeviceOrientation::LandscapeRight: return InterfaceOrientation::LandscapeLeft;
    default: return InterfaceOrientation::Unknown;
    }
}

DeviceOrientation deviceOrientationFor(InterfaceOrientation o)
{
    switch (o) {
    case InterfaceOrientation::Portrait: return DeviceOrientation::Portrait;
    case InterfaceOrientation::PortraitUpsideDown: return DeviceOrientation::PortraitUpsideDown;
    case InterfaceOrientation::LandscapeLeft: return DeviceOrientation::LandscapeRight;
    case InterfaceOrientation::LandscapeRight: return DeviceOrientation::LandscapeLeft;
    default: return DeviceOrientation::Unknown;
    }
}

Orientation& Orientation::shared()
{
    // never destroyed: the app's objects may still reach it while the process ends
    static Orientation* orientation = new Orientation();
    return *orientation;
}

Rect Orientation::boundsFor(InterfaceOrientation o)
{
    const auto& p = base::DeviceProfile::current();
    // Landscape swaps the profile's sides, so a 400 by 800 point profile gives 800 by 400.
    if (isLandscape(o))
        return Rect(0, 0, p.pointHeight, p.pointWidth);
    return Rect(0, 0, p.pointWidth, p.pointHeight);
}

void Orientation::setDeviceOrientation(DeviceOrientation orientation)
{
    // Only a real change posts the notification and tries a rotation.
    if (orientation == m_device)
        return;
    m_device = orientation;
    base::NotificationCenter::defaultCenter().post(kDeviceOrientationDidChangeNotification);
    attemptRotationToDeviceOrientation();
}

void Orientation::setApplicationSupportedOrientations(std::function<unsigned(Window*)> provider)
{
    m_appSupported = std::move(provider);
}

unsigned Orientation::applicationSupportedOrientations(Window* window) const
{
    // With no provider installed, every orientation except upside down is allowed.
    return m_appSupported ? m_appSupported(window) : unsigned(InterfaceOrientationMaskAllButUpsideDown);
}

namespace {
std::shared_ptr<ViewController> frontOf(Window* window)
{
    if (!window)
        return nullptr;
    auto root = window->rootViewController();
    return root ? ViewController::frontController(root) : nullptr;
}
} // namespace

void Orientation::attemptRotationToDeviceOrientation()
{
    InterfaceOrientation target = interfaceOrientationFor(m_device);
    // Unknown covers device values with no interface counterpart, so those never rotate.
    if (target == InterfaceOrientation::Unknown || target == m_interface)
        return;
    auto window = Screen::main().keyWindow();
    unsigned allowed = applicationSupportedOrientations(window.get());
    if (auto front = frontOf(window.get())) {
        // A front controller that refuses autorotation blocks the rotation entirely. When there is
        // no front controller, only the app's mask applies.
        if (!front->shouldAutorotate())
            return;
        allowed &= front->supportedInterfaceOrientations();
    }
    if (allowed & orientationMask(target))
        rotateInterface(target, true);
}

void Orientation::enforceSupportedOrientation(Window* window)
{
    // When no window is passed, `keep` holds the key window alive for the rest of this call.
    std::shared_ptr<Window> keep;
    if (!window) {
        keep = Screen::main().keyWindow();
        window = keep.get();
    }
    auto front = frontOf(window);
    if (!front)
        return;
    unsigned allowed = front->supportedInterfaceOrientations() & applicationSupportedOrientations(window);
    // Nothing happens when no orientation is allowed or the current one already is.
    if (allowed == 0 || (allowed & orientationMask(m_interface)))
        return;
    InterfaceOrientation target = front->preferredInterfaceOrientationForPresentation();
    if (!(allowed & orientationMask(target))) {
        target = InterfaceOrientation::Unknown;
        // Fallback order: the device's own orientation, then Portrait, LandscapeLeft,
        // LandscapeRight and PortraitUpsideDown. The first allowed one wins.
        for (auto o :
             {interfaceOrientationFor(m_device), InterfaceOrientation::Portrait, InterfaceOrientation::LandscapeLeft,
              InterfaceOrientation::LandscapeRight, InterfaceOrientation::PortraitUpsideDown}) {
            if (o != InterfaceOrientation::Unknown && (allowed & orientationMask(o))) {
                target = o;
                break;
            }
        }
    }
    if (target != InterfaceOrientation::Unknown)
        rotateInterface(target, false);
}

void Orientation::setStatusBarOrientation(InterfaceOrientation orientation, bool animated)
{
    // Unknown and the current orientation are ignored.
    if (orientation == InterfaceOrientation::Unknown || orientation == m_interface)
        return;
    rotateInterface(orientation, animated);
}

void Orientation::rotateInterface(InterfaceOrientation orientation, bool)
{
    // Observers of the notifications, or layout code, may call back in while a rotation is
    // underway. This flag turns those nested calls into no-ops.
    if (m_rotating)
        return;
    m_rotating = true;
    InterfaceOrientation old = m_interface;
    auto& center = base::NotificationCenter::defaultCenter();
    // The will notification carries the new orientation; the did notification below carries the
    // old one.
    center.post(kWillChangeStatusBarOrientationNotification, nullptr,
                base::Value{{kStatusBarOrientationUserInfoKey, int(orientation)}});
    m_interface = orientation;

    // Both bounds are computed before the switch, so full-screen windows can be matched by
    // comparing against oldBounds.
    Rect oldBounds = boundsFor(old), newBounds = boundsFor(orientation);
    base::DeviceProfile profile = base::DeviceProfile::current();
    // The current profile is copied and its sides swapped for landscape before it is given to the
    // screen.
    if (isLandscape(orientation))
        std::swap(profile.pointWidth, profile.pointHeight);
    Screen::main().setProfile(profile);

    for (auto& w : Screen::main().windows()) {
        // full-screen windows take the new bounds; smaller ones keep their frames
        if (w->frame() == oldBounds)
            w->setFrame(newBounds);
        if (auto root = w->rootViewController()) {
            // Each root controller hears the new size before the window lays itself out.
            root->viewWillTransitionToSize(w->bounds().size);
            root->layoutPresentedViews();
        }
        w->setNeedsLayout();
        w->layoutIfNeeded();
        w->markDirty();
    }
    Keyboard::shared().interfaceDidRotate();
    center.post(kDidChangeStatusBarOrientationNotification, nullptr,
                base::Value{{kStatusBarOrientationUserInfoKey, int(old)}});
    m_rotating = false;
}

void Orientation::reset()
{
    // Restores portrait for both orientations, removes the app's provider and resets the screen to
    // the current device profile.
    m_device = DeviceOrientation::Portrait;
    m_interface = InterfaceOrientation::Portrait;
    m_appSupported = nullptr;
    m_rotating = false;
    Screen::main().setProfile(base::DeviceProfile::current());
}

} // namespace ui
