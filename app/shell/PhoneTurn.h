#pragma once

#include "platform/ui/Orientation.h"

// The phone turned a quarter in the hand (the window's R key): from portrait (or lying
// flat) to landscape with the home button on the right, from landscape back to portrait.
// The screen in front answers as it answers any turn of the device: it turns with it when
// it allows the new orientation (the full-screen players do), else it stays as it is.
// Returns the device's new orientation.
inline ui::DeviceOrientation turnPhone()
{
    auto& orientation = ui::Orientation::shared();
    orientation.setDeviceOrientation(ui::isLandscape(orientation.deviceOrientation())
                                         ? ui::DeviceOrientation::Portrait
                                         : ui::DeviceOrientation::LandscapeLeft);
    return orientation.deviceOrientation();
}
