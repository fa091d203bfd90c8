/*
 * Registers with RouterScreens a maker that builds a new OVSearchViewController each time the
 * SearchStart screen kind is made.
 */
#include "app/search/SearchInstall.h"

#include "app/search/OVSearchViewController.h"
#include "app/shell/RouterScreens.h"

namespace SearchInstall {

void install()
{
    RouterScreens::setMaker(RouterScreens::Kind::SearchStart,
                            [] { return ui::ViewController::make<OVSearchViewController>(); });
}

} // namespace SearchInstall
