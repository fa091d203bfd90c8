/*
 * Shared sizes, colour and layout for the load-failure and waiting placeholders. currentMetrics
 * picks one of three value sets from the screen's pixel mode. layout combines those values with
 * OrvelLayoutSize keys to constrain the block, then the icon, then the title. The title is placed
 * from the icon's bottom anchor.
 */
#include "app/foundation/LoadPlaceholder.h"

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ScreenMode.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace LoadPlaceholder {

Metrics currentMetrics()
{
    const base::DeviceProfile& screen = base::DeviceProfile::current();
    // Example: a 1242 × 2208 screen gets 18-point texts, a 103.5-point block and a 26-point title.
    // Any mode not listed gets the smallest set.
    if (ScreenMode::isMode(screen, 1242, 2208))
        return {18, 18, 103.5, 26};
    if (ScreenMode::isMode(screen, 750, 1334) || ScreenMode::isMode(screen, 1125, 2001))
        return {18, 17, 94, 23.5};
    return {16, 16, 80, 20};
}

ui::Color textColor()
{
    return ui::Color::rgba255(159, 159, 159);
}

std::shared_ptr<ui::Label> makeTitleLabel(const std::string& text, double fontSize)
{
    auto label = std::make_shared<ui::Label>();
    label->setText(text);
    label->setFont(GeneralUtils::getSystemFontWith(static_cast<float>(fontSize), false));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(textColor());
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

void layout(ui::View& view, const std::shared_ptr<ui::View>& block, const std::shared_ptr<ui::ImageView>& icon,
            const std::shared_ptr<ui::Label>& title)
{
    // If any of the three views is missing, nothing is added and no constraints are set.
    if (!block || !icon || !title)
        return;
    const Metrics m = currentMetrics();
    // Measured from the superview: the view may still be in its constructor, where it
    // cannot be named as a constraint's target.
    if (block->superviewPtr() != &view)
        view.addSubview(block);
    block->makeConstraints([&](ui::ConstraintMaker& make) {
        make.leading.equalTo(0.0);
        make.trailing.equalTo(0.0);
        make.height.equalTo(m.blockHeight);
        make.centerY.equalTo(0.0);
    });
    const double iconSize = OrvelLayoutSize::sizeForKey("Common_load_icon_size");
    const double gap = OrvelLayoutSize::sizeForKey("Common_load_title_top");
    icon->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(block);
        make.width.equalTo(iconSize);
        make.height.equalTo(iconSize);
        make.top.equalTo(block);
    });
    title->makeConstraints([&](ui::ConstraintMaker& make) {
        make.leading.equalTo(block);
        make.trailing.equalTo(block);
        // The icon hangs from the block's top and the title from the icon's bottom plus the gap.
        // Together they form the stack whose height comes from the constraints, not from the
        // texts.
        make.top.equalTo(icon->bottomAnchor()).offset(gap);
        make.height.equalTo(m.titleHeight);
    });
}

} // namespace LoadPlaceholder
