#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

// What the player asks of the control layer laid over its picture: the display
// operations it calls and the few values it reads back (the chooser's definitions,
// the loading view's looks, the VR buttons). The control layer (app/controls)
// derives from it and installs its maker at start-up; without one the player gets
// this plain layer, which shows nothing and keeps the values it is given.
class PlayerControlLayer : public ui::View {
public:
    using Maker = std::function<std::shared_ptr<PlayerControlLayer>()>;
    // The installed maker's layer, or a plain one.
    static std::shared_ptr<PlayerControlLayer> make();
    static void setMaker(Maker maker);

    // The player whose layer this is (its delegate).
    std::weak_ptr<base::Object> delegate;
    // Last play position the player reported, in seconds.
    float currentItemTime = 0;

    virtual void setIsFullScreen(bool fullScreen) { m_isFullScreen = fullScreen; }
    bool isFullScreen() const { return m_isFullScreen; }
    virtual void setPlayButtonHidden(bool /*hidden*/) { }
    virtual void setNavTitle(const std::string& /*title*/) { }
    // Error view styles: 0 no network, 1 mobile network, 2 loading failed.
    virtual void showErrorViewStyle(int style) { m_failStyle = static_cast<unsigned>(style); }
    virtual void removeErrorView() { }
    // The slow-network hint.
    virtual void showBadNetAlertView() { }
    virtual void updateDuration(double /*duration*/) { }
    virtual void updatePlayTime(float time, float /*duration*/) { currentItemTime = time; }
    virtual void updatePlayButtonState(bool /*playing*/) { }
    // The audio/video switch.
    virtual void updateChanegeButtonIsEnable(bool /*enable*/) { }
    // The definitions the item offers, best first; nothing for none.
    virtual void setDataRateList(const std::optional<std::vector<std::string>>& /*list*/) { }
    virtual void setAudioBackgroundHidden(bool /*hidden*/) { }
    virtual void updateVRShareButtonHidden(bool /*hidden*/) { }
    virtual void updateADViewMuteButtonStatus() { }
    virtual void hiddenADView() { }

    // ---- The loading view (activity) ----
    // The first-load look, or the list picture look once a list picture was given.
    virtual void activityStartAnimating() { }
    // The stall look; `showAlert` shows its hint line in full screen.
    virtual void activityStartAnimatingInMidway(bool /*showAlert*/) { }
    virtual void activityStopAnimating() { }
    // The list item's picture for the picture look.
    virtual void activitySetBigPicImageViewWithUrl(const std::string& /*url*/) { }
    virtual void activitySetHidden(bool /*hidden*/) { }
    virtual bool activityIsLogoShow() const { return false; }
    virtual bool activityIsBigPicShow() const { return false; }

    // ---- The definition chooser (dataRateView) ----
    // The on-demand and the live definition the chooser shows as current.
    std::string currentUseType;
    std::string liveUseType;
    virtual void dataRateReloadDataRate() { }

    // ---- The pre-roll overlay (beforeView) and the bottom bar ----
    virtual void beforeViewSetTimeValue(int /*seconds*/) { }
    // The progress slider's value, 0...1.
    virtual float bottomSliderValue() const { return 0; }

    // ---- Bars, pre-roll overlay, audio mode and error view ----
    virtual void showADView() { }
    // The pre-roll overlay's look for an ad of that style (1 countdown and detail, 2 sponsor).
    virtual void beforeViewSetInterfaceStyle(unsigned /*style*/) { }
    // A definition change is loading.
    virtual bool isChangingDataRate() { return false; }
    // The bottom bar's VR buttons: motion steering and the split view for glasses.
    virtual bool bottomVRMotionSelected() const { return false; }
    virtual bool bottomVRGlassSelected() const { return false; }
    // Cancels the pending hiding of the bars.
    virtual void cancelDelayFunction() { }
    virtual void hideControlView() { }
    virtual void hideBadNetAlertView() { }
    // The audio background's turning cover.
    virtual void removeRotationAnimation() { }
    virtual void setStopRotationAnimation(bool /*stop*/) { }
    // The audio background's title and pictures for the item.
    virtual void updateAudioImageView(const std::shared_ptr<base::Object>& /*item*/) { }
    // The error view's style now shown (0 no network, 1 mobile network, 2 failed).
    virtual unsigned getCurrentFailStyle() const { return m_failStyle; }
    // The progress slider's value, 0...1.
    virtual double getCurrentProgressSliderValue() const { return bottomSliderValue(); }

private:
    bool m_isFullScreen = false;
    unsigned m_failStyle = 2;
};
