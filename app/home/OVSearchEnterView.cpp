/*
 * Builds the search entry control: a grey bar with a white rounded field inset by one layout key,
 * a 14-point magnifier placed from the bar's left edge, and a grey title after it. Each subview is
 * made on first access with user interaction off, so every touch lands on the control itself.
 * Layout is redone in updateConstraints, which the constructor asks for after adding the views.
 */
#include "app/home/OVSearchEnterView.h"

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ScreenMode.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/Image.h"

namespace {

constexpr double kIconSide = 14;

// Reads a layout size by key name from OrvelLayoutSize.
double key(const char* name)
{
    return OrvelLayoutSize::sizeForKey(name);
}

} // namespace

OVSearchEnterView::OVSearchEnterView(const ui::Rect& frame)
    : ui::Control(frame)
{
    setBackgroundColor(ui::Color::rgba255(238, 238, 238));
    addSubview(backGroundView());
    addSubview(searchIconImgView());
    addSubview(titleLabel());
    setNeedsUpdateConstraints();
}

OVSearchEnterView::~OVSearchEnterView() = default;

std::shared_ptr<ui::View> OVSearchEnterView::backGroundView()
{
    if (!m_backGroundView) {
        m_backGroundView = std::make_shared<ui::View>();
        m_backGroundView->setBackgroundColor(ui::Color::white());
        m_backGroundView->setCornerRadius(5);
        m_backGroundView->setClipsToBounds(true);
        m_backGroundView->setUserInteractionEnabled(false);
    }
    return m_backGroundView;
}

std::shared_ptr<ui::ImageView> OVSearchEnterView::searchIconImgView()
{
    if (!m_searchIconImgView) {
        m_searchIconImgView = std::make_shared<ui::ImageView>(ui::Image::named("search_icon"));
        m_searchIconImgView->setBackgroundColor(ui::Color::clear());
        m_searchIconImgView->setUserInteractionEnabled(false);
    }
    return m_searchIconImgView;
}

std::shared_ptr<ui::Label> OVSearchEnterView::titleLabel()
{
    if (!m_titleLabel) {
        m_titleLabel = std::make_shared<ui::Label>();
        m_titleLabel->setText("搜索");
        m_titleLabel->setTextColor(ui::Color::rgba255(153, 153, 153));
        m_titleLabel->setBackgroundColor(ui::Color::clear());
        m_titleLabel->setTextAlignment(ui::TextAlignment::Left);
        // Three-times screens get a 14-point title; all others get 13.
        const bool large = ScreenMode::isThreeTimes(base::DeviceProfile::current());
        m_titleLabel->setFont(GeneralUtils::getSystemFontWith(large ? 14 : 13, false));
        m_titleLabel->setUserInteractionEnabled(false);
    }
    return m_titleLabel;
}

void OVSearchEnterView::setIsNaviEnter(bool isNaviEnter)
{
    m_isNaviEnter = isNaviEnter;
    // Only the field's colour changes: 5% alpha near-black in a navigation bar, white elsewhere.
    backGroundView()->setBackgroundColor(isNaviEnter ? ui::Color::rgba255(3, 3, 3, 0.05) : ui::Color::white());
}

void OVSearchEnterView::updateConstraints()
{
    ui::Control::updateConstraints();
    // One key insets all four sides; for example, 8 leaves the field 8 points in from each edge of
    // the bar.
    const double inset = key("Home_SearchBG_top_Offset");
    backGroundView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this).offset(inset);
        make.top.equalTo(*this).offset(inset);
        make.right.equalTo(*this).offset(-inset);
        make.bottom.equalTo(*this).offset(-inset);
    });
    // the icon is placed from the bar's edge, the field's inset included in the key
    searchIconImgView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        // The icon's offset is measured from the control's edge, not from the field, so changing
        // the field inset does not move the icon.
        make.left.equalTo(*this).offset(key("Home_Search_left_Offset"));
        make.centerY.equalTo(*this);
        make.width.equalTo(kIconSide);
        make.height.equalTo(kIconSide);
    });
    titleLabel()->remakeConstraints([&](ui::ConstraintMaker& make) {
        // The title runs from the icon's right edge plus the padding key to the field's right
        // edge, and takes the field's full height.
        make.left.equalTo(searchIconImgView()->rightAnchor()).offset(key("Home_Search_padding_Offset"));
        make.right.equalTo(*backGroundView());
        make.top.equalTo(*backGroundView());
        make.bottom.equalTo(*backGroundView());
    });
}
