/*
 * Lays out the audio-only backdrop: the background picture fills the view, while the ring and the
 * cover are centred squares sized by screen class. The cover is clipped with a corner radius of
 * half its side, so it shows as a circle inside the ring.
 */
#include "app/controls/VQAudioBackground.h"

#include "app/controls/ControlMetrics.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/gfx/Image.h"

namespace {

struct CircleSizes {
    double ring;
    double cover;
};

CircleSizes circleSizes()
{
    // Ring and cover sides for the three screen classes; each cover is slightly smaller than its
    // ring, for example 132 inside 150.
    return ControlMetrics::byClass(CircleSizes{150, 132}, CircleSizes{135, 119}, CircleSizes{108, 95});
}

} // namespace

VQAudioBackground::VQAudioBackground()
{
    audioImageV = std::make_shared<ui::ImageView>(ui::Image::named("audio-background"));
    circleBackGroundImage = std::make_shared<ui::ImageView>(ui::Image::named("audio-circle-background"));
    circleImage = std::make_shared<ui::ImageView>();
    for (auto& view : {audioImageV, circleBackGroundImage, circleImage})
        addSubview(view);
    const auto sizes = circleSizes();
    circleImage->setMasksToBounds(true);
    circleImage->setClipsToBounds(true);
    circleImage->setCornerRadius(sizes.cover / 2);
    addAllConstraints();
}

void VQAudioBackground::addAllConstraints()
{
    const auto sizes = circleSizes();
    audioImageV->remakeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(0.0); });
    circleBackGroundImage->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.width.equalTo(sizes.ring);
        make.height.equalTo(sizes.ring);
        make.center.equalTo(ui::Point(0, 0));
    });
    circleImage->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.width.equalTo(sizes.cover);
        make.height.equalTo(sizes.cover);
        make.center.equalTo(ui::Point(0, 0));
    });
}
