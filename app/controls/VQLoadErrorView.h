#pragma once

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The overlay over the picture when playing cannot go on. Styles: 0 no network, 1 the
// mobile network needs the user's consent, 2 (and any other) loading failed, which for
// video content offers a panel with a second retry and a play-as-audio button. The view
// wires no actions itself: the control layer does.
class VQLoadErrorView : public ui::View {
public:
    VQLoadErrorView(const ui::Rect& frame, unsigned style);

    void setStyle(unsigned style);
    unsigned style() const { return m_style; }
    // Applies the landscape (YES) or portrait arrangement.
    void setIsFullScreen(bool fullScreen);
    bool isFullScreen() const { return m_isFullScreen; }
    void setChangeMp3ButtonIsHidden(bool hidden);

    std::shared_ptr<ui::ImageView> bgImageView;
    std::shared_ptr<ui::Button> retryButton;
    std::shared_ptr<ui::Label> contentLabel;
    std::shared_ptr<ui::Label> contentLabel3G;
    std::shared_ptr<ui::View> errorFaield;
    std::shared_ptr<ui::Button> retryMp3Button;
    std::shared_ptr<ui::Button> changeMp3Button;
    std::shared_ptr<ui::Label> contentMp3Label;
    std::shared_ptr<ui::Button> backButton;

private:
    void initElementView();
    void setFailureTexts();
    void arrange(bool landscape);
    void syncAudioButton();

    unsigned m_style = 2;
    bool m_isFullScreen = false;
};
