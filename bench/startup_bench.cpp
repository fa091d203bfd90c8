// Cold start to the first drawn frame, headless, as whole processes: the app (`lanyu
// --headless --seconds 0`, which runs its whole start-up against the sandbox, draws its first
// screen, writes it as a PNG and exits) beside a plain Cairo+Pango program (startup_plain,
// linked with nothing else) that draws and writes a picture of the same size on the system's
// font setup, and the app's process doing nothing (`lanyu --help`: loading its libraries,
// starting and ending). Then the app's phases,
// measured in a child process that starts the way the app does: fonts, each step of the
// start-up order (timed from the start-up's own debug lines), first layout, first frame, PNG.
//
//   startup_bench [runs]        (default 15; medians are printed)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/controls/OVPlayerControlView.h"
#include "app/home/OVHomeViewController.h"
#include "app/model/ModelInstall.h"
#include "app/shell/AppDelegate.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Log.h"
#include "platform/base/RunLoop.h"
#include "platform/store/Store.h"
#include "platform/ui/gfx/Font.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/Window.h"
#include "sandbox/Server.h"

namespace {

namespace fs = std::filesystem;

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs a program to its end with its output in `out` (a file); the wall time in ms, or -1.
double runProcess(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                  const std::string& out)
{
    double start = nowMs();
    pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        for (const auto& [k, v] : env)
            ::setenv(k.c_str(), v.c_str(), 1);
        int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    double ms = nowMs() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

// The start-up's own marks ("start-up: <step>" debug lines), with their times.
std::vector<std::pair<std::string, double>>& startupMarks()
{
    static std::vector<std::pair<std::string, double>> marks;
    return marks;
}

void markSink(base::LogLevel, std::string_view line)
{
    constexpr std::string_view prefix = "start-up: ";
    if (line.substr(0, prefix.size()) == prefix)
        startupMarks().emplace_back(std::string(line.substr(prefix.size())), nowMs());
}

// The app's start, phase by phase, printed as "phase <name> <ms>" lines: the steps of the
// start-up order each from its mark to the next.
int phasesMain(const char* png)
{
    double t = nowMs();
    auto phase = [&t](const std::string& name) {
        double n = nowMs();
        std::printf("phase %s %.3f\n", name.c_str(), n - t);
        t = n;
    };
    base::RunLoop::main().bindToCurrentThread();
    installModel();
    OVPlayerControlView::install();
    OVHomeViewController::install();
    phase("model");
    ui::Font::systemMedium(32).metrics();
    phase("fonts");
    // the app's start-up in the host's window (app/main.cpp)
    ui::HeadlessHost host;
    base::setLogSink(markSink);
    auto app = AppDelegate::shared();
    app->window = host.window();
    app->didFinishLaunchingWithOptions({});
    app->applicationDidBecomeActive();
    base::setLogSink(nullptr);
    double end = nowMs();
    const auto& marks = startupMarks();
    for (size_t i = 0; i < marks.size(); ++i) {
        if (marks[i].first == "done")
            continue;
        double until = i + 1 < marks.size() ? marks[i + 1].second : end;
        std::string name = "start-up:" + marks[i].first;
        std::replace(name.begin(), name.end(), ' ', '-');
        std::printf("phase %s %.3f\n", name.c_str(), until - marks[i].second);
    }
    if (!marks.empty())
        t = end;
    else
        phase("start-up");
    host.window()->layoutIfNeeded();
    phase("first-layout");
    auto image = ui::HeadlessHost::renderScreen();
    phase("first-frame");
    if (!image || !image->writePng(png))
        return 1;
    phase("png");
    app->applicationWillTerminate();
    store::Store::closeDefault();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--phases") == 0)
        return phasesMain(argv[2]);
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    // the app starts against the sandbox, as ./run starts it
    sandbox::Server server;
    if (server.start(0) <= 0) {
        std::fprintf(stderr, "startup_bench: the sandbox did not start: %s\n", server.error().c_str());
        return 1;
    }
    fs::path tmp = fs::temp_directory_path() / ("lanyu-startup-bench-" + std::to_string(::getpid()));
    fs::create_directories(tmp);
    std::string self = fs::canonical("/proc/self/exe").string();
    std::string out = (tmp / "out.txt").string();
    const base::DeviceProfile& p = base::DeviceProfile::current();
    std::vector<double> app, plain, bare;
    std::map<std::string, std::vector<double>> phases;
    std::vector<std::string> order;
    for (int i = 0; i < runs; ++i) {
        // a fresh app home each run, as on a first start
        std::string home = (tmp / ("home-" + std::to_string(i))).string();
        std::map<std::string, std::string> env{{"LANYU_HOME", home}, {"LANYU_SANDBOX", server.baseUrl()}};
        app.push_back(runProcess({LANYU_APP_PATH, "--headless", "--seconds", "0", "--shots", (tmp / "shots").string()},
                                 env, out));
        plain.push_back(runProcess({LANYU_PLAIN_PATH, std::to_string(p.pixelWidth), std::to_string(p.pixelHeight),
                                    std::to_string(p.scale), (tmp / "plain.png").string()},
                                   {}, out));
        bare.push_back(runProcess({LANYU_APP_PATH, "--help"}, {}, out));
        env["LANYU_HOME"] = home + "-phases";
        if (runProcess({self, "--phases", (tmp / "phases.png").string()}, env, out) >= 0) {
            FILE* f = std::fopen(out.c_str(), "r");
            char line[512], name[128];
            double ms;
            // other lines (the app's log) may come between the phases
            while (f && std::fgets(line, sizeof line, f)) {
                if (std::sscanf(line, "phase %127s %lf", name, &ms) != 2)
                    continue;
                if (!phases.count(name))
                    order.push_back(name);
                phases[name].push_back(ms);
            }
            if (f)
                std::fclose(f);
        }
    }
    std::error_code ec;
    fs::remove_all(tmp, ec);
    if (std::count(app.begin(), app.end(), -1.0) || std::count(plain.begin(), plain.end(), -1.0)
        || std::count(bare.begin(), bare.end(), -1.0)) {
        std::fprintf(stderr, "startup_bench: a run failed\n");
        return 1;
    }
    std::printf("cold start, the whole start-up order against the sandbox, to the first screen's first frame\n"
                "written (the tab root; target 250 ms), headless, %dx%d, medians of %d runs\n",
                p.pixelWidth, p.pixelHeight, runs);
    double a = median(app), b = median(plain), c = median(bare);
    std::printf("  app (whole process)            %8.1f ms\n", a);
    std::printf("  plain Cairo+Pango (anchor)     %8.1f ms   app/anchor %.2fx\n", b, a / b);
    std::printf("  the app doing nothing (--help) %8.1f ms   (loading its libraries, starting, ending)\n", c);
    std::printf("phases of the app's start, in process (the PNG is written on the main thread):\n");
    double total = 0;
    for (const auto& name : order) {
        double m = median(phases[name]);
        total += m;
        std::printf("  %-40s %8.1f ms\n", name.c_str(), m);
    }
    std::printf("  %-40s %8.1f ms\n", "sum", total);
    return 0;
}
