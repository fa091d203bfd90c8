/*
 * Builds a grid cell from an icon view and a centred 14-point label, both added to the content
 * view once in the constructor. setPlatformInfo fills them from a ShareItem on each reuse, and
 * updateConstraints lays them out from the cell's current width.
 */
#include "app/share/ShareViewCell.h"

#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/Image.h"

ShareViewCell::ShareViewCell()
    : ShareViewCell(ui::Rect())
{
}

ShareViewCell::ShareViewCell(const ui::Rect& frame)
    : ui::CollectionViewCell(frame)
{
    iconImageView = std::make_shared<ui::ImageView>();
    iconImageView->setBackgroundColor(ui::Color::clear());
    contentView()->addSubview(iconImageView);
    titleLabel = std::make_shared<ui::Label>();
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    titleLabel->setFont(ui::Font::system(14));
    titleLabel->setTextColor(ShareStyle::rgb(35, 35, 35));
    titleLabel->setBackgroundColor(ui::Color::clear());
    contentView()->addSubview(titleLabel);
    // Queues the first layout pass so the constraints below exist before the cell is first shown.
    setNeedsUpdateConstraints();
}

std::shared_ptr<ShareViewCell> ShareViewCell::cellWithCollectionView(ui::CollectionView& collectionView,
                                                                     const ui::IndexPath& indexPath)
{
    // The cast yields null when the cell dequeued under this identifier is not a ShareViewCell, so
    // callers must check it.
    return std::dynamic_pointer_cast<ShareViewCell>(collectionView.dequeueReusableCell(identifier(), indexPath));
}

void ShareViewCell::setPlatformInfo(const ShareItem& item)
{
    platformInfo = item;
    titleLabel->setText(item.platformName);
    // An empty icon name sets no image, so a reused cell does not keep the previous item's
    // picture.
    iconImageView->setImage(item.platformIcon.empty() ? nullptr : ui::Image::named(item.platformIcon));
}

void ShareViewCell::updateConstraints()
{
    const double side = bounds().width();
    auto content = contentView();
    // The constraints are remade rather than added on each pass because the width can differ
    // between passes; a 60-point-wide cell gets a 60×60 icon.
    iconImageView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(*content);
        make.left.equalTo(*content);
        make.width.equalTo(side);
        make.height.equalTo(side);
    });
    titleLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(iconImageView->bottomAnchor()).offset(ShareStyle::metric("Share_leading"));
        make.left.equalTo(*content).offset(-20);
        make.right.equalTo(*content).offset(20);
        make.bottom.equalTo(*content);
    });
    ui::CollectionViewCell::updateConstraints();
}
