/*
 * Registers makers with the router: its AllSub kind builds an OVAllSubViewController and its
 * WeMedia kind builds an OVWeMediaInfoViewController, a new one on each call.
 */
#include "app/wemedia/WeMediaInstall.h"

#include "app/shell/RouterScreens.h"
#include "app/wemedia/OVAllSubViewController.h"
#include "app/wemedia/OVWeMediaInfoViewController.h"

namespace WeMediaInstall {

void install()
{
    RouterScreens::setMaker(RouterScreens::Kind::AllSub,
                            [] { return ui::ViewController::make<OVAllSubViewController>(); });
    RouterScreens::setMaker(RouterScreens::Kind::WeMedia,
                            [] { return ui::ViewController::make<OVWeMediaInfoViewController>(); });
}

} // namespace WeMediaInstall
