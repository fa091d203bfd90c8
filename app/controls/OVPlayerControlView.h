#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/VQDataRateView.h"
#include "app/controls/VQGesture.h"
#include "app/player/PlayerControlLayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace base {
class Timer;
}
class OVPayerControlDelegate;
class VQActivityIndicatorView;
class VQADBeforeView;
class VQAudioBackground;
class VQBottomControllView;
class VQDataRateView;
class VQGestureBrightnessView;
class VQGestureView;
class VQLoadErrorView;
class VQTopNavgationView;
class VQTopPortraitNavgationView;

// The control layer over the player's picture: it owns the overlays (top bars, bottom bar,
// play button, loading view, error view, definition chooser, pre-roll overlay, audio
// background, slow-network hint), turns every touch on them into a numbered event for the
// player, shows and hides the bars (a fade in the embedded player, a slide over the edges
// in full screen, hidden again 3 s after showing) and puts the player's state on screen.
// Main thread only.
class OVPlayerControlView : public PlayerControlLayer, public VQDataRateViewDelegate, public VQGestureDelegate {
public:
    // Built and wired; use this, not the constructor.
    static std::shared_ptr<OVPlayerControlView> create();
    OVPlayerControlView();
    ~OVPlayerControlView() override;
    // Makes this layer the one every player gets.
    static void install();

    // The one-time gesture guide over the layer (type 1 video, 2 live), and its removal,
    // marking it seen or not; the shell installs them.
    using GuidePresenter = std::function<void(int type, ui::View& over)>;
    using GuideRemover = std::function<void(bool markSeen)>;
    static void setGuidePresenter(GuidePresenter show, GuideRemover remove);

    // ---- Overlays (made at construction) ----
    // Each read brings the loading view to the front and sets its list-picture mode.
    std::shared_ptr<VQActivityIndicatorView> activity();
    std::shared_ptr<VQLoadErrorView> loadErrorView;
    std::shared_ptr<VQDataRateView> dataRateView;
    std::shared_ptr<VQBottomControllView> bottomView;
    std::shared_ptr<VQTopNavgationView> topLandSpaceView;
    std::shared_ptr<VQTopPortraitNavgationView> topPortraitView;
    std::shared_ptr<VQADBeforeView> beforeView;
    std::shared_ptr<VQAudioBackground> audioBackground;
    std::shared_ptr<ui::Button> playButton;
    std::shared_ptr<ui::Label> netAlertLabel;
    std::shared_ptr<VQGesture> gestureControl;
    std::shared_ptr<VQGestureView> gestureView;
    std::shared_ptr<VQGestureBrightnessView> brightnessView;

    bool isShowingControlView = false;
    bool isAnimailing = false;
    bool isShowErrorView = false;
    bool isShowChangeRateView = false;
    bool stopRotationAnimation = false;
    double maxTimeValue = 0;
    // A seek drag has taken its start values; the target it has reached, seconds.
    bool isSchedule = false;
    double nowTimeValue = 0;
    bool isShowLoadingView() const;

    // ---- Events ----
    // The common target of every button: by its tag, an event to the player and a record.
    void controlAction(ui::Button& button);
    void scrubbingDidBegin();
    void scrubberIsScrolling();
    void scrubbingDidEnd();
    void scrubbingDidTap();
    void updateSliderStatus(unsigned code);
    // The ad's landing page, asked for by a tap on the overlay or by its detail button.
    void showADWebView(bool fromButton);
    void dataRateDidNotChanged(VQDataRateView& chooser) override;
    void dataRateDidChanged(VQDataRateView& chooser) override;
    void updateRateBottomTitle(VQDataRateView& chooser) override;
    void dataRateReloadDataRate() override;
    void showGuideView(bool adJustEnded);
    void volumeChange();

