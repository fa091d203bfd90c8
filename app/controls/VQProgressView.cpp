/*
 * Builds the two-layer bar. The track view spans the width at the bottom, and the progress view
 * above it grows from the left through a width constraint. That constraint is set to the bounds
 * width times m_progress both in setProgress and on every layout pass, so a later resize keeps the
 * filled share.
 */
#include "app/controls/VQProgressView.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/gfx/Image.h"

#include <algorithm>
#include <cmath>

namespace {

std::shared_ptr<ui::Image> barPicture(const char* name)
{
    auto image = ui::Image::named(name);
    // Stretchable with 4-point caps on the left and right so the rounded ends keep their shape;
    // null when the picture is missing.
    return image ? image->resizable(ui::EdgeInsets{0, 4, 0, 4}) : nullptr;
}

} // namespace

VQProgressView::VQProgressView()
{
    setupProgressView();
    setProgressImage(barPicture("OVPlayer_pro_max"));
    setTrackImage(barPicture("OVPlayer_pro_min"));
}

VQProgressView::VQProgressView(Bare)
{
    setupProgressView();
}

void VQProgressView::setupProgressView()
{
    // The track is added first so that the progress view, added later, draws above it.
    trackImageView = std::make_shared<ui::ImageView>();
    trackImageView->setBackgroundColor(ui::Color::clear());
    trackImageView->setContentMode(ui::ContentMode::ScaleToFill);
    addSubview(trackImageView);
    trackImageView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(0.0);
        make.right.equalTo(0.0);
        make.bottom.equalTo(0.0);
    });
    progressImageView = std::make_shared<ui::ImageView>();
    progressImageView->setBackgroundColor(ui::Color::clear());
    progressImageView->setContentMode(ui::ContentMode::ScaleToFill);
    addSubview(progressImageView);
    progressImageView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(0.0);
        make.bottom.equalTo(0.0);
        // Kept so that the filled width can change without remaking constraints.
        progressWidthConstraint = make.width.equalTo(0.0);
    });
}

void VQProgressView::setProgressImage(std::shared_ptr<ui::Image> image)
{
    progressImageView->setImage(std::move(image));
}

void VQProgressView::setTrackImage(std::shared_ptr<ui::Image> image)
{
    trackImageView->setImage(std::move(image));
}

void VQProgressView::setProgress(double progress, bool animated)
{
    // For example, 1.3 becomes 1 and −0.2 becomes 0.
    m_progress = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    // Duration 0 sets the width at once when not animated; calling layoutIfNeeded inside the block
    // applies the new constant within the animation.
    ui::View::animate(animated ? 0.1 : 0, [&] {
        progressWidthConstraint->setConstant(bounds().size.width * m_progress);
        layoutIfNeeded();
    });
}

void VQProgressView::layoutSubviews()
{
    // the filled part follows the width the view was given
    progressWidthConstraint->setConstant(bounds().size.width * m_progress);
    ui::View::layoutSubviews();
}
