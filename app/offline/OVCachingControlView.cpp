#include "app/offline/OVCachingControlView.h"

#include <string>

#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ViewScreenSizes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"

namespace {

const ui::Color kControlHairline = ui::Color::rgba255(204, 204, 204);

std::shared_ptr<ui::Button> controlButton(const std::string& title)
{
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setTitle(title, ui::ControlStateNormal);
    button->setTitleColor(ui::Color::rgba255(38, 38, 38), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::system(ViewScreenSizes::pick(16, 14, 14)));
    return button;
}

std::shared_ptr<ui::View> controlHairline()
{
    auto line = std::make_shared<ui::View>();
    line->setBackgroundColor(kControlHairline);
    return line;
}

} // namespace

OVCachingControlView::OVCachingControlView()
{
    setBackgroundColor(ui::Color::rgba255(242, 242, 242));
    addSubview(startButton());
    addSubview(stopButton());
    addSubview(horlineView());
    addSubview(verlineView());
    const double height = OrvelLayoutSize::sizeForKey("Mine_scc_controlHeight");
    const double width = ViewScreenSizes::portraitWidth() / 2;
    const double line = ViewScreenSizes::pick(0.4, 0.5, 0.5);
    const ui::View& bar = *this;
    startButton()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(bar);
        make.bottom.equalTo(bar);
        make.width.equalTo(width);
        make.height.equalTo(height);
    });
    stopButton()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(bar);
        make.bottom.equalTo(bar);
        make.width.equalTo(width);
        make.height.equalTo(height);
    });
    horlineView()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(bar);
        make.right.equalTo(bar);
        make.bottom.equalTo(bar);
        make.height.equalTo(line);
    });
    verlineView()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(bar);
        make.top.equalTo(bar);
        make.width.equalTo(line);
        make.height.equalTo(height - line);
    });
}

OVCachingControlView::~OVCachingControlView() = default;

std::shared_ptr<ui::Button> OVCachingControlView::startButton()
{
    if (!m_startButton)
        m_startButton = controlButton("全部开始");
    return m_startButton;
}

std::shared_ptr<ui::Button> OVCachingControlView::stopButton()
{
    if (!m_stopButton)
        m_stopButton = controlButton("全部暂停");
    return m_stopButton;
}

std::shared_ptr<ui::View> OVCachingControlView::horlineView()
{
    if (!m_horlineView)
        m_horlineView = controlHairline();
    return m_horlineView;
}

std::shared_ptr<ui::View> OVCachingControlView::verlineView()
{
    if (!m_verlineView)
        m_verlineView = controlHairline();
    return m_verlineView;
}
