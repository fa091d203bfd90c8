#pragma once

#include <functional>
#include <string>

namespace web {

// The web engine of the process: started once, on the first page a view opens (linking it
// in costs nothing until then). It paints in software at the screen's scale, keeps cookies
// and local storage in the app home, shares cookies with the HTTP sessions' jar, and runs
// its events through the main run loop.
class Engine {
public:
    // Sets what the engine reads from the environment when it starts (the screen's scale, no
    // OpenGL or desktop bus in this process). Adding a variable can move the environment
    // under another thread reading it, so the app calls this first thing, while it has one
    // thread; start() calls it when nobody did.
    static void prepareProcess();
    // Starts the engine if it is not running; false when it cannot run here.
    static bool start();
    static bool isRunning();
    // Why start() failed ("" when it did not).
    static std::string failure();
    // Where cookies and page storage live.
    static std::string cookieFile();
    static std::string dataDirectory();
    // Hands the jar's cookies to the engine (when they changed), then runs done.
    static void pushCookies(std::function<void()> done);
    // The web process of the next page a view opens is running already. Every view shares
    // one web process, started with the engine and kept while it runs.
    static bool isNextPageReady();
};

} // namespace web
