/*
 * Builds three no-result views: the picture-over-text view, a table row that centres it, and a
 * grid head. The grid head stacks it on a white backdrop above a grey gap and a section head. The
 * row and the head size the no-result view from keyed width and height; inside it, the picture
 * hugs the top and the text the bottom. The head's three parts are made lazily by their getters,
 * and the constructor calls each getter, so all three exist once it returns.
 */
#include "app/search/OVResultNoView.h"

#include "app/foundation/GeneralUtils.h"
#include "app/search/OVSectionHeadView.h"
#include "app/search/SearchLook.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/Image.h"

using namespace SearchLook;

namespace {
// Fixed width of the text line, centred under the picture.
constexpr double kTextWidth = 150;
}

OVResultNoView::OVResultNoView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());
    noRearchImgView = std::make_shared<ui::ImageView>(ui::Image::named("search_result_no"));
    addSubview(noRearchImgView);
    noResultLabel = std::make_shared<ui::Label>();
    noResultLabel->setText("没有搜索结果");
    // 14-point type on the larger screen class, 12 otherwise.
    noResultLabel->setFont(GeneralUtils::getSystemFontWith(isPlus() ? 14 : 12, false));
    noResultLabel->setTextColor(rgb(153, 153, 153));
    noResultLabel->setTextAlignment(ui::TextAlignment::Center);
    noResultLabel->setBackgroundColor(ui::Color::clear());
    addSubview(noResultLabel);

    const double side = key("search_noresult_imgWdHg");
    noRearchImgView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(*this);
        make.centerX.equalTo(*this);
        make.width.equalTo(side);
        make.height.equalTo(side);
    });
    noResultLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(*this);
        make.bottom.equalTo(*this);
        make.width.equalTo(kTextWidth);
        // The label is exactly as tall as its font's point size, 14 or 12.
        make.height.equalTo(noResultLabel->font().pointSize());
    });
}

OVResultNoView::~OVResultNoView() = default;

OVSearchNoResultCell::OVSearchNoResultCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    // The row is not highlighted when tapped.
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(ui::Color::white());
    noView = std::make_shared<OVResultNoView>();
    contentView()->addSubview(noView);
    noView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.center.equalTo(*contentView());
        make.width.equalTo(key("search_noresult_width"));
        make.height.equalTo(key("search_noresult_hegiht"));
    });
}

OVSearchNoResultCell::~OVSearchNoResultCell() = default;

OVSearchNoResultHeadView::OVSearchNoResultHeadView(const ui::Rect& frame)
    : ui::CollectionReusableView(frame)
{
    setBackgroundColor(rgb(238, 238, 238));
    // Added in this order, so the no-result view lies above the head, and both lie above the
    // backdrop.
    addSubview(bgView());
    addSubview(headView());
    addSubview(noView());

    const double hh = key("search_search_headHeight");
    const double gap = key("search_result_footHeight");
    bgView()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(*this);
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        // The backdrop stops hh + gap above the bottom, and the head fills the last hh, leaving a
        // grey strip gap high between them. With hh 40 and gap 10, the backdrop ends 50 above the
        // foot.
        make.bottom.equalTo(*this).offset(-(hh + gap));
    });
    noView()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(*this);
        // Placed a keyed offset from the top, not centred as it is in the row.
        make.top.equalTo(*this).offset(key("search_noresult_top"));
        make.width.equalTo(key("search_noresult_width"));
        make.height.equalTo(key("search_noresult_hegiht"));
    });
    headView()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        make.bottom.equalTo(*this);
        make.height.equalTo(hh);
    });
}

OVSearchNoResultHeadView::~OVSearchNoResultHeadView() = default;

std::shared_ptr<ui::View> OVSearchNoResultHeadView::bgView()
{
    if (!m_bgView) {
        m_bgView = std::make_shared<ui::View>();
        m_bgView->setBackgroundColor(ui::Color::white());
    }
    return m_bgView;
}

std::shared_ptr<OVSectionHeadView> OVSearchNoResultHeadView::headView()
{
    if (!m_headView)
        m_headView = std::make_shared<OVSectionHeadView>();
    return m_headView;
}

std::shared_ptr<OVResultNoView> OVSearchNoResultHeadView::noView()
{
    if (!m_noView)
        m_noView = std::make_shared<OVResultNoView>();
    return m_noView;
}
