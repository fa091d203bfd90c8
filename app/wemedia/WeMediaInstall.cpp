#include "app/wemedia/WeMediaInstall.h"

#include "app/shell/RouterScreens.h"
#include "app/wemedia/OVAllSubViewController.h"

namespace WeMediaInstall {

void install()
{
    RouterScreens::setMaker(RouterScreens::Kind::AllSub,
                            [] { return ui::ViewController::make<OVAllSubViewController>(); });
}

} // namespace WeMediaInstall
