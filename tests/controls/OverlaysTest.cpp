// The loading view's looks, the error view's styles and the pre-roll overlay.
#include "tests/controls/ControlsTest.h"
#include "platform/base/Json.h"

#include "platform/media/AudioSession.h"

namespace {

using controlstest::ControlsTest;

// One indicator view is walked through first load, a list-play picture load and a midway stall, in
// that order; each step relies on the flags and the measurement left by the one before.
TEST_F(ControlsTest, LoadingLooks)
{
    // A new view reports logo, big picture and animation all on before any call.
    auto view = std::make_shared<VQActivityIndicatorView>();
    EXPECT_TRUE(view->isLogoShow());
    EXPECT_TRUE(view->isBigPicShow());
    EXPECT_TRUE(view->isAnimating());

    // first load: the cover with the logo slot, "即将播放" and the title; the measurement starts
    app->diffPlayTime = 5;
    // The 5 preset just above makes the 0 after layout show that startAnimating reset the
    // measurement rather than it starting at 0.
    view->setTitle("一段视频");
    view->startAnimating();
    view->layoutIfNeeded();
    // 0 here means the measurement is running; the stop writes the elapsed time into the same
    // field.
    EXPECT_EQ(app->diffPlayTime, 0);
    EXPECT_TRUE(view->isLogoShow());
    EXPECT_FALSE(view->isBigPicShow());
    EXPECT_EQ(view->indicateLabel->text(), "即将播放");
    EXPECT_FALSE(view->titleLabel->isHidden());
    EXPECT_EQ(view->logoImgView->image(), nullptr); // the arrangement clears the logo

    // the stop records the time once and hides everything
    advance(0.25);
    // The 0.25 s advance gives the stop a nonzero interval to record, so recorded must be above 0.
    view->stopAnimating();
    const double recorded = app->diffPlayTime;
    EXPECT_GT(recorded, 0);
    EXPECT_TRUE(view->isHidden());
    EXPECT_FALSE(view->isAnimating());
    EXPECT_FALSE(view->isLogoShow());
    // A second stop must leave the recorded value as it was.
    view->stopAnimating();
    EXPECT_EQ(app->diffPlayTime, recorded);
    // a start after a stop does not restart the measurement
    view->startAnimating();
    // Unlike the first start, which set it to 0, this start leaves the recorded time in place.
    EXPECT_EQ(app->diffPlayTime, recorded);

    // list play: the picture with the disc and "Loading"
    view->isPictureLoading = true;
    // With isPictureLoading set, startAnimating shows the big picture and loadingLabel and hides
    // indicateLabel, the reverse of the first-load layout.
    view->startAnimating();
    EXPECT_TRUE(view->isBigPicShow());
    EXPECT_FALSE(view->loadingLabel->isHidden());
    EXPECT_TRUE(view->indicateLabel->isHidden());

    // a stall: transparent, "正在载入...", the alert only in full screen when asked
    view->isPictureLoading = false;
    // The flag is cleared first so this is not taken as a picture load; true asks for the alert,
    // yet it stays hidden while the view is not full screen.
    view->startAnimatingInMidway(true);
    EXPECT_EQ(view->indicateLabel->text(), "正在载入...");
    // An alpha of 0 is what the check means by transparent.
    EXPECT_EQ(view->backgroundColor().a, 0);
    EXPECT_TRUE(view->alertLabel->isHidden());
    view->setIsFullscreen(true);
    // The same call repeated after setIsFullscreen, so screen mode is the only difference; the
    // back button shows as well.
    view->startAnimatingInMidway(true);
    EXPECT_FALSE(view->alertLabel->isHidden());
    EXPECT_FALSE(view->backButton->isHidden());
}

// Each case sets the play kind and its stored default definition before the view is made and
// started, and expects its own message; the first characters are red.
TEST_F(ControlsTest, DefinitionChangeMessageNamesTheNewDefinitionInRed)
{
    struct Case {
        PlayModelType kind;
        const char* setting;
        const char* value;
        const char* text;
    };
    const Case cases[] = {
        {PlayModelType::Video, "defaultUsetype", "mp41M", "超清切换中，请稍候..."},
        {PlayModelType::Live, "defaultLiveUseType", "video", "自动切换中，请稍候..."},
    };
    for (const auto& c : cases) {
        PlayItemInfo::shareObject()->setModelType(c.kind);
        base::Settings::standard().setString(c.setting, c.value);
        auto view = std::make_shared<VQActivityIndicatorView>();
        // Full screen together with isChangeDataRate makes startAnimating show alertLabel in place
        // of indicateLabel.
        view->setIsFullscreen(true);
        view->isChangeDataRate = true;
        view->startAnimating();
        // ASSERT rather than EXPECT because the next line dereferences the attributed text.
        ASSERT_TRUE(view->alertLabel->attributedText());
        const auto& message = *view->alertLabel->attributedText();
        EXPECT_EQ(message.text(), c.text);
        EXPECT_FALSE(view->alertLabel->isHidden());
        EXPECT_TRUE(view->indicateLabel->isHidden());
        // Character 0 is red and character 3 carries no colour, so the red run starts the message
        // and does not reach index 3.
        EXPECT_EQ(message.attributesAt(0).color, ui::Color::rgba255(245, 67, 67));
        EXPECT_EQ(message.attributesAt(3).color, std::nullopt);
        // hiding ends the change
        view->stopAnimating();
        // Stopping clears isChangeDataRate, so a stop ends the change.
        EXPECT_FALSE(view->isChangeDataRate);
    }
}

// Each row pairs a kind, a push payload or none, and a style with the expected message, button
// title and panel. Per the table the panel shows only for styles 2 and 3 on plain Video without a
// payload.
TEST_F(ControlsTest, ErrorStylesAndThePanel)
{
    struct Case {
        PlayModelType kind;
        bool push;
        unsigned style;
        const char* message; // "" when the plain message is hidden
        const char* button;
        bool panel;
    };
    const Case cases[] = {
        {PlayModelType::Video, false, 0, "网络未连接，请检查网络设置", "点击重试", false},
        {PlayModelType::Video, false, 1, "", "继续播放", false},
        {PlayModelType::Video, false, 2, "加载视频失败", "点击重试", true},
        {PlayModelType::Video, false, 3, "加载视频失败", "点击重试", true},
        {PlayModelType::Video, true, 2, "加载视频失败", "点击重试", false},
        {PlayModelType::List, false, 2, "加载视频失败", "点击重试", false},
        {PlayModelType::VRLive, false, 2, "加载视频失败", "点击重试", false},
        {PlayModelType::FM, false, 2, "加载音频失败", "点击重试", false},
        {PlayModelType::FMDownLoad, false, 2, "加载音频失败", "点击重试", false},
    };
    for (const auto& c : cases) {
        auto context = PlayItemInfo::shareObject();
        context->setModelType(c.kind);
        // playVideo lives on the shared PlayItemInfo, so it is set on every pass and cleared after
        // the loop to leave no payload for later tests.
        context->playVideo = c.push ? std::make_shared<PlayPushPayload>(base::Value::object()) : nullptr;
        auto view = std::make_shared<VQLoadErrorView>(ui::Rect(0, 0, 375, 232), 2);
        EXPECT_TRUE(view->errorFaield->isHidden()) << "a new view keeps the panel hidden";
        view->setStyle(c.style);
        // The style and kind numbers go with each check, so a failure names its row.
        const std::string what = std::to_string(c.style) + " " + std::to_string(int(c.kind));
        EXPECT_EQ(view->errorFaield->isHidden(), !c.panel) << what;
        EXPECT_EQ(view->retryButton->titleForState(ui::ControlStateNormal), c.button) << what;
        // Only non-empty messages are compared; an empty one means the label must be hidden.
        if (*c.message) {
            EXPECT_EQ(view->contentLabel->text(), c.message) << what;
        }
        EXPECT_EQ(view->contentLabel->isHidden(), !*c.message) << what;
        // contentLabel3G shows for style 1 alone, the row whose plain message is hidden.
        EXPECT_EQ(view->contentLabel3G->isHidden(), c.style != 1) << what;
        // a later network style hides the panel again
        view->setStyle(0);
        EXPECT_TRUE(view->errorFaield->isHidden());
    }
    PlayItemInfo::shareObject()->playVideo = nullptr;
}

// In audio mode style 2 shows retry and change buttons side by side; hiding the change button
// centres the retry alone, and showing it again restores the pair.
TEST_F(ControlsTest, ErrorPanelButtonsSideBySideOrTheRetryAlone)
{
    PlayItemInfo::shareObject()->isAudioMode = true;
    layer->showErrorViewStyle(2);
    layer->layoutIfNeeded();
    auto& panel = *layer->loadErrorView;
    EXPECT_TRUE(panel.changeMp3Button->isSelected()); // audio plays: the video picture
    EXPECT_EQ(layer->getCurrentFailStyle(), 2u);
    // gap is the layout key for the space between the two buttons; frame checks allow half a
    // point.
    const double gap = OrvelLayoutSize::sizeForKey("mp3_buttonPadding");
    EXPECT_NEAR(panel.changeMp3Button->frame().minX() - panel.retryMp3Button->frame().maxX(), gap, 0.5);
    // Midpoint from the retry button's left edge to the change button's right edge, which must
    // match the layer's horizontal centre.
    const double pairCentre = (panel.retryMp3Button->frame().minX() + panel.changeMp3Button->frame().maxX()) / 2;
    EXPECT_NEAR(pairCentre, layer->bounds().size.width / 2, 0.5);

    // Each toggle is followed by layoutIfNeeded, as the frames checked are the laid-out ones.
    layer->updateChanegeButtonIsHidden(true);
    layer->layoutIfNeeded();
    EXPECT_NEAR(panel.retryMp3Button->frame().midX(), layer->bounds().size.width / 2, 0.5);
    layer->updateChanegeButtonIsHidden(false);
    layer->layoutIfNeeded();
    EXPECT_NEAR(panel.changeMp3Button->frame().minX() - panel.retryMp3Button->frame().maxX(), gap, 0.5);

    // The panel reference stays usable after removal, so its hidden flag can still be read.
    layer->removeErrorView();
    EXPECT_TRUE(panel.isHidden());
    EXPECT_FALSE(layer->isShowErrorView);
}

// The countdown pads to two digits and leaves longer values whole; the interface style decides
// which parts show, and the mute button follows the system volume and route changes.
TEST_F(ControlsTest, AdCountdownStyleAndMute)
{
    auto& ad = *layer->beforeView;
    // 5 becomes 05 and 0 becomes 00, while 120 stays 120.
    for (auto [seconds, text] : {std::pair{5, "05"}, {0, "00"}, {120, "120"}}) {
        layer->beforeViewSetTimeValue(seconds);
        EXPECT_EQ(ad.timeLabel->text(), text);
    }

    // a style equal to the held one changes nothing; any style but 1 hides the countdown
    ad.setInterfaceStyle(0);
    EXPECT_FALSE(ad.timeLabel->isHidden());
    // Style 1 shows the detail button, style 2 hides the time label and its image, and going back
    // to 0 hides the detail button.
    ad.setInterfaceStyle(1);
    EXPECT_FALSE(ad.adDetailButton->isHidden());
    ad.setInterfaceStyle(2);
    EXPECT_TRUE(ad.timeLabel->isHidden());
    EXPECT_TRUE(ad.timeImageView->isHidden());
    ad.setInterfaceStyle(0);
    EXPECT_TRUE(ad.adDetailButton->isHidden());

    // muted exactly at volume 0, following the system volume
    ad.updateMuteButtonState(0.001f);
    // 0.001 is just above 0, so the button stays unselected.
    EXPECT_FALSE(ad.muteButton->isSelected());
    // The short advance lets the volume change reach the ad view before the check.
    media::SystemVolume::shared().setVolume(0);
    advance(0.05);
    EXPECT_TRUE(ad.muteButton->isSelected());
    // The highlighted-state picture also switches to the muted one.
    EXPECT_EQ(ad.muteButton->imageForState(ui::ControlStateHighlighted),
              ui::Image::named("OVPlayer_mute_noSound_select"));

    // a new output device puts back the kept volume; other route changes leave it
    app->systemVolumeValue = 0.4;
    // systemVolumeValue is the kept volume: a lost device leaves the button muted, and a new
    // device puts back 0.4 and unselects it.
    media::AudioSession::sharedInstance()->simulateRouteChange(
        media::AudioSession::RouteChangeReasonOldDeviceUnavailable);
    advance(0.05);
    EXPECT_TRUE(ad.muteButton->isSelected());
    media::AudioSession::sharedInstance()->simulateRouteChange(
        media::AudioSession::RouteChangeReasonNewDeviceAvailable);
    advance(0.05);
    EXPECT_FALSE(ad.muteButton->isSelected());
}

// Windowed, the detail button's right edge meets the full-screen button, and the time image ends
// OVPlayer_AD_TimeRight past the mute button's left edge. In full screen the full-screen button
// hides, the top background shows and the detail button ends a Common_left_offset inset from the
// right.
TEST_F(ControlsTest, AdDetailButtonMovesInFullScreen)
{
    layer->showADView();
    layer->layoutIfNeeded();
    auto& ad = *layer->beforeView;
    EXPECT_NEAR(ad.adDetailButton->frame().maxX(), ad.fullScreenButton->frame().minX(), 0.5);
    const double overlap = ad.muteButton->frame().minX() + OrvelLayoutSize::sizeForKey("OVPlayer_AD_TimeRight");
    EXPECT_NEAR(ad.timeImageView->frame().maxX(), overlap, 0.5);

    goFullScreen();
    layer->layoutIfNeeded();
    EXPECT_TRUE(ad.fullScreenButton->isHidden());
    EXPECT_FALSE(ad.topBgImageView->isHidden());
    EXPECT_NEAR(ad.adDetailButton->frame().maxX(),
                ad.bounds().size.width - OrvelLayoutSize::sizeForKey("Common_left_offset"), 0.5);
}

} // namespace

