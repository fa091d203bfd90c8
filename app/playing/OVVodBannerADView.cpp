/*
 * Builds one banner ad: a custom button whose picture is loaded from the ad's image URL, with a
 * bundled logo as the placeholder, and a small white outlined tag label that stays hidden until an
 * ad asks for it. setAdInfo swaps the picture and the tag's text and visibility. updateConstraints
 * pins the button inside the horizontal and top margins and puts the tag in the button's bottom
 * right corner.
 */
#include "app/playing/OVVodBannerADView.h"

#include "app/foundation/StringVQValid.h"
#include "app/model/ADNormalInfo.h"
#include "app/playing/DetailViewParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Label.h"

using namespace DetailViewParts;

namespace {
constexpr const char* kLogo = "default_banner_bglogo";
}

OVVodBannerADView::OVVodBannerADView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());
    adImgButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    // The logo is set before any ad arrives, so the banner has a picture from the start.
    adImgButton->setBackgroundImage(ui::Image::named(kLogo), ui::ControlStateNormal);
    addSubview(adImgButton);

    adTagLabel = std::make_shared<ui::Label>();
    adTagLabel->setTextAlignment(ui::TextAlignment::Center);
    adTagLabel->setTextColor(ui::Color::white());
    adTagLabel->setFont(ui::Font::system(7));
    adTagLabel->setBorderColor(ui::Color::white());
    adTagLabel->setBorderWidth(0.5);
    adTagLabel->setCornerRadius(2);
    adTagLabel->setHidden(true);
    addSubview(adTagLabel);
    setNeedsUpdateConstraints();
}

OVVodBannerADView::~OVVodBannerADView() = default;

void OVVodBannerADView::setAdInfo(const std::shared_ptr<ADNormalInfo>& adInfo)
{
    // The check compares pointers: the same shared object skips reloading, but an equal ad in a
    // new object loads again.
    if (adInfo == m_adInfo)
        return;
    m_adInfo = adInfo;
    const std::string url = adInfo ? adInfo->imageURL() : std::string();
    ui::ImageLoader::setImage(*adImgButton, url, ui::ControlStateNormal, ui::Image::named(kLogo));
    // The highlighted state gets the same picture, so a pressed banner keeps showing the ad.
    ui::ImageLoader::setImage(*adImgButton, url, ui::ControlStateHighlighted, ui::Image::named(kLogo));
    // The tag shows only when there is an ad, its showIcon is true and its icon text passes
    // isValid. Otherwise the label is only hidden and keeps its old text.
    const bool tagged = adInfo && adInfo->showIcon() && StringVQValid::isValid(adInfo->iconText());
    if (tagged)
        adTagLabel->setText(adInfo->iconText());
    adTagLabel->setHidden(!tagged);
}

void OVVodBannerADView::updateConstraints()
{
    ui::View::updateConstraints();
    const double hsp = key("player_view_hsp");
    adImgButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this).offset(hsp);
        make.top.equalTo(*this).offset(key("player_view_vsp"));
        make.right.equalTo(*this).offset(-hsp);
        // The picture reaches the view's bottom edge with no margin, unlike its top and sides.
        make.bottom.equalTo(*this);
    });
    const double gap = key("player_banner_tagrbsp");
    adTagLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(adImgButton).offset(-gap);
        make.bottom.equalTo(adImgButton).offset(-gap);
        make.width.equalTo(key("player_banner_tagwd"));
        make.height.equalTo(key("player_banner_taghg"));
    });
}
