#pragma once

#include <memory>
#include <string>

#include "app/cells/FeedAdCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class TZLabel;

// The feed row of an "img" or "app" ad (and of any ad kind without a row of its own):
// the picture on the right, a title of up to three lines beside it, and under the title
// a strip with the description, the tag and, for app ads, "下载应用" over an invisible
// button that opens the ad's download address.
class OrvelADNormalCell : public FeedAdCell {
public:
    static constexpr const char* kReuseIdentifier = "Orvel_AD_NormalCellIdentifier";

    OrvelADNormalCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~OrvelADNormalCell() override;

    // Binds an ad; the flag hides the separator.
    void setContentWithAdInfo(const std::shared_ptr<ADNormalInfo>& ad, bool hidenLine);
    // Opens the bound ad's download address, when it is a web or store address.
    void downloadAction();

    void configureLayoutConstraints();
    void updateLayoutConstraints();

    std::shared_ptr<ui::ImageView> picImgView;
    // Never shown: the strip's left end and vertical centre.
    std::shared_ptr<ui::ImageView> iconImageView;
    std::shared_ptr<ui::Label> tagLabel;
    std::shared_ptr<TZLabel> titleLabel;
    std::shared_ptr<ui::Label> downloadLabel;
    std::shared_ptr<ui::Label> subTitleLabel;
    std::shared_ptr<ui::View> lineView;
    std::shared_ptr<ui::Button> downLoadButton;
};
