/*
 * Builds and fills the feed row of a large ad: a title strip, a wide picture with the ad's tag in
 * its corner, and a separator. The constructor creates the views, installs the mask and calls
 * configureLayoutConstraints once. setContentWithAdInfo stores the ad, fills the views, then calls
 * updateSubConfigureLayoutConstraints. That method remakes the strip, title, picture and separator
 * constraints from the stored ad's fields and the m_isPicture flag. setIsPicture therefore only
 * takes effect at the next binding.
 */
#include "app/cells/RuradUdadiADCell.h"

#include "app/cells/FeedCellParts.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/ADNormalInfo.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace FeedCellParts;

namespace {

// Shown when the ad has no image URL, and used while a URL loads.
constexpr const char* kRuradUdadiADCellPlaceholder = "default_banner_bglogo";

// Height of the title strip, from bySize.
double stripHeight()
{
    return bySize(35, 34, 32);
}

// Height of the title label's box inside the strip.
double titleHeight()
{
    return bySize(15.5, 14.5, 14);
}

// Distance from the strip's top to the title.
double titleTop()
{
    return bySize(9.5, 10, 10);
}

// One-line label with a white background; the two strip labels differ only in colour and
// alignment.
std::shared_ptr<ui::Label> stripLabel(const ui::Color& color, ui::TextAlignment alignment)
{
    auto label = std::make_shared<ui::Label>();
    label->setNumberOfLines(1);
    label->setTextAlignment(alignment);
    label->setTextColor(color);
    label->setLineBreakMode(ui::LineBreakMode::CharWrap);
    label->setBackgroundColor(ui::Color::white());
    return label;
}

} // namespace

RuradUdadiADCell::RuradUdadiADCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : FeedAdCell(style, std::move(reuseIdentifier))
{
    // Clipping is on for both the row and its content view.
    setClipsToBounds(true);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = contentView();
    content->setBackgroundColor(ui::Color::white());
    content->setClipsToBounds(true);

    // The strip is added to the row itself, not to the content view.
    contentStripView = std::make_shared<ui::View>();
    contentStripView->setBackgroundColor(ui::Color::white());
    addSubview(contentStripView);

    titleLabel = stripLabel(ui::Color::rgba255(54, 54, 54), ui::TextAlignment::Left);
    contentStripView->addSubview(titleLabel);
    subTitleLabel = stripLabel(ui::Color::rgba255(166, 166, 166), ui::TextAlignment::Right);
    contentStripView->addSubview(subTitleLabel);

    adImageView = std::make_shared<ui::ImageView>();
    content->addSubview(adImageView);

    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(ui::Color::rgba255(238, 238, 238));
    content->addSubview(lineView);

    // White is passed for both colours of the ad's tag, which sits over the picture.
    typeNameLabel = createTagLabel(ui::Color::white(), ui::Color::white());
    content->addSubview(typeNameLabel);

    // installMask runs before configureLayoutConstraints, which lays the mask out with layMask.
    installMask();
    configureLayoutConstraints();
}

RuradUdadiADCell::~RuradUdadiADCell() = default;

void RuradUdadiADCell::setIsPicture(bool isPicture)
{
    m_isPicture = isPicture;
}

// Uses the frame at the moment of the call. With a 375-point frame and a 15-point margin it
// returns 172.5.
double RuradUdadiADCell::halfWidth() const
{
    return frame().width() / 2 - key("Common_left_offset");
}

