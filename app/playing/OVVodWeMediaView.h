#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class OVVideoInfo;

// The header row naming the video's self-media account: round picture and name on the
// left, the follow button on the right (selected: followed; the owner sets it), and a
// transparent detail button over the picture and the name. The owner adds both actions.
class OVVodWeMediaView : public ui::View {
public:
    explicit OVVodWeMediaView(const ui::Rect& frame = ui::Rect());
    ~OVVodWeMediaView() override;

    // Shows a video's account; the object already shown changes nothing.
    void setVideoInfo(const std::shared_ptr<OVVideoInfo>& videoInfo);
    const std::shared_ptr<OVVideoInfo>& videoInfo() const { return m_videoInfo; }
    // Re-lays the name (as wide as its text, up to the follow button) and the detail area.
    void updateConstraints() override;
    // The name's type size and line height by screen class.
    static double nameSize();

    std::shared_ptr<ui::ImageView> weMdeiaImgView;
    std::shared_ptr<ui::Label> weTitleLabel;
    std::shared_ptr<ui::Button> followButton;
    std::shared_ptr<ui::Button> detailButton;

private:
    void layNameAndDetail();

    std::shared_ptr<OVVideoInfo> m_videoInfo;
};
