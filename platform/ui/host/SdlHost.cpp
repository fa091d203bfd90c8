/*
 * Shows the screen's windows in an SDL2 desktop window and turns desktop input into the same touch
 * and text calls the UI gets elsewhere. The constructor sets up the profile and a key window, and
 * open() then creates the SDL window, the renderer and a custom wake event, which run() depends
 * on. run() drives the main run loop inside SDL's event wait: a wake handler pushes the custom
 * event so new loop work ends the wait, present() draws while the screen is dirty or layers
 * animate, and handle() routes each event. Impl holds every SDL object and all input state, and
 * timers scheduled here capture it.
 */
#include "platform/ui/host/SdlHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/host/ShotFiles.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
// Mouse and wheel use separate fingers in the shared dispatcher and never overlap: a wheel drag
// won't start while the button is down, and a click is ignored during a wheel drag.
constexpr int kMouseFinger = 0;
constexpr int kWheelFinger = 9;
// Points a wheel notch drags the content.
constexpr double kWheelStep = 40;
// A wheel drag lifts its finger after this long without wheel events.
constexpr double kWheelRelease = 0.12;
} // namespace

struct SdlHost::Impl {
    Options options;
    std::shared_ptr<Window> window;
    SDL_Window* sdlWindow = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureW = 0, textureH = 0;
    // The custom SDL event type registered by open() is 0 until then, and quit() pushes it only
    // when it is set.
    uint32_t wakeEvent = 0;
    bool quit = false;
    bool mouseDown = false;
    bool wheelActive = false;
    Point wheelPoint;
    // This is the run-loop timer that lifts the wheel finger; it is 0 when none is scheduled.
    uint64_t wheelTimer = 0;
    std::function<void()> rotate;
    std::function<std::string()> network;
    int shotIndex = 0;
    bool sdlStarted = false;

    // Window pixels become points by dividing by windowScale, so at scale 2 the pixel (300, 500)
    // is the point (150, 250).
    Point toPoints(int x, int y) const { return {x / options.windowScale, y / options.windowScale}; }

