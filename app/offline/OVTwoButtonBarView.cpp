#include "app/offline/OVTwoButtonBarView.h"

#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ViewScreenSizes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"

namespace {

std::shared_ptr<ui::Button> barButton(const std::string& title, double fontSize)
{
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setTitle(title, ui::ControlStateNormal);
    button->setTitleColor(ui::Color::rgba255(38, 38, 38), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::system(fontSize));
    return button;
}

std::shared_ptr<ui::View> barHairline()
{
    auto line = std::make_shared<ui::View>();
    line->setBackgroundColor(ui::Color::rgba255(204, 204, 204));
    return line;
}

} // namespace

OVTwoButtonBarView::OVTwoButtonBarView(const Style& style, const std::string& leftTitle, const std::string& rightTitle)
    : m_leftButton(barButton(leftTitle, style.fontSize))
    , m_rightButton(barButton(rightTitle, style.fontSize))
    , m_horlineView(barHairline())
    , m_verlineView(barHairline())
{
    setBackgroundColor(style.background);
    addSubview(m_leftButton);
    addSubview(m_rightButton);
    addSubview(m_horlineView);
    // the short line stays over the buttons
    addSubview(m_verlineView);
    const double height = OrvelLayoutSize::sizeForKey(style.heightKey);
    const double width = ViewScreenSizes::portraitWidth() / 2;
    const double line = ViewScreenSizes::pick(0.4, 0.5, 0.5);
    const bool onTop = style.hairlineOnTop;
    const ui::View& bar = *this;
    m_leftButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(bar);
        make.bottom.equalTo(bar);
        make.width.equalTo(width);
        make.height.equalTo(height);
    });
    m_rightButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(bar);
        make.bottom.equalTo(bar);
        make.width.equalTo(width);
        make.height.equalTo(height);
    });
    m_horlineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(bar);
        make.right.equalTo(bar);
        if (onTop)
            make.top.equalTo(bar);
        else
            make.bottom.equalTo(bar);
        make.height.equalTo(line);
    });
    m_verlineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(bar);
        if (onTop)
            make.bottom.equalTo(bar);
        else
            make.top.equalTo(bar);
        make.width.equalTo(line);
        make.height.equalTo(height - line);
    });
}

OVTwoButtonBarView::~OVTwoButtonBarView() = default;
