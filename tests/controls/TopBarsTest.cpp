// The two title bars and the audio background.
#include "tests/controls/ControlsTest.h"

#include "app/foundation/OrvelLayoutSize.h"

namespace {

using controlstest::ControlsTest;

// Shorthand for a layout size looked up by key in OrvelLayoutSize.
double key(const char* name)
{
    return OrvelLayoutSize::sizeForKey(name);
}

// Builds a bar of the given width, as tall as the nav band plus 20 points, and lays it out so
// frames can be read at once.
template <class Bar> std::shared_ptr<Bar> makeBar(double width)
{
    auto bar = std::make_shared<Bar>();
    bar->setFrame(ui::Rect(0, 0, width, key("Player_nav_height") + 20));
    bar->layoutIfNeeded();
    return bar;
}

// For each kind both bars are made after the kind is set; the table gives whether the switch and
// the portrait programme button show.
TEST_F(ControlsTest, TopBarsShowTheSwitchAndProgrammeButtonByKind)
{
    struct Case {
        PlayModelType kind;
        bool switchShows;
        bool programmeShows;
    };
    const Case cases[] = {
        {PlayModelType::Video, true, false},       {PlayModelType::Topic, true, false},
        {PlayModelType::Live, true, true},         {PlayModelType::VRLive, false, false},
        {PlayModelType::VRVideo, false, false},    {PlayModelType::List, false, false},
        {PlayModelType::DownLoad, true, false},    {PlayModelType::FM, false, false},
        {PlayModelType::FMDownLoad, false, false},
    };
    for (const auto& c : cases) {
        PlayItemInfo::shareObject()->setModelType(c.kind);
        auto land = makeBar<VQTopNavgationView>(667);
        auto portrait = makeBar<VQTopPortraitNavgationView>(375);
        // Visibility is compared as !isHidden so the table reads as shows, and the kind's number
        // names a failing row.
        EXPECT_EQ(!land->changeButton->isHidden(), c.switchShows) << int(c.kind);
        EXPECT_EQ(!portrait->changeButton->isHidden(), c.switchShows) << int(c.kind);
        EXPECT_EQ(!portrait->programmeButton->isHidden(), c.programmeShows) << int(c.kind);
        // the programme button takes the back button's place
        EXPECT_EQ(portrait->programmeButton->frame(), portrait->backButton->frame());
    }
}

TEST_F(ControlsTest, TheSwitchMovesOnlyWhenTheButtonsAreLaidAgain)
{
    auto bar = makeBar<VQTopNavgationView>(667);
    // N is the nav band height; with the share button in place, the switch ends one band width
    // short of the right edge.
    const double N = key("Player_nav_height");
    EXPECT_NEAR(bar->changeButton->frame().maxX(), 667 - N, 0.01);
    // buttons sit on the band below the status bar
    EXPECT_NEAR(bar->backButton->frame().midY(), 20 + N / 2, 0.01);

    // Hiding the share button and laying out leaves the switch where it was; only
    // updateButtonLayout followed by layout moves it flush to the right edge.
    bar->shareButton->setHidden(true);
    bar->layoutIfNeeded();
    EXPECT_NEAR(bar->changeButton->frame().maxX(), 667 - N, 0.01);
    bar->updateButtonLayout();
    bar->layoutIfNeeded();
    EXPECT_NEAR(bar->changeButton->frame().maxX(), 667, 0.01);

    // selecting the switch changes its normal picture too
    bar->updateChangeButtonSelect(true);
    EXPECT_TRUE(bar->changeButton->isSelected());
    // The normal-state picture is swapped too, not only the selected-state one.
    EXPECT_EQ(bar->changeButton->imageForState(ui::ControlStateNormal), ui::Image::named("OVPlayer_changeIcon_select"));
    bar->updateChangeButtonSelect(false);
    EXPECT_EQ(bar->changeButton->imageForState(ui::ControlStateNormal), ui::Image::named("OVPlayer_changeIcon"));
}

TEST_F(ControlsTest, TitlePlaceAndFontOfTheBars)
{
    const double N = key("Player_nav_height");
    const double L = key("Common_left_offset");

    // between the back and the share button, also when they are hidden
    auto portrait = makeBar<VQTopPortraitNavgationView>(375);
    // With the back button hidden the title still spans N to width - N, sits L from the top, and
    // is two lines of 17 + 5 points, top-aligned.
    portrait->setTitle("海边的清晨");
    portrait->backButton->setHidden(true);
    portrait->updateTitleLabelLayout();
    portrait->layoutIfNeeded();
    EXPECT_NEAR(portrait->titleLabel->frame().minX(), N, 0.01);
    EXPECT_NEAR(portrait->titleLabel->frame().maxX(), 375 - N, 0.01);
    EXPECT_NEAR(portrait->titleLabel->frame().minY(), L, 0.01);
    EXPECT_NEAR(portrait->titleLabel->frame().size.height, 2 * (17 + 5), 0.01);
    EXPECT_EQ(portrait->titleLabel->numberOfLines(), 2);
    EXPECT_EQ(portrait->titleLabel->verticalAlignment(), TZLabel::VerticalAlignmentTop);

    // inside a feed it spans the bar between two insets
    PlayItemInfo::shareObject()->setModelType(PlayModelType::List);
    // In List mode the title spans from L to width - L instead.
    portrait->setTitle("海边的清晨");
    portrait->layoutIfNeeded();
    EXPECT_NEAR(portrait->titleLabel->frame().minX(), L, 0.01);
    EXPECT_NEAR(portrait->titleLabel->frame().maxX(), 375 - L, 0.01);

    // the landscape title is one line high, centred on the band
    auto land = makeBar<VQTopNavgationView>(667);
    land->setTitle("海边的清晨");
    land->layoutIfNeeded();
    EXPECT_NEAR(land->titleLabel->frame().size.height, 17 + 5, 0.01);
    EXPECT_NEAR(land->titleLabel->frame().midY(), 20 + N / 2, 0.01);
    EXPECT_EQ(land->title(), "海边的清晨");

    // fonts by screen
    const std::pair<const char*, double> fonts[] = {{"1242x2208", 18}, {"1125x2001", 17}, {"640x1136", 16}};
    // Each profile gives its own title size, the same in both bars; the bars are made after
    // useProfile so the size comes from that profile.
    for (auto [mode, size] : fonts) {
        useProfile(mode);
        EXPECT_DOUBLE_EQ(std::make_shared<VQTopNavgationView>()->titleLabel->font().pointSize(), size) << mode;
        EXPECT_DOUBLE_EQ(std::make_shared<VQTopPortraitNavgationView>()->titleLabel->font().pointSize(), size) << mode;
    }
}

// Each profile gives a ring and a cover width; the cover is a circle, with a corner radius of half
// its width, centred in a 300 by 200 frame.
TEST_F(ControlsTest, AudioBackgroundSizesByScreen)
{
    struct Case {
        const char* mode;
        double ring, cover;
    };
    const Case cases[] = {
        {"1242x2208", 150, 132}, {"750x1334", 135, 119}, {"1125x2001", 135, 119}, {"640x1136", 108, 95}};
    for (const auto& c : cases) {
        useProfile(c.mode);
        auto view = std::make_shared<VQAudioBackground>();
        view->setFrame(ui::Rect(0, 0, 300, 200));
        view->layoutIfNeeded();
        EXPECT_NEAR(view->circleImage->frame().size.width, c.cover, 0.01) << c.mode;
        EXPECT_NEAR(view->circleImage->cornerRadius(), c.cover / 2, 0.01) << c.mode;
        EXPECT_NEAR(view->circleBackGroundImage->frame().size.width, c.ring, 0.01) << c.mode;
        EXPECT_EQ(view->circleImage->frame().midX(), 150);
        EXPECT_EQ(view->circleImage->frame().midY(), 100);
        // the cover starts empty over the ring and the background picture
        EXPECT_EQ(view->circleImage->image(), nullptr);
        EXPECT_EQ(view->circleBackGroundImage->image(), ui::Image::named("audio-circle-background"));
        EXPECT_EQ(view->audioImageV->image(), ui::Image::named("audio-background"));
        // full screen changes the flag only
        view->setIsFullscreen(true);
        // Going full screen and doubling the frame leaves the cover size unchanged; only
        // isFullscreen reports the change.
        view->setFrame(ui::Rect(0, 0, 600, 300));
        view->layoutIfNeeded();
        EXPECT_NEAR(view->circleImage->frame().size.width, c.cover, 0.01);
        EXPECT_TRUE(view->isFullscreen());
    }
}

} // namespace
