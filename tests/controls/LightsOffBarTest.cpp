// The lights-off bar: its times, its fresh controls for each new layer, showing and hiding,
// and the layer steering a video inside the dimmed feed through it.
#include "tests/controls/ControlsTest.h"

#include "app/controls/OVBigLightControlView.h"

namespace {

using controlstest::ControlsTest;

TEST_F(ControlsTest, LightsOffBarTimes)
{
    auto bar = std::make_shared<OVBigLightControlView>(ui::Rect(0, 0, 375, 110));
    bar->layoutIfNeeded();
    const double width = bar->timeLabel->frame().size.width;
    struct Case {
        float time, duration;
        const char* position;
        const char* total;
        double slider;
    };
    const Case cases[] = {
        {-4, 200, "00:00", "03:20", 0},
        {5, 3600, "00:00:05", "01:00:00", 5.0 / 3600},
        {5, 3599, "00:05", "59:59", 5.0 / 3599},
        {5, 0, "00:05", "00:00", 0},
    };
    for (const auto& c : cases) {
        bar->updatePlayTime(c.time, c.duration);
        bar->layoutIfNeeded();
        EXPECT_EQ(bar->timeLabel->text(), c.position);
        EXPECT_EQ(bar->durationLabel->text(), c.total);
        EXPECT_NEAR(bar->progressSlider->value(), c.slider, 1e-6);
        // the labels keep the width of "99:99", hours or not
        EXPECT_DOUBLE_EQ(bar->timeLabel->frame().size.width, width);
    }
}

TEST_F(ControlsTest, LightsOffBarGetsFreshControlsAndShowsOnce)
{
    auto bar = BigLightControl::bigControlView();
    EXPECT_EQ(bar, BigLightControl::bigControlView());
    int oldTaps = 0;
    auto oldPlay = bar->playButton;
    oldPlay->addTarget([&](ui::Control&) { ++oldTaps; }, ui::ControlEventTouchUpInside);
    bar->resetProgressSlider();
    EXPECT_NE(bar->playButton, oldPlay);
    EXPECT_EQ(oldPlay->superview(), nullptr);
    bar->playButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(oldTaps, 0);

    BigLightControl::hiddenBigControlView(false);
    BigLightControl::showBigControlView(true);
    EXPECT_FALSE(bar->isHidden());
    advance(0.6);
    EXPECT_DOUBLE_EQ(bar->alpha(), 1);
    // showing a shown bar changes nothing
    BigLightControl::showBigControlView(true);
    EXPECT_FALSE(ui::animation::isAnimating(*bar, ui::AnimatedProperty::Alpha));
    BigLightControl::hiddenBigControlView(true);
    advance(0.6);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_DOUBLE_EQ(bar->alpha(), 0);
    BigLightControl::hiddenBigControlView(true);
    EXPECT_FALSE(ui::animation::isAnimating(*bar, ui::AnimatedProperty::Alpha));
}

TEST_F(ControlsTest, TheLayerSteersAFeedVideoThroughTheLightsOffBar)
{
    PlayItemInfo::shareObject()->setModelType(PlayModelType::List);
    app->isShowMaskView = true;
    makeLayer();
    layer->activityStopAnimating();
    auto bar = BigLightControl::bigControlView();
    BigLightControl::hiddenBigControlView(false);

    // the bar fades in and out instead of the layer's own bars
    layer->showControlView();
    advance(0.6);
    EXPECT_TRUE(layer->isShowingControlView);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_DOUBLE_EQ(layer->bottomView->alpha(), 0);
    EXPECT_DOUBLE_EQ(layer->playButton->alpha(), 0);
    advance(3.0);
    EXPECT_FALSE(layer->isShowingControlView);
    advance(0.6);
    EXPECT_TRUE(bar->isHidden());

    // play state and times are mirrored; the seek reads the bar's slider
    layer->updatePlayButtonState(true);
    EXPECT_TRUE(bar->playButton->isSelected());
    layer->updatePlayTime(50, 200);
    EXPECT_EQ(bar->timeLabel->text(), "00:50");
    bar->progressSlider->setValue(0.75);
    EXPECT_DOUBLE_EQ(layer->getCurrentProgressSliderValue(), 0.75);

    // its buttons and slider reach this layer's player
    bar->playButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    bar->fullScreenButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    bar->progressSlider->sendActionsForControlEvents(ui::ControlEventTouchDown);
    EXPECT_EQ(player->events, (std::vector<std::string>{"event 1", "event 2", "slider 8"}));

    // a newer layer takes the bar over
    auto first = player;
    player = std::make_shared<controlstest::RecordingPlayer>();
    auto keep = layer;
    makeLayer();
    first->events.clear();
    bar->playButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(first->events.empty());
    EXPECT_EQ(player->events, std::vector<std::string>{"event 0"});

    // made with lights-off play switched off, a layer leaves the bar alone
    base::Settings::standard().setBool("closelight", false);
    auto second = player;
    auto keepSecond = layer;
    player = std::make_shared<controlstest::RecordingPlayer>();
    makeLayer();
    bar->playButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(player->events.empty());
    EXPECT_EQ(second->events.size(), 2u);
}

} // namespace
