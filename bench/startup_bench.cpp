// Cold start to the first drawn frame of the launch screen, headless, as whole processes:
// the app (`lanyu --headless --seconds 0`, which draws the launch screen, writes it as a
// PNG and exits) beside a plain Cairo+Pango program that draws and writes the same kind of
// picture on the system's font setup. Then the app's phases, measured in a child process
// that starts the way the app does: fonts, store, first layout, first frame, PNG.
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
#include <pango/pangocairo.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/model/ModelInstall.h"
#include "app/model/OrvelDB.h"
#include "platform/base/AppHome.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/RunLoop.h"
#include "platform/store/Store.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/gfx/Font.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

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

// The plain program: the default Pango font map (the system's fontconfig cache), a red
// picture of the screen's size with the name centred, written as a PNG.
int plainMain(const char* png)
{
    const base::DeviceProfile& p = base::DeviceProfile::current();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.pixelWidth, p.pixelHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0xd8 / 255.0, 0x26 / 255.0, 0x2c / 255.0);
    cairo_paint(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* d = pango_font_description_from_string("Noto Sans CJK SC Medium");
    pango_font_description_set_absolute_size(d, 32 * p.scale * PANGO_SCALE);
    pango_layout_set_font_description(layout, d);
    pango_layout_set_text(layout, "澜屿视频", -1);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    cairo_move_to(cr, (p.pixelWidth - w) / 2.0, (p.pixelHeight - h) / 2.0);
    cairo_set_source_rgb(cr, 1, 1, 1);
    pango_cairo_show_layout(cr, layout);
    cairo_surface_flush(surface);
    bool ok = cairo_surface_write_to_png(surface, png) == CAIRO_STATUS_SUCCESS;
    pango_font_description_free(d);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return ok ? 0 : 1;
}

// The app's start, phase by phase, printed as "phase <name> <ms>" lines.
int phasesMain(const char* png)
{
    double t = nowMs();
    auto phase = [&t](const char* name) {
        double n = nowMs();
        std::printf("phase %s %.3f\n", name, n - t);
        t = n;
    };
    base::RunLoop::main().bindToCurrentThread();
    installModel();
    phase("start");
    ui::Font::systemMedium(32).metrics();
    phase("fonts");
    std::string error;
    auto store = OrvelDB::open(&error);
    if (!store) {
        std::fprintf(stderr, "store: %s\n", error.c_str());
        return 1;
    }
    phase("store");
    // the app's launch screen (app/main.cpp)
    ui::HeadlessHost host;
    auto root = std::make_shared<ui::View>();
    root->setBackgroundColor(ui::Color::rgb(0xd8262c));
    auto name = std::make_shared<ui::Label>();
    name->setText("澜屿视频");
    name->setFont(ui::Font::systemMedium(32));
    name->setTextColor(ui::Color::white());
    name->setTextAlignment(ui::TextAlignment::Center);
    root->addSubview(name);
    name->makeConstraints([&](ui::ConstraintMaker& make) { make.center.equalTo(root); });
    host.window()->setRootView(root);
    host.window()->layoutIfNeeded();
    phase("first-layout");
    auto image = ui::HeadlessHost::renderScreen();
    phase("first-frame");
    if (!image || !image->writePng(png))
        return 1;
    phase("png");
    store.reset();
    store::Store::closeDefault();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--plain") == 0)
        return plainMain(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--phases") == 0)
        return phasesMain(argv[2]);
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    fs::path tmp = fs::temp_directory_path() / ("lanyu-startup-bench-" + std::to_string(::getpid()));
    fs::create_directories(tmp);
    std::string self = fs::canonical("/proc/self/exe").string();
    std::string out = (tmp / "out.txt").string();
    std::vector<double> app, plain;
    std::map<std::string, std::vector<double>> phases;
    std::vector<std::string> order;
    for (int i = 0; i < runs; ++i) {
        // a fresh app home each run, as on a first start
        std::string home = (tmp / ("home-" + std::to_string(i))).string();
        std::map<std::string, std::string> env{{"LANYU_HOME", home}};
        app.push_back(runProcess({LANYU_APP_PATH, "--headless", "--seconds", "0", "--shots", (tmp / "shots").string()},
                                 env, out));
        plain.push_back(runProcess({self, "--plain", (tmp / "plain.png").string()}, {}, out));
        env["LANYU_HOME"] = home + "-phases";
        if (runProcess({self, "--phases", (tmp / "phases.png").string()}, env, out) >= 0) {
            FILE* f = std::fopen(out.c_str(), "r");
            char name[64];
            double ms;
            while (f && std::fscanf(f, "phase %63s %lf\n", name, &ms) == 2) {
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
    if (std::count(app.begin(), app.end(), -1.0) || std::count(plain.begin(), plain.end(), -1.0)) {
        std::fprintf(stderr, "startup_bench: a run failed\n");
        return 1;
    }
    const base::DeviceProfile& p = base::DeviceProfile::current();
    std::printf("cold start to the launch screen's first frame written, headless, %dx%d, medians of %d runs\n",
                p.pixelWidth, p.pixelHeight, runs);
    double a = median(app), b = median(plain);
    std::printf("  app (whole process)            %8.1f ms\n", a);
    std::printf("  plain Cairo+Pango (anchor)     %8.1f ms   app/anchor %.2fx\n", b, a / b);
    std::printf("phases of the app's start, in process (the PNG is written on the main thread):\n");
    double total = 0;
    for (const auto& name : order) {
        double m = median(phases[name]);
        total += m;
        std::printf("  %-30s %8.1f ms\n", name.c_str(), m);
    }
    std::printf("  %-30s %8.1f ms\n", "sum", total);
    return 0;
}
