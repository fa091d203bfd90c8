/*
 * Builds the three-picture ad row. The constructor creates the subviews and sets the fixed frames
 * and fonts. setContentWithAdInfo binds an ad, loads up to three pictures from its photo list and
 * then lays out the strip under them, whose positions depend on whether the description was left
 * shown.
 */
#include "app/cells/OrvelADPhotosCell.h"

#include "app/cells/FeedCellParts.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/ADNormalInfo.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace FeedCellParts;

namespace {

constexpr const char* kOrvelADPhotosCellPlaceholder = "home_normal_default";

} // namespace

OrvelADPhotosCell::OrvelADPhotosCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : FeedAdCell(style, std::move(reuseIdentifier))
{
    setClipsToBounds(true);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = contentView();
    content->setBackgroundColor(ui::Color::white());

    // The loop goes through pointers to the members, so each member itself receives its new view.
    for (auto* picture : {&firstImageView, &secondImageView, &thridImageView}) {
        *picture = std::make_shared<ui::ImageView>();
        content->addSubview(*picture);
    }
    iconImageView = std::make_shared<ui::ImageView>();
    iconImageView->setHidden(true);
    iconImageView->setClipsToBounds(true);
    content->addSubview(iconImageView);
    titleLabel = createTitleLabel(2);
    content->addSubview(titleLabel);
    tagLabel = createTagLabel(adBlue(), adBlue());
    content->addSubview(tagLabel);
    subTitleLabel = createGreyLabel();
    content->addSubview(subTitleLabel);
    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(ui::Color::rgba255(226, 226, 226));
    content->addSubview(lineView);

    installMask();
    configureLayoutConstraints();
}

OrvelADPhotosCell::~OrvelADPhotosCell() = default;

void OrvelADPhotosCell::configureLayoutConstraints()
{
    auto content = contentView();
    const double left = key("Common_left_offset");
    const double bottom = key("Common_bottom_offset");
    const ui::Size picture{key("PhotosCell_pic_width"), key("PhotosCell_pic_height")};
    // All three pictures share one size and one bottom edge: the first at the left margin, the
    // second centred and the third at the right margin.
    firstImageView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content).offset(left);
        make.size.equalTo(picture);
        make.bottom.equalTo(content).offset(-bottom);
    });
    secondImageView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(content);
        make.size.equalTo(picture);
        make.bottom.equalTo(content).offset(-bottom);
    });
    thridImageView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(content).offset(-left);
        make.size.equalTo(picture);
        make.bottom.equalTo(content).offset(-bottom);
    });
    // The first picture stands for all three as the title's lower bound, since their equal size
    // and bottom edge give them the same top edge.
    layTitleOverPicture(*titleLabel, *firstImageView, *lineView, *iconImageView, *content);
    layMask(*content);
    titleLabel->setFont(GeneralUtils::getSystemFontWith(static_cast<float>(bySize(18, 17, 16)), true));
    tagLabel->setFont(GeneralUtils::getSystemFontWith(9, false));
    subTitleLabel->setFont(GeneralUtils::getSystemFontWith(isLarge() ? 12 : 11, false));
}

void OrvelADPhotosCell::updateLayoutConstraints()
{
    layMask(*contentView());
    const double h = isLarge() ? 12 : 11.5;
    const double gap = key("Common_padding_offset");
    ui::View& icon = *iconImageView;
    // The description starts at the hidden icon's left edge, capped at 350, 300 or 280 points by
    // screen class.
    layStripItem(*subTitleLabel, icon, {}, nullptr, cappedWidth(*subTitleLabel, h, bySize(350, 300, 280)), h, gap);
    // The tag follows the description, or takes its place when the description is hidden.
    layStripItem(*tagLabel, icon, {subTitleLabel.get()}, nullptr, 22, h, gap);
}

void OrvelADPhotosCell::setContentWithAdInfo(const std::shared_ptr<ADNormalInfo>& ad, bool hidenLine)
{
    lineView->setHidden(hidenLine);
    adInfo = ad;
    const AdFields fields = fieldsOf(ad);
    titleLabel->setText(fields.text);
    bindTag(*tagLabel, fields);
    bindDescription(*subTitleLabel, fields.vdescription);
    const auto addresses = GeneralUtils::stringChangeToArray(fields.photos);
    const std::shared_ptr<ui::ImageView> pictures[] = {firstImageView, secondImageView, thridImageView};
    // Picture k loads address k when the list has one. With two addresses the third shows the
    // placeholder, and with no list all three do, so no picture of a reused row's earlier ad
    // stays.
    for (size_t k = 0; k < 3; ++k) {
        if (addresses && k < addresses->size())
            loadPicture(*pictures[k], (*addresses)[k], kOrvelADPhotosCellPlaceholder);
        else
            showPlaceholder(*pictures[k], kOrvelADPhotosCellPlaceholder);
    }
    updateLayoutConstraints();
}
