#pragma once

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace ui {
class Constraint;
}

// A progress bar drawn with two pictures: the full-width track and the filled part from
// the left, whose width follows the progress.
class VQProgressView : public ui::View {
public:
    // With the player's two bar pictures.
    VQProgressView();
    // Without pictures.
    struct Bare { };
    explicit VQProgressView(Bare);

    double progress() const { return m_progress; }
    // Clamped to 0...1 (not a number counts as 0); the filled part moves in 0.1 s when animated.
    void setProgress(double progress, bool animated = true);
    void setProgressImage(std::shared_ptr<ui::Image> image);
    void setTrackImage(std::shared_ptr<ui::Image> image);

    std::shared_ptr<ui::ImageView> trackImageView;
    std::shared_ptr<ui::ImageView> progressImageView;
    std::shared_ptr<ui::Constraint> progressWidthConstraint;

    void layoutSubviews() override;

private:
    void setupProgressView();
    double m_progress = 0;
};