void RuradUdadiADCell::configureLayoutConstraints()
{
    auto content = contentView();
    const double left = key("Common_left_offset");
    const double half = halfWidth();
    // The strip spans the row's full width at the top with a fixed height.
    contentStripView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(*this);
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        make.height.equalTo(stripHeight());
    });
    layMask(*content);
    titleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(contentStripView).offset(left);
        make.width.equalTo(half);
        make.height.equalTo(titleHeight());
        make.top.equalTo(contentStripView).offset(titleTop());
    });
    // The secondary text takes the right half, held off the right edge by the margin.
    subTitleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(contentStripView).offset(bySize(10.5, 12, 10.5));
        make.right.equalTo(contentStripView).offset(-left);
        make.width.equalTo(half);
        make.height.equalTo(bySize(14, 10.5, 10.5));
    });
    // First layout of the picture, between the strip's bottom and 10 points above the separator.
    // updateSubConfigureLayoutConstraints replaces it when an ad is bound.
    adImageView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this).offset(left);
        make.right.equalTo(*this).offset(-left);
        make.top.equalTo(contentStripView->bottomAnchor());
        make.bottom.equalTo(lineView->topAnchor()).offset(-10);
    });
    // Inset of the ad's tag from the picture's lower right corner.
    const double inset = bySize(3, 4, 4);
    typeNameLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(adImageView).offset(-inset);
        make.bottom.equalTo(adImageView).offset(-inset);
        make.width.equalTo(22);
        make.height.equalTo(12);
    });
    const bool large = isLarge();
    titleLabel->setFont(GeneralUtils::getSystemFontWith(large ? 19 : 16, true));
    subTitleLabel->setFont(GeneralUtils::getSystemFontWith(large ? 14 : 11, false));
    typeNameLabel->setFont(GeneralUtils::getSystemFontWith(8, false));
}

// Reads adInfo, so setContentWithAdInfo must store the ad before calling this.
void RuradUdadiADCell::updateSubConfigureLayoutConstraints(long /*section*/)
{
    const AdFields ad = fieldsOf(adInfo);
    // A title exists if either text is non-empty. An ad with only secondary text still shows the
    // strip, with an empty title label.
    const bool hasTitle = !ad.text.empty() || !ad.kkrand.empty();
    contentStripView->setHidden(!hasTitle);
    const double left = key("Common_left_offset");
    // In a picture channel the separator is full width and as thick as BigPicCell_line_height;
    // otherwise it is held off both sides by the margin and is 1/3 point thick on large screens,
    // 0.5 point on others.
    const double inset = m_isPicture ? 0 : left;
    const double thickness = m_isPicture ? key("BigPicCell_line_height") : (isLarge() ? 1.0 / 3 : 0.5);
    // Laid out again on every binding.
    layMask(*contentView());
    lineView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this).offset(inset);
        make.right.equalTo(*this).offset(-inset);
        make.height.equalTo(thickness);
        make.bottom.equalTo(*this);
    });
    if (hasTitle) {
        const double half = halfWidth();
        const bool withSecondText = !ad.kkrand.empty();
        // The title's constraints are only remade when the strip is shown.
        titleLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
            make.left.equalTo(contentStripView).offset(left);
            // With secondary text the title is held to half the width so the two don't overlap;
            // without it the title runs to the right margin.
            if (withSecondText)
                make.width.equalTo(half);
            else
                make.right.equalTo(contentStripView).offset(-left);
            make.height.equalTo(titleHeight());
            make.top.equalTo(contentStripView).offset(titleTop());
        });
    }
    // Fixed 9-point side margins here replace the common margin used in
    // configureLayoutConstraints. Without a strip the picture starts at the row's top.
    adImageView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this).offset(9);
        make.right.equalTo(*this).offset(-9);
        if (hasTitle)
            make.top.equalTo(contentStripView->bottomAnchor());
        else
            make.top.equalTo(*this);
        make.bottom.equalTo(lineView->topAnchor()).offset(-10.5);
    });
}

// The section is passed through to updateSubConfigureLayoutConstraints, which ignores it.
void RuradUdadiADCell::setContentWithAdInfo(const std::shared_ptr<ADNormalInfo>& ad, bool hidenLine, long section)
{
    updateMaskViewHiddenState();
    lineView->setHidden(hidenLine);
    // Stored before the layout update, which reads the fields again from adInfo.
    adInfo = ad;
    const AdFields fields = fieldsOf(ad);
    if (!fields.imageURL.empty())
        loadPicture(*adImageView, fields.imageURL, kRuradUdadiADCellPlaceholder);
    else
        showPlaceholder(*adImageView, kRuradUdadiADCellPlaceholder);
    titleLabel->setText(fields.text);
    // The secondary text is shown only when it is non-empty.
    if (!fields.kkrand.empty()) {
        subTitleLabel->setHidden(false);
        subTitleLabel->setText(fields.kkrand);
    } else {
        subTitleLabel->setHidden(true);
    }
    bindTag(*typeNameLabel, fields);
    // Last step, after the texts and visibility that it reads have been set.
    updateSubConfigureLayoutConstraints(section);
}
