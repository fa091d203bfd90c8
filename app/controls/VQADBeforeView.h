#pragma once

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The overlay over the picture while pre-roll ads play: the countdown on its background,
// a mute button, the "了解详情" detail button, full-screen and back buttons and two shades.
// It keeps the mute button in step with the volume it is given and with a new audio output.
// The control layer wires its buttons and the tap on it.
class VQADBeforeView : public ui::View {
public:
    VQADBeforeView();
    ~VQADBeforeView() override;

    void setIsFullScreen(bool fullScreen);
    bool isFullScreen() const { return m_isFullScreen; }
    // The display style of the ad now playing: 1 shows the countdown and the detail button.
    void setInterfaceStyle(unsigned style);
    unsigned interfaceStyle() const { return m_interfaceStyle; }
    // The countdown, at least two digits.
    void setTimeValue(int seconds);
    // Muted exactly when the volume is 0.
    void updateMuteButtonState(float volume);
    void updateMuteButtonHighlight();
    void updateADDetailLayout();

    std::shared_ptr<ui::ImageView> timeImageView;
    std::shared_ptr<ui::ImageView> topBgImageView;
    std::shared_ptr<ui::ImageView> bottomBgImageView;
    std::shared_ptr<ui::Button> fullScreenButton;
    std::shared_ptr<ui::Button> muteButton;
    std::shared_ptr<ui::Button> adDetailButton;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::Button> backButton;

private:
    void makeSubViewsConstraints();
    void addListenNotifiation();
    void removeListenNotifiation();
    void handleRouteChange(int reason);

    unsigned m_interfaceStyle = 0;
    bool m_isFullScreen = false;
};
