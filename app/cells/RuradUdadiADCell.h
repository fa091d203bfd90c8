#pragma once

#include <memory>
#include <string>

#include "app/cells/FeedAdCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The feed row of a "large" ad: a white strip across the top with the ad's title on the
// left and its secondary text on the right, a wide picture under it with the ad's tag in
// its lower right corner, and a separator, full width and thicker in a picture channel.
class RuradUdadiADCell : public FeedAdCell {
public:
    static constexpr const char* kReuseIdentifier = "Orvel_AD_VideoADCellIdentifier";

    RuradUdadiADCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~RuradUdadiADCell() override;

    bool isPicture() const { return m_isPicture; }
    // Takes effect at the next binding.
    void setIsPicture(bool isPicture);

    // Binds an ad; the flag hides the separator; the section is not used.
    void setContentWithAdInfo(const std::shared_ptr<ADNormalInfo>& ad, bool hidenLine, long section);

    void configureLayoutConstraints();
    void updateSubConfigureLayoutConstraints(long section);

    // The title strip (a view of its own above the row's content view).
    std::shared_ptr<ui::View> contentStripView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> subTitleLabel;
    std::shared_ptr<ui::ImageView> adImageView;
    std::shared_ptr<ui::Label> typeNameLabel;
    std::shared_ptr<ui::View> lineView;

private:
    // Half the row's width now, less the side margin.
    double halfWidth() const;
    bool m_isPicture = false;
};
