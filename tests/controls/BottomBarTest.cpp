// The bottom bar: time texts, the slider, the labels' width, and what shows by mode and kind.
#include "tests/controls/ControlsTest.h"

#include "app/foundation/OrvelLayoutSize.h"

#include <cmath>

namespace {

using controlstest::ControlsTest;

// The bar is built on its own rather than taken from the layer. makeBar lays it out at once, so
// the model type and audio flag must be set before each call.
class BottomBarTest : public ControlsTest {
protected:
    // A bar of its own, full width of the screen turned on its side.
    std::shared_ptr<VQBottomControllView> makeBar(bool fullScreen)
    {
        auto bar = std::make_shared<VQBottomControllView>();
        const auto& p = base::DeviceProfile::current();
        // In full screen the bar spans the profile's point height, because the screen is turned;
        // its height is the same key later used to check button widths.
        bar->setFrame(ui::Rect(0, 0, fullScreen ? p.pointHeight : p.pointWidth, key("Player_nav_height")));
        bar->setIsFullScreen(fullScreen);
        bar->layoutIfNeeded();
        return bar;
    }
    // Sizes come from OrvelLayoutSize, which useProfile built from the current profile, so
    // expectations follow the installed device.
    static double key(const char* name) { return OrvelLayoutSize::sizeForKey(name); }
};

TEST_F(BottomBarTest, TimesSliderAndLabelWidth)
{
    struct Case {
        float time, duration;
        const char* position;
        const char* total;
        double slider;
    };
    // 65 of 200 seconds puts the slider at 65/200 = 0.325. A 3600-second duration switches both
    // texts to the hours form, while 3599 stays in minutes. A negative time shows as zero.
    const Case cases[] = {
        {65, 200, "01:05", "03:20", 0.325},
        {5, 3600, "00:00:05", "01:00:00", 5.0 / 3600},
        {10, 3599, "00:10", "59:59", 10.0 / 3599},
        {-3, 200, "00:00", "03:20", 0},
        // no duration yet: the slider stays at the start
        {12, 0, "00:12", "00:00", 0},
        {12, NAN, "00:12", "00:00", 0},
    };
    auto bar = makeBar(false);
    for (const auto& c : cases) {
        // The slider is pushed to 0.9 first, so a case that expects 0 proves updatePlayTime wrote
        // the value rather than leaving an earlier one.
        bar->progressSlider->setValue(0.9);
        bar->updatePlayTime(c.time, c.duration);
        EXPECT_EQ(bar->timeLabel->text(), c.position) << c.time << "/" << c.duration;
        EXPECT_EQ(bar->durationLabel->text(), c.total) << c.time << "/" << c.duration;
        EXPECT_NEAR(bar->progressSlider->value(), c.slider, 1e-6) << c.time << "/" << c.duration;
    }

    // the labels widen for hours, and both keep one width
    bar->updatePlayTime(65, 200);
    // Label widths change only on layout, so layout runs after each update before the frames are
    // read.
    bar->layoutIfNeeded();
    const double narrow = bar->timeLabel->frame().size.width;
    bar->updatePlayTime(5, 3600);
    bar->layoutIfNeeded();
    // The hours form must be more than 5 points wider than the minutes form.
    EXPECT_GT(bar->timeLabel->frame().size.width, narrow + 5);
    EXPECT_DOUBLE_EQ(bar->durationLabel->frame().size.width, bar->timeLabel->frame().size.width);
    EXPECT_NEAR(bar->timeLabel->frame().minX(), key("Common_left_offset"), 0.01);
}

TEST_F(BottomBarTest, WhatShowsByModeKindAndAudioOnly)
{
    // shown: "d" definition, "g" glasses, "m" motion, "f" full screen, "t" times and slider
    struct Case {
        PlayModelType kind;
        bool fullScreen;
        bool audioOnly;
        const char* shown;
    };
    // For example, embedded video shows full screen plus times, VR live in full screen shows only
    // glasses and motion, and audio-only drops the definition button.
    const Case cases[] = {
        {PlayModelType::Video, false, false, "ft"},    {PlayModelType::Live, false, false, "f"},
        {PlayModelType::VRLive, false, false, "f"},    {PlayModelType::List, false, false, "ft"},
        {PlayModelType::Video, true, false, "dt"},     {PlayModelType::Video, true, true, "t"},
        {PlayModelType::Topic, true, false, "dt"},     {PlayModelType::Live, true, false, "d"},
        {PlayModelType::Live, true, true, ""},         {PlayModelType::VRLive, true, false, "gm"},
        {PlayModelType::VRVideo, true, false, "dgmt"}, {PlayModelType::DownLoad, true, false, "t"},
        {PlayModelType::FM, true, false, "dt"},
    };
    for (const auto& c : cases) {
        PlayItemInfo::shareObject()->setModelType(c.kind);
        PlayItemInfo::shareObject()->isAudioMode = c.audioOnly;
        auto bar = makeBar(c.fullScreen);
        std::string shown;
        if (!bar->changeRateButton->isHidden())
            shown += "d";
        if (!bar->vrGlassButton->isHidden())
            shown += "g";
        if (!bar->vrMotionButton->isHidden())
            shown += "m";
        if (!bar->fullScreenButton->isHidden())
            shown += "f";
        // The time label, duration label and slider must hide together, so they are checked for
        // agreement and counted as one letter.
        const bool times = !bar->timeLabel->isHidden();
        EXPECT_EQ(times, !bar->durationLabel->isHidden());
        EXPECT_EQ(times, !bar->progressSlider->isHidden());
        if (times)
            shown += "t";
        EXPECT_EQ(shown, c.shown) << int(c.kind) << " full " << c.fullScreen << " audio " << c.audioOnly;
    }

    // kinds outside the table leave the times as they were
    PlayItemInfo::shareObject()->setModelType(PlayModelType::Live);
    PlayItemInfo::shareObject()->isAudioMode = false;
    auto bar = makeBar(false);
    // Live hid the times when the bar was built; setting full screen again under DownLoad must not
    // show them.
    PlayItemInfo::shareObject()->setModelType(PlayModelType::DownLoad);
    bar->setIsFullScreen(false);
    EXPECT_TRUE(bar->timeLabel->isHidden());
}

TEST_F(BottomBarTest, DurationLabelEndsWhereTheButtonsBegin)
{
    struct Case {
        PlayModelType kind;
        bool fullScreen;
        bool audioOnly;
        // where the duration label's right edge is, from the bar's right edge
        std::function<double(VQBottomControllView&)> expected;
    };
    // The duration label ends at the nearest visible button. With none, it ends at a margin:
    // OVPlayer_timeLeft for downloads, the common left offset for audio-only video.
    const Case cases[] = {
        {PlayModelType::Video, false, false, [](auto& b) { return b.fullScreenButton->frame().minX(); }},
        {PlayModelType::DownLoad, true, false,
         [](auto& b) { return b.bounds().size.width - key("OVPlayer_timeLeft"); }},
        {PlayModelType::VRVideo, true, false, [](auto& b) { return b.vrMotionButton->frame().minX(); }},
        {PlayModelType::Video, true, false, [](auto& b) { return b.changeRateButton->frame().minX(); }},
        {PlayModelType::Video, true, true, [](auto& b) { return b.bounds().size.width - key("Common_left_offset"); }},
    };
    for (const auto& c : cases) {
        PlayItemInfo::shareObject()->setModelType(c.kind);
        PlayItemInfo::shareObject()->isAudioMode = c.audioOnly;
        auto bar = makeBar(c.fullScreen);
        EXPECT_NEAR(bar->durationLabel->frame().maxX(), c.expected(*bar), 0.01) << int(c.kind);
        // the slider runs between the labels
        EXPECT_NEAR(bar->progressSlider->frame().maxX(), bar->durationLabel->frame().minX() - key("Common_left_offset"),
                    0.01);
    }

    // VR video: the glasses sit left of the definition button, motion left of the glasses
    PlayItemInfo::shareObject()->setModelType(PlayModelType::VRVideo);
    auto bar = makeBar(true);
    EXPECT_NEAR(bar->vrGlassButton->frame().maxX(), bar->changeRateButton->frame().minX(), 0.01);
    EXPECT_NEAR(bar->vrMotionButton->frame().maxX(), bar->vrGlassButton->frame().minX(), 0.01);
    // From the right edge inward the order is definition, glasses, motion, each flush against the
    // next.
    EXPECT_NEAR(bar->changeRateButton->frame().maxX(), bar->bounds().size.width, 0.01);
    // on this phone the definition button is 5 points wider than the others
    EXPECT_NEAR(bar->changeRateButton->frame().size.width, key("Player_nav_height") + 5, 0.01);
}

TEST_F(BottomBarTest, ProgressBarClampsItsValue)
{
    // owned keeps the view alive while bar refers to it.
    auto owned = std::make_shared<VQProgressView>();
    auto& bar = *owned;
    bar.setFrame(ui::Rect(0, 0, 100, 2));
    // On a 100-point track, 0.4 gives 40 points, 1.5 clamps to the full 100, and -0.2 and NaN give
    // 0.
    const std::pair<double, double> cases[] = {{0.4, 40}, {1.5, 100}, {-0.2, 0}, {NAN, 0}};
    for (auto [value, width] : cases) {
        bar.setProgress(value, false);
        bar.layoutIfNeeded();
        EXPECT_NEAR(bar.progressImageView->frame().size.width, width, 0.01) << value;
        EXPECT_NEAR(bar.progressImageView->frame().minX(), 0, 0.01);
    }
    // a wider bar keeps the share
    bar.setProgress(0.5, false);
    // The 0.5 set on the 100-point bar becomes 100 of 200 points after the resize and layout,
    // while the track fills the new width.
    bar.setFrame(ui::Rect(0, 0, 200, 2));
    bar.layoutIfNeeded();
    EXPECT_NEAR(bar.progressImageView->frame().size.width, 100, 0.01);
    EXPECT_NEAR(bar.trackImageView->frame().size.width, 200, 0.01);
}

} // namespace
