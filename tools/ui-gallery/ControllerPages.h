#pragma once

#include <string>

#include "platform/base/DeviceProfile.h"

namespace gallery {

// Screens of controllers, each written as gallery-<page>-<mode>.png into dir: a pushed
// screen in a navigation stack over the tab bar, the tab root with a banner, an alert
// over a list, and a login form with the keyboard up. Prints each file; returns the
// number that could not be written.
int writeControllerPages(const base::DeviceProfile& profile, const std::string& dir, const std::string& mode);

} // namespace gallery
