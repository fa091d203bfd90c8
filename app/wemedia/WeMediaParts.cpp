/*
 * Small helpers the self-media screens share: thin wrappers over the layout table, the screen-size
 * pick and the system font, plus the follower-count text and the subscribe button's two looks.
 */
#include "app/wemedia/WeMediaParts.h"

#include <cctype>

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ViewScreenSizes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/Image.h"

namespace WeMediaParts {

double key(std::string_view name)
{
    return OrvelLayoutSize::sizeForKey(name);
}

bool isLarge()
{
    return ScreenMode::isThreeTimes(base::DeviceProfile::current());
}

double bySize(double large, double middle, double small)
{
    return ViewScreenSizes::pick(large, middle, small);
}

double screenWidth()
{
    return ViewScreenSizes::portraitWidth();
}

double screenHeight()
{
    const base::DeviceProfile& p = base::DeviceProfile::current();
    // Takes the longer side whatever the orientation, so a 375 × 667 profile gives 667.
    return p.pointWidth > p.pointHeight ? p.pointWidth : p.pointHeight;
}

ui::Font font(double size)
{
    return GeneralUtils::getSystemFontWith(float(size), false);
}

ui::Color rgb(int r, int g, int b)
{
    return ui::Color::rgba255(r, g, b);
}

std::shared_ptr<ui::Label> oneLineLabel()
{
    auto label = std::make_shared<ui::Label>();
    label->setNumberOfLines(1);
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    label->setBackgroundColor(ui::Color::clear());
    label->setOpaque(false);
    return label;
}

std::string followerLine(std::string_view followNo)
{
    return GeneralUtils::changeStyleWithPlayCount(followNo) + "订阅";
}

long long countValue(std::string_view followNo)
{
    // read like a text's integer value: leading blanks, a sign, then digits
    size_t i = 0;
    while (i < followNo.size() && std::isspace(static_cast<unsigned char>(followNo[i])))
        ++i;
    bool negative = false;
    if (i < followNo.size() && (followNo[i] == '-' || followNo[i] == '+'))
        negative = followNo[i++] == '-';
    long long value = 0;
    for (; i < followNo.size() && std::isdigit(static_cast<unsigned char>(followNo[i])); ++i) {
        // Stops taking digits once the value passes 10^12, so a long run of digits never
        // overflows: fourteen 1s read as the first thirteen only.
        if (value > 1'000'000'000'000LL)
            break;
        value = value * 10 + (followNo[i] - '0');
    }
    return negative ? -value : value;
}

bool hasFollowers(std::string_view followNo)
{
    // Empty text, "0" and text with no leading digits all count as no followers.
    return !followNo.empty() && countValue(followNo) != 0;
}

void setSubscribeButton(ui::Button& button, bool followed)
{
    button.setSelected(followed);
    auto image = ui::Image::named(followed ? "has_sub_icon" : "sub_icon");
    // Normal and highlighted get the same image, so pressing the button does not show the other
    // state's icon.
    button.setImage(image, ui::ControlStateNormal);
    button.setImage(image, ui::ControlStateHighlighted);
}

std::shared_ptr<ui::Button> subscribeButton()
{
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    // A fresh button shows the not-followed icon until its selected state or setSubscribeButton
    // changes it.
    button->setImage(ui::Image::named("sub_icon"), ui::ControlStateNormal);
    button->setImage(ui::Image::named("has_sub_icon"), ui::ControlStateSelected);
    return button;
}

} // namespace WeMediaParts
