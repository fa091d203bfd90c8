/*
 * Registers page factories: the router's web and text kinds each build a new controller per
 * request, and the ad-page maker builds a browser loaded with the launch ad.
 */
#include "app/webpages/WebPagesInstall.h"

#include "app/model/LaunchADInfo.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/RouterScreens.h"
#include "app/webpages/OVNewsViewController.h"
#include "app/webpages/OVWebViewController.h"
#include "app/webpages/TextInfoViewController.h"

namespace WebPagesInstall {

void install()
{
    RouterScreens::setMaker(RouterScreens::Kind::WebPage,
                            [] { return ui::ViewController::make<OVWebViewController>(); });
    RouterScreens::setMaker(RouterScreens::Kind::TextInfo,
                            [] { return ui::ViewController::make<TextInfoViewController>(); });
    OVTabBarViewController::setAdPageMaker([](const std::shared_ptr<LaunchADInfo>& ad) {
        auto page = ui::ViewController::make<OVWebViewController>();
        // Passed as a base::Object so that setContentModel takes the object path.
        page->setContentModel(std::shared_ptr<base::Object>(ad));
        return std::static_pointer_cast<ui::ViewController>(page);
    });
    OVNewsViewController::install();
}

} // namespace WebPagesInstall
