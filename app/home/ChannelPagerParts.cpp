/*
 * Sets up the page container the channel pagers share: styleMenu configures the title menu and its
 * bar, installEditorEnd puts a clear 34-point spacer as the menu's right item with a 62-point mask
 * view holding the editor button over the right edge, and menuItem hands out title buttons,
 * reusing one the container keeps under the identifier.
 */
#include "app/home/ChannelPagerParts.h"

#include "app/foundation/GeneralUtils.h"
#include "app/home/OVChNavMaskView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageContainer.h"

namespace ChannelPagerParts {

void styleMenu(ui::PageContainer& box)
{
    auto menu = box.titleMenu();
    menu->setSelectedItemScale(1);
    box.setMenuHeight(44);
    box.setMenuBelowStatusBar(true);
    // Header and menu take the same colour so they read as one bar.
    const ui::Color bar = ui::Color::rgba255(249, 249, 249);
    box.setHeaderBackgroundColor(bar);
    box.setMenuBackgroundColor(bar);
    menu->setLayoutStyle(ui::TitleMenuLayoutStyle::ByTitle);
    menu->setSliderHidden(true);
    menu->setMenuInsets(ui::EdgeInsets{0, 0, 0, 15});
}

std::shared_ptr<OVChNavMaskView> installEditorEnd(ui::PageContainer& box, double shorterSide,
                                                  std::function<void()> edit)
{
    auto gap = std::make_shared<ui::View>(ui::Rect(0, 0, 34, 44));
    gap->setBackgroundColor(ui::Color::clear());
    box.setRightMenuItem(gap);
    // Placed from the shorter side: 375 puts it at x 313, flush with the right edge.
    auto end = std::make_shared<OVChNavMaskView>(ui::Rect(shorterSide - 62, 0, 62, 44));
    // The lambda holds its own copy of edit and ignores the control passed to it.
    end->enterIconBut()->addTarget([edit](ui::Control&) { edit(); }, ui::ControlEventTouchUpInside);
    box.setRightMaskView(end);
    return end;
}

std::shared_ptr<ui::View> menuItem(ui::PageContainer& box, const char* identifier)
{
    // A reused button comes back as it is, without being styled again.
    if (auto reused = box.dequeueReusableMenuItem(identifier))
        return reused;
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setTitleColor(ui::Color::rgba255(54, 54, 54), ui::ControlStateNormal);
    button->setTitleColor(ui::Color::rgba255(245, 67, 67), ui::ControlStateSelected);
    button->titleLabel()->setFont(GeneralUtils::getSystemFontWith(17, false));
    // Tagged with the identifier that the dequeue above looks for.
    ui::PageContainer::setReuseIdentifier(*button, identifier);
    return button;
}

} // namespace ChannelPagerParts
