#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/DeviceProfile.h"
#include "platform/ui/gfx/Geometry.h"

namespace ui {

class Image;
class View;
class Window;

// Runs the window without a display: for tests (taps, presses, drags and typing at
// window points, on the same touch path as the SDL window) and for the app's headless
// mode, which writes a PNG of the screen each time it settles.
class HeadlessHost {
public:
    // Takes the profile as the screen's and shows a key window of its size.
    explicit HeadlessHost(const base::DeviceProfile& profile = base::DeviceProfile::current());
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    std::shared_ptr<Window> window() const { return m_window; }
    // Puts a view in the window, filling it.
    void setRootView(const std::shared_ptr<View>& view);

    // Finger input at screen (window) points; each call lays out first and settles after.
    void tap(Point p);
    void doubleTap(Point p);
    // Holds the finger for seconds of clock time (the run loop runs meanwhile).
    void press(Point p, double seconds);
    // Down at from, steps moves spread over seconds, up at to.
    void drag(Point from, Point to, int steps = 10, double seconds = 0.2);
    // Single touch events, for several fingers.
    void touchDown(Point p, int finger = 0);
    void touchMove(Point p, int finger = 0);
    void touchUp(Point p, int finger = 0);

    // Text for the first responder: "\n" is the return key, "\b" deletes backwards.
    void typeText(const std::string& text);

    // Moves the clock (manual in tests) and runs what falls due, then settles.
    void advance(double seconds);
    // Runs what is posted, lays out every window, and writes a shot when something changed
    // and shots are on.
    void settle();

    // Shots: a PNG of the screen at each settle that changed something.
    void setShotsDirectory(const std::string& dir);
    const std::string& shotsDirectory() const { return m_shotsDir; }
    const std::vector<std::string>& shotsWritten() const { return m_shots; }
    // Writes the screen now; returns the file, or "" when it could not. run() prints how
    // long the drawing and the PNG (both on the calling thread) took.
    std::string writeShot(const std::string& name = "");

    // Every visible window composited, at scale (0: the screen's).
    static std::shared_ptr<Image> renderScreen(double scale = 0);

    // The app's headless mode: runs the real run loop, writing a shot whenever the screen
    // has been quiet for quietSeconds after a change, until stop() or maxSeconds (< 0: no end).
    void run(double maxSeconds, double quietSeconds = 0.3);
    void stop();
    // Called by run() each time the screen has settled after a change, with the shot
    // written ("" when none was); the handler may tap, drag or stop.
    void setSettledHandler(std::function<void(const std::string& shot)> handler);

private:
    void layoutAll();
    std::shared_ptr<Window> m_window;
    std::string m_shotsDir;
    std::vector<std::string> m_shots;
    int m_shotIndex = 0;
    bool m_stop = false;
    std::function<void(const std::string&)> m_settled;
    double m_lastDrawSeconds = 0;
    double m_lastWriteSeconds = 0;
};

} // namespace ui
