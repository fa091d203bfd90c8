/*
 * Shows one share item as a square icon with its name centred below it. The square's side is the
 * width of the frame given at construction. setItem stores the item and refreshes both the label
 * and the image.
 */
#include "app/share/ShareItemView.h"

#include "app/foundation/ImageWiRoundedRectImage.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/Image.h"

ShareItemView::ShareItemView(const ui::Rect& frame)
    : ui::View(frame)
{
    imgView = std::make_shared<ui::ImageView>();
    addSubview(imgView);
    shareLabel = std::make_shared<ui::Label>();
    shareLabel->setTextAlignment(ui::TextAlignment::Center);
    shareLabel->setFont(ui::Font::system(14));
    shareLabel->setTextColor(ShareStyle::rgb(35, 35, 35));
    shareLabel->setBackgroundColor(ui::Color::clear());
    addSubview(shareLabel);

    const double side = frame.width();
    imgView->makeConstraints([&](ui::ConstraintMaker& make) {
        // Left and right equal the item's, which is as wide as the square icon.
        make.left.equalTo(*this);
        make.top.equalTo(*this);
        make.width.equalTo(side);
        make.height.equalTo(side);
    });
    shareLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        // The label runs 20 points past each side of the icon so longer names fit, and it sits one
        // label gap below the icon.
        make.left.equalTo(*this).offset(-20);
        make.right.equalTo(*this).offset(20);
        make.top.equalTo(imgView->bottomAnchor()).offset(ShareStyle::metric("Share_leading"));
        make.height.equalTo(ShareStyle::metric("Share_height"));
    });
}

void ShareItemView::setItem(const ShareItem& newItem)
{
    item = newItem;
    shareLabel->setText(item.platformName);
    // An empty icon path clears the image instead of reading a file.
    imgView->setImage(item.platformIcon.empty() ? nullptr
                                                : ImageWiRoundedRectImage::readImageFromFile(item.platformIcon));
}
