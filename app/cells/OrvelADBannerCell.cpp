/*
 * Builds and lays out the banner ad row. The constructor creates the subviews and calls
 * configureLayoutConstraints for the fixed frames (picture, mask, separator and fonts).
 * setContentWithAdInfo binds an ad and then calls updateSubConfigureLayoutConstraints, whose
 * frames depend on what the binding showed, hid and wrote. Whether the count text is shown decides
 * where the title stops, and the description's visibility and measured width decide where the tag
 * starts, so that layout has to run after each binding.
 */
#include "app/cells/OrvelADBannerCell.h"

#include <algorithm>

#include "app/cells/FeedCellParts.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/ADNormalInfo.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace FeedCellParts;

namespace {

constexpr const char* kPlaceholder = "home_banner_default";

// The count and description labels: grey, right aligned and wrapping by character, on the same
// white as the content view.
std::shared_ptr<ui::Label> rightGreyLabel()
{
    auto label = std::make_shared<ui::Label>();
    label->setTextColor(greyText());
    label->setBackgroundColor(ui::Color::white());
    label->setTextAlignment(ui::TextAlignment::Right);
    label->setLineBreakMode(ui::LineBreakMode::CharWrap);
    return label;
}

} // namespace

OrvelADBannerCell::OrvelADBannerCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : FeedAdCell(style, std::move(reuseIdentifier))
{
    setClipsToBounds(true);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = contentView();
    content->setBackgroundColor(ui::Color::white());
    content->setClipsToBounds(true);

    kkNumBerLabel = rightGreyLabel();
    content->addSubview(kkNumBerLabel);
    titleLabel = createTitleLabel(2, ui::Color::white());
    content->addSubview(titleLabel);
    subTitleLabel = rightGreyLabel();
    content->addSubview(subTitleLabel);
    adImageView = std::make_shared<ui::ImageView>();
    content->addSubview(adImageView);
    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(ui::Color::rgba255(226, 226, 226));
    content->addSubview(lineView);
    typeNameLabel = createTagLabel(adBlue(), adBlue());
    content->addSubview(typeNameLabel);

    // The mask is installed once every subview exists; configureLayoutConstraints then places it
    // with layMask.
    installMask();
    configureLayoutConstraints();
}

OrvelADBannerCell::~OrvelADBannerCell() = default;

void OrvelADBannerCell::configureLayoutConstraints()
{
    auto content = contentView();
    const double left = key("Common_left_offset");
    // The picture spans the side margins at a fixed height, the bottom margin above the content's
    // bottom; the title and count later fill the space above it.
    adImageView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(content).offset(-left);
        make.left.equalTo(content).offset(left);
        make.height.equalTo(key("BannerCell_pic_height"));
        make.bottom.equalTo(content).offset(-key("Common_bottom_offset"));
    });
    layMask(*this);
    // The separator is a third of a point thick on large screens and half a point otherwise.
    layBottomLine(*lineView, *content, isLarge() ? 1.0 / 3 : 0.5);
    const bool large = isLarge();
    titleLabel->setFont(GeneralUtils::getSystemFontWith(large ? 19 : 16, true));
    kkNumBerLabel->setFont(GeneralUtils::getSystemFontWith(large ? 14 : 11, false));
    subTitleLabel->setFont(GeneralUtils::getSystemFontWith(large ? 12 : 11, false));
    typeNameLabel->setFont(GeneralUtils::getSystemFontWith(9, false));
}

void OrvelADBannerCell::updateSubConfigureLayoutConstraints(long /*section*/)
{
    auto content = contentView();
    const auto& screen = base::DeviceProfile::current();
    const double left = key("Common_left_offset");
    // Half the portrait width between the margins; the smaller screen side gives the same value in
    // either orientation, e.g. a 375-point side with a 15-point margin gives (375 - 30) × 0.5 =
    // 172.5.
    const double half = (std::min(screen.pointWidth, screen.pointHeight) - 2 * left) * 0.5;
    const double h = isLarge() ? 12 : 11.5;
    // Measured after binding, so this is the width of the current description, capped at 350, 300
    // or 280 points by screen class.
    const double w = cappedWidth(*subTitleLabel, h, bySize(350, 300, 280));
    const double top = key("BannerCell_sub_top_offset");
    layMask(*this);
    titleLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content).offset(left);
        // Without a count the title reaches the right margin; with one it stops `half` short of
        // the content's right edge.
        make.right.equalTo(content).offset(kkNumBerLabel->isHidden() ? -left : -half);
        make.top.equalTo(content);
        make.bottom.equalTo(adImageView->topAnchor());
    });
    kkNumBerLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content).offset(half);
        make.right.equalTo(content).offset(-left);
        make.top.equalTo(content);
        make.bottom.equalTo(adImageView->topAnchor());
    });
    subTitleLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(adImageView);
        make.top.equalTo(adImageView->bottomAnchor()).offset(top);
        make.width.equalTo(w);
        make.height.equalTo(h);
    });
    typeNameLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        // A hidden description takes no room: the tag then starts at the picture's left edge
        // instead of after it.
        if (subTitleLabel->isHidden())
            make.left.equalTo(adImageView);
        else
            make.left.equalTo(subTitleLabel->rightAnchor()).offset(key("Common_padding_offset"));
        make.top.equalTo(adImageView->bottomAnchor()).offset(top);
        make.width.equalTo(22);
        make.height.equalTo(12);
    });
}

void OrvelADBannerCell::setContentWithAdInfo(const std::shared_ptr<ADNormalInfo>& ad, bool hidenLine, long section)
{
    lineView->setHidden(hidenLine);
    adInfo = ad;
    const AdFields fields = fieldsOf(ad);
    // An empty address shows the placeholder at once instead of leaving a reused row's earlier
    // picture.
    if (!fields.imageURL.empty())
        loadPicture(*adImageView, fields.imageURL, kPlaceholder);
    else
        showPlaceholder(*adImageView, kPlaceholder);
    titleLabel->setText(fields.text);
    if (!fields.kkrand.empty()) {
        kkNumBerLabel->setHidden(false);
        kkNumBerLabel->setText(fields.kkrand);
    } else {
        kkNumBerLabel->setHidden(true);
    }
    bindTag(*typeNameLabel, fields);
    bindDescription(*subTitleLabel, fields.vdescription);
    // Runs last, because the layout reads the hidden flags and texts set above.
    updateSubConfigureLayoutConstraints(section);
}
