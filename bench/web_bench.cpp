// Time from opening a page to its first paint: cold (the engine not yet started) and warm
// (a new view once it runs), and the memory of the app and of the engine's processes: here
// with the colour page open, and in the app itself (a headless run against the sandbox that
// opens the news tab). Memory is the proportional set size (shared pages split between the
// processes that map them, so a library shared by the app and the engine counts once).
// Printed, not asserted. Needs a display server:
//   scripts/with-display build/bench/web_bench [warm runs] [seconds of the news tab run, 0: none]
//                                              [cold runs in fresh processes]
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
#include <fcntl.h>
#include <map>
#include <optional>
#include <signal.h>
#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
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

// Proportional set size of a process in MB (0 when it is gone): its own pages, and each
// shared page divided by the number of processes mapping it.
double pssMB(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Pss:", 0) == 0)
            return std::atof(line.c_str() + 4) / 1024.0;
    return 0;
}

// The processes started by `root` and by those in turn (the engine's web and network
// processes), with names.
std::vector<std::pair<int, std::string>> descendants(int root)
{
    struct Proc {
        int ppid;
        std::string name;
    };
    std::map<int, Proc> all;
    DIR* dir = opendir("/proc");
    if (!dir)
        return {};
    while (dirent* e = readdir(dir)) {
        int pid = std::atoi(e->d_name);
        if (pid <= 0)
            continue;
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string stat;
        std::getline(in, stat);
        auto close = stat.rfind(')');
        auto open = stat.find('(');
        if (close == std::string::npos || open == std::string::npos || close + 2 > stat.size())
            continue;
        std::istringstream rest(stat.substr(close + 2));
        char state;
        int ppid = 0;
        rest >> state >> ppid;
        all[pid] = {ppid, stat.substr(open + 1, close - open - 1)};
    }
    closedir(dir);
    std::vector<std::pair<int, std::string>> out;
    std::vector<int> parents{root};
    while (!parents.empty()) {
        int parent = parents.back();
        parents.pop_back();
        for (auto& [pid, p] : all)
            if (p.ppid == parent) {
                out.emplace_back(pid, p.name);
                parents.push_back(pid);
            }
    }
    return out;
}

// One look at a process and its engine processes: PSS and RSS of each, in MB.
struct MemorySample {
    double at = 0; // seconds from the start of the run
    double appPss = 0;
    double appRss = 0;
    std::vector<std::tuple<std::string, double, double>> engine; // name, PSS, RSS
    double total() const
    {
        double t = appPss;
        for (auto& e : engine)
            t += std::get<1>(e);
        return t;
    }
};

MemorySample sampleMemory(int pid)
{
    MemorySample s;
    s.appPss = pssMB(pid);
    s.appRss = rssMB(pid);
    for (auto& [child, name] : descendants(pid))
        s.engine.emplace_back(name, pssMB(child), rssMB(child));
    return s;
}

void printMemory(const MemorySample& s)
{
    std::printf("    %-24s %7.1f MB PSS %7.1f MB RSS\n", "app", s.appPss, s.appRss);
    for (auto& [name, pss, rss] : s.engine)
        std::printf("    %-24s %7.1f MB PSS %7.1f MB RSS\n", name.c_str(), pss, rss);
}

