// Time from opening a page to its first paint: cold (the engine not yet started) and warm
// (a new view once it runs), and the memory of the app and of the engine's processes.
// Printed, not asserted. Needs a display server: scripts/with-display build/bench/web_bench [runs]
#include "platform/base/AppHome.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/web/Engine.h"
#include "platform/web/WebView.h"
#include "sandbox/Server.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Resident memory of a process in MB (0 when it is gone).
double rssMB(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// The processes started by this one (the engine's web and network processes), with names.
std::vector<std::pair<int, std::string>> children()
{
    std::vector<std::pair<int, std::string>> out;
    DIR* dir = opendir("/proc");
    if (!dir)
        return out;
    while (dirent* e = readdir(dir)) {
        int pid = std::atoi(e->d_name);
        if (pid <= 0)
            continue;
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string stat;
        std::getline(in, stat);
        auto close = stat.rfind(')');
        auto open = stat.find('(');
        if (close == std::string::npos || open == std::string::npos)
            continue;
        std::istringstream rest(stat.substr(close + 2));
        char state;
        int ppid = 0;
        rest >> state >> ppid;
        if (ppid == getpid())
            out.emplace_back(pid, stat.substr(open + 1, close - open - 1));
    }
    closedir(dir);
    return out;
}

// When each step of one first paint was reached, in seconds from the request.
struct Phases {
    double requested = -1; // the view made and the page asked for (engine start included when cold)
    double decided = -1; // the engine asked whether the page may load
    double started = -1;
    double committed = -1;
    double finished = -1;
    double anyFrame = -1; // the first picture copied out of the engine
    double painted = -1; // the page's colour block in the picture
};

class PhaseRecorder : public web::NavigationDelegate {
public:
    PhaseRecorder(Phases& phases, Clock::time_point t0)
        : m_phases(phases)
        , m_t0(t0)
    {
    }
    void decidePolicyForNavigationAction(web::WebView&, const web::NavigationAction&,
                                         std::function<void(bool)> decisionHandler) override
    {
        mark(m_phases.decided);
        decisionHandler(true);
    }
    void didStartProvisionalNavigation(web::WebView&) override { mark(m_phases.started); }
    void didCommitNavigation(web::WebView&) override { mark(m_phases.committed); }
    void didFinishNavigation(web::WebView&) override { mark(m_phases.finished); }
    void mark(double& at) const
    {
        if (at < 0)
            at = since(m_t0);
    }

private:
    Phases& m_phases;
    Clock::time_point m_t0;
};

// Opens the page in a new view and runs until the view has painted its blue block.
Phases firstPaint(const std::string& url, std::shared_ptr<web::WebView>& keep)
{
    Phases phases;
    auto t0 = Clock::now();
    auto recorder = std::make_shared<PhaseRecorder>(phases, t0);
    auto view = ui::View::make<web::WebView>();
    view->setNavigationDelegate(recorder);
    view->setFrame({{0, 0}, {375, 600}});
    view->layoutIfNeeded();
    view->loadRequest(url);
    recorder->mark(phases.requested);
    double scale = ui::Screen::main().scale();
    base::RunLoop::main().runUntil(
        [&] {
            auto frame = view->backend().frame();
            if (!frame)
                return false;
            recorder->mark(phases.anyFrame);
            auto c = frame->colorAt(int(50 * scale), int(50 * scale));
            if (c.b > 0.9 && c.r < 0.1) {
                recorder->mark(phases.painted);
                return true;
            }
            return false;
        },
        30);
    // No paint: what the copied picture and the engine's own snapshot show tell a paint
    // that never reached the view from a page that never drew.
    if (phases.painted < 0) {
        auto frame = view->backend().frame();
        if (frame) {
            auto c = frame->colorAt(int(50 * scale), int(50 * scale));
            std::fprintf(stderr, "web_bench: picture %dx%d at 50,50: %.2f %.2f %.2f\n", frame->pixelWidth(),
                         frame->pixelHeight(), c.r, c.g, c.b);
        }
        bool done = false;
        view->takeSnapshot([&](ui::ImagePtr shot) {
            done = true;
            if (shot) {
                auto c = shot->colorAt(int(50 * scale), int(50 * scale));
                std::fprintf(stderr, "web_bench: engine snapshot %dx%d at 50,50: %.2f %.2f %.2f\n", shot->pixelWidth(),
                             shot->pixelHeight(), c.r, c.g, c.b);
            }
        });
        base::RunLoop::main().runUntil([&] { return done; }, 5);
    }
    view->setNavigationDelegate({});
    keep = view;
    return phases;
}

double median(std::vector<double> values)
{
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v < 0; }), values.end());
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void printPhases(const char* what, const std::vector<Phases>& runs)
{
    auto column = [&](double Phases::*field) {
        std::vector<double> v;
        for (auto& r : runs)
            v.push_back(r.*field);
        return median(v) * 1000;
    };
    std::printf(
        "  %s, medians in ms from the request: asked %.1f, decided %.1f, started %.1f, committed %.1f, finished %.1f, "
        "first picture %.1f, painted %.1f\n",
        what, column(&Phases::requested), column(&Phases::decided), column(&Phases::started),
        column(&Phases::committed), column(&Phases::finished), column(&Phases::anyFrame), column(&Phases::painted));
}

} // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    base::RunLoop::main().bindToCurrentThread();
    char home[] = "/tmp/lanyu-web-bench-XXXXXX";
    if (!mkdtemp(home))
        return 1;
    base::AppHome::setRoot(home);
    sandbox::Server server;
    if (server.start(0) <= 0) {
        std::fprintf(stderr, "web_bench: sandbox: %s\n", server.error().c_str());
        return 1;
    }
    std::string url = server.baseUrl() + "/web/color";
    double before = rssMB(getpid());

    std::shared_ptr<web::WebView> kept;
    Phases cold = firstPaint(url + "?run=0", kept);
    if (cold.painted < 0) {
        std::fprintf(stderr, "web_bench: no first paint (%s)\n", web::Engine::failure().c_str());
        printPhases("cold", {cold});
        return 1;
    }
    std::vector<Phases> warmRuns;
    std::vector<double> warm;
    std::vector<double> readying;
    for (int i = 1; i <= runs; ++i) {
        // A reader stays on a page a while: the engine meanwhile starts the next page's
        // process. How long that takes is printed with the results.
        auto ready0 = Clock::now();
        base::RunLoop::main().runUntil([] { return web::Engine::isNextPageReady(); }, 20);
        readying.push_back(since(ready0));
        std::shared_ptr<web::WebView> view;
        Phases p = firstPaint(url + "?run=" + std::to_string(i), view);
        warmRuns.push_back(p);
        if (p.painted >= 0)
            warm.push_back(p.painted);
        kept = view; // one view open at a time, as a screen has
    }
    std::sort(warm.begin(), warm.end());
    base::RunLoop::main().runFor(0.5);

    std::printf("web_bench: scale %.0f, %d warm runs\n", ui::Screen::main().scale(), runs);
    std::printf("  first paint, cold (engine start included): %7.1f ms\n", cold.painted * 1000);
    if (!warm.empty())
        std::printf("  first paint, warm: median %7.1f ms, best %.1f, worst %.1f (target <= 300)\n",
                    warm[warm.size() / 2] * 1000, warm.front() * 1000, warm.back() * 1000);
    printPhases("cold", {cold});
    printPhases("warm", warmRuns);
    std::printf("  waited for the next page's process before a warm run: median %.1f ms, longest %.1f\n",
                median(readying) * 1000, *std::max_element(readying.begin(), readying.end()) * 1000);
    std::printf("  app memory: %.1f MB before the engine, %.1f MB with one page open\n", before, rssMB(getpid()));
    double total = 0;
    for (auto& [pid, name] : children()) {
        double mb = rssMB(pid);
        total += mb;
        std::printf("  %-24s %7.1f MB\n", name.c_str(), mb);
    }
    std::printf("  engine processes together: %.1f MB\n", total);
    kept.reset();
    server.stop();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return 0;
}