    // ---- Drags over the picture (full screen) ----
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;
    bool allowChangeSchedule() override;
    bool isChangingDataRate() override;
    void moveScheduleWithType(unsigned step) override;
    void moveBrightnessWithType(unsigned step) override;
    void moveVolumeWithType(unsigned step) override;
    void moveVolumeGestureEnd(unsigned type) override;
    // The end of every touch sequence: the seek at the lift, and the panels fade.
    void endGestureMoved();
    // Some overlay or mode forbids a seek drag.
    bool isNotHaveGestureStatus();
    void hiddenBrightView();

    // ---- Bars ----
    void showOrHiddenControlView();
    void showControlView();
    void hideControlView();
    void cancelDelayFunction();
    void updateSubElementHidden();
    void showChangeRateView();
    void hiddenChangeRateView();
    void hideBadNetAlertView();
    void showADView();
    void setNavTitle(const std::string& title) override;
    void updateListPlayerTitleHidden(bool hidden);
    void updateShareButton();
    void updateChanegeButtonIsHidden(bool hidden);
    void updateAudioImageView(const std::shared_ptr<base::Object>& item);
    void setStopRotationAnimation(bool stop);
    void removeRotationAnimation();
    unsigned getCurrentFailStyle() const;
    double getCurrentProgressSliderValue() const;

    // ---- What the player calls ----
    void setIsFullScreen(bool fullScreen) override;
    void setPlayButtonHidden(bool hidden) override;
    void showErrorViewStyle(int style) override;
    void removeErrorView() override;
    void showBadNetAlertView() override;
    void updateDuration(double duration) override;
    void updatePlayTime(float time, float duration) override;
    void updatePlayButtonState(bool playing) override;
    void updateChanegeButtonIsEnable(bool enable) override;
    void setDataRateList(const std::optional<std::vector<std::string>>& list) override;
    void setAudioBackgroundHidden(bool hidden) override;
    void updateVRShareButtonHidden(bool hidden) override;
    void updateADViewMuteButtonStatus() override;
    void hiddenADView() override;
    void activityStartAnimating() override;
    void activityStartAnimatingInMidway(bool showAlert) override;
    void activityStopAnimating() override;
    void activitySetBigPicImageViewWithUrl(const std::string& url) override;
    void activitySetHidden(bool hidden) override;
    bool activityIsLogoShow() const override;
    bool activityIsBigPicShow() const override;
    void beforeViewSetTimeValue(int seconds) override;
    void beforeViewSetInterfaceStyle(unsigned style) override;
    float bottomSliderValue() const override;
    bool bottomVRMotionSelected() const override;
    bool bottomVRGlassSelected() const override;

private:
    std::shared_ptr<OVPayerControlDelegate> controlDelegate() const;
    void send(ui::Button* button, unsigned event);
    void addElementAction();
    void setButtonTag();
    void makeSubViewsConstraints();
    void layoutBadNetAlertLabel();
    void activityHiddenChanged();
    void scheduleHide();
    // Both top bars, the bottom bar and the play button.
    void setBarsAlpha(double alpha);
    void animationWillStart() { isAnimailing = true; }
    // A video plays inside the dimmed feed: the lights-off bar stands in for the bars.
    bool isLightsOffPlay() const;
    void wireSlider(ui::Slider& slider);
    std::shared_ptr<OVPlayerControlView> self();
    // The chooser's current keys, as the player reads them.
    void syncUseTypesFromChooser();

    std::shared_ptr<VQActivityIndicatorView> m_activity;
    std::shared_ptr<base::Timer> m_hideTimer;
    std::shared_ptr<base::Timer> m_hintTimer;
    std::shared_ptr<ui::Constraint> m_topLandTop;
    std::shared_ptr<ui::Constraint> m_bottomBottom;
    std::shared_ptr<ui::Constraint> m_rateRight;
    uint64_t m_volumeToken = 0;
    // The lights-off bar was taken over at construction ("closelight" on).
    bool m_wiresLightsOffBar = false;
};
