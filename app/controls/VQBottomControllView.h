#pragma once

#include <memory>

#include "app/controls/VQProgressView.h"
#include "app/controls/VQSlider.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace ui {
class Constraint;
}

// The strip along the player's lower edge: play position, progress slider, duration and,
// at the right end, the definition, VR glasses, VR motion and full-screen buttons. Which
// of them show depends on full screen, the play context's content kind and audio-only
// play. A passive view: the control layer wires, feeds and fades it.
class VQBottomControllView : public ui::View {
public:
    VQBottomControllView();
    ~VQBottomControllView() override;

    // Both times, the slider and the labels' places.
    void updatePlayTime(float time, float duration);
    void updateDurationTime(float duration);
    bool isFullScreen() const { return m_isFullScreen; }
    void setIsFullScreen(bool fullScreen);
    // The visibility of the buttons, times and slider for the mode and the content kind.
    void resetPlayerModel();
    void changeRateButtonTitle(const std::string& title);
    void subViewLayout();
    void remakeTimeLabelLayout();
    void updateConstraints() override;

    std::shared_ptr<ui::ImageView> bgImgView;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::Label> durationLabel;
    std::shared_ptr<VQSlider> progressSlider;
    std::shared_ptr<ui::Button> changeRateButton;
    std::shared_ptr<ui::Button> vrGlassButton;
    std::shared_ptr<ui::Button> vrMotionButton;
    std::shared_ptr<ui::Button> fullScreenButton;
    // Buffered progress: never made, so it stays empty.
    std::shared_ptr<VQProgressView> loadProgressView;

    // The last duration given, seconds.
    double duration() const { return m_duration; }

private:
    void placeTimeLabels(double sampleWidth);
    bool m_isFullScreen = false;
    double m_duration = 0;
};

// The time texts of the player's bars: the position (with hours once the duration reaches
// an hour) and the duration, both in whole seconds; a negative position reads as 0.
struct PlayTimeTexts {
    std::string position;
    std::string duration;
    // position / duration, 0 when the duration is not a positive number.
    double progress = 0;
};
PlayTimeTexts playTimeTexts(float time, float duration);
// Puts the texts into the two labels and the progress into the slider.
void showPlayTime(ui::Label& position, ui::Label& duration, ui::Slider& slider, float time, float seconds);
// The bars' time labels: white, "00:00", 12 points on the large phone and 11 elsewhere.
ui::Font playTimeFont();
std::shared_ptr<ui::Label> playTimeLabel(ui::TextAlignment alignment);
