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

// Opens the page in a new view and runs until the view has painted its blue block.
double firstPaint(const std::string& url, std::shared_ptr<web::WebView>& keep)
{
    auto t0 = Clock::now();
    auto view = ui::View::make<web::WebView>();
    view->setFrame({{0, 0}, {375, 600}});
    view->layoutIfNeeded();
    view->loadRequest(url);
    double scale = ui::Screen::main().scale();
    bool painted = base::RunLoop::main().runUntil(
        [&] {
            auto frame = view->backend().frame();
            if (!frame)
                return false;
            auto c = frame->colorAt(int(50 * scale), int(50 * scale));
            return c.b > 0.9 && c.r < 0.1;
        },
        30);
    double t = since(t0);
    keep = view;
    return painted ? t : -1;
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
    double cold = firstPaint(url + "?run=0", kept);
    if (cold < 0) {
        std::fprintf(stderr, "web_bench: no first paint (%s)\n", web::Engine::failure().c_str());
        return 1;
    }
    std::vector<double> warm;
    for (int i = 1; i <= runs; ++i) {
        std::shared_ptr<web::WebView> view;
        double t = firstPaint(url + "?run=" + std::to_string(i), view);
        if (t >= 0)
            warm.push_back(t);
        kept = view; // one view open at a time, as a screen has
    }
    std::sort(warm.begin(), warm.end());
    base::RunLoop::main().runFor(0.5);

    std::printf("web_bench: scale %.0f, %d warm runs\n", ui::Screen::main().scale(), runs);
    std::printf("  first paint, cold (engine start included): %7.1f ms\n", cold * 1000);
    if (!warm.empty())
        std::printf("  first paint, warm: median %7.1f ms, best %.1f, worst %.1f (target <= 300)\n",
                    warm[warm.size() / 2] * 1000, warm.front() * 1000, warm.back() * 1000);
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
