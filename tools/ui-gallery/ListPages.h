#pragma once

#include <memory>

#include "platform/base/DeviceProfile.h"
#include "platform/ui/Window.h"

namespace gallery {

// A window with a sectioned table scrolled half way (a pinned section header, reused
// cells), a collection grid and a strip of the small controls.
std::shared_ptr<ui::Window> buildListPage(const base::DeviceProfile& profile);
// A window with the paged container: title menu, right-hand item and a list page.
std::shared_ptr<ui::Window> buildPagerPage(const base::DeviceProfile& profile);

} // namespace gallery
