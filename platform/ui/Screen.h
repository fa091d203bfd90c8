#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/DeviceProfile.h"
#include "platform/ui/gfx/Geometry.h"

namespace ui {

class Window;

// The phone's screen as the device profile describes it, and the windows shown on it.
class Screen {
public:
    // The main screen, made from base::DeviceProfile::current() on first use.
    static Screen& main();

    explicit Screen(const base::DeviceProfile& profile);
    // Takes another profile (tests, the hosts' --profile flag).
    void setProfile(const base::DeviceProfile& profile);
    const base::DeviceProfile& profile() const { return m_profile; }

    // Bounds in points, origin 0.
    Rect bounds() const { return Rect(0, 0, m_profile.pointWidth, m_profile.pointHeight); }
    double scale() const { return m_profile.scale; }
    Size pixelSize() const { return Size{double(m_profile.pixelWidth), double(m_profile.pixelHeight)}; }
    // "1242x2208", "750x1334", "1125x2001", "640x1136", "640x960", or "" when the screen matches none.
    const std::string& pixelMode() const { return m_profile.pixelMode; }
    bool hasPixelMode(const std::string& mode) const { return !mode.empty() && m_profile.pixelMode == mode; }

    // Visible windows, back to front (by level, then order shown).
    std::vector<std::shared_ptr<Window>> windows() const;
    void addWindow(const std::shared_ptr<Window>& window);
    void removeWindow(const Window* window);
    std::shared_ptr<Window> keyWindow() const { return m_keyWindow.lock(); }
    void setKeyWindow(const std::shared_ptr<Window>& window);
    // The app's main window (the first one made key unless set).
    std::shared_ptr<Window> mainWindow() const { return m_mainWindow.lock(); }
    void setMainWindow(const std::shared_ptr<Window>& window) { m_mainWindow = window; }
    // The topmost visible window that takes a touch at a screen point.
    std::shared_ptr<Window> windowAt(Point p) const;

    // The screen's brightness, 0...1 (the phone's backlight; here a value the app reads and sets).
    double brightness() const { return m_brightness; }
    // Clamped to 0...1.
    void setBrightness(double brightness);

    // Something on any window needs drawing.
    bool needsDisplay() const;
    // Forgets every window (between tests).
    void reset();

private:
    base::DeviceProfile m_profile;
    std::vector<std::weak_ptr<Window>> m_windows;
    std::weak_ptr<Window> m_keyWindow;
    std::weak_ptr<Window> m_mainWindow;
    double m_brightness = 0.5;
};

} // namespace ui
