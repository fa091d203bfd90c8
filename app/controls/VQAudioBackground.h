#pragma once

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

// What covers the picture during audio-only play: a background picture over the whole
// view, a ring in the middle and, inside it, the item's cover cut to a circle, which the
// control layer turns while the audio plays. The ring and cover sizes come from the
// screen class and stay fixed.
class VQAudioBackground : public ui::View {
public:
    VQAudioBackground();

    bool isFullscreen() const { return m_isFullscreen; }
    void setIsFullscreen(bool fullscreen) { m_isFullscreen = fullscreen; }

    std::shared_ptr<ui::ImageView> audioImageV;
    std::shared_ptr<ui::ImageView> circleBackGroundImage;
    std::shared_ptr<ui::ImageView> circleImage;

private:
    void addAllConstraints();
    bool m_isFullscreen = false;
};
