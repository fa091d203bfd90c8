#pragma once

#include <memory>
#include <algorithm>
#include <string>

#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ScreenMode.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/gfx/Image.h"

// The sizes the player's overlays share: three screen classes by the screen's pixel mode
// (large 1242 × 2208; medium 750 × 1334 or 1125 × 2001; small any other) and the
// layout-metrics keys.
namespace ControlMetrics {

enum class ScreenClass { Large, Medium, Small };

inline ScreenClass screenClass()
{
    const auto& p = base::DeviceProfile::current();
    if (ScreenMode::isMode(p, 1242, 2208))
        return ScreenClass::Large;
    if (ScreenMode::isMode(p, 750, 1334) || ScreenMode::isMode(p, 1125, 2001))
        return ScreenClass::Medium;
    return ScreenClass::Small;
}

// One of three values by screen class.
template <class T> T byClass(T large, T medium, T small)
{
    switch (screenClass()) {
    case ScreenClass::Large: return large;
    case ScreenClass::Medium: return medium;
    default: return small;
    }
}

inline double key(const char* name)
{
    return OrvelLayoutSize::sizeForKey(name);
}

// The screen's bounds: short and long side.
inline double shortSide()
{
    const auto& p = base::DeviceProfile::current();
    return std::min(p.pointWidth, p.pointHeight);
}
inline double longSide()
{
    const auto& p = base::DeviceProfile::current();
    return std::max(p.pointWidth, p.pointHeight);
}

// A custom button with artwork for its states (an empty name leaves the state unset).
inline std::shared_ptr<ui::Button> imageButton(const std::string& normal, const std::string& highlighted = "",
                                               const std::string& selected = "")
{
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setImage(ui::Image::named(normal), ui::ControlStateNormal);
    if (!highlighted.empty())
        button->setImage(ui::Image::named(highlighted), ui::ControlStateHighlighted);
    if (!selected.empty())
        button->setImage(ui::Image::named(selected), ui::ControlStateSelected);
    return button;
}

} // namespace ControlMetrics
