// The definition chooser: its rows, what a tap stores and reports, and the current title.
#include "tests/controls/ControlsTest.h"

namespace {

using controlstest::ControlsTest;

// Turns each delegate callback into one text entry in reports, so a test can compare the kind and
// order of callbacks as one vector. A change entry carries the chooser's on-demand and live keys
// after the change, so an empty live key gives "changed mp41M/".
class RecordingChooserOwner : public VQDataRateViewDelegate {
public:
    void dataRateDidNotChanged(VQDataRateView&) override { reports.push_back("same"); }
    void dataRateDidChanged(VQDataRateView& chooser) override
    {
        reports.push_back("changed " + chooser.currentUseType + "/" + chooser.liveUseType);
    }
    void updateRateBottomTitle(VQDataRateView&) override { reports.push_back("title"); }
    std::vector<std::string> reports;
};

// makeChooser replaces both the chooser and its owner. A test that calls it again after switching
// the profile, the settings or the model type gets a chooser built under the new state.
class DefinitionChooserTest : public ControlsTest {
protected:
    void makeChooser()
    {
        chooser = std::make_shared<VQDataRateView>();
        owner = std::make_shared<RecordingChooserOwner>();
        chooser->delegate = owner;
        // The width is 140 and the height is the profile's point width, 320 on the 640x1136 phone.
        // That height is the ceiling the table reaches when it holds many rows.
        chooser->setFrame(ui::Rect(0, 0, 140, base::DeviceProfile::current().pointWidth));
    }
    // The rows on screen: title and colour ("red" or "white").
    std::vector<std::string> rows()
    {
        // Layout runs first so that the table can hand out cells. A row whose cell is missing or
        // of another type is skipped, so the result can be shorter than the list.
        chooser->layoutIfNeeded();
        std::vector<std::string> out;
        for (int row = 0; row < int(chooser->dataRateList().size()); ++row) {
            auto cell = std::dynamic_pointer_cast<VQDataRateCell>(
                chooser->tableView->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
            if (!cell)
                continue;
            // The colour must equal the highlight red exactly; any other colour is reported as
            // white.
            const bool red = cell->textLabel()->textColor() == ui::Color::rgba255(245, 67, 67);
            out.push_back(cell->textLabel()->text() + (red ? " red" : " white"));
        }
        return out;
    }
    std::shared_ptr<VQDataRateView> chooser;
    std::shared_ptr<RecordingChooserOwner> owner;
};

TEST_F(DefinitionChooserTest, RowsAndTheirPlace)
{
    auto& settings = base::Settings::standard();
    settings.setString("defaultUsetype", "mp4500k");
    makeChooser();
    // A new chooser takes its current on-demand key from the stored "defaultUsetype" setting.
    EXPECT_EQ(chooser->currentUseType, "mp4500k");

    // no list: no rows and a table of no height
    chooser->setDataRateList(std::nullopt);
    chooser->layoutIfNeeded();
    EXPECT_EQ(chooser->tableView->frame().size.height, 0);
    EXPECT_EQ(chooser->tableView->numberOfRowsInSection(0), 0);

    chooser->setDataRateList(std::vector<std::string>{"mp41M", "mp4500k", "mp4350k"});
    // Rows keep the list's order, and only the row whose key equals currentUseType is red.
    EXPECT_EQ(rows(), (std::vector<std::string>{"超清 white", "高清 red", "标清 white"}));
    // Three rows give 180 points, which is 60 per row, and the table is centred on half the
    // chooser's height.
    EXPECT_NEAR(chooser->tableView->frame().size.height, 180, 0.01);
    EXPECT_NEAR(chooser->tableView->frame().midY(), chooser->bounds().size.height / 2, 0.01);
    // Each setDataRateList call reports the title once, the nullopt call included, which gives two
    // entries.
    EXPECT_EQ(owner->reports, std::vector<std::string>({"title", "title"}));

    // live keys on a phone whose shorter side is 320 points; more rows than fit scroll
    useProfile("640x1136");
    PlayItemInfo::shareObject()->setModelType(PlayModelType::Live);
    makeChooser();
    chooser->setDataRateList(std::vector<std::string>{"video", "videoH", "videoM", "videoL"});
    // With no live setting stored, the live key is "video", so its row is the red one.
    EXPECT_EQ(rows(), (std::vector<std::string>{"自动 red", "高清 white", "标清 white", "流畅 white"}));
    EXPECT_NEAR(chooser->tableView->frame().size.height, 240, 0.01);
    chooser->setDataRateList(std::vector<std::string>(7, "videoH"));
    chooser->layoutIfNeeded();
    // Seven rows would need 7 × 60 = 420 points, so the table stops at the chooser's 320-point
    // height.
    EXPECT_NEAR(chooser->tableView->frame().size.height, 320, 0.01);
}

TEST_F(DefinitionChooserTest, TitlesFollowTheKindOfTheItemTheListBelongsTo)
{
    // a chooser made before the live channel was set still names the live definitions
    makeChooser();
    PlayItemInfo::shareObject()->setModelType(PlayModelType::Live);
    chooser->setDataRateList(std::vector<std::string>{"videoH", "videoL"});
    EXPECT_EQ(rows(), (std::vector<std::string>{"高清 white", "流畅 white"}));
    EXPECT_TRUE(chooser->isLiveMode());
    EXPECT_EQ(chooser->liveUseType, "video");
}

TEST_F(DefinitionChooserTest, ATapStoresAndReportsTheChoice)
{
    auto& settings = base::Settings::standard();
    settings.setString("defaultUsetype", "mp4500k");
    makeChooser();
    chooser->setDataRateList(std::vector<std::string>{"mp41M", "mp4500k"});
    owner->reports.clear();

    // the red row: only "not changed", nothing stored
    chooser->changeVideoRate("mp4500k");
    EXPECT_EQ(owner->reports, std::vector<std::string>{"same"});
    EXPECT_FALSE(settings.contains("userChangeUseType"));

    // another on-demand row: both settings, the red mark moves, then the reports
    owner->reports.clear();
    chooser->layoutIfNeeded();
    auto first = std::dynamic_pointer_cast<VQDataRateCell>(
        chooser->tableView->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(first);
    // The tap stores the key under defaultUsetype and sets userChangeUseType. It then reports the
    // change before the title, and the red mark moves to row 0.
    first->button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(settings.getString("defaultUsetype"), "mp41M");
    EXPECT_TRUE(settings.getBool("userChangeUseType"));
    EXPECT_EQ(owner->reports, std::vector<std::string>({"changed mp41M/", "title"}));
    EXPECT_EQ(rows(), (std::vector<std::string>{"超清 red", "高清 white"}));
    EXPECT_EQ(chooser->getCurrentRateTitle(false), "超清");

    // an empty key does nothing
    owner->reports.clear();
    // An empty key sends no report at all, not even "same".
    chooser->changeVideoRate("");
    EXPECT_TRUE(owner->reports.empty());

    // live: only the live setting
    settings.reset();
    PlayItemInfo::shareObject()->setModelType(PlayModelType::Live);
    makeChooser();
    chooser->setDataRateList(std::vector<std::string>{"video", "videoM"});
    chooser->changeVideoRate("videoM");
    EXPECT_EQ(settings.getString("defaultLiveUseType"), "videoM");
    EXPECT_FALSE(settings.contains("userChangeUseType"));
    EXPECT_FALSE(settings.contains("defaultUsetype"));
    // The live title comes from the key just chosen, "videoM".
    EXPECT_EQ(chooser->getCurrentRateTitle(true), "标清");
}

TEST_F(DefinitionChooserTest, CurrentTitleFallsBackOnUnknownKeys)
{
    auto& settings = base::Settings::standard();
    settings.setString("defaultLiveUseType", "hd-only");
    settings.setString("defaultUsetype", "mp4900k");
    makeChooser();
    // With liveUseType cleared, getCurrentRateTitle(true) reloads it from the "hd-only" setting.
    // That key has no title of its own, so the live call returns the fallback title. The unknown
    // on-demand key "mp4900k" gives an empty string instead.
    chooser->liveUseType.clear();
    EXPECT_EQ(chooser->getCurrentRateTitle(true), "自动");
    EXPECT_EQ(chooser->liveUseType, "hd-only");
    EXPECT_EQ(chooser->getCurrentRateTitle(false), "");
}

TEST_F(DefinitionChooserTest, PressedRowTurnsTranslucentRed)
{
    makeChooser();
    chooser->setDataRateList(std::vector<std::string>{"mp41M"});
    chooser->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<VQDataRateCell>(
        chooser->tableView->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    // The pressed background is an image in the row red at half alpha, so its first pixel is
    // enough to check both the colour and the alpha.
    auto pressed = cell->button->backgroundImageForState(ui::ControlStateHighlighted);
    ASSERT_TRUE(pressed);
    const auto colour = pressed->colorAt(0, 0);
    EXPECT_NEAR(colour.r, 245 / 255.0, 0.01);
    EXPECT_NEAR(colour.a, 0.5, 0.01);
    // The button covers the whole cell, and with this single row the separator line is hidden.
    EXPECT_EQ(cell->button->frame(), cell->bounds());
    EXPECT_TRUE(cell->lineView->isHidden());
}

} // namespace
