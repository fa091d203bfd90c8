#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/DeviceProfile.h"

namespace ui {

class View;
class Window;

// A phone-sized desktop window (SDL2) showing the screen's windows: it renders when
// something changed (and while layer animations run), takes the mouse as one finger
// and the wheel as a drag, sends typed text to the first responder, and has debug keys:
// R rotate, N cycle the network override, S screenshot (with Ctrl while a text field
// has the keyboard). The main run loop runs inside its event loop.
class SdlHost {
public:
    struct Options {
        // Window pixels per point.
        double windowScale = 1;
        // Where screenshots go ("" : a "shots" folder in the current one).
        std::string shotsDir;
        std::string title = "澜屿视频";
    };

    explicit SdlHost(const base::DeviceProfile& profile, Options options);
    explicit SdlHost(const base::DeviceProfile& profile = base::DeviceProfile::current());
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Opens the desktop window; false (with the reason) when there is no display.
    bool open(std::string* error = nullptr);
    std::shared_ptr<Window> window() const;
    void setRootView(const std::shared_ptr<View>& view);

    // Runs until the window is closed or quit() is called; returns the exit status.
    int run();
    void quit();

    // Debug key hooks, set by the app: R, and N (returns a name for the new state).
    void setRotateHandler(std::function<void()> handler);
    void setNetworkCycleHandler(std::function<std::string()> handler);
    // Writes what the window shows now as a PNG; returns the path or "".
    std::string screenshot();
    // Schedules a screenshot after seconds, and quitting after seconds (< 0: never).
    void screenshotAfter(double seconds);
    void quitAfter(double seconds);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace ui
