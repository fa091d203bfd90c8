/*
 * Builds the table row for one account. The constructor makes the round avatar, the name and
 * follower labels, a subscribe button and a clear row button, and then pins them. setContentObject
 * fills every part from an account and can be called again on a reused row. A tap on either button
 * finds its row when the tap happens and goes to the weak delegate. The row button sends the
 * stored account; the subscribe button sends the row itself, whose button state tells the delegate
 * which way to go.
 */
#include "app/wemedia/OVSubWeMediaCell.h"

#include "app/model/OVHomeWeMediaInfo.h"
#include "app/wemedia/WeMediaParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/Image.h"

using namespace WeMediaParts;

namespace {
// The same placeholder is the avatar's first image and the loader's fallback, so a row with no
// picture, or whose load fails, looks like a new row.
constexpr const char* kAccountRowPlaceholder = "home_pgc_default";
}

OVSubWeMediaCell::OVSubWeMediaCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(ui::Color::white());

    iconImageView = std::make_shared<ui::ImageView>(ui::Image::named(kAccountRowPlaceholder));
    iconImageView->setClipsToBounds(true);
    iconImageView->setBorderWidth(0.5);
    iconImageView->setBorderColor(rgb(0xE6, 0xE6, 0xE6));
    titleLabel = oneLineLabel();
    titleLabel->setTextColor(rgb(0x26, 0x26, 0x26));
    subTitleLabel = oneLineLabel();
    subTitleLabel->setTextColor(rgb(0x99, 0x99, 0x99));
    subButton = subscribeButton();
    // The target keeps no pointer to the row. It finds the row from the sender at tap time and
    // does nothing when none is found; the row button's target below works the same way.
    subButton->addTarget(
        [](ui::Control& sender) {
            if (auto* cell = enclosing<OVSubWeMediaCell>(&sender))
                cell->subButtonAction();
        },
        ui::ControlEventTouchUpInside);
    cellButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    cellButton->setBackgroundColor(ui::Color::clear());
    cellButton->addTarget(
        [](ui::Control& sender) {
            if (auto* cell = enclosing<OVSubWeMediaCell>(&sender))
                cell->cellButtonAction();
        },
        ui::ControlEventTouchUpInside);

    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{iconImageView, titleLabel, subTitleLabel,
                                                                             subButton, cellButton})
        contentView()->addSubview(part);
    configureLayoutConstraints();
}

OVSubWeMediaCell::~OVSubWeMediaCell() = default;

void OVSubWeMediaCell::configureLayoutConstraints()
{
    titleLabel->setFont(font(bySize(18, 17, 16)));
    // The follower line is 10 points on large screens and 9 elsewhere.
    subTitleLabel->setFont(font(isLarge() ? 10 : 9));
    auto row = contentView();
    const double edge = key("Common_left_offset");
    const double side = key("Sub_icon_height");
    // A radius of half the side, together with the clipping set in the constructor, makes the
    // square avatar round.
    iconImageView->setCornerRadius(side / 2);
    iconImageView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*row).offset(edge);
        make.centerY.equalTo(*row);
        make.width.equalTo(side);
        make.height.equalTo(side);
    });
    subButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(*row).offset(-edge);
        make.centerY.equalTo(*row);
        make.width.equalTo(key("Sub_button_width"));
        make.height.equalTo(key("Sub_button_height"));
    });
    titleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(*row).offset(key("Sub_title_offset"));
        make.left.equalTo(iconImageView->rightAnchor()).offset(key("Sub_title_left_offset"));
        make.right.equalTo(subButton->leftAnchor()).offset(-edge);
        // Each label's box is exactly as tall as its font's point size.
        make.height.equalTo(titleLabel->font().pointSize());
    });
    // a small screen keeps the line 2 points closer to the name
    const bool small = bySize(0, 0, 1) > 0;
    subTitleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(titleLabel->bottomAnchor()).offset(small ? edge - 2 : edge);
        make.left.equalTo(titleLabel->leftAnchor());
        make.right.equalTo(titleLabel->rightAnchor());
        make.height.equalTo(subTitleLabel->font().pointSize());
    });
    // The row button stops at the subscribe button's left edge, so a tap hits one of the two,
    // never both.
    cellButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(*row);
        make.left.equalTo(*row);
        make.bottom.equalTo(*row);
        make.right.equalTo(subButton->leftAnchor());
    });
}

// Every part is rewritten, including hiding an empty name or follower line, so a reused row keeps
// nothing of its last account. A null object gives a blank row with the placeholder avatar and an
// unfollowed button.
void OVSubWeMediaCell::setContentObject(const std::shared_ptr<OVHomeWeMediaInfo>& object)
{
    m_object = object;
    const std::string name = object ? object->name() : std::string();
    titleLabel->setText(name);
    titleLabel->setHidden(name.empty());
    const std::string followNo = object ? object->followNo() : std::string();
    subTitleLabel->setHidden(followNo.empty());
    subTitleLabel->setText(followNo.empty() ? std::string() : followerLine(followNo));
    // Any nonzero followed value counts as followed.
    updateSubButtonStatus(object && object->followed() != 0);
    ui::ImageLoader::setImage(*iconImageView, object ? object->headPic() : std::string(),
                              ui::Image::named(kAccountRowPlaceholder));
}

void OVSubWeMediaCell::updateSubButtonStatus(bool followed)
{
    setSubscribeButton(*subButton, followed);
}

void OVSubWeMediaCell::cellButtonAction()
{
    // With the delegate released, the tap does nothing; the same holds for the subscribe tap
    // below.
    if (auto target = delegate.lock())
        target->showWeMediaDetialWithObject(m_object);
}

void OVSubWeMediaCell::subButtonAction()
{
    if (auto target = delegate.lock())
        target->userSubscribeWeMediaAction(*this);
}