// The player reaches the overlay's style, the loading definition change and the VR buttons
// only through the layer's player-side interface: each must reach the real overlay.
TEST_F(ControlsTest, PlayerSideInterfaceReachesTheOverlays)
{
    // Calls made through a PlayerControlLayer reference take the player-side path, while the
    // checks read the concrete overlays.
    PlayerControlLayer& asPlayerSees = *layer;
    asPlayerSees.beforeViewSetInterfaceStyle(2);
    EXPECT_EQ(layer->beforeView->interfaceStyle(), 2u);
    EXPECT_TRUE(layer->beforeView->timeLabel->isHidden());
    asPlayerSees.beforeViewSetInterfaceStyle(1);
    EXPECT_FALSE(layer->beforeView->adDetailButton->isHidden());

    // No change is reported at first; the indicator is stopped and the layer goes full screen
    // before the list is set and a rate chosen.
    EXPECT_FALSE(asPlayerSees.isChangingDataRate());
    layer->activityStopAnimating();
    goFullScreen();
    layer->setDataRateList(std::vector<std::string>{"mp41M", "mp4500k"});
    layer->dataRateView->changeVideoRate("mp41M");
    EXPECT_TRUE(asPlayerSees.isChangingDataRate());

    // All four combinations are tried, so each getter is shown to follow its own button and not
    // the other.
    for (bool motion : {false, true}) {
        for (bool glass : {false, true}) {
            layer->bottomView->vrMotionButton->setSelected(motion);
            layer->bottomView->vrGlassButton->setSelected(glass);
            EXPECT_EQ(asPlayerSees.bottomVRMotionSelected(), motion);
            EXPECT_EQ(asPlayerSees.bottomVRGlassSelected(), glass);
        }
    }
}
