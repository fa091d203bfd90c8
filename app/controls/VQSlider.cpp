/*
 * Gives the player's slider its own thumb and track pictures on construction and clears them again
 * on destruction.
 */
#include "app/controls/VQSlider.h"

#include "platform/ui/gfx/Image.h"

VQSlider::VQSlider()
{
    auto thumb = ui::Image::named("OVPlayer_sliderIcon");
    setThumbImage(thumb, ui::ControlStateNormal);
    setThumbImage(thumb, ui::ControlStateHighlighted);
    // Track pictures are set only when found. The maximum track keeps 4 points fixed on its right
    // and the minimum track 4 on its left, so the two rounded outer ends keep their shape.
    if (auto max = ui::Image::named("OVPlayer_slider_max"))
        setMaximumTrackImage(max->resizable(ui::EdgeInsets{0, 0, 0, 4}), ui::ControlStateNormal);
    if (auto min = ui::Image::named("OVPlayer_slider_min"))
        setMinimumTrackImage(min->resizable(ui::EdgeInsets{0, 4, 0, 0}), ui::ControlStateNormal);
}

VQSlider::~VQSlider()
{
    setThumbImage(nullptr, ui::ControlStateNormal);
    setThumbImage(nullptr, ui::ControlStateHighlighted);
    setMaximumTrackImage(nullptr, ui::ControlStateNormal);
    setMinimumTrackImage(nullptr, ui::ControlStateNormal);
}
