// The bars of the offline cache screens: start all / pause all and the storage space.
#include "app/foundation/OrvelLayoutSize.h"
#include "app/offline/OVCachingControlView.h"
#include "app/offline/StorageSpaceView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/offline/OfflineScreensTest.h"

namespace {

// Read by the space source installed in SetUp; each test sets it before building or refreshing a
// StorageSpaceView.
StorageSpaceView::Space g_space;

class CacheBarsTest : public OfflineScreensTest {
protected:
    void SetUp() override
    {
        OfflineScreensTest::SetUp();
        // TearDown removes the source again, so later fixtures don't read g_space.
        StorageSpaceView::setSpaceSource([] { return g_space; });
    }
    void TearDown() override
    {
        StorageSpaceView::setSpaceSource(nullptr);
        OfflineScreensTest::TearDown();
    }
    // 2^30 = 1073741824 bytes.
    static constexpr int64_t kGiB = int64_t(1) << 30;
};

TEST_F(CacheBarsTest, StartAndPauseBarPerScreen)
{
    // Each phone mode has its own expected title font and hairline height: 16 pt and 0.4 on
    // 1242x2208, 14 pt and 0.5 on 750x1334.
    for (const auto& [mode, font, line] : {std::tuple{"1242x2208", 16.0, 0.4}, std::tuple{"750x1334", 14.0, 0.5}}) {
        SCOPED_TRACE(mode);
        onPhone(mode);
        // Read after onPhone so H is the height for the mode just set.
        const double H = OrvelLayoutSize::sizeForKey("Mine_scc_controlHeight");
        const double side = base::DeviceProfile::current().pointWidth;
        OVCachingControlView bar;
        EXPECT_EQ(bar.startButton()->currentTitle(), "全部开始");
        EXPECT_EQ(bar.stopButton()->currentTitle(), "全部暂停");
        EXPECT_DOUBLE_EQ(bar.startButton()->titleLabel()->font().pointSize(), font);
        EXPECT_EQ(bar.backgroundColor(), ui::Color::rgba255(242, 242, 242));
        bar.setFrame(ui::Rect(0, 0, side, H));
        bar.layoutIfNeeded();
        EXPECT_DOUBLE_EQ(bar.startButton()->frame().width(), side / 2);
        EXPECT_DOUBLE_EQ(bar.stopButton()->frame().x(), side / 2);
        // The horizontal hairline sits on the bottom edge; the vertical divider fills the rest, H
        // minus the hairline.
        EXPECT_DOUBLE_EQ(bar.horlineView()->frame().height(), line);
        EXPECT_DOUBLE_EQ(bar.horlineView()->frame().maxY(), H);
        EXPECT_DOUBLE_EQ(bar.verlineView()->frame().height(), H - line);
        // at height 0 (edit mode) the buttons keep their own height
        bar.setFrame(ui::Rect(0, 0, side, 0));
        bar.layoutIfNeeded();
        EXPECT_DOUBLE_EQ(bar.startButton()->frame().height(), H);
    }
}

TEST_F(CacheBarsTest, StorageTextAndUsedBar)
{
    // 32 GiB total and 8 GiB free: used is (32 - 8) / 32 = 0.75 of the width, 375 * 0.75 = 281.25.
    g_space = {32 * kGiB, 8 * kGiB};
    StorageSpaceView bar;
    bar.setFrame(ui::Rect(0, 0, 375, OrvelLayoutSize::sizeForKey("Mine_scc_storageHeight")));
    bar.layoutIfNeeded();
    EXPECT_EQ(bar.totalSpace->text(), "总空间:32.0G/可用空间:8.0G");
    EXPECT_DOUBLE_EQ(bar.otherdownLoadView->frame().width(), 375 * 0.75);
    EXPECT_DOUBLE_EQ(bar.totalSpace->font().pointSize(), 11);
    const double textWidth = bar.totalSpace->frame().width();
    // The text is centered: its x is half the width left over beside it.
    EXPECT_DOUBLE_EQ(bar.totalSpace->frame().x(), (375 - textWidth) / 2);

    // files deleted: a shorter bar, more free space
    g_space = {32 * kGiB, 16 * kGiB};
    bar.refreshSpace();
    bar.layoutIfNeeded();
    // With 16 GiB free, used is 16 / 32 = 0.5, so 187.5.
    EXPECT_DOUBLE_EQ(bar.otherdownLoadView->frame().width(), 375 * 0.5);
    EXPECT_EQ(bar.totalSpace->text(), "总空间:32.0G/可用空间:16.0G");

    // an unreadable file system: an empty bar
    g_space = {0, 0};
    bar.refreshSpace();
    bar.layoutIfNeeded();
    // A zero total gives an empty bar and both figures as 0.0G.
    EXPECT_DOUBLE_EQ(bar.otherdownLoadView->frame().width(), 0);
    EXPECT_EQ(bar.totalSpace->text(), "总空间:0.0G/可用空间:0.0G");

    // 34359738368 = 32 * 2^30 bytes, shown as "32.0G".
    EXPECT_EQ(StorageSpaceView::getMPSize(34359738368.0), "32.0G");
    onPhone("1242x2208");
    StorageSpaceView large;
    // A view built after switching to 1242x2208 uses 12 pt, against the 11 pt of the first bar.
    EXPECT_DOUBLE_EQ(large.totalSpace->font().pointSize(), 12);
}

} // namespace
