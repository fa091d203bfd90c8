/*
 * Lays out two equal buttons side by side at the bottom of the bar. A long hairline runs along one
 * edge, and a short vertical one stands at the centre on the opposite edge. The Style sets the
 * background, the title font size, the height key and which edge gets the long line. Subclasses
 * reach the buttons through leftButton and rightButton, and the owner attaches actions through
 * onTaps.
 */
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
    // The button height comes from the style's layout key, so the bar's owner must give it that
    // height for the buttons to fill it.
    const double height = OrvelLayoutSize::sizeForKey(style.heightKey);
    const double width = ViewScreenSizes::portraitWidth() / 2;
    // The hairline thickness is picked per screen by ViewScreenSizes::pick, the same helper that
    // sizes the font.
    const double line = ViewScreenSizes::pick(0.4, 0.5, 0.5);
    const bool onTop = style.hairlineOnTop;
    const ui::View& bar = *this;
    m_leftButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(bar);
        make.bottom.equalTo(bar);
        // Each button takes half of the portrait screen width, not half of the bar's own width.
        make.width.equalTo(width);
        make.height.equalTo(height);
    });
    m_rightButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(bar);
        make.bottom.equalTo(bar);
        make.width.equalTo(width);
        make.height.equalTo(height);
    });
    // the long line along one edge, the short one standing on the other
    const auto toEdge = [&](ui::ConstraintMaker& make, bool top) { (top ? make.top : make.bottom).equalTo(bar); };
    m_horlineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(bar);
        make.right.equalTo(bar);
        toEdge(make, onTop);
        make.height.equalTo(line);
    });
    m_verlineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(bar);
        toEdge(make, !onTop);
        make.width.equalTo(line);
        // The short line is shorter by one hairline so that, together with the long line on the
        // other edge, it spans the button height exactly: a height of 49 with 0.5 lines gives
        // 48.5.
        make.height.equalTo(height - line);
    });
}

OVTwoButtonBarView::~OVTwoButtonBarView() = default;

void OVTwoButtonBarView::onTaps(std::function<void()> left, std::function<void()> right)
{
    // Each handler is copied into its own target and runs on touch-up inside the matching button.
    m_leftButton->addTarget([left](ui::Control&) { left(); }, ui::ControlEventTouchUpInside);
    m_rightButton->addTarget([right](ui::Control&) { right(); }, ui::ControlEventTouchUpInside);
}
