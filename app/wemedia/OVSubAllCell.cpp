/*
 * Builds the row that closes the subscriptions section: a full-width grey button of fixed height
 * at the row's bottom, and a hairline across the top. The constructor gives the button the same
 * title, colour and arrow for its normal and highlighted states. It then uses edge insets to move
 * the arrow after the text, using the text's measured width. titleSize supplies both the font size
 * and the height the text is measured within.
 */
#include "app/wemedia/OVSubAllCell.h"

#include <limits>

#include "app/foundation/GeneralUtils.h"
#include "app/wemedia/WeMediaParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/Image.h"

using namespace WeMediaParts;

namespace {
constexpr const char* kSeeAllTitle = "查看全部";
}

double OVSubAllCell::titleSize()
{
    // 16 points on large screens, 14 otherwise.
    return isLarge() ? 16 : 14;
}

OVSubAllCell::OVSubAllCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(ui::Color::white());

    button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setBackgroundColor(rgb(0xF5, 0xF5, 0xF5));
    const ui::Color blue = rgb(0x59, 0x8C, 0xCB);
    auto arrow = ui::Image::named("Live_arrowIcon");
    // Both states get identical content, so pressing the button leaves its look unchanged.
    for (unsigned state : {unsigned(ui::ControlStateNormal), unsigned(ui::ControlStateHighlighted)}) {
        button->setTitle(kSeeAllTitle, state);
        button->setTitleColor(blue, state);
        button->setImage(arrow, state);
    }
    const double size = titleSize();
    button->titleLabel()->setFont(font(size));
    // the arrow after the text, the pair centred in the button
    button->setTitleEdgeInsets(ui::EdgeInsets{0, -16, 0, 16});
    // The width is measured without a width limit and within one line's height, so it is the
    // single-line width of the title.
    const double width =
        GeneralUtils::getTextSizeWithFont(font(size), std::numeric_limits<float>::max(), float(size), kSeeAllTitle)
            .width;
    // The arrow moves right by the title's width plus one point; a 56-point title shifts it 57
    // points.
    button->setImageEdgeInsets(ui::EdgeInsets{0, width + 1, 0, -(width + 1)});
    contentView()->addSubview(button);

    lineViewOne = std::make_shared<ui::View>();
    lineViewOne->setBackgroundColor(rgb(0xE2, 0xE2, 0xE2));
    contentView()->addSubview(lineViewOne);
    configSubViewLayout();
}

OVSubAllCell::~OVSubAllCell() = default;

void OVSubAllCell::configSubViewLayout()
{
    auto row = contentView();
    button->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*row);
        make.right.equalTo(*row);
        make.bottom.equalTo(*row);
        // The button's height comes from the settings key, not from the row, so the row must be at
        // least this tall.
        make.height.equalTo(key("Home_new_toast"));
    });
    lineViewOne->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(*row);
        make.left.equalTo(*row);
        make.right.equalTo(*row);
        make.height.equalTo(0.5);
    });
}
