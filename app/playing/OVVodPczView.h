#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
} // namespace ui

class OVVideoInfo;
class OVVodPczView;
class OVVodSharObject;

// Told of taps on the quick-share buttons, with the platform index. Does nothing unless
// overridden.
class OVVodPczViewDelegate {
public:
    virtual ~OVVodPczViewDelegate() = default;
    virtual void vodPczView(OVVodPczView& /*view*/, unsigned long /*platForm*/) { }
};

// The second row of the detail page's header: quick-share buttons on the left; on the
// right the play count with "播放", the comment icon and the comment count, under a
// transparent comment button to which the owner adds its action. The buttons are made
// once, from the apps installed when the row is made.
class OVVodPczView : public ui::View {
public:
    explicit OVVodPczView(const ui::Rect& frame = ui::Rect());
    ~OVVodPczView() override;

    // Shows a video's counts; the object already shown changes nothing.
    void setVideoInfo(const std::shared_ptr<OVVideoInfo>& videoInfo);
    const std::shared_ptr<OVVideoInfo>& videoInfo() const { return m_videoInfo; }
    void updateConstraints() override;
    // The action of every platform button: the delegate hears the button's platform.
    void shareButtonAction(ui::Control& sender);

    // The share count and its icon: made on first use, never placed by the row.
    std::shared_ptr<ui::Label> praCountLabel();
    std::shared_ptr<ui::ImageView> praIconImgView();
    // The count text size by screen class.
    static double countFontSize();

    std::vector<std::shared_ptr<OVVodSharObject>> sharesArray;
    std::vector<std::shared_ptr<ui::Button>> shareButtons;
    std::shared_ptr<ui::Label> playTimesLabel;
    std::shared_ptr<ui::Label> comCountLabel;
    std::shared_ptr<ui::ImageView> comIconImgView;
    std::shared_ptr<ui::Button> commnetButton;
    // Not owned: a delegate that went away is not called.
    std::weak_ptr<OVVodPczViewDelegate> vodShareDelegate;

private:
    void layCounts(const ui::Size& comments, const ui::Size& plays);

    std::shared_ptr<OVVideoInfo> m_videoInfo;
    std::shared_ptr<ui::Label> m_praCountLabel;
    std::shared_ptr<ui::ImageView> m_praIconImgView;
};
