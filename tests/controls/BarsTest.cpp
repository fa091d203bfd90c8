// Showing and hiding the bars, full screen, the definition titles and the slow-network hint.
#include "tests/controls/ControlsTest.h"

namespace {

using controlstest::ControlsTest;

TEST_F(ControlsTest, BarsFadeInAndHideThemselvesAfterThreeSeconds)
{
    layer->activity()->stopAnimating();
    layer->showControlView();
    EXPECT_TRUE(layer->isAnimailing);
    layer->showOrHiddenControlView(); // a tap while they move is ignored
    advance(0.6);
    EXPECT_TRUE(layer->isShowingControlView);
    EXPECT_FALSE(layer->isAnimailing);
    EXPECT_DOUBLE_EQ(layer->bottomView->alpha(), 1);
    EXPECT_DOUBLE_EQ(layer->playButton->alpha(), 1);

    // a slider event re-arms the three seconds
    advance(2.0);
    layer->scrubbingDidBegin();
    advance(2.0);
    EXPECT_TRUE(layer->isShowingControlView);
    advance(1.6);
    EXPECT_FALSE(layer->isShowingControlView);
    EXPECT_DOUBLE_EQ(layer->bottomView->alpha(), 0);
    EXPECT_DOUBLE_EQ(layer->topPortraitView->alpha(), 0);

    // a tap shows them, a second tap hides them
    layer->showOrHiddenControlView();
    advance(0.6);
    EXPECT_TRUE(layer->isShowingControlView);
    layer->showOrHiddenControlView();
    advance(0.6);
    EXPECT_FALSE(layer->isShowingControlView);
}

TEST_F(ControlsTest, BarsStayHiddenUnderTheLoadingErrorAndAdViews)
{
    // the loading view is up from the start
    layer->showControlView();
    advance(4);
    EXPECT_FALSE(layer->isShowingControlView);
    EXPECT_FALSE(layer->isAnimailing);

    layer->activity()->stopAnimating();
    layer->showErrorViewStyle(2);
    layer->showOrHiddenControlView();
    advance(0.6);
    EXPECT_FALSE(layer->isShowingControlView);
    layer->removeErrorView();

    layer->showADView();
    layer->showControlView();
    advance(0.6);
    EXPECT_FALSE(layer->isShowingControlView);
    EXPECT_TRUE(layer->bottomView->progressSlider->isHidden());

    // the loading view coming up hides bars that show
    layer->hiddenADView();
    layer->showControlView();
    advance(0.6);
    layer->activityStartAnimating();
    advance(0.6);
    EXPECT_FALSE(layer->isShowingControlView);
}

TEST_F(ControlsTest, FullScreenBarsSlideOutByTheirHeightsAndBack)
{
    layer->activity()->stopAnimating();
    goFullScreen();
    const double h = layer->bounds().size.height;
    // hidden bars wait below and above the edges
    EXPECT_NEAR(layer->bottomView->frame().minY(), h, 0.5);
    EXPECT_FALSE(layer->topLandSpaceView->isHidden());
    EXPECT_TRUE(layer->topPortraitView->isHidden());

    layer->showControlView();
    advance(0.6);
    EXPECT_NEAR(layer->bottomView->frame().maxY(), h, 0.5);
    EXPECT_NEAR(layer->topLandSpaceView->frame().minY(), 0, 0.5);
    EXPECT_DOUBLE_EQ(layer->playButton->alpha(), 1);

    layer->hideControlView();
    advance(0.6);
    EXPECT_NEAR(layer->bottomView->frame().minY(), h, 0.5);
    EXPECT_NEAR(layer->topLandSpaceView->frame().maxY(), 0, 0.5);
    EXPECT_DOUBLE_EQ(layer->playButton->alpha(), 0);

    // back to the embedded player: the bottom bar returns to the edge, still transparent
    layer->setIsFullScreen(false);
    layer->layoutIfNeeded();
    EXPECT_NEAR(layer->bottomView->frame().maxY(), layer->bounds().size.height, 0.5);
    EXPECT_DOUBLE_EQ(layer->bottomView->alpha(), 0);
}

TEST_F(ControlsTest, ButtonsOfTheModeAndTheKind)
{
    // back buttons show in full screen only; the portrait share button for live content only
    EXPECT_TRUE(layer->loadErrorView->backButton->isHidden());
    EXPECT_TRUE(layer->topPortraitView->shareButton->isHidden());
    goFullScreen();
    EXPECT_FALSE(layer->loadErrorView->backButton->isHidden());
    EXPECT_FALSE(layer->beforeView->backButton->isHidden());
    PlayItemInfo::shareObject()->setModelType(PlayModelType::Live);
    layer->updateSubElementHidden();
    EXPECT_FALSE(layer->topPortraitView->shareButton->isHidden());

    // the landscape share button shows only for VR content whose player asks for it
    layer->updateVRShareButtonHidden(false);
    EXPECT_TRUE(layer->topLandSpaceView->shareButton->isHidden());
    PlayItemInfo::shareObject()->setModelType(PlayModelType::VRVideo);
    layer->updateVRShareButtonHidden(false);
    EXPECT_FALSE(layer->topLandSpaceView->shareButton->isHidden());

    // the portrait bar's title stays hidden whatever the flag
    layer->setNavTitle("标题");
    EXPECT_TRUE(layer->topPortraitView->titleLabel->isHidden());
    EXPECT_EQ(layer->topLandSpaceView->titleLabel->text(), "标题");
}

TEST_F(ControlsTest, DefinitionButtonTitleFromTheStoredPreference)
{
    struct Case {
        PlayModelType kind;
        const char* setting;
        const char* value;
        const char* title;
    };
    const Case cases[] = {
        {PlayModelType::Video, "defaultUsetype", "mp4350k", "标清"},
        {PlayModelType::Video, "defaultUsetype", "junk", "高清"},
        {PlayModelType::Live, "defaultLiveUseType", "videoL", "流畅"},
        {PlayModelType::VRLive, "defaultLiveUseType", "", "自动"},
    };
    for (const auto& c : cases) {
        PlayItemInfo::shareObject()->setModelType(c.kind);
        base::Settings::standard().setString(c.setting, c.value);
        layer->setDataRateList(std::nullopt);
        EXPECT_EQ(layer->bottomView->changeRateButton->titleForState(ui::ControlStateHighlighted), c.title) << c.value;
    }
}

TEST_F(ControlsTest, SlowNetworkHintShowsInFullScreenForThreeSeconds)
{
    layer->showBadNetAlertView();
    EXPECT_TRUE(layer->netAlertLabel->isHidden());
    goFullScreen();
    layer->showBadNetAlertView();
    EXPECT_FALSE(layer->netAlertLabel->isHidden());
    advance(2);
    layer->showBadNetAlertView(); // does not prolong it
    advance(1.1);
    EXPECT_TRUE(layer->netAlertLabel->isHidden());
}

} // namespace
