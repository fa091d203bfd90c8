/*
 * Builds and fills the header of one account's page: a blurred backdrop, a round avatar, a name, a
 * follower line, a two-line description, a subscribe button and the section view with its
 * newest/hottest switch. The constructor creates every subview, adds them back to front and lays
 * them out with constraints sized by named keys; it attaches no targets. setContentObject copies
 * one OVHomeWeMediaInfo into the labels, section view, button and both images, and can be called
 * again whenever that object changes. setRightButtonStatus reads the switch's selected state, so
 * it has to run after that state changes.
 */
#include "app/wemedia/OVWeMediaHeadView.h"

#include "app/foundation/ImageBoxBlur.h"
#include "app/foundation/TZLabel.h"
#include "app/model/OVHomeWeMediaInfo.h"
#include "app/wemedia/OVSubTableSectionView.h"
#include "app/wemedia/WeMediaParts.h"
#include "platform/net/Error.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/Image.h"

using namespace WeMediaParts;

namespace {
// Shown in both image views until a picture loads, and blurred in place of a backdrop that fails
// to load.
constexpr const char* kHeadPlaceholder = "home_wemedia_default";
}

OVWeMediaHeadView::OVWeMediaHeadView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());
    // Clipping keeps the aspect-filled backdrop inside the header.
    setClipsToBounds(true);
    auto placeholder = ui::Image::named(kHeadPlaceholder);

    bgImageView = std::make_shared<ui::ImageView>(placeholder);
    bgImageView->setBackgroundColor(ui::Color::white());
    bgImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    bgImageView->setClipsToBounds(true);
    bottomView = std::make_shared<ui::View>();
    bottomView->setBackgroundColor(ui::Color::white());
    iconImageView = std::make_shared<ui::ImageView>(placeholder);
    iconImageView->setBackgroundColor(rgb(0xE2, 0xE2, 0xE2));
    // Half the icon size as the corner radius makes the avatar round, so a side of 60 gives a
    // radius of 30; the same key sets its width and height in configureLayoutConstraints.
    iconImageView->setCornerRadius(key("Sub_detail_icon_size") / 2);
    iconImageView->setBorderWidth(0.5);
    iconImageView->setBorderColor(rgb(0xCC, 0xCC, 0xCC));
    iconImageView->setClipsToBounds(true);
    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(rgb(0xE2, 0xE2, 0xE2));

    titleLabel = oneLineLabel();
    titleLabel->setFont(font(bySize(18, 17, 16)));
    titleLabel->setTextColor(rgb(0x26, 0x26, 0x26));
    // 12 points on large devices and 11 otherwise, shared by the subtitle and the description.
    const ui::Font small = font(isLarge() ? 12 : 11);
    subTitleLabel = oneLineLabel();
    subTitleLabel->setFont(small);
    subTitleLabel->setTextColor(rgb(0x99, 0x99, 0x99));
    descLabel = std::make_shared<TZLabel>();
    descLabel->setFont(small);
    descLabel->setTextColor(rgb(0x99, 0x99, 0x99));
    descLabel->setBackgroundColor(ui::Color::clear());
    descLabel->setOpaque(false);
    descLabel->setTextAlignment(ui::TextAlignment::Left);
    // At most two lines, cut at the tail; the constraints set the label's height.
    descLabel->setNumberOfLines(2);
    descLabel->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    descLabel->setVerticalAlignment(0);

    // Created with an empty rect because its frame comes from constraints.
    sectionView = std::make_shared<OVSubTableSectionView>(ui::Rect(), 0);
    sectionView->setBackgroundColor(ui::Color::white());
    subButton = subscribeButton();

    // The order of adding sets the stacking: the backdrop is first and under everything, and the
    // subscribe button is last and on top.
    for (const auto& part :
         std::initializer_list<std::shared_ptr<ui::View>>{bgImageView, bottomView, iconImageView, lineView, titleLabel,
                                                          subTitleLabel, descLabel, sectionView, subButton})
        addSubview(part);
    // Runs after the loop because the constraints refer to these subviews and to this view.
    configureLayoutConstraints();
    // Colours the switch labels for the switch's starting state.
    setRightButtonStatus();
}

OVWeMediaHeadView::~OVWeMediaHeadView() = default;

