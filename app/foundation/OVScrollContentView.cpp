/*
 * Builds one strip item with fixed frames rather than constraints. A round, bordered image is
 * placed and sized from layout keys, and a centred one-line caption below it spans the item's
 * width. setContent sets the caption and loads the image from the URL, showing a default image
 * meanwhile.
 */
#include "app/foundation/OVScrollContentView.h"

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ViewScreenSizes.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

OVScrollContentView::OVScrollContentView(const ui::Rect& frame)
    : ui::View(frame)
{
    const double side = OrvelLayoutSize::sizeForKey("WeMeida_image_height");
    // This bundled image shows until setContent is called.
    m_imageView = std::make_shared<ui::ImageView>(ui::Image::named("1"));
    m_imageView->setFrame(ui::Rect(OrvelLayoutSize::sizeForKey("WeMeida_image_x"),
                                   OrvelLayoutSize::sizeForKey("WeMeida_image_y"), side, side));
    // A corner radius of half the side turns the square into a circle, and clipping keeps the
    // picture inside it.
    m_imageView->setCornerRadius(side / 2);
    m_imageView->setClipsToBounds(true);
    m_imageView->setBorderWidth(0.5);
    m_imageView->setBorderColor(ui::Color::white(230.0 / 255));
    addSubview(m_imageView);

    const double fontSize = ViewScreenSizes::pick(12, 11, 11);
    m_label = std::make_shared<ui::Label>(ui::Rect(
        0, m_imageView->frame().maxY() + OrvelLayoutSize::sizeForKey("WeMeida_title_y"), frame.width(), fontSize));
    m_label->setTextColor(ui::Color::white(38.0 / 255));
    m_label->setFont(GeneralUtils::getSystemFontWith(float(fontSize), false));
    m_label->setTextAlignment(ui::TextAlignment::Center);
    m_label->setNumberOfLines(1);
    addSubview(m_label);
}

void OVScrollContentView::setContent(const std::string& imageUrl, const std::string& text)
{
    m_label->setText(text);
    ui::ImageLoader::setImage(*m_imageView, imageUrl, ui::Image::named("home_wemedia_default"));
}
