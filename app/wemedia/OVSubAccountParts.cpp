/*
 * Builds and fills the four parts of a self-media account tile, shared by the grid cell and the
 * picks item. buildAccountParts must run first, because fillAccountParts dereferences every part
 * it creates. The build step makes the avatar, name, follower line and subscribe button, adds them
 * to the holder, and pins them in place: avatar at the top centre, the two text lines under it
 * inset by a common edge, and the button at the bottom centre. The fill step writes one account
 * into those parts; a null account gets empty text and an unfollowed button.
 */
#include "app/wemedia/OVSubAccountParts.h"

#include "app/model/OVWeMediaInfo.h"
#include "app/wemedia/WeMediaParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/Image.h"

using namespace WeMediaParts;

namespace {
// Shown in the avatar from the moment it is built, and passed again as the placeholder on every
// fill.
constexpr const char* kAccountTilePlaceholder = "home_wemedia_default";
}

OVSubAccountParts::OVSubAccountParts() = default;
OVSubAccountParts::~OVSubAccountParts() = default;

void OVSubAccountParts::buildAccountParts(ui::View& holder)
{
    iconImageView = std::make_shared<ui::ImageView>(ui::Image::named(kAccountTilePlaceholder));
    iconImageView->setBackgroundColor(ui::Color::clear());
    iconImageView->setClipsToBounds(true);
    iconImageView->setBorderWidth(0.5);
    iconImageView->setBorderColor(rgb(0xE8, 0xE8, 0xE8));
    // The name and the follower line share one font: 12 points when isLarge() is true, 11
    // otherwise.
    const ui::Font textFont = font(isLarge() ? 12 : 11);
    titleLabel = oneLineLabel();
    titleLabel->setFont(textFont);
    titleLabel->setTextColor(rgb(0x21, 0x21, 0x21));
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    subTitle = oneLineLabel();
    subTitle->setFont(textFont);
    subTitle->setTextColor(rgb(0x99, 0x99, 0x99));
    subTitle->setTextAlignment(ui::TextAlignment::Center);
    subButton = subscribeButton();
    // All four parts go into the holder before any constraint is made, since every constraint ties
    // a part to the holder or to a sibling.
    for (const auto& part :
         std::initializer_list<std::shared_ptr<ui::View>>{iconImageView, titleLabel, subTitle, subButton})
        holder.addSubview(part);

    const double side = key("Sub_All_icon_size");
    const double edge = key("Common_left_offset");
    // Each text line is exactly as tall as the font's point size, so 12-point type gives a
    // 12-point line.
    const double size = titleLabel->font().pointSize();
    // A corner radius of half the side turns the square avatar into a circle; a side of 50 gives a
    // radius of 25.
    iconImageView->setCornerRadius(side / 2);
    iconImageView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(holder);
        make.centerX.equalTo(holder);
        make.width.equalTo(side);
        make.height.equalTo(side);
    });
    titleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(iconImageView->bottomAnchor()).offset(key("Sub_All_title_space"));
        make.left.equalTo(holder).offset(edge);
        make.right.equalTo(holder).offset(-edge);
        make.height.equalTo(size);
    });
    subTitle->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(titleLabel->bottomAnchor()).offset(key("Sub_All_subtitle_space"));
        make.left.equalTo(holder).offset(edge);
        make.right.equalTo(holder).offset(-edge);
        make.height.equalTo(size);
    });
    // The button is pinned to the holder's bottom rather than placed below the follower line, so
    // the gap above it follows the holder's height.
    subButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.bottom.equalTo(holder);
        make.centerX.equalTo(holder);
        make.width.equalTo(key("Sub_button_width"));
        make.height.equalTo(key("Sub_button_height"));
    });
}

void OVSubAccountParts::fillAccountParts(const std::shared_ptr<OVWeMediaInfo>& object,
                                         const std::string& noFollowersText)
{
    // A null account yields an empty name, an empty follower number (so the follower line hides)
    // and an unfollowed button.
    titleLabel->setText(object ? object->name() : std::string());
    const std::string followNo = object ? object->followNo() : std::string();
    const bool shown = hasFollowers(followNo);
    // When the follower line hides, it still holds noFollowersText.
    subTitle->setText(shown ? followerLine(followNo) : noFollowersText);
    subTitle->setHidden(!shown);
    // followed() is numeric; any nonzero value counts as followed.
    setSubscribeButton(*subButton, object && object->followed() != 0);
    ui::ImageLoader::setImage(*iconImageView, object ? object->headPic() : std::string(),
                              ui::Image::named(kAccountTilePlaceholder));
}
