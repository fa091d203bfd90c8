/*
 * Builds the big-picture ad row. The constructor creates the subviews and sets the fixed frames
 * and fonts. setContentWithAdInfo binds an ad and then lays out the strip under the picture, where
 * each item's position depends on which texts the binding left shown.
 */
#include "app/cells/OrvelADBigPicCell.h"

#include "app/cells/FeedCellParts.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/ADNormalInfo.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace FeedCellParts;

namespace {

constexpr const char* kOrvelADBigPicCellPlaceholder = "home_pic_default";

} // namespace

OrvelADBigPicCell::OrvelADBigPicCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : FeedAdCell(style, std::move(reuseIdentifier))
{
    setClipsToBounds(true);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = contentView();
    content->setBackgroundColor(ui::Color::white());

    picImgView = std::make_shared<ui::ImageView>();
    content->addSubview(picImgView);
    iconImageView = std::make_shared<ui::ImageView>();
    iconImageView->setHidden(true);
    content->addSubview(iconImageView);
    titleLabel = createTitleLabel(2);
    content->addSubview(titleLabel);
    subTitleLabel = createGreyLabel();
    content->addSubview(subTitleLabel);
    tagLabel = createTagLabel(adBlue(), adBlue());
    content->addSubview(tagLabel);
    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(ui::Color::rgba255(238, 238, 238));
    content->addSubview(lineView);

    installMask();
    configureLayoutConstraints();
}

OrvelADBigPicCell::~OrvelADBigPicCell() = default;

void OrvelADBigPicCell::configureLayoutConstraints()
{
    auto content = contentView();
    const double left = key("Common_left_offset");
    // The picture spans the side margins at a fixed height, the bottom margin above the content's
    // bottom; layTitleOverPicture then gives the title the space above it.
    picImgView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content).offset(left);
        make.right.equalTo(content).offset(-left);
        make.bottom.equalTo(content).offset(-key("Common_bottom_offset"));
        make.height.equalTo(key("BigPicCell_pic_height"));
    });
    layTitleOverPicture(*titleLabel, *picImgView, *lineView, *iconImageView, *content);
    layMask(*this);
    titleLabel->setFont(GeneralUtils::getSystemFontWith(static_cast<float>(bySize(18, 17, 16)), true));
    tagLabel->setFont(GeneralUtils::getSystemFontWith(9, false));
    subTitleLabel->setFont(GeneralUtils::getSystemFontWith(isLarge() ? 12 : 11, false));
}

void OrvelADBigPicCell::updateLayoutConstraints()
{
    layMask(*this);
    const double h = isLarge() ? 12 : 11.5;
    const double gap = key("Common_padding_offset");
    ui::View& icon = *iconImageView;
    // With no item before it and no fallback, the description starts at the hidden icon's left
    // edge, capped at 102 points on large screens and 93 otherwise.
    layStripItem(*subTitleLabel, icon, {}, nullptr, cappedWidth(*subTitleLabel, h, isLarge() ? 102 : 93), h, gap);
    // The tag follows the description when it is shown, or else takes its place at the icon's left
    // edge; it is 22 points wide.
    layStripItem(*tagLabel, icon, {subTitleLabel.get()}, nullptr, 22, h, gap);
}

void OrvelADBigPicCell::setContentWithAdInfo(const std::shared_ptr<ADNormalInfo>& ad, bool hidenLine)
{
    lineView->setHidden(hidenLine);
    adInfo = ad;
    const AdFields fields = fieldsOf(ad);
    titleLabel->setText(fields.text);
    bindTag(*tagLabel, fields);
    bindDescription(*subTitleLabel, fields.vdescription);
    // An empty address shows the placeholder at once instead of leaving a reused row's earlier
    // picture.
    if (!fields.imageURL.empty())
        loadPicture(*picImgView, fields.imageURL, kOrvelADBigPicCellPlaceholder);
    else
        showPlaceholder(*picImgView, kOrvelADBigPicCellPlaceholder);
    // Last, so the strip reads the hidden flags and description text just bound.
    updateLayoutConstraints();
}
