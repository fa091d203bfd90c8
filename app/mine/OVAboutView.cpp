/*
 * Builds the about screen's content: a logo, the version line, the holder line, a two-line notice
 * and a red button, all centred and stacked top to bottom. The constructor creates and styles each
 * subview, adds all of them, then calls updateNewConstraints. That method chains each view under
 * the one above it, with gaps and sizes read from the layout-metrics table. Because it uses
 * remakeConstraints, calling it again replaces the layout instead of adding to it.
 */
#include "app/mine/OVAboutView.h"

#include "app/foundation/AppBundle.h"
#include "app/mine/MineStyle.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/Image.h"

using MineStyle::metric;

namespace {

constexpr const char* kHolderLine = "澜屿视频 版权所有";
constexpr const char* kNotice = "Copyright © 2026 Lanyu Video.\nAll Rights Reserved.";

// Every grey label here is built the same way and differs only in size and line count; the notice
// gets 2 lines so both sides of its newline show.
std::shared_ptr<ui::Label> greyLabel(double size, int lines)
{
    auto label = std::make_shared<ui::Label>();
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(ui::Font::system(size));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(MineStyle::secondaryText());
    label->setNumberOfLines(lines);
    return label;
}

} // namespace

OVAboutView::OVAboutView(const ui::Rect& frame)
    : ui::View(frame)
{
    iConImageView = std::make_shared<ui::ImageView>(ui::Image::named("mine_abouot_orvellogo"));
    pCurrentVersion = greyLabel(14, 1);
    // The version label shows "V" followed by the bundle's short version string.
    pCurrentVersion->setText("V" + AppBundle::shortVersion());
    versionLabel = greyLabel(16, 1);
    versionLabel->setText(kHolderLine);
    copyrightLabel = greyLabel(14, 2);
    copyrightLabel->setText(kNotice);
    welcomeButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    welcomeButton->setTitle(std::string("欢迎页"), ui::ControlStateNormal);
    welcomeButton->setTitleColor(ui::Color::white(), ui::ControlStateNormal);
    welcomeButton->titleLabel()->setFont(ui::Font::boldSystem(18));
    welcomeButton->setBackgroundColor(MineStyle::accentRed());
    welcomeButton->setClipsToBounds(true);
    // The radius is half the height the button gets in updateNewConstraints, because both read
    // "Mine_adout_welHg", so the ends come out fully round.
    welcomeButton->setCornerRadius(metric("Mine_adout_welHg") / 2);
    // All five views must be subviews before updateNewConstraints runs, since their constraints
    // refer to this view and to each other's bottom anchors.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             iConImageView, pCurrentVersion, versionLabel, copyrightLabel, welcomeButton})
        addSubview(view);
    updateNewConstraints();
}

// Only the icon is pinned to this view's top; each later view hangs from the bottom of the one
// before, so a change to one gap moves everything below it.
void OVAboutView::updateNewConstraints()
{
    iConImageView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(*this);
        make.top.equalTo(*this).offset(metric("Mine_adout_icontop"));
        make.width.equalTo(metric("Mine_adout_iconwd"));
        make.height.equalTo(metric("Mine_adout_iconhg"));
    });
    pCurrentVersion->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(*this);
        make.top.equalTo(iConImageView->bottomAnchor()).offset(metric("Mine_adout_vertop"));
    });
    versionLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(*this);
        make.top.equalTo(pCurrentVersion->bottomAnchor()).offset(metric("Mine_adout_textVspace"));
    });
    copyrightLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(*this);
        make.top.equalTo(versionLabel->bottomAnchor()).offset(metric("Mine_adout_textVspace"));
    });
    welcomeButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(*this);
        make.top.equalTo(copyrightLabel->bottomAnchor()).offset(metric("Mine_adout_weltop"));
        // The button spans the screen less the margin on both sides; for example, a 375-point
        // screen with a 20-point margin gives 335.
        make.width.equalTo(MineStyle::screenWidth() - 2 * metric("Mine_adout_wellf"));
        make.height.equalTo(metric("Mine_adout_welHg"));
    });
}
