// Time to lay out and draw a 375×667 window of 12 rows (label + image + button) at
// scale 2, the frame the list screens redraw while they scroll. Target: a median
// under 4 ms (half a 120 Hz frame).
//
// BM_LargePictureInTwentyRows: twenty rows showing one 4400×4400 JPEG from the image
// cache; the growth of the process's resident memory is reported (target: under 200 MB).
#include <benchmark/benchmark.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/base/AppHome.h"
#include "platform/base/Files.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageLoader.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/gfx/Font.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

// The one window that the layout and render benchmarks share; rows keeps the twelve row views so
// invalidate can mark each for layout again.
struct Scene {
    std::shared_ptr<ui::Window> window;
    std::vector<std::shared_ptr<ui::View>> rows;
    std::vector<std::shared_ptr<ui::Label>> labels;
};

Scene& scene()
{
    // Built on the first call only, through the static's initializer; the profile is made current
    // on the screen before any view exists, so every view is built under it.
    static Scene s = [] {
        Scene sc;
        auto profile = *base::DeviceProfile::named("750x1334");
        base::DeviceProfile::setCurrent(profile);
        ui::Screen::main().setProfile(profile);
        sc.window = std::make_shared<ui::Window>(ui::Rect(0, 0, 375, 667));
        sc.window->setBackgroundColor(ui::Color::white());
        auto root = std::make_shared<ui::View>();
        root->setBackgroundColor(ui::Color::rgb(0xf4f4f4));
        sc.window->setRootView(root);

        // When the named image is absent, a grey 40x40 picture at scale 2 takes its place, so each
        // row still draws an image.
        auto icon = ui::Image::named("home_normal_default");
        if (!icon)
            icon = ui::Image::fromColor(ui::Color::rgb(0xcccccc), {40, 40}, 2);
        std::shared_ptr<ui::View> previous;
        // Rows are chained: the first top sits 20 points below the root, each later one 1 point
        // below the previous bottom, all 53 high, so row i starts at 20 + 54i and row 11 spans 614
        // to 667, the window's bottom.
        for (int i = 0; i < 12; ++i) {
            auto row = std::make_shared<ui::View>();
            row->setBackgroundColor(ui::Color::white());
            root->addSubview(row);
            row->makeConstraints([&](ui::ConstraintMaker& make) {
                (make.left | make.right).equalTo(root);
                if (previous)
                    make.top.equalTo(previous->bottomAnchor()).offset(1);
                else
                    make.top.equalTo(root).offset(20);
                make.height.equalTo(53);
            });

            auto image = std::make_shared<ui::ImageView>(icon);
            image->setContentMode(ui::ContentMode::ScaleAspectFill);
            image->setClipsToBounds(true);
            // A radius of half the 40-point side, with clipping on, draws the picture as a circle.
            image->setCornerRadius(20);
            row->addSubview(image);
            image->makeConstraints([&](ui::ConstraintMaker& make) {
                make.left.equalTo(row).offset(15);
                make.centerY.equalTo(row);
                make.size.equalTo(ui::Size{40, 40});
            });

            auto button = std::make_shared<ui::Button>();
            button->setTitle("关注");
            button->setTitleColor(ui::Color::rgb(0xd8262c));
            button->setBorderWidth(0.5);
            button->setBorderColor(ui::Color::rgb(0xd8262c));
            button->setCornerRadius(3);
            row->addSubview(button);
            button->makeConstraints([&](ui::ConstraintMaker& make) {
                make.right.equalTo(row).offset(-15);
                make.centerY.equalTo(row);
                make.size.equalTo(ui::Size{56, 26});
            });

            auto label = std::make_shared<ui::Label>();
            label->setFont(ui::Font::system(15));
            label->setTextColor(ui::Color::rgb(0x333333));
            label->setLineBreakMode(ui::LineBreakMode::TruncateTail);
            label->setText("第" + std::to_string(i + 1) + "条：澜屿视频 Lanyu news of the day, 今日要闻与现场直播");
            row->addSubview(label);
            // The label fills the gap between picture and button: 375 less 15 + 40 + 10 on the
            // left and 10 + 56 + 15 on the right leaves 229 points, so the long text is cut at its
            // tail.
            label->makeConstraints([&](ui::ConstraintMaker& make) {
                make.left.equalTo(image->rightAnchor()).offset(10);
                make.right.equalTo(button->leftAnchor()).offset(-10);
                make.centerY.equalTo(row);
            });
            sc.rows.push_back(row);
            sc.labels.push_back(label);
            previous = row;
        }
        sc.window->layoutIfNeeded();
        return sc;
    }();
    return s;
}

