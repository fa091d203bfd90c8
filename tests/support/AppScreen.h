#pragma once

// The application delegate on a headless phone, for the tests of the application's screens
// (with what AppServices.h sets up).

#include <memory>
#include <string>

#include "app/foundation/AppState.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVTabController.h"
#include "platform/base/DeviceProfile.h"
#include "platform/net/Reachability.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/AppServices.h"

namespace testsupport {

// Makes the phone `mode` current with a fresh headless window (the old one goes first) and
// the application delegate as the state holder on it, with the phone's layout table and the
// internet watch.
inline std::shared_ptr<AppDelegate> appOnPhone(const std::string& mode, std::unique_ptr<ui::HeadlessHost>& host)
{
    host.reset();
    const base::DeviceProfile profile = *base::DeviceProfile::named(mode);
    base::DeviceProfile::setCurrent(profile);
    host = std::make_unique<ui::HeadlessHost>(profile);
    AppState::setCurrent(nullptr);
    auto app = AppDelegate::shared();
    app->autoLayoutSize = std::make_shared<OrvelLayoutSize>(profile);
    app->window = host->window();
    app->reachability = net::Reachability::forInternet();
    return app;
}

// The five tabs as the root of the host's window, with the application's opaque navigation
// bar and no version check, tab `index` chosen (not yet laid out); nothing when no tab root
// came up.
inline std::shared_ptr<OVTabController> openTabRoot(AppDelegate& app, ui::HeadlessHost& host, long index)
{
    app.window = host.window();
    app.softUpdateCheck = [] {};
    app.changeBackgroundForNavigationBar();
    app.setRootViewController();
    auto tabs = app.getCurrentTabController();
    if (tabs)
        tabs->setSelectedIndex(index);
    return tabs;
}

} // namespace testsupport
