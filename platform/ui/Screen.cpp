/*
 * Holds the device profile and the windows shown on the screen, each only by weak pointer, so a
 * destroyed window drops out by itself. windows() yields live, visible windows sorted by level,
 * and windowAt hit-tests them front to back. addWindow and setKeyWindow fill an empty main window,
 * and removeWindow hands the key role to the front window that remains.
 */
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Window.h"

namespace ui {

Screen& Screen::main()
{
    // never destroyed: the app's objects may still reach it while the process ends
    static Screen* screen = new Screen(base::DeviceProfile::current());
    return *screen;
}

Screen::Screen(const base::DeviceProfile& profile)
    : m_profile(profile)
{
}

void Screen::setProfile(const base::DeviceProfile& profile)
{
    m_profile = profile;
}

std::vector<std::shared_ptr<Window>> Screen::windows() const
{
    std::vector<std::shared_ptr<Window>> out;
    for (auto& w : m_windows) {
        if (auto win = w.lock(); win && !win->isHidden())
            out.push_back(win);
    }
    // The stable sort keeps order of adding within a level, so of two windows at one level the one
    // added later is in front.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a->windowLevel() < b->windowLevel(); });
    return out;
}

void Screen::addWindow(const std::shared_ptr<Window>& window)
{
    if (!window)
        return;
    // Drops dead entries and any earlier entry for this window, so adding a window again moves it
    // to the front of its level.
    m_windows.erase(std::remove_if(m_windows.begin(), m_windows.end(),
                                   [&](const auto& w) { return w.expired() || w.lock() == window; }),
                    m_windows.end());
    m_windows.push_back(window);
    if (m_mainWindow.expired())
        m_mainWindow = window;
}

void Screen::removeWindow(const Window* window)
{
    m_windows.erase(std::remove_if(m_windows.begin(), m_windows.end(),
                                   [&](const auto& w) { return w.expired() || w.lock().get() == window; }),
                    m_windows.end());
    // When the key window goes, the frontmost visible window left becomes key, or none if no
    // window is left.
    if (auto key = m_keyWindow.lock(); key && key.get() == window) {
        m_keyWindow.reset();
        auto rest = windows();
        if (!rest.empty())
            m_keyWindow = rest.back();
    }
}

void Screen::setKeyWindow(const std::shared_ptr<Window>& window)
{
    m_keyWindow = window;
    if (window && m_mainWindow.expired())
        m_mainWindow = window;
}

std::shared_ptr<Window> Screen::windowAt(Point p) const
{
    auto list = windows();
    // Walks from the front so the topmost window taking the point wins.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Point local = (*it)->convertPointFromScreen(p);
        if ((*it)->hitTest(local, nullptr))
            return *it;
    }
    return nullptr;
}

bool Screen::needsDisplay() const
{
    for (auto& w : m_windows) {
        if (auto win = w.lock(); win && win->isDirty())
            return true;
    }
    return false;
}

void Screen::reset()
{
    m_windows.clear();
    m_keyWindow.reset();
    m_mainWindow.reset();
}

void Screen::setBrightness(double brightness)
{
    // NaN becomes 0 and other values are clamped: 1.4 becomes 1, -0.2 becomes 0.
    m_brightness = std::isnan(brightness) ? 0 : std::clamp(brightness, 0.0, 1.0);
}

} // namespace ui
