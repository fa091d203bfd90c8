/*
 * Builds a menu row out of a picture with an optional mask over it, a title, an arrow, and a top
 * and a bottom hairline. The constructor creates the views and pins them once. setCellObject fills
 * in the title and picks a packaged or a downloaded picture. setIsPart and setCellObject both ask
 * for a constraint pass, and updateConstraints then remakes the top hairline with a width that
 * depends on the part flag. Subclasses override updateConstraints and call this version first, so
 * whatever they remake afterwards wins.
 */
#include "app/mine/OVMineNormalCell.h"

#include "app/mine/MineStyle.h"
#include "app/mine/OVMineRowObject.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/Image.h"

using MineStyle::metric;

OVMineNormalCell::OVMineNormalCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    // Tapping must not highlight the row; the table's delegate still receives the selection.
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(ui::Color::white());

    iconImgView = std::make_shared<ui::ImageView>();
    // The mask carries a fixed packaged image and starts hidden; setCellObject shows it only over
    // pictures loaded from an address.
    maskImgView = std::make_shared<ui::ImageView>(ui::Image::named("mine_gamemask"));
    maskImgView->setHidden(true);
    titleLabel = std::make_shared<ui::Label>();
    titleLabel->setTextAlignment(ui::TextAlignment::Left);
    titleLabel->setTextColor(MineStyle::mainText());
    titleLabel->setFont(ui::Font::system(MineStyle::rowTextSize()));
    accessoryImgView = std::make_shared<ui::ImageView>(ui::Image::named("mine_accessory"));
    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(MineStyle::hairlineColor());
    btLineView = std::make_shared<ui::View>();
    btLineView->setBackgroundColor(MineStyle::hairlineColor());
    // Views added later stack above earlier ones, so the mask covers the icon and the two
    // hairlines sit on top of everything.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{iconImgView, maskImgView, titleLabel,
                                                                             accessoryImgView, lineView, btLineView})
        contentView()->addSubview(view);
    // Constraints are set only after every view is in the content view, because the title is
    // pinned to the arrow's left anchor and the mask to the icon.
    addSubViewsContraits();
}

void OVMineNormalCell::addSubViewsContraits()
{
    auto& content = *contentView();
    const double space = metric("Mine_normal_lt_space");
    const double icon = metric("Mine_normal_icon_height");
    // The icon is a fixed square inset by the same margin from the left and the top; the title and
    // the arrow centre on it vertically, not on the row.
    iconImgView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content).offset(space);
        make.top.equalTo(content).offset(space);
        make.width.equalTo(icon);
        make.height.equalTo(icon);
    });
    maskImgView->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(iconImgView); });
    titleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(iconImgView->rightAnchor()).offset(metric("Mine_normal_title_space"));
        make.centerY.equalTo(iconImgView);
        // This keeps a long title 8 points clear of the arrow instead of running under it.
        make.right.equalTo(accessoryImgView->leftAnchor()).offset(-8);
        make.height.equalTo(MineStyle::rowTextSize());
    });
    accessoryImgView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerY.equalTo(iconImgView);
        make.right.equalTo(content).offset(-space);
        make.width.equalTo(8);
        make.height.equalTo(14);
    });
    // This full-width top line is only the starting layout; updateConstraints replaces it on every
    // pass.
    lineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content);
        make.top.equalTo(content);
        make.width.equalTo(content);
        make.height.equalTo(MineStyle::hairline());
    });
    btLineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content);
        make.bottom.equalTo(content);
        make.right.equalTo(content);
        make.height.equalTo(MineStyle::hairline());
    });
}

void OVMineNormalCell::setCellObject(const std::shared_ptr<OVMineRowObject>& row)
{
    // Rebinding the same row object is skipped, so a picture that is already loading is not
    // restarted; the constraint request below still runs.
    if (row != m_cellObject) {
        m_cellObject = row;
        // A null row yields empty name and picture strings. The empty picture has no packaged
        // prefix, so it takes the loader branch and shows the placeholder with the mask.
        const std::string name = row ? row->rowName : std::string();
        const std::string picture = row ? row->rowImg : std::string();
        titleLabel->setText(name);
        // An rfind starting at position 0 is a prefix test: a name beginning with "mine_" is a
        // packaged picture, and anything else is passed to the loader as an address.
        if (picture.rfind("mine_", 0) == 0) {
            // Stops whatever load is pending for this view before the packaged image is set, so a
            // reused cell does not later receive another row's download.
            ui::ImageLoader::cancelLoad(*iconImgView);
            iconImgView->setImage(ui::Image::named(picture));
            maskImgView->setHidden(true);
        } else {
            // The placeholder stays in place until the picture from the address arrives.
            ui::ImageLoader::setImage(*iconImgView, picture, ui::Image::named("home_pgc_default"));
            maskImgView->setHidden(false);
        }
    }
    // Always requested, even for the same row, so that a change to the part flag made just before
    // this call is laid out.
    setNeedsUpdateConstraints();
}

void OVMineNormalCell::setIsPart(bool part)
{
    // Only updateConstraints reads this flag, so the width change waits for the requested pass.
    m_isPart = part;
    setNeedsUpdateConstraints();
}

void OVMineNormalCell::setIsShowBtLine(bool show)
{
    m_isShowBtLine = show;
    // Only visibility changes; the bottom line keeps its constraints either way.
    btLineView->setHidden(!show);
}

void OVMineNormalCell::updateConstraints()
{
    auto& content = *contentView();
    // For example, with a screen width of 375 and a left-space metric of 15, a part row gets a
    // 360-wide line pinned to the right edge, which leaves a 15-point indent on the left; a first
    // row gets the full 375.
    const double width = MineStyle::screenWidth() - (m_isPart ? metric("Mine_normal_left_space") : 0);
    lineView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(content);
        make.top.equalTo(content);
        make.width.equalTo(width);
        make.height.equalTo(MineStyle::hairline());
    });
    // The bottom line is remade exactly as first laid out, so the remake calls in subclasses have
    // a known starting point.
    btLineView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content);
        make.bottom.equalTo(content);
        make.right.equalTo(content);
        make.height.equalTo(MineStyle::hairline());
    });
    // The base class pass runs last, after both lines have their new constraints.
    ui::TableViewCell::updateConstraints();
}
