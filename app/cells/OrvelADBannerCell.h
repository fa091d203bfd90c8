#pragma once

#include <memory>
#include <string>

#include "app/cells/FeedAdCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The feed row of a "videolarge" ad: a title over a wide picture with an optional count
// text at the top right, and under the picture an optional description and tag.
class OrvelADBannerCell : public FeedAdCell {
public:
    static constexpr const char* kReuseIdentifier = "Orvel_AD_BannerCellIdentifier";

    OrvelADBannerCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~OrvelADBannerCell() override;

    // Binds an ad; the flag hides the separator; the section is not used.
    void setContentWithAdInfo(const std::shared_ptr<ADNormalInfo>& ad, bool hidenLine, long section);

    void configureLayoutConstraints();
    void updateSubConfigureLayoutConstraints(long section);

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> kkNumBerLabel;
    std::shared_ptr<ui::Label> subTitleLabel;
    std::shared_ptr<ui::ImageView> adImageView;
    std::shared_ptr<ui::Label> typeNameLabel;
    std::shared_ptr<ui::View> lineView;
    // Kept for the owner; the row does not read it.
    std::string style;
};
