/*
 * Builds and fills a feed row of three equal pictures under a title, with an information line
 * beneath. The constructor creates every subview and calls configureLayoutConstraints once for
 * fonts and the fixed picture and title placement. setCellObjectModel binds an OVHomeInfo, loads
 * the pictures and starts their animation, then calls updateLayoutConstraints to lay the
 * information line for the bound content. setGifStop undoes the animation start.
 */
#include "app/cells/OrvelPhotosCell.h"

#include "app/cells/FeedCellParts.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/OVHomeInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace FeedCellParts;

namespace {

// Image shown in any picture place that has no URL to load, and used while a URL loads.
constexpr const char* kOrvelPhotosCellPicturePlaceholder = "home_normal_default";

// Row height handed to layInfoLine, both as the first size and as the height of the last {22, h}
// pair.
double orvelPhotosCellLineHeight()
{
    // 12 on large screens, 11.5 otherwise.
    return isLarge() ? 12 : 11.5;
}

} // namespace

OrvelPhotosCell::OrvelPhotosCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    // Rows are never highlighted on touch.
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = contentView();
    content->setBackgroundColor(ui::Color::white());

    // The three picture views are created alike; only their constraints tell them apart.
    for (auto* picture : {&firstImageView, &secondImageView, &thridImageView}) {
        *picture = std::make_shared<ui::ImageView>();
        content->addSubview(*picture);
    }

    // The avatar is sized by the User_icon_size key.
    iconImageView = createAvatarView(key("User_icon_size"));
    content->addSubview(iconImageView);

    // A title label of up to two lines.
    titleLabel = createTitleLabel(2);
    content->addSubview(titleLabel);

    // The same red is passed for both colours; setCellObjectModel later sets the tag's text colour
    // to liveRed().
    tagLabel = createTagLabel(tagRed(), tagRed());
    content->addSubview(tagLabel);

    // Update time, play count and name share one grey label style; their fonts are set in
    // configureLayoutConstraints.
    for (auto* label : {&updateLabel, &playNumberLabel, &subTitleLabel}) {
        *label = createGreyLabel();
        content->addSubview(*label);
    }

    // The live tag is created here; bindLiveTag fills it when an item is bound.
    liveTagLabel = createLiveTagLabel();
    content->addSubview(liveTagLabel);

    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(ui::Color::rgba255(226, 226, 226));
    content->addSubview(lineView);

    // Runs last, after every subview exists, because the constraints refer to all of them.
    configureLayoutConstraints();
}

OrvelPhotosCell::~OrvelPhotosCell() = default;

// Forwards to the shared FeedCellParts factory so callers can use the cell's own name.
std::shared_ptr<ui::Label> OrvelPhotosCell::createLabel()
{
    return FeedCellParts::createLabel();
}

void OrvelPhotosCell::configureLayoutConstraints()
{
    // One small font size for the grey labels: 12 on large screens, 11 otherwise.
    const float small = isLarge() ? 12 : 11;
    titleLabel->setFont(GeneralUtils::getSystemFontWith(static_cast<float>(bySize(18, 17, 16)), true));
    tagLabel->setFont(GeneralUtils::getSystemFontWith(9, false));
    playNumberLabel->setFont(GeneralUtils::getSystemFontWith(small, false));
    updateLabel->setFont(GeneralUtils::getSystemFontWith(small, false));
    liveTagLabel->setFont(GeneralUtils::getSystemFontWith(9, false));
    subTitleLabel->setFont(GeneralUtils::getSystemFontWith(small, false));

    auto content = contentView();
    const double left = key("Common_left_offset");
    const double width = key("PhotosCell_pic_width");
    const double height = key("PhotosCell_pic_height");
    const double bottom = key("Common_bottom_offset");
    // All three pictures share one width, one height and one bottom offset: the first is held off
    // the left edge by the common margin, the second is centred, and the third is held off the
    // right edge by the same margin.
    firstImageView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content).offset(left);
        make.width.equalTo(width);
        make.height.equalTo(height);
        make.bottom.equalTo(content).offset(-bottom);
    });
    secondImageView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(content);
        make.width.equalTo(width);
        make.height.equalTo(height);
        make.bottom.equalTo(content).offset(-bottom);
    });
    thridImageView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(content).offset(-left);
        make.width.equalTo(width);
        make.height.equalTo(height);
        make.bottom.equalTo(content).offset(-bottom);
    });
    // The title, separator and icon are laid relative to the first picture, so they follow its
    // top.
    layTitleOverPicture(*titleLabel, *firstImageView, *lineView, *iconImageView, *content);
}

void OrvelPhotosCell::updateLayoutConstraints()
{
    // Depends on binding, so it is only called at the end of setCellObjectModel.
    const double h = orvelPhotosCellLineHeight();
    const bool large = isLarge();
    // Receives the avatar, live tag, name, count, time and tag views in this order, plus the
    // height and widths that change with screen size.
    layInfoLine({iconImageView.get(), liveTagLabel.get(), subTitleLabel.get(), playNumberLabel.get(), updateLabel.get(),
                 tagLabel.get()},
                {h, large ? 102.0 : 93.0, large ? 84.0 : 78.0, bySize(84, 84, 79), {22, h}});
}

// Stores the model even when it is not an OVHomeInfo; in that case only the separator and
// objectModel change.
void OrvelPhotosCell::setCellObjectModel(const std::shared_ptr<base::Object>& model,
                                         const std::shared_ptr<OVChannelInfo>& menuInfo, bool isHiddenLine)
{
    lineView->setHidden(isHiddenLine);
    objectModel = model;
    auto info = std::dynamic_pointer_cast<OVHomeInfo>(model);
    if (!info)
        return;
    // Live tag and self-media are bound before the rest of the information line.
    bindLiveTag(liveTagLabel, *info);
    bindSelfMedia(*iconImageView, *subTitleLabel, *liveTagLabel, info->we_name());
    // The title colour depends on the item id and the channel.
    titleLabel->setTextColor(greyRuleColor(info->infoId(), menuInfo));
    titleLabel->setText(info->title());
    bindCount(*playNumberLabel, *info);
    bindFetchTime(*updateLabel, *info);
    tagLabel->setTextColor(liveRed());
    bindTag(tagLabel, *info, menuInfo);

    // Up to three pictures, left to right; places without one show the placeholder.
    // A longer list shows its first three.
    const auto pictures = GeneralUtils::stringChangeToArray(info->getOptString("imageList"));
    // A null list counts as empty, so all three places show the placeholder.
    const size_t count = pictures ? pictures->size() : 0;
    size_t index = 0;
    // The index goes up for every view, placeholder or not, so picture i always lands in place i.
    for (const auto& view : {firstImageView, secondImageView, thridImageView}) {
        if (index < count)
            loadPicture(*view, (*pictures)[index], kOrvelPhotosCellPicturePlaceholder);
        else
            showPlaceholder(*view, kOrvelPhotosCellPicturePlaceholder);
        ++index;
    }
    // The avatar is loaded only when it is visible at this point.
    if (!iconImageView->isHidden())
        loadPicture(*iconImageView, info->we_headPic(), "home_pgc_default");
    // Animation starts only after every picture has been given its content.
    for (const auto& view : {firstImageView, secondImageView, thridImageView})
        view->startAnimating();
    // Last step, after every text and hidden flag of the information line has been set.
    updateLayoutConstraints();
}

// Undoes the startAnimating calls made by setCellObjectModel.
void OrvelPhotosCell::setGifStop()
{
    for (const auto& view : {firstImageView, secondImageView, thridImageView})
        view->stopAnimating();
}
