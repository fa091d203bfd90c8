/*
 * Drives the screen's windows with no display. Each input helper feeds the shared touch dispatcher
 * or the first responder. settle() then drains the main run loop, lays out every window and, when
 * something is dirty, writes an optional PNG before clearing the dirt. In tests, time moves only
 * through advance(), which runs due work before settling. renderScreen() composites every screen
 * window into the image the shots use, and run() is the live form: it polls the real loop and
 * waits for a quiet period after each change before writing a shot and calling the settled
 * handler.
 */
#include "platform/ui/host/HeadlessHost.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/host/ShotFiles.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"

namespace ui {

HeadlessHost::HeadlessHost(const base::DeviceProfile& profile)
{
    // The profile goes to the screen before the window is made, because the window's frame is
    // taken from the bounds this sets.
    base::DeviceProfile::setCurrent(profile);
    Screen::main().setProfile(profile);
    m_window = std::make_shared<Window>(Screen::main().bounds());
    m_window->setBackgroundColor(Color::white());
    m_window->makeKeyAndVisible();
    Screen::main().setMainWindow(m_window);
}

HeadlessHost::~HeadlessHost()
{
    // Touches still tracked are dropped before the window leaves the screen, so no gesture stays
    // in progress once it is gone.
    TouchDispatcher::shared().reset();
    Screen::main().removeWindow(m_window.get());
}

void HeadlessHost::setRootView(const std::shared_ptr<View>& view)
{
    m_window->setRootView(view);
    settle();
}

void HeadlessHost::layoutAll()
{
    for (auto& w : Screen::main().windows())
        w->layoutIfNeeded();
}

void HeadlessHost::touchDown(Point p, int finger)
{
    // Only the down lays out first, so it lands on current frames; moves and ups follow a settle
    // that has already laid out.
    layoutAll();
    TouchDispatcher::shared().touchDown(finger, p);
    settle();
}

void HeadlessHost::touchMove(Point p, int finger)
{
    TouchDispatcher::shared().touchMove(finger, p);
    settle();
}

void HeadlessHost::touchUp(Point p, int finger)
{
    TouchDispatcher::shared().touchUp(finger, p);
    settle();
}

void HeadlessHost::tap(Point p)
{
    touchDown(p);
    touchUp(p);
}

void HeadlessHost::doubleTap(Point p)
{
    tap(p);
    // The 0.1 s gap is clock time, so timers that fall due between the two taps run as they would
    // for a real double tap.
    advance(0.1);
    tap(p);
}

void HeadlessHost::press(Point p, double seconds)
{
    touchDown(p);
    advance(seconds);
    touchUp(p);
}

void HeadlessHost::drag(Point from, Point to, int steps, double seconds)
{
    // At least one step keeps the division nonzero. With the defaults (10 steps, 0.2 s), each step
    // advances 0.02 s and moves to t = 0.1, 0.2 … 1.0, so the last move already reaches `to`
    // before the up.
    steps = std::max(1, steps);
    touchDown(from);
    for (int i = 1; i <= steps; ++i) {
        advance(seconds / steps);
        double t = double(i) / steps;
        touchMove(Point{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    touchUp(to);
}

void HeadlessHost::typeText(const std::string& text)
{
    std::string run;
    // Plain characters collect into one run for a single insertText, and the run is flushed before
    // a return or backspace so edits keep their order: "ab\bc" gives insertText("ab"),
    // deleteBackward, insertText("c"). The responder is looked up at each action, so text after a
    // focus change goes to the new one.
    auto flush = [&] {
        if (run.empty())
            return;
        if (auto r = Responder::currentFirstResponder())
            r->insertText(run);
        run.clear();
    };
    for (char c : text) {
        if (c == '\n') {
            flush();
            if (auto r = Responder::currentFirstResponder())
                r->insertNewline();
        } else if (c == '\b') {
            flush();
            if (auto r = Responder::currentFirstResponder())
                r->deleteBackward();
        } else {
            run.push_back(c);
        }
    }
    flush();
    settle();
}

void HeadlessHost::advance(double seconds)
{
    base::RunLoop::main().advance(seconds);
    settle();
}

void HeadlessHost::settle()
{
    base::RunLoop::main().drain();
    layoutAll();
    // With nothing dirty there is no shot and nothing to clear. Otherwise the dirt is cleared even
    // when shots are off, so the next settle reacts only to newer changes.
    if (!Screen::main().needsDisplay())
        return;
    if (!m_shotsDir.empty())
        writeShot();
    for (auto& w : Screen::main().windows())
        w->clearDirty();
}

void HeadlessHost::setShotsDirectory(const std::string& dir)
{
    m_shotsDir = dir;
    if (!dir.empty()) {
        // Failure to create the folder is swallowed through the error code; it shows up later as a
        // failed, logged write.
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
    }
}

std::string HeadlessHost::writeShot(const std::string& name)
{
    if (m_shotsDir.empty())
        return "";
    layoutAll();
    // Draw time and write time are kept apart for run()'s report, and the write time is set only
    // after a successful PNG.
    double started = base::Clock::current().monotonic();
    auto image = renderScreen();
    double drawn = base::Clock::current().monotonic();
    m_lastDrawSeconds = drawn - started;
    if (!image)
        return "";
    // numbered shots follow those already in the folder (another run may write there too)
    std::string path = name.empty() ? claimShotFile(m_shotsDir, "shot-", 4, m_shotIndex)
                                    : (std::filesystem::path(m_shotsDir) / name).string();
    // An empty path means no numbered file could be claimed. Either failure is logged, returns ""
    // and records no shot.
    if (path.empty() || !image->writePng(path)) {
        base::logWarning("headless: could not write " + path);
        return "";
    }
    m_lastWriteSeconds = base::Clock::current().monotonic() - drawn;
    m_shots.push_back(path);
    return path;
}

std::shared_ptr<Image> HeadlessHost::renderScreen(double scale)
{
    // A scale of 0 or below means the screen's own; for example, scale 3 turns bounds of 390 × 844
    // into 1170 × 2532 pixels.
    if (scale <= 0)
        scale = Screen::main().scale();
    auto windows = Screen::main().windows();
    Rect screen = Screen::main().bounds();
    int pw = int(std::lround(screen.width() * scale)), ph = int(std::lround(screen.height() * scale));
    // A single window covering the exact screen is rendered directly, with no compositing copy.
    if (windows.size() == 1 && windows[0]->frame() == screen)
        return Renderer::renderToImage(*windows[0], scale);
    auto out = Image::create(pw, ph, scale);
    uint32_t* dst = out->mutableData();
    // Compositing starts from opaque black, with alpha in the top byte as read below, so areas no
    // window covers stay black.
    std::fill(dst, dst + size_t(pw) * size_t(ph), 0xff000000u);
    // Windows are painted in the order the screen lists them, later ones over earlier. Each is
    // placed at its rounded pixel offset and clipped to the screen.
    for (auto& w : windows) {
        auto img = Renderer::renderToImage(*w, scale);
        if (!img)
            continue;
        Rect f = w->frame();
        int ox = int(std::lround(f.x() * scale)), oy = int(std::lround(f.y() * scale));
        const uint32_t* src = img->data();
        for (int y = 0; y < img->pixelHeight(); ++y) {
            int dy = oy + y;
            if (dy < 0 || dy >= ph)
                continue;
            for (int x = 0; x < img->pixelWidth(); ++x) {
                int dx = ox + x;
                if (dx < 0 || dx >= pw)
                    continue;
                uint32_t s = src[size_t(y) * size_t(img->pixelWidth()) + size_t(x)];
                uint32_t sa = s >> 24;
                // Fully transparent pixels leave the destination as it is and fully opaque ones
                // replace it, so only partial alpha is blended.
                if (sa == 0)
                    continue;
                uint32_t& d = dst[size_t(dy) * size_t(pw) + size_t(dx)];
                if (sa == 255) {
                    d = s;
                    continue;
                }
                // premultiplied "over"
                uint32_t inv = 255 - sa;
                uint32_t r = 0;
                for (int shift = 0; shift <= 24; shift += 8) {
                    uint32_t sc = (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
                    // Each of the four bytes, alpha included, becomes src + dst × (255 − srcAlpha)
                    // / 255, rounded. For example, src 128 at alpha 128 over dst 255 gives 128 +
                    // (255 × 127 + 127) / 255 = 255, and min caps any sum at 255.
                    uint32_t c = sc + (dc * inv + 127) / 255;
                    r |= std::min(c, 255u) << shift;
                }
                d = r;
            }
        }
    }
    return out;
}

void HeadlessHost::run(double maxSeconds, double quietSeconds)
{
    auto& loop = base::RunLoop::main();
    // The loop is bound to this thread so its work runs here; a lastChange of -1 means no change
    // is waiting for a shot.
    loop.bindToCurrentThread();
    m_stop = false;
    double start = base::Clock::current().monotonic();
    double lastChange = -1;
    while (!m_stop) {
        double now = base::Clock::current().monotonic();
        loop.drain();
        layoutAll();
        if (Screen::main().needsDisplay()) {
            for (auto& w : Screen::main().windows())
                w->clearDirty();
            // Dirt is cleared at once, and the shot waits for quietSeconds of calm. With 0.3, a
            // change seen at 1.0 s is written on the first pass at or after 1.3 s, and any newer
            // change restarts the wait.
            lastChange = now;
        }
        if (lastChange >= 0 && now - lastChange >= quietSeconds) {
            lastChange = -1;
            std::string path = writeShot();
            if (!path.empty())
                std::printf("lanyu: screen settled, wrote %s (drawn in %.1f ms, then written on the main thread in "
                            "%.1f ms)\n",
                            path.c_str(), m_lastDrawSeconds * 1000, m_lastWriteSeconds * 1000);
            std::fflush(stdout);
            // The handler is copied first so it stays alive even if it replaces itself through
            // setSettledHandler while running.
            if (auto settled = m_settled)
                settled(path);
        }
        // checked after the pass, so that a run of no time still lays out and draws once
        if (maxSeconds >= 0 && now - start >= maxSeconds)
            break;
        // The wait is at most 50 ms, shorter when a timer is due sooner, but never under 1 ms: due
        // in 0.2 s gives 0.05, due now gives 0.001.
        double wait = 0.05;
        double due = loop.nextDueIn();
        if (due >= 0)
            wait = std::min(wait, std::max(due, 0.001));
        loop.runFor(wait);
    }
    // the last change may not have been written yet, or not even seen: a stop() from work
    // run during the wait (a timer that finds what it waited for) ends the loop before the
    // next pass lays out and looks
    layoutAll();
    if (Screen::main().needsDisplay()) {
        for (auto& w : Screen::main().windows())
            w->clearDirty();
        lastChange = base::Clock::current().monotonic();
    }
    // Only a change seen but not yet written gets this final shot, and the settled handler is not
    // called for it.
    if (lastChange >= 0) {
        std::string path = writeShot();
        if (!path.empty())
            std::printf("lanyu: wrote %s (drawn in %.1f ms, then written on the main thread in %.1f ms)\n",
                        path.c_str(), m_lastDrawSeconds * 1000, m_lastWriteSeconds * 1000);
    }
}

void HeadlessHost::stop()
{
    m_stop = true;
}

void HeadlessHost::setSettledHandler(std::function<void(const std::string&)> handler)
{
    m_settled = std::move(handler);
}

} // namespace ui
