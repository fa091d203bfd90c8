#pragma once

#include <memory>
#include <string>

#include "app/cells/FeedAdCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The feed row of a "photos" ad: a title over three equal pictures side by side, and
// under them an optional description and tag.
class OrvelADPhotosCell : public FeedAdCell {
public:
    static constexpr const char* kReuseIdentifier = "Orvel_AD_PhotosCellIdentifier";

    OrvelADPhotosCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~OrvelADPhotosCell() override;

    // Binds an ad; the flag hides the separator. The pictures are the first three
    // addresses of the ad's "|||" list; missing ones show the placeholder.
    void setContentWithAdInfo(const std::shared_ptr<ADNormalInfo>& ad, bool hidenLine);

    void configureLayoutConstraints();
    void updateLayoutConstraints();

    std::shared_ptr<ui::Label> tagLabel;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> subTitleLabel;
    std::shared_ptr<ui::ImageView> firstImageView;
    std::shared_ptr<ui::ImageView> secondImageView;
    std::shared_ptr<ui::ImageView> thridImageView;
    std::shared_ptr<ui::View> lineView;
    // Never shown: the left end and vertical centre of the description and tag.
    std::shared_ptr<ui::ImageView> iconImageView;
};