// The backdrop fills the header, and a white band sits at a fixed offset from the top. The avatar
// sits at the left margin, with the title between it and the subscribe button, titleGap from each.
// The subtitle sits under the title and the description spans the width down to the band's bottom.
// The line goes under the band, and the section view under the line.
void OVWeMediaHeadView::configureLayoutConstraints()
{
    const double edge = key("Common_left_offset");
    const double titleGap = key("Sub_detail_title_left");
    bgImageView->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(*this); });
    bottomView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(*this).offset(key("Sub_detail_bottomView_top"));
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        make.height.equalTo(key("Sub_detail_bottomView_height"));
    });
    const double side = key("Sub_detail_icon_size");
    iconImageView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(*this).offset(key("Sub_detail_icon_topOffset"));
        make.left.equalTo(*this).offset(edge);
        make.width.equalTo(side);
        make.height.equalTo(side);
    });
    lineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        make.top.equalTo(bottomView->bottomAnchor());
        make.height.equalTo(key("Sub_detail_line_height"));
    });
    subButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(*this).offset(-edge);
        make.top.equalTo(bottomView->topAnchor()).offset(key("Sub_detail_sub_top"));
        make.width.equalTo(key("Sub_button_width"));
        make.height.equalTo(key("Sub_button_height"));
    });
    titleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(iconImageView->rightAnchor()).offset(titleGap);
        make.right.equalTo(subButton->leftAnchor()).offset(-titleGap);
        make.top.equalTo(bottomView->topAnchor()).offset(key("Sub_detail_title_top"));
        // Each one-line label is as tall as its font's point size, so a 17-point title gets a
        // 17-point box.
        make.height.equalTo(titleLabel->font().pointSize());
    });
    subTitleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(titleLabel->leftAnchor());
        make.right.equalTo(titleLabel->rightAnchor());
        make.top.equalTo(titleLabel->bottomAnchor()).offset(key("Sub_detail_subtitle_top"));
        make.height.equalTo(subTitleLabel->font().pointSize());
    });
    descLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this).offset(edge);
        make.right.equalTo(*this).offset(-edge);
        make.top.equalTo(subTitleLabel->bottomAnchor()).offset(key("Sub_detail_destitle_top"));
        // The bottom is tied to the band, so the description gets whatever height is left below
        // the subtitle.
        make.bottom.equalTo(bottomView->bottomAnchor());
    });
    sectionView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        make.top.equalTo(lineView->bottomAnchor());
        make.height.equalTo(key("Sub_header_height"));
    });
}

void OVWeMediaHeadView::setContentObject(const std::shared_ptr<OVHomeWeMediaInfo>& info)
{
    // The object is stored even when null, so info() then returns null while the subviews keep the
    // previous content.
    m_info = info;
    if (!info)
        return;
    titleLabel->setText(info->name());
    const std::string followNo = info->followNo();
    // Without followers the subtitle is hidden, but it still gets fixed text.
    if (hasFollowers(followNo)) {
        subTitleLabel->setHidden(false);
        subTitleLabel->setText(followerLine(followNo));
    } else {
        subTitleLabel->setHidden(true);
        subTitleLabel->setText("0订阅");
    }
    sectionView->setContentWithObject(info);
    // Any nonzero followed() counts as subscribed.
    setSubButtonStatus(info->followed() != 0);
    // An empty description is replaced by fixed text.
    descLabel->setText(info->desc().empty() ? std::string("还没有简介") : info->desc());

    // The backdrop is the picture blurred, or the placeholder blurred when it cannot come;
    // while it loads the placeholder shows as it is.
    auto placeholder = ui::Image::named(kHeadPlaceholder);
    // The completion holds a strong pointer to this view, so the view lives at least as long as
    // that closure.
    auto self = std::static_pointer_cast<OVWeMediaHeadView>(shared_from_this());
    ui::ImageLoader::setImage(
        *bgImageView, info->headPic(), placeholder,
        [self, placeholder](std::shared_ptr<ui::Image> image, const std::optional<net::Error>& error, bool) {
            // On an error or a null image the placeholder is blurred, so the backdrop is always
            // blurred once loading ends.
            auto shown = !error && image ? image : placeholder;
            self->bgImageView->setImage(ImageBoxBlur::imgWithBlur(shown));
        });
    // The avatar uses the same picture, not blurred and with no completion.
    ui::ImageLoader::setImage(*iconImageView, info->headPic(), placeholder);
}

void OVWeMediaHeadView::setSubButtonStatus(bool subscribed)
{
    // How the button looks for each state is left to setSubscribeButton.
    setSubscribeButton(*subButton, subscribed);
}

void OVWeMediaHeadView::setRightButtonStatus()
{
    const ui::Color red = rgb(0xF5, 0x43, 0x43);
    // A selected rightButton means the newest list is chosen: then the newest label is red and the
    // hot one black, and the other way round when it is not selected.
    const bool newest = sectionView->rightButton->isSelected();
    sectionView->newestLabel->setTextColor(newest ? red : ui::Color::black());
    sectionView->hotLabel->setTextColor(newest ? ui::Color::black() : red);
}