// Runs the app (headless, against the sandbox, on the home) with the arguments; returns its
// pid, its output in `out`.
pid_t startApp(const std::vector<std::string>& extra, const std::string& sandboxUrl, const std::string& home,
               const std::string& out)
{
    // LANYU_WEB_BENCH_APP runs another build of the app (to compare two builds)
    const char* app = std::getenv("LANYU_WEB_BENCH_APP");
    std::vector<std::string> args{app && *app ? app : LANYU_APP_PATH, "--headless"};
    args.insert(args.end(), extra.begin(), extra.end());
    pid_t pid = fork();
    if (pid == 0) {
        setenv("LANYU_HOME", home.c_str(), 1);
        setenv("LANYU_SANDBOX", sandboxUrl.c_str(), 1);
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// The app itself with its news tab shown: a first start runs through the welcome pages to
// the home feed and ends; the second start, measured, taps the news tab once the home feed
// has settled and runs on for `seconds`, sampled four times a second. Prints the app and
// every engine process a second before the run ends, and the largest sum seen.
void newsTab(const std::string& sandboxUrl, const std::string& tmp, int seconds)
{
    std::string home = tmp + "/news-home";
    std::string shots = tmp + "/news-shots";
    std::string out = tmp + "/news-out.txt";
    std::filesystem::create_directories(home);
    int status = 0;
    pid_t first = startApp({"--shots", tmp + "/news-first-shots"}, sandboxUrl, home, out);
    if (first < 0 || waitpid(first, &status, 0) != first || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf("  news tab: the app's first start failed\n");
        return;
    }
    // The second start shows the home tab's guide over the feed: its "我知道了" button, then the
    // tab bar's second tab, as a finger taps them (points of the 375x667 window).
    auto t0 = Clock::now();
    pid_t pid = startApp({"--keep-running", "--seconds", std::to_string(seconds), "--shots", shots, "--tap",
                          "187,589@feed+1", "--tap", "112,642@feed+2"},
                         sandboxUrl, home, out);
    if (pid < 0)
        return;
    MemorySample last, peak;
    for (;;) {
        MemorySample s = sampleMemory(pid);
        s.at = since(t0);
        // the run's last second is its ending: the engine's processes go one by one
        if (!s.engine.empty() && s.appPss > 0 && s.at <= seconds - 1) {
            last = s;
            if (s.total() > peak.total())
                peak = s;
        }
        if (waitpid(pid, &status, WNOHANG) == pid)
            break;
        if (since(t0) > seconds + 60) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        usleep(250 * 1000);
    }
    std::printf("  news tab shown in the app (headless, second start, %d s run):\n", seconds);
    if (last.engine.empty()) {
        std::printf("    no engine process seen; the app's output:\n");
        std::ifstream in(out);
        std::string line;
        while (std::getline(in, line))
            std::printf("    | %s\n", line.c_str());
        return;
    }
    std::printf("  memory, news tab shown, at %.1f s: the app and every engine process together %.1f MB PSS "
                "(target <= 350)\n",
                last.at, last.total());
    printMemory(last);
    std::printf("  largest sum seen: %.1f MB PSS, at %.1f s\n", peak.total(), peak.at);
    // LANYU_WEB_BENCH_SHOTS keeps the run's pictures (the home is removed at the end)
    if (const char* keep = std::getenv("LANYU_WEB_BENCH_SHOTS"); keep && *keep) {
        std::error_code ec;
        std::filesystem::create_directories(keep, ec);
        std::filesystem::copy(
            shots, keep, std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive,
            ec);
        std::printf("  pictures of the run copied to %s%s\n", keep,
                    ec ? (" (failed: " + ec.message() + ")").c_str() : "");
    }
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

// One cold first paint in a fresh process (this program run with --cold-once): painted and
// asked in ms, or nothing when it failed.
std::optional<std::pair<double, double>> coldInFreshProcess()
{
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        char self[] = "/proc/self/exe";
        char once[] = "--cold-once";
        char* argv[] = {self, once, nullptr};
        execv(self, argv);
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    double painted = 0, asked = 0;
    if (std::sscanf(out.c_str(), "cold %lf %lf", &painted, &asked) != 2)
        return std::nullopt;
    return std::make_pair(painted, asked);
}

} // namespace

int main(int argc, char** argv)
{
    // --cold-once: one cold first paint, printed as "cold <painted ms> <asked ms>"
    bool coldOnce = argc > 1 && std::string(argv[1]) == "--cold-once";
    int runs = argc > 1 && !coldOnce ? std::max(1, std::atoi(argv[1])) : 10;
    int newsSeconds = argc > 2 ? std::atoi(argv[2]) : 20; // 0: no news tab run
    if (newsSeconds > 0)
        newsSeconds = std::max(5, newsSeconds);
    int coldRuns = argc > 3 ? std::max(0, std::atoi(argv[3])) : 5;
    base::RunLoop::main().bindToCurrentThread();
    char home[] = "/tmp/lanyu-web-bench-XXXXXX";
    if (!mkdtemp(home))
        return 1;
    base::AppHome::setRoot(home);
    // the sandbox with the pictures ./run serves, where they were made
    sandbox::Server::Options options;
    const char* media = std::getenv("LANYU_MEDIA_CACHE");
    const char* user = std::getenv("HOME");
    std::string mediaDir = media && *media ? media : std::string(user ? user : "") + "/.cache/lanyu-media";
    if (std::filesystem::is_directory(mediaDir))
        options.mediaDir = mediaDir;
    sandbox::Server server(options);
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
    if (coldOnce) {
        std::printf("cold %.1f %.1f\n", cold.painted * 1000, cold.requested * 1000);
        kept.reset();
        server.stop();
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
        return 0;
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
    // One cold figure swings with the machine: more, each in a fresh process, for a median.
    std::vector<double> colds{cold.painted * 1000}, askeds{cold.requested * 1000};
    for (int i = 0; i < coldRuns; ++i)
        if (auto run = coldInFreshProcess()) {
            colds.push_back(run->first);
            askeds.push_back(run->second);
        }
    if (colds.size() > 1)
        std::printf("  first paint, cold, median of %zu processes: %.1f ms (best %.1f, worst %.1f; asked %.1f) "
                    "(target <= 800)\n",
                    colds.size(), median(colds), *std::min_element(colds.begin(), colds.end()),
                    *std::max_element(colds.begin(), colds.end()), median(askeds));
    std::printf("  app memory: %.1f MB RSS before the engine, %.1f MB with one page open\n", before, rssMB(getpid()));
    MemorySample one = sampleMemory(getpid());
    std::printf("  memory, one page open: this process and every engine process together %.1f MB PSS\n", one.total());
    printMemory(one);
    kept.reset();
    if (newsSeconds > 0)
        newsTab(server.baseUrl(), home, newsSeconds);
    server.stop();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return 0;
}
