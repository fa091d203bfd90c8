// The channel strip: item sizes by screen and name, the playing mark, taps and reuse.
#include "app/live/OVLiveChannelCollectView.h"
#include "app/foundation/TZLabel.h"
#include "platform/base/Strings.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/live/LiveTest.h"

namespace {

class StripTest : public LiveFixedTextTest {
protected:
    std::shared_ptr<OVLiveChannelCollectView> makeStrip(const std::vector<std::string>& names)
    {
        auto strip = OVLiveChannelCollectView::initOVLiveChannelCollectViewWithFrame(
            ui::Rect(0, 0, 375, key("Live_channel_height")));
        int i = 0;
        for (const auto& name : names) {
            strip->channelsArray.push_back(channel("c" + std::to_string(i), name, i));
            ++i;
        }
        strip->reloadData();
        strip->layoutIfNeeded();
        return strip;
    }

    static ui::Size itemSize(OVLiveChannelCollectView& strip, int row)
    {
        auto layout = std::static_pointer_cast<ui::CollectionViewFlowLayout>(strip.collectionViewLayout());
        return strip.sizeForItemAtIndexPath(strip, *layout, ui::IndexPath::forItem(row, 0));
    }

    static std::shared_ptr<OVLiveChannelCell> cellAt(OVLiveChannelCollectView& strip, int row)
    {
        return std::dynamic_pointer_cast<OVLiveChannelCell>(
            strip.cellForItemAtIndexPath(ui::IndexPath::forItem(row, 0)));
    }
};

class Recorder : public OVLiveChannelCollectViewDelegate {
public:
    void liveChannelCollectView(OVLiveChannelCollectView&, const ui::IndexPath& indexPath) override
    {
        taps.push_back(indexPath.row);
    }
    std::vector<int> taps;
};

} // namespace

// A name that fits the design text room keeps the design width; a longer one widens its item
// by the overflow. The name font follows the screen (14, 13 or 12 points), so one name gets
// different widths on different phones.
TEST_F(StripTest, ItemWidthsByScreenAndName)
{
    struct Case {
        const char* profile;
        double fontSize;
    } cases[] = {{"1242x2208", 14}, {"750x1334", 13}, {"1125x2001", 13}, {"640x1136", 12}, {"none", 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        useProfile(c.profile);
        EXPECT_EQ(OVLiveChannelCollectView::nameFontSize(), c.fontSize);
        auto strip = makeStrip({"新闻", "澜屿资讯台", "澜屿国际财经频道", ""});
        const double J = key("Live_channel_width"), F = key("Live_text_offset"), S = key("Live_channel_text");
        const double N = key("Live_channel_height");
        ASSERT_GT(J, 0);
        for (int row = 0; row < 4; ++row) {
            const double w = c.fontSize * static_cast<double>(base::utf16Length(strip->channelsArray[row]->cName()));
            const double expected = w + F > S ? J + (w + F - S) : J;
            EXPECT_NEAR(itemSize(*strip, row).width, expected, 1.0) << row;
            EXPECT_EQ(itemSize(*strip, row).height, N);
        }
        // two characters fit the room; five and eight do not
        EXPECT_NEAR(itemSize(*strip, 0).width, J, 1.0);
        EXPECT_GT(itemSize(*strip, 1).width, J + 1);
        EXPECT_GT(itemSize(*strip, 2).width, itemSize(*strip, 1).width);
        EXPECT_EQ(itemSize(*strip, 4).width, 0); // beyond the channels
    }
}

// Only the item at playingIndex wears the red mark; after the owner moves the index and
// reloads, the earlier item is grey again. A tap is reported even on the playing item.
TEST_F(StripTest, TheMarkFollowsPlayingIndexAndTapsAreReported)
{
    auto strip = makeStrip({"澜屿资讯台", "澜屿娱乐台", "澜屿体育台"});
    auto recorder = std::make_shared<Recorder>();
    strip->liveCollectDelegate = recorder;
    const ui::Color red = ui::Color::rgba255(245, 67, 67), grey = ui::Color::rgba255(38, 38, 38);

    auto expectMark = [&](int playing) {
        for (int row = 0; row < 3; ++row) {
            auto cell = cellAt(*strip, row);
            ASSERT_TRUE(cell) << row;
            const bool on = row == playing;
            EXPECT_EQ(cell->isPlaying(), on) << row;
            EXPECT_EQ(cell->tagLabel->isHidden(), !on) << row;
            EXPECT_EQ(cell->titleLabel->textColor(), on ? red : grey) << row;
            EXPECT_EQ(cell->iconView->borderColor(), on ? red : ui::Color::rgba255(238, 238, 238)) << row;
        }
    };
    expectMark(0);
    EXPECT_EQ(cellAt(*strip, 0)->tagLabel->text(), "LIVE");
    EXPECT_EQ(cellAt(*strip, 1)->titleLabel->text(), "澜屿娱乐台");

    strip->playingIndex = 2;
    strip->reloadData();
    strip->layoutIfNeeded();
    expectMark(2);

    strip->didSelectItemAtIndexPath(*strip, ui::IndexPath::forItem(2, 0));
    strip->didSelectItemAtIndexPath(*strip, ui::IndexPath::forItem(1, 0));
    EXPECT_EQ(recorder->taps, (std::vector<int>{2, 1}));

    // No channels, no items.
    strip->channelsArray.clear();
    strip->reloadData();
    strip->layoutIfNeeded();
    EXPECT_EQ(strip->numberOfItemsInSection(0), 0);
}

// A reused cell given the channel it holds keeps its title and picture as they are.
TEST_F(StripTest, TheSameChannelIsNotBoundAgain)
{
    OVLiveChannelCell cell;
    auto news = channel("news", "澜屿资讯台", 0);
    cell.setLiveChannel(news);
    EXPECT_EQ(cell.titleLabel->text(), "澜屿资讯台");
    cell.titleLabel->setText("changed by hand");
    cell.setLiveChannel(news);
    EXPECT_EQ(cell.titleLabel->text(), "changed by hand");
    cell.setLiveChannel(channel("ent", "澜屿娱乐台", 1));
    EXPECT_EQ(cell.titleLabel->text(), "澜屿娱乐台");
}
