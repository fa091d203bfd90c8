// The history and favourites screens drawn on both phones for a look by eye: videos, audio,
// edit mode with two rows chosen, favourites and both empty states.
#include "app/offline/OVSegmentControlView.h"
#include "platform/ui/Renderer.h"
#include "tests/offline/OfflineScreensTest.h"

namespace {

using SccGalleryTest = OfflineScreensTest;

TEST_F(SccGalleryTest, HistoryAndFavouritesOnBothPhones)
{
    // Real text layout replaces the fixed metrics for this test, so the shots show the Chinese
    // titles as they would be drawn.
    ui::ScopedTextMeasurer realText(ui::TextMeasurer::pango());
    const char* titles[] = {"海边小城的清晨：渔船归港与早市的烟火气", "一分钟看懂今年的航天计划",
                            "城市夜跑路线推荐，从江边到老街", "纪录片：山里的学校和孩子们的一天"};
    const char* seenTimes[] = {"312.5", "600", "75", "3700"};
    const char* durations[] = {"600", "600", "240", "7200"};
    // Four video history rows with varied watch positions and durations, and four video favourites
    // with the titles in reverse order.
    for (int i = 0; i < 4; ++i) {
        auto v = row(1, "v" + std::to_string(i), false, seenTimes[i], durations[i]);
        v->setTitle(titles[i]);
        auto c = row(2, "c" + std::to_string(i), false, "", durations[i]);
        c->setTitle(titles[3 - i]);
    }
    for (int i = 0; i < 3; ++i) {
        // Three audio history rows, watched 60, 120 and 180 seconds into an 1800-second programme.
        auto a = row(1, "a" + std::to_string(i), true, std::to_string(60 * (i + 1)), "1800");
        a->setTitle(std::string("晚间电台 第") + std::to_string(i + 1) + "期：城市里的声音");
    }
    OrvelDB::save();
    for (const std::string mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        onPhone(mode);
        // Each snapshot uses this mode's scale, so its image matches that phone's pixels.
        const double scale = base::DeviceProfile::current().scale;
        auto shot = [&](const std::string& name) {
            settle();
            EXPECT_TRUE(ui::snapshot(*nav->view(), testsupport::snapshotFile("offline-" + name + "-" + mode), scale));
        };
        openSeen();
        shot("history-videos");
        seen->seenEditAction();
        // In edit mode, rows 0 and 2 are chosen for the edit shot.
        seen->didSelectRowAtIndexPath(*seen->seenTableView(), ui::IndexPath(0, 0));
        seen->didSelectRowAtIndexPath(*seen->seenTableView(), ui::IndexPath(0, 2));
        shot("history-edit");
        seen->seenEditAction();
        // Segment index 1 switches the history list to audio.
        seen->segmentView()->setSelectIndex(1);
        shot("history-audio");
        nav->popViewControllerAnimated(false);
        settle();
        openCollect();
        shot("favourites");
        nav->popViewControllerAnimated(false);
        settle();
    }
    // the empty states
    OVSccVideoInfo::deleteAllSeenVideoInfos(false);
    // Only the video lists are cleared; the audio rows stay, and the empty shots are taken on the
    // video tab that each screen opens on.
    OVSccVideoInfo::deleteAllCollectVideoInfos(false);
    for (const std::string mode : {"750x1334", "1242x2208"}) {
        onPhone(mode);
        const double scale = base::DeviceProfile::current().scale;
        openSeen();
        EXPECT_TRUE(ui::snapshot(*nav->view(), testsupport::snapshotFile("offline-history-empty-" + mode), scale));
        nav->popViewControllerAnimated(false);
        settle();
        openCollect();
        // No pop follows; the next `onPhone` drops the navigation controller along with the pushed
        // screen.
        EXPECT_TRUE(ui::snapshot(*nav->view(), testsupport::snapshotFile("offline-favourites-empty-" + mode), scale));
    }
}

} // namespace
