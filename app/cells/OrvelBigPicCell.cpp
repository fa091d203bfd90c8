/*
 * Builds the large-picture row and binds a feed item to it. Fonts are set and the picture and
 * title are pinned once, at construction. setCellObjectModel then sets texts and visibilities from
 * an OVHomeInfo, including the duration badge, loads the pictures, starts the animation and calls
 * updateLayoutConstraints. That method re-pins the title between the content's top and the
 * picture, lays the information line and sizes the badge to the duration text just bound.
 * setGifStop stops what each binding started.
 */
#include "app/cells/OrvelBigPicCell.h"

#include "app/cells/FeedCellParts.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/OVHomeInfo.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace FeedCellParts;

namespace {

// The line height of the information line and the duration.
double lineHeight()
{
    // Shared by the information line and the duration badge, whose height is this value plus 2.
    return isLarge() ? 12 : 11.5;
}

} // namespace

OrvelBigPicCell::OrvelBigPicCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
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

    tagLabel = createTagLabel(liveRed(), tagRed());
    content->addSubview(tagLabel);

    liveTagLabel = createLiveTagLabel();
    content->addSubview(liveTagLabel);

    playNumberLabel = createGreyLabel();
    content->addSubview(playNumberLabel);

    // A half-transparent black background behind the duration text; each binding sets its
    // visibility to match timeLabel's.
    timeBgView = std::make_shared<ui::View>();
    timeBgView->setBackgroundColor(ui::Color::black());
    timeBgView->setAlpha(0.5);
    content->addSubview(timeBgView);

    timeLabel = createLabel();
    timeLabel->setTextColor(ui::Color::white());
    timeLabel->setTextAlignment(ui::TextAlignment::Center);
    content->addSubview(timeLabel);

    updateLabel = createGreyLabel();
    content->addSubview(updateLabel);

    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(ui::Color::rgba255(226, 226, 226));
    content->addSubview(lineView);

    configureLayoutConstraints();
}

OrvelBigPicCell::~OrvelBigPicCell() = default;

std::shared_ptr<ui::Label> OrvelBigPicCell::createLabel()
{
    return FeedCellParts::createLabel();
}

void OrvelBigPicCell::configureLayoutConstraints()
{
    // Fonts are set once here, not per binding: a bold title in one of three sizes from bySize,
    // and one small font (12 or 11 by isLarge) for four labels.
    titleLabel->setFont(GeneralUtils::getSystemFontWith(static_cast<float>(bySize(18, 17, 16)), true));
    tagLabel->setFont(GeneralUtils::getSystemFontWith(9, false));
    const ui::Font small = GeneralUtils::getSystemFontWith(isLarge() ? 12 : 11, false);
    for (const auto& label : {subTitleLabel, playNumberLabel, timeLabel, updateLabel})
        label->setFont(small);
    liveTagLabel->setFont(GeneralUtils::getSystemFontWith(9, false));

    auto content = contentView();
    const double left = key("Common_left_offset");
    picImgView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content).offset(left);
        make.right.equalTo(content).offset(-left);
        make.bottom.equalTo(content).offset(-key("Common_bottom_offset"));
        make.height.equalTo(key("BigPicCell_pic_height"));
    });
    layTitleOverPicture(*titleLabel, *picImgView, *lineView, *iconImageView, *content);
}

void OrvelBigPicCell::updateLayoutConstraints()
{
    auto content = contentView();
    const double left = key("Common_left_offset");
    // Replaces the title constraints laid by layTitleOverPicture. The title now fills from the
    // content's top down to the picture's top, between the side offsets.
    titleLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(content);
        make.left.equalTo(content).offset(left);
        make.right.equalTo(content).offset(-left);
        make.bottom.equalTo(picImgView->topAnchor());
    });
    const double h = lineHeight();
    const bool large = isLarge();
    layInfoLine({iconImageView.get(), liveTagLabel.get(), subTitleLabel.get(), playNumberLabel.get(), updateLabel.get(),
                 tagLabel.get()},
                {h, large ? 102.0 : 93.0, large ? 84.0 : 78.0, bySize(84, 84, 79), {22, h}});
    // Badge width is the text width measured at the line height plus padding. For example, on a
    // large screen a 30-wide text gives a 34-wide badge, 14 high with h at 12.
    const double timeWidth = measuredWidth(*timeLabel, h) + (large ? 4 : 2);
    layTimeBadge(*timeLabel, *timeBgView, *picImgView, timeWidth, h + 2);
}

void OrvelBigPicCell::setCellObjectModel(const std::shared_ptr<base::Object>& model,
                                         const std::shared_ptr<OVChannelInfo>& menuInfo, bool isHiddenLine)
{
    lineView->setHidden(isHiddenLine);
    objectModel = model;
    auto info = std::dynamic_pointer_cast<OVHomeInfo>(model);
    if (!info)
        return;
    titleLabel->setTextColor(greyRuleColor(info->infoId(), menuInfo));
    titleLabel->setText(info->title());
    // bindLiveTag runs before bindSelfMedia, so the live tag's state is set when bindSelfMedia
    // receives it.
    bindLiveTag(liveTagLabel, *info);
    bindSelfMedia(*iconImageView, *subTitleLabel, *liveTagLabel, info->we_name());
    bindCount(*playNumberLabel, *info);
    bindFetchTime(*updateLabel, *info);

    const std::string duration = info->meb_duration();
    // An empty duration hides the text and clears it, so a reused row carries no earlier duration.
    timeLabel->setHidden(duration.empty());
    timeLabel->setText(duration.empty() ? std::string() : durationText(duration));
    // Must follow the lines above, because the background copies the label's visibility.
    timeBgView->setHidden(timeLabel->isHidden());

    bindTag(tagLabel, *info, menuInfo);

    // The picture and the head picture use different placeholders here; an item with no picture
    // shows the picture placeholder.
    if (auto picture = firstPicture(info->getOptString("imageList")))
        loadPicture(*picImgView, *picture, "home_pic_default");
    else
        showPlaceholder(*picImgView, "home_pic_default");
    // The head picture loads only when bindSelfMedia left the icon visible.
    if (!iconImageView->isHidden())
        loadPicture(*iconImageView, info->we_headPic(), "home_pgc_default");
    picImgView->startAnimating();
    // Layout runs last because the badge width is measured from the duration text set above.
    updateLayoutConstraints();
}

void OrvelBigPicCell::setGifStop()
{
    picImgView->stopAnimating();
}
