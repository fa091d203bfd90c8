#pragma once

#include <memory>

#include "app/controls/VQSlider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The lights-off bar: while a video plays inside the dimmed home feed, the user steers it
// from this transparent bar over the lower part of the window: elapsed time, slider and
// duration on top, and a play/pause button between a lights-on and a full-screen button.
// One bar serves the whole process; the newest control layer takes it over.
class OVBigLightControlView : public ui::View {
public:
    explicit OVBigLightControlView(const ui::Rect& frame = {});

    void subViewLayout();
    void remakeTimeLabelLayout();
    void updatePlayTime(float time, float duration);
    void updateDurationTime(float duration);
    // A fresh slider and buttons that carry no action of an earlier owner.
    void resetProgressSlider();

    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::Label> durationLabel;
    // Selected while playing.
    std::shared_ptr<ui::Button> playButton;
    // The lights-on button.
    std::shared_ptr<ui::Button> closeLightButton;
    std::shared_ptr<ui::Button> fullScreenButton;
    std::shared_ptr<VQSlider> progressSlider;

private:
    void makeControls();
};

// The process's lights-off bar on the application window.
namespace BigLightControl {
// Made on first use: the screen's width, "light_controlHeightHeight" high, its bottom
// "light_controlOffset" above the screen's bottom; hidden at alpha 0, on the window.
std::shared_ptr<OVBigLightControlView> bigControlView();
// Nothing when it shows; else to the front and shown, fading in over 0.5 s when animated.
void showBigControlView(bool animated);
// Nothing when it is hidden; else faded out over 0.5 s and hidden, or at once.
void hiddenBigControlView(bool animated);
// Lights-off play is set up: the setting "closelight" (on unless turned off).
bool isCloseLightOn();
} // namespace BigLightControl
