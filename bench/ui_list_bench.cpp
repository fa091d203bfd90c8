// A scripted 3-second fling through a table of 500 rows (two labels and a picture per
// 48-point row) in the headless host at scale 2: frames laid out and drawn per second of real time,
// and the peak resident memory of the run, with the resident memory after the first
// half second to show it stays flat while cells are reused. Targets: 120 frames per
// second or better; memory flat. Printed, not asserted.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "platform/base/Clock.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace {

// A cell laid out by fixed frames in a 48-point row: the picture spans y 4 to 44 at x 12, and the
// title and detail start at x 86 and run 277 points, leaving a 12-point margin on the 375-point
// table.
class Row : public TableViewCell {
public:
    Row(TableViewCellStyle style, std::string id)
        : TableViewCell(style, std::move(id))
    {
        picture = std::make_shared<ImageView>(Rect(12, 4, 64, 40));
        picture->setContentMode(ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        contentView()->addSubview(picture);
        title = std::make_shared<Label>(Rect(86, 5, 277, 20));
        title->setFont(Font::system(15));
        contentView()->addSubview(title);
        detail = std::make_shared<Label>(Rect(86, 28, 277, 15));
        detail->setFont(Font::system(11));
        detail->setTextColor(Color::rgb(0x999999));
        contentView()->addSubview(detail);
    }
    std::shared_ptr<ImageView> picture;
    std::shared_ptr<Label> title, detail;
};

class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    std::shared_ptr<Image> picture;
    int numberOfRowsInSection(TableView&, int) override { return 500; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, const IndexPath& ip) override
    {
        // The cast relies on the table making Row cells for the id "row", which main registers
        // before the data source is set.
        auto row = std::static_pointer_cast<Row>(t.dequeueReusableCell("row", ip));
        row->title->setText("第 " + std::to_string(ip.row + 1)
                            + " 条：城市夜跑路线推荐，五条沿江步道串起整座城市的灯火");
        // Play counts vary by row: row 100 gives 1300 % 997 = 303, shown as 303万.
        row->detail->setText(std::to_string(ip.row * 13 % 997) + "万次播放 · 资讯");
        row->picture->setImage(picture);
        return row;
    }
    // 500 rows of 48 points give 24,000 points of content.
    double heightForRowAtIndexPath(TableView&, const IndexPath&) override { return 48; }
};

double residentMb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    // Pages are counted as 4096 bytes; an unreadable file leaves both values 0.
    return resident * 4096.0 / (1024 * 1024);
}

double peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // ru_maxrss is in kilobytes on Linux and is the peak over the whole process, setup included.
    return u.ru_maxrss / 1024.0;
}

} // namespace

int main()
{
    // The run loop's time comes from a manual clock, which advances by one 1/120 s frame per loop
    // step below rather than by real time.
    auto clock = std::make_shared<base::ManualClock>();
    base::Clock::setCurrent(clock);
    base::RunLoop::main().bindToCurrentThread();
    auto profile = *base::DeviceProfile::named("750x1334");
    HeadlessHost host(profile);

    auto rows = std::make_shared<Rows>();
    rows->picture = Image::named("home_normal_default");
    if (!rows->picture)
        rows->picture = Image::fromColor(Color::rgb(0xcccccc), Size{64, 40}, 2);
    auto table = std::make_shared<TableView>(Rect(0, 0, 375, 667));
    table->registerClass<Row>("row");
    table->setDataSource(rows);
    table->setDelegate(rows);
    host.setRootView(table);
    // Data is loaded before the maximum offset is read below, so that offset reflects the 500
    // rows.
    table->reloadData();

    Renderer renderer;
    auto& finger = TouchDispatcher::shared();
    const double frame = 1.0 / 120;
    const int frames = 360; // three seconds
    double drawSeconds = 0;
    double earlyMb = 0;
    double maxOffset = table->maximumContentOffset().y;
    int flicks = 0;
    // a flick about every fifth of a second: the finger sweeps up the screen in 50 ms
    int flickFrame = -1;
    for (int f = 0; f < frames; ++f) {
        int phase = f % 22;
        // Every 22 frames, about 0.18 s, a finger goes down at y 600 unless the table is within a
        // point of its end; frames 0, 22 and so on up to 352 allow at most 17 flicks.
        if (phase == 0 && table->contentOffset().y < maxOffset - 1) {
            finger.touchDown(1, Point{200, 600});
            flickFrame = 0;
            ++flicks;
        } else if (flickFrame >= 0) {
            ++flickFrame;
            double y = 600 - 100.0 * flickFrame;
            // The five frames after the touch move it to 500, 400, 300, 200 and 100, and the sixth
            // lifts it at 0: 600 points in six frames of about 8.3 ms, the 50 ms sweep.
            if (flickFrame < 6) {
                finger.touchMove(1, Point{200, y});
            } else {
                finger.touchUp(1, Point{200, y});
                flickFrame = -1;
            }
        }
        // Touches and scrolling are advanced outside the timed span; only layout and render count
        // toward drawSeconds.
        base::RunLoop::main().advance(frame);
        auto t0 = std::chrono::steady_clock::now();
        host.window()->layoutIfNeeded();
        auto img = renderer.render(*host.window(), 2);
        auto t1 = std::chrono::steady_clock::now();
        drawSeconds += std::chrono::duration<double>(t1 - t0).count();
        // Frame 60 is half a second in; this reading is set against the end's to show whether
        // memory stays flat.
        if (f == 60)
            earlyMb = residentMb();
        (void)img;
    }
    // Frames per second of drawing alone: 360 over the summed layout-and-render time, not over the
    // three simulated seconds.
    double fps = frames / drawSeconds;
    int lastRow = table->indexPathsForVisibleRows().empty() ? -1 : table->indexPathsForVisibleRows().back().row;
    std::printf("ui_list fling: %d frames in %.3f s of drawing: %.1f frames per second (target >= 120)\n", frames,
                drawSeconds, fps);
    std::printf("ui_list fling: %d flicks reached row %d of 500 (offset %.0f of %.0f)\n", flicks, lastRow,
                table->contentOffset().y, maxOffset);
    std::printf("ui_list memory: resident %.1f MB after 0.5 s, %.1f MB at the end, peak %.1f MB\n", earlyMb,
                residentMb(), peakMb());
    // Far fewer cells made than 500 rows shows that cells are being reused.
    std::printf("ui_list cells: %zu made for 500 rows, %zu waiting for reuse\n", table->cellsCreated(),
                table->reuseQueueSize());
    return 0;
}