    void present()
    {
        for (auto& w : Screen::main().windows())
            w->layoutIfNeeded();
        // Dirt is cleared even without a renderer, so a dirty screen does not make every pass
        // render again.
        auto image = HeadlessHost::renderScreen(options.windowScale);
        for (auto& w : Screen::main().windows())
            w->clearDirty();
        if (!image || !renderer)
            return;
        // The streaming texture is remade only when the image size changes. textureW is 0 before
        // the first texture, so the desktop window is resized only on a later change, not on the
        // first frame.
        if (!texture || textureW != image->pixelWidth() || textureH != image->pixelHeight()) {
            if (texture)
                SDL_DestroyTexture(texture);
            // the screen turned: the desktop window turns with it, one pixel per image pixel
            if (textureW && sdlWindow && (textureW != image->pixelWidth() || textureH != image->pixelHeight()))
                SDL_SetWindowSize(sdlWindow, image->pixelWidth(), image->pixelHeight());
            textureW = image->pixelWidth();
            textureH = image->pixelHeight();
            texture =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, textureW, textureH);
            if (!texture)
                return;
        }
        // Rows are copied with the image's stride, and the texture is stretched over the whole
        // renderer output.
        SDL_UpdateTexture(texture, nullptr, image->data(), image->stride());
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }

    void endWheel()
    {
        if (!wheelActive)
            return;
        wheelActive = false;
        TouchDispatcher::shared().touchUp(kWheelFinger, wheelPoint);
    }

    // A wheel gesture becomes a finger drag: the first notch puts a finger under the pointer, each
    // notch moves it, and a timer lifts it once notches stop.
    void wheel(double dy)
    {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        if (!wheelActive) {
            if (mouseDown)
                return;
            wheelActive = true;
            wheelPoint = toPoints(mx, my);
            TouchDispatcher::shared().touchDown(kWheelFinger, wheelPoint);
        }
        // wheel up shows what is above: the finger moves down
        wheelPoint.y += dy * kWheelStep;
        // Each notch moves the finger 40 points; one notch of dy 1 from y 300 takes it to 340.
        TouchDispatcher::shared().touchMove(kWheelFinger, wheelPoint);
        auto& loop = base::RunLoop::main();
        // Each notch pushes the release back by cancelling the earlier timer, so the finger lifts
        // 0.12 s after the last notch.
        if (wheelTimer)
            loop.cancel(wheelTimer);
        wheelTimer = loop.schedule(kWheelRelease, [this] {
            wheelTimer = 0;
            endWheel();
        });
    }

    void debugKey(char key)
    {
        // Keys arrive lowercased from text input, or as the SDL key code under Ctrl; for these
        // letters the two are the same characters.
        switch (key) {
        case 'r':
            if (rotate)
                rotate();
            else
                base::logInfo("window: rotation is not handled yet");
            break;
        case 'n':
            if (network)
                base::logInfo("window: network now " + network());
            else
                base::logInfo("window: no network override hook");
            break;
        case 's': {
            std::string path = shot();
            if (!path.empty())
                std::printf("lanyu: screenshot %s\n", path.c_str());
            break;
        }
        default: break;
        }
    }

    std::string shot()
    {
        if (!renderer)
            return "";
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0)
            return "";
        // what the window shows, drawn again and read back from the renderer
        auto image = Image::create(w, h, options.windowScale);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (texture)
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        int rc =
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, image->mutableData(), image->stride());
        // The pixels are read back before presenting, because the renderer's contents after a
        // present are not guaranteed.
        SDL_RenderPresent(renderer);
        if (rc != 0)
            return "";
        // Window shots keep their own prefix and counter, and go to a "shots" folder when no
        // directory was given.
        std::string path =
            claimShotFile(options.shotsDir.empty() ? std::string("shots") : options.shotsDir, "window-", 3, shotIndex);
        return !path.empty() && image->writePng(path) ? path : "";
    }

    void handle(const SDL_Event& ev)
    {
        auto& touches = TouchDispatcher::shared();
        switch (ev.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_WINDOWEVENT:
            // Exposure or a resize marks the window dirty so the next pass presents again.
            if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                if (window)
                    window->markDirty();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A click starts a touch only when no wheel drag holds the screen, and layout runs
            // first so the down lands on current frames.
            if (ev.button.button == SDL_BUTTON_LEFT && !wheelActive) {
                mouseDown = true;
                for (auto& w : Screen::main().windows())
                    w->layoutIfNeeded();
                touches.touchDown(kMouseFinger, toPoints(ev.button.x, ev.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown)
                touches.touchMove(kMouseFinger, toPoints(ev.motion.x, ev.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT && mouseDown) {
                mouseDown = false;
                touches.touchUp(kMouseFinger, toPoints(ev.button.x, ev.button.y));
            }
            break;
        // Flipped wheels are negated so that dy always means the same scroll direction inside
        // wheel().
        case SDL_MOUSEWHEEL: wheel(ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y); break;
        case SDL_TEXTINPUT:
            // Typed text goes to the first responder. With none, a one-byte text acts as a debug
            // key, lowercased so Shift makes no difference.
            if (auto r = Responder::currentFirstResponder())
                r->insertText(ev.text.text);
            else if (ev.text.text[0] && !ev.text.text[1])
                debugKey(char(std::tolower(static_cast<unsigned char>(ev.text.text[0]))));
            break;
        case SDL_KEYDOWN: {
            auto sym = ev.key.keysym.sym;
            bool ctrl = (ev.key.keysym.mod & KMOD_CTRL) != 0;
            // Ctrl shortcuts are checked before the responder, so they work while a text field has
            // the keyboard. The editing keys below reach only a first responder, and Escape makes
            // it give up focus.
            if (ctrl && sym == SDLK_q) {
                quit = true;
                break;
            }
            if (ctrl && (sym == SDLK_r || sym == SDLK_n || sym == SDLK_s)) {
                debugKey(char(sym));
                break;
            }
            auto r = Responder::currentFirstResponder();
            if (!r)
                break;
            if (sym == SDLK_BACKSPACE)
                r->deleteBackward();
            else if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)
                r->insertNewline();
            else if (sym == SDLK_ESCAPE)
                r->resignFirstResponder();
            break;
        }
        default: break;
        }
    }
};

SdlHost::SdlHost(const base::DeviceProfile& profile, Options options)
    : m(std::make_unique<Impl>())
{
    m->options = std::move(options);
    // The negated comparison also catches NaN, so zero, negative and NaN scales all fall back to
    // 1.
    if (!(m->options.windowScale > 0))
        m->options.windowScale = 1;
    // Setup matches the headless host: the profile goes to the screen first, then a key window is
    // made at the screen's bounds.
    base::DeviceProfile::setCurrent(profile);
    Screen::main().setProfile(profile);
    m->window = std::make_shared<Window>(Screen::main().bounds());
    m->window->setBackgroundColor(Color::white());
    m->window->makeKeyAndVisible();
    Screen::main().setMainWindow(m->window);
}

SdlHost::SdlHost(const base::DeviceProfile& profile)
    : SdlHost(profile, Options{})
{
}

SdlHost::~SdlHost()
{
    // The wake handler goes first so nothing pushes SDL events during teardown, and the wheel
    // timer is cancelled because its callback refers to this Impl.
    base::RunLoop::main().setWakeHandler(nullptr);
    if (m->wheelTimer)
        base::RunLoop::main().cancel(m->wheelTimer);
    TouchDispatcher::shared().reset();
    Screen::main().removeWindow(m->window.get());
    // SDL objects are released in the reverse order of their creation, and video is shut down only
    // if open() started it.
    if (m->texture)
        SDL_DestroyTexture(m->texture);
    if (m->renderer)
        SDL_DestroyRenderer(m->renderer);
    if (m->sdlWindow)
        SDL_DestroyWindow(m->sdlWindow);
    if (m->sdlStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlHost::open(std::string* error)
{
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // without a display SDL would fall back to an invisible driver and run unseen
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        if (error)
            *error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    m->sdlStarted = true;
    Rect b = Screen::main().bounds();
    // The window size is the screen in points times windowScale, rounded, so 390 × 844 at scale 2
    // gives 780 × 1688.
    int w = int(std::lround(b.width() * m->options.windowScale));
    int h = int(std::lround(b.height() * m->options.windowScale));
    m->sdlWindow = SDL_CreateWindow(m->options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    if (!m->sdlWindow) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    // A hardware renderer with vsync is tried first, then a software one. If both fail, run()
    // returns 1.
    m->renderer = SDL_CreateRenderer(m->sdlWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!m->renderer)
        m->renderer = SDL_CreateRenderer(m->sdlWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!m->renderer) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    m->wakeEvent = SDL_RegisterEvents(1);
    // Text input is switched on so typed characters arrive as SDL_TEXTINPUT.
    SDL_StartTextInput();
    return true;
}

std::shared_ptr<Window> SdlHost::window() const
{
    return m->window;
}

void SdlHost::setRootView(const std::shared_ptr<View>& view)
{
    m->window->setRootView(view);
}

void SdlHost::setRotateHandler(std::function<void()> handler)
{
    m->rotate = std::move(handler);
}

void SdlHost::setNetworkCycleHandler(std::function<std::string()> handler)
{
    m->network = std::move(handler);
}

std::string SdlHost::screenshot()
{
    return m->shot();
}

void SdlHost::screenshotAfter(double seconds)
{
    // The timer keeps a plain Impl pointer. It presents first, so the shot shows the current state
    // rather than the last frame drawn.
    Impl* impl = m.get();
    base::RunLoop::main().schedule(seconds, [impl] {
        impl->present();
        std::string path = impl->shot();
        std::printf("lanyu: screenshot %s\n", path.empty() ? "failed" : path.c_str());
        std::fflush(stdout);
    });
}

void SdlHost::quitAfter(double seconds)
{
    // A negative delay means never, so no timer is scheduled.
    if (seconds < 0)
        return;
    Impl* impl = m.get();
    base::RunLoop::main().schedule(seconds, [impl] { impl->quit = true; });
}

void SdlHost::quit()
{
    m->quit = true;
    // The wake event ends a pending SDL wait at once instead of after its timeout.
    if (m->wakeEvent) {
        SDL_Event e{};
        e.type = m->wakeEvent;
        SDL_PushEvent(&e);
    }
}

int SdlHost::run()
{
    if (!m->renderer)
        return 1;
    auto& loop = base::RunLoop::main();
    loop.bindToCurrentThread();
    // When the run loop is woken, this handler pushes the custom event so the SDL wait below
    // returns and the next pass drains the new work.
    uint32_t wake = m->wakeEvent;
    loop.setWakeHandler([wake] {
        SDL_Event e{};
        e.type = wake;
        SDL_PushEvent(&e);
    });
    // The window is marked dirty so the first pass presents even before anything changes.
    m->window->markDirty();
    while (!m->quit) {
        loop.drain();
        bool animating = animation::layerAnimationsRunning();
        if (Screen::main().needsDisplay() || animating)
            m->present();
        // Work drained in this pass, such as a quitAfter timer, ends the loop before it waits.
        if (m->quit)
            break;
        double due = loop.nextDueIn();
        // The wait lasts until the next timer, rounded up to whole milliseconds, or 500 ms when
        // none is due. For example, 0.0123 s gives 13 ms; that is capped at 33 while animating and
        // at 8 with a pump, then clamped to 0–500.
        int ms = due < 0 ? 500 : int(std::ceil(due * 1000));
        if (animating)
            ms = std::min(ms, 33);
        // the web engine's events wake its own loop, not SDL's: look at them often
        if (loop.hasPump())
            ms = std::min(ms, 8);
        ms = std::clamp(ms, 0, 500);
        SDL_Event ev;
        if (SDL_WaitEventTimeout(&ev, ms)) {
            m->handle(ev);
            // After one event, every queued event is handled before the next pass, stopping as
            // soon as one sets quit.
            while (!m->quit && SDL_PollEvent(&ev))
                m->handle(ev);
        }
    }
    // The wake handler is removed so no events are pushed after run() returns.
    loop.setWakeHandler(nullptr);
    return 0;
}

} // namespace ui
