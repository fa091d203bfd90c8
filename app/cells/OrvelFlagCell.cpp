/*
 * Builds a fixed-size bar row whose whole area is one button, with a centred title and a thin line
 * along its bottom. The layout uses frames set once in the constructor rather than constraints,
 * and the cell holds no binding state.
 */
#include "app/cells/OrvelFlagCell.h"

#include "app/cells/FeedCellParts.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/ViewScreenSizes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

OrvelFlagCell::OrvelFlagCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(ui::Color::white());
    contentView()->setClipsToBounds(true);

    // Fixed at the portrait width: the app does not turn its lists.
    const double width = ViewScreenSizes::portraitWidth();
    const double height = FeedCellParts::key("Flag_toast_height");
    const bool large = FeedCellParts::isLarge();

    cellButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    cellButton->setBackgroundColor(ui::Color::rgba255(245, 245, 245));
    const ui::Color blue = ui::Color::rgba255(89, 140, 203);
    // The same title and colour are set for the normal and highlighted states, so a tap does not
    // change the text's look.
    for (unsigned state : {ui::ControlStateNormal, ui::ControlStateHighlighted}) {
        cellButton->setTitle(kTitle, state);
        cellButton->setTitleColor(blue, state);
    }
    cellButton->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    cellButton->titleLabel()->setFont(GeneralUtils::getSystemFontWith(large ? 16 : 14, false));
    cellButton->setFrame(ui::Rect(0, 0, width, height));
    cellButton->setClipsToBounds(true);
    // Added to the cell itself, not to its content view.
    addSubview(cellButton);

    const double thickness = large ? 0.3 : 0.5;
    // The line's top is the bar height less its thickness, which puts it along the button's bottom
    // edge. For example, with a 40-high bar and 0.5 thickness it spans y 39.5 to 40.
    bottomLineView = std::make_shared<ui::View>(ui::Rect(0, height - thickness, width, thickness));
    bottomLineView->setBackgroundColor(ui::Color::rgba255(226, 226, 226));
    cellButton->addSubview(bottomLineView);
}

OrvelFlagCell::~OrvelFlagCell() = default;
