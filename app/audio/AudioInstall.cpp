#include "app/audio/AudioInstall.h"

#include "app/audio/FMPlayerToolView.h"
#include "app/audio/OVFMColumnListViewController.h"
#include "app/audio/OVFMAudioViewController.h"
#include "app/playing/FMAudioParts.h"
#include "app/shell/RouterScreens.h"

namespace AudioInstall {

void install()
{
    FMAudioParts::install(
        [](const ui::Rect& frame, const std::vector<std::string>& titles,
           const std::weak_ptr<FMAudioTabsDelegate>& delegate) -> std::shared_ptr<FMAudioTabs> {
            return OVFMAudioViewController::initWithFrame(frame, titles, delegate);
        },
        [](const ui::Rect& frame) -> std::shared_ptr<FMPlayerTools> { return FMPlayerToolView::initWithFrame(frame); });
    RouterScreens::setMaker(RouterScreens::Kind::FMColumnList,
                            [] { return OrvelBaseViewController::initWithBackItem<OVFMColumnListViewController>(); });
}

} // namespace AudioInstall
