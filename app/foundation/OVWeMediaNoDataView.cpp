/*
 * Builds the empty-list notice for a self-media page: a white view with the wemedia_none icon over
 * one grey, centred line of text. The constructor styles both subviews, adds them, then lays them
 * out once. The sizes come from the layout table and from the height the frame had at
 * construction, so later frame changes do not move them.
 */
#include "app/foundation/OVWeMediaNoDataView.h"

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ViewScreenSizes.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

OVWeMediaNoDataView::OVWeMediaNoDataView(const ui::Rect& frame)
    : ui::View(frame)
    , m_heightAtConstruction(frame.height())
{
    setBackgroundColor(ui::Color::white());

    m_iconImage = std::make_shared<ui::ImageView>(ui::Image::named("wemedia_none"));
    m_iconImage->setBackgroundColor(ui::Color::white());

    m_textLabel = std::make_shared<ui::Label>();
    m_textLabel->setBackgroundColor(ui::Color::clear());
    m_textLabel->setTextAlignment(ui::TextAlignment::Center);
    m_textLabel->setTextColor(ui::Color::white(153.0 / 255));
    m_textLabel->setText("还没有发布过任何视频哦");
    m_textLabel->setFont(GeneralUtils::getSystemFontWith(float(ViewScreenSizes::pick(18, 17, 16)), false));

    addSubview(m_iconImage);
    addSubview(m_textLabel);
    configureLayoutConstraints();
}

void OVWeMediaNoDataView::configureLayoutConstraints()
{
    const double w = OrvelLayoutSize::sizeForKey("Common_wemedia_nodata_width");
    const double h = OrvelLayoutSize::sizeForKey("Common_wemedia_nodata_hidth");
    const double t = OrvelLayoutSize::sizeForKey("Common_wemedia_title_top");
    const double s = OrvelLayoutSize::sizeForKey("Sub_header_height");
    // The font's point size stands for the label's height, one line of text.
    const double p = m_textLabel->font().pointSize();
    const double v = m_heightAtConstruction;
    // icon, gap and one text line as one group, centred in the part above the header
    const double top = (v - s) / 2 - (h + t + p) / 2;
    m_iconImage->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(top);
        make.centerX.equalTo(0.0);
        make.width.equalTo(w);
        make.height.equalTo(h);
    });
    m_textLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        // The label hangs t below the icon, so the group is h + t + p tall, the sum the top was
        // computed from.
        make.top.equalTo(m_iconImage->bottomAnchor()).offset(t);
        make.centerX.equalTo(0.0);
        make.height.equalTo(p);
    });
}
