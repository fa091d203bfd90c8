#pragma once

#include <memory>
#include <string>

#include "platform/ui/Control.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class OVVideoInfo;

// The arrow beside the detail page's title: a control, so that the owner adds its own
// touch-up action. Each turn rotates the picture to `angle`; `angle` grows by π when a
// turn ends (also when cut short), going π, 2π, π, ...
class OVStrenthView : public ui::Control {
public:
    OVStrenthView();
    ~OVStrenthView() override;

    // Turns the arrow over 0.2 s.
    void transformStrentImgView();
    double angle() const { return m_angle; }
    void setAngle(double angle) { m_angle = angle; }

    std::shared_ptr<ui::ImageView> strentImgView;

private:
    double m_angle;
};

// The top of the detail page's header: the title (two lines at most) with the arrow at its
// top right; expanded, the abstract and the publish date under it. The owner adds its
// toggle action to the arrow and to the transparent button over the title row, then sets
// the opposite state and resizes the header; the height is known without a view.
class OVVodDescribeView : public ui::View {
public:
    explicit OVVodDescribeView(const ui::Rect& frame = ui::Rect());
    ~OVVodDescribeView() override;

    // Shows a video; the object already shown changes nothing. The expanded state stays.
    void setVideoInfo(const std::shared_ptr<OVVideoInfo>& videoInfo);
    const std::shared_ptr<OVVideoInfo>& videoInfo() const { return m_videoInfo; }

    bool isStretch() const { return m_isStretch; }
    void setIsStretch(bool isStretch);

    // The height of the view for a video, collapsed or expanded.
    static double getVodDescribeViewHeigtForVideoInfo(const std::shared_ptr<OVVideoInfo>& videoInfo, bool stretch);
    // The text under the title: the abstract and/or "<day>发布", or "".
    static std::string subTitleText(const OVVideoInfo& videoInfo);
    // Title and subtitle sizes by screen class.
    static double titleFontSize();
    static double subTitleFontSize();

    std::shared_ptr<ui::Label> titlelabel;
    std::shared_ptr<ui::Label> subTitleLabel;
    std::shared_ptr<OVStrenthView> stretchButton;
    std::shared_ptr<ui::Button> titleButton;

private:
    void layTitle();

    std::shared_ptr<OVVideoInfo> m_videoInfo;
    bool m_isStretch = false;
};
