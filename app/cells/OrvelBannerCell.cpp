/*
 * Builds the banner row and fills it from a feed item. The constructor creates every subview, adds
 * it to the content view, and then pins the picture and the title once through
 * configureLayoutConstraints. setCellObjectModel sets texts, colours and visibilities from an
 * OVHomeInfo, loads the pictures and starts the picture's animation. It then calls
 * updateLayoutConstraints, which sets the fonts and lays the meta line around whichever views the
 * binding left visible. setGifStop undoes the startAnimating that each binding performs.
 */
#include "app/cells/OrvelBannerCell.h"

#include "app/cells/FeedCellParts.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/OVHomeInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace FeedCellParts;

namespace {

// One placeholder image serves both the banner picture and the self-media head picture, while
// loading and when the item has no picture.
constexpr const char* kOrvelBannerCellPlaceholder = "home_banner_default";

} // namespace

OrvelBannerCell::OrvelBannerCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = contentView();
    content->setBackgroundColor(ui::Color::white());

    picImgView = std::make_shared<ui::ImageView>();
    content->addSubview(picImgView);

    iconImageView = createAvatarView(key("User_icon_size"));
    content->addSubview(iconImageView);

    titleLabel = createTitleLabel(2);
    content->addSubview(titleLabel);

    subTitleLabel = createGreyLabel();
    content->addSubview(subTitleLabel);

    tagLabel = createTagLabel(tagRed(), tagRed());
    content->addSubview(tagLabel);

    liveTagLabel = createLiveTagLabel();
    content->addSubview(liveTagLabel);

    // Looping over the members' addresses gives each of the two members its own new grey label.
    for (auto* label : {&playNumberLabel, &updateLabel}) {
        *label = createGreyLabel();
        content->addSubview(*label);
    }

    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(ui::Color::rgba255(226, 226, 226));
    content->addSubview(lineView);

    // Runs last, when every view it pins is already in the content view.
    configureLayoutConstraints();
}

OrvelBannerCell::~OrvelBannerCell() = default;

std::shared_ptr<ui::Label> OrvelBannerCell::createLabel()
{
    return FeedCellParts::createLabel();
}

void OrvelBannerCell::configureLayoutConstraints()
{
    auto content = contentView();
    const double left = key("Common_left_offset");
    // The picture spans the content width less the left offset on each side, sits the bottom
    // offset above the content's bottom and has a fixed height. The title, line and icon are then
    // placed against it.
    picImgView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content).offset(left);
        make.right.equalTo(content).offset(-left);
        make.bottom.equalTo(content).offset(-key("Common_bottom_offset"));
        make.height.equalTo(key("BannerCell_pic_height"));
    });
    layTitleOverPicture(*titleLabel, *picImgView, *lineView, *iconImageView, *content);
}

void OrvelBannerCell::updateLayoutConstraints()
{
    const bool large = isLarge();
    titleLabel->setFont(GeneralUtils::getSystemFontWith(static_cast<float>(bySize(18, 17, 16)), true));
    tagLabel->setFont(GeneralUtils::getSystemFontWith(9, false));
    // One small size, picked by bySize, shared by the subtitle, count and fetch-time labels.
    const float small = static_cast<float>(bySize(12, 11, 11));
    subTitleLabel->setFont(GeneralUtils::getSystemFontWith(small, false));
    liveTagLabel->setFont(GeneralUtils::getSystemFontWith(9, false));
    playNumberLabel->setFont(GeneralUtils::getSystemFontWith(small, false));
    updateLabel->setFont(GeneralUtils::getSystemFontWith(small, false));

    // The meta line height is 12 when isLarge holds and 11.5 otherwise.
    const double h = large ? 12 : 11.5;
    layInfoLine({iconImageView.get(), liveTagLabel.get(), subTitleLabel.get(), playNumberLabel.get(), updateLabel.get(),
                 tagLabel.get()},
                {h, large ? 84.0 : 78.0, large ? 84.0 : 78.0, bySize(84, 84, 79), {22, 12}});
}

void OrvelBannerCell::setCellObjectModel(const std::shared_ptr<base::Object>& model,
                                         const std::shared_ptr<OVChannelInfo>& menuInfo, bool isHiddenLine)
{
    // The separator and the stored model are set before the type check. A model that is not an
    // OVHomeInfo still gets them, while every other view keeps the previous binding's content.
    lineView->setHidden(isHiddenLine);
    objectModel = model;
    auto info = std::dynamic_pointer_cast<OVHomeInfo>(model);
    if (!info)
        return;
    titleLabel->setTextColor(greyRuleColor(info->infoId(), menuInfo));
    titleLabel->setText(info->title());
    // bindLiveTag runs before bindSelfMedia, so the live tag's state is already set when
    // bindSelfMedia receives it.
    bindLiveTag(liveTagLabel, *info);
    bindSelfMedia(*iconImageView, *subTitleLabel, *liveTagLabel, info->we_name());
    bindCount(*playNumberLabel, *info);
    bindFetchTime(*updateLabel, *info);
    bindTag(tagLabel, *info, menuInfo);

    if (auto picture = firstPicture(info->getOptString("imageList")))
        loadPicture(*picImgView, *picture, kOrvelBannerCellPlaceholder);
    else
        showPlaceholder(*picImgView, kOrvelBannerCellPlaceholder);
    // The head picture loads only when the icon is still visible after bindSelfMedia.
    if (!iconImageView->isHidden())
        loadPicture(*iconImageView, info->we_headPic(), kOrvelBannerCellPlaceholder);
    picImgView->startAnimating();
    // Layout comes last because the meta line depends on the visibilities set above.
    updateLayoutConstraints();
}

void OrvelBannerCell::setGifStop()
{
    picImgView->stopAnimating();
}
