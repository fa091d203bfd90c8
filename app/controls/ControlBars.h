#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/View.h"

// The bars and panels the control layer lays over the picture, with the controls it wires
// and the calls it makes on them: the two top bars, the bottom bar, the definition chooser
// and the audio background.

// A top bar: back, title, share and the audio/video switch; the portrait one also has the
// programme button.
class VQTopBar : public ui::View {
public:
    explicit VQTopBar(bool portrait);
    void setTitle(const std::string& title) { titleLabel->setText(title); }
    void updateChangeButtonSelect(bool selected) { changeButton->setSelected(selected); }
    void setChangeButtonIsHidden(bool hidden);
    // Lays the visible buttons from the right edge.
    void updateButtonLayout();

    std::shared_ptr<ui::Button> backButton;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Button> shareButton;
    std::shared_ptr<ui::Button> changeButton;
    std::shared_ptr<ui::Button> programmeButton;
    std::shared_ptr<ui::ImageView> shade;

private:
    bool m_portrait;
};

class VQTopNavgationView : public VQTopBar {
public:
    VQTopNavgationView()
        : VQTopBar(false)
    {
    }
};

class VQTopPortraitNavgationView : public VQTopBar {
public:
    VQTopPortraitNavgationView()
        : VQTopBar(true)
    {
    }
};

// The bottom bar: times, progress slider, definition, full-screen and the two VR buttons.
class VQBottomControllView : public ui::View {
public:
    VQBottomControllView();
    void setIsFullScreen(bool fullScreen);
    void updatePlayTime(float time, float duration);
    void updateDurationTime(float duration);
    void changeRateButtonTitle(const std::string& title);

    std::shared_ptr<ui::Label> currentTimeLabel;
    std::shared_ptr<ui::Label> durationLabel;
    std::shared_ptr<ui::Slider> progressSlider;
    std::shared_ptr<ui::Button> changeRateButton;
    std::shared_ptr<ui::Button> fullScreenButton;
    std::shared_ptr<ui::Button> vrMotionButton;
    std::shared_ptr<ui::Button> vrGlassButton;
    std::shared_ptr<ui::ImageView> shade;

private:
    bool m_isFullScreen = false;
};

// The definition chooser's list and current title.
class VQDataRateView : public ui::View {
public:
    VQDataRateView();
    void setDataRateList(const std::optional<std::vector<std::string>>& list);
    const std::vector<std::string>& dataRateList() const { return m_list; }
    // The title of the definition in use (the live setting for live content).
    std::string getCurrentRateTitle(bool isLive) const;

private:
    std::vector<std::string> m_list;
    std::vector<std::shared_ptr<ui::Label>> m_rows;
};

// The background of audio play.
class VQAudioBackground : public ui::View {
public:
    VQAudioBackground();
    void setIsFullscreen(bool fullScreen) { m_isFullscreen = fullScreen; }
    std::shared_ptr<ui::ImageView> audioImageV;
    std::shared_ptr<ui::ImageView> circleImage;

private:
    bool m_isFullscreen = false;
};

// The title of a definition key ("" when it names none).
std::string definitionTitle(const std::string& key, bool isLive);