// Everything laid out again, as after a rotation or a reload.
void invalidate(Scene& s)
{
    // Only the root and the rows are marked, so the timed layoutIfNeeded that follows has this
    // work to redo on every pass.
    s.window->rootView()->setNeedsLayout();
    for (auto& r : s.rows)
        r->setNeedsLayout();
}

void BM_LayoutAndRender(benchmark::State& state)
{
    Scene& s = scene();
    ui::Renderer renderer;
    // Each pass times a full frame, invalidation, layout and a render at scale 2; DoNotOptimize
    // keeps the image from being dropped as unused.
    for (auto _ : state) {
        invalidate(s);
        s.window->layoutIfNeeded();
        auto image = renderer.render(*s.window, 2);
        benchmark::DoNotOptimize(image);
    }
}

void BM_LayoutOnly(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state) {
        invalidate(s);
        s.window->layoutIfNeeded();
    }
}

void BM_RenderOnly(benchmark::State& state)
{
    Scene& s = scene();
    ui::Renderer renderer;
    // Layout happens once, outside the loop; markDirty on each pass makes the renderer draw again
    // while the frames stay as they are.
    s.window->layoutIfNeeded();
    for (auto _ : state) {
        s.window->markDirty();
        auto image = renderer.render(*s.window, 2);
        benchmark::DoNotOptimize(image);
    }
}

double residentMegabytes()
{
    long pages = 0, resident = 0;
    // The second field of /proc/self/statm is the resident size in pages; an unreadable file or a
    // short read leaves it 0, and the function then returns 0.
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    // Pages times the page size, over 1 << 20 bytes: 51,200 pages of 4096 bytes give 200 MB.
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

std::string hugeJpeg()
{
    const int side = 4400;
    // A 4400x4400 RGB buffer; i / 3 is the pixel index and its remainder by side the column, so
    // column x gets x * 255 / 4400 in all three channels, a grey ramp from 0 to 254.
    std::vector<unsigned char> px(static_cast<size_t>(side) * side * 3);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<unsigned char>((i / 3 % side) * 255 / side);
    std::string out;
    // stb hands each chunk of encoded output to the lambda, which appends it to out through the
    // context pointer; 85 is the JPEG quality.
    stbi_write_jpg_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
        },
        &out, side, side, 3, px.data(), 85);
    return out;
}

void BM_LargePictureInTwentyRows(benchmark::State& state)
{
    base::RunLoop::main().bindToCurrentThread();
    std::string home = "/tmp/lanyu-ui-bench-" + std::to_string(::getpid());
    base::AppHome::setRoot(home);
    auto profile = *base::DeviceProfile::named("750x1334");
    ui::Screen::main().setProfile(profile);
    // The JPEG bytes are stored in the loader's cache under a URL whose host never resolves, and
    // flushed before any pass is timed.
    auto cache = ui::ImageLoader::shared().cache();
    const std::string url = "http://bench.invalid/huge.jpg";
    cache->store(url, nullptr, hugeJpeg());
    cache->flush();
    double grown = 0;
    for (auto _ : state) {
        // Dropping the memory copies first means each pass starts without images held from the
        // previous one.
        cache->clearMemory();
        const double before = residentMegabytes();
        std::vector<std::shared_ptr<ui::ImageView>> rows;
        for (int i = 0; i < 20; ++i) {
            rows.push_back(std::make_shared<ui::ImageView>(ui::Rect(0, 0, 375, 211)));
            ui::ImageLoader::setImage(*rows.back(), url);
        }
        // Runs the loop until every view has an image or the limit of 30 is reached; memory is
        // read while the twenty views are still alive, and grown keeps the largest growth of the
        // passes.
        base::RunLoop::main().runUntil(
            [&] {
                for (auto& r : rows)
                    if (!r->image())
                        return false;
                return true;
            },
            30);
        grown = std::max(grown, residentMegabytes() - before);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["resident_growth_MB"] = grown;
    // The temporary home, named with the process id, is removed with everything under it.
    base::fs::recursiveRemove(home);
}

} // namespace

// Five fixed iterations for the picture test; the others repeat 10 or 5 times and report only
// aggregates, the layout-and-render median being the figure set against the 4 ms target.
BENCHMARK(BM_LargePictureInTwentyRows)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LayoutAndRender)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_LayoutOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
