#pragma once

#include <memory>
#include <string>

#include "app/cells/FeedAdCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The feed row of a "biglarge" ad: a title over one wide (possibly animated) picture,
// and under it an optional short description and tag.
class OrvelADBigPicCell : public FeedAdCell {
public:
    static constexpr const char* kReuseIdentifier = "Orvel_AD_BigPicCellIdentifier";

    OrvelADBigPicCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~OrvelADBigPicCell() override;

    // Binds an ad; the flag hides the separator.
    void setContentWithAdInfo(const std::shared_ptr<ADNormalInfo>& ad, bool hidenLine);

    void configureLayoutConstraints();
    void updateLayoutConstraints();

    std::shared_ptr<ui::ImageView> picImgView;
    // Never shown: the left end and vertical centre of the description and tag.
    std::shared_ptr<ui::ImageView> iconImageView;
    std::shared_ptr<ui::Label> tagLabel;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> subTitleLabel;
    std::shared_ptr<ui::View> lineView;
};
