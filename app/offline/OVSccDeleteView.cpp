/*
 * Turns the shared two-button bar into the edit-mode delete bar, with a light background, a font
 * size chosen by screen, the bar height key and the hairline on top. setDeleteCount then relabels
 * and recolours only the right button.
 */
#include "app/offline/OVSccDeleteView.h"

#include <string>

#include "app/foundation/ViewScreenSizes.h"
#include "platform/ui/Button.h"

namespace {

const ui::Color kDeleteText = ui::Color::rgba255(38, 38, 38);
const ui::Color kDeleteAccent = ui::Color::rgba255(245, 67, 67);

OVTwoButtonBarView::Style deleteBarStyle()
{
    return {ui::Color::rgba255(249, 249, 249), ViewScreenSizes::pick(18, 17, 16), "Mine_login_tfHg", true};
}

} // namespace

OVSccDeleteView::OVSccDeleteView()
    : OVTwoButtonBarView(deleteBarStyle(), "清空", "删除")
{
}

OVSccDeleteView::~OVSccDeleteView() = default;

void OVSccDeleteView::setDeleteCount(int64_t count)
{
    m_deleteCount = count;
    auto button = deleteButton();
    // Zero and negative counts both go back to the plain grey label; a count of 3 shows "删除(3)" in
    // the accent colour.
    if (count <= 0) {
        button->setTitle(std::string("删除"), ui::ControlStateNormal);
        button->setTitleColor(kDeleteText, ui::ControlStateNormal);
    } else {
        button->setTitle("删除(" + std::to_string(count) + ")", ui::ControlStateNormal);
        button->setTitleColor(kDeleteAccent, ui::ControlStateNormal);
    }
}
