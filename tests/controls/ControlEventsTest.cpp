// Buttons to events and action records, slider events, the ad landing page.
#include "tests/controls/ControlsTest.h"

#include <functional>

namespace {

using controlstest::ControlsTest;

struct Press {
    const char* name;
    std::function<std::shared_ptr<ui::Button>(OVPlayerControlView&)> button;
    bool fullScreen;
    std::vector<std::string> events;
    std::vector<int> logs;
};

TEST_F(ControlsTest, EachButtonSendsItsEventAndRecord)
{
    const std::vector<Press> table = {
        {"portrait bar back", [](auto& l) { return l.topPortraitView->backButton; }, false, {"event 4"}, {}},
        {"loading back", [](auto& l) { return l.activity()->backButton; }, false, {"event 4"}, {}},
        {"error back, full", [](auto& l) { return l.loadErrorView->backButton; }, true, {"event 3"}, {}},
        {"landscape back, full", [](auto& l) { return l.topLandSpaceView->backButton; }, true, {"event 3"}, {}},
        {"ad back, full", [](auto& l) { return l.beforeView->backButton; }, true, {"event 3"}, {}},
        {"bottom full screen", [](auto& l) { return l.bottomView->fullScreenButton; }, false, {"event 2"}, {}},
        {"ad full screen", [](auto& l) { return l.beforeView->fullScreenButton; }, false, {"event 2"}, {}},
        {"share", [](auto& l) { return l.topPortraitView->shareButton; }, false, {"event 12"}, {}},
        {"play, paused", [](auto& l) { return l.playButton; }, false, {"event 0"}, {}},
        {"retry", [](auto& l) { return l.loadErrorView->retryButton; }, false, {"event 13"}, {}},
        {"panel retry", [](auto& l) { return l.loadErrorView->retryMp3Button; }, false, {"event 13"}, {}},
        {"audio switch", [](auto& l) { return l.topLandSpaceView->changeButton; }, true, {"event 17"}, {}},
        {"programme", [](auto& l) { return l.topPortraitView->programmeButton; }, false, {"event 18"}, {}},
        {"play as audio", [](auto& l) { return l.loadErrorView->changeMp3Button; }, false, {"event 14"}, {}},
        {"mute", [](auto& l) { return l.beforeView->muteButton; }, false, {"event 19"}, {137}},
        // motion control starts on
        {"motion off", [](auto& l) { return l.bottomView->vrMotionButton; }, true, {"event 7"}, {157}},
        {"glasses on", [](auto& l) { return l.bottomView->vrGlassButton; }, true, {"event 7", "event 6"}, {154}},
        {"definition, no list", [](auto& l) { return l.bottomView->changeRateButton; }, true, {}, {}},
    };
    for (const auto& press : table) {
        makeLayer();
        if (press.fullScreen)
            goFullScreen();
        player->events.clear();
        logs.clear();
        press.button(*layer)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        EXPECT_EQ(player->events, press.events) << press.name;
        EXPECT_EQ(logs, press.logs) << press.name;
    }

    // without a player nothing happens, not even the layer's own side of a press
    makeLayer();
    layer->delegate.reset();
    layer->topPortraitView->changeButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_FALSE(layer->topPortraitView->changeButton->isSelected());
    EXPECT_TRUE(logs.empty());
}

TEST_F(ControlsTest, StatefulButtonsReadAndTurnTheirState)
{
    // the play state is the layer's own play button's
    layer->updatePlayButtonState(true);
    layer->playButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(player->events.back(), "event 1");

    // unmuting puts back nothing when the kept volume is 0; otherwise it records 138
    auto& mute = *layer->beforeView->muteButton;
    media::SystemVolume::shared().reset(0.7f);
    mute.sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(mute.isSelected());
    EXPECT_FLOAT_EQ(float(app->systemVolumeValue), 0.7f);
    EXPECT_EQ(player->buttons.back(), &mute);
    app->systemVolumeValue = 0;
    player->events.clear();
    mute.sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(mute.isSelected());
    EXPECT_TRUE(player->events.empty());
    app->systemVolumeValue = 0.7;
    mute.sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_FALSE(mute.isSelected());
    EXPECT_EQ(player->events, std::vector<std::string>{"event 19"});
    EXPECT_EQ(logs, (std::vector<int>{137, 138}));

    // the audio switch of a top bar moves the other bar's and the error panel's button too,
    // and the panel's button moves both bars'
    layer->topPortraitView->changeButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(layer->topLandSpaceView->changeButton->isSelected());
    EXPECT_TRUE(layer->loadErrorView->changeMp3Button->isSelected());
    layer->loadErrorView->changeMp3Button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_FALSE(layer->topPortraitView->changeButton->isSelected());
    EXPECT_FALSE(layer->topLandSpaceView->changeButton->isSelected());

    // glasses off leaves motion on; motion is refused while the glasses are on
    goFullScreen();
    logs.clear();
    player->events.clear();
    layer->bottomView->vrGlassButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    layer->bottomView->vrMotionButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(layer->bottomView->vrMotionButton->isSelected());
    layer->bottomView->vrGlassButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(player->events, (std::vector<std::string>{"event 7", "event 6", "event 6"}));
    EXPECT_EQ(logs, (std::vector<int>{154, 155}));
    EXPECT_TRUE(layer->bottomView->vrMotionButton->isSelected());
    EXPECT_FALSE(layer->bottomView->vrGlassButton->isSelected());
}

TEST_F(ControlsTest, DefinitionButtonOpensTheChooserOnlyWithDefinitions)
{
    layer->activityStopAnimating();
    goFullScreen();
    layer->setDataRateList(std::vector<std::string>{"mp41M", "mp4500k"});
    layer->bottomView->changeRateButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(logs, std::vector<int>{152});
    EXPECT_TRUE(layer->isShowChangeRateView);
    EXPECT_FALSE(layer->dataRateView->isHidden());
    advance(0.3);
    EXPECT_NEAR(layer->dataRateView->frame().maxX(), layer->bounds().size.width, 0.5);

    // a tap on the layer closes the chooser and shows the bars
    layer->showOrHiddenControlView();
    advance(0.6);
    EXPECT_FALSE(layer->isShowChangeRateView);
    EXPECT_TRUE(layer->dataRateView->isHidden());
    EXPECT_TRUE(layer->isShowingControlView);

    // picking a definition: the loading view will show the change, the player gets its title
    // and reads the new key; the chooser slides out and the button shows the title
    layer->showChangeRateView();
    advance(0.3);
    layer->dataRateView->changeVideoRate("mp41M");
    EXPECT_TRUE(layer->activity()->isChangeDataRate);
    EXPECT_EQ(player->events.back(), "rate 超清");
    EXPECT_EQ(layer->currentUseType, "mp41M");
    EXPECT_EQ(layer->bottomView->changeRateButton->titleForState(ui::ControlStateNormal), "超清");
    advance(0.3);
    EXPECT_TRUE(layer->dataRateView->isHidden());
}

TEST_F(ControlsTest, SliderTapAndDragSendTheirSequences)
{
    layer->scrubbingDidTap();
    EXPECT_EQ(player->events, (std::vector<std::string>{"slider 8", "slider 9", "slider 10"}));
    EXPECT_TRUE(logs.empty());

    player->events.clear();
    layer->scrubbingDidBegin();
    layer->scrubberIsScrolling();
    layer->scrubberIsScrolling();
    layer->scrubbingDidEnd();
    EXPECT_EQ(player->events, (std::vector<std::string>{"slider 8", "slider 9", "slider 9", "slider 10"}));
    EXPECT_EQ(logs, std::vector<int>{147});

    // a player that takes no slider events gets none, and no hide is scheduled
    player->takesSlider = false;
    player->events.clear();
    layer->activityStopAnimating();
    layer->showControlView();
    advance(0.6);
    layer->cancelDelayFunction();
    layer->scrubbingDidTap();
    advance(3.5);
    EXPECT_TRUE(player->events.empty());
    EXPECT_TRUE(layer->isShowingControlView);
}

TEST_F(ControlsTest, TheAdLandingPageIsAskedByTapOrButton)
{
    layer->showADView();
    layer->showADWebView(false);
    layer->beforeView->adDetailButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(logs, (std::vector<int>{140, 139}));
    EXPECT_EQ(player->events, (std::vector<std::string>{"event 16", "event 16"}));
    EXPECT_EQ(player->buttons.back(), nullptr);

    // the ad ends: unmute, with no button, and the guide over a full-screen layer
    int guides = 0;
    OVPlayerControlView::setGuidePresenter([&](int type, ui::View&) { guides += type; }, nullptr);
    goFullScreen();
    player->events.clear();
    layer->hiddenADView();
    EXPECT_EQ(player->events, std::vector<std::string>{"event 20"});
    EXPECT_TRUE(layer->beforeView->isHidden());
    EXPECT_EQ(guides, 1 + 1);
}

} // namespace
