/*
 * Thin forwarders give the detail page's small views one place for layout-metric lookups, the
 * screen-class check and size pick, the portrait width, a named font, a clear tap-area button and
 * 0–255 colours.
 */
#include "app/playing/DetailViewParts.h"

#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ViewScreenSizes.h"
#include "platform/ui/Button.h"

namespace DetailViewParts {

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

ui::Font avenirMedium(double size)
{
    return ui::Font::named("AvenirNext-Medium", size);
}

std::shared_ptr<ui::Button> tapArea()
{
    // A custom-type button with only a clear background draws nothing of its own and just takes
    // taps over what lies beneath it.
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setBackgroundColor(ui::Color::clear());
    return button;
}

ui::Color rgb(int r, int g, int b)
{
    return ui::Color::rgba255(r, g, b);
}

} // namespace DetailViewParts
