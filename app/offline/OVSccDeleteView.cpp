#include "app/offline/OVSccDeleteView.h"

#include <string>

#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ViewScreenSizes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"

namespace {

const ui::Color kDeleteText = ui::Color::rgba255(38, 38, 38);
const ui::Color kDeleteAccent = ui::Color::rgba255(245, 67, 67);
const ui::Color kDeleteHairline = ui::Color::rgba255(204, 204, 204);

std::shared_ptr<ui::Button> deleteBarButton(const std::string& title)
{
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setTitle(title, ui::ControlStateNormal);
    button->setTitleColor(kDeleteText, ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::system(ViewScreenSizes::pick(18, 17, 16)));
    return button;
}

} // namespace

OVSccDeleteView::OVSccDeleteView()
{
    setBackgroundColor(ui::Color::rgba255(249, 249, 249));
    addSubview(clearButton());
    addSubview(deleteButton());
    addSubview(horlineView());
    addSubview(verlineView());
    const double height = OrvelLayoutSize::sizeForKey("Mine_login_tfHg");
    const double width = ViewScreenSizes::portraitWidth() / 2;
    const double line = ViewScreenSizes::pick(0.4, 0.5, 0.5);
    const ui::View& bar = *this;
    clearButton()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(bar);
        make.bottom.equalTo(bar);
        make.width.equalTo(width);
        make.height.equalTo(height);
    });
    deleteButton()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(bar);
        make.bottom.equalTo(bar);
        make.width.equalTo(width);
        make.height.equalTo(height);
    });
    horlineView()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(bar);
        make.right.equalTo(bar);
        make.top.equalTo(bar);
        make.height.equalTo(line);
    });
    verlineView()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(bar);
        make.bottom.equalTo(bar);
        make.width.equalTo(line);
        make.height.equalTo(height - line);
    });
    bringSubviewToFront(verlineView());
}

OVSccDeleteView::~OVSccDeleteView() = default;

std::shared_ptr<ui::Button> OVSccDeleteView::deleteButton()
{
    if (!m_deleteButton)
        m_deleteButton = deleteBarButton("删除");
    return m_deleteButton;
}

std::shared_ptr<ui::Button> OVSccDeleteView::clearButton()
{
    if (!m_clearButton)
        m_clearButton = deleteBarButton("清空");
    return m_clearButton;
}

std::shared_ptr<ui::View> OVSccDeleteView::horlineView()
{
    if (!m_horlineView) {
        m_horlineView = std::make_shared<ui::View>();
        m_horlineView->setBackgroundColor(kDeleteHairline);
    }
    return m_horlineView;
}

std::shared_ptr<ui::View> OVSccDeleteView::verlineView()
{
    if (!m_verlineView) {
        m_verlineView = std::make_shared<ui::View>();
        m_verlineView->setBackgroundColor(kDeleteHairline);
    }
    return m_verlineView;
}

void OVSccDeleteView::setDeleteCount(int64_t count)
{
    m_deleteCount = count;
    auto button = deleteButton();
    if (count <= 0) {
        button->setTitle(std::string("删除"), ui::ControlStateNormal);
        button->setTitleColor(kDeleteText, ui::ControlStateNormal);
    } else {
        button->setTitle("删除(" + std::to_string(count) + ")", ui::ControlStateNormal);
        button->setTitleColor(kDeleteAccent, ui::ControlStateNormal);
    }
}
