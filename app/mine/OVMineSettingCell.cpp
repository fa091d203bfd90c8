/*
 * Implements the settings row on top of the normal menu row by adding a switch and a right-hand
 * detail label, and also implements the log-out footer. setSettingObject sets the title and shows
 * the switch only for the two switch kinds. setCacheString fills or hides the detail text.
 * updateConstraints lets the base class lay out first, then hides the picture, mask and arrow and
 * remakes the title, switch, detail and hairlines at the settings margin. The footer pins a button
 * over its whole area between two hairlines when it is built.
 */
#include "app/mine/OVMineSettingCell.h"

#include "app/mine/MineStyle.h"
#include "app/mine/OVMineRowObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"

using MineStyle::metric;

OVMineSettingCell::OVMineSettingCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : OVMineNormalCell(style, reuseIdentifier)
{
    // The switch starts hidden; setSettingObject reveals it only for the push and lights-off
    // kinds.
    settingSwitch = std::make_shared<ui::Switch>(ui::Rect());
    settingSwitch->setOnTintColor(MineStyle::accentRed());
    settingSwitch->setHidden(true);
    contentView()->addSubview(settingSwitch);
    subTitle = std::make_shared<ui::Label>();
    subTitle->setBackgroundColor(ui::Color::clear());
    subTitle->setTextAlignment(ui::TextAlignment::Right);
    subTitle->setFont(ui::Font::system(14));
    subTitle->setTextColor(MineStyle::secondaryText());
    subTitle->setHidden(true);
    contentView()->addSubview(subTitle);
}

void OVMineSettingCell::setSettingObject(const std::shared_ptr<OVMineRowObject>& row)
{
    // The held object changes only when it differs, but the title and the switch are set again on
    // every call.
    if (row != m_settingObject)
        m_settingObject = row;
    titleLabel->setText(row ? row->rowName : std::string());
    const unsigned long kind = row ? row->actionType : 0;
    // For example, actionType 11 or 14 shows the switch; any other value, including the 0 used for
    // a null row, hides it.
    settingSwitch->setHidden(kind != kPushKind && kind != kLightsOffKind);
    setNeedsUpdateConstraints();
}

void OVMineSettingCell::setCacheString(const std::optional<std::string>& text)
{
    m_cacheString = text;
    // An absent value gives empty text and hides the label; any present value, even an empty one,
    // shows it.
    subTitle->setText(text.value_or(""));
    subTitle->setHidden(!text);
}

void OVMineSettingCell::updateConstraints()
{
    // The base pass runs first, so every constraint remade below overrides it. Hiding the picture
    // views here also undoes the mask that setCellObject shows for pictures from an address.
    OVMineNormalCell::updateConstraints();
    iconImgView->setHidden(true);
    maskImgView->setHidden(true);
    accessoryImgView->setHidden(true);
    auto& content = *contentView();
    const double m = metric("Mine_setting_cell_lrspace");
    // Remaking the title drops the base constraints that tied it to the icon and the arrow; it now
    // starts at the settings margin and is centred on the row.
    titleLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content).offset(m);
        make.centerY.equalTo(content);
        make.height.equalTo(18);
    });
    // A hidden switch is left with whatever constraints it already has.
    if (!settingSwitch->isHidden()) {
        settingSwitch->remakeConstraints([&](ui::ConstraintMaker& make) {
            make.right.equalTo(content).offset(-m);
            make.centerY.equalTo(content);
        });
    }
    // The detail label is a fixed 100-point box at the right margin, right-aligned, so short sizes
    // hug the edge.
    subTitle->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(content).offset(-m);
        make.centerY.equalTo(content);
        make.width.equalTo(100);
        make.height.equalTo(14);
    });
    const double hairline = MineStyle::hairline();
    lineView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(content);
        make.right.equalTo(content);
        // Here the indent for part rows is the settings margin rather than the normal row's left
        // space.
        make.width.equalTo(MineStyle::screenWidth() - (isPart() ? m : 0));
        make.height.equalTo(hairline);
    });
    btLineView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content);
        make.right.equalTo(content);
        make.bottom.equalTo(content);
        make.height.equalTo(hairline);
    });
}

// Builds the log-out footer: a red title button between two hairlines.
OVMineExitView::OVMineExitView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());
    exitButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    exitButton->setTitle(std::string("退出登录"), ui::ControlStateNormal);
    exitButton->setTitleColor(MineStyle::accentRed(), ui::ControlStateNormal);
    exitButton->titleLabel()->setFont(ui::Font::system(MineStyle::rowTextSize()));
    addSubview(exitButton);
    // The button fills the whole footer, so a tap anywhere in it counts.
    exitButton->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(*this); });
    const double w = MineStyle::screenWidth();
    const double hairline = MineStyle::hairline();
    upLineView = std::make_shared<ui::View>();
    downLineView = std::make_shared<ui::View>();
    // The lines are added after the button, so they draw above it.
    for (const auto& line : {upLineView, downLineView}) {
        line->setBackgroundColor(MineStyle::hairlineColor());
        addSubview(line);
    }
    // Both lines use the screen width rather than the view's right edge, so they span the screen
    // whatever this view's width is.
    upLineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.top.equalTo(*this);
        make.width.equalTo(w);
        make.height.equalTo(hairline);
    });
    downLineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.bottom.equalTo(*this);
        make.width.equalTo(w);
        make.height.equalTo(hairline);
    });
}
